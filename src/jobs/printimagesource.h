#pragma once

#include "jobs/fihandles.h"

#include "jobs/printpicture.h"

#include <QString>

// What the print job learns of a file before printing it.
struct PrintFileLook {
    enum class Kind {
        Single,     // loaded as one image, or not loaded at all
        MultiPage,  // content in TIFF format: opened page by page when its name says TIFF or ICO
        Lost,       // the work ended abnormally (a crash, the time limit, the memory cap)
    };
    Kind kind = Kind::Single;
    bool opened = false;  // single: an image was loaded; multi-page: the file was opened
    int pageCount = 0;    // multi-page only
    PrintPicture picture;  // single: what the printer gets; null when it could not be made
};

// One page of a multi-page file.
struct PrintPageLook {
    bool lost = false;    // the work ended abnormally
    bool locked = false;  // the library gave the page
    PrintPicture picture;  // null when it could not be made
};

// Where the print job's images come from: the library in this process, or a helper process that a
// crashing decoder cannot take the job down with.
class PrintImageSource {
public:
    virtual ~PrintImageSource() = default;
    virtual PrintFileLook look(const QString& path) = 0;
    // Page index of the file last looked at.
    virtual PrintPageLook page(const QString& path, int index) = 0;
    // Done with the file last looked at.
    virtual void release() {}
};

// Reads files with the library in this process, keeping a multi-page file open between its pages.
class LocalPrintImageSource : public PrintImageSource {
public:
    explicit LocalPrintImageSource(const FreeImageApi& api);
    PrintFileLook look(const QString& path) override;
    PrintPageLook page(const QString& path, int index) override;
    void release() override;

private:
    const FreeImageApi& m_api;
    FiMultiBitmap m_multi;
};

// The same reading, a whole answer at a time, for a process that serves a job: the file is opened
// for each call and nothing is kept between them.
PrintFileLook lookForPrint(const FreeImageApi& api, const QString& path);
PrintPageLook pageForPrint(const FreeImageApi& api, const QString& path, int index);
