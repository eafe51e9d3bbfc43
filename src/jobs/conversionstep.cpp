/*
 * Converts one file of the conversion job: it opens the file through the image library, resizes it
 * by the recipe, and writes each page either to a file of its own or, while openTarget has set
 * m_target, as a page of one multi-page TIFF. Pages encoded elsewhere arrive as a FileOutcome
 * through commitOutcome and take the same two routes. Each save goes through logSaved or
 * logNotSaved, which add written paths to m_written, count failures in m_notSaved and keep the
 * first failure's cause. Every public entry returns false at once when there is no library API.
 */
#include "jobs/conversionstep.h"

#include "core/worklog.h"
#include "jobs/outputformats.h"
#include "jobs/outputnaming.h"
#include "jobs/pageimage.h"
#include "jobs/photometadata.h"
#include "jobs/replacingsave.h"
#include "jobs/writerdepth.h"

#include <QFile>

namespace {

// The photo's EXIF added to a file the library's writer wrote (or, in WebP, stored as the container
// wants it), as encodeImage does for the helpers. The result can be shorter than what was written.
SaveResult addStoredExif(const FreeImageApi& api, FIBITMAP* image, FREE_IMAGE_FORMAT format,
                         const QByteArray& path) {
    // Only TIFF and WebP get EXIF added at this stage; for any other format, or an image without
    // EXIF, the save succeeds as written.
    if ((format != FIF_TIFF && format != FIF_WEBP) || exifOf(api, image).isEmpty())
        return SaveResult::done();
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadWrite))
        return SaveResult::failed(file.errorString());
    const QByteArray written = file.readAll();
    const QByteArray withExif = withStoredExif(api, image, format, written);
    // The file is rewritten only when withStoredExif changed it; resize cuts off leftover bytes,
    // because the new content can be shorter than the old, and the first failing step supplies the
    // error text.
    if (withExif == written || (file.seek(0) && file.write(withExif) == withExif.size() &&
                                file.resize(withExif.size()) && file.flush()))
        return SaveResult::done();
    return SaveResult::failed(file.errorString());
}

}  // namespace

ConversionStep::ConversionStep(const FreeImageApi* api, const ConvParams& params, const ImageRecipe& recipe,
                               WorkLog& log)
    : m_api(api), m_params(params), m_recipe(recipe), m_log(log), m_target(nullptr, FiCloseMulti{api}) {}

ConversionStep::~ConversionStep() = default;

void ConversionStep::log(const QString& line) {
    writeLineOrAbort(m_log, line);
}

void ConversionStep::openTarget() {
    if (!m_api)
        return;
    // The single TIFF is named converted.tiff in the output folder of the root path, and is opened
    // for creation and writing.
    m_targetPath = outputFolder(m_params.RootPath, m_params) + QStringLiteral("converted.tiff");
    m_target.reset(
        m_api->OpenMultiBitmap(FIF_TIFF, QFile::encodeName(m_targetPath).constData(), TRUE, FALSE, FALSE, 0));
    log(QStringLiteral("Multibitmap opened : ") + m_targetPath);
}

void ConversionStep::closeTarget() {
    if (!m_target)
        return;
    // release hands the handle to CloseMultiBitmap, so the unique_ptr does not close it a second
    // time.
    const bool written = m_api->CloseMultiBitmap(m_target.release(), 0);
    if (!written) {
        // The library writes a spool file beside the target and renames it; a failed rename leaves it.
        QFile::remove(m_targetPath.left(m_targetPath.lastIndexOf(u'.')) + QStringLiteral(".fispool"));
        logNotSaved(m_targetPath, QStringLiteral("the library could not finish the file"));
    } else {
        // The target counts as written only when the library reports that it finished the file.
        m_written << m_targetPath;
    }
    log(QStringLiteral("Multibitmap closed"));
}

void ConversionStep::logSaved(const SaveResult& result, const QString& path) {
    if (!result.saved) {
        logNotSaved(path, result.cause);
        return;
    }
    log(QStringLiteral("Converted image saved to : ") + path);
    m_written << path;
}

void ConversionStep::logNotSaved(const QString& path, const QString& cause) {
    log(QStringLiteral("Saving image fail : %1 (%2)").arg(path, cause));
    // The postfix count is 0 only for the first failure, so only its path and cause are kept;
    // later failures just add to the count.
    if (m_notSaved++ == 0)
        m_firstNotSaved = path + QStringLiteral(": ") + cause;
}

void ConversionStep::logOpenedAs(const ConvItemData& record, bool multiPage) {
    log(record.name + (multiPage ? QStringLiteral(" is multibitmap image, processing...")
                                 : QStringLiteral(" is single image, processing...")));
}

bool ConversionStep::convertFile(const ConvItemData& record) {
    if (!m_api)
        return false;
    log(QStringLiteral("Open image : ") + record.fullPath);
    const QByteArray path = QFile::encodeName(record.fullPath);
    const FREE_IMAGE_FORMAT format = detectFormat(*m_api, path);
    // A TIFF is opened read-only as a multi-page file and every page is converted; any other
    // format is loaded as a single image, and loadSingle also reports its size before resizing.
    if (format == FIF_TIFF) {
        FiMultiBitmap multi(m_api->OpenMultiBitmap(FIF_TIFF, path.constData(), FALSE, TRUE, TRUE, 0),
                            FiCloseMulti{m_api});
        if (!multi)
            return false;
        logOpenedAs(record, true);
        return convertPages(record, multi.get());
    }
    QSize originalSize;
    FiBitmap image = loadSingle(*m_api, format, path, m_recipe, &originalSize);
    if (!image)
        return false;
    logOpenedAs(record, false);
    return convertImage(record, image.get(), originalSize, 0);
}

bool ConversionStep::convertPages(const ConvItemData& record, FIMULTIBITMAP* multi) {
    const int count = m_api->GetPageCount(multi);
    // A file with no pages counts as not written.
    bool allWritten = count > 0;
    for (int i = 0; i < count; ++i) {
        log(QStringLiteral("Open page no.") + QString::number(i + 1));
        const PageImage page(*m_api, multi, i, QFile::encodeName(record.fullPath));
        if (!page) {
            allWritten = false;
            continue;
        }
        log(QStringLiteral("Page no.") + QString::number(i + 1) + QStringLiteral(" , processing..."));
        const QSize size(int(m_api->GetWidth(page.get())), int(m_api->GetHeight(page.get())));
        // convertImage is called first, so every page is still converted after an earlier page has
        // failed.
        allWritten = convertImage(record, page.get(), size, i) && allWritten;
    }
    return allWritten;
}

bool ConversionStep::convertImage(const ConvItemData& record, FIBITMAP* image, QSize originalSize,
                                  int pageIndex) {
    const FiImage resized = resizeImage(*m_api, image, originalSize, m_recipe);
    // Metadata is stripped only from a successful resize; a null result goes on to the save, which
    // logs the failure.
    if (resized && m_recipe.stripMetadata)
        removePhotoMetadata(*m_api, resized.get());
    // While the target is open, each page goes into the single TIFF; otherwise it goes to its own
    // file, named by its page index.
    return m_target ? appendEncoded(encodeTiffPage(*m_api, resized.get()))
                    : saveImage(record, resized.get(), pageIndex);
}

// A page reaches the single TIFF through its TIFF encoding also here, as from a helper, so that it
// carries the same tags either way.
bool ConversionStep::appendEncoded(const QByteArray& data) {
    FiMemory memory(
        m_api->OpenMemory(reinterpret_cast<BYTE*>(const_cast<char*>(data.constData())), DWORD(data.size())),
        FiCloseMemory{m_api});
    // Empty data is never loaded, so the null image makes appendToTarget log the failure.
    FiBitmap image(data.isEmpty() ? nullptr : m_api->LoadFromMemory(FIF_TIFF, memory.get(), 0),
                   FiUnload{m_api});
    return appendToTarget(image.get());
}

bool ConversionStep::appendToTarget(FIBITMAP* image) {
    // A page that could not be made is not added, and the log says so.
    const FiImage storable = image ? storableImage(*m_api, image, FIF_TIFF) : FiImage();
    if (!storable) {
        logNotSaved(m_targetPath, noImageCause());
        return false;
    }
    m_api->AppendPage(m_target.get(), storable.get());
    log(QStringLiteral("Converted page added to the resulting multibitmap image"));
    return true;
}

bool ConversionStep::saveImage(const ConvItemData& record, FIBITMAP* image, int pageIndex) {
    // The path is worked out before the null check, so even a missing image is logged against the
    // file it would have become.
    const QString path = outputPath(record.fullPath, record.name, pageIndex, m_params);
    const OutputFormatRow* row = outputFormatAt(m_params.FormatIndex);
    // The library has no AVIF writer, and PNG has the program's own writer and gains its EXIF after
    // it: both are encoded as the helpers encode them.
    if (!image) {
        logSaved(SaveResult::failed(noImageCause()), path);
        return false;
    }
    if (row && (row->format == kAvifFormat || row->format == FIF_PNG))
        return saveEncoded(path, encodeImage(*m_api, image, m_params.FormatIndex, m_params.Quality, {}),
                           writerRefusedCause());
    // Every other format is made ready for its writer by prepareImage; if that gives nothing, the
    // failure is logged with the writer-refused cause.
    const FiImage prepared = prepareImage(*m_api, image, m_params.FormatIndex);
    const SaveResult result =
        prepared ? saveWithWriter(path, prepared.get(), row) : SaveResult::failed(writerRefusedCause());
    logSaved(result, path);
    return result.saved;
}

SaveResult ConversionStep::saveWithWriter(const QString& path, FIBITMAP* image, const OutputFormatRow* row) {
    const auto format = FREE_IMAGE_FORMAT(m_params.OutputFormat);
    // The writer flags come from the format row when there is one, and are 0 otherwise.
    const int flags = row ? saveFlagsFor(*row, m_params.Quality) : 0;
    // The writer saves to the temporary path that saveReplacing supplies, and EXIF is added to
    // that same file before its result is returned.
    return saveReplacing(path, [&](const QByteArray& tempPath) {
        if (!m_api->Save(format, image, tempPath.constData(), flags))
            return SaveResult::failed(writerRefusedCause());
        return addStoredExif(*m_api, image, format, tempPath);
    });
}

bool ConversionStep::commitOutcome(const ConvItemData& record, const FileOutcome& outcome) {
    if (!m_api)
        return false;
    log(QStringLiteral("Open image : ") + record.fullPath);
    // Unopened and lost files fail before the "is ... image" line is logged.
    if (outcome.kind == FileOutcome::Kind::Unopened || outcome.kind == FileOutcome::Kind::Lost)
        return false;
    const bool multiPage = outcome.kind == FileOutcome::Kind::MultiPage;
    logOpenedAs(record, multiPage);
    // An outcome with no pages counts as not written.
    bool allWritten = !outcome.pages.isEmpty();
    for (int i = 0; i < outcome.pages.size(); ++i) {
        if (multiPage)
            log(QStringLiteral("Open page no.") + QString::number(i + 1));
        // A page that is not locked counts as a failure and is skipped, with no save line in the
        // log.
        if (!outcome.pages[i].locked) {
            allWritten = false;
            continue;
        }
        if (multiPage)
            log(QStringLiteral("Page no.") + QString::number(i + 1) + QStringLiteral(" , processing..."));
        // commitPage runs before allWritten is tested, so every locked page is still written after
        // an earlier page has failed.
        allWritten = commitPage(record, outcome.pages[i], i) && allWritten;
    }
    return allWritten;
}

bool ConversionStep::commitPage(const ConvItemData& record, const PageOutcome& page, int pageIndex) {
    if (m_target)
        return appendEncoded(page.data);
    // The page's own cause is used when it has one, and the writer-refused cause otherwise.
    return saveEncoded(outputPath(record.fullPath, record.name, pageIndex, m_params), page.data,
                       page.cause.isEmpty() ? writerRefusedCause() : page.cause);
}

bool ConversionStep::saveEncoded(const QString& path, const QByteArray& data, const QString& emptyCause) {
    // Empty data is never written out; it is logged as a failure with the given cause.
    const SaveResult result = data.isEmpty() ? SaveResult::failed(emptyCause) : writeOutput(path, data);
    logSaved(result, path);
    return result.saved;
}

SaveResult ConversionStep::writeOutput(const QString& path, const QByteArray& data) {
    return saveReplacing(path, [&](const QByteArray& tempPath) {
        QFile file(QFile::decodeName(tempPath));
        // Success needs every byte written and flushed; otherwise the file's error text becomes
        // the cause.
        if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.flush())
            return SaveResult::done();
        return SaveResult::failed(file.errorString());
    });
}
