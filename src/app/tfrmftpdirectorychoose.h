#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

class QLineEdit;
class QListWidget;
class TFTPSession;
class TPicButton;

// "FTP directory": browses the folders of a server to pick one. It owns its own session, which
// its opener fills and connects; at login the session enters the folder the chooser was prepared
// with, or stays in the login folder when that is gone, and lists it. The folder box names the
// chosen folder relative to the login folder. Closing, however it happens, closes the session.
class TfrmFTPDirectoryChoose : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFTPDirectoryChoose(QWidget* parent = nullptr);
    ~TfrmFTPDirectoryChoose() override;

    TFTPSession& session() { return *m_session; }
    // Puts path into the folder box and "Connecting..." into the folder list.
    void prepare(const QString& path);
    // Connects the session; false when the connection or the login step failed.
    bool connectSession();
    QString folder() const;

    void done(int result) override;

private:
    void loggedIn();
    bool listFolder();
    void lbHostFoldersDblClick();
    void Image1Click();
    void reportRefusal();
    void bringToFront(Qt::ApplicationState state);
    void release();

    std::unique_ptr<TFTPSession> m_session;
    QStringList m_listing;
    bool m_loginStepFailed = false;
    QMetaObject::Connection m_activation;

    QLineEdit* edtSelFolder;
    TPicButton* Image1;
    QListWidget* lbHostFolders;
};
