#include "batch/lscommand.h"

#include "ftp/ftpsession.h"
#include "ftp/ftpsettings.h"

#include <QCommandLineParser>
#include <QFile>
#include <QTextStream>

namespace {

const QString kUsage =
    QStringLiteral("usage: vantorix-batch ls [--host H] [--port P] [--user U] [--password-file F] [PATH]\n");

struct LsOptions {
    TFTPSettings settings;
    QString path;
};

// Names come from the server: control characters are written as escapes so that a name can
// neither break the one-entry-a-line output nor drive the terminal.
QString printableName(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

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
QString parseOptions(const QStringList& args, LsOptions* options) {
    QCommandLineParser parser;
    const QCommandLineOption host(QStringLiteral("host"), QString(), QStringLiteral("H"));
    const QCommandLineOption port(QStringLiteral("port"), QString(), QStringLiteral("P"));
    const QCommandLineOption user(QStringLiteral("user"), QString(), QStringLiteral("U"));
    const QCommandLineOption passwordFile(QStringLiteral("password-file"), QString(), QStringLiteral("F"));
    parser.addOptions({host, port, user, passwordFile});
    if (!parser.parse(QStringList{QStringLiteral("ls")} + args))
        return parser.errorText();
    if (parser.positionalArguments().size() > 1)
        return QStringLiteral("Only one PATH may be given.");

    options->settings = TFTPSettings::downloadDefaults();
    if (parser.isSet(host))
        options->settings.Host = parser.value(host);
    if (parser.isSet(port)) {
        bool ok = false;
        options->settings.Port = parser.value(port).toInt(&ok);
        if (!ok || options->settings.Port < 1 || options->settings.Port > 65535)
            return QStringLiteral("Invalid port: ") + parser.value(port);
    }
    if (parser.isSet(user))
        options->settings.User = parser.value(user);
    if (parser.isSet(passwordFile)) {
        QFile file(parser.value(passwordFile));
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("Cannot read the password file: ") + file.errorString();
        options->settings.Password =
            QString::fromUtf8(file.readLine()).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    }
    options->path = parser.positionalArguments().value(0, options->settings.RemotePath);
    return QString();
}

}  // namespace

int runLsCommand(const QStringList& args) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runLsCommand(args, out, err);
}

int runLsCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out << kUsage;
        return 0;
    }
    LsOptions options;
    const QString usageError = parseOptions(args, &options);
    if (!usageError.isEmpty()) {
        err << usageError << '\n' << kUsage;
        return 2;
    }

    TFTPSession session;
    session.applySettings(options.settings);
    if (!session.Connect()) {
        if (session.error().ErrorKind == TFTPError::Kind::Reply) {
            err << session.errorText() << '\n';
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
