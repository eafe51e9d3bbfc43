#include "avifencoder.h"

#include "heifowned.h"

namespace {

// The AV1 encoder's speed, 0 (slowest) to 9. On noisy 1920x1080 photos at quality 50, 7 took 0.4 of
// the time of libheif's default (6), 0.4 s of CPU time per photo instead of 1.0 s, and needed 4 %
// more bytes for the default's PSNR (its files at the same quality are a third smaller and 0.5 dB
// lower); 8 and 9 took 0.12 of the time but needed 21 % and 26 % more (bench/avifspeed).
constexpr int kEncoderSpeed = 7;

heif_error appendTo(heif_context*, const void* data, size_t size, void* file) {
    static_cast<QByteArray*>(file)->append(static_cast<const char*>(data), qsizetype(size));
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
}

// The picture's rows in the encoder's byte order: red, green, blue and alpha where there is alpha.
HeifOwned<heif_image> rgbImageOf(const VantorixDecodedImage& picture) {
    const bool alpha = picture.hasAlpha != 0;
    heif_image* raw = nullptr;
    if (!ok(heif_image_create(picture.width, picture.height, heif_colorspace_RGB,
                              alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &raw)))
        return nullptr;
    HeifOwned<heif_image> image(raw);
    if (!ok(heif_image_add_plane(image.get(), heif_channel_interleaved, picture.width, picture.height, 8)))
        return nullptr;
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
    const int channels = alpha ? 4 : 3;
    for (int y = 0; y < picture.height; ++y) {
        const unsigned char* from = picture.pixels + qsizetype(y) * picture.bytesPerLine;
        uint8_t* to = plane + qsizetype(y) * stride;
        for (int x = 0; x < picture.width; ++x, from += 4, to += channels) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            if (alpha)
                to[3] = from[3];
        }
    }
    return image;
}

// The EXIF block and the XMP packet, attached to the encoded image.
bool addMetadata(heif_context* context, const heif_image_handle* handle, const AvifMetadata& metadata) {
    if (!metadata.exif.isEmpty() &&
        !ok(heif_context_add_exif_metadata(context, handle, metadata.exif.constData(),
                                           int(metadata.exif.size()))))
        return false;
    return metadata.xmp.isEmpty() ||
           ok(heif_context_add_XMP_metadata(context, handle, metadata.xmp.constData(),
                                            int(metadata.xmp.size())));
}

// Lossless: the encoder's lossless mode on the colour and the alpha planes, and the colours kept as
// red, green and blue (identity matrix, full range, no chroma subsampling), so that every pixel
// decodes back as it was given.
bool setLossless(heif_encoder* encoder) {
    if (!ok(heif_encoder_set_lossless(encoder, 1)) ||
        !ok(heif_encoder_set_parameter_string(encoder, "chroma", "444")))
        return false;
    heif_encoder_set_parameter_boolean(encoder, "lossless-alpha", 1);
    return true;
}

bool setQuality(heif_encoder* encoder, int quality) {
    if (quality == VANTORIX_AVIF_LOSSLESS)
        return setLossless(encoder);
    return quality <= 0 || ok(heif_encoder_set_lossy_quality(encoder, quality));
}

// The lossless picture's colour description: sRGB stored as red, green and blue, full range, written
// beside an ICC profile; the options point into nclx, which outlives them.
HeifOwned<heif_encoding_options> losslessOptions(heif_color_profile_nclx* nclx) {
    HeifOwned<heif_encoding_options> options(heif_encoding_options_alloc());
    if (!options || !nclx)
        return nullptr;
    nclx->color_primaries = heif_color_primaries_ITU_R_BT_709_5;
    nclx->transfer_characteristics = heif_transfer_characteristic_IEC_61966_2_1;
    nclx->matrix_coefficients = heif_matrix_coefficients_RGB_GBR;
    nclx->full_range_flag = 1;
    options->output_nclx_profile = nclx;
    options->save_two_colr_boxes_when_ICC_and_nclx_available = 1;
    // Without its colour box a decoder would take the default matrix, not the identity.
    options->macOS_compatibility_workaround_no_nclx_profile = 0;
    return options;
}

HeifOwned<heif_image_handle> encodePicture(heif_context* context, heif_image* image, heif_encoder* encoder,
                                           bool lossless) {
    const HeifOwned<heif_color_profile_nclx> nclx(lossless ? heif_nclx_color_profile_alloc() : nullptr);
    const HeifOwned<heif_encoding_options> options = lossless ? losslessOptions(nclx.get()) : nullptr;
    heif_image_handle* handle = nullptr;
    if ((lossless && (!options || !ok(heif_image_set_nclx_color_profile(image, nclx.get())))) ||
        !ok(heif_context_encode_image(context, image, encoder, options.get(), &handle)))
        return nullptr;
    return HeifOwned<heif_image_handle>(handle);
}

}  // namespace

QByteArray encodeAvif(const VantorixDecodedImage& picture, int quality, const AvifMetadata& metadata) {
    const HeifOwned<heif_context> context(heif_context_alloc());
    const HeifOwned<heif_image> image = context ? rgbImageOf(picture) : nullptr;
    const QByteArray& profile = metadata.profile;
    if (image && !profile.isEmpty() &&
        !ok(heif_image_set_raw_color_profile(image.get(), "prof", profile.constData(),
                                             size_t(profile.size()))))
        return {};
    heif_encoder* rawEncoder = nullptr;
    if (!image || !ok(heif_context_get_encoder_for_format(context.get(), heif_compression_AV1, &rawEncoder)))
        return {};
    const HeifOwned<heif_encoder> encoder(rawEncoder);
    if (!setQuality(encoder.get(), quality))
        return {};
    // An encoder without this speed keeps its own: the picture is written either way.
    heif_encoder_set_parameter_integer(encoder.get(), "speed", kEncoderSpeed);
    const HeifOwned<heif_image_handle> handle =
        encodePicture(context.get(), image.get(), encoder.get(), quality == VANTORIX_AVIF_LOSSLESS);
    if (!handle || !addMetadata(context.get(), handle.get(), metadata))
        return {};
    QByteArray file;
    heif_writer writer{1, appendTo};
    if (!ok(heif_context_write(context.get(), &writer, &file)))
        return {};
    return file;
}
