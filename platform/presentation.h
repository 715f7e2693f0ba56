// How a frame is laid on the screen, when the next flip is due, what changed since the frame last
// shown and the picture made on the processor: the SDL backend's arithmetic, kept free of SDL so
// it can be checked without a display.
#pragma once
#include "platform/backend.h"
#include "platform/display.h"
#include <cstdint>
#include <vector>

// How a frame fills the output. A factor above 1 with linear filtering goes through an
// intermediate picture enlarged by that whole factor with nearest neighbour; the last step to
// the destination filters linearly where linear is set, else it copies the nearest pixel.
struct FrameLayout {
    int factor = 1;             // whole enlargement done first, by nearest neighbour
    Rect destination{};         // where the frame lands on the output; the rest stays black
    bool linear = false;
};
FrameLayout layOutFrame(ScaleMode mode, int frameWidth, int frameHeight, int outputWidth, int outputHeight);

// A window for a mode: the largest whole multiple of it that fits the usable desktop, or, where
// not even the mode itself fits (a 1024 × 768 match on a small laptop), the largest size of its
// shape that does, so no part of the picture (the health bars at its top) is off the screen.
struct WindowSize { int width, height; };
WindowSize windowSizeFor(int modeWidth, int modeHeight, int usableWidth, int usableHeight);

// The frame pixel under an output pixel, held inside the frame.
struct FramePoint { int x, y; };
FramePoint framePointAt(const FrameLayout& layout, int frameWidth, int frameHeight, int outputX, int outputY);
// The output pixel at the middle of a frame pixel: where the system pointer is put for it.
struct OutputPoint { int x, y; };
OutputPoint outputPointOf(const FrameLayout& layout, int frameWidth, int frameHeight, FramePoint at);

// Flip pacing where the renderer does not wait for the display. Times in microseconds.
struct FlipPacer {
    uint64_t interval = 0;      // one refresh of the display
    bool pacing = false;        // the flips sleep to the display's rate themselves
    uint64_t due = 0;           // when the last paced flip was due
    uint64_t lastFlip = 0;
    int quickFlips = 0;         // flips in a row that came back within half a refresh
};
constexpr int QUICK_FLIPS_BEFORE_PACING = 30;
// Called after each flip at now: how long to sleep before the next flip. A flip that showed
// nothing new (shown false) did not wait for the display, so it always sleeps to the next refresh.
uint64_t pauseAfterFlip(FlipPacer& pacer, uint64_t now, bool shown = true);

// ---- what changed since the frame last shown
struct Span { int row, first, end; };   // columns first to end (exclusive) of one frame row
struct FrameChanges {
    bool whole = false;          // the whole frame is to be shown: nothing shown yet, other colours or size
    std::vector<Span> spans;     // otherwise the parts of rows that changed, rows in order
    bool any() const { return whole || !spans.empty(); }
};
// The frame last shown, kept to tell which parts of the next one differ.
struct ShownFrame {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    PaletteEntry colours[256] = {};
    bool valid = false;          // cleared where what is on the screen may no longer be that frame
};
// Compares frame and palette with those shown last and keeps them as the ones shown.
FrameChanges takeFrameChanges(ShownFrame& shown, const Surface& frame, const Palette& palette);

// ---- the picture made on the processor, where the display is drawn in software anyway: each
// output pixel takes up to two frame pixels across and two down, with the weights a renderer's
// linear filter gives them (through the whole-factor enlargement), or the nearest one.
struct Tap {
    int first, second;   // frame pixels
    int weight;          // of the second, in 256ths
};
struct ScaleAxis {
    std::vector<Tap> taps;                  // for each output pixel of the destination
    std::vector<int> reachFirst, reachEnd;  // for each frame pixel: the destination pixels that take it
};
struct FrameScaler {
    FrameLayout layout;
    int frameWidth = 0, frameHeight = 0, outputWidth = 0, outputHeight = 0;
    ScaleAxis across, down;
};
FrameScaler makeFrameScaler(ScaleMode mode, int frameWidth, int frameHeight, int outputWidth, int outputHeight);
// The whole output from the frame's colours (frameWidth 0xAARRGGBB pixels a row), bars black.
void composeWhole(const FrameScaler& scaler, const uint32_t* colours, uint32_t* out, int outPitchPixels);
// The output pixels that the changed spans reach (the whole destination where they cover much of
// the frame); gives the output rectangles written, at most one for each band of output rows.
std::vector<Rect> composeChanges(const FrameScaler& scaler, const std::vector<Span>& spans, const uint32_t* colours,
                                 uint32_t* out, int outPitchPixels);
