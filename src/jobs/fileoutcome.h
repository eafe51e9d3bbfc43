#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What became of one page of a file converted away from the job's thread.
struct PageOutcome {
    bool locked = false;  // the page could be taken (always so for a single image)
    QByteArray data;      // the output encoded in its format, or the page for the single TIFF (as a TIFF);
                          // empty when no image could be made or the writer refused it
    QString cause;        // why data is empty
};

// Why a page gave no output, in the words of the log.
inline QString noImageCause() {
    return QStringLiteral("no image could be made of it");
}
inline QString writerRefusedCause() {
    return QStringLiteral("the format's writer refused the image");
}

// What became of one file converted away from the job's thread.
struct FileOutcome {
    enum class Kind {
        Unopened,   // not an image the library could open
        Single,     // one image
        MultiPage,  // a TIFF, page by page
        Lost,       // the work ended abnormally (a crash, the time limit, the memory cap)
    };
    Kind kind = Kind::Unopened;
    QList<PageOutcome> pages;
};
