// Writing pictures: 8-bit BMP files with the game palette, and PNG review pictures.
#include "tools/assetgen/assetgen.h"
#include <png.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

// Turns a Canvas of palette indexes into files on disk. writeBitmap builds a whole 8-bit BMP in
// memory, with put16 and put32 appending the header fields low byte first, and writes it in one
// go. writePng looks the indexes up in gamePalette and hands libpng real colours instead. Both
// read gamePalette, so buildPalette has to run before either, and both report a file they cannot
// open by throwing std::runtime_error.
static void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
static void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void writeBitmap(const std::string& path, const Canvas& c) {
    // BMP rows are padded to a multiple of four bytes: a width of 50 gives 53 & ~3 = 52, so two
    // zero bytes end every row.
    const uint32_t stride = (uint32_t(c.width) + 3) & ~3u;
    // The pixels start after the 14-byte file header, the 40-byte information header and 256
    // four-byte colours, at byte 1078.
    const uint32_t offset = 14 + 40 + 256 * 4, imageSize = stride * uint32_t(c.height);
    std::vector<uint8_t> out;
    out.reserve(offset + imageSize);
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + imageSize);
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);                       // the information header
    put32(out, uint32_t(c.width));
    put32(out, uint32_t(c.height));       // positive: rows bottom-up
    put16(out, 1);
    put16(out, 8);
    put32(out, 0);                        // uncompressed
    put32(out, imageSize);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 256);
    put32(out, 0);
    for (const PaletteColour& p : gamePalette) {
        out.push_back(p.blue);
        out.push_back(p.green);
        out.push_back(p.red);
        out.push_back(0);
    }
    for (int y = c.height - 1; y >= 0; --y) {
        out.insert(out.end(), c.pixels.begin() + size_t(y) * c.width, c.pixels.begin() + size_t(y + 1) * c.width);
        out.insert(out.end(), stride - uint32_t(c.width), 0);
    }
    // Written aside and renamed, so a reader never sees half a picture even if two builds overlap.
    const std::string partial = path + "." + std::to_string(getpid()) + ".part";
    {
        // The inner block closes the stream, which flushes it, before the rename gives the file
        // its final name.
        std::ofstream file(partial, std::ios::binary);
        file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
        if (!file) throw std::runtime_error("cannot write " + partial);
    }
    std::filesystem::rename(partial, path);
}

// scale enlarges every pixel; reduce averages reduce x reduce blocks (previews of big pictures).
// With blackIsClear the picture gets an alpha channel in which black is see-through, as the
// window icon shows it.
void writePng(const std::string& path, const Canvas& c, int scale, int reduce, bool blackIsClear) {
    const int width = c.width * scale / reduce, height = c.height * scale / reduce;
    const int channels = blackIsClear ? 4 : 3;
    std::vector<uint8_t> pixels(size_t(width) * height * size_t(channels));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // With scale 4 and reduce 1, output column 7 reads source column 1; with scale 1 and
            // reduce 5 it averages columns 35 to 39. Both factors must be at least 1, since each
            // is used as a divisor.
            int sum[4] = {}, n = 0;
            for (int dy = 0; dy < reduce; ++dy)
                for (int dx = 0; dx < reduce; ++dx) {
                    const PaletteColour& p =
                        gamePalette[pixelAt(c, (x * reduce + dx) / scale, (y * reduce + dy) / scale)];
                    sum[0] += p.red, sum[1] += p.green, sum[2] += p.blue, ++n;
                    // Alpha is averaged like the colours, so a block that is half black comes out
                    // half clear.
                    sum[3] += (p.red | p.green | p.blue) ? 255 : 0;
                }
            for (int k = 0; k < channels; ++k) pixels[(size_t(y) * width + x) * size_t(channels) + size_t(k)] = uint8_t(sum[k] / n);
        }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so this branch frees its structures and closes
    // the file before throwing.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        throw std::runtime_error("png failed for " + path);
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, uint32_t(width), uint32_t(height), 8, blackIsClear ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, pixels.data() + size_t(y) * width * size_t(channels));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}
