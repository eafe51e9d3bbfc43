// 16-bit BMPs: each channel, whatever its mask and however few its bits, is widened to the full
// range, so that the top value of a 5-bit channel reads as 255, not 248. Under the old header and the
// newer ones the image library refuses alike.
#include "support/convjobfixture.h"
#include "support/referencepixels.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

struct Masks {
    quint32 red, green, blue, alpha;
};

QByteArray le(quint32 value, int size) {
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint32>(value, bytes.data());
    return bytes.left(size);
}

// A 16-bit bit-field BMP of one row: a pixel for each mask (that channel at its top value) and white.
QByteArray bmp16(const Masks& m, int infoSize) {
    QByteArray pixels;
    for (const quint32 pixel : {m.red, m.green, m.blue, m.red | m.green | m.blue})
        pixels += le(pixel | m.alpha, 2);
    QByteArray info = le(quint32(infoSize), 4) + le(4, 4) + le(1, 4) + le(1, 2) + le(16, 2) + le(3, 4) +
                      le(quint32(pixels.size()), 4) + le(2835, 4) + le(2835, 4) + le(0, 4) + le(0, 4) +
                      le(m.red, 4) + le(m.green, 4) + le(m.blue, 4) + le(m.alpha, 4);
    info.append(QByteArray(infoSize - info.size(), '\0'));
    if (infoSize == 40)  // the old header keeps its three masks after it
        info = info.left(40) + le(m.red, 4) + le(m.green, 4) + le(m.blue, 4);
    const quint32 pixelsAt = quint32(14 + info.size());
    return "BM" + le(pixelsAt + quint32(pixels.size()), 4) + le(0, 4) + le(pixelsAt, 4) + info + pixels;
}

class BmpChannels : public ConvJobTest {};

TEST_F(BmpChannels, SixteenBitChannelsAreWidenedToTheFullRange) {
    const struct {
        const char* name;
        Masks masks;
        int infoSize;
    } cases[] = {
        {"rgb565_v3", {0xF800, 0x07E0, 0x001F, 0}, 40},
        {"rgb555_v3", {0x7C00, 0x03E0, 0x001F, 0}, 40},
        {"rgb444_v3", {0x0F00, 0x00F0, 0x000F, 0}, 40},
        {"rgb565_v5", {0xF800, 0x07E0, 0x001F, 0}, 124},
        {"argb1555_v5", {0x7C00, 0x03E0, 0x001F, 0x8000}, 124},
        {"argb4444_v4", {0x0F00, 0x00F0, 0x000F, 0xF000}, 108},
        {"bgr664_v5", {0x000F, 0x03F0, 0xFC00, 0}, 124},
    };
    // Red, green, blue, white, each opaque.
    const QByteArray want = QByteArray::fromHex("ff0000ff" "00ff00ff" "0000ffff" "ffffffff");
    host.options.programFolder = VANTORIX_PROGRAM_DIR "/";  // BMPs the library refuses go to the reader module
    host.options.formatIndex = 8;
    for (const auto& c : cases)
        writeText(QStringLiteral("%1.bmp").arg(c.name), bmp16(c.masks, c.infoSize));
    listRoot();
    for (const int jobs : {1, 2}) {
        ASSERT_EQ(runWithJobs(jobs).filesFailed, 0);
        for (const auto& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1, %2 job(s)").arg(c.name).arg(jobs).toStdString());
            const QByteArray got = referenceRgba(path(QStringLiteral("Converted/%1.PNG").arg(c.name)));
            EXPECT_EQ(got.toHex().toStdString(), want.toHex().toStdString());
        }
    }
}

}  // namespace
