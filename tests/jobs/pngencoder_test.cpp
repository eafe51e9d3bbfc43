// encodePng against the library's own PNG writer, for every kind of picture the PNG row writes: the same
// chunks with the same content (the profile compared inflated) and the same pixels, as the library and
// the reference decoder read them; kinds left to the library give nothing.
#include "jobs/pngencoder.h"
#include "jobs/imageprep.h"
#include "jobs/pngmending.h"
#include "jobs/pngrows.h"
#include "support/testimages.h"
#include "support/toolprocess.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstring>
#include <functional>
#include <optional>

namespace {

const int kWidth = 37;  // odd: padded rows, a partly used last byte at 1 and 4 bits
// At 37 pixels, a 24-bit row holds 111 bytes within a 112-byte pitch, and a 1-bit row uses 5
// bytes, 3 bits of the last one unused.
const int kHeight = 19;

// Smooth rows and noisy rows, so that every filter gets chosen somewhere.
BYTE sample(int x, int y, int i) {
    // Every third row is XOR noise; the rows between are near-linear ramps.
    if (y % 3 == 0)
        return BYTE((x * 7 + i * 13) ^ (y * 31));
    return BYTE(x * 3 + y * 5 + i * 40 + ((x * y) % 7));
}

// What the tests set on pictures, which the jobs never do; from the library the binding has opened.
struct Setters {
    // Each pointer starts out null and is filled in by the constructor from the library already
    // loaded in the process.
    decltype(&::FreeImage_CreateTag) CreateTag = nullptr;
    decltype(&::FreeImage_DeleteTag) DeleteTag = nullptr;
    decltype(&::FreeImage_SetTagKey) SetTagKey = nullptr;
    decltype(&::FreeImage_SetTagType) SetTagType = nullptr;
    decltype(&::FreeImage_SetTagCount) SetTagCount = nullptr;
    decltype(&::FreeImage_SetTagLength) SetTagLength = nullptr;
    decltype(&::FreeImage_SetTagValue) SetTagValue = nullptr;
    decltype(&::FreeImage_SetDotsPerMeterX) SetDotsPerMeterX = nullptr;
    decltype(&::FreeImage_SetDotsPerMeterY) SetDotsPerMeterY = nullptr;
    decltype(&::FreeImage_SetBackgroundColor) SetBackgroundColor = nullptr;

    Setters() {
        // RTLD_NOLOAD opens nothing new; it takes the copy of the library the binding already
        // loaded, so the setters work on the same bitmaps as the api's functions.
        void* library = dlopen("libfreeimage.so.3", RTLD_NOW | RTLD_NOLOAD);
        const auto find = [&](auto& slot, const char* name) {
            // The symbol is cast to the slot's own pointer type, so the same lambda fills every
            // member.
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(library, name));
            // A missing symbol throws with its name, so the fixture fails when it is constructed
            // rather than when a null pointer is called.
            if (!slot)
                throw std::runtime_error(name);
        };
        find(CreateTag, "FreeImage_CreateTag");
        find(DeleteTag, "FreeImage_DeleteTag");
        find(SetTagKey, "FreeImage_SetTagKey");
        find(SetTagType, "FreeImage_SetTagType");
        find(SetTagCount, "FreeImage_SetTagCount");
        find(SetTagLength, "FreeImage_SetTagLength");
        find(SetTagValue, "FreeImage_SetTagValue");
        find(SetDotsPerMeterX, "FreeImage_SetDotsPerMeterX");
        find(SetDotsPerMeterY, "FreeImage_SetDotsPerMeterY");
        find(SetBackgroundColor, "FreeImage_SetBackgroundColor");
    }
};

void fill(const FreeImageApi& api, FIBITMAP* image) {
    // Every byte up to the pitch is filled, the row padding included, so a writer that copies
    // padding instead of pixels shows up as a difference.
    const unsigned lineBytes = api.GetPitch(image);
    for (int y = 0; y < kHeight; ++y) {
        BYTE* line = api.GetScanLine(image, y);
        for (unsigned i = 0; i < lineBytes; ++i)
            line[i] = sample(int(i), y, int(i % 8));
    }
}

// The first call only measures the profile, the second writes it into a buffer of that size; the
// profile is closed here, so callers pass a new one and must not use it afterwards.
QByteArray profileBytes(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

QByteArray srgbProfile() {
    return profileBytes(cmsCreate_sRGBProfile());
}

QByteArray greyProfile() {
    // A gamma 2.2 curve with a D50 white point; the curve is freed once the grey profile has been
    // built from it.
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
    QByteArray bytes = profileBytes(cmsCreateGrayProfile(cmsD50_xyY(), curve));
    cmsFreeToneCurve(curve);
    return bytes;
}

// The chunks of a PNG other than the image data, in name order; iCCP only by its profile name.
QList<QPair<QByteArray, QByteArray>> chunksOf(const QByteArray& png) {
    QList<QPair<QByteArray, QByteArray>> chunks;
    // Starts past the 8-byte signature; each chunk takes a 4-byte length, a 4-byte name, its data
    // and a 4-byte CRC, hence 12 + length (an IHDR with 13 data bytes moves 25 bytes). The loop
    // stops when fewer than 12 bytes remain, and CRCs are never compared.
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const qsizetype length = qFromBigEndian<quint32>(png.constData() + at);
        const QByteArray name = png.mid(at + 4, 4);
        const QByteArray data = png.mid(at + 8, length);
        if (name != "IDAT")
            chunks.append({name, name == "iCCP" ? data.left(data.indexOf('\0')) : data});
        at += 12 + length;
    }
    // Sorted so two writers that order their chunks differently still compare equal.
    std::sort(chunks.begin(), chunks.end());
    return chunks;
}

class PngEncoder : public ::testing::Test {
protected:
    TestImages images;
    Setters set;
    QTemporaryDir dir;

    const FreeImageApi& api() const { return images.api(); }

    // Builds a picture of the given depth whose palette has all 2^bpp entries: a grey ramp,
    // reversed for FIC_MINISWHITE, or spread-out colours for FIC_PALETTE. At 4 bits, top is 15 and
    // grey entry i is i x 17.
    FiBitmap palette(int bpp, FREE_IMAGE_COLOR_TYPE kind, int transparent = 0) const {
        FiBitmap image = images.own(api().Allocate(kWidth, kHeight, bpp, 0, 0, 0));
        fill(api(), image.get());
        RGBQUAD* colours = api().GetPalette(image.get());
        const int top = (1 << bpp) - 1;
        for (int i = 0; i <= top; ++i) {
            const BYTE grey = BYTE((kind == FIC_MINISWHITE ? top - i : i) * 255 / top);
            colours[i] = kind == FIC_PALETTE ? RGBQUAD{BYTE(i * 13), BYTE(i * 91), BYTE(i * 37), 0}
                                             : RGBQUAD{grey, grey, grey, 0};
        }
        // Sized at least 1 so data() points at storage, but set on the picture only when
        // transparent is above zero; a count above the palette size, such as 17 at 4 bits, is
        // passed on as it stands.
        std::vector<BYTE> table(size_t(std::max(transparent, 1)));
        for (size_t i = 0; i < table.size(); ++i)
            table[i] = BYTE(i * 53);
        if (transparent > 0)
            api().SetTransparencyTable(image.get(), table.data(), transparent);
        return image;
    }

    // Standard bitmaps get the library's RGBA masks, other pixel types none; every row is filled
    // with the same byte pattern whatever the type.
    FiBitmap filled(FREE_IMAGE_TYPE type, int bpp, bool opaque = false) const {
        FiBitmap image = type == FIT_BITMAP
                             ? images.own(api().Allocate(kWidth, kHeight, bpp, FI_RGBA_RED_MASK,
                                                         FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK))
                             : images.own(api().AllocateT(type, kWidth, kHeight, bpp, 0, 0, 0));
        fill(api(), image.get());
        // Opaque sets the alpha byte of each 4-byte pixel to 0xFF and is only used with 32-bit
        // pictures; the loop condition skips every row when it is false.
        for (int y = 0; opaque && y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                api().GetScanLine(image.get(), y)[4 * x + FI_RGBA_ALPHA] = 0xFF;
        }
        return image;
    }

    void setText(FIBITMAP* image, FREE_IMAGE_MDMODEL model, const char* key, const QByteArray& value) const {
        FITAG* tag = set.CreateTag();
        set.SetTagKey(tag, key);
        set.SetTagType(tag, FIDT_ASCII);
        // Count and length include the terminating zero byte, so an empty value still has a length
        // of 1.
        set.SetTagCount(tag, DWORD(value.size() + 1));
        set.SetTagLength(tag, DWORD(value.size() + 1));
        set.SetTagValue(tag, value.constData());
        api().SetMetadata(model, image, key, tag);
        set.DeleteTag(tag);
    }

    // The names are reused for every kind, so each iteration overwrites the previous kind's files.
    QString written(const QString& name, const QByteArray& bytes) const {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return file.fileName();
    }

    // The file as the reference decoder reads it, 16 bits a channel; warnings count as errors.
    static QByteArray referencePixels(const QString& path) {
        QByteArray pixels;
        QString error;
        EXPECT_TRUE(runTool("/usr/bin/convert", {"-regard-warnings", path, "-depth", "16", "RGBA:-"}, &pixels,
                            &error))
            << error.toStdString();
        return pixels;
    }

    // What the library reads from the file: its kind, palette, transparency, resolution and rows.
    QByteArray libraryReading(const QString& path) const {
        // Builds one byte string from everything both files must agree on, so a single comparison
        // covers type, depth, colour type, resolution, background flag, palette, transparency and
        // every row.
        FiBitmap image = images.own(api().Load(FIF_PNG, QFile::encodeName(path).constData(), 0));
        if (!image)
            return {};
        FIBITMAP* b = image.get();
        QByteArray r = QByteArray::number(api().GetImageType(b)) + ' ' + QByteArray::number(api().GetBPP(b)) +
                       ' ' + QByteArray::number(api().GetColorType(b)) + ' ' +
                       QByteArray::number(api().GetDotsPerMeterX(b)) + ' ' +
                       QByteArray::number(api().GetDotsPerMeterY(b)) + ' ' +
                       QByteArray::number(api().HasBackgroundColor(b));
        // The palette is read as 4 << bpp bytes: 2^bpp four-byte entries, 1024 bytes at 8 bits.
        if (api().GetPalette(b))
            r += QByteArray(reinterpret_cast<const char*>(api().GetPalette(b)), 4 << api().GetBPP(b));
        r += QByteArray(reinterpret_cast<const char*>(api().GetTransparencyTable(b)),
                        int(api().GetTransparencyCount(b)));
        // Whole pitches are appended, so differences in the padding as the library loads it count
        // too.
        for (int y = 0; y < kHeight; ++y)
            r += QByteArray(reinterpret_cast<const char*>(api().GetScanLine(b, y)), int(api().GetPitch(b)));
        return r;
    }
};

TEST_F(PngEncoder, StoresWhatTheLibrarysWriterStores) {
    ASSERT_TRUE(dir.isValid());
    const auto withProfile = [&](FiBitmap image, const QByteArray& profile) {
        // The profile is passed through a non-const pointer because that is the signature
        // CreateICCProfile takes; the image is handed back so the kinds below can nest these
        // helpers.
        api().CreateICCProfile(image.get(), const_cast<char*>(profile.constData()), long(profile.size()));
        return image;
    };
    const auto withResolution = [&](FiBitmap image, unsigned x, unsigned y) {
        set.SetDotsPerMeterX(image.get(), x);
        set.SetDotsPerMeterY(image.get(), y);
        return image;
    };
    // In a palette picture a colour of its palette, which the library finds there.
    const auto withBackground = [&](FiBitmap image) {
        const RGBQUAD* palette = api().GetPalette(image.get());
        // Palette pictures get their own fifth colour; the others get a fixed colour that has a
        // nonzero fourth byte.
        RGBQUAD colour = palette ? palette[5] : RGBQUAD{10, 20, 30, 4};
        set.SetBackgroundColor(image.get(), &colour);
        return image;
    };
    const auto withTexts = [&](FiBitmap image) {
        setText(image.get(), FIMD_COMMENTS, "Comment", "caf\xc3\xa9");
        // Leading, trailing and doubled spaces and a tab, to compare how each writer treats such a
        // keyword.
        setText(image.get(), FIMD_COMMENTS, "  two   spaces\tand a tab ", "text");
        // 90 bytes, more than the 79 a PNG keyword may hold.
        setText(image.get(), FIMD_COMMENTS, QByteArray(90, 'k').constData(), "a long keyword");
        setText(image.get(), FIMD_COMMENTS, "Empty", "");
        setText(image.get(), FIMD_XMP, "XMLPacket", "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>");
        return image;
    };
    const auto withDate = [&](FiBitmap image, const char* date) {
        // The date is given as an EXIF main DateTime tag; the hour 24 in the kind below is out of
        // range.
        setText(image.get(), FIMD_EXIF_MAIN, "DateTime", date);
        return image;
    };
    const struct {
        const char* name;
        std::function<FiBitmap()> make;
    } kinds[] = {
        {"1-bit black and white", [&] { return palette(1, FIC_MINISBLACK); }},
        {"1-bit white and black", [&] { return palette(1, FIC_MINISWHITE); }},
        {"1-bit palette, transparent", [&] { return palette(1, FIC_PALETTE, 2); }},
        {"1-bit grey, transparent", [&] { return palette(1, FIC_MINISBLACK, 1); }},
        {"4-bit palette", [&] { return palette(4, FIC_PALETTE); }},
        {"4-bit palette, transparent", [&] { return palette(4, FIC_PALETTE, 9); }},
        {"4-bit palette, table too long", [&] { return palette(4, FIC_PALETTE, 17); }},
        {"8-bit palette", [&] { return palette(8, FIC_PALETTE); }},
        {"8-bit palette, transparent", [&] { return palette(8, FIC_PALETTE, 200); }},
        {"8-bit grey", [&] { return palette(8, FIC_MINISBLACK); }},
        {"8-bit grey, white first", [&] { return palette(8, FIC_MINISWHITE); }},
        {"8-bit grey, transparent", [&] { return palette(8, FIC_MINISBLACK, 3); }},
        {"24-bit", [&] { return filled(FIT_BITMAP, 24); }},
        {"32-bit", [&] { return filled(FIT_BITMAP, 32); }},
        {"32-bit, all opaque", [&] { return filled(FIT_BITMAP, 32, true); }},
        {"16-bit grey", [&] { return filled(FIT_UINT16, 16); }},
        {"48-bit", [&] { return filled(FIT_RGB16, 48); }},
        {"64-bit", [&] { return filled(FIT_RGBA16, 64); }},
        {"24-bit with a profile", [&] { return withProfile(filled(FIT_BITMAP, 24), srgbProfile()); }},
        {"8-bit palette with a profile", [&] { return withProfile(palette(8, FIC_PALETTE), srgbProfile()); }},
        {"8-bit grey with a profile", [&] { return withProfile(palette(8, FIC_MINISBLACK), greyProfile()); }},
        {"16-bit grey with a profile", [&] { return withProfile(filled(FIT_UINT16, 16), greyProfile()); }},
        {"24-bit at 300 dpi", [&] { return withResolution(filled(FIT_BITMAP, 24), 11811, 11811); }},
        {"24-bit without a resolution", [&] { return withResolution(filled(FIT_BITMAP, 24), 0, 3000); }},
        {"24-bit with a background", [&] { return withBackground(filled(FIT_BITMAP, 24)); }},
        {"48-bit with a background", [&] { return withBackground(filled(FIT_RGB16, 48)); }},
        {"8-bit palette with a background", [&] { return withBackground(palette(8, FIC_PALETTE)); }},
        {"8-bit grey with a background", [&] { return withBackground(palette(8, FIC_MINISBLACK)); }},
        {"8-bit grey, transparent, with a background",
         [&] { return withBackground(palette(8, FIC_MINISBLACK, 3)); }},
        {"32-bit with texts", [&] { return withTexts(filled(FIT_BITMAP, 32)); }},
        {"24-bit with a date", [&] { return withDate(filled(FIT_BITMAP, 24), "2003:12:14 12:01:44"); }},
        {"24-bit with a date out of range",
         [&] { return withDate(filled(FIT_BITMAP, 24), "2003:12:14 24:00:00"); }},
    };
    // Each kind is encoded both ways and compared four ways: non-image chunks, the inflated
    // profile, the pixels as the reference decoder reads them, and what the library reads back.
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const FiBitmap image = kind.make();
        const QByteArray ours = encodePng(api(), image.get());
        const QByteArray library = encodeInMemory(api(), image.get(), FIF_PNG, 0);
        // Checked before our output, so a kind the library cannot write is reported as such rather
        // than as a mismatch.
        ASSERT_FALSE(library.isEmpty());
        ASSERT_FALSE(ours.isEmpty());
        const QString oursPath = written("ours.png", ours);
        const QString libraryPath = written("library.png", library);
        EXPECT_EQ(chunksOf(ours), chunksOf(library));
        EXPECT_EQ(pngIccProfile(QFile::encodeName(oursPath)), pngIccProfile(QFile::encodeName(libraryPath)));
        EXPECT_EQ(referencePixels(oursPath), referencePixels(libraryPath));
        const QByteArray reading = libraryReading(oursPath);
        EXPECT_FALSE(reading.isEmpty());
        EXPECT_TRUE(reading == libraryReading(libraryPath));
    }
}

// Kinds the PNG row never hands over, and pictures the library's writer refuses: nothing.
TEST_F(PngEncoder, LeavesOtherKindsToTheLibrary) {
    // Overwrites one byte of a valid profile before attaching it; writing 0 at offset 0 leaves any
    // profile shorter than 16 MiB unchanged, so those two kinds carry a well-formed profile of the
    // wrong colour space.
    const auto withProfile = [&](FiBitmap image, QByteArray profile, qsizetype at, char value) {
        profile[at] = value;
        api().CreateICCProfile(image.get(), profile.data(), long(profile.size()));
        return image;
    };
    const auto withText = [&](FiBitmap image, const char* key) {
        setText(image.get(), FIMD_COMMENTS, key, "text");
        return image;
    };
    const struct {
        const char* name;
        std::function<FiBitmap()> make;
        std::optional<bool> libraryRefuses;
    } kinds[] = {
        {"float grey", [&] { return filled(FIT_FLOAT, 32); }, false},
        {"16-bit signed grey", [&] { return filled(FIT_INT16, 16); }, false},
        // Not asked of the library: its writer reads past the rows of such a picture.
        {"16-bit RGB",
         [&] { return images.own(api().Allocate(kWidth, kHeight, 16, 0xF800, 0x07E0, 0x001F)); },
         std::nullopt},
        {"24-bit with a grey profile",
         [&] { return withProfile(filled(FIT_BITMAP, 24), greyProfile(), 0, 0); }, true},
        {"8-bit grey with an RGB profile",
         [&] { return withProfile(palette(8, FIC_MINISBLACK), srgbProfile(), 0, 0); }, true},
        {"profile of a wrong length",
         [&] { return withProfile(filled(FIT_BITMAP, 24), srgbProfile(), 3, 1); }, true},
        {"profile without its signature",
         [&] { return withProfile(filled(FIT_BITMAP, 24), srgbProfile(), 36, 'x'); }, true},
        {"profile with a tag outside",
         [&] { return withProfile(filled(FIT_BITMAP, 24), srgbProfile(), 137, 0x7F); }, true},
        {"keyword of spaces", [&] { return withText(filled(FIT_BITMAP, 24), "   "); }, true},
        {"date in another form",
         [&] {
             FiBitmap image = filled(FIT_BITMAP, 24);
             // Single-digit fields instead of zero-padded ones; the library still writes this
             // picture.
             setText(image.get(), FIMD_EXIF_MAIN, "DateTime", "2003:2:3 4:5:6");
             return image;
         },
         false},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const FiBitmap image = kind.make();
        // Every kind here must give an empty result from encodePng, leaving the file to the
        // library's writer.
        EXPECT_TRUE(encodePng(api(), image.get()).isEmpty());
        if (kind.libraryRefuses) {
            // The library's outcome is compared only for kinds that state one: true means it must
            // write nothing, false that it must write something.
            EXPECT_EQ(encodeInMemory(api(), image.get(), FIF_PNG, 0).isEmpty(), *kind.libraryRefuses);
        }
    }
}

}  // namespace

// A picture large enough for its rows to be filtered in pieces on several threads gets the bytes it
// gets on one: every piece's first row is filtered against the row above it, not against zeros.
TEST_F(PngEncoder, FiltersALargePictureAsOnOneThread) {
    // Large enough for the encoder to split its rows between threads when asked for three.
    const int width = 2000, height = 1200;  // enough rows to be worth a second thread
    const FiBitmap image = images.own(api().Allocate(width, height, 24, 0, 0, 0));
    // Noisy along a row, smooth down a column: rows filtered against the row above.
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < 3 * width; ++i)
            api().GetScanLine(image.get(), y)[i] = BYTE(((unsigned(i) * 2654435761u) >> 13) + unsigned(y));
    const PngLayout layout = pngLayoutOf(api(), image.get());
    // The same layout is filtered on one thread and on three; a piece that started from zeros
    // instead of the row above would change bytes at its first row.
    const FilteredRows alone = filteredRows(api(), image.get(), layout, 1);
    const FilteredRows shared = filteredRows(api(), image.get(), layout, 3);
    ASSERT_EQ(alone.size, shared.size);
    // Sizes are asserted equal first, so the memcmp never reads past either buffer.
    EXPECT_EQ(std::memcmp(alone.bytes.get(), shared.bytes.get(), alone.size), 0);
}
