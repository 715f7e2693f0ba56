// The BMP reader (8-bit, uncompressed and RLE8): every size and offset is checked before it is used.
#include "platform/bitmap.h"
#include <algorithm>
#include <cstring>

constexpr int MAX_PICTURE_SIDE = 16384;
constexpr size_t FILE_HEADER_SIZE = 14;
constexpr uint32_t BI_RGB = 0, BI_RLE8 = 1;

static uint16_t read16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
static uint32_t read32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

static bool fail(std::string& error, const std::string& text) {
    error = text;
    return false;
}

// Rows are stored bottom row first; out.pixels is top row first.
static void decodeUncompressed(const uint8_t* rows, int width, int height, size_t stride, Bitmap& out) {
    for (int row = 0; row < height; ++row)
        std::memcpy(&out.pixels[size_t(height - 1 - row) * size_t(width)], rows + size_t(row) * stride, size_t(width));
}

static bool decodeRle8(const uint8_t* data, size_t size, Bitmap& out, std::string& error) {
    const int width = out.width, height = out.height;
    size_t at = 0;
    int x = 0, y = 0;   // y counts from the bottom row and is below height at every code
    // Pixels past the right edge are dropped and x stays at the edge, however long the data runs.
    auto putRun = [&](int count, auto pixelAt) {
        const int n = std::min(count, width - x);
        uint8_t* row = &out.pixels[size_t(height - 1 - y) * size_t(width)];
        for (int i = 0; i < n; ++i) row[x + i] = pixelAt(i);
        x += n;
    };
    while (true) {
        if (at + 2 > size) return fail(error, "RLE8 data ends before its end-of-bitmap mark");
        uint8_t count = data[at], value = data[at + 1];
        at += 2;
        if (count > 0) {
            putRun(count, [&](int) { return value; });
        } else if (value == 0) {          // end of line
            x = 0;
            ++y;
        } else if (value == 1) {          // end of bitmap
            return true;
        } else if (value == 2) {          // delta
            if (at + 2 > size) return fail(error, "RLE8 delta runs past the end of the data");
            x = std::min(x + data[at], width);
            y += data[at + 1];
            at += 2;
        } else {                          // a literal run, padded to an even length
            size_t padded = (size_t(value) + 1) & ~size_t(1);
            if (at + padded > size) return fail(error, "RLE8 literal run past the end of the data");
            putRun(value, [&](int i) { return data[at + size_t(i)]; });
            at += padded;
        }
        if (y >= height) return true;     // everything after the top row is off the picture
    }
}

bool decodeBitmap(const uint8_t* data, size_t size, Bitmap& out, std::string& error) {
    if (!data || size < FILE_HEADER_SIZE + 40) return fail(error, "too short for a BMP header");
    if (data[0] != 'B' || data[1] != 'M') return fail(error, "not a BMP file (no \"BM\" mark)");
    const uint32_t pixelOffset = read32(data + 10);
    const uint8_t* info = data + FILE_HEADER_SIZE;
    const uint32_t headerSize = read32(info);
    if (headerSize < 40 || headerSize > size - FILE_HEADER_SIZE)
        return fail(error, "bad information header size " + std::to_string(headerSize));
    const int32_t width = int32_t(read32(info + 4)), height = int32_t(read32(info + 8));
    const uint16_t bitCount = read16(info + 14);
    const uint32_t compression = read32(info + 16);
    const uint32_t coloursUsed = read32(info + 32);
    if (width <= 0 || height <= 0 || width > MAX_PICTURE_SIDE || height > MAX_PICTURE_SIDE)
        return fail(error, "bad picture size " + std::to_string(width) + " x " + std::to_string(height));
    if (bitCount != 8) return fail(error, "unsupported bit count " + std::to_string(bitCount) + " (only 8-bit pictures)");
    if (compression != BI_RGB && compression != BI_RLE8)
        return fail(error, "unsupported compression " + std::to_string(compression));
    // An 8-bit picture can index no more than 256 colours, whatever the header claims.
    const size_t colourCount = coloursUsed && coloursUsed < 256 ? coloursUsed : 256;
    const size_t tableOffset = FILE_HEADER_SIZE + headerSize;
    if (tableOffset + colourCount * 4 > size) return fail(error, "colour table past the end of the file");
    if (pixelOffset < tableOffset || pixelOffset >= size) return fail(error, "pixel offset past the end of the file");

    out.width = width;
    out.height = height;
    out.colourCount = int(colourCount);
    std::memset(out.colours, 0, sizeof out.colours);
    for (size_t i = 0; i < colourCount; ++i) {
        const uint8_t* entry = data + tableOffset + i * 4;
        out.colours[i][0] = entry[2];
        out.colours[i][1] = entry[1];
        out.colours[i][2] = entry[0];
    }
    const size_t stride = (size_t(width) + 3) & ~size_t(3);
    // Some writers leave out the padding of the last row.
    if (compression == BI_RGB && stride * size_t(height - 1) + size_t(width) > size - pixelOffset)
        return fail(error, "pixel rows past the end of the file");
    out.pixels.assign(size_t(width) * size_t(height), 0);
    if (compression == BI_RLE8) return decodeRle8(data + pixelOffset, size - pixelOffset, out, error);
    decodeUncompressed(data + pixelOffset, width, height, stride, out);
    return true;
}
