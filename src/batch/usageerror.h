#pragma once

#include <QString>

// The one-line reason why the command line cannot be run.
struct UsageError {
    QString reason;
};
