/*
 * Holds the image extension list twice: as read, and as an upper-case set for lookups that ignore
 * letter case. It also parses the list file line by line.
 */
#include "core/imageextensions.h"

#include <QFile>

ImageExtensions::ImageExtensions(const QStringList& entries) : m_entries(entries) {
    for (const QString& e : entries)
        m_upper.insert(e.toUpper());
}

ImageExtensions ImageExtensions::load(const QString& path, QString* errorText) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorText)
            *errorText = file.errorString();
        return {};
    }
    // The file is decoded in the local 8-bit encoding and split without trimming, so a trailing
    // space stays part of its entry.
    return ImageExtensions(splitLines(QString::fromLocal8Bit(file.readAll())));
}

QStringList ImageExtensions::splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        // CR LF counts as one line end. For "a\r\nb" the loop ends the line "a" at the CR, steps
        // over the LF and starts "b" at index 3.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

bool ImageExtensions::contains(const QString& extension) const {
    return m_upper.contains(extension.toUpper());
}

QString upperExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

bool isImageExtension(const ImageExtensions& extensions, int currSetupPanel, const QString& extension) {
    return currSetupPanel == 1 && extensions.contains(extension);
}
