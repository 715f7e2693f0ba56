// Screenshots: the back buffer as shown, through the palette, written as a PNG file.
#include "platform/backend.h"
#include "platform/display.h"
#include <png.h>
#include <cstdio>
#include <vector>

// Turns the current back buffer into 24-bit RGB rows in memory and has libpng write them to the
// given path. It returns false without touching the file when there is no buffer or palette. The
// pixels are converted before the file is opened.
bool writeScreenshot(const std::string& path) {
    if (!backBuffer || !palette) return false;
    const int width = backBuffer->width, height = backBuffer->height;
    std::vector<uint32_t> colours(size_t(width) * size_t(height));
    convertFrame(*backBuffer, *palette, colours.data(), width);
    std::vector<png_byte> rgbRows(colours.size() * 3);
    for (size_t i = 0; i < colours.size(); ++i) {
        // Red sits in bits 16 to 23, so 0x123456 becomes the bytes 0x12, 0x34, 0x56.
        rgbRows[i * 3] = png_byte(colours[i] >> 16);
        rgbRows[i * 3 + 1] = png_byte(colours[i] >> 8);
        rgbRows[i * 3 + 2] = png_byte(colours[i]);
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    volatile bool written = false;   // survives the long jump of a write error
    // A libpng error jumps back here with a nonzero value, which skips the block and leaves
    // written false.
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) png_write_row(png, &rgbRows[size_t(y) * size_t(width) * 3]);
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered bytes, so a full disk may show up only here.
    return std::fclose(file) == 0 && written;
}
