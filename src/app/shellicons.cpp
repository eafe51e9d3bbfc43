/*
 * Caches theme icons by upper-case file extension. Each extension queries the MIME database and
 * icon theme until an icon is found, and not after.
 */
#include "app/shellicons.h"

#include "core/imageextensions.h"

#include <QFileInfo>

ShellIcons::ShellIcons() {
    m_icons << QIcon::fromTheme(QStringLiteral("folder"));
}

int ShellIcons::IconIndexFor(const QString& path) {
    const QString key = upperExtension(QFileInfo(path).fileName());
    const qsizetype known = m_extensions.indexOf(key);
    if (known >= 0)
        return int(known) + 1;
    // By name only: the file itself is not read.
    const QMimeType type = m_mimeTypes.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    const QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    // Nothing is cached here, so the next call for this extension asks the theme again.
    if (icon.isNull())
        return 0;
    m_extensions << key;
    m_icons << icon;
    return int(m_extensions.size());
}

QIcon ShellIcons::icon(int index) const {
    return m_icons.value(index, m_icons.first());
}
