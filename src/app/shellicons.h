#pragma once

#include <QIcon>
#include <QList>
#include <QMimeDatabase>
#include <QStringList>

// The pictures of the item list: index 0 the folder, then one per file extension met so far, in the
// order met. A file's picture is the icon theme's icon for the MIME type of its name.
class ShellIcons {
public:
    ShellIcons();

    // The picture index of a file: its upper-case extension's, asked of the theme the first time. An
    // extension the theme has no icon for shows the folder picture and is asked again next time.
    int IconIndexFor(const QString& path);
    QIcon icon(int index) const;
    // The extensions whose icons have been added: extension i has picture index i + 1.
    const QStringList& extensions() const { return m_extensions; }

private:
    QStringList m_extensions;
    QList<QIcon> m_icons;
    QMimeDatabase m_mimeTypes;
};
