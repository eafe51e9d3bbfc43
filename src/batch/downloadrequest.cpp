/*
 * Parses the download command line over the stored download settings into a DownloadRequest. The
 * stored values are copied first and every option given replaces its counterpart, so a bare
 * command runs on the stored values alone. ConnectionOptions and OverwriteOptions handle their own
 * options and report errors as strings, which become UsageErrors here.
 */
#include "batch/downloadrequest.h"

#include "batch/connectionoptions.h"
#include "batch/overwriteoptions.h"
#include "core/writableplaces.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

const char* const kDownloadUsage =
    "usage: vantorix-batch download [--host H] [--port P] [--user U] [--password-file F] [--subfolders]\n"
    "                               [--passive | --active] [--tls] [--tls-fingerprint SHA256]\n"
    "                               [--overwrite | --no-overwrite] [--all-files] [--to DIR] [--log FILE]\n"
    "                               [--quiet] [REMOTE_PATH [NAME...]]\n"
    "\n"
    "Downloads the images of the FTP folder REMOTE_PATH (or only the entries NAME...) into DIR.\n"
    "What the command line leaves out is taken from the download settings of the windowed program,\n"
    "which are only read: " VANTORIX_STORED_CONNECTION_HELP
    ",\n"
    "REMOTE_PATH, DIR and \"Overwrite old files\". An option given wins over its stored "
    "value.\n" VANTORIX_CONNECTION_OPTIONS_HELP
    "  --subfolders        also copy the marked folders with their images, to any depth\n"
    "  --overwrite         replace files already in DIR (a replaced file changes only once the new\n"
    "                      one has arrived whole)\n"
    "  --no-overwrite      keep files already in DIR\n"
    "  --all-files         list files that are not images too (unmarked unless named)\n"
    "  --to DIR            download into DIR, created when missing\n"
    "  --log FILE          write the work log to FILE instead of download.log in the log folder\n"
    "  --quiet             do not echo the log to standard output\n"
    "Exit status: 0 every marked image downloaded (or already there and kept), 1 the download\n"
    "stopped early or a file was not downloaded, 2 bad usage or an unusable download folder,\n"
    "3 the host cannot be reached, 130 interrupted.\n";

namespace {

QString absoluteClean(const QString& path) {
    // An empty path stays empty instead of being made absolute, so a missing download folder can
    // later be reported as not set.
    return path.isEmpty() ? path : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace

std::variant<DownloadRequest, UsageError> parseDownloadRequest(const QStringList& args,
                                                               const QString& programFolder,
                                                               const TFTPSettings& stored,
                                                               const StoredPasswordLookup& lookup) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Both option groups register on the same parser as this function's own options, so no two of
    // these names may clash.
    const ConnectionOptions connection;
    connection.addTo(parser);
    const OverwriteOptions overwrite;
    overwrite.addTo(parser);
    const QCommandLineOption subfolders(QStringLiteral("subfolders"));
    const QCommandLineOption allFiles(QStringLiteral("all-files"));
    const QCommandLineOption to(QStringLiteral("to"), {}, QStringLiteral("DIR"));
    const QCommandLineOption log(QStringLiteral("log"), {}, QStringLiteral("FILE"));
    const QCommandLineOption quiet(QStringLiteral("quiet"));
    parser.addOptions({subfolders, allFiles, to, log, quiet});
    if (!parser.parse(QStringList{QStringLiteral("download")} + args))
        return UsageError{parser.errorText()};

    DownloadRequest request;
    DownParams& p = request.params;
    p.Connection = stored;
    // Login and transport options are laid over the stored connection, and lookup fills in stored
    // passwords afterwards.
    if (const QString error = connection.applyTo(parser, p.Connection, lookup); !error.isEmpty())
        return UsageError{error};
    // Overwrite starts from the stored choice; --overwrite or --no-overwrite replaces it.
    p.OverwriteOld = stored.OverwriteOld;
    if (const QString error = overwrite.applyTo(parser, p.OverwriteOld); !error.isEmpty())
        return UsageError{error};
    // Copied into the connection too, so both places that hold the setting agree.
    p.Connection.OverwriteOld = p.OverwriteOld;
    p.IncludeSubfolders = parser.isSet(subfolders);
    const QStringList positional = parser.positionalArguments();
    // Without REMOTE_PATH the stored remote path is used; any names after it are the only rows
    // marked.
    p.RemoteFolder = positional.value(0, stored.RemotePath);
    // --to wins over the stored local path. Either is made absolute, but the folder is not created
    // here.
    p.DownloadFolder = absoluteClean(parser.isSet(to) ? parser.value(to) : stored.LocalPath);
    p.Extensions = ImageExtensions::load(programFolder + QStringLiteral("img_ext.lst"));
    request.allFiles = parser.isSet(allFiles);
    request.names = positional.mid(1);
    // The log goes to download.log in the log folder unless --log names a file, which is kept as
    // typed.
    request.logPath = parser.isSet(log) ? parser.value(log) : workLogPath(QStringLiteral("download.log"));
    request.quiet = parser.isSet(quiet);
    return request;
}
