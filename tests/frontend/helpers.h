// Shared by the front-end tests: a scratch working directory, stand-in surfaces for the menus,
// and a way to run the whole game on a script.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "platform/display.h"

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

// The whole program on the headless runner, in a scratch directory of its own.
struct GameRun {
    explicit GameRun(const std::string& script, const std::vector<uint8_t>* confDat = nullptr);
    ~GameRun();   // keeps the run's folder when the test failed, for a look at its dumps
    int exitCode = -1;
    std::filesystem::path directory;
    nlohmann::json dump(const std::string& name) const;
    std::vector<uint8_t> confDat() const;   // empty when there is none
    bool hasDump(const std::string& name) const;
};

// The centre of a rectangle: a point surely inside it.
inline int centreX(const Rect& r) { return (r.left + r.right) / 2; }
inline int centreY(const Rect& r) { return (r.top + r.bottom) / 2; }
