/*
 * Finds an ICC profile for a HEIF image, and a stored ICC profile is returned as it is. Otherwise
 * Little CMS builds one from the nclx colour description, but only for primaries other than BT.709
 * or unspecified, with the sRGB or an unspecified transfer. Every other case gives an empty
 * result.
 */
#include "heifprofile.h"

#include "heifowned.h"

#include <lcms2.h>

namespace {

// ITU-T H.273 code points.
constexpr int kPrimariesBt709 = 1;
constexpr int kUnspecified = 2;
constexpr int kTransferSrgb = 13;

QByteArray storedProfile(const heif_image_handle* handle) {
    // A size of 0, meaning no stored profile, gives an empty array before libheif is asked for the
    // bytes.
    QByteArray profile(qsizetype(heif_image_handle_get_raw_color_profile_size(handle)), 0);
    if (profile.isEmpty() || !ok(heif_image_handle_get_raw_color_profile(handle, profile.data())))
        return {};
    return profile;
}

QByteArray profileOfPrimaries(const heif_color_profile_nclx& nclx) {
    const cmsCIExyY white{nclx.color_primary_white_x, nclx.color_primary_white_y, 1.0};
    const cmsCIExyYTRIPLE primaries{{nclx.color_primary_red_x, nclx.color_primary_red_y, 1.0},
                                    {nclx.color_primary_green_x, nclx.color_primary_green_y, 1.0},
                                    {nclx.color_primary_blue_x, nclx.color_primary_blue_y, 1.0}};
    // Parametric type 4 with these values is the sRGB curve: a power of 2.4 above 0.04045 and a
    // linear slope of 1/12.92 below it.
    const cmsFloat64Number srgbCurve[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, srgbCurve);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = curve ? cmsCreateRGBProfile(&white, &primaries, curves) : nullptr;
    QByteArray bytes;
    cmsUInt32Number size = 0;
    // The first save, with no buffer, only reports the size; the second writes into the sized
    // array and clears it on failure.
    if (profile && cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
        bytes.resize(qsizetype(size));
        if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
            bytes.clear();
    }
    // Profile and curve are released on every path, each only if it was made.
    if (profile)
        cmsCloseProfile(profile);
    if (curve)
        cmsFreeToneCurve(curve);
    return bytes;
}

QByteArray namedProfile(const heif_image_handle* handle) {
    heif_color_profile_nclx* nclx = nullptr;
    if (!ok(heif_image_handle_get_nclx_color_profile(handle, &nclx)) || !nclx)
        return {};
    const int primaries = nclx->color_primaries;
    const int transfer = nclx->transfer_characteristics;
    const bool describable = primaries != kPrimariesBt709 && primaries != kUnspecified &&
                             (transfer == kTransferSrgb || transfer == kUnspecified);
    QByteArray profile = describable ? profileOfPrimaries(*nclx) : QByteArray();
    heif_nclx_color_profile_free(nclx);
    return profile;
}

}  // namespace

QByteArray heifColourProfile(const heif_image_handle* handle) {
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    if (type == heif_color_profile_type_prof || type == heif_color_profile_type_rICC)
        return storedProfile(handle);
    return namedProfile(handle);
}
