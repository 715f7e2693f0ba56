// Shared by the front-end tests: a scratch working directory, stand-in surfaces for the menus,
// and the whole game on a script (the shared GameRun).
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "platform/display.h"
#include "../support/game_run.h"

// Runs a test in a fresh temporary working directory, so no conf.dat lands in the source tree.
struct ScratchDirectory {
    ScratchDirectory();
    ~ScratchDirectory();
    std::filesystem::path path, previous;
};

// Replaces the back buffer, the menu picture and the sprite sheet with blank test surfaces.
struct StandInSurfaces {
    StandInSurfaces();
    ~StandInSurfaces();
    Surface *savedBack, *savedMenu, *savedSprites, *savedPrimary;
};

uint8_t pixelAt(const Surface* s, int x, int y);
void fillRect(Surface* s, const Rect& r, uint8_t index);
void advanceClock(uint32_t milliseconds);   // through one flip of the headless clock

// The centre of a rectangle: a point surely inside it.
inline int centreX(const Rect& r) { return (r.left + r.right) / 2; }
inline int centreY(const Rect& r) { return (r.top + r.bottom) / 2; }
