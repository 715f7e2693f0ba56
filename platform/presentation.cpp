// The frame's place and filtering on the output, and the flip pacing.
#include "platform/presentation.h"
#include <algorithm>
#include <climits>
#include <cstring>
#include <numeric>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The largest rectangle of the frame's aspect that fits the output, centred.
static Rect fitted(int frameWidth, int frameHeight, int outputWidth, int outputHeight) {
    int width = outputWidth, height = outputHeight;
    if (int64_t(outputWidth) * frameHeight <= int64_t(outputHeight) * frameWidth)
        height = int((int64_t(frameHeight) * outputWidth + frameWidth / 2) / frameWidth);
    else
        width = int((int64_t(frameWidth) * outputHeight + frameHeight / 2) / frameHeight);
    const int left = (outputWidth - width) / 2, top = (outputHeight - height) / 2;
    return Rect{left, top, left + width, top + height};
}

static Rect centred(int width, int height, int outputWidth, int outputHeight) {
    const int left = (outputWidth - width) / 2, top = (outputHeight - height) / 2;
    return Rect{left, top, left + width, top + height};
}

// A frame larger than the output is always shrunk with linear filtering: dropping whole rows
// and columns makes thin strokes and small digits unreadable.
FrameLayout layOutFrame(ScaleMode mode, int frameWidth, int frameHeight, int outputWidth, int outputHeight) {
    const int whole = std::min(outputWidth / frameWidth, outputHeight / frameHeight);
    const Rect fit = fitted(frameWidth, frameHeight, outputWidth, outputHeight);
    FrameLayout layout;
    if (whole < 1) {
        layout.destination = fit;
        layout.linear = true;
        return layout;
    }
    switch (mode) {
    case ScaleMode::Sharp:
        layout.factor = whole;
        layout.destination = fit;
        layout.linear = fit.right - fit.left != frameWidth * whole || fit.bottom - fit.top != frameHeight * whole;
        break;
    case ScaleMode::Integer:
        layout.factor = whole;
        layout.destination = centred(frameWidth * whole, frameHeight * whole, outputWidth, outputHeight);
        break;
    case ScaleMode::Nearest: layout.destination = fit; break;
    }
    return layout;
}

WindowSize windowSizeFor(int modeWidth, int modeHeight, int usableWidth, int usableHeight) {
    if (usableWidth < 1 || usableHeight < 1) return {modeWidth, modeHeight};
    const int whole = std::min(usableWidth / modeWidth, usableHeight / modeHeight);
    if (whole >= 1) return {modeWidth * whole, modeHeight * whole};
    const Rect fit = fitted(modeWidth, modeHeight, usableWidth, usableHeight);
    return {fit.right - fit.left, fit.bottom - fit.top};
}

FramePoint framePointAt(const FrameLayout& layout, int frameWidth, int frameHeight, int outputX, int outputY) {
    const Rect& d = layout.destination;
    const int64_t width = std::max(1, d.right - d.left), height = std::max(1, d.bottom - d.top);
    auto along = [](int offset, int64_t span, int size) {
        return int(std::clamp<int64_t>(int64_t(offset) * size / span, 0, size - 1));
    };
    return FramePoint{along(outputX - d.left, width, frameWidth), along(outputY - d.top, height, frameHeight)};
}

OutputPoint outputPointOf(const FrameLayout& layout, int frameWidth, int frameHeight, FramePoint at) {
    const Rect& d = layout.destination;
    auto along = [](int start, int span, int index, int size) {
        return start + int((int64_t(2 * index + 1) * span) / (2 * int64_t(std::max(1, size))));
    };
    return OutputPoint{along(d.left, d.right - d.left, at.x, frameWidth), along(d.top, d.bottom - d.top, at.y, frameHeight)};
}

// The next flip is due one refresh after the last one was due, so the rounding of the sleeps
// never adds up; a flip more than a refresh late starts afresh rather than hurrying to catch up.
static uint64_t nextDue(uint64_t lastDue, uint64_t now, uint64_t interval) {
    const uint64_t due = lastDue + interval;
    return now > due + interval ? now : due;
}

// A renderer may promise to wait for the display and not do it (a virtual display, some
// drivers): flips that keep coming back sooner than half a refresh show it, and pacing takes over.
// A flip that showed nothing is due one refresh after the last flip, shown or not.
uint64_t pauseAfterFlip(FlipPacer& pacer, uint64_t now, bool shown) {
    if (!pacer.pacing && shown) {
        pacer.quickFlips = now - pacer.lastFlip < pacer.interval / 2 ? pacer.quickFlips + 1 : 0;
        pacer.lastFlip = now;
        if (pacer.quickFlips < QUICK_FLIPS_BEFORE_PACING) return 0;
        pacer.pacing = true;
    }
    const uint64_t lastDue = pacer.pacing ? pacer.due : std::max(pacer.due, pacer.lastFlip);
    pacer.due = nextDue(lastDue, now, pacer.interval);
    return pacer.due > now ? pacer.due - now : 0;
}

// ---- what changed

constexpr int SPAN_GAP = 8;   // changed pixels at most this far apart are one span

static uint64_t eightPixels(const uint8_t* at) {
    uint64_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

static void addRowSpans(std::vector<Span>& spans, int row, const uint8_t* now, const uint8_t* was, int width) {
    int x = 0;
    for (;;) {
        while (x + 8 <= width && eightPixels(now + x) == eightPixels(was + x)) x += 8;
        while (x < width && now[x] == was[x]) ++x;
        if (x == width) return;
        Span span{row, x, x + 1};
        for (++x; x < width && x - span.end <= SPAN_GAP; ++x)
            if (now[x] != was[x]) span.end = x + 1;
        spans.push_back(span);
    }
}

static bool sameColours(const PaletteEntry (&was)[256], const Palette& now) {
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry &a = was[i], &b = now.entries[i];
        if (a.red != b.red || a.green != b.green || a.blue != b.blue) return false;
    }
    return true;
}

FrameChanges takeFrameChanges(ShownFrame& shown, const Surface& frame, const Palette& palette) {
    FrameChanges changes;
    const int width = frame.width, height = frame.height;
    changes.whole = !shown.valid || shown.width != width || shown.height != height || !sameColours(shown.colours, palette);
    if (changes.whole) {
        shown.width = width;
        shown.height = height;
        shown.pixels.resize(size_t(width) * size_t(height));
        for (int i = 0; i < 256; ++i) shown.colours[i] = PaletteEntry{palette.entries[i].red, palette.entries[i].green, palette.entries[i].blue, 0};
        shown.valid = true;
    }
    for (int y = 0; y < height; ++y) {
        const uint8_t* now = frame.pixels + size_t(y) * size_t(frame.pitch);
        uint8_t* was = shown.pixels.data() + size_t(y) * size_t(width);
        if (!changes.whole) {
            if (std::memcmp(now, was, size_t(width)) == 0) continue;
            addRowSpans(changes.spans, y, now, was, width);
        }
        std::memcpy(was, now, size_t(width));
    }
    return changes;
}

// ---- the picture made on the processor

// Output pixel i of length samples the (enlarged) frame at its middle. Linear filtering weighs the
// two texels around that place, whose centres lie half a texel in, in the nearest 256th as a
// renderer's filter does; nearest takes the texel the place falls in. Texels past the edge are
// the edge's.
static ScaleAxis scaleAxis(int frameSize, int start, int length, int factor, bool linear) {
    ScaleAxis axis;
    const int divisor = linear ? factor : 1;
    const int64_t texels = int64_t(frameSize) * divisor, span = 2 * int64_t(std::max(1, length));
    auto frameOf = [&](int64_t texel) { return int(std::clamp<int64_t>(texel, 0, texels - 1) / divisor); };
    for (int i = 0; i < length; ++i) {
        Tap tap{};
        if (linear) {
            const int64_t at = (int64_t(2 * i + 1) * texels * 512 + span) / (2 * span) - 128;
            tap = Tap{frameOf(at >> 8), frameOf((at >> 8) + 1), int(at & 255)};
        } else {
            const int texel = frameOf(int64_t(2 * i + 1) * texels / span);
            tap = Tap{texel, texel, 0};
        }
        if (tap.first == tap.second) tap.weight = 0;
        axis.taps.push_back(tap);
    }
    axis.reachFirst.assign(size_t(frameSize), INT_MAX);
    axis.reachEnd.assign(size_t(frameSize), INT_MIN);
    auto reaches = [&](int pixel, int output) {
        axis.reachFirst[size_t(pixel)] = std::min(axis.reachFirst[size_t(pixel)], output);
        axis.reachEnd[size_t(pixel)] = std::max(axis.reachEnd[size_t(pixel)], output + 1);
    };
    for (int i = 0; i < length; ++i) {
        reaches(axis.taps[size_t(i)].first, start + i);
        if (axis.taps[size_t(i)].weight) reaches(axis.taps[size_t(i)].second, start + i);
    }
    return axis;
}

FrameScaler makeFrameScaler(ScaleMode mode, int frameWidth, int frameHeight, int outputWidth, int outputHeight) {
    FrameScaler scaler;
    scaler.layout = layOutFrame(mode, frameWidth, frameHeight, outputWidth, outputHeight);
    scaler.frameWidth = frameWidth;
    scaler.frameHeight = frameHeight;
    scaler.outputWidth = outputWidth;
    scaler.outputHeight = outputHeight;
    const Rect& d = scaler.layout.destination;
    scaler.across = scaleAxis(frameWidth, d.left, d.right - d.left, scaler.layout.factor, scaler.layout.linear);
    scaler.down = scaleAxis(frameHeight, d.top, d.bottom - d.top, scaler.layout.factor, scaler.layout.linear);
    return scaler;
}

// weight 256ths of b and the rest of a, rounded to the nearest, channel by channel: red and blue
// together, then green.
static uint32_t mix(uint32_t a, uint32_t b, int weight) {
    if (weight == 0) return a;
    const uint32_t keep = 256 - uint32_t(weight), take = uint32_t(weight);
    const uint32_t redBlue = (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * take + 0x800080u) >> 8) & 0xFF00FFu;
    const uint32_t green = (((a & 0xFF00u) * keep + (b & 0xFF00u) * take + 0x8000u) >> 8) & 0xFF00u;
    return 0xFF000000u | redBlue | green;
}

// Two filtered rows mixed down, four pixels at a time where the processor has SSE2.
static void mixRows(const uint32_t* upper, const uint32_t* lower, int weight, uint32_t* to, int width) {
    int x = 0;
#ifdef __SSE2__
    const __m128i keep = _mm_set1_epi16(int16_t(256 - weight)), take = _mm_set1_epi16(int16_t(weight));
    const __m128i half = _mm_set1_epi16(128), zero = _mm_setzero_si128();
    auto mixed = [&](__m128i a, __m128i b) {   // eight channels of 16 bits: a * keep + b * take fits
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a, keep), _mm_mullo_epi16(b, take)), half), 8);
    };
    for (; x + 4 <= width; x += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + x));
        const __m128i low = mixed(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
        const __m128i high = mixed(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_packus_epi16(low, high));
    }
#endif
    for (; x < width; ++x) to[x] = mix(upper[x], lower[x], weight);
}

// One frame row filtered across, for the output columns of area: kept while output rows below
// take the same frame row (two to four of them at the usual sizes).
struct FilteredRow {
    int row = -1;
    std::vector<uint32_t> pixels;
};

static const uint32_t* filteredRow(FilteredRow& kept, const FrameScaler& scaler, const Rect& area, int row,
                                   const uint32_t* colours) {
    if (kept.row == row) return kept.pixels.data();
    kept.row = row;
    kept.pixels.resize(size_t(area.right - area.left));
    const Tap* across = scaler.across.taps.data() + (area.left - scaler.layout.destination.left);
    const uint32_t* from = colours + size_t(row) * size_t(scaler.frameWidth);
    for (size_t x = 0; x < kept.pixels.size(); ++x) kept.pixels[x] = mix(from[across[x].first], from[across[x].second], across[x].weight);
    return kept.pixels.data();
}

// The output pixels of area, which lies inside the destination: each output row mixes the two
// frame rows it takes, each filtered across first, as the renderer's filter does.
static void composeArea(const FrameScaler& scaler, const Rect& area, const uint32_t* colours, uint32_t* out,
                        int outPitchPixels) {
    FilteredRow kept[2];
    const int width = area.right - area.left;
    for (int y = area.top; y < area.bottom; ++y) {
        const Tap& down = scaler.down.taps[size_t(y - scaler.layout.destination.top)];
        // The row kept for the lower tap becomes the next upper one; the other slot takes the new row.
        FilteredRow& upperSlot = kept[1].row == down.first ? kept[1] : kept[0];
        FilteredRow& lowerSlot = &upperSlot == &kept[0] ? kept[1] : kept[0];
        const uint32_t* upper = filteredRow(upperSlot, scaler, area, down.first, colours);
        uint32_t* to = out + size_t(y) * size_t(outPitchPixels) + area.left;
        if (!down.weight) {
            std::copy(upper, upper + width, to);
            continue;
        }
        const uint32_t* lower = filteredRow(lowerSlot, scaler, area, down.second, colours);
        mixRows(upper, lower, down.weight, to, width);
    }
}

void composeWhole(const FrameScaler& scaler, const uint32_t* colours, uint32_t* out, int outPitchPixels) {
    const Rect& d = scaler.layout.destination;
    for (int y = 0; y < scaler.outputHeight; ++y) {
        uint32_t* row = out + size_t(y) * size_t(outPitchPixels);
        const bool inside = d.top <= y && y < d.bottom;
        std::fill(row, row + (inside ? d.left : scaler.outputWidth), 0xFF000000u);
        if (inside) std::fill(row + d.right, row + scaler.outputWidth, 0xFF000000u);
    }
    composeArea(scaler, d, colours, out, outPitchPixels);
}

constexpr int UPDATE_BAND = 32;   // output rows whose changes go to the window as one rectangle
constexpr int WHOLE_BEYOND = 4;   // changes over more than a quarter of the frame: the picture is made whole

// Changes over much of the frame (a match scrolling) are made at once: their parts would overlap.
static bool changesMostly(const FrameScaler& scaler, const std::vector<Span>& spans) {
    int64_t changed = 0;
    for (const Span& span : spans) changed += span.end - span.first;
    return changed * WHOLE_BEYOND > int64_t(scaler.frameWidth) * scaler.frameHeight;
}

using Columns = std::pair<int, int>;   // output columns first to second (exclusive)

// For each frame row, the output columns its spans reach, in order and merged: reach[rowReach[r]]
// up to reach[rowReach[r + 1]]. Spans come in order, and so do the columns they reach.
static void reachOfRows(const FrameScaler& scaler, const std::vector<Span>& spans, std::vector<Columns>& reach,
                        std::vector<size_t>& rowReach) {
    rowReach.assign(size_t(scaler.frameHeight) + 1, 0);
    size_t next = 0;
    for (int row = 0; row < scaler.frameHeight; ++row) {
        rowReach[size_t(row)] = reach.size();
        for (; next < spans.size() && spans[next].row == row; ++next) {
            int left = INT_MAX, right = INT_MIN;
            for (int x = spans[next].first; x < spans[next].end; ++x) {
                left = std::min(left, scaler.across.reachFirst[size_t(x)]);
                right = std::max(right, scaler.across.reachEnd[size_t(x)]);
            }
            if (left >= right) continue;   // pixels that shrinking leaves out
            if (reach.size() > rowReach[size_t(row)] && left <= reach.back().second)
                reach.back().second = std::max(reach.back().second, right);
            else
                reach.emplace_back(left, right);
        }
    }
    rowReach[size_t(scaler.frameHeight)] = reach.size();
}

// Output pixels left to right of row y, each its own: the same mixes as composeArea's.
static void composeSegment(const FrameScaler& scaler, int y, int left, int right, const uint32_t* colours, uint32_t* out,
                           int outPitchPixels) {
    const Rect& d = scaler.layout.destination;
    const Tap& down = scaler.down.taps[size_t(y - d.top)];
    const uint32_t* upper = colours + size_t(down.first) * size_t(scaler.frameWidth);
    const uint32_t* lower = colours + size_t(down.second) * size_t(scaler.frameWidth);
    const Tap* across = scaler.across.taps.data() - d.left;
    uint32_t* to = out + size_t(y) * size_t(outPitchPixels);
    for (int x = left; x < right; ++x) {
        const Tap& a = across[x];
        const uint32_t top = mix(upper[a.first], upper[a.second], a.weight);
        to[x] = down.weight ? mix(top, mix(lower[a.first], lower[a.second], a.weight), down.weight) : top;
    }
}

// Row by row of the output, the columns that the changes of the frame rows it takes reach: each
// output pixel is made once however many changes reach it.
std::vector<Rect> composeChanges(const FrameScaler& scaler, const std::vector<Span>& spans, const uint32_t* colours,
                                 uint32_t* out, int outPitchPixels) {
    const Rect& d = scaler.layout.destination;
    if (changesMostly(scaler, spans)) {
        composeArea(scaler, d, colours, out, outPitchPixels);
        return {d};
    }
    std::vector<Columns> reach;
    std::vector<size_t> rowReach;
    reachOfRows(scaler, spans, reach, rowReach);
    std::vector<Rect> bands(size_t((scaler.outputHeight + UPDATE_BAND - 1) / UPDATE_BAND), Rect{INT_MAX, INT_MAX, INT_MIN, INT_MIN});
    auto compose = [&](int y, const Columns& run) {
        composeSegment(scaler, y, run.first, run.second, colours, out, outPitchPixels);
        Rect& b = bands[size_t(y / UPDATE_BAND)];
        b = Rect{std::min(b.left, run.first), std::min(b.top, y), std::max(b.right, run.second), std::max(b.bottom, y + 1)};
    };
    for (int y = d.top; y < d.bottom; ++y) {
        const Tap& down = scaler.down.taps[size_t(y - d.top)];
        const Columns *upper = reach.data() + rowReach[size_t(down.first)], *upperEnd = reach.data() + rowReach[size_t(down.first) + 1];
        const Columns *lower = reach.data() + rowReach[size_t(down.second)], *lowerEnd = reach.data() + rowReach[size_t(down.second) + 1];
        if (!down.weight) lower = lowerEnd;
        if (upper == upperEnd && lower == lowerEnd) continue;
        // The two rows' columns merged in order, runs that touch made one.
        Columns run{INT_MIN, INT_MIN};
        while (upper != upperEnd || lower != lowerEnd) {
            const Columns& next = lower == lowerEnd || (upper != upperEnd && upper->first <= lower->first) ? *upper++ : *lower++;
            if (next.first <= run.second) {
                run.second = std::max(run.second, next.second);
                continue;
            }
            if (run.first < run.second) compose(y, run);
            run = next;
        }
        compose(y, run);
    }
    std::vector<Rect> written;
    for (const Rect& b : bands)
        if (b.left < b.right) written.push_back(b);
    return written;
}
