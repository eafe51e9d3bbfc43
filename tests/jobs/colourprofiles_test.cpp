// A picture with a wide-gamut profile looks the same in every output row, whether the row keeps the
// profile or gets the picture converted to sRGB; a printed picture is drawn in sRGB.
#include "jobs/colourprofile.h"
#include "jobs/outputformats.h"
#include "jobs/printableimage.h"
#include "support/convjobfixture.h"
#include "support/referencepixels.h"
#include "support/toolprocess.h"

#include <QFile>

#include <lcms2.h>
#include <libheif/heif.h>

#include <tuple>

namespace {

constexpr cmsCIExyY kD65{0.3127, 0.3290, 1.0};

// Display P3 with sRGB's tone curve, or Adobe RGB with its gamma of 2.2.
QByteArray wideGamutProfile(bool displayP3) {
    const cmsCIExyYTRIPLE p3{{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}};
    const cmsCIExyYTRIPLE adobe{{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}};
    const cmsFloat64Number srgbCurve[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    cmsToneCurve* curve = displayP3 ? cmsBuildParametricToneCurve(nullptr, 4, srgbCurve)
                                    : cmsBuildGamma(nullptr, 563.0 / 256.0);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&kD65, displayP3 ? &p3 : &adobe, curves);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(size, 0);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    cmsFreeToneCurve(curve);
    return bytes;
}

// The mean colour of 8-bit RGBA pixels in CIE Lab, read as sRGB.
cmsCIELab meanLab(const QByteArray& rgba) {
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM toLab = cmsCreateTransform(srgb, TYPE_RGBA_8, lab, TYPE_Lab_DBL, INTENT_PERCEPTUAL, 0);
    cmsCIELab sum{0, 0, 0};
    const qsizetype count = rgba.size() / 4;
    for (qsizetype i = 0; i < count; ++i) {
        cmsCIELab one;
        cmsDoTransform(toLab, rgba.constData() + 4 * i, &one, 1);
        sum.L += one.L / double(count);
        sum.a += one.a / double(count);
        sum.b += one.b / double(count);
    }
    cmsDeleteTransform(toLab);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgb);
    return sum;
}

class ColourProfiles : public ConvJobTest {
protected:
    ColourProfiles() {
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        cmsSaveProfileToFile(srgb, QFile::encodeName(srgbFile()).constData());
        cmsCloseProfile(srgb);
    }
    QString srgbFile() const { return m_dir.path() + QStringLiteral("/srgb.icc"); }

    // A flat picture of one colour carrying the profile, if any, saved as PNG (an iCCP chunk).
    void writeTagged(const QString& name, RGBQUAD colour, const QByteArray& profile, int bpp = 24) {
        const FreeImageApi& api = images.api();
        FiBitmap picture = images.own(api.Allocate(32, 24, bpp, 0, 0, 0));
        for (unsigned y = 0; y < 24; ++y)
            for (unsigned x = 0; x < 32; ++x)
                api.SetPixelColor(picture.get(), x, y, &colour);
        attachIccProfile(api, picture.get(), profile);
        ASSERT_TRUE(images.save(FIF_PNG, picture.get(), path(name)));
    }

    // A flat 24-bit picture encoded by libheif in AV1, with the ICC profile, or else naming the Display
    // P3 primaries and sRGB's transfer curve.
    void writeHeif(const QString& name, RGBQUAD colour, const QByteArray& profile) {
        heif_image* image = nullptr;
        heif_image_create(32, 24, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
        heif_image_add_plane(image, heif_channel_interleaved, 32, 24, 8);
        int stride = 0;
        uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        for (int y = 0; y < 24; ++y) {
            for (uint8_t* pixel = plane + y * stride; pixel < plane + y * stride + 32 * 3; pixel += 3)
                std::tie(pixel[0], pixel[1], pixel[2]) =
                    std::tie(colour.rgbRed, colour.rgbGreen, colour.rgbBlue);
        }
        heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
        heif_nclx_color_profile_set_color_primaries(nclx, 12);
        heif_nclx_color_profile_set_transfer_characteristics(nclx, 13);
        if (profile.isEmpty())
            heif_image_set_nclx_color_profile(image, nclx);
        else
            heif_image_set_raw_color_profile(image, "prof", profile.constData(), size_t(profile.size()));
        heif_context* context = heif_context_alloc();
        heif_encoder* encoder = nullptr;
        heif_context_get_encoder_for_format(context, heif_compression_AV1, &encoder);
        heif_encoder_set_lossy_quality(encoder, 90);
        EXPECT_EQ(heif_context_encode_image(context, image, encoder, nullptr, nullptr).code, heif_error_Ok);
        EXPECT_EQ(heif_context_write_to_file(context, QFile::encodeName(path(name)).constData()).code,
                  heif_error_Ok);
        heif_encoder_release(encoder);
        heif_context_free(context);
        heif_nclx_color_profile_free(nclx);
        heif_image_release(image);
    }

    static QByteArray profileOf(const QString& file) {
        QByteArray profile;
        QString error;
        EXPECT_TRUE(
            runTool(QStringLiteral("/usr/bin/convert"), {file, QStringLiteral("ICC:-")}, &profile, &error))
            << error.toStdString();
        return profile;
    }

    // A file's pixels as a colour-managed viewer shows them: brought from its profile to sRGB.
    QByteArray seenRgba(const QString& file) {
        QString read = file;
        QString error;
        if (file.endsWith(QLatin1String(".AVIF"))) {
            read = file + QStringLiteral(".png");
            EXPECT_TRUE(runTool(QStringLiteral("/usr/bin/heif-convert"), {file, read}, nullptr, &error))
                << error.toStdString();
        }
        const QByteArray rgba = referenceRgba(read + QStringLiteral("[0]"), {"-profile", srgbFile()}, &error);
        EXPECT_FALSE(rgba.isEmpty()) << error.toStdString();
        return rgba;
    }
};

// Each row gets Display P3 and Adobe RGB pictures and their twins already in sRGB without a profile;
// the outputs of both look alike, whatever the row does to colours. A HEIF picture gives its stored
// profile, or names its primaries (as phones do); a CMYK JPEG is converted through its profile.
TEST_F(ColourProfiles, AWideGamutPictureLooksTheSameInEveryRow) {
    // Colours well inside sRGB once converted, far from where they land when the profile is ignored.
    const QByteArray p3 = wideGamutProfile(true);
    const QByteArray adobe = wideGamutProfile(false);
    writeTagged("p3.png", {60, 90, 200, 200}, p3, 32);
    writeTagged("adobe.png", {90, 160, 70, 0}, adobe, 24);
    writeHeif("p3icc.avif", {60, 90, 200, 0}, p3);
    writeHeif("p3nclx.avif", {60, 90, 200, 0}, {});
    // A CMYK JPEG, which the image library reads as RGB by the numbers alone unless it is read as CMYK.
    QString error;
    ASSERT_TRUE(runTool("/usr/bin/convert",
                        {path("adobe.png"), "-profile", "/usr/share/color/icc/ghostscript/default_cmyk.icc",
                         "-quality", "95", path("cmyk.jpg")},
                        nullptr, &error))
        << error.toStdString();
    for (const char* name : {"p3.png", "adobe.png", "cmyk.jpg"}) {
        const QByteArray seen = seenRgba(path(QLatin1String(name)));
        ASSERT_GE(seen.size(), 4);
        writeTagged(QString::fromLatin1(name).section(u'.', 0, 0) + QStringLiteral("-srgb.png"),
                    {BYTE(seen[2]), BYTE(seen[1]), BYTE(seen[0]), BYTE(seen[3])}, {},
                    seen[3] == '\xff' ? 24 : 32);
    }
    const struct {
        const char* name;
        const char* twin;
        QByteArray profile;  // the one the rows that store a profile keep
    } pictures[] = {{"p3", "p3-srgb", p3},
                    {"adobe", "adobe-srgb", adobe},
                    {"p3icc", "p3-srgb", p3},
                    {"p3nclx", "p3-srgb", {}},
                    {"cmyk", "cmyk-srgb", {}}};
    listRoot();
    host.options.programFolder = VANTORIX_PROGRAM_DIR "/";
    host.options.widthText = QStringLiteral("16");
    host.options.heightText = QStringLiteral("12");
    for (const OutputFormatRow& row : outputFormatRows()) {
        host.options.formatIndex = row.index;
        host.options.keepSize = row.index % 4 == 0 || row.index % 4 == 3;
        ASSERT_EQ(runWithJobs(row.index % 2 ? 1 : 2).filesFailed, 0) << row.extension;
        const QString out = path(QStringLiteral("Converted/%1.") + QLatin1String(row.extension));
        for (const auto& picture : pictures) {
            SCOPED_TRACE(std::string(picture.name) + " as " + row.extension);
            const cmsCIELab got = meanLab(seenRgba(out.arg(picture.name)));
            const cmsCIELab want = meanLab(seenRgba(out.arg(picture.twin)));
            EXPECT_LT(cmsDeltaE(&got, &want), 2.0);
            const QString kept = out.arg(picture.name) + (row.format == kAvifFormat ? ".png" : "");
            if (QStringList{"JPG", "PNG", "TIF", "WEBP", "AVIF"}.contains(QLatin1String(row.extension)) &&
                !picture.profile.isEmpty()) {
                EXPECT_TRUE(profileOf(kept) == picture.profile);
            }
        }
    }
}

TEST_F(ColourProfiles, APrintedPictureIsDrawnInSrgb) {
    writeTagged("p3.png", RGBQUAD{60, 90, 200, 0}, wideGamutProfile(true));
    const FreeImageApi& api = images.api();
    const FiBitmap picture = images.own(api.Load(FIF_PNG, QFile::encodeName(path("p3.png")).constData(), 0));
    attachIccProfile(api, picture.get(), wideGamutProfile(true));
    const PrintPicture printed = printableImage(api, picture.get());
    ASSERT_FALSE(printed.rows.isEmpty());
    // The rows hold B, G, R, A bytes.
    const QByteArray rgba = QByteArray() + printed.rows[2] + printed.rows[1] + printed.rows[0] + '\xff';
    const cmsCIELab got = meanLab(rgba);
    const cmsCIELab want = meanLab(seenRgba(path("p3.png")));
    EXPECT_LT(cmsDeltaE(&got, &want), 1.0);
}

}  // namespace
