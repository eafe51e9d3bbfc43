#pragma once

#include <QDialog>
#include <QPointer>

class QFileSystemModel;
class QLineEdit;
class QTimer;
class QTreeView;

// "Path selector": the folder tree of the computer, rooted at "/". Ok writes the tree's current
// folder into the target field of the window that opened it; Create folder opens the folder creator.
// A press on the selected folder expands it, but only once 250 ms have passed since the last expand
// or collapse, so that the press that selects a folder and the one after do not both act on it.
class TfrmPathChoose : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPathChoose(QWidget* parent = nullptr);

    void setTarget(QLineEdit* target);
    // Moves the tree to the folder at path; false when the tree cannot show a folder there.
    bool setFolder(const QString& path);
    // The tree's current folder, as the tree gives it.
    QString folder() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpTree();
    QWidget* makeButtonStrip();
    void pbtnChooseClick();
    void pbtnNewFolderClick();
    void stvDirectoryExpandedOrCollapsed();
    void tmrExpandTimer();
    void stvDirectoryMouseDown(const QMouseEvent* event);
    void keepCurrentInView();

    QFileSystemModel* m_model;
    QTreeView* m_stvDirectory;
    QTimer* m_tmrExpand;
    QPointer<QLineEdit> m_target;
    bool m_clickExpand = false;
    bool m_keepInView = false;
};
