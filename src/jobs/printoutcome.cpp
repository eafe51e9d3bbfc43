/*
 * Translates between the print source's looks and the FileOutcome a helper process sends back, and
 * serves print reads through the helper pool. A picture is packed as an 8-byte big-endian width
 * and height followed by its rows. It is unpacked only when the byte count matches width times 4
 * times height. HelperPrintImageSource decides at each look whether a helper or this process reads
 * the file, and that file's pages are then read the same way.
 */
#include "jobs/printoutcome.h"

#include "jobs/helperpool.h"

#include <QtEndian>


namespace {

constexpr qsizetype kPictureHeader = 8;

QByteArray encodePicture(const PrintPicture& picture) {
    // A null picture travels as no bytes, which decodePicture turns back into a null picture
    // because that is shorter than the header.
    if (picture.isNull())
        return {};
    QByteArray header(kPictureHeader, Qt::Uninitialized);
    qToBigEndian<qint32>(picture.size.width(), header.data());
    qToBigEndian<qint32>(picture.size.height(), header.data() + 4);
    return header + picture.rows;
}

PrintPicture decodePicture(const QByteArray& bytes) {
    if (bytes.size() < kPictureHeader)
        return {};
    const qint32 width = qFromBigEndian<qint32>(bytes.constData());
    const qint32 height = qFromBigEndian<qint32>(bytes.constData() + 4);
    // Any size mismatch rejects the data: a 2x3 picture needs exactly 8 + 24 bytes.
    if (width <= 0 || height <= 0 || bytes.size() - kPictureHeader != qsizetype(width) * 4 * height)
        return {};
    return PrintPicture{QSize(width, height), bytes.mid(kPictureHeader)};
}

PageOutcome pictureOutcome(bool locked, const PrintPicture& picture) {
    return PageOutcome{locked, encodePicture(picture)};
}

}  // namespace

FileOutcome outcomeOfLook(const PrintFileLook& look) {
    FileOutcome outcome;
    switch (look.kind) {
    case PrintFileLook::Kind::Single:
        outcome.kind = FileOutcome::Kind::Single;
        // The single page's locked flag carries whether an image was loaded.
        outcome.pages << pictureOutcome(look.opened, look.picture);
        break;
    case PrintFileLook::Kind::MultiPage:
        outcome.kind = look.opened ? FileOutcome::Kind::MultiPage : FileOutcome::Kind::Unopened;
        // The pages stay empty; only their count carries the file's page count.
        outcome.pages.resize(look.pageCount);
        break;
    case PrintFileLook::Kind::Lost:
        outcome.kind = FileOutcome::Kind::Lost;
        break;
    }
    return outcome;
}

PrintFileLook lookOfOutcome(const FileOutcome& outcome) {
    PrintFileLook look;
    switch (outcome.kind) {
    case FileOutcome::Kind::Single:
        // A Single answer with no page is read as not opened.
        look.opened = !outcome.pages.isEmpty() && outcome.pages.first().locked;
        if (look.opened)
            look.picture = decodePicture(outcome.pages.first().data);
        break;
    case FileOutcome::Kind::MultiPage:
        look.kind = PrintFileLook::Kind::MultiPage;
        look.opened = true;
        look.pageCount = int(outcome.pages.size());
        break;
    case FileOutcome::Kind::Unopened:
        // Unopened maps back to MultiPage with opened false and zero pages.
        look.kind = PrintFileLook::Kind::MultiPage;
        break;
    case FileOutcome::Kind::Lost:
        look.kind = PrintFileLook::Kind::Lost;
        break;
    }
    return look;
}

FileOutcome outcomeOfPage(const PrintPageLook& page) {
    if (page.lost)
        return {FileOutcome::Kind::Lost, {}};
    return {FileOutcome::Kind::MultiPage, {pictureOutcome(page.locked, page.picture)}};
}

PrintPageLook pageOfOutcome(const FileOutcome& outcome) {
    PrintPageLook page;
    // Any answer other than exactly one MultiPage page, Lost included, is taken as a lost page.
    if (outcome.kind != FileOutcome::Kind::MultiPage || outcome.pages.size() != 1) {
        page.lost = true;
        return page;
    }
    page.locked = outcome.pages.first().locked;
    page.picture = decodePicture(outcome.pages.first().data);
    return page;
}

FileOutcome answerPrintRequest(const FreeImageApi& api, const WorkRequest& request) {
    if (request.task == WorkRequest::Task::PrintPage)
        return outcomeOfPage(pageForPrint(api, request.path, request.page));
    return outcomeOfLook(lookForPrint(api, request.path));
}

FileOutcome HelperPrintImageSource::ask(WorkRequest request) {
    // Each request is dispatched and its answer taken at once, so requests go one at a time, with
    // ids counting up from 1.
    request.id = ++m_lastId;
    m_pool.dispatch(request);
    return m_pool.take(request.id);
}

PrintFileLook HelperPrintImageSource::look(const QString& path) {
    // Decided once per file, at its look: a file begun here keeps its pages here, since the local
    // source holds the multi-page handle.
    m_readingHere = !m_pool.hasIdle();
    if (m_readingHere)
        return m_here.look(path);
    WorkRequest request;
    request.task = WorkRequest::Task::PrintLook;
    request.path = path;
    return lookOfOutcome(ask(request));
}

PrintPageLook HelperPrintImageSource::page(const QString& path, int index) {
    if (m_readingHere)
        return m_here.page(path, index);
    WorkRequest request;
    request.task = WorkRequest::Task::PrintPage;
    request.path = path;
    request.page = index;
    return pageOfOutcome(ask(request));
}
