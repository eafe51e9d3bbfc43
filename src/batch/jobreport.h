#pragma once

#include <QString>

#include <functional>

// Exit statuses of the job commands.
constexpr int kExitDone = 0;
constexpr int kExitSomeFailed = 1;
constexpr int kExitBadUsage = 2;
constexpr int kExitUnreachable = 3;  // FTP commands: the host cannot be reached
constexpr int kExitInterrupted = 130;

// How a job run from the terminal ended, in the words both jobs share.
struct JobEnd {
    bool completed = false;
    bool libraryBound = false;
    QString helperMissing;  // what the user is told when the helper could not be started; empty when it was
    int files = 0;          // files handed to the job's step
    int filesFailed = 0;
    int imagesNotSaved = 0;
    QString firstNotSaved;  // the first image not saved and why: "path: cause"
};

// The words for a job whose helper process could not be started; consequence says what was done instead.
QString helperMissingText(const QString& consequence);

// Prints each log line on standard output, clearing the progress line first.
std::function<void(const QString&)> echoAbove(class TerminalProgress& progress);

// Tells the user on standard error what went wrong beyond single files and gives the exit status.
int reportJobEnd(const JobEnd& end, const QString& logPath);
