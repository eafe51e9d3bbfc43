/*
 * Turns the window's options into the job's parameter snapshot. The two size texts are parsed as
 * decimals of the given locale and converted to pixels in the chosen units, every other option is
 * copied, and the output format row is looked up by index.
 */
#include "jobs/convparams.h"

#include "core/units.h"
#include "jobs/outputformats.h"

#include <QLocale>

namespace {

std::optional<int> pixelsFrom(const QString& text, int units, QLocale locale) {
    // Group separators are refused, so in an English locale "1,200" fails instead of being read as
    // 1200.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    if (!ok)
        return std::nullopt;
    return unitsToPixels(units, value);
}

}  // namespace

std::optional<ConvParams> convParamsFrom(const ConvOptions& options, const QLocale& locale) {
    const auto width = pixelsFrom(options.widthText, options.sizeUnits, locale);
    const auto height = pixelsFrom(options.heightText, options.sizeUnits, locale);
    // Either size failing voids the whole snapshot, even when KeepSize makes the sizes unused.
    if (!width || !height)
        return std::nullopt;

    ConvParams p;
    p.IncludeSubfolders = options.includeSubfolders;
    p.SaveToOther = options.saveToOther;
    p.SaveToPath = options.saveToPath;
    p.RootPath = options.rootPath;
    p.SingleTiff = options.singleTiff;
    p.ProgramFolder = options.programFolder;
    p.KeepSize = options.keepSize;
    p.SizeUnits = options.sizeUnits;
    p.TargetWidth = *width;
    p.TargetHeight = *height;
    p.Extensions = options.extensions;
    p.Quality = options.quality;
    p.StripMetadata = options.stripMetadata;
    p.ThisRunFiles = options.thisRunFiles;
    p.OnlyThisRunFiles = options.onlyThisRunFiles;
    // An index with no row leaves FormatIndex at -1, OutputFormat at 0 and OutputExt empty.
    if (const OutputFormatRow* row = outputFormatAt(options.formatIndex)) {
        p.FormatIndex = row->index;
        p.OutputFormat = row->format;
        p.OutputExt = QLatin1String(row->extension);
    }
    return p;
}
