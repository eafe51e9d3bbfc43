/*
 * Owning pointers for libheif's objects. HeifFree has one overload per type, so the pointer's type
 * picks the matching free or release function. ok reads only an error's code, never its message.
 */
#pragma once

#include <libheif/heif.h>

#include <memory>

// libheif's objects, released when they go.
struct HeifFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
    void operator()(heif_image* image) const { heif_image_release(image); }
    void operator()(heif_encoder* encoder) const { heif_encoder_release(encoder); }
    void operator()(heif_color_profile_nclx* nclx) const { heif_nclx_color_profile_free(nclx); }
    void operator()(heif_encoding_options* options) const { heif_encoding_options_free(options); }
};
template <typename T>
using HeifOwned = std::unique_ptr<T, HeifFree>;

inline bool ok(const heif_error& error) {
    return error.code == heif_error_Ok;
}
