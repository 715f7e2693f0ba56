// The game's 256 colours: black air, ramps for every material, the menu text colours, white.
#include "tools/assetgen/assetgen.h"
#include <algorithm>
#include <cmath>

PaletteColour gamePalette[256];

struct RampStops {
    uint8_t first, count;
    PaletteColour stops[5];
    int stopCount;
};

// Each ramp runs from its darkest to its lightest colour through a few stops.
static constexpr RampStops ramps[RAMP_COUNT] = {
    /* grey    */ {1, 16, {{14, 14, 18}, {70, 70, 78}, {150, 150, 158}, {238, 238, 242}}, 4},
    /* rock    */ {17, 16, {{22, 20, 28}, {64, 60, 70}, {118, 110, 110}, {176, 168, 156}, {222, 216, 200}}, 5},
    /* earth   */ {33, 16, {{30, 16, 10}, {86, 50, 26}, {150, 96, 52}, {206, 158, 100}, {236, 206, 150}}, 5},
    /* snow    */ {49, 16, {{28, 36, 72}, {78, 104, 160}, {150, 182, 226}, {214, 232, 250}, {246, 250, 254}}, 5},
    /* red     */ {65, 16, {{44, 4, 10}, {128, 14, 22}, {206, 44, 36}, {250, 120, 90}, {255, 206, 180}}, 5},
    /* purple  */ {81, 16, {{26, 8, 44}, {76, 28, 118}, {140, 70, 196}, {200, 140, 240}, {240, 210, 255}}, 5},
    /* foliage */ {97, 16, {{8, 26, 10}, {26, 78, 24}, {72, 142, 36}, {150, 208, 70}, {220, 244, 150}}, 5},
    /* skin    */ {113, 16, {{56, 26, 16}, {130, 72, 44}, {204, 136, 96}, {240, 190, 150}, {255, 232, 206}}, 5},
    /* metal   */ {129, 16, {{18, 22, 32}, {56, 66, 84}, {112, 126, 146}, {176, 190, 206}, {240, 244, 250}}, 5},
    /* fire    */ {145, 16, {{70, 10, 2}, {176, 36, 4}, {244, 120, 10}, {255, 210, 60}, {255, 252, 210}}, 5},
    /* water   */ {161, 16, {{6, 14, 56}, {18, 56, 140}, {44, 120, 214}, {120, 192, 246}, {210, 240, 255}}, 5},
    /* wood    */ {177, 16, {{40, 22, 10}, {102, 62, 28}, {168, 116, 58}, {216, 170, 102}, {246, 222, 160}}, 5},
    /* blood   */ {197, 16, {{36, 0, 6}, {104, 2, 12}, {176, 16, 20}, {230, 70, 60}, {255, 150, 140}}, 5},
    /* slime   */ {213, 16, {{8, 32, 12}, {28, 100, 34}, {84, 186, 56}, {170, 236, 90}, {230, 255, 180}}, 5},
    /* ghost   */ {229, 8, {{70, 70, 116}, {140, 140, 196}, {200, 200, 238}, {246, 246, 255}}, 4},
    /* night   */ {242, 13, {{4, 6, 22}, {12, 18, 48}, {30, 36, 84}, {64, 56, 110}, {104, 84, 136}}, 5},
};

// Each ramp's palette indexes, in order from its first, passing over the rope's own entries so
// that nothing else is ever drawn in the rope's colours.
static uint8_t rampIndexes[RAMP_COUNT][16];

static bool isRopeIndex(int i) {
    for (uint8_t r : ropeIndexes)
        if (r == i) return true;
    return false;
}

// The menu's text colours, so the texts the game draws keep their exact shades.
static constexpr PaletteColour textColours[] = {
    {255, 200, 0}, {255, 255, 100}, {230, 140, 0}, {255, 255, 20}, {220, 180, 0}};
static constexpr uint8_t FIRST_TEXT_COLOUR = 237;

static PaletteColour mix(PaletteColour a, PaletteColour b, double t) {
    auto channel = [t](int x, int y) { return uint8_t(std::lround(x + (y - x) * t)); };
    return {channel(a.red, b.red), channel(a.green, b.green), channel(a.blue, b.blue)};
}

void buildPalette() {
    gamePalette[AIR_INDEX] = {0, 0, 0};
    for (int ramp = 0; ramp < RAMP_COUNT; ++ramp) {
        const RampStops& r = ramps[ramp];
        int index = r.first;
        for (int i = 0; i < r.count; ++i, ++index) {
            while (isRopeIndex(index)) ++index;
            const double along = double(i) / (r.count - 1) * (r.stopCount - 1);
            const int stop = std::min(int(along), r.stopCount - 2);
            gamePalette[index] = mix(r.stops[stop], r.stops[stop + 1], along - stop);
            rampIndexes[ramp][i] = uint8_t(index);
        }
    }
    for (int i = 0; i < int(std::size(textColours)); ++i) gamePalette[FIRST_TEXT_COLOUR + i] = textColours[i];
    for (int i = 0; i < 4; ++i) gamePalette[ropeIndexes[i]] = ropeColours[i];
    gamePalette[WHITE_INDEX] = {255, 255, 255};
}

uint8_t shade(Ramp ramp, double t) {
    const RampStops& r = ramps[ramp];
    return rampIndexes[ramp][std::lround(std::clamp(t, 0.0, 1.0) * (r.count - 1))];
}

// 4 x 4 ordered dither: smooth gradients out of sixteen shades.
static constexpr double bayer[4][4] = {
    {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

uint8_t shadeDithered(Ramp ramp, double t, int x, int y) {
    const RampStops& r = ramps[ramp];
    const double scaled = std::clamp(t, 0.0, 1.0) * (r.count - 1);
    const double threshold = (bayer[y & 3][x & 3] + 0.5) / 16.0;
    int step = int(scaled);
    if (scaled - step > threshold) ++step;
    return rampIndexes[ramp][std::min(step, r.count - 1)];
}

double rampPosition(uint8_t index) {
    for (int r = 0; r < RAMP_COUNT; ++r)
        for (int i = 0; i < ramps[r].count; ++i)
            if (rampIndexes[r][i] == index) return double(i) / (ramps[r].count - 1);
    return 1.0;
}
