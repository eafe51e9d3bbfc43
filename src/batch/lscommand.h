#pragma once

#include <QStringList>

class QTextStream;

// vantorix-batch ls [--host H] [--port P] [--user U] [--password-file F] [PATH]
// Lists a remote folder, one entry a line: kind, size, modified and name, tab-separated.
// Exit codes: 0 listed, 1 a command refused (the server's reply on stderr), 2 bad usage,
// 3 the host cannot be reached.
int runLsCommand(const QStringList& args);
int runLsCommand(const QStringList& args, QTextStream& out, QTextStream& err);
