#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs a command-line tool to its end (at most timeoutMs). True when it exited with status 0; then
// output holds what it wrote to standard output. Otherwise error says which command failed and why.
bool runTool(const QString& program, const QStringList& arguments, QByteArray* output, QString* error,
             int timeoutMs = 60000);
