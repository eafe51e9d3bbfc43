#pragma once

#include <QString>
#include <QStringList>

// The MIME types of the image extensions the program reads (with their dots, as img_ext.lst holds
// them), sorted, each once; extensions the MIME database does not know are left out.
QStringList imageMimeTypes(const QStringList& extensions);

// The desktop entry: template with "@MIME_TYPES@" replaced by the types, each followed by ";".
QString desktopEntry(const QString& entryTemplate, const QStringList& mimeTypes);
