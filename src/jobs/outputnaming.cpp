/*
 * Builds output paths that mirror the source tree. The folder is the source folder with the root
 * stripped, placed under the chosen folder or under root/Converted. The file name is the source
 * name cut at its first dot, plus a page suffix and the extension.
 */
#include "jobs/outputnaming.h"

#include "core/ensurefolder.h"
#include "jobs/convparams.h"

QString folderPart(const QString& fullPath) {
    // With no separator, lastIndexOf gives -1, so the result is empty.
    return fullPath.left(fullPath.lastIndexOf(u'/') + 1);
}

QString outputFolderPath(const QString& sourceFolder, const ConvParams& params) {
    // Only the leading root is removed: a folder further down may repeat the root's path (/a/b/a under /a).
    QString rel = sourceFolder;
    if (!params.RootPath.isEmpty() && rel.startsWith(params.RootPath))
        rel.remove(0, params.RootPath.size());

    // With root "/a" and source folder "/a/b/", rel is "/b/". This gives "/a/Converted//b/", which
    // the replace below collapses to "/a/Converted/b/".
    QString folder = params.SaveToOther ? params.SaveToPath + u'/' + rel
                                        : params.RootPath + QStringLiteral("/Converted/") + rel;
    // One left-to-right pass over non-overlapping pairs: "///" becomes "//".
    folder.replace(QStringLiteral("//"), QStringLiteral("/"));
    return folder;
}

QString outputFolder(const QString& sourceFolder, const ConvParams& params) {
    const QString folder = outputFolderPath(sourceFolder, params);
    ensureFolder(folder);
    return folder;
}

QString outputFileName(const QString& name, int pageIndex, const QString& extension) {
    const qsizetype dot = name.indexOf(u'.');
    QString base = dot < 0 ? QString() : name.left(dot);
    if (pageIndex != 0)
        base += u'_' + QString::number(pageIndex);
    return base + u'.' + extension;
}

QString outputPath(const QString& fullPath, const QString& name, int pageIndex, const ConvParams& params) {
    return outputFolder(folderPart(fullPath), params) + outputFileName(name, pageIndex, params.OutputExt);
}
