#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// The extensions of the files the program treats as images, as read from img_ext.lst: one entry a
// line, each with its leading dot. Lookups ignore letter case but are otherwise exact: entries are not
// trimmed, and an empty line matches names without an extension.
class ImageExtensions {
public:
    ImageExtensions() = default;
    explicit ImageExtensions(const QStringList& entries);

    // Reads the list file; an unreadable file gives an empty list and, when asked, the reason.
    static ImageExtensions load(const QString& path, QString* errorText = nullptr);
    // Splits text at CR, LF or CR LF; the last line needs no line end.
    static QStringList splitLines(const QString& text);

    bool contains(const QString& extension) const;
    const QStringList& entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }

private:
    QStringList m_entries;
    QSet<QString> m_upper;
};

// Whether a file with this extension counts as an image: only while the images panel (1) is the
// current option panel, and then when the list holds the extension.
bool isImageExtension(const ImageExtensions& extensions, int currSetupPanel, const QString& extension);

// The extension of a file name: from its last dot, dot included, upper case; empty without a dot.
QString upperExtension(const QString& name);
