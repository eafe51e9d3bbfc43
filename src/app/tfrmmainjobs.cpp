// The job launcher of the main window: Convert and Print, each run behind its progress window.
#include "app/tfrmmain.h"

#include "app/commandframe.h"
#include "app/itemlistmodel.h"
#include "app/rebaseitems.h"
#include "app/shellopen.h"
#include "app/sizetext.h"
#include "app/tfrmftpdownprogress.h"
#include "app/tfrmftpprogress.h"
#include "app/tfrmimconvprogress.h"
#include "app/tfrmprintprogress.h"
#include "app/titemview.h"
#include "app/transfershortfall.h"
#include "app/uploadrunfiles.h"
#include "core/writableplaces.h"
#include "ftp/ftpsession.h"
#include "ftp/uploadwalk.h"
#include "printer/cupsprintdevice.h"
#include "widgets/messagebox.h"
#include "widgets/modalrunner.h"
#include "widgets/qualitybox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLayout>
#include <QLineEdit>

namespace {

const QString kNoPrinter = QStringLiteral(
    "There is no printer to print to. Set up a printer in the system's printer settings and try again.");

// Boxes shown while the main window is disabled (and perhaps hidden) have no parent, so that they
// stay usable.
void tellUser(QMessageBox::Icon icon, const QString& text) {
    MessageBox::show(nullptr, icon, QStringLiteral("Vantorix"), text, QMessageBox::Ok, QMessageBox::Ok);
}

}  // namespace

void TfrmMain::acConvertExecute() {
    runCommand(&TfrmMain::convertSteps);
}

void TfrmMain::pbPrintClick() {
    runCommand(&TfrmMain::printSteps);
}

void TfrmMain::runCommand(void (TfrmMain::*steps)()) {
    JobCancelled = false;
    m_stepFailed = false;
    m_report.clear();
    m_runFiles.reset();
    runCommandFrame({
        [this] { return m_items->rowCount() > 0; },
        [this] { BeginWork(); },
        [this, steps] { (this->*steps)(); },
        [this] {
            RefreshItems();
            SortItems();
        },
        [this] { tellComplete(); },
        [this] { EndWork(); },
        [this](const QString& message) { MessageBox::error(this, message); },
    });
}

// A command that did not do all its work says below its completion what was left undone and why, and
// offers the log that tells more; a cancelled one says so.
void TfrmMain::tellComplete() {
    if (JobCancelled)
        m_report.setCancelled();
    if (!m_report.fellShort()) {
        tellUser(QMessageBox::Information, m_report.text());
        return;
    }
    if (MessageBox::show(nullptr, QMessageBox::Warning, QStringLiteral("Vantorix"), m_report.text(),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes)
        ShellOpen::openLog(workLogPath(m_report.logToOffer()), this);
}

bool TfrmMain::commandStopped() const {
    return JobCancelled || m_stepFailed;
}

void TfrmMain::BeginWork() {
    setEnabled(false);
    lvItems->setUpdatesEnabled(false);
    SavedWindowState = windowState();
    if (isVisible() && cbHideZelvano->isChecked()) {
        showMinimized();
        hide();
    }
}

void TfrmMain::EndWork() {
    show();
    raise();
    activateWindow();
    setWindowState(SavedWindowState);
    lvItems->setUpdatesEnabled(true);
    lvItems->doItemsLayout();
    setEnabled(true);
}

void TfrmMain::restoreAfterPrinting() {
    show();
    setWindowState(SavedWindowState);
    lvItems->doItemsLayout();
    // A change of width makes the window lay itself out again; a maximized window keeps its size.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        const int former = width();
        resize(800, height());
        resize(former, height());
    }
}

void TfrmMain::convertSteps() {
    if (cbSource->currentIndex() == 1) {
        convertFromFtp();
        return;
    }
    const QString converted = convertedFolder(treeFolder());
    const QStringList outputs = RunConversion();
    showConvertedFolder(converted);
    if (cbUploadFiles->isChecked() && !commandStopped())
        uploadConverted(converted, outputs);
}

// With "Upload files when work is finished" the rows just printed go to the upload server as they
// are, also when the user chose not to print them.
void TfrmMain::printSteps() {
    if (cbSource->currentIndex() == 1) {
        printFromFtp();
        return;
    }
    RunPrinting();
    if (cbUploadFiles->isChecked() && !commandStopped())
        RunUpload();
}

// Gives the files the conversion wrote.
QStringList TfrmMain::RunConversion() {
    TfrmImConvProgress progress(*this);
    ModalRunner::exec(progress);
    if (progress.jobStopped())
        tellUser(QMessageBox::Warning, conversionStopReason());
    m_report.addFailedFiles(progress.filesFailed(), QStringLiteral("converted"),
                            QStringLiteral("progress.log"), progress.firstNotSaved());
    if (progress.runFiles())
        m_report.addRunFiles({*progress.runFiles(), QStringLiteral("converted"), QStringLiteral("download"),
                              QStringLiteral("the download folder"), QStringLiteral("progress.log")});
    if (progress.workerStarted())
        viewLogAfterJob(QStringLiteral("progress.log"));
    return progress.outputsWritten();
}

// A job that stopped before its end did not do what was asked: the user learns why before the
// command ends as usual.
QString TfrmMain::conversionStopReason() const {
    for (const QLineEdit* size : {edtImageWidth, edtImageHeight})
        if (!parseSizeText(size->text(), QLocale()))
            return QStringLiteral("'%1' is not a valid floating point value").arg(size->text());
    return logStopReason(QStringLiteral("progress.log"));
}

QString TfrmMain::logStopReason(const QString& logName) {
    return QStringLiteral("The work log \"%1\" could not be written, so the job stopped.")
        .arg(workLogPath(logName));
}

// Without a printer there is nothing to ask: the user is told so, and the command goes on as a
// cancelled one, so that nothing that would follow the printing runs.
void TfrmMain::RunPrinting() {
    if (!(m_printerCheck ? m_printerCheck() : CupsPrintDevice::exists())) {
        tellNoPrinter();
        return;
    }
    const QString question = QStringLiteral("Would you like to print ") + u'\r' +
                             QString::number(countMarked(m_items->rows())) + QStringLiteral(" file(s)?");
    if (MessageBox::show(nullptr, QMessageBox::Question, QStringLiteral("Confirm"), question,
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
        return;
    TfrmPrintProgress progress(*this);
    ModalRunner::exec(progress);
    if (progress.printerMissing())
        tellNoPrinter();
    else if (progress.jobStopped())
        tellUser(QMessageBox::Warning, logStopReason(QStringLiteral("prn_progress.log")));
    m_report.addFailedFiles(progress.filesFailed(), QStringLiteral("printed"),
                            QStringLiteral("prn_progress.log"));
    if (progress.workerStarted())
        viewLogAfterJob(QStringLiteral("prn_progress.log"));
}

void TfrmMain::tellNoPrinter() {
    tellUser(QMessageBox::Warning, kNoPrinter);
    m_stepFailed = true;
}

// Only the log of the job just run is shown; a job that never started leaves an older log alone.
void TfrmMain::viewLogAfterJob(const QString& logName) {
    const QString path = workLogPath(logName);
    if (cbViewLog->isChecked() && QFileInfo(path).isFile())
        ShellOpen::openLog(path, this);
}

// Source "FTP": the marked remote files are downloaded first. A conversion then works on the
// download folder's listing, so images that were there before are converted too, and named in the
// log, unless "Work only on this run's files" leaves them out; printing works on the remote rows
// pointed at their copies. A cancelled download stops the command.
void TfrmMain::convertFromFtp() {
    const QStringList fetched = RunDownload();
    if (commandStopped())
        return;
    ClearItems();
    const QString remembered = treeFolder();
    QString converted;
    QStringList outputs;
    if (setTreeFolder(edtDownSavePath->text())) {
        ListLocalFolder();
        RebaseItems(edtDownSavePath->text());
        converted = convertedFolder(treeFolder());
        m_runFiles = runFileKeys(fetched);
        outputs = RunConversion();
        m_runFiles.reset();
        showConvertedFolder(converted);
    }
    setTreeFolder(remembered);
    if (cbUploadFiles->isChecked() && !commandStopped() && !converted.isEmpty())
        uploadConverted(converted, outputs);
}

void TfrmMain::printFromFtp() {
    RunDownload();
    if (commandStopped())
        return;
    RebaseItems(edtDownSavePath->text());
    RunPrinting();
    if (cbUploadFiles->isChecked() && !commandStopped())
        RunUpload();
}

// The download job connects by itself, with the download settings and the listed path, whether or not
// the list's own connection is still open. A download that did not fetch what it was asked stops the
// command: what the download folder held before is never worked on as if it had just arrived.
// Gives the local paths of the files fetched.
QStringList TfrmMain::RunDownload() {
    TfrmFTPDownProgress progress(*this);
    ModalRunner::exec(progress);
    if (progress.jobStopped()) {
        tellUser(QMessageBox::Warning, logStopReason(QStringLiteral("download.log")));
        m_stepFailed = true;
        return {};
    }
    const DownJobResult& result = progress.result();
    if (result.ending == DownJobResult::Ending::FolderUnusable)
        m_stepFailed = true;
    if (const auto shortfall = downloadShortfall(result)) {
        m_report.addTransferShortfall(*shortfall);
        m_stepFailed = true;
    }
    return result.fetchedPaths;
}

void TfrmMain::RebaseItems(const QString& folder) {
    const QList<ItemData> rows = rebaseItems(m_items->rows(), folder);
    m_items->clear();
    m_items->append(rows);
}

// Where a conversion from rootPath writes its results: "Save converted files to :" when it is on,
// else the folder "Converted" in the folder converted.
QString TfrmMain::convertedFolder(const QString& rootPath) const {
    return cbxMoveConverted->isChecked() ? edtConvMovePath->text() : rootPath + QStringLiteral("/Converted");
}

// While "Save converted files to :" is off, its greyed box (and "Open folder") names the folder the
// last conversion wrote, which for a conversion from the server lies in the download folder.
void TfrmMain::showConvertedFolder(const QString& folder) {
    if (!cbxMoveConverted->isChecked())
        edtConvMovePath->setText(folder);
}

// The converted files go to the upload server: the list shows the folder that holds them, each entry
// once, and the tree returns to its folder afterwards.
void TfrmMain::uploadConverted(const QString& folder, const QStringList& outputs) {
    ClearItems();
    const QString remembered = treeFolder();
    if (setTreeFolder(folder)) {
        // The tree's own reaction lists a folder it moves to with the source "Drive".
        if (m_items->rowCount() == 0)
            ListLocalFolder();
        RebaseItems(treeFolder());
        takeRunFilesForUpload(outputs);
        RunUpload();
        m_runFiles.reset();
    }
    setTreeFolder(remembered);
}

// The folder may hold the results of earlier runs beside this one's: the upload and the end of the
// command tell them apart, and "Work only on this run's files" leaves the older ones where they are.
void TfrmMain::takeRunFilesForUpload(const QStringList& outputs) {
    m_runFiles = runFileKeys(outputs);
    const UploadWalk walk(m_imageExtensions, cbIncludeSubfolder->isChecked(), [] { return false; });
    const QList<ItemData> all = m_items->rows();
    if (OnlyRunFiles) {
        m_items->clear();
        m_items->append(markRunFileRows(all, walk, *m_runFiles));
    }
    m_report.addRunFiles({countUploadRunFiles(all, m_items->rows(), walk, *m_runFiles, OnlyRunFiles),
                          QStringLiteral("to upload"), QStringLiteral("conversion"),
                          QStringLiteral("the folder of converted files"), QStringLiteral("upload.log")});
}

void TfrmMain::RunUpload() {
    askToTrustUploadServer();
    TfrmFTPProgress progress(*this);
    ModalRunner::exec(progress);
    if (progress.jobStopped())
        tellUser(QMessageBox::Warning, logStopReason(QStringLiteral("upload.log")));
    if (const auto shortfall = uploadShortfall(progress.result()))
        m_report.addTransferShortfall(*shortfall);
}

ConvOptions TfrmMain::conversionOptions() const {
    ConvOptions o;
    o.includeSubfolders = cbIncludeSubfolder->isChecked();
    o.saveToOther = cbxMoveConverted->isChecked();
    o.saveToPath = edtConvMovePath->text();
    o.rootPath = treeFolder();
    o.singleTiff = cbxSaveToTiff->isChecked();
    o.keepSize = cbxImageAsItIs->isChecked();
    o.sizeUnits = cbximageWidthUnits->currentIndex();
    o.widthText = edtImageWidth->text();
    o.heightText = edtImageHeight->text();
    o.extensions = m_imageExtensions;
    o.formatIndex = cbxImageConvertTo->currentIndex();
    o.quality = edtImageQuality->value();
    o.stripMetadata = cbxStripMetadata->isChecked();
    o.thisRunFiles = m_runFiles;
    o.onlyThisRunFiles = OnlyRunFiles;
    return o;
}

PrnParams TfrmMain::printParams() const {
    PrnParams p;
    p.IncludeSubfolders = cbIncludeSubfolder->isChecked();
    p.RootPath = treeFolder();
    p.ReduceLarge = cbReduceImage->isChecked();
    p.FitSmall = cbFitImage->isChecked();
    p.RotateForFit = cbRotateImage->isChecked();
    p.LeaveBorders = cbLeaveBorders->isChecked();
    p.CenterHorizontally = cbCenterHorisontally->isChecked();
    p.CenterVertically = cbCenterVertically->isChecked();
    p.Extensions = m_imageExtensions;
    return p;
}
