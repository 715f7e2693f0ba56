// The frame's place and filtering on the output, and the flip pacing.
#include "platform/presentation.h"
#include <algorithm>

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
uint64_t pauseAfterFlip(FlipPacer& pacer, uint64_t now) {
    if (!pacer.pacing) {
        pacer.quickFlips = now - pacer.lastFlip < pacer.interval / 2 ? pacer.quickFlips + 1 : 0;
        pacer.lastFlip = now;
        if (pacer.quickFlips < QUICK_FLIPS_BEFORE_PACING) return 0;
        pacer.pacing = true;
    }
    pacer.due = nextDue(pacer.due, now, pacer.interval);
    return pacer.due > now ? pacer.due - now : 0;
}
