#pragma once

#include <QList>
#include <QString>

#include <functional>

// Ids of the running processes with an argument (the program's own name included) that matches.
QList<qint64> processesWithArgument(const std::function<bool(const QString&)>& matches);
