#pragma once

// The interface of the reader module, a library the helper loads only when the image library refuses
// a file. Plain C, so that the two sides share no C++ or Qt objects.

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
}

#define VANTORIX_READ_IMAGE "vantorix_read_image_v1"
#define VANTORIX_RELEASE_IMAGE "vantorix_release_image_v1"
