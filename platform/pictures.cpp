// Pictures: loading bitmaps into surfaces with their colours matched to the palette, and the palette itself.
#include "platform/bitmap.h"
#include "platform/display.h"
#include <algorithm>
#include <cstdio>
#include <cstring>

int lastPictureWidth, lastPictureHeight;

// The picture of that name: a bitmap resource of the program first, then a file.
static bool loadBitmap(const std::string& name, Bitmap& out, bool reportMissing) {
    std::string error;
    if (const Resource* r = findResource("BITMAP", name)) {
        if (decodeBitmap(r->data, r->size, out, error)) return true;
        std::fprintf(stderr, "tomuvaki: picture resource %s is unusable: %s\n", name.c_str(), error.c_str());
    }
    std::vector<uint8_t> file;
    if (!readDataFile(name, file)) {
        if (reportMissing) std::fprintf(stderr, "tomuvaki: picture %s not found; it is not shown\n", name.c_str());
        return false;
    }
    if (decodeBitmap(file.data(), file.size(), out, error)) return true;
    std::fprintf(stderr, "tomuvaki: picture file %s is unusable: %s\n", name.c_str(), error.c_str());
    return false;
}

Surface* loadPictureSurface(const std::string& name) {
    Bitmap bitmap;
    if (!loadBitmap(name, bitmap, true)) return nullptr;
    lastPictureWidth = bitmap.width;
    lastPictureHeight = bitmap.height;
    Surface* surface = createSurface(bitmap.width, bitmap.height);
    if (!surface) return nullptr;
    copyBitmapToSurface(surface, &bitmap);
    return surface;
}

int reloadPicture(Surface* surface, const std::string& name) {
    Bitmap bitmap;
    if (!loadBitmap(name, bitmap, false)) {
        std::fprintf(stderr, "tomuvaki: handle is null (picture %s not found)\n", name.c_str());
        return E_FAIL;
    }
    int result = copyBitmapToSurface(surface, &bitmap);
    if (result < 0) std::fprintf(stderr, "tomuvaki: ddcopybitmap failed (picture %s)\n", name.c_str());
    return result;
}

// Each colour of the picture becomes its nearest palette entry. A colour that the palette holds at
// the same index keeps that index, so pictures drawn in the palette's own colours stay exact even
// where the palette repeats a colour.
static void paletteMapping(const Bitmap& bitmap, const Palette& pal, uint8_t mapping[256]) {
    for (int i = 0; i < 256; ++i) {
        const uint8_t* c = bitmap.colours[i];
        const PaletteEntry& same = pal.entries[i];
        mapping[i] = (same.red == c[0] && same.green == c[1] && same.blue == c[2])
                         ? uint8_t(i)
                         : nearestPaletteIndex(pal, c[0], c[1], c[2]);
    }
}

// The whole picture stretched over the whole surface, nearest pixel.
int copyBitmapToSurface(Surface* surface, const Bitmap* bitmap) {
    if (!surface || !bitmap || bitmap->width <= 0 || bitmap->height <= 0 ||
        bitmap->pixels.size() < size_t(bitmap->width) * size_t(bitmap->height))
        return E_FAIL;
    restoreSurface(surface);
    uint8_t mapping[256];
    paletteMapping(*bitmap, activePalette(), mapping);
    surface->blank = false;
    for (int y = 0; y < surface->height; ++y) {
        const uint8_t* from = &bitmap->pixels[size_t(y) * size_t(bitmap->height) / size_t(surface->height) * size_t(bitmap->width)];
        uint8_t* to = surface->pixels + y * surface->pitch;
        if (surface->width == bitmap->width)
            for (int x = 0; x < surface->width; ++x) to[x] = mapping[from[x]];
        else
            for (int x = 0; x < surface->width; ++x)
                to[x] = mapping[from[size_t(x) * size_t(bitmap->width) / size_t(surface->width)]];
    }
    return DD_OK;
}

void fillColourCube(Palette& pal) {
    for (int i = 0; i < 256; ++i)
        pal.entries[i] = PaletteEntry{uint8_t(((i >> 5) & 7) * 255 / 7), uint8_t(((i >> 2) & 7) * 255 / 7),
                                      uint8_t((i & 3) * 255 / 3), 0};
}

static uint32_t read32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

// The colour count of an information header: colours used, or every colour of the bit count.
static size_t colourCountOf(const uint8_t* info) {
    uint16_t bitCount = uint16_t(info[14] | (info[15] << 8));
    if (bitCount > 8) return 0;
    uint32_t used = read32(info + 32);
    return used ? std::min<size_t>(used, 256) : size_t(1) << bitCount;
}

// A resource holds the colour table after its information header, in blue-green-red order.
static void paletteFromResource(const Resource& r, Palette& pal) {
    size_t at = (r.size >= 2 && r.data[0] == 'B' && r.data[1] == 'M') ? 14 : 0;
    if (r.size < at + 40) return;
    const uint8_t* info = r.data + at;
    uint32_t headerSize = read32(info);
    if (headerSize < 40 || headerSize > r.size - at) return;
    size_t room = (r.size - at - headerSize) / 4;
    size_t n = std::min(colourCountOf(info), room);
    const uint8_t* table = info + headerSize;
    for (size_t i = 0; i < n; ++i) pal.entries[i] = PaletteEntry{table[i * 4 + 2], table[i * 4 + 1], table[i * 4], 0};
}

// A file is read straight into the entries after its two headers; only a plain 40-byte header
// tells how many of them are colours to turn from blue-green-red into red-green-blue.
static void paletteFromFile(const std::vector<uint8_t>& file, Palette& pal) {
    constexpr size_t headers = 14 + 40;
    if (file.size() > headers)
        std::memcpy(pal.entries, file.data() + headers, std::min(file.size() - headers, sizeof pal.entries));
    if (file.size() < headers) return;
    const uint8_t* info = file.data() + 14;
    size_t n = read32(info) == 40 ? colourCountOf(info) : 0;
    for (size_t i = 0; i < n; ++i) std::swap(pal.entries[i].red, pal.entries[i].blue);
}

Palette* loadPalette(const std::string& name) {
    Palette* pal = new Palette;
    fillColourCube(*pal);
    std::vector<uint8_t> file;
    if (const Resource* r = findResource("BITMAP", name))
        paletteFromResource(*r, *pal);
    else if (readDataFile(name, file))
        paletteFromFile(file, *pal);
    return pal;
}
