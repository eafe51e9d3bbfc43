#pragma once

#include "app/browserequest.h"

#include <QDialog>

#include <memory>

class QLineEdit;
class QListWidget;
class RemoteBrowser;
class TPicButton;

// "FTP directory": browses the folders of a server to pick one. Its own session works on a thread of
// its own; the chooser connects it once it runs, entering at login the folder it was given, or
// staying in the login folder when that is gone, and lists it. While the server is asked the list
// shows a busy cursor; Escape or Cancel calls the request off and closes the chooser. The folder box
// names the chosen folder relative to the login folder. "New folder" makes a sub-folder of the listed
// folder under a name it asks for and selects it in the new listing. Closing, however it happens,
// closes the session.
class TfrmFTPDirectoryChoose : public QDialog {
    Q_OBJECT
public:
    // The result when no connection could be made; failure() says why.
    static constexpr int NotConnected = 2;

    explicit TfrmFTPDirectoryChoose(QWidget* parent = nullptr);
    ~TfrmFTPDirectoryChoose() override;

    // Puts path into the folder box and "Connecting..." into the folder list, and connects.
    void connectTo(const TFTPSettings& connection, const QString& path);
    QString folder() const;
    bool isBusy() const;
    const BrowseAnswer& failure() const { return m_failure; }

    void done(int result) override;

private:
    void request(const BrowseRequest& request);
    void take(const BrowseAnswer& answer);
    void takeMove(const BrowseAnswer& answer);
    void takeNewFolder(const BrowseAnswer& answer);
    void fillFolders(const BrowseAnswer& answer);
    void lbHostFoldersDblClick();
    void Image1Click();
    void pbtnNewFolderClick();
    void reportRefusal(const TFTPError& error);
    void bringToFront(Qt::ApplicationState state);
    void release();

    std::unique_ptr<RemoteBrowser> m_browser;
    QString m_enteredFolder;  // the folder name of the Enter or MakeFolder request running
    BrowseAnswer m_failure;
    QMetaObject::Connection m_activation;

    QLineEdit* edtSelFolder;
    TPicButton* Image1;
    QListWidget* lbHostFolders;
};
