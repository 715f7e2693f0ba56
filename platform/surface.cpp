// 8-bit surfaces: locks, the fast copy with and without colour key, fills and single-pixel colours.
#include "platform/display.h"
#include <algorithm>
#include <cstring>
#include <vector>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

Surface* createSurface(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    Surface* s = new Surface;
    s->width = width;
    s->height = height;
    s->pitch = (width + 7) & ~7;   // rows start on 8-byte boundaries, as display memory would
    s->pixels = new uint8_t[size_t(s->pitch) * size_t(height)]();
    return s;
}

void releaseSurface(Surface*& surface) {
    if (!surface) return;
    delete[] surface->pixels;
    delete surface;
    surface = nullptr;
}

int lockSurface(Surface* s, bool, uint8_t** memory, int* pitch) {
    if (!s) return DDERR_GENERIC;
    if (s->lost) return DDERR_SURFACELOST;
    ++s->lockCount;
    s->blank = false;
    if (memory) *memory = s->pixels;
    if (pitch) *pitch = s->pitch;
    return DD_OK;
}

int unlockSurface(Surface* s) {
    if (!s) return DDERR_GENERIC;
    if (s->lockCount > 0) --s->lockCount;
    return DD_OK;
}

// A restored surface has its memory back, but what it held is gone.
int restoreSurface(Surface* s) {
    if (!s) return DDERR_GENERIC;
    if (s->lost) {
        std::memset(s->pixels, 0, size_t(s->pitch) * size_t(s->height));
        s->lost = false;
        s->blank = true;
    }
    return DD_OK;
}

// Wide arithmetic, so that no coordinate a caller passes can overflow on the way.
static bool rectInside(const Surface& s, int64_t left, int64_t top, int64_t right, int64_t bottom) {
    return left >= 0 && top >= 0 && left < right && top < bottom && right <= s.width && bottom <= s.height;
}

// How many rows ahead of the copy the destination's memory is asked for. A viewport's rows of the
// back buffer are seldom still in the cache, and the copy would wait for each line before writing it.
constexpr int DESTINATION_PREFETCH_ROWS = 4;
constexpr int CACHE_LINE_BYTES = 64;

static void copyRows(uint8_t* to, int toPitch, const uint8_t* from, int fromPitch, int width, int height) {
    for (int row = 0; row < height; ++row) {
        if (row + DESTINATION_PREFETCH_ROWS < height) {
            const uint8_t* ahead = to + (row + DESTINATION_PREFETCH_ROWS) * toPitch;
            for (int i = 0; i < width; i += CACHE_LINE_BYTES) __builtin_prefetch(ahead + i, 1);
        }
        std::memmove(to + row * toPitch, from + row * fromPitch, size_t(width));
    }
}

// A pixel equal to the key keeps what the destination holds, in blocks of 16, 8 or 4 pixels.
typedef uint8_t Pixels16 __attribute__((vector_size(16)));

static Pixels16 blend(Pixels16 s, Pixels16 d, uint8_t key) {
    const Pixels16 keep = (Pixels16)(s == key);
    return (d & keep) | (s & ~keep);
}

// In a word the top bit of each byte of `differ` tells whether that pixel differs from the key,
// without carries between the bytes.
template <typename Word>
static Word blend(Word s, Word d, uint8_t key) {
    constexpr Word ones = Word(~Word(0)) / 0xFF, low7 = ones * 0x7F, high = ones * 0x80;
    const Word x = s ^ Word(ones * key);
    const Word differ = (((x & low7) + low7) | x) & high;
    const Word take = (differ >> 7) * 0xFF;
    return (d & ~take) | (s & take);
}

template <typename Block>
static Block blendAt(uint8_t* to, const uint8_t* from, uint8_t key) {
    Block s, d;
    std::memcpy(&s, from, sizeof s);
    std::memcpy(&d, to, sizeof d);
    return blend(s, d, key);
}

// A row of at least one block. The last block ends at the row's end and overlaps the one before
// it; it is blended from the destination as it was and stored last, so the overlap gets the same
// pixels twice and no load waits on a store it partly overlaps.
template <typename Block>
static void copyRowKeyedIn(uint8_t* to, const uint8_t* from, int width, uint8_t key) {
    constexpr int n = int(sizeof(Block));
    const Block last = blendAt<Block>(to + width - n, from + width - n, key);
    for (int i = 0; i + n < width; i += n) {
        const Block b = blendAt<Block>(to + i, from + i, key);
        std::memcpy(to + i, &b, n);
    }
    std::memcpy(to + width - n, &last, n);
}

static void copyRowKeyed(uint8_t* to, const uint8_t* from, int width, uint8_t key) {
    if (width >= 16) {
        copyRowKeyedIn<Pixels16>(to, from, width, key);
    } else if (width >= 8) {
        copyRowKeyedIn<uint64_t>(to, from, width, key);
    } else if (width >= 4) {
        copyRowKeyedIn<uint32_t>(to, from, width, key);
    } else {
        for (int i = 0; i < width; ++i)
            if (from[i] != key) to[i] = from[i];
    }
}

static void copyRowsKeyedInBlocks(uint8_t* to, int toPitch, const uint8_t* from, int fromPitch, int width, int height,
                                  uint8_t key) {
    for (int row = 0; row < height; ++row) copyRowKeyed(to + row * toPitch, from + row * fromPitch, width, key);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// With byte mask registers the key leaves its pixels out of the store itself: the destination is
// never read, and a row of up to 32 pixels is one load, one compare and one store. The load of
// a row's end is masked too, so nothing past the row is touched.
__attribute__((target("avx512bw,avx512vl"))) static void copyRowsKeyedMasked(uint8_t* to, int toPitch,
                                                                             const uint8_t* from, int fromPitch,
                                                                             int width, int height, uint8_t key) {
    constexpr int n = 32;
    const __m256i keys = _mm256_set1_epi8(char(key));
    const __mmask32 end = width % n == 0 ? ~__mmask32(0) : __mmask32((1u << (width % n)) - 1);
    const int lastStart = (width - 1) / n * n;
    for (int row = 0; row < height; ++row, to += toPitch, from += fromPitch) {
        for (int i = 0; i < lastStart; i += n) {
            const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
            _mm256_mask_storeu_epi8(to + i, _mm256_cmpneq_epi8_mask(s, keys), s);
        }
        const __m256i s = _mm256_maskz_loadu_epi8(end, from + lastStart);
        _mm256_mask_storeu_epi8(to + lastStart, _mm256_mask_cmpneq_epi8_mask(end, s, keys), s);
    }
}
#endif

using KeyedRowsCopy = void (*)(uint8_t*, int, const uint8_t*, int, int, int, uint8_t);

static const std::vector<KeyedRowsCopy>& keyedRowsCopies() {
    static const std::vector<KeyedRowsCopy> copies = [] {
        std::vector<KeyedRowsCopy> found{copyRowsKeyedInBlocks};
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl")) found.push_back(copyRowsKeyedMasked);
#endif
        return found;
    }();
    return copies;
}

static KeyedRowsCopy copyRowsKeyed = keyedRowsCopies().back();

int keyedCopyWays() { return int(keyedRowsCopies().size()); }

void useKeyedCopyWay(int way) {
    const auto& copies = keyedRowsCopies();
    copyRowsKeyed = copies[size_t(std::clamp(way, 0, int(copies.size()) - 1))];
}

int fastCopy(Surface* dst, int x, int y, Surface* src, const Rect& source, bool useColourKey) {
    if (!dst || !src) return DDERR_GENERIC;
    if (dst->lost || src->lost) return DDERR_SURFACELOST;
    if (dst->lockCount || src->lockCount) return DDERR_SURFACEBUSY;   // its memory is the locker's now
    if (!rectInside(*src, source.left, source.top, source.right, source.bottom)) return DDERR_INVALIDRECT;
    const int width = source.right - source.left, height = source.bottom - source.top;
    if (!rectInside(*dst, x, y, int64_t(x) + width, int64_t(y) + height)) return DDERR_INVALIDRECT;
    const uint8_t* from = src->pixels + source.top * src->pitch + source.left;
    int fromPitch = src->pitch;
    std::vector<uint8_t> staging;
    if (src == dst) {   // overlapping rectangles of one surface: copy through a staging area
        staging.resize(size_t(width) * size_t(height));
        copyRows(staging.data(), width, from, fromPitch, width, height);
        from = staging.data();
        fromPitch = width;
    }
    uint8_t* to = dst->pixels + y * dst->pitch + x;
    dst->blank = false;
    if (useColourKey)
        copyRowsKeyed(to, dst->pitch, from, fromPitch, width, height, uint8_t(src->colourKey));
    else
        copyRows(to, dst->pitch, from, fromPitch, width, height);
    return DD_OK;
}

int colourFill(Surface* dst, uint8_t index) {
    if (!dst) return DDERR_GENERIC;
    if (dst->lost) return DDERR_SURFACELOST;
    if (dst->lockCount) return DDERR_SURFACEBUSY;
    for (int row = 0; row < dst->height; ++row) std::memset(dst->pixels + row * dst->pitch, index, size_t(dst->width));
    dst->blank = index == 0;
    return DD_OK;
}

// Before any palette is made the drawing context works with the colour cube.
const Palette& colourCube() {
    static const Palette cube = [] { Palette p; fillColourCube(p); return p; }();
    return cube;
}

void writePixelColour(Surface* s, int x, int y, Colour c) {
    if (!pixelReadable(s, x, y) || c == CLR_INVALID) return;
    s->blank = false;
    s->pixels[y * s->pitch + x] = nearestPaletteIndex(activePalette(), c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The nearest colour by squared distance; the first of equally near entries wins.
uint8_t nearestPaletteIndex(const Palette& pal, int r, int g, int b) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& e = pal.entries[i];
        long dr = e.red - r, dg = e.green - g, db = e.blue - b;
        long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
            if (distance == 0) break;
        }
    }
    return uint8_t(best);
}

// As the drawing context writes it: the palette index its nearest-colour rule picks, read back
// through a lock. A surface that cannot be locked gives all bits set.
uint8_t matchColour(Surface* surface, Colour colour) {
    if (!surface || surface->lost) return 0xFF;
    if (colour == CLR_INVALID) return surface->pixels[0];
    return nearestPaletteIndex(activePalette(), colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

void setColourKey(Surface* surface, Colour colour) {
    if (surface) surface->colourKey = matchColour(surface, colour);
}
