#pragma once

#include "core/imageextensions.h"

#include <QSet>
#include <QString>

#include <optional>

class QLocale;

// The record a batch walk keeps for each entry it finds (the same for conversion and printing).
struct WalkEntry {
    bool take = false;   // to be handled; false entries are skipped
    QString name;        // without its folder
    QString fullPath;    // folder and name joined
    QString extension;   // from the last dot, upper case; empty without a dot
    bool isFile = true;  // false for a folder
};
using ConvItemData = WalkEntry;
using PrnItemData = WalkEntry;

// The conversion options as the window's controls hold them, before any conversion.
struct ConvOptions {
    bool includeSubfolders = false;  // "Search files in subfolders"
    bool saveToOther = false;        // "Save converted files to :"
    QString saveToPath;
    QString rootPath;         // the selected folder; no trailing separator except the root "/"
    bool singleTiff = false;  // "Build single tiff file"
    QString programFolder;    // ends with a separator
    bool keepSize = true;     // "Leave images sizes as is"
    int sizeUnits = 0;        // 0 pixels, 1 inches, 2 centimetres
    QString widthText = QStringLiteral("640");
    QString heightText = QStringLiteral("480");
    ImageExtensions extensions;
    int formatIndex = 0;  // row of the output format table
    int quality = 0;      // "Quality :" of the lossy rows: 0 default, 1 to 100, 101 lossless
    bool stripMetadata = false;  // "Remove location and camera data"
    // The files the download before the conversion fetched, as runFileKey gives them; unset when no
    // download came before.
    std::optional<QSet<QString>> thisRunFiles;
    bool onlyThisRunFiles = false;  // "Work only on this run's files"
};

// The snapshot a conversion job works from, taken once at its start.
struct ConvParams {
    bool IncludeSubfolders = false;
    bool SaveToOther = false;
    QString SaveToPath;
    QString RootPath;
    bool SingleTiff = false;
    QString ProgramFolder;
    bool KeepSize = true;
    int SizeUnits = 0;
    int TargetWidth = 0;
    int TargetHeight = 0;
    ImageExtensions Extensions;
    int FormatIndex = -1;  // row of the output format table, -1 for none
    int OutputFormat = 0;  // the library's format identifier
    QString OutputExt;     // upper case, no dot; empty when no row is chosen
    int Quality = 0;       // of the lossy rows: kDefaultQuality, 1 to 100 or kLosslessQuality
    bool StripMetadata = false;  // no EXIF, XMP or IPTC in the outputs; colour profiles stay
    std::optional<QSet<QString>> ThisRunFiles;  // set: the log tells this run's files from older ones
    bool OnlyThisRunFiles = false;              // and the older ones are left out
};

// Reads the size texts as decimal numbers of the locale and turns them into pixels; looks up the
// output format. Empty when a size text is not a number.
std::optional<ConvParams> convParamsFrom(const ConvOptions& options, const QLocale& locale);
