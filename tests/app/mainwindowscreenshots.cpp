// Writes pictures of the main window for the README:
//   mainwindow_screenshots OUTPUT_FOLDER
// Runs offscreen with settings in a temporary folder, over a small folder of sample images.
#include "app/tfrmftpdirectorychoose.h"
#include "app/tfrmmain.h"
#include "core/programfolder.h"
#include "ftp/ftpserverprocess.h"
#include "support/cupstestserver.h"
#include "widgets/messagebox.h"
#include "widgets/modalrunner.h"
#include "widgets/tpicbutton.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Makes a 64×48 picture of one colour; the file format is chosen from the suffix of path.
void writeSample(const QString& path, QColor colour) {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path);
}

// Creates three empty subfolders and twelve sample files under root, each in a different colour.
void makeSamples(const QString& root) {
    QDir dir(root);
    for (const char* folder : {"Holiday 2025", "Scans", "Family"})
        dir.mkdir(QString::fromLatin1(folder));
    const char* names[] = {"beach.jpg",   "harbour.png", "sunset.jpg",   "map.gif",
                           "receipt.tif", "logo.bmp",    "portrait.jpg", "notes.txt",
                           "budget.ods",  "tower.png",   "garden.jpg",   "night.png"};
    int hue = 0;
    for (const char* name : names) {
        writeSample(dir.filePath(QString::fromLatin1(name)), QColor::fromHsv(hue, 120, 220));
        // The hue steps by 29 degrees: 0, 29, 58 and so on, so the twelfth file gets 11 × 29 = 319
        // and the modulo never wraps within this list.
        hue = (hue + 29) % 360;
    }
}

// Replaces the selection with the given rows of column 0; each row is added with Select, so
// earlier rows stay selected.
void selectRows(QListView* view, std::initializer_list<int> rows) {
    view->clearSelection();
    for (int row : rows)
        view->selectionModel()->select(view->model()->index(row, 0), QItemSelectionModel::Select);
}

void shoot(QWidget* window, const QString& path) {
    // Lets the folder tree finish reading and sorting in the background.
    QTest::qWait(400);
    // grab renders the window into a pixmap, saved in the format given by the suffix of path.
    window->grab().save(path);
}

// The conversion window as the job goes: taken once three files are through, while the job waits
// for the window to show its next step.
void shootConversion(TfrmMain& window, const QString& path) {
    // Installed before the convert action opens the progress dialog, so the dialog it receives is
    // that one; both waits give up after 30 seconds.
    ModalRunner::setNextHandler([path](QDialog& progress) {
        auto* count = progress.findChild<QLabel*>(QStringLiteral("lblConvertCount"));
        // Reads the label's last space-separated word as a number: a text ending in " 3" gives 3,
        // and a last word that is not a number gives 0, so the wait goes on.
        if (QTest::qWaitFor([count] { return count->text().section(u' ', -1).toInt() >= 3; }, 30000))
            progress.grab().save(path);
        // The handler returns only once the job has closed the dialog, so the next picture starts
        // with the window free.
        if (!QTest::qWaitFor([&progress] { return !progress.isVisible(); }, 30000))
            qWarning("The conversion did not end in time.");
    });
    window.findChild<QAction*>(QStringLiteral("acConvert"))->trigger();
}

// The print window while the job waits for a full printer queue: a private print server whose queue
// holds five documents until the picture is taken.
void shootPrinting(TfrmMain& window, const QString& path) {
    // The queue is disabled at once, so every job sent to it stays waiting.
    CupsTestServer server;
    QString error;
    if (!server.start(&error) || !server.disableQueue()) {
        qWarning("No print server for the printing picture: %s", qPrintable(error));
        return;
    }
    QPrinter filler(QPrinterInfo::defaultPrinter());
    // Each QPainter opened on the printer begins a print job and ends it when it goes out of scope
    // in the same pass, so five documents wait in the held queue.
    for (int i = 0; i < 5; ++i)
        QPainter painter(&filler);
    // Answers Yes to the question that the print button raises.
    MessageBox::setNextAnswer(QMessageBox::Yes);
    // Takes server by reference; it stays alive because this function waits at the end for the
    // queue to empty.
    ModalRunner::setNextHandler([&](QDialog& progress) {
        auto* status = progress.findChild<QLabel*>(QStringLiteral("lblPrintStatus"));
        if (QTest::qWaitFor([status] { return status->text() == QStringLiteral("Waiting for printer"); },
                            30000))
            progress.grab().save(path);
        // Re-enabling the queue after the picture lets the five documents and this job through, so
        // the dialog can close.
        server.enableQueue();
        if (!QTest::qWaitFor([&progress] { return !progress.isVisible(); }, 60000))
            qWarning("The printing did not end in time.");
    });
    Q_EMIT window.findChild<TPicButton*>(QStringLiteral("pbPrint"))->clicked();
    // Returns only after the server's queue is empty, before server is destroyed.
    server.waitUntilIdle(60000);
}

// The two settings dialogs, the upload one filled in by hand and browsing the server with the
// folder chooser.
void shootFtpSettings(TfrmMain& window, const QString& out) {
    ModalRunner::setNextHandler([out, &window](QDialog& dialog) {
        // The demo download connection fills the upload fields, so both dialogs name the same
        // server.
        const TFTPSettings& demo = window.DownloadConnection;
        const std::pair<const char*, QString> typed[] = {{"edtFTPHost", demo.Host},
                                                         {"edtFTPLogin", demo.User},
                                                         {"edtFTPPassword", demo.Password},
                                                         {"edtFTPPort", QString::number(demo.Port)},
                                                         {"edtDownloadPath", QStringLiteral("album")}};
        for (const auto& [name, text] : typed)
            dialog.findChild<QLineEdit*>(QLatin1String(name))->setText(text);
        dialog.grab().save(out + QStringLiteral("/upload-settings.png"));
        // Set before Image4 is clicked, so the folder chooser opened from within the upload
        // settings dialog goes to this handler.
        ModalRunner::setNextHandler([out](QDialog& chooser) {
            if (!QTest::qWaitFor(
                    [&chooser] { return !static_cast<TfrmFTPDirectoryChoose&>(chooser).isBusy(); }, 30000))
                qWarning("The server folder chooser had no answer");
            auto* folders = chooser.findChild<QListWidget*>(QStringLiteral("lbHostFolders"));
            // Marks the last folder the server listed.
            folders->setCurrentRow(folders->count() - 1);
            chooser.grab().save(out + QStringLiteral("/ftp-directory.png"));
        });
        Q_EMIT dialog.findChild<TPicButton*>(QStringLiteral("Image4"))->clicked();
    });
    Q_EMIT window.findChild<TPicButton*>(QStringLiteral("pbUpFTPSettings"))->clicked();
    // Set only after the upload dialog's click has returned, so this handler receives the download
    // settings dialog.
    ModalRunner::setNextHandler(
        [out](QDialog& dialog) { dialog.grab().save(out + QStringLiteral("/download-settings.png")); });
    Q_EMIT window.findChild<TPicButton*>(QStringLiteral("pbDownFTPSettings"))->clicked();
}

// The list showing a folder of an FTP server: a private server on the loopback address serving a
// second sample folder, one of whose files is large enough for the download window to be seen at work.
// The upload window at work: Print, answered No, with "Upload files when work is finished" sends the
// listed rows, one of them a large scan, to the demo server.
// The next FTP progress window is pictured once its file is a fifth done, then cancelled.
void shootTransferAtAFifth(const QString& path) {
    // Waits up to 60 seconds for the bar to reach 20; Escape then cancels the transfer whether or
    // not the picture was taken.
    ModalRunner::setNextHandler([path](QDialog& progress) {
        auto* bar = progress.findChild<QProgressBar*>(QStringLiteral("pbarCurrSize"));
        if (QTest::qWaitFor([bar] { return bar->value() >= 20; }, 60000))
            progress.grab().save(path);
        QTest::keyClick(&progress, Qt::Key_Escape);
        if (!QTest::qWaitFor([&progress] { return !progress.isVisible(); }, 30000))
            qWarning("The transfer did not end in time.");
    });
}

void shootUpload(TfrmMain& window, const QString& served, const FtpServerProcess& server,
                 const QString& path) {
    // The upload's remote path, created inside the served folder.
    QDir(served).mkdir(QStringLiteral("incoming"));
    auto* source = window.findChild<QComboBox*>(QStringLiteral("cbSource"));
    source->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so it is emitted by hand, as a user's pick would
    // be.
    Q_EMIT source->activated(0);
    const QString scans = window.treeFolder() + QStringLiteral("/Scans");
    writeSample(scans + QStringLiteral("/receipt-0001.png"), Qt::lightGray);
    QFile large(scans + QStringLiteral("/scan-0002.tif"));
    if (large.open(QIODevice::WriteOnly))
        large.resize(qint64(400) << 20);
    large.close();
    window.setTreeFolder(scans);
    window.UploadConnection.Host = server.address();
    window.UploadConnection.Port = server.port();
    window.UploadConnection.User = window.UploadConnection.Password = QStringLiteral("demo");
    window.UploadConnection.RemotePath = QStringLiteral("incoming");
    window.findChild<QCheckBox*>(QStringLiteral("cbUploadFiles"))->setChecked(true);
    // The printer check always passes, so Print goes on without a printer.
    window.setPrinterCheck([] { return true; });
    MessageBox::setNextAnswer(QMessageBox::No);
    // The progress handler is set before the click that starts the job.
    shootTransferAtAFifth(path);
    Q_EMIT window.findChild<TPicButton*>(QStringLiteral("pbPrint"))->clicked();
}

void shootFtp(TfrmMain& window, const QString& out) {
    // Declared before server, so the server is destroyed first and the folder it serves is removed
    // only afterwards.
    QTemporaryDir served;
    const QString album = served.filePath(QStringLiteral("album"));
    QDir().mkpath(album);
    makeSamples(album);
    QFile large(album + QStringLiteral("/panorama.tif"));
    if (large.open(QIODevice::WriteOnly))
        large.resize(qint64(400) << 20);
    large.close();
    FtpServerProcess server;
    // Without the server the FTP pictures are skipped and its log is printed.
    if (!server.startPyftpdlib(served.path(), QStringLiteral("demo"), QStringLiteral("demo"))) {
        qWarning("No FTP server for the FTP pictures: %s", qPrintable(server.log()));
        return;
    }
    window.DownloadConnection.Host = server.address();
    window.DownloadConnection.Port = server.port();
    window.DownloadConnection.User = window.DownloadConnection.Password = QStringLiteral("demo");
    window.findChild<QLineEdit*>(QStringLiteral("edtFTPPath"))->setText(QStringLiteral("album"));
    auto* source = window.findChild<QComboBox*>(QStringLiteral("cbSource"));
    source->setCurrentIndex(1);
    // Emitted by hand for the same reason as in shootUpload.
    Q_EMIT source->activated(1);
    Q_EMIT window.findChild<TPicButton*>(QStringLiteral("pbConnect"))->clicked();
    // The listing is read in the background; the picture waits until remoteBusy turns false, or 30
    // seconds.
    if (!QTest::qWaitFor([&window] { return !window.remoteBusy(); }, 30000))
        qWarning("The FTP listing had no answer");
    shoot(&window, out + QStringLiteral("/main-window-ftp.png"));
    // The settings pictures come before the transfers, while the connection is still idle.
    shootFtpSettings(window, out);

    const QString path = out + QStringLiteral("/downloading-progress.png");
    // The handler is set before acConvert, so it receives the progress window that the action
    // opens here.
    shootTransferAtAFifth(path);
    window.findChild<QAction*>(QStringLiteral("acConvert"))->trigger();
    // The upload runs last, because it switches the source back and adds files under Scans.
    shootUpload(window, served.path(), server, out + QStringLiteral("/uploading-progress.png"));
}

// The pictures show a demo user's home, /home/demo, made for them and removed afterwards; where such
// a folder exists already, a temporary folder stands in for it.
class DemoHome {
public:
    DemoHome() {
        const QString home = QStringLiteral("/home/demo");
        // /home/demo is used only if it did not exist and its Pictures folder could be made;
        // otherwise the temporary folder is used.
        if (!QFileInfo::exists(home) && QDir().mkpath(home + QStringLiteral("/Pictures")))
            m_path = home;
        else if (m_fallback.isValid() && QDir().mkpath(m_fallback.filePath(QStringLiteral("Pictures"))))
            m_path = m_fallback.path();
        // True only for a /home/demo made here, so the destructor never removes a folder that
        // existed before.
        m_made = m_path == home;
    }
    ~DemoHome() {
        if (m_made)
            QDir(m_path).removeRecursively();
    }
    // With an empty relative path the result is the home folder followed by "/", which main uses
    // for HOME.
    QString filePath(const QString& relative) const { return m_path + u'/' + relative; }

private:
    // Created with every DemoHome and removed with it, even when /home/demo is used instead.
    QTemporaryDir m_fallback;
    QString m_path;
    bool m_made = false;
};

void writeSettings(const QString& configFolder, const DemoHome& home) {
    QDir().mkpath(configFolder + QStringLiteral("/Zelvano"));
    QFile file(configFolder + QStringLiteral("/Zelvano/Zelvano.conf"));
    if (!file.open(QIODevice::WriteOnly))
        return;
    // Writes only the three folder paths, all inside the demo home; everything else is left to the
    // window's defaults.
    file.write("[Settings]\nWorkPath=" + home.filePath(QStringLiteral("Pictures")).toUtf8() +
               "\nMovePath=" + home.filePath(QStringLiteral("Pictures/Converted")).toUtf8() +
               "\nDownFTPSavePath=" + home.filePath(QStringLiteral("Downloaded")).toUtf8() + "\n");
}

}  // namespace

int main(int argc, char** argv) {
    // Set only when unset, so a caller can choose another platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    const DemoHome home;
    // Set before QApplication and the window exist, so the window finds the settings written below
    // and the demo home.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("HOME", home.filePath(QString()).toLocal8Bit());
    writeSettings(config.path(), home);
    QApplication app(argc, argv);
    QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    // Test modes on both so the questions and dialogs the pictures raise are answered by the next
    // answer or handler given.
    MessageBox::setTestMode(true);
    ModalRunner::setTestMode(true);
    // Without an argument the pictures go into the current folder.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QString samples = home.filePath(QStringLiteral("Pictures"));
    makeSamples(samples);
    overrideProgramFolder(QStringLiteral(VANTORIX_PROGRAM_DIR));

    TfrmMain window;
    window.resize(955, 704);
    window.show();
    window.setTreeFolder(samples);
    auto* view = window.findChild<QListView*>(QStringLiteral("lvItems"));
    auto* styles = window.findChild<QComboBox*>(QStringLiteral("cbxViewStyle"));
    // Selects rows 4, 6 and 7, then runs the switch-selected action on them before the first
    // picture.
    selectRows(view, {4, 6, 7});
    window.findChild<QAction*>(QStringLiteral("acSwitchSelected"))->trigger();
    shoot(&window, out + QStringLiteral("/main-window-icons.png"));

    styles->setCurrentIndex(2);
    // Emitted by hand, since setCurrentIndex does not emit activated; row 2 gives the report
    // picture.
    Q_EMIT styles->activated(2);
    shoot(&window, out + QStringLiteral("/main-window-report.png"));

    shootConversion(window, out + QStringLiteral("/converting-progress.png"));
    shootPrinting(window, out + QStringLiteral("/printing-progress.png"));
    // Last, because it switches the source to the FTP server and changes the connection settings.
    shootFtp(window, out);
    window.hide();
    return 0;
}
