// Shared by the front-end tests: stand-in surfaces for the menus; pixels, the scratch directory,
// the headless clock and the whole game on a script come from the tests' support.
#pragma once
#include <cstdint>
#include "platform/display.h"
#include "../support/clock.h"
#include "../support/directories.h"
#include "../support/game_run.h"
#include "../support/script.h"
#include "../support/surfaces.h"

// Replaces the back buffer, the menu picture and the sprite sheet with blank test surfaces.
struct StandInSurfaces {
    StandInSurfaces();
    ~StandInSurfaces();
    Surface *savedBack, *savedMenu, *savedSprites, *savedPrimary;
};

// The centre of a rectangle: a point surely inside it.
inline int centreX(const Rect& r) { return (r.left + r.right) / 2; }
inline int centreY(const Rect& r) { return (r.top + r.bottom) / 2; }
