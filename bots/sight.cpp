// What a computer player sees: its own camera's view of the level picture and of what is in it.
#include "bots/brain.h"
#include "match/match.h"
#include "game/settings.h"
#include "game/pictures.h"
#include "platform/display.h"
#include "weapons/weapons.h"
#include <algorithm>

static Sight sightAt(int left, int top) {
    const int height = playerCount == 2 ? screenHeight : screenHeight / 2;
    return {left, top, left + screenWidth / 2, top + height};
}

Sight sightOf(int p) { return sightAt(cameraX[p], cameraY[p]); }

Sight sightFrom(double x, double y) {
    const CameraSpot spot = cameraFor(x, y);
    return sightAt(spot.x, spot.y);
}

bool boxInSight(const Sight& s, double x, double y, int w, int h) {
    return x + w > s.left && x < s.right && y + h > s.top && y < s.bottom;
}

// Whether the level picture may be read straight at every point of the box, right and bottom
// inclusive: all of it in sight, in the level and in the picture.
static bool readableInSight(const Sight& s, const Surface* level, int left, int top, int right, int bottom) {
    return level && level->pixels && !level->lost && left >= std::max(s.left, 0) && top >= std::max(s.top, 0) &&
           right < std::min({s.right, levelWidth, level->width}) && bottom < std::min({s.bottom, levelHeight, level->height});
}

// The box the probes lie in, right and bottom inclusive.
struct ProbeBounds { int left, top, right, bottom; };
static constexpr ProbeBounds probeBounds = [] {
    ProbeBounds b{terrainProbes[0].x, terrainProbes[0].y, terrainProbes[0].x, terrainProbes[0].y};
    for (const ProjectileProbe& point : terrainProbes)
        b = {std::min(b.left, point.x), std::min(b.top, point.y), std::max(b.right, point.x), std::max(b.bottom, point.y)};
    return b;
}();

bool probesSolidInSight(const Sight& s, int x, int y) {
    const Surface* level = levelSurface;
    const ProbeBounds& b = probeBounds;
    if (!readableInSight(s, level, x + b.left, y + b.top, x + b.right, y + b.bottom)) {
        for (const ProjectileProbe& point : terrainProbes)
            if (solidInSight(s, x + point.x, y + point.y)) return true;
        return false;
    }
    for (const ProjectileProbe& point : terrainProbes)
        if (level->pixels[(y + point.y) * level->pitch + x + point.x] != levelAirColour[levelNumber]) return true;
    return false;
}

bool solidInSight(const Sight& s, int x, int y) {
    if (x < 0 || y < 0 || x >= levelWidth || y >= levelHeight) return true;
    if (x < s.left || x >= s.right || y < s.top || y >= s.bottom) return false;
    const Surface* level = levelSurface;
    if (!level || !level->pixels || level->lost || x >= level->width || y >= level->height) return false;
    return level->pixels[y * level->pitch + x] != levelAirColour[levelNumber];
}
