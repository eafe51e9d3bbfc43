/*
 * Prints one file per call. It asks the image source for a look, prints a single image or each
 * page of a multi-page file as a sheet of its own, then releases the file. Each sheet's
 * orientation is chosen before its printable size is asked for. The sheet count in the status
 * grows only when the device takes the document.
 */
#include "jobs/printstep.h"

#include "core/worklog.h"

PrintStep::PrintStep(PrintImageSource* source, const PrnParams& params, PrintDevice& device, WorkLog& log,
                     WorkerStatus& status)
    : m_source(source), m_params(params), m_device(device), m_log(log), m_status(status) {}

void PrintStep::log(const QString& line) {
    writeLineOrAbort(m_log, line);
}

bool PrintStep::printFile(const PrnItemData& record) {
    if (!m_source)
        return false;
    log(QStringLiteral("Open image : ") + record.fullPath);
    const PrintFileLook look = m_source->look(record.fullPath);
    bool printed = false;
    switch (look.kind) {
        case PrintFileLook::Kind::Single:
            printed = printSingle(record, look);
            break;
        case PrintFileLook::Kind::MultiPage:
            printed = printPages(record, look);
            break;
        case PrintFileLook::Kind::Lost:
            // A lost file prints nothing and counts as not printed.
            break;
    }
    // Released for every kind, so the next look starts with no file held open.
    m_source->release();
    return printed;
}

bool PrintStep::printSingle(const PrnItemData& record, const PrintFileLook& look) {
    log(record.name + QStringLiteral(" is single image, processing..."));
    return look.opened && printImage(record, look.picture);
}

bool PrintStep::printPages(const PrnItemData& record, const PrintFileLook& look) {
    log(record.name + QStringLiteral(" is multibitmap image, processing..."));
    // A file opened with no pages printed nothing.
    bool printed = look.opened && look.pageCount > 0;
    for (int i = 0; i < look.pageCount; ++i) {
        const QString number = QString::number(i + 1);
        log(QStringLiteral("Open page no.") + number);
        const PrintPageLook page = m_source->page(record.fullPath, i);
        if (page.lost)
            return false;
        if (!page.locked) {
            // An unreadable page makes the file fail, but the remaining pages are still printed.
            printed = false;
            continue;
        }
        log(QStringLiteral("Page no.") + number + QStringLiteral(" , processing..."));
        // printImage comes first, so every page is still printed after an earlier failure.
        printed = printImage(record, page.picture) && printed;
    }
    return printed;
}

// One sheet: the orientation comes first, since the printable area depends on it. A picture the
// library could not make, or a document the printer refused, is no printed sheet.
bool PrintStep::printImage(const PrnItemData& record, const PrintPicture& picture) {
    if (picture.isNull())
        return false;
    PrintSheet sheet;
    sheet.title = QStringLiteral("Image file - ") + record.name;
    sheet.landscape = printsLandscape(picture.size, m_params);
    sheet.target = printTarget(picture.size, m_device.printableSize(sheet.landscape), m_params);
    sheet.picture = picture;
    if (!m_device.printSheet(sheet))
        return false;
    ++m_status.sheets;
    return true;
}
