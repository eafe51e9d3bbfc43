#pragma once

#include "jobs/fileoutcome.h"
#include "jobs/printimagesource.h"
#include "jobs/workprotocol.h"

class HelperPool;

// What a helper process answers to a print request, carried in a FileOutcome:
// - a look at a single image: Single, with one page locked when an image was loaded, its data the picture;
// - a look at a multi-page file: MultiPage with one empty page per page of the file, or Unopened;
// - a page: MultiPage with that page, locked when the library gave it, its data the picture;
// - Lost when the helper did not answer.
// A picture travels as its width and height (4 bytes each, big-endian) and its RGB32 rows.
FileOutcome outcomeOfLook(const PrintFileLook& look);
PrintFileLook lookOfOutcome(const FileOutcome& outcome);
FileOutcome outcomeOfPage(const PrintPageLook& page);
PrintPageLook pageOfOutcome(const FileOutcome& outcome);

// The answer of a helper process to a print request.
FileOutcome answerPrintRequest(const FreeImageApi& api, const WorkRequest& request);

// Reads images for printing in a helper process of the pool, one request at a time. When no helper is
// left (none could be restarted), files are read in this process instead.
class HelperPrintImageSource : public PrintImageSource {
public:
    HelperPrintImageSource(HelperPool& pool, const FreeImageApi& api) : m_pool(pool), m_here(api) {}
    PrintFileLook look(const QString& path) override;
    PrintPageLook page(const QString& path, int index) override;
    void release() override { m_here.release(); }

private:
    FileOutcome ask(WorkRequest request);

    HelperPool& m_pool;
    LocalPrintImageSource m_here;
    bool m_readingHere = false;  // the file last looked at
    quint64 m_lastId = 0;
};
