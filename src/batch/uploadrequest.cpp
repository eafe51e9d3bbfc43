/*
 * Turns the upload command's arguments into an UploadRequest. The stored upload settings are
 * copied first, and then each option given overrides its field. The folder and the row names come
 * from the positional arguments. Any parse or validation failure returns a UsageError holding one
 * reason instead of a request, and kUploadUsage is the help text.
 */
#include "batch/uploadrequest.h"

#include "batch/connectionoptions.h"
#include "batch/overwriteoptions.h"
#include "core/writableplaces.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

const char* const kUploadUsage =
    "usage: vantorix-batch upload [--host H] [--port P] [--user U] [--password-file F] [--remote PATH]\n"
    "                             [--passive | --active] [--tls] [--tls-fingerprint SHA256]\n"
    "                             [--subfolders] [--overwrite | --no-overwrite] [--all-files]\n"
    "                             [--log FILE] [--quiet] FOLDER [NAME...]\n"
    "\n"
    "Uploads the images of the local FOLDER (or only the entries NAME...) into the FTP folder PATH.\n"
    "What the command line leaves out is taken from the upload settings of the windowed program,\n"
    "which are only read: " VANTORIX_STORED_CONNECTION_HELP
    ",\n"
    "PATH and \"Overwrite old files\". An option given wins over its stored "
    "value.\n" VANTORIX_CONNECTION_OPTIONS_HELP
    "  --remote PATH       upload into PATH, relative to the login folder\n"
    "  --subfolders        also mirror the marked folders with their images, to any depth\n"
    "  --overwrite         replace files already on the server (a replaced file changes only once the\n"
    "                      new one has arrived whole)\n"
    "  --no-overwrite      leave files already on the server alone\n"
    "  --all-files         list files that are not images too (unmarked unless named; never uploaded)\n"
    "  --log FILE          write the work log to FILE instead of upload.log in the log folder\n"
    "  --quiet             do not print a line for each file started\n"
    "Exit status: 0 every marked image stored (or already there and left alone), 1 the upload\n"
    "stopped early, 2 bad usage, 3 the host cannot be reached, 130 interrupted.\n";

std::variant<UploadRequest, UsageError> parseUploadRequest(const QStringList& args,
                                                           const QString& programFolder,
                                                           const TFTPSettings& stored,
                                                           const StoredPasswordLookup& lookup) {
    QCommandLineParser parser;
    // Single-dash words such as -host parse as long options rather than as bundled one-letter
    // flags.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const ConnectionOptions connection;
    connection.addTo(parser);
    const QCommandLineOption remote(QStringLiteral("remote"), {}, QStringLiteral("PATH"));
    const OverwriteOptions overwrite;
    overwrite.addTo(parser);
    const QCommandLineOption subfolders(QStringLiteral("subfolders"));
    const QCommandLineOption allFiles(QStringLiteral("all-files"));
    const QCommandLineOption log(QStringLiteral("log"), {}, QStringLiteral("FILE"));
    const QCommandLineOption quiet(QStringLiteral("quiet"));
    parser.addOptions({remote, subfolders, allFiles, log, quiet});
    // A program name is put in front because QCommandLineParser takes the first element as the
    // program and skips it.
    if (!parser.parse(QStringList{QStringLiteral("upload")} + args))
        return UsageError{parser.errorText()};
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return UsageError{QStringLiteral("no FOLDER given")};
    // FOLDER must already exist as a directory; a file or a missing path is refused before any
    // settings are applied.
    if (!QFileInfo(positional.first()).isDir())
        return UsageError{QStringLiteral("%1 is not a folder").arg(positional.first())};

    UploadRequest request;
    UpParams& p = request.params;
    // The stored settings go in first so that applyTo only replaces what the command line names.
    // Any non-empty string it returns becomes the usage error.
    p.Connection = stored;
    if (const QString error = connection.applyTo(parser, p.Connection, lookup); !error.isEmpty())
        return UsageError{error};
    if (parser.isSet(remote))
        p.Connection.RemotePath = parser.value(remote);
    if (const QString error = overwrite.applyTo(parser, p.Connection.OverwriteOld); !error.isEmpty())
        return UsageError{error};
    // Unlike the connection fields, the subfolder choice is never taken from the stored settings:
    // without --subfolders it is false.
    p.IncludeSubfolders = parser.isSet(subfolders);
    // An unreadable img_ext.lst gives an empty list, and then no extension matches.
    p.Extensions = ImageExtensions::load(programFolder + QStringLiteral("img_ext.lst"));
    // Made absolute and cleaned, so a relative "./pics/" becomes the working directory followed by
    // "/pics".
    request.folder = QDir::cleanPath(QFileInfo(positional.first()).absoluteFilePath());
    request.allFiles = parser.isSet(allFiles);
    // Every positional argument after the folder is a row name.
    request.names = positional.mid(1);
    request.logPath = parser.isSet(log) ? parser.value(log) : workLogPath(QStringLiteral("upload.log"));
    request.quiet = parser.isSet(quiet);
    return request;
}
