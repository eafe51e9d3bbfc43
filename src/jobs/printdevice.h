#pragma once

#include "jobs/printlayout.h"
#include "jobs/printpicture.h"

#include <QSize>
#include <QString>

// One printed sheet: a document of its own with one page.
struct PrintSheet {
    QString title;  // "Image file - " + the file's name
    bool landscape = false;
    PrintPicture picture;  // drawn as it is, stretched without smoothing
    PrintRect target;
};

// The printer a print job sends its sheets to.
class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    // Jobs waiting or printing in the printer's queue, at most limit; 0 when the queue cannot be read.
    virtual int countQueue(int limit) = 0;
    // The printable area in device pixels for that orientation.
    virtual QSize printableSize(bool landscape) = 0;
    // Sends one sheet as one document. False when the printer did not take the document.
    virtual bool printSheet(const PrintSheet& sheet) = 0;
};
