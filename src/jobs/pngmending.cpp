#include "jobs/pngmending.h"

#include <QFile>

#include <array>

namespace {

// The signature, then the header chunk's length and name, width and height: the depth follows.
constexpr qint64 kDepthOffset = 24;
constexpr int kGreyColourType = 0;
constexpr int kPaletteSize = 256;

struct PngHeader {
    int depth = 0;
    int colourType = -1;
};

PngHeader headerOf(const QByteArray& path) {
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly) || !file.seek(kDepthOffset))
        return {};
    const QByteArray bytes = file.read(2);
    return bytes.size() == 2 ? PngHeader{quint8(bytes[0]), quint8(bytes[1])} : PngHeader{};
}

}  // namespace

int pngLoadFlags() {
    return PNG_IGNOREGAMMA;
}

void mendLowDepthGreyTransparency(const FreeImageApi& api, FIBITMAP* image, const QByteArray& path) {
    if (api.GetBPP(image) != 8 || api.GetTransparencyCount(image) == 0)
        return;
    const PngHeader header = headerOf(path);
    if (header.colourType != kGreyColourType || header.depth >= 8 || header.depth < 1)
        return;
    const int top = (1 << header.depth) - 1;
    const int count = std::min(int(api.GetTransparencyCount(image)), top + 1);
    const BYTE* stored = api.GetTransparencyTable(image);
    std::array<BYTE, kPaletteSize> expanded;
    expanded.fill(0xFF);
    for (int level = 0; level < count; ++level)
        expanded[size_t(level * 255 / top)] = stored[level];
    api.SetTransparencyTable(image, expanded.data(), kPaletteSize);
}
