#pragma once

#include "app/connectionfields.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class TPicButton;

// The layout both FTP settings dialogs share: the server and proxy fields, beside the port how data
// connections are opened and whether TLS is required, the path box with its browse image, the
// overwrite option, Ok and Cancel. Ok writes every field into the stored
// connection (the main window then closes its connection); Cancel writes nothing. A port
// text that is not a whole number keeps the dialog open and the connection untouched.
class TfrmFTPSettings : public QDialog {
    Q_OBJECT
protected:
    TfrmFTPSettings(const QString& caption, const QString& pathCaption, TFTPSettings& settings,
                    QString TFTPSettings::*pathField, QWidget* parent);

    // The browse image beside the path box.
    virtual void Image4Click() = 0;
    // Called after Ok has written the connection, for a path box that also lives elsewhere.
    virtual void pathWritten(const QString& path);

    ConnectionFields fields() const;
    void showFields(const ConnectionFields& fields);
    QLineEdit* pathBox() const { return edtDownloadPath; }
    // Adds a control below "Overwrite old files"; the dialog grows to hold it.
    void addBelowPath(QWidget* widget);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* addEdit(QGridLayout* grid, int row, int column, const char* objectName, const QString& caption,
                       int minimumWidth, int span = 1);
    void addSection(QGridLayout* grid, int row, const char* objectName, const QString& caption);
    void addFtpFields(QGridLayout* grid);
    void addTransportChoices(QGridLayout* grid, int row);
    void addProxyFields(QGridLayout* grid);
    QLayout* makePathRow(const QString& pathCaption);
    void pbtnChooseClick();

    TFTPSettings& m_settings;
    QString TFTPSettings::*m_pathField;

    QLineEdit* edtFTPHost = nullptr;
    QLineEdit* edtFTPLogin = nullptr;
    QLineEdit* edtFTPPassword = nullptr;
    QLineEdit* edtFTPPort = nullptr;
    QComboBox* cbxFTPDataMode = nullptr;
    QCheckBox* cbFTPTls = nullptr;
    QLineEdit* edtProxyHost = nullptr;
    QLineEdit* edtProxyLogin = nullptr;
    QLineEdit* edtProxyPassword = nullptr;
    QLineEdit* edtProxyPort = nullptr;
    QLineEdit* edtDownloadPath = nullptr;
    TPicButton* Image4 = nullptr;
    QCheckBox* cbOverwriteOldFiles = nullptr;
    QVBoxLayout* m_pathColumn = nullptr;
};
