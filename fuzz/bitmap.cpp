// Fuzz target: the BMP reader on any bytes. A picture it accepts must fill its whole pixel array.
#include "platform/bitmap.h"
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bitmap picture;
    std::string error;
    if (decodeBitmap(data, size, picture, error)) {
        if (picture.pixels.size() != size_t(picture.width) * size_t(picture.height)) std::abort();
        if (picture.colourCount < 1 || picture.colourCount > 256) std::abort();
    } else if (error.empty()) {
        std::abort();   // every refusal says why
    }
    return 0;
}
