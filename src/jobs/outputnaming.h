#pragma once

#include <QString>

struct ConvParams;

// Where converted files go. The output tree mirrors the source tree below the root folder, under
// "Converted" inside the root or under the chosen folder.

// The folder part of a path, up to and including its last separator.
QString folderPart(const QString& fullPath);

// The output folder for a source folder, ending with a separator; nothing is created.
QString outputFolderPath(const QString& sourceFolder, const ConvParams& params);
// The same, with the folder and its missing parents created.
QString outputFolder(const QString& sourceFolder, const ConvParams& params);

// The output file name: the name up to its first dot, "_" and the page index from the second page
// on, the extension. "scan.tif", page 2, "PNG" gives "scan_2.PNG".
QString outputFileName(const QString& name, int pageIndex, const QString& extension);

// Output folder (created) plus output file name, for a file at fullPath.
QString outputPath(const QString& fullPath, const QString& name, int pageIndex, const ConvParams& params);
