#pragma once

// The interface of the reader module, a library a process loads only when the image library refuses
// a file or a job writes a format the library has no writer for. Plain C, so that the two sides share
// no C++ or Qt objects.

extern "C" {

// One decoded page: rows top first, bytesPerLine apart, each pixel the bytes blue, green, red and
// alpha (255 throughout when hasAlpha is 0), upright whatever orientation the file records.
struct VantorixDecodedImage {
    int width;
    int height;
    int bytesPerLine;
    int hasAlpha;
    const unsigned char* pixels;
    void* owner;  // the module's, given back with the release function
};

// Decodes page (from 0) of the file at path; 1 on success, 0 when no decoder of the module reads it.
using VantorixReadImage = int (*)(const char* path, int page, VantorixDecodedImage* image);
// Frees what a successful read gave.
using VantorixReleaseImage = void (*)(VantorixDecodedImage* image);
// The ICC profile of what a successful read gave, valid until it is released; 0 when it has none.
using VantorixImageProfile = int (*)(const VantorixDecodedImage* image, const unsigned char** bytes,
                                     long long* size);

// The bytes of an encoded file.
struct VantorixEncodedFile {
    const unsigned char* bytes;
    long long size;
    void* owner;  // the module's, given back with the release function
};

// What a picture carries beside its pixels, each part absent when its size is 0: the ICC colour
// profile, the EXIF block (the TIFF structure that follows "Exif\0\0") and the XMP packet.
struct VantorixPictureMetadata {
    const unsigned char* profile;
    long long profileSize;
    const unsigned char* exif;
    long long exifSize;
    const unsigned char* xmp;
    long long xmpSize;
};

// Encodes the picture (laid out as a decoded page is) as an AVIF file at quality 1 to 100, the
// encoder's default for 0, or lossless for VANTORIX_AVIF_LOSSLESS, with the metadata the picture
// carries; 1 on success.
using VantorixWriteAvif = int (*)(const VantorixDecodedImage* picture, int quality,
                                  const VantorixPictureMetadata* metadata, VantorixEncodedFile* file);
// Frees what a successful write gave.
using VantorixReleaseFile = void (*)(VantorixEncodedFile* file);
}

#define VANTORIX_READ_IMAGE "vantorix_read_image_v1"
#define VANTORIX_RELEASE_IMAGE "vantorix_release_image_v1"
#define VANTORIX_IMAGE_PROFILE "vantorix_image_profile_v1"
#define VANTORIX_WRITE_AVIF "vantorix_write_avif_v4"
#define VANTORIX_AVIF_LOSSLESS 101
#define VANTORIX_RELEASE_FILE "vantorix_release_file_v1"
