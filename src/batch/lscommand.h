#pragma once

#include "batch/connectionoptions.h"
#include "ftp/ftpsettings.h"

#include <QStringList>

class QTextStream;

// What ls takes for the options not given: the download connection as the windowed program stored it
// (its remote path the PATH listed without one), and where its passwords come from.
struct LsStored {
    TFTPSettings settings;
    StoredPasswordLookup passwords;
};

// vantorix-batch ls [--host H] [--port P] [--user U] [--password-file F] [PATH]
// Lists a remote folder, one entry a line: kind, size, modified and name, tab-separated.
// Exit codes: 0 listed, 1 a command refused (the server's reply on stderr), 2 bad usage,
// 3 the host cannot be reached.
int runLsCommand(const QStringList& args);
int runLsCommand(const QStringList& args, const LsStored& stored, QTextStream& out, QTextStream& err);
