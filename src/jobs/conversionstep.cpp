#include "jobs/conversionstep.h"

#include "app/units.h"
#include "jobs/outputformats.h"
#include "jobs/outputnaming.h"
#include "jobs/replacingsave.h"
#include "jobs/worklog.h"

#include <QFile>

#include <climits>
#include <utility>

namespace {
constexpr int kFileTypeProbeSize = 16;
constexpr int kIconSize = 32;
constexpr BYTE kMidGrey = 128;
// The bitmap writer stores each pixel's palette index as it is, while a bitmap file reads a set bit as
// black. The threshold gives black index 0, so the bits and the palette are swapped: the picture stays
// the same and black pixels are written as set bits.
void makeSetBitsBlack(const FreeImageApi& api, FIBITMAP* bitmap) {
    const unsigned pitch = api.GetPitch(bitmap);
    const unsigned height = api.GetHeight(bitmap);
    for (unsigned y = 0; y < height; ++y) {
        BYTE* line = api.GetScanLine(bitmap, int(y));
        for (unsigned i = 0; i < pitch; ++i)
            line[i] = BYTE(~line[i]);
    }
    RGBQUAD* palette = api.GetPalette(bitmap);
    std::swap(palette[0], palette[1]);
}

}  // namespace

ConversionStep::ConversionStep(const FreeImageApi* api, const ConvParams& params, WorkLog& log)
    : m_api(api), m_params(params), m_log(log), m_target(nullptr, FiCloseMulti{api}) {}

ConversionStep::~ConversionStep() = default;

void ConversionStep::log(const QString& line) {
    writeLineOrAbort(m_log, line);
}

void ConversionStep::openTarget() {
    if (!m_api)
        return;
    m_targetPath = outputFolder(m_params.RootPath, m_params) + QStringLiteral("converted.tiff");
    m_target.reset(
        m_api->OpenMultiBitmap(FIF_TIFF, QFile::encodeName(m_targetPath).constData(), TRUE, FALSE, FALSE, 0));
    log(QStringLiteral("Multibitmap opened : ") + m_targetPath);
}

void ConversionStep::closeTarget() {
    if (!m_target)
        return;
    const bool written = m_api->CloseMultiBitmap(m_target.release(), 0);
    if (!written) {
        // The library writes a spool file beside the target and renames it; a failed rename leaves it.
        QFile::remove(m_targetPath.left(m_targetPath.lastIndexOf(u'.')) + QStringLiteral(".fispool"));
        log(QStringLiteral("Saving image fail : ") + m_targetPath);
    }
    log(QStringLiteral("Multibitmap closed"));
}

bool ConversionStep::convertFile(const ConvItemData& record) {
    if (!m_api)
        return false;
    log(QStringLiteral("Open image : ") + record.fullPath);
    const QByteArray path = QFile::encodeName(record.fullPath);
    auto format = m_api->GetFileType(path.constData(), kFileTypeProbeSize);
    if (format == FIF_UNKNOWN)
        format = m_api->GetFIFFromFilename(path.constData());

    if (format == FIF_TIFF) {
        FiMultiBitmap multi(m_api->OpenMultiBitmap(FIF_TIFF, path.constData(), FALSE, TRUE, TRUE, 0),
                            FiCloseMulti{m_api});
        if (!multi)
            return false;
        log(record.name + QStringLiteral(" is multibitmap image, processing..."));
        return convertPages(record, multi.get());
    }
    if (format == FIF_UNKNOWN)
        return false;
    FiBitmap image = own(m_api->Load(format, path.constData(), 0));
    if (!image)
        return false;
    log(record.name + QStringLiteral(" is single image, processing..."));
    return convertImage(record, image.get(), 0);
}

bool ConversionStep::convertPages(const ConvItemData& record, FIMULTIBITMAP* multi) {
    const int count = m_api->GetPageCount(multi);
    bool allWritten = count > 0;
    for (int i = 0; i < count; ++i) {
        log(QStringLiteral("Open page no.") + QString::number(i + 1));
        FiPage page(*m_api, multi, i);
        if (!page) {
            allWritten = false;
            continue;
        }
        log(QStringLiteral("Page no.") + QString::number(i + 1) + QStringLiteral(" , processing..."));
        allWritten = convertImage(record, page.get(), i) && allWritten;
    }
    return allWritten;
}

bool ConversionStep::convertImage(const ConvItemData& record, FIBITMAP* image, int pageIndex) {
    FiBitmap resized = resize(image);
    if (!m_target)
        return saveImage(record, resized.get(), pageIndex);
    // A page that could not be made is not added, and the log says so.
    if (!resized) {
        log(QStringLiteral("Saving image fail : ") + m_targetPath);
        return false;
    }
    m_api->AppendPage(m_target.get(), resized.get());
    log(QStringLiteral("Converted page added to the resulting multibitmap image"));
    return true;
}

FiBitmap ConversionStep::resize(FIBITMAP* image) const {
    if (m_params.KeepSize)
        return own(m_api->Clone(image));
    const double width = m_api->GetWidth(image);
    const double height = m_api->GetHeight(image);
    if (width <= 0 || height <= 0)
        return own(nullptr);
    const double sx = m_params.TargetWidth / width;
    const double sy = m_params.TargetHeight / height;
    const double s = sy < sx ? sy : sx;
    const qint64 newWidth = roundHalfEven(width * s);
    const qint64 newHeight = roundHalfEven(height * s);
    // A box that rounds to no pixels, or past what the library can address, yields no image.
    if (newWidth <= 0 || newHeight <= 0 || newWidth > INT_MAX || newHeight > INT_MAX)
        return own(nullptr);
    FiBitmap rgb = own(m_api->ConvertTo24Bits(image));
    if (!rgb)
        return own(nullptr);
    return own(m_api->Rescale(rgb.get(), int(newWidth), int(newHeight), FILTER_BICUBIC));
}

FiBitmap ConversionStep::prepare(FIBITMAP* image) const {
    const OutputFormatRow* row = outputFormatAt(m_params.FormatIndex);
    const Preparation preparation = row ? row->preparation : Preparation::ExactCopy;
    if (preparation == Preparation::ExactCopy)
        return own(m_api->Clone(image));
    FiBitmap rgb = own(m_api->ConvertTo24Bits(image));
    if (!rgb)
        return rgb;
    switch (preparation) {
        case Preparation::Quantize:
            return own(m_api->ColorQuantize(rgb.get(), FIQ_WUQUANT));
        case Preparation::Icon: {
            FiBitmap icon = own(m_api->Rescale(rgb.get(), kIconSize, kIconSize, FILTER_BICUBIC));
            return icon ? own(m_api->ColorQuantize(icon.get(), FIQ_WUQUANT)) : own(nullptr);
        }
        case Preparation::Bitmap1: {
            FiBitmap bitmap = own(m_api->Threshold(rgb.get(), kMidGrey));
            if (bitmap)
                makeSetBitsBlack(*m_api, bitmap.get());
            return bitmap;
        }
        case Preparation::Grey8:
            return own(m_api->ConvertToGreyscale(rgb.get()));
        default:
            return rgb;
    }
}

bool ConversionStep::saveImage(const ConvItemData& record, FIBITMAP* image, int pageIndex) {
    const QString path = outputPath(record.fullPath, record.name, pageIndex, m_params);
    const OutputFormatRow* row = outputFormatAt(m_params.FormatIndex);
    const int flags = row ? row->saveFlags : 0;
    FiBitmap prepared = image ? prepare(image) : own(nullptr);
    const bool saved = prepared && saveReplacing(path, [&](const QByteArray& tempPath) {
                           return m_api->Save(FREE_IMAGE_FORMAT(m_params.OutputFormat), prepared.get(),
                                              tempPath.constData(), flags) != FALSE;
                       });
    log((saved ? QStringLiteral("Converted image saved to : ") : QStringLiteral("Saving image fail : ")) +
        path);
    return saved;
}
