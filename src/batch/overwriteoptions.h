#pragma once

#include <QCommandLineOption>
#include <QString>

class QCommandLineParser;

// --overwrite and --no-overwrite: replace files already at the target, or leave them alone. Without
// either the stored rule holds.
class OverwriteOptions {
public:
    OverwriteOptions();
    void addTo(QCommandLineParser& parser) const;
    // Sets overwrite when one of the two was given. Returns why they cannot be used, or an empty string.
    QString applyTo(const QCommandLineParser& parser, bool& overwrite) const;

private:
    QCommandLineOption m_overwrite;
    QCommandLineOption m_noOverwrite;
};
