/*
 * Turns the arguments after "print" into a PrintRequest or a UsageError, and prints nothing
 * itself. It parses the options first, then checks the folder and the printer name, and fills
 * PrnParams from the flags. It then reads the image extension list from the program folder. Last,
 * it builds the root rows, which also checks every NAME against the folder's listing.
 */
#include "batch/printrequest.h"

#include "batch/rootrows.h"
#include "core/writableplaces.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

// runPrintCommand prints this text on --help. Its option list must match the options that
// parsePrintRequest registers.
const char* const kPrintUsage =
    "usage: vantorix-batch print [--reduce] [--fit] [--rotate] [--borders] [--center-h] [--center-v]\n"
    "                            [--subfolders] [--all-files] [--printer NAME] [--log FILE] [--quiet]\n"
    "                            FOLDER [NAME...]\n"
    "\n"
    "Prints the images of FOLDER (or only the entries NAME...), one sheet per image and per page of a\n"
    "multi-page TIFF, each sheet a document of its own. An image 640 pixels wide spans the printable\n"
    "width unless an option below says otherwise.\n"
    "  --reduce        reduce an image larger than the page to fit it\n"
    "  --fit           fit an image smaller than the page to it\n"
    "  --rotate        print images wider than high in landscape\n"
    "  --borders       leave 200 printer pixels free on every side\n"
    "  --center-h      centre the image across the page\n"
    "  --center-v      centre the image down the page\n"
    "  --subfolders    also print the images in the folders below FOLDER\n"
    "  --all-files     list files that are not images too (unmarked unless named)\n"
    "  --printer NAME  print to the printer NAME instead of the default printer\n"
    "  --log FILE      write the work log to FILE instead of prn_progress.log in the log folder\n"
    "  --quiet         do not echo the log to standard output\n"
    "Printing waits while the printer holds 5 jobs or more.\n"
    "Exit status: 0 every sheet sent, 1 some file could not be printed, 2 bad usage or no printer,\n"
    "130 interrupted.\n";

std::variant<PrintRequest, UsageError> parsePrintRequest(const QStringList& args, const QString& programFolder) {
    QCommandLineParser parser;
    // In this mode a single-dash word such as -reduce is read as --reduce, not as a cluster of
    // one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption reduce(QStringLiteral("reduce"));
    const QCommandLineOption fit(QStringLiteral("fit"));
    const QCommandLineOption rotate(QStringLiteral("rotate"));
    const QCommandLineOption borders(QStringLiteral("borders"));
    const QCommandLineOption centerH(QStringLiteral("center-h"));
    const QCommandLineOption centerV(QStringLiteral("center-v"));
    const QCommandLineOption subfolders(QStringLiteral("subfolders"));
    const QCommandLineOption allFiles(QStringLiteral("all-files"));
    const QCommandLineOption printer(QStringLiteral("printer"), {}, QStringLiteral("NAME"));
    const QCommandLineOption log(QStringLiteral("log"), {}, QStringLiteral("FILE"));
    const QCommandLineOption quiet(QStringLiteral("quiet"));
    parser.addOptions(
        {reduce, fit, rotate, borders, centerH, centerV, subfolders, allFiles, printer, log, quiet});
    // The parser treats the first item as the program name, which is why "print" is put in front
    // of the arguments.
    if (!parser.parse(QStringList{QStringLiteral("print")} + args))
        return UsageError{parser.errorText()};
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return UsageError{QStringLiteral("no FOLDER given")};
    // Only the first positional argument is the folder. The rest are entry names, which rootRows
    // checks later.
    if (!QFileInfo(positional.first()).isDir())
        return UsageError{QStringLiteral("'%1' is not a folder").arg(positional.first())};
    // An empty value would mean the system's default printer, so an explicit but empty --printer
    // is refused here.
    if (parser.isSet(printer) && parser.value(printer).isEmpty())
        return UsageError{QStringLiteral("--printer needs a printer's name")};

    PrintRequest request;
    PrnParams& p = request.params;
    p.IncludeSubfolders = parser.isSet(subfolders);
    // The root is made absolute and cleaned. For example, "pics/../photos" given from /home/u
    // becomes /home/u/photos.
    p.RootPath = QDir::cleanPath(QFileInfo(positional.first()).absoluteFilePath());
    p.ProgramFolder = programFolder;
    p.ReduceLarge = parser.isSet(reduce);
    p.FitSmall = parser.isSet(fit);
    p.RotateForFit = parser.isSet(rotate);
    p.LeaveBorders = parser.isSet(borders);
    p.CenterHorizontally = parser.isSet(centerH);
    p.CenterVertically = parser.isSet(centerV);
    // programFolder ends with a separator, so the list's file name is appended directly.
    p.Extensions = ImageExtensions::load(programFolder + QStringLiteral("img_ext.lst"));
    request.printer = parser.value(printer);
    request.logPath = parser.isSet(log) ? parser.value(log) : workLogPath(QStringLiteral("prn_progress.log"));
    request.quiet = parser.isSet(quiet);
    // positional.mid(1) holds the NAME arguments. When it is empty, the listing's own marks are
    // kept.
    auto rows = rootRows(p.RootPath, p.Extensions, p.IncludeSubfolders, parser.isSet(allFiles), positional.mid(1));
    if (auto* error = std::get_if<UsageError>(&rows))
        return *error;
    request.rows = std::get<QList<ItemData>>(std::move(rows));
    return request;
}
