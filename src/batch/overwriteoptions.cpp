/*
 * Holds the --overwrite and --no-overwrite options, which a command registers on its parser and
 * reads back after parsing. When neither is given, the caller's stored value is left as it was.
 */
#include "batch/overwriteoptions.h"

#include <QCommandLineParser>

OverwriteOptions::OverwriteOptions()
    : m_overwrite(QStringLiteral("overwrite")), m_noOverwrite(QStringLiteral("no-overwrite")) {}

void OverwriteOptions::addTo(QCommandLineParser& parser) const {
    parser.addOptions({m_overwrite, m_noOverwrite});
}

QString OverwriteOptions::applyTo(const QCommandLineParser& parser, bool& overwrite) const {
    // Giving both options is refused before either one is applied, so overwrite keeps its stored
    // value on this error.
    if (parser.isSet(m_overwrite) && parser.isSet(m_noOverwrite))
        return QStringLiteral("--overwrite and --no-overwrite exclude each other.");
    if (parser.isSet(m_overwrite))
        overwrite = true;
    if (parser.isSet(m_noOverwrite))
        overwrite = false;
    return QString();
}
