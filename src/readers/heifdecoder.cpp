/*
 * Reads HEIF files through libheif: a header check first, then decoding of the primary image to
 * 8-bit interleaved RGB or RGBA. The decoded pixels are wrapped without copying and then converted
 * to Qt's 32-bit formats.
 */
#include "heifdecoder.h"

#include "heifowned.h"
#include "heifprofile.h"

bool isHeifFile(const QByteArray& head) {
    // Files that libheif recognises but cannot decode do not count.
    return heif_check_filetype(reinterpret_cast<const uint8_t*>(head.constData()), int(head.size())) ==
           heif_filetype_yes_supported;
}

QImage decodeHeif(const QByteArray& path, QByteArray* profile) {
    const HeifOwned<heif_context> context(heif_context_alloc());
    heif_image_handle* rawHandle = nullptr;
    if (!context || !ok(heif_context_read_from_file(context.get(), path.constData(), nullptr)) ||
        !ok(heif_context_get_primary_image_handle(context.get(), &rawHandle)))
        return {};
    const HeifOwned<heif_image_handle> handle(rawHandle);
    *profile = heifColourProfile(handle.get());
    const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
    heif_image* rawImage = nullptr;
    if (!ok(heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                              alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr)))
        return {};
    const HeifOwned<heif_image> image(rawImage);
    int stride = 0;
    const uint8_t* data = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!data || width <= 0 || height <= 0)
        return {};
    // RGB888 rows take 3 bytes a pixel, and the decoder's stride may be wider than the width times
    // the channels.
    const QImage view(data, width, height, stride, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    // The conversion copies the pixels out of the decoder's buffer, which goes with the image.
    return view.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}
