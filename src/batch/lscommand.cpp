/*
 * Implements the ls command. Connection options from the command line are laid over the stored
 * download settings; then the command connects, enters PATH if one is set, lists the folder and
 * prints each entry. The one-argument runLsCommand reads the stored settings and binds the process
 * streams. The four-argument form takes the stored values and the streams from its caller, so it
 * can run with other ones.
 */
#include "batch/lscommand.h"

#include "batch/connectionoptions.h"
#include "batch/failuretext.h"
#include "batch/printablename.h"
#include "batch/storeddownload.h"
#include "ftp/ftpsession.h"
#include "ftp/ftpsettings.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace {

const QString kUsage = QStringLiteral(
    "usage: vantorix-batch ls [--host H] [--port P] [--user U] [--password-file F]\n"
    "                         [--passive | --active] [--tls] [--tls-fingerprint SHA256] [PATH]\n"
    "\n"
    "Lists the FTP folder PATH, one entry a line: kind, size, modified and name, tab-separated.\n"
    "What the command line leaves out is taken from the download settings of the windowed program,\n"
    "which are only read: " VANTORIX_STORED_CONNECTION_HELP
    ",\n"
    "and PATH. An option given wins over its stored value.\n" VANTORIX_CONNECTION_OPTIONS_HELP);

struct LsOptions {
    TFTPSettings settings;
    QString path;
};

// Kind is d for a folder, l for a link and f for every other kind. Names go through printableName
// so that a name sent by the server cannot break the tab-separated line. For example, a link a to
// b, of size 0 and with no date, prints as "l\t0\t-\ta -> b".
QString entryLine(const TFTPListEntry& entry) {
    const QChar kind = entry.Kind == TFTPEntryKind::Directory ? QLatin1Char('d')
                       : entry.Kind == TFTPEntryKind::Link    ? QLatin1Char('l')
                                                              : QLatin1Char('f');
    const QString modified = entry.Modified.isNull()
                                 ? QStringLiteral("-")
                                 : entry.Modified.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    QString name = printableName(entry.Name);
    if (entry.Kind == TFTPEntryKind::Link && !entry.LinkTarget.isEmpty())
        name += QStringLiteral(" -> ") + printableName(entry.LinkTarget);
    return QStringList{kind, QString::number(entry.Size), modified, name}.join(QLatin1Char('\t'));
}

// Returns an error text for bad usage, or an empty string.
QString parseOptions(const QStringList& args, const LsStored& stored, LsOptions* options) {
    QCommandLineParser parser;
    const ConnectionOptions connection;
    connection.addTo(parser);
    // QCommandLineParser takes the first item as the program name, which is why "ls" is put in
    // front of the arguments.
    if (!parser.parse(QStringList{QStringLiteral("ls")} + args))
        return parser.errorText();
    if (parser.positionalArguments().size() > 1)
        return QStringLiteral("Only one PATH may be given.");

    // The stored settings are copied first so that applyTo overrides only what the command line
    // actually gives.
    options->settings = stored.settings;
    if (const QString error = connection.applyTo(parser, options->settings, stored.passwords);
        !error.isEmpty())
        return error;
    options->path = parser.positionalArguments().value(0, options->settings.RemotePath);
    return QString();
}

}  // namespace

int runLsCommand(const QStringList& args) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runLsCommand(args, {storedDownloadSettings(), fillStoredDownloadPasswords}, out, err);
}

int runLsCommand(const QStringList& args, const LsStored& stored, QTextStream& out, QTextStream& err) {
    // --help is looked for before parsing, so it prints the usage even when other options are
    // invalid.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out << kUsage;
        return 0;
    }
    LsOptions options;
    const QString usageError = parseOptions(args, stored, &options);
    if (!usageError.isEmpty()) {
        err << usageError << '\n' << kUsage;
        return 2;
    }

    TFTPSession session;
    session.applySettings(options.settings);
    if (!session.Connect()) {
        // A reply from the server means the host was reached but refused the login, which gives
        // exit 1. Any other failure means the host could not be reached, which gives exit 3.
        if (session.error().fromServer()) {
            err << failureText(session.error()) << '\n';
            return 1;
        }
        err << "Host not found. Operation aborted.\n";
        return 3;
    }
    if (!options.path.isEmpty() && !session.EnterFolder(options.path)) {
        err << session.errorText() << '\n';
        return 1;
    }
    if (!session.ListFolder()) {
        err << session.errorText() << '\n';
        return 1;
    }
    for (const TFTPListEntry& entry : session.ListingEntries())
        out << entryLine(entry) << '\n';
    out.flush();
    return 0;
}
