#pragma once

#include "app/progressphases.h"
#include "core/itemdata.h"
#include "jobs/jobhost.h"

#include <QDialog>
#include <QList>
#include <QPointer>

#include <utility>

class JobThread;
class QLabel;
class QLayout;
class QTimer;
class TfrmMain;

// What the conversion and print progress windows share: status labels above, a raised line and a
// Cancel button below, and a 200 ms timer that starts the job's worker on its first tick and closes
// the window on the first tick after the worker has finished. The user cannot close the window:
// Cancel, or Escape, sets the main window's JobCancelled and asks a running worker to stop.
//
// The window has no parent: it stays usable while the main window is disabled or hidden for the
// command, and it is shown modally for the whole application.
class JobProgressWindow : public QDialog {
    Q_OBJECT
public:
    using InitialLabel = std::pair<const char*, QString>;  // object name, first text

    ~JobProgressWindow() override;

    // Whether a worker was started; not when Cancel came before the first tick.
    bool workerStarted() const { return m_phases.workerStarted(); }
    // Whether the job stopped before its end: its log could not be written, or its options could not
    // be read.
    bool jobStopped() const { return m_jobStopped; }
    // How many files the job could not do.
    int filesFailed() const { return m_filesFailed; }
    // The worker's calls, on the GUI thread: the rows of the main list for the job's root level,
    // and the job's progress for the labels.
    QList<ItemData> LoadRootItems() const;
    virtual void ShowStatus(const WorkerStatus& status) { Q_UNUSED(status) }
    void JobStopped() { m_jobStopped = true; }
    void FilesFailed(int count) { m_filesFailed = count; }

protected:
    JobProgressWindow(TfrmMain& main, const QString& caption, QSize designSize,
                      const QList<InitialLabel>& labels);

    QLabel* label(int index) const { return m_labels.at(index); }
    // Adds a row of controls below the labels.
    void addRowBelowLabels(QLayout* row);
    ProgressPhases::Phase phase() const { return m_phases.phase(); }
    TfrmMain& mainWindow() const { return m_main; }
    // The program folder as it was when the window was created, with a trailing separator.
    const QString& programFolder() const { return m_programFolder; }

    // The job's worker, not started yet.
    virtual JobThread* createWorker() = 0;
    // Runs first on every tick.
    virtual void beforeTick() {}
    // Runs as the window closes at the end of the job.
    virtual void beforeClose() {}
    // Runs first when the user cancels.
    virtual void onCancel() {}

    // Escape comes here: it cancels, as the Cancel button does.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow(const QString& caption, QSize designSize, const QList<InitialLabel>& labels);
    void tick();
    void workerEnded();
    void cancelClick();

    TfrmMain& m_main;
    QString m_programFolder;
    QList<QLabel*> m_labels;
    QSize m_designSize;
    QTimer* m_timer;
    ProgressPhases m_phases;
    QPointer<JobThread> m_worker;
    bool m_jobStopped = false;
    int m_filesFailed = 0;
};
