// The SDL window shows a frame only where it differs from the last one shown or the window asks
// for it, drawn by the renderer or made into the window's pixels alike; the game's flips go on.
#include "../support/dummy_display.h"
#include "platform/backends.h"
#include "platform/display.h"
#include <SDL.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>

namespace {

enum class Change { Nothing, Pixel, Colour, PaletteFlags, WindowEvent };

struct Step {
    const char* what;
    Change change;
    Uint8 windowEvent;   // for Change::WindowEvent
    bool shown;
};

const Step steps[] = {
    {"the first frame", Change::Nothing, 0, true},
    {"the same frame", Change::Nothing, 0, false},
    {"one pixel changed", Change::Pixel, 0, true},
    {"a palette entry changed", Change::Colour, 0, true},
    {"only a palette entry's flags changed", Change::PaletteFlags, 0, false},
    {"the window uncovered", Change::WindowEvent, SDL_WINDOWEVENT_EXPOSED, true},
    {"the window resized", Change::WindowEvent, SDL_WINDOWEVENT_SIZE_CHANGED, true},
    {"the window shown again", Change::WindowEvent, SDL_WINDOWEVENT_RESTORED, true},
    {"the window moved", Change::WindowEvent, SDL_WINDOWEVENT_MOVED, false},
    {"the same frame at last", Change::Nothing, 0, false},
};

constexpr int PROBE_X = 100, PROBE_Y = 50;   // a 640 x 480 window shows the frame pixel for pixel
constexpr uint32_t MARKER = 0x123456;

uint32_t& windowPixel() {
    SDL_Surface* pixels = SDL_GetWindowSurface(sdlWindow());
    return static_cast<uint32_t*>(pixels->pixels)[PROBE_Y * pixels->pitch / 4 + PROBE_X];
}

uint32_t flipsSeen;
void countFlip(uint32_t) { ++flipsSeen; }

void pushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(sdlWindow());
    e.window.event = event;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Each step is flipped once with a marker put on the window first: a frame shown paints over
// it with the frame's colour, one not shown leaves it.
void playSteps(const char* path, bool throughRenderer) {
    startDummyDisplay(true);
    EXPECT_EQ(SDL_GetRenderer(sdlWindow()) != nullptr, throughRenderer) << path;
    SDL_Surface* pixels = SDL_GetWindowSurface(sdlWindow());
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(pixels->w, 640) << path;
    Surface* frame = createSurface(640, 480);
    static Palette palette{};
    palette.entries[0] = PaletteEntry{10, 20, 30, 0};
    palette.entries[5] = PaletteEntry{200, 100, 50, 0};
    uint32_t expected = 0x0A141E;
    setFlipHook(countFlip);
    flipsSeen = 0;
    for (const Step& step : steps) {
        switch (step.change) {
        case Change::Nothing: break;
        case Change::Pixel:
            frame->pixels[PROBE_Y * frame->pitch + PROBE_X] = 5;
            expected = 0xC86432;
            break;
        case Change::Colour:
            palette.entries[5] = PaletteEntry{0, 255, 0, 0};
            expected = 0x00FF00;
            break;
        case Change::PaletteFlags: palette.entries[5].flags = 4; break;
        case Change::WindowEvent: pushWindowEvent(step.windowEvent); break;
        }
        backendPumpEvents();
        windowPixel() = MARKER;
        const uint32_t shownBefore = sdlFramesShown(), flipsBefore = flipCount();
        backendPresent(frame, &palette);
        EXPECT_EQ(sdlFramesShown() - shownBefore, step.shown ? 1u : 0u) << path << ": " << step.what;
        EXPECT_EQ(windowPixel() & 0xFFFFFF, step.shown ? expected : MARKER) << path << ": " << step.what;
        EXPECT_EQ(flipCount() - flipsBefore, 1u) << path << ": " << step.what;
    }
    EXPECT_EQ(flipsSeen, sizeof steps / sizeof steps[0]) << path;
    setFlipHook(nullptr);
    releaseSurface(frame);
    stopBackend();
}

TEST(SdlFrames, AnUnchangedFrameIsNotShownAgainAndEveryChangeOrRedrawIs) {
    unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    playSteps("the window's pixels", false);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "1", 1);   // asked for: the renderer draws
    playSteps("the renderer", true);
    unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
}

// A lost display gives no frame: the window keeps what it has until it asks for a redraw; the
// frame after the loss is made whole again even where it is the same.
TEST(SdlFrames, ALostDisplayShowsTheLastFrameOnlyWhenAskedAndThenTheWholeFrame) {
    startDummyDisplay(true);
    Surface* frame = createSurface(640, 480);
    static Palette palette{};
    palette.entries[0] = PaletteEntry{10, 20, 30, 0};
    backendPresent(frame, &palette);
    uint32_t shown = sdlFramesShown();
    backendPresent(nullptr, &palette);
    EXPECT_EQ(sdlFramesShown(), shown);
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    backendPumpEvents();
    windowPixel() = MARKER;
    backendPresent(nullptr, &palette);
    EXPECT_EQ(sdlFramesShown(), shown + 1);
    EXPECT_EQ(windowPixel() & 0xFFFFFF, 0x0A141Eu);
    std::string error;
    ASSERT_TRUE(backendSetMode(640, 480, error)) << error;   // a new mode: nothing on the window is known
    windowPixel() = MARKER;
    backendPresent(frame, &palette);
    EXPECT_EQ(sdlFramesShown(), shown + 2);
    EXPECT_EQ(windowPixel() & 0xFFFFFF, 0x0A141Eu);
    releaseSurface(frame);
    stopBackend();
}

}  // namespace
