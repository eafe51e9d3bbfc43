/*
 * Checks the convert command line and turns it into a ConvertRequest. parseConvertRequest parses
 * with QCommandLineParser and validates the format, quality, units and folder in a fixed order. It
 * then fills ConvOptions, applies the box through applyBox, and lastly builds the root rows from
 * the folder. Each check returns a UsageError with its reason at the first problem, so later
 * checks can assume the earlier ones passed.
 */
#include "batch/convertrequest.h"

#include "batch/rootrows.h"
#include "core/writableplaces.h"
#include "jobs/outputformats.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

const char* const kConvertUsage =
    "usage: vantorix-batch convert [--to FORMAT] [--box WxH [--units px|in|cm]] [--subfolders] "
    "[--all-files]\n"
    "                              [--out DIR] [--single-tiff] [--log FILE] [--quiet] [--jobs N]\n"
    "                              [--quality Q] [--strip-metadata] [--no-preshrink] FOLDER [NAME...]\n"
    "\n"
    "Converts the images of FOLDER (or only the entries NAME...) into FORMAT:\n"
    "  bmp gif ico jpg pbm pbmraw pgm pgmraw png ppm ppmraw tga tif xpm webp avif   (default bmp)\n"
    "  --quality Q     jpg, webp and avif: 1 to 100, default (each writer's own: jpg 75, webp 75,\n"
    "                  avif libheif's) or lossless (webp and avif: every pixel kept)\n"
    "  --strip-metadata\n"
    "                  write no EXIF, XMP or IPTC (camera, date, place); colour profiles stay\n"
    "  --box WxH       scale every image into the box, keeping proportions (default: sizes kept)\n"
    "  --units U       px (default), in (72 pixels each) or cm (28 pixels each)\n"
    "  --subfolders    also convert the images in the folders below FOLDER\n"
    "  --all-files     list files that are not images too (unmarked unless named)\n"
    "  --out DIR       write into DIR instead of FOLDER/Converted, mirroring sub-folders\n"
    "  --single-tiff   gather every page into one converted.tiff (needs --to tif)\n"
    "  --log FILE      write the work log to FILE instead of progress.log in the log folder\n"
    "  --quiet         do not echo the log to standard output\n"
    "  --jobs N        convert N files at a time in helper processes (default: one per core;\n"
    "                  1 converts one file after the other in this process)\n"
    "  --no-preshrink  decode every JPEG at full size, also when it is scaled down\n"
    "Exit status: 0 all converted, 1 some file failed, 2 bad usage, 130 interrupted.\n";

namespace {

// The index in this list is the value stored in sizeUnits: px 0, in 1, cm 2.
const QStringList kUnits{QStringLiteral("px"), QStringLiteral("in"), QStringLiteral("cm")};

QString absoluteClean(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// A number of the command line (C locale) written the way the job reads its size texts.
QString localeText(double value) {
    // Uses the default locale, so 2.5 becomes 2,5 where the decimal separator is a comma. Group
    // separators are left out, so 1200 stays 1200 rather than 1,200, and the shortest digits that
    // read back to the same number are written.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', QLocale::FloatingPointShortest);
}

std::optional<UsageError> applyBox(const QString& box, const QString& units, ConvOptions& options) {
    // Units are checked even without a box. The default px gives index 0, so an empty box keeps
    // sizes and only sets sizeUnits.
    const int unitsIndex = int(kUnits.indexOf(units));
    if (unitsIndex < 0)
        return UsageError{QStringLiteral("unknown units '%1' (px, in or cm)").arg(units)};
    options.sizeUnits = unitsIndex;
    if (box.isEmpty())
        return std::nullopt;
    // Digits with an optional fraction on each side of x or X, as in 800x600 or 8.5X11; spaces and
    // signs do not match.
    static const QRegularExpression pattern(QStringLiteral("^(\\d+(?:\\.\\d+)?)[xX](\\d+(?:\\.\\d+)?)$"));
    const auto match = pattern.match(box);
    // A text that does not match gives 0 here, so it falls into the same error as 0x600.
    const double width = match.hasMatch() ? match.captured(1).toDouble() : 0;
    const double height = match.hasMatch() ? match.captured(2).toDouble() : 0;
    if (width <= 0 || height <= 0)
        return UsageError{QStringLiteral("bad box '%1': expected WIDTHxHEIGHT, both above 0").arg(box)};
    options.keepSize = false;
    options.widthText = localeText(width);
    options.heightText = localeText(height);
    return std::nullopt;
}

// "default", "lossless" in any letter case, or a number from 1 to 100; empty for any other text.
std::optional<int> qualityNamed(const QString& text) {
    // The two words map to their quality constants. Any other text must read as an integer from 1
    // to 100, so 0, 101 or 75.5 are refused.
    if (text.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0)
        return kDefaultQuality;
    if (text.compare(QLatin1String("lossless"), Qt::CaseInsensitive) == 0)
        return kLosslessQuality;
    bool ok = false;
    const int quality = text.toInt(&ok);
    return ok && quality >= 1 && quality <= 100 ? std::optional<int>(quality) : std::nullopt;
}

}  // namespace

std::variant<ConvertRequest, UsageError> parseConvertRequest(const QStringList& args,
                                                             const QString& programFolder) {
    QCommandLineParser parser;
    // Lets single-dash words such as -to be read as --to rather than as bundled one-letter flags.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption to(QStringLiteral("to"), {}, QStringLiteral("FORMAT"), QStringLiteral("bmp"));
    const QCommandLineOption box(QStringLiteral("box"), {}, QStringLiteral("WxH"));
    const QCommandLineOption units(QStringLiteral("units"), {}, QStringLiteral("U"), QStringLiteral("px"));
    const QCommandLineOption subfolders(QStringLiteral("subfolders"));
    const QCommandLineOption allFiles(QStringLiteral("all-files"));
    const QCommandLineOption out(QStringLiteral("out"), {}, QStringLiteral("DIR"));
    const QCommandLineOption singleTiff(QStringLiteral("single-tiff"));
    const QCommandLineOption log(QStringLiteral("log"), {}, QStringLiteral("FILE"));
    const QCommandLineOption quiet(QStringLiteral("quiet"));
    const QCommandLineOption jobs(QStringLiteral("jobs"), {}, QStringLiteral("N"));
    const QCommandLineOption noPreshrink(QStringLiteral("no-preshrink"));
    const QCommandLineOption stripMetadata(QStringLiteral("strip-metadata"));
    const QCommandLineOption quality(QStringLiteral("quality"), {}, QStringLiteral("Q"),
                                     QStringLiteral("default"));
    parser.addOptions({to, box, units, subfolders, allFiles, out, singleTiff, log, quiet, jobs, noPreshrink,
                       quality, stripMetadata});
    // A leading command word is added because the parser takes the first argument as the program
    // name; the positional arguments then start with FOLDER.
    if (!parser.parse(QStringList{QStringLiteral("convert")} + args))
        return UsageError{parser.errorText()};

    const OutputFormatRow* format = outputFormatNamed(parser.value(to));
    if (!format)
        return UsageError{QStringLiteral("unknown format '%1'").arg(parser.value(to))};
    if (parser.isSet(singleTiff) && format->index != kTiffFormatIndex)
        return UsageError{QStringLiteral("--single-tiff needs --to tif")};
    const std::optional<int> qualityValue = qualityNamed(parser.value(quality));
    if (!qualityValue)
        return UsageError{QStringLiteral("bad quality '%1': expected 1 to 100, lossless or default")
                              .arg(parser.value(quality))};
    // --quality defaults to "default", so qualityValue is set whenever the text is valid. isSet
    // tells an explicit --quality apart, and only formats taking a quality accept one.
    if (parser.isSet(quality) && !takesQuality(*format))
        return UsageError{QStringLiteral("--quality needs --to jpg, webp or avif")};
    // For a format that takes no quality the check above has already returned, so this check only
    // refuses formats that take a quality but offer no lossless mode.
    if (*qualityValue == kLosslessQuality && !offersLossless(*format))
        return UsageError{QStringLiteral("--quality lossless needs --to webp or avif: %1 has no lossless mode")
                              .arg(QLatin1String(format->shortName))};
    // --units alone is refused even though applyBox would accept it, so a given units option never
    // goes unused.
    if (parser.isSet(units) && !parser.isSet(box))
        return UsageError{QStringLiteral("--units needs --box")};
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return UsageError{QStringLiteral("no FOLDER given")};
    // Only the first positional argument is the folder; the rest are entry names handed to
    // rootRows.
    if (!QFileInfo(positional.first()).isDir())
        return UsageError{QStringLiteral("'%1' is not a folder").arg(positional.first())};

    ConvertRequest request;
    ConvOptions& o = request.options;
    o.formatIndex = format->index;
    o.quality = *qualityValue;
    o.stripMetadata = parser.isSet(stripMetadata);
    o.singleTiff = parser.isSet(singleTiff);
    o.includeSubfolders = parser.isSet(subfolders);
    o.saveToOther = parser.isSet(out);
    o.saveToPath = parser.isSet(out) ? absoluteClean(parser.value(out)) : QString();
    o.rootPath = absoluteClean(positional.first());
    o.programFolder = programFolder;
    // programFolder is expected to end with a separator, so the list name is simply appended.
    o.extensions = ImageExtensions::load(programFolder + QStringLiteral("img_ext.lst"));
    // Runs after the other options are set; an error here still discards the whole request.
    if (auto error = applyBox(parser.value(box), parser.value(units), o))
        return *error;
    // --log is kept as typed, not made absolute like FOLDER and --out.
    request.logPath = parser.isSet(log) ? parser.value(log) : workLogPath(QStringLiteral("progress.log"));
    request.quiet = parser.isSet(quiet);
    request.preshrink = !parser.isSet(noPreshrink);
    // Without --jobs, jobs stays 0, one helper per core. Only 1 to 64 are accepted, so 0, 65 or
    // "four" are refused.
    if (parser.isSet(jobs)) {
        bool ok = false;
        request.jobs = parser.value(jobs).toInt(&ok);
        if (!ok || request.jobs < 1 || request.jobs > 64)
            return UsageError{
                QStringLiteral("bad --jobs '%1': a number from 1 to 64").arg(parser.value(jobs))};
    }
    // Row building comes last since it reads the folder, and any UsageError it returns is passed
    // on like the others.
    auto rows =
        rootRows(o.rootPath, o.extensions, o.includeSubfolders, parser.isSet(allFiles), positional.mid(1));
    if (auto* error = std::get_if<UsageError>(&rows))
        return *error;
    request.rows = std::get<QList<ItemData>>(std::move(rows));
    return request;
}
