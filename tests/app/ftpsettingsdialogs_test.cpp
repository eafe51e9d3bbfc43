// The FTP settings dialogs of the main window and the server folder chooser of the upload dialog,
// against a real server.
#include "app/itemlistmodel.h"
#include "app/tfrmftpdirectorychoose.h"
#include "ftp/ftpserverprocess.h"
#include "mainwindowfixture.h"
#include "support/qtprinters.h"
#include "widgets/modalrunner.h"
#include "widgets/tfrmpathchoose.h"
#include "widgets/tpicbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

// The first line of every connect-failure box; the cause follows on the lines after it.
const QString kHostNotFound = QStringLiteral("Host not found. Operation aborted.");

// One row per settings dialog. It holds the button that opens the dialog, the main window member
// it edits, and the field its path box writes: LocalPath for the download dialog, RemotePath for
// the upload one.
struct DialogCase {
    const char* button;
    TFTPSettings TfrmMain::*connection;
    QString TFTPSettings::*path;
};
const DialogCase kDialogs[] = {
    {"pbDownFTPSettings", &TfrmMain::DownloadConnection, &TFTPSettings::LocalPath},
    {"pbUpFTPSettings", &TfrmMain::UploadConnection, &TFTPSettings::RemotePath},
};

// Joins every field of a connection, numbers and the data mode included, into one string. A whole
// setting then compares in a single EXPECT, and a mismatch prints all the fields side by side.
QString describe(const TFTPSettings& s) {
    return QStringList{s.Host,
                       s.User,
                       s.Password,
                       QString::number(s.Port),
                       s.ProxyHost,
                       s.ProxyUser,
                       s.ProxyPassword,
                       QString::number(s.ProxyPort),
                       s.RemotePath,
                       s.LocalPath,
                       QString::number(s.OverwriteOld),
                       QString::number(int(s.DataMode)),
                       QString::number(s.Tls)}
        .join(u'|');
}

// Lets the FTP request a window runs come to its answer.
bool settle(QWidget& window) {
    // Waits up to 30 s: a directory chooser until it is no longer busy, and the main window until
    // its remote work ends. Any other widget counts as settled at once.
    return QTest::qWaitFor(
        [&window] {
            if (auto* chooser = qobject_cast<TfrmFTPDirectoryChoose*>(&window))
                return !chooser->isBusy();
            auto* main = qobject_cast<TfrmMain*>(&window);
            return !main || !main->remoteBusy();
        },
        30000);
}

// Emits clicked instead of simulating the mouse, then waits for any FTP request the click started.
// An ASSERT in this void helper returns only from the helper, so the caller goes on after a
// recorded failure.
void click(QWidget& window, const char* button) {
    auto* found = window.findChild<TPicButton*>(QLatin1String(button));
    ASSERT_NE(found, nullptr) << button;
    Q_EMIT found->clicked();
    ASSERT_TRUE(settle(window)) << button;
}

// Uses EXPECT because it returns a value. A missing box records the failure and hands back nullptr
// to the caller.
QLineEdit* box(QWidget& window, const char* name) {
    auto* found = window.findChild<QLineEdit*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Returns the chooser's folder list texts in display order, which is what ElementsAre compares
// against.
QStringList listed(QDialog& chooser) {
    QStringList lines;
    auto* list = chooser.findChild<QListWidget*>(QStringLiteral("lbHostFolders"));
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// The name must match exactly one item. That item becomes current before the signal fires, as a
// real double click would leave it, and then the helper waits for the folder change it starts.
void doubleClick(QDialog& chooser, const QString& name) {
    auto* list = chooser.findChild<QListWidget*>(QStringLiteral("lbHostFolders"));
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    list->setCurrentItem(found.first());
    Q_EMIT list->itemDoubleClicked(found.first());
    ASSERT_TRUE(settle(chooser));
}

// The chooser connects once it is shown.
ModalRunner::Handler once(std::function<void(QDialog&)> chooser) {
    // The chooser starts connecting when it is shown, so the wrapped handler waits for that
    // connect and listing to finish before acting. A failed wait stops the handler before chooser
    // runs.
    return [chooser = std::move(chooser)](QDialog& dialog) {
        ASSERT_TRUE(settle(dialog));
        chooser(dialog);
    };
}

// A pyftpdlib server over a temporary tree holding photos/sub/deeper, photos/other, docs and an
// empty photos/a.png. The main window's download connection points at this server.
class FtpSettingsDialogsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        for (const char* folder : {"photos/sub/deeper", "photos/other", "docs"})
            QDir(remote.path()).mkpath(QLatin1String(folder));
        // Gives photos a plain file beside its folders. Listings must leave it out, and the
        // new-folder test reuses its name to get a refusal.
        QFile file(remote.filePath("photos/a.png"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The server's log goes into the failure message if it does not start.
        ASSERT_TRUE(server.startPyftpdlib(remote.path(), "tester", "secret", "127.0.0.1", true))
            << server.log().toStdString();
        // The download connection reaches the server; the upload one stores only a folder.
        writeSettings(
            "ItemSource=1\nDownFTPHost=127.0.0.1\nDownFTPUser=tester\nDownFTPPass=secret\nDownFTPPort=" +
            QByteArray::number(server.port()) +
            "\nDownFTPPath=photos\nDownFTPSavePath=" + home.path().toUtf8() + "\nUpFTPPath=photos\n");
        // The window opens only after the settings are written, so it reads them at start.
        window = open();
    }

    // Connects with the stored download settings and expects no message box and a non-empty list.
    void connectMainWindow() {
        click(*window, "pbConnect");
        ASSERT_THAT(MessageBox::takeShownTexts(), IsEmpty());
        ASSERT_GT(window->items()->rowCount(), 0);
    }
    // The connected state is read from which of the two buttons is visible.
    bool mainWindowConnected() {
        return find<TPicButton>(*window, "pbDisconnect")->isVisible() &&
               !find<TPicButton>(*window, "pbConnect")->isVisible();
    }
    // Types the server's address and login into the dialog.
    void typeServer(QDialog& dialog, const QString& port) {
        // Fills only the address and login fields. The port goes in as text so tests can type
        // invalid ports.
        box(dialog, "edtFTPHost")->setText("127.0.0.1");
        box(dialog, "edtFTPPort")->setText(port);
        box(dialog, "edtFTPLogin")->setText("tester");
        box(dialog, "edtFTPPassword")->setText("secret");
    }
    // Opens the upload dialog with the server and path typed in, browses, runs chooser in the
    // chooser, then cancels the dialog.
    void browse(const QString& path, std::function<void(QDialog&)> chooser,
                std::function<void(QDialog&)> afterwards = {}) {
        // The handler runs when the upload dialog opens. It queues the chooser's handler before
        // clicking Image4 so that ModalRunner hands it to the chooser. A discard count of 0 shows
        // the queued handler was used, which means the chooser opened. The final Cancel keeps the
        // stored upload settings out of the check.
        ModalRunner::setNextHandler([&](QDialog& dialog) {
            typeServer(dialog, QString::number(server.port()));
            box(dialog, "edtDownloadPath")->setText(path);
            ModalRunner::setNextHandler(once(chooser));
            click(dialog, "Image4");
            EXPECT_EQ(ModalRunner::discardHandlers(), 0) << "the chooser did not open";
            if (afterwards)
                afterwards(dialog);
            click(dialog, "pbtnCancel");
        });
        click(*window, "pbUpFTPSettings");
    }

    // The served tree; it is removed with the fixture.
    QTemporaryDir remote;
    FtpServerProcess server;
    // Opened in SetUp with the server's port already in its settings.
    std::unique_ptr<TfrmMain> window;
};

// In each dialog, every line edit gets "12" prefixed, both check boxes flip and the data mode
// changes. Cancel must leave the connection, the save path box and the live main connection
// exactly as they were.
TEST_F(FtpSettingsDialogsTest, CancelAfterEditsChangesNothing) {
    connectMainWindow();
    for (const DialogCase& c : kDialogs) {
        const QString before = describe((*window).*c.connection);
        ModalRunner::setNextHandler([](QDialog& dialog) {
            for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
                edit->setText("12" + edit->text());
            dialog.findChild<QCheckBox*>("cbOverwriteOldFiles")->toggle();
            dialog.findChild<QCheckBox*>("cbFTPTls")->toggle();
            dialog.findChild<QComboBox*>("cbxFTPDataMode")->setCurrentIndex(2);
            click(dialog, "pbtnCancel");
        });
        click(*window, c.button);
        EXPECT_EQ(describe((*window).*c.connection), before) << c.button;
        EXPECT_EQ(find<QLineEdit>(*window, "edtDownSavePath")->text(), home.path());
        EXPECT_TRUE(mainWindowConnected()) << c.button;
    }
}

// Each round connects first, since confirming closes the main connection. The expected value
// starts from the current settings and overrides only the typed fields, so any field not typed
// must come back unchanged.
TEST_F(FtpSettingsDialogsTest, ConfirmWritesEveryFieldAndClosesTheMainConnection) {
    for (const DialogCase& c : kDialogs) {
        connectMainWindow();
        const int rows = window->items()->rowCount();
        const QString path = home.filePath("elsewhere");
        ModalRunner::setNextHandler([&](QDialog& dialog) {
            const std::pair<const char*, QString> typed[] = {{"edtFTPHost", "ftp.example.com"},
                                                             {"edtFTPLogin", "demo"},
                                                             {"edtFTPPassword", "pw"},
                                                             {"edtFTPPort", "2121"},
                                                             {"edtProxyHost", "proxy.example.com"},
                                                             {"edtProxyLogin", "puser"},
                                                             {"edtProxyPassword", "ppw"},
                                                             {"edtProxyPort", "8021"},
                                                             {"edtDownloadPath", path}};
            for (const auto& [name, text] : typed)
                box(dialog, name)->setText(text);
            dialog.findChild<QCheckBox*>("cbOverwriteOldFiles")->setChecked(true);
            // Auto is what the dialog shows by default; index 1 is checked below to store Passive.
            EXPECT_EQ(dialog.findChild<QComboBox*>("cbxFTPDataMode")->currentText(), "Auto");
            dialog.findChild<QComboBox*>("cbxFTPDataMode")->setCurrentIndex(1);
            dialog.findChild<QCheckBox*>("cbFTPTls")->setChecked(true);
            click(dialog, "pbtnChoose");
        });
        click(*window, c.button);
        TFTPSettings expected = (*window).*c.connection;
        expected.Host = "ftp.example.com";
        expected.User = "demo";
        expected.Password = "pw";
        expected.Port = 2121;
        expected.ProxyHost = "proxy.example.com";
        expected.ProxyUser = "puser";
        expected.ProxyPassword = "ppw";
        expected.ProxyPort = 8021;
        expected.*c.path = path;
        expected.OverwriteOld = true;
        expected.DataMode = TFTPDataMode::Passive;
        expected.Tls = true;
        EXPECT_EQ(describe((*window).*c.connection), describe(expected)) << c.button;
        EXPECT_FALSE(mainWindowConnected()) << c.button;
        EXPECT_THAT(find<QLabel>(*window, "pnlStatus")->text().toStdString(),
                    HasSubstr("The connection was closed: the FTP settings were confirmed."));
        // Closing the connection keeps the rows already listed.
        EXPECT_EQ(window->items()->rowCount(), rows) << c.button;
        // The stored download connection reaches the server again for the next round.
        window->DownloadConnection.Host = "127.0.0.1";
        window->DownloadConnection.Port = server.port();
        window->DownloadConnection.User = "tester";
        window->DownloadConnection.Password = "secret";
        window->DownloadConnection.Tls = false;
    }
    // The download dialog's path also reaches the main window's save path box. The upload dialog
    // writes RemotePath instead, so LocalPath stays empty.
    EXPECT_EQ(find<QLineEdit>(*window, "edtDownSavePath")->text(), home.filePath("elsewhere"));
    EXPECT_EQ(window->UploadConnection.LocalPath, QString());
}

// For every bad port text, in either box and in either dialog, confirming shows exactly one
// message and keeps the dialog open. The Cancel that follows must leave the stored connection
// unchanged, even though the host was edited as well.
TEST_F(FtpSettingsDialogsTest, ABadPortTextKeepsTheDialogOpenAndWritesNothing) {
    const struct {
        const char* port;
        const char* text;
        const char* error;
    } cases[] = {{"edtFTPPort", "2x1", "'2x1' is not a valid integer value"},
                 {"edtProxyPort", "80a", "'80a' is not a valid integer value"},
                 {"edtFTPPort", "99999", "'99999' is not a valid port number (1 to 65535)"}};
    for (const DialogCase& c : kDialogs)
        for (const auto& [port, text, error] : cases) {
            const QString before = describe((*window).*c.connection);
            ModalRunner::setNextHandler([&](QDialog& dialog) {
                box(dialog, "edtFTPHost")->setText("elsewhere");
                box(dialog, port)->setText(text);  // pasted: the key filter does not see it
                click(dialog, "pbtnChoose");
                EXPECT_TRUE(dialog.isVisible());
                EXPECT_THAT(MessageBox::takeShownTexts(), ElementsAre(QString::fromUtf8(error)));
                click(dialog, "pbtnCancel");
            });
            click(*window, c.button);
            EXPECT_EQ(describe((*window).*c.connection), before) << c.button << ' ' << port;
        }
}

// The proxy port box drops non-digit keys: "8a0-2 1" leaves "8021", and Backspace makes it "802".
// The main port box takes any key, so it can hold "21x". Its "0021" is stored as 21 and shown back
// as "21" on the next opening.
TEST_F(FtpSettingsDialogsTest, PortsAreStoredAsNumbersAndOnlyTheProxyPortFiltersKeys) {
    ModalRunner::setNextHandler([](QDialog& dialog) {
        QLineEdit* proxyPort = box(dialog, "edtProxyPort");
        proxyPort->clear();
        QTest::keyClicks(proxyPort, "8a0-2 1");
        QTest::keyClick(proxyPort, Qt::Key_Backspace);
        EXPECT_EQ(proxyPort->text(), "802");
        QLineEdit* port = box(dialog, "edtFTPPort");
        port->clear();
        QTest::keyClicks(port, "0021");
        click(dialog, "pbtnChoose");
    });
    click(*window, "pbUpFTPSettings");
    EXPECT_EQ(window->UploadConnection.Port, 21);
    EXPECT_EQ(window->UploadConnection.ProxyPort, 802);
    ModalRunner::setNextHandler([](QDialog& dialog) {
        EXPECT_EQ(box(dialog, "edtFTPPort")->text(), "21");
        QTest::keyClicks(box(dialog, "edtFTPPort"), "x");
        EXPECT_EQ(box(dialog, "edtFTPPort")->text(), "21x");
        click(dialog, "pbtnCancel");
    });
    click(*window, "pbUpFTPSettings");
}

// A failure says why below its first line. The chooser shows while it connects and is gone again
// before the box.
TEST_F(FtpSettingsDialogsTest, AServerThatCannotBeReachedKeepsTheDialogOpenWithItsValues) {
    // A port found free just now is expected to refuse the connection.
    const QString unreachable = QString::number(FtpServerProcess::freePort("127.0.0.1"));
    // Port texts that fail to parse are reported before any connection, so no chooser opens for
    // them. A refused connection and a wrong password both show the chooser until the failure
    // closes it.
    const struct {
        QString port;
        const char* password;
        bool chooserShown;
        const char* cause;
    } cases[] = {{unreachable, "secret", true, "connection refused"},
                 {"21x", "secret", false, "'21x' is not a valid integer value"},
                 {"99999", "secret", false, "'99999' is not a valid port number (1 to 65535)"},
                 {QString::number(server.port()), "wrong", true, "Authentication failed."}};
    for (const auto& c : cases) {
        ModalRunner::setNextHandler([&](QDialog& dialog) {
            typeServer(dialog, c.port);
            box(dialog, "edtFTPPassword")->setText(c.password);
            // Comparing run counts before and after the click tells whether the chooser was run.
            const int shown = ModalRunner::runCount();
            ModalRunner::setNextHandler([](QDialog& chooser) {
                EXPECT_THAT(listed(chooser), ElementsAre("Connecting..."));
                EXPECT_TRUE(QTest::qWaitFor([&] { return !chooser.isVisible(); }, 30000));
            });
            click(dialog, "Image4");
            EXPECT_EQ(ModalRunner::runCount() - shown, c.chooserShown ? 1 : 0);
            const QStringList texts = MessageBox::takeShownTexts();
            ASSERT_EQ(texts.size(), 1);
            // The first line is fixed. The cause only has to appear somewhere in the rest, so
            // extra detail from the socket layer does not break the check.
            EXPECT_EQ(texts.first().section(u'\n', 0, 0), kHostNotFound);
            EXPECT_THAT(texts.first().section(u'\n', 1).toStdString(), HasSubstr(c.cause))
                << c.port.toStdString();
            EXPECT_TRUE(dialog.isVisible());
            // The port box keeps exactly what was typed, bad text included.
            EXPECT_EQ(box(dialog, "edtFTPPort")->text(), c.port);
            click(dialog, "pbtnCancel");
        });
        click(*window, "pbUpFTPSettings");
        // In cases without a chooser, the queued chooser handler is left over; discarding it keeps
        // it from catching the next dialog.
        ModalRunner::discardHandlers();
    }
}

// The stored upload connection leads nowhere: only the typed values reach the server.
TEST_F(FtpSettingsDialogsTest, BrowsingUsesTheTypedValuesAndNavigatesDownUpAndChooses) {
    // Points the stored upload connection at a closed port, so only the typed values can reach the
    // server. The final comparison shows browsing did not write into the stored connection.
    window->UploadConnection.Port = FtpServerProcess::freePort("127.0.0.1");
    const QString stored = describe(window->UploadConnection);
    browse(
        "photos",
        [](QDialog& chooser) {
            EXPECT_EQ(box(chooser, "edtSelFolder")->text(), "photos");
            // The selected-folder box is disabled and changes only through navigation.
            EXPECT_FALSE(box(chooser, "edtSelFolder")->isEnabled());
            EXPECT_THAT(listed(chooser), UnorderedElementsAre("sub", "other"));
            doubleClick(chooser, "sub");
            EXPECT_EQ(box(chooser, "edtSelFolder")->text(), "photos/sub");
            EXPECT_THAT(listed(chooser), ElementsAre("deeper"));
            // Image1 goes up one folder, from photos/sub back to photos.
            click(chooser, "Image1");
            EXPECT_EQ(box(chooser, "edtSelFolder")->text(), "photos");
            EXPECT_THAT(listed(chooser), UnorderedElementsAre("sub", "other"));
            doubleClick(chooser, "other");
            // photos/other has no subfolders, so the list is empty.
            EXPECT_THAT(listed(chooser), IsEmpty());
            click(chooser, "pbtnChoose");
        },
        [](QDialog& dialog) { EXPECT_EQ(box(dialog, "edtDownloadPath")->text(), "photos/other"); });
    EXPECT_THAT(MessageBox::takeShownTexts(), IsEmpty());
    EXPECT_EQ(describe(window->UploadConnection), stored);
}

// A starting path the server does not have falls back to the login folder, which the box shows as
// empty text.
TEST_F(FtpSettingsDialogsTest, AnUploadPathThatIsGoneOpensAtTheLoginFolder) {
    browse(
        "photos/gone",
        [this](QDialog& chooser) {
            EXPECT_EQ(box(chooser, "edtSelFolder")->text(), "");
            EXPECT_THAT(listed(chooser), UnorderedElementsAre("photos", "docs"));
            // Up from the login folder still asks the server (which keeps its users in their root);
            // the box stays empty.
            click(chooser, "Image1");
            // The log check proves CDUP really went to the server even though nothing visible
            // changed.
            EXPECT_TRUE(server.waitForLog("<- CDUP"));
            EXPECT_EQ(box(chooser, "edtSelFolder")->text(), "");
            EXPECT_THAT(listed(chooser), UnorderedElementsAre("photos", "docs"));
            doubleClick(chooser, "docs");
            EXPECT_TRUE(server.waitForLog("<- CWD docs"));
            click(chooser, "pbtnChoose");
        },
        [](QDialog& dialog) { EXPECT_EQ(box(dialog, "edtDownloadPath")->text(), "docs"); });
    EXPECT_THAT(MessageBox::takeShownTexts(), IsEmpty());
}

// vsftpd refuses "CWD " with nothing after it; a failed CWD has left it in the login folder anyway.
TEST_F(FtpSettingsDialogsTest, AGoneUploadPathOpensAtTheLoginFolderWhereAnEmptyCwdIsRefused) {
    // A second server, vsftpd, with anonymous login; its login folder lists only "pub".
    QTemporaryDir root;
    QTemporaryDir config;
    FtpServerProcess vsftpd;
    ASSERT_TRUE(vsftpd.startVsftpd(root.path(), config.path())) << vsftpd.log().toStdString();
    ModalRunner::setNextHandler([&](QDialog& dialog) {
        typeServer(dialog, QString::number(vsftpd.port()));
        box(dialog, "edtFTPLogin")->setText("anonymous");
        box(dialog, "edtDownloadPath")->setText("gone");
        ModalRunner::setNextHandler(once([](QDialog& chooser) {
            EXPECT_EQ(box(chooser, "edtSelFolder")->text(), "");
            EXPECT_THAT(listed(chooser), ElementsAre("pub"));
            click(chooser, "pbtnChoose");
        }));
        click(dialog, "Image4");
        EXPECT_EQ(ModalRunner::discardHandlers(), 0) << "the chooser did not open";
        // Choosing in the login folder writes an empty path into the dialog.
        EXPECT_EQ(box(dialog, "edtDownloadPath")->text(), "");
        click(dialog, "pbtnCancel");
    });
    click(*window, "pbUpFTPSettings");
    EXPECT_THAT(MessageBox::takeShownTexts(), IsEmpty());
}

// Removes a listed folder behind the chooser's back, so the next CWD fails. The error is shown,
// the selection and listing stay as they were, and a later change still works. Cancel leaves the
// dialog's path as typed.
TEST_F(FtpSettingsDialogsTest, AFolderChangeRefusedWhileShownIsReportedAndChangesNothing) {
    browse(
        "photos",
        [this](QDialog& chooser) {
            ASSERT_TRUE(QDir(remote.filePath("photos/sub")).removeRecursively());
            doubleClick(chooser, "sub");
            EXPECT_THAT(MessageBox::takeShownTexts(), ElementsAre("No such file or directory."));
            EXPECT_TRUE(chooser.isVisible());
            EXPECT_EQ(box(chooser, "edtSelFolder")->text(), "photos");
            EXPECT_THAT(listed(chooser), UnorderedElementsAre("sub", "other"));
            doubleClick(chooser, "other");
            EXPECT_EQ(box(chooser, "edtSelFolder")->text(), "photos/other");
            click(chooser, "pbtnCancel");
        },
        [](QDialog& dialog) { EXPECT_EQ(box(dialog, "edtDownloadPath")->text(), "photos"); });
}

// "New folder" makes the folder in the listed folder and selects it in the new listing; the server's
// refusal is shown and leaves the list as it was.
TEST_F(FtpSettingsDialogsTest, NewFolderIsMadeInTheListedFolderAndSelected) {
    // The first name has blanks and a non-ASCII letter. The second reuses the name of an existing
    // file, so the server refuses it with "File exists." and the list and selection stay as the
    // first case left them.
    browse("photos", [this](QDialog& chooser) {
        auto* list = chooser.findChild<QListWidget*>(QStringLiteral("lbHostFolders"));
        const QString made = "Neue Aufträge 2024";
        const struct {
            QString name;
            QStringList shown;
        } cases[] = {{made, {}}, {"a.png", {"File exists."}}};
        for (const auto& c : cases) {
            // The name prompt is itself a modal dialog run through ModalRunner, and Return accepts
            // it.
            ModalRunner::setNextHandler([&c](QDialog& nameBox) {
                auto* edit = nameBox.findChild<QLineEdit*>();
                edit->setText(c.name);
                QTest::keyClick(edit, Qt::Key_Return);
            });
            click(chooser, "pbtnNewFolder");
            EXPECT_EQ(MessageBox::takeShownTexts(), c.shown) << c.name.toStdString();
            EXPECT_THAT(listed(chooser), UnorderedElementsAre("sub", "other", made));
            ASSERT_NE(list->currentItem(), nullptr);
            EXPECT_EQ(list->currentItem()->text(), made);
            EXPECT_EQ(box(chooser, "edtSelFolder")->text(), "photos");
        }
        EXPECT_TRUE(QFileInfo(remote.filePath("photos/" + made)).isDir());
        click(chooser, "pbtnCancel");
    });
}

// A server that takes the connection and never greets: the chooser shows that it waits, and Escape
// calls the attempt off and closes it, leaving the settings dialog as it was.
TEST_F(FtpSettingsDialogsTest, EscapeCallsOffTheChoosersConnection) {
    // Accepts TCP connections but never sends an FTP greeting, so the chooser stays busy
    // connecting.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    ModalRunner::setNextHandler([&](QDialog& dialog) {
        typeServer(dialog, QString::number(silent.serverPort()));
        box(dialog, "edtDownloadPath")->setText("photos");
        ModalRunner::setNextHandler([&](QDialog& chooser) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return silent.hasPendingConnections(); }, 10000));
            // Taking the pending socket lets the test watch whether the chooser closes its end of
            // the connection.
            const std::unique_ptr<QTcpSocket> attempt(silent.nextPendingConnection());
            EXPECT_TRUE(static_cast<TfrmFTPDirectoryChoose&>(chooser).isBusy());
            EXPECT_THAT(listed(chooser), ElementsAre("Connecting..."));
            EXPECT_EQ(chooser.findChild<QListWidget*>("lbHostFolders")->cursor().shape(), Qt::BusyCursor);
            QTest::keyClick(&chooser, Qt::Key_Escape);
            EXPECT_FALSE(chooser.isVisible());
            EXPECT_FALSE(static_cast<TfrmFTPDirectoryChoose&>(chooser).isBusy());
            // The chooser's end must be closed, either already or within 5 s.
            EXPECT_TRUE(attempt->state() == QAbstractSocket::UnconnectedState ||
                        attempt->waitForDisconnected(5000));
        });
        click(dialog, "Image4");
        EXPECT_EQ(ModalRunner::discardHandlers(), 0) << "the chooser did not open";
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(box(dialog, "edtDownloadPath")->text(), "photos");
        click(dialog, "pbtnCancel");
    });
    click(*window, "pbUpFTPSettings");
    EXPECT_THAT(MessageBox::takeShownTexts(), IsEmpty());
}

// A certificate trusted while browsing reaches the settings store at once, before the dialog ends.
TEST_F(FtpSettingsDialogsTest, ACertificateTrustedWhileBrowsingIsStoredAtOnce) {
    // A TLS-enabled pyftpdlib server using the certificate written into the test home.
    FtpServerProcess tls;
    FtpServerProcess::PyftpdlibExtras extras;
    extras.certificatePath = home.filePath("server.pem");
    ASSERT_TRUE(tls.startPyftpdlib(remote.path(), "tester", "secret", extras)) << tls.log().toStdString();
    ModalRunner::setNextHandler([&](QDialog& dialog) {
        typeServer(dialog, QString::number(tls.port()));
        dialog.findChild<QCheckBox*>("cbFTPTls")->setChecked(true);
        // The Yes answers the certificate trust question.
        MessageBox::setNextAnswer(QMessageBox::Yes);
        // Two chooser runs are queued. The first only waits for the chooser to close, and the
        // second, after the certificate is trusted, browses once connected and then cancels.
        ModalRunner::setNextHandler([](QDialog& chooser) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !chooser.isVisible(); }, 30000));
        });
        ModalRunner::setNextHandler(once([](QDialog& chooser) {
            EXPECT_THAT(listed(chooser), UnorderedElementsAre("sub", "other"));
            click(chooser, "pbtnCancel");
        }));
        click(dialog, "Image4");
        EXPECT_EQ(ModalRunner::discardHandlers(), 0) << "the chooser did not open again";
        // The trusted host is already in the settings text while the dialog is still open.
        EXPECT_THAT(settingsText().toStdString(), HasSubstr("FTPTrustedCertificates=127.0.0.1"));
        click(dialog, "pbtnCancel");
    });
    click(*window, "pbUpFTPSettings");
    const QStringList shown = MessageBox::takeShownTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith("Trust this certificate?"));
}

TEST_F(FtpSettingsDialogsTest, FolderImagesOpenThePathSelector) {
    // The main window's image makes a missing download folder first.
    const QString missing = home.filePath("new/Downloaded");
    // The folder typed into the box does not exist yet.
    find<QLineEdit>(*window, "edtDownSavePath")->setText(missing);
    ModalRunner::setNextHandler([&](QDialog& chooser) {
        EXPECT_EQ(static_cast<TfrmPathChoose&>(chooser).folder(), missing);
        click(chooser, "pbtnCancel");
    });
    click(*window, "imgGetDownFolder");
    ASSERT_EQ(ModalRunner::discardHandlers(), 0) << "the path selector did not open";
    // Opening the path selector created the missing folder, even though the selector was
    // cancelled.
    EXPECT_TRUE(QFileInfo(missing).isDir());

    // The download dialog's image writes the chosen folder into its path box.
    ModalRunner::setNextHandler([&](QDialog& dialog) {
        box(dialog, "edtDownloadPath")->setText(home.path());
        ModalRunner::setNextHandler([&](QDialog& chooser) {
            EXPECT_EQ(static_cast<TfrmPathChoose&>(chooser).folder(), home.path());
            // setFolder stands for the user picking a folder; Choose then writes it back into the
            // dialog's path box.
            static_cast<TfrmPathChoose&>(chooser).setFolder(missing);
            click(chooser, "pbtnChoose");
        });
        click(dialog, "Image4");
        EXPECT_EQ(box(dialog, "edtDownloadPath")->text(), missing);
        click(dialog, "pbtnCancel");
    });
    click(*window, "pbDownFTPSettings");
    // A count of 0 shows that every queued handler was used.
    EXPECT_EQ(ModalRunner::discardHandlers(), 0);
}

}  // namespace
