// A reader module that crashes on every file named crash.*, the way a decoder does on a hostile
// file, and reads nothing else.
#include "readers/readermodule.h"

#include <cstdlib>
#include <cstring>

extern "C" {

__attribute__((visibility("default"))) int vantorix_read_image_v1(const char* path, int,
                                                                  VantorixDecodedImage*) {
    const char* slash = std::strrchr(path, '/');
    if (std::strncmp(slash ? slash + 1 : path, "crash.", 6) == 0)
        std::abort();
    return 0;
}

__attribute__((visibility("default"))) void vantorix_release_image_v1(VantorixDecodedImage*) {}
}
