// How a frame is laid on the screen and when the next flip is due: the SDL backend's arithmetic,
// kept free of SDL so it can be checked without a display.
#pragma once
#include "platform/backend.h"
#include "platform/display.h"
#include <cstdint>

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
// Called after each flip at now: how long to sleep before the next flip.
uint64_t pauseAfterFlip(FlipPacer& pacer, uint64_t now);
