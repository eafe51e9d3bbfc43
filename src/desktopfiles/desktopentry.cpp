/*
 * Maps image extensions to MIME type names with Qt's MIME database, then fills a desktop entry
 * template with those names.
 */
#include "desktopfiles/desktopentry.h"

#include <QMimeDatabase>

QStringList imageMimeTypes(const QStringList& extensions) {
    const QMimeDatabase database;
    QStringList types;
    for (const QString& extension : extensions) {
        // A one-letter stem is put before the dotted extension, so ".png" is looked up as "a.png"
        // by its name alone and never by its content.
        const QMimeType type =
            database.mimeTypeForFile(QStringLiteral("a") + extension, QMimeDatabase::MatchExtension);
        if (type.name().startsWith(QStringLiteral("image/")) && !types.contains(type.name()))
            types << type.name();
    }
    types.sort();
    return types;
}

QString desktopEntry(const QString& entryTemplate, const QStringList& mimeTypes) {
    QString list;
    for (const QString& type : mimeTypes)
        list += type + u';';
    return QString(entryTemplate).replace(QStringLiteral("@MIME_TYPES@"), list);
}
