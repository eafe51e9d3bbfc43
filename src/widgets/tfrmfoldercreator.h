#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;

// "New folder": creates the folder typed in its path box together with every missing parent, then
// asks its owner to move the folder tree there. Closes with Accepted whether or not that worked.
class TfrmFolderCreator : public QDialog {
    Q_OBJECT
public:
    // moveTreeTo puts the owner's folder tree on a newly created folder; false when it cannot.
    using MoveTreeTo = std::function<bool(const QString& path)>;

    TfrmFolderCreator(QWidget* parent, MoveTreeTo moveTreeTo);

    void setPath(const QString& path);
    // The path box's first text: folder followed by "/Converted", the folder's text kept as it is.
    static QString presetPath(const QString& folder);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pbtnChooseClick();
    bool createFolder();

    QLineEdit* m_edtPath;
    MoveTreeTo m_moveTreeTo;
};
