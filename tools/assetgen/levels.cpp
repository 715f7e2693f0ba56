// The three levels: a cave, a land of giant mushrooms and a snowy mountain land. Each is first
// planned as a map of materials (0 = air), then textured and shaded from its distances to air.
#include "tools/assetgen/assetgen.h"
#include "match/match.h"
#include <algorithm>
#include <cstddef>
#include <cmath>

enum Material : uint8_t { AIR, ROCK, EARTH, STEM, RED_CAP, PURPLE_CAP, SHELF, SNOW_ROCK, ICE, CRYSTAL };

struct LevelMap {
    int width, height;
    std::vector<uint8_t> material;
    std::vector<float> openness;      // carving field: how far inside a carved space a pixel is
    std::vector<uint8_t> light;       // shaped lighting of drawn bodies (stems, caps), 128 = none
};

static LevelMap makeMap(int width, int height, Material fill) {
    LevelMap m{width, height, std::vector<uint8_t>(size_t(width) * height, fill), std::vector<float>(size_t(width) * height, 0.f),
               std::vector<uint8_t>(size_t(width) * height, 128)};
    return m;
}
static uint8_t& cellAt(LevelMap& m, int x, int y) { return m.material[size_t(y) * m.width + x]; }
static void paint(LevelMap& m, int x, int y, Material v, double light) {
    cellAt(m, x, y) = v;
    m.light[size_t(y) * m.width + x] = uint8_t(std::clamp(light, 0.0, 1.0) * 255);
}
static bool inside(const LevelMap& m, int x, int y) { return x >= 0 && y >= 0 && x < m.width && y < m.height; }

// Raises the carving field inside a soft disk; the later threshold turns it into air.
static void carveDisk(LevelMap& m, double cx, double cy, double rx, double ry) {
    for (int y = std::max(0, int(cy - ry)); y <= std::min(m.height - 1, int(cy + ry)); ++y)
        for (int x = std::max(0, int(cx - rx)); x <= std::min(m.width - 1, int(cx + rx)); ++x) {
            const double d = std::hypot((x - cx) / rx, (y - cy) / ry);
            if (d >= 1) continue;
            float& f = m.openness[size_t(y) * m.width + x];
            f = std::max(f, float(1 - d));
        }
}

// A winding tunnel between two points, wide enough for a player everywhere.
static void carveTunnel(LevelMap& m, Vec a, Vec b, double radius, uint32_t seed) {
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const double nx = -(b.y - a.y) / length, ny = (b.x - a.x) / length;
    for (double s = 0; s <= length; s += 10) {
        const double t = s / length;
        const double wander = (fractalNoise(t * 3, 0.5, seed, 2) - 0.5) * std::min(260.0, length * 0.35) * std::sin(t * 3.14159);
        const double r = radius * (0.9 + 0.35 * fractalNoise(t * 5, 2.5, seed + 1, 2));
        carveDisk(m, a.x + (b.x - a.x) * t + nx * wander, a.y + (b.y - a.y) * t + ny * wander, r, r * 0.9);
    }
}

// Carved spaces become air where the field, roughened by noise, passes the threshold.
static void applyCarving(LevelMap& m, uint32_t seed) {
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            const float f = m.openness[size_t(y) * m.width + x];
            if (f <= 0) continue;
            const double rough = (fractalNoise(x / 70.0, y / 70.0, seed, 3) - 0.5) * 0.3 +
                                 (valueNoise(x / 9.0, y / 9.0, seed + 9) - 0.5) * 0.05;
            if (f + rough > 0.33) cellAt(m, x, y) = AIR;
        }
}

static void fillBox(LevelMap& m, int left, int top, int right, int bottom, Material v) {
    for (int y = std::max(0, top); y < std::min(m.height, bottom); ++y)
        for (int x = std::max(0, left); x < std::min(m.width, right); ++x) cellAt(m, x, y) = v;
}

static void fillBlob(LevelMap& m, double cx, double cy, double rx, double ry, Material v, uint32_t seed) {
    for (int y = std::max(0, int(cy - ry * 1.3)); y <= std::min(m.height - 1, int(cy + ry * 1.3)); ++y)
        for (int x = std::max(0, int(cx - rx * 1.3)); x <= std::min(m.width - 1, int(cx + rx * 1.3)); ++x) {
            const double d = std::hypot((x - cx) / rx, (y - cy) / ry) + (valueNoise(x / 14.0, y / 14.0, seed) - 0.5) * 0.35;
            if (d < 1) cellAt(m, x, y) = v;
        }
}

// Spikes hanging from every ceiling: stalactites or icicles.
static void hangSpikes(LevelMap& m, Material v, Rng& rng, int count, int maxLength) {
    for (int i = 0; i < count; ++i) {
        const int x = 20 + randomBelow(rng, m.width - 40);
        int y = 20 + randomBelow(rng, m.height - 200);
        while (y < m.height - 1 && cellAt(m, x, y) != AIR) ++y;      // from the solid above down to air
        if (y >= m.height - 150 || y < 30 || cellAt(m, x, y - 1) == AIR) continue;
        const int length = 12 + randomBelow(rng, maxLength);
        const double halfWidth = 4 + randomBelow(rng, 7);
        for (int dy = 0; dy < length; ++dy) {
            const int w = int(halfWidth * (1.0 - double(dy) / length));
            for (int dx = -w; dx <= w; ++dx)
                if (inside(m, x + dx, y + dy) && cellAt(m, x + dx, y + dy) == AIR) cellAt(m, x + dx, y + dy) = v;
        }
    }
}

// ---- the player's start: the four fixed start boxes must be air above a floor
struct StartArea { int left, top, right, bottom, floor; };

// The union of the players' start boxes, as the game data reset places them, with a margin; the
// floor they land on lies a little below.
static StartArea startArea() {
    StartArea a{1 << 20, 1 << 20, 0, 0, 0};
    for (int p = 1; p <= MAX_PLAYERS; ++p) {
        a.left = std::min(a.left, int(playerX[p]) - 10), a.top = std::min(a.top, int(playerY[p]) - 10);
        a.right = std::max(a.right, int(playerX[p]) + PLAYER_SIZE + 10);
        a.bottom = std::max(a.bottom, int(playerY[p]) + PLAYER_SIZE + 10);
    }
    a.floor = a.bottom + 40;
    return a;
}

static void clearStart(LevelMap& m) {
    const StartArea a = startArea();
    fillBox(m, a.left, a.top, a.right, a.bottom, AIR);
}

// ---- 1: the cave
static LevelMap planCave(int width, int height) {
    LevelMap m = makeMap(width, height, ROCK);
    Rng rng{0xCA5Eu};
    constexpr int COLS = 5, ROWS = 4;
    Vec nodes[ROWS][COLS];
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLS; ++c)
            nodes[r][c] = {230 + c * (width - 460) / (COLS - 1) + uniform(rng, -80, 80),
                           270 + r * (height - 560) / (ROWS - 1) + uniform(rng, -60, 60)};
    nodes[0][0] = {240, 270};
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLS; ++c) {
            const bool start = r == 0 && c == 0;
            carveDisk(m, nodes[r][c].x, nodes[r][c].y, start ? 300 : uniform(rng, 200, 300), start ? 250 : uniform(rng, 190, 250));
            if (c + 1 < COLS) carveTunnel(m, nodes[r][c], nodes[r][c + 1], uniform(rng, 115, 135), 100 + r * 10 + c);
            if (r + 1 < ROWS && (randomBelow(rng, 3) != 0 || c == 2))
                carveTunnel(m, nodes[r][c], nodes[r + 1][c], uniform(rng, 115, 135), 200 + r * 10 + c);
        }
    applyCarving(m, 11);
    // floating ledges in the bigger chambers to climb on
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLS; ++c) {
            if (r == 0 && c == 0) continue;
            const Vec n = nodes[r][c];
            fillBlob(m, n.x + uniform(rng, -60, 60), n.y + uniform(rng, -20, 10), uniform(rng, 60, 95), uniform(rng, 13, 17), ROCK, 300 + r * 10 + c);
        }
    fillBlob(m, 235, startArea().floor + 50, 230, 60, ROCK, 77);
    // purple crystal clusters glinting in the walls
    for (int i = 0; i < 140; ++i) {
        const int x = 60 + randomBelow(rng, width - 120), y = 60 + randomBelow(rng, height - 120);
        if (cellAt(m, x, y) != ROCK) continue;
        bool nearAir = false;
        for (int d = 1; d < 14 && !nearAir; ++d) nearAir = cellAt(m, x, y - d) == AIR || cellAt(m, x + d, y) == AIR;
        if (nearAir) fillBlob(m, x, y, uniform(rng, 5, 11), uniform(rng, 4, 8), CRYSTAL, 400 + i);
    }
    hangSpikes(m, ROCK, rng, 450, 28);
    clearStart(m);
    return m;
}

// ---- 2: the giant mushrooms
struct Mushroom { double x, groundY, height, capRadius, stemRadius; Material cap; };

static void growMushroom(LevelMap& m, const Mushroom& s, uint32_t seed) {
    const double capY = s.groundY - s.height;
    for (int y = int(capY); y <= int(s.groundY) + 30; ++y) {   // a slightly bent stem, wider at the foot
        const double t = (y - capY) / s.height;
        const double cx = s.x + std::sin(t * 2.4 + seed) * std::min(12.0, s.height * 0.05), r = s.stemRadius * (1 + 0.35 * t * t);
        for (int x = int(cx - r); x <= int(cx + r); ++x) {
            const double across = (x - cx) / r;   // a lit cylinder
            if (inside(m, x, y)) paint(m, x, y, STEM, 0.75 - 0.55 * across - 0.35 * across * across);
        }
    }
    // the cap: a dome with a flat underside, a living platform
    const double rx = s.capRadius, ry = s.capRadius * 0.42;
    for (int y = int(capY - ry); y <= int(capY + ry * 0.35); ++y)
        for (int x = int(s.x - rx); x <= int(s.x + rx); ++x) {
            if (!inside(m, x, y)) continue;
            const double dy = y < capY ? (y - capY) / ry : (y - capY) / (ry * 0.35);
            const double d = std::hypot((x - s.x) / rx, dy) + (valueNoise(x / 20.0, y / 20.0, seed) - 0.5) * 0.1;
            if (d >= 1) continue;
            const double nx = (x - s.x) / rx, ny = y < capY ? (y - capY) / ry : 0.0;   // a lit dome
            const double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
            paint(m, x, y, s.cap, 0.2 + 0.8 * std::max(0.0, -0.4 * nx - 0.5 * ny + 0.6 * nz));
        }
    // shelf fungi up the stem: steps for climbing
    for (int k = 0; ; ++k) {
        const double y = s.groundY - 95 - k * 95;
        if (y < capY + ry * 0.6 + 60) break;
        const double side = (k & 1) ? 1 : -1;
        const double t = (y - capY) / s.height, cx = s.x + std::sin(t * 2.4 + seed) * std::min(12.0, s.height * 0.05);
        const double edge = cx + side * s.stemRadius * (1 + 0.35 * t * t);
        for (int yy = int(y - 10); yy <= int(y + 12); ++yy)
            for (int xx = int(edge - 10); xx != int(edge + side * 62); xx += int(side)) {
                const double u = (xx - edge) * side / 62.0, v = (yy - y) / (yy < y ? 10.0 : 12.0);
                if (u > -0.2 && u * u + v * v < 1 && inside(m, xx, yy) && cellAt(m, xx, yy) == AIR) cellAt(m, xx, yy) = SHELF;
            }
    }
}

static double groundLine(int x, int height) {
    return height - 330 + (fractalNoise(x / 420.0, 0.3, 21, 3) - 0.5) * 260 + (valueNoise(x / 90.0, 1.7, 22) - 0.5) * 40;
}

static LevelMap planMushrooms(int width, int height) {
    LevelMap m = makeMap(width, height, AIR);
    for (int x = 0; x < width; ++x)
        for (int y = std::max(0, int(groundLine(x, height))); y < height; ++y) cellAt(m, x, y) = EARTH;
    // burrows under the meadow
    carveTunnel(m, {300, height - 170.0}, {1000, height - 130.0}, 70, 31);
    carveTunnel(m, {1000, height - 130.0}, {1750, height - 190.0}, 70, 32);
    for (const double x : {300.0, 1750.0})   // a way down into them at each end
        carveTunnel(m, {x - 40, groundLine(int(x - 40), height) - 60}, {x, height - 180.0}, 72, uint32_t(34 + x));
    applyCarving(m, 33);
    Rng rng{0x5E1Au};
    // the start mushroom carries the players; the others stand across the land
    const double startCapTop = startArea().floor - 10 + 215 * 0.42;   // the dome's top lands just under the start boxes
    growMushroom(m, {235, groundLine(235, height), groundLine(235, height) - startCapTop, 215, 34, RED_CAP}, 1);
    // caps never touch, or the space under two of them would be closed in
    double edge = 235 + 215;
    for (int i = 0;; ++i) {
        const double capRadius = uniform(rng, 95, 165);
        const double x = edge + uniform(rng, 70, 130) + capRadius;
        if (x > width - 150) break;
        const double ground = groundLine(int(x), height);
        const double h = uniform(rng, 260, std::min(820.0, ground - 260));
        growMushroom(m, {x, ground, h, capRadius, uniform(rng, 26, 40), (i & 1) ? PURPLE_CAP : RED_CAP}, uint32_t(i + 2));
        edge = x + capRadius;
    }
    // little mushrooms in the meadow, small enough to hop onto
    for (int i = 0; i < 14; ++i) {
        const double x = 480 + i * 105 + uniform(rng, -30, 30), ground = groundLine(int(x), height);
        if (cellAt(m, int(x), int(ground) - 8) != AIR) continue;   // not into a big stem
        growMushroom(m, {x, ground + 4, uniform(rng, 28, 52), uniform(rng, 16, 28), 5, (i % 3) ? RED_CAP : PURPLE_CAP}, uint32_t(70 + i));
    }
    // floating islands of turf with small mushrooms, between the tall ones
    for (int i = 0; i < 6; ++i) {
        const double ix = 520 + i * 250 + uniform(rng, -40, 40), iy = uniform(rng, 420, 760);
        if (cellAt(m, int(ix), int(iy)) != AIR || cellAt(m, int(ix), int(iy) - 60) != AIR) continue;
        fillBlob(m, ix, iy, uniform(rng, 70, 100), 26, EARTH, 600 + i);
        growMushroom(m, {ix + uniform(rng, -30, 30), iy - 16, uniform(rng, 70, 110), uniform(rng, 45, 60), 10,
                         (i & 1) ? RED_CAP : PURPLE_CAP}, uint32_t(40 + i));
    }
    clearStart(m);
    return m;
}

// ---- 3: the snowy mountains, with ice caves and a crevasse to the bottom
constexpr int CREVASSE_LEFT = 1330, CREVASSE_RIGHT = 1470;

static double mountainLine(int x, int height) {
    const double ridge = 1.0 - std::fabs(fractalNoise(x / 520.0, 4.2, 41, 4) * 2 - 1);
    double y = height - 380 - ridge * 620 + (valueNoise(x / 60.0, 2.0, 42) - 0.5) * 30;
    const int floor = startArea().floor;
    if (x < 470) y = std::max(y, double(floor) + (x > 400 ? (x - 400) * 0.5 : 0));   // the starting shelf
    return std::max(y, double(floor));
}

static LevelMap planSnow(int width, int height) {
    LevelMap m = makeMap(width, height, AIR);
    for (int x = 0; x < width; ++x)
        for (int y = int(mountainLine(x, height)); y < height; ++y) cellAt(m, x, y) = SNOW_ROCK;
    // ice caves inside the mountains
    carveTunnel(m, {560, 900}, {1150, 1080}, 105, 51);
    carveTunnel(m, {1150, 1080}, {1300, 780}, 100, 52);
    carveTunnel(m, {1550, 1200}, {1900, 950}, 105, 53);
    carveTunnel(m, {300, 1250}, {1000, 1300}, 100, 54);
    carveDisk(m, 800, 1150, 200, 160);
    for (const Vec mouth : {Vec{560, 900}, Vec{1900, 950}, Vec{300, 1250}, Vec{1560, 1200}})   // entrances from the slopes
        carveTunnel(m, {mouth.x - 60, mountainLine(int(mouth.x - 60), height) - 50}, mouth, 100, uint32_t(57 + mouth.x));
    applyCarving(m, 55);
    // the crevasse: a fall out of the level for the careless
    for (int y = 0; y < height; ++y) {
        const int wobble = int((valueNoise(y / 40.0, 0.5, 56) - 0.5) * 30);
        for (int x = CREVASSE_LEFT + wobble; x < CREVASSE_RIGHT + wobble; ++x) cellAt(m, x, y) = AIR;
    }
    // floating ice ledges over the valleys
    Rng rng{0x5A0Bu};
    for (int i = 0; i < 9; ++i) {
        const int x = 520 + randomBelow(rng, width - 640);
        if (x > CREVASSE_LEFT - 150 && x < CREVASSE_RIGHT + 150) continue;
        const double top = mountainLine(x, height);
        if (top < 450) continue;
        fillBlob(m, x, top - uniform(rng, 160, 260), uniform(rng, 70, 110), uniform(rng, 16, 22), ICE, 500 + i);
    }
    // a high ice shelf over the crevasse, reached with a good jump or the rope
    fillBlob(m, (CREVASSE_LEFT + CREVASSE_RIGHT) / 2.0, 330, 130, 18, ICE, 599);
    hangSpikes(m, ICE, rng, 900, 40);
    clearStart(m);
    return m;
}

// ---- texture: distances to air above, below and beside every solid pixel
struct AirDistances { std::vector<uint8_t> up, down, side; };

// Walks one line of pixels from `start` in steps of `stride`, writing each pixel's distance to the
// last air met on the way (capped at 255); `nearer` keeps what a walk from the other end found
// when it is smaller.
static void measureLine(const LevelMap& m, std::ptrdiff_t start, std::ptrdiff_t stride, int count,
                        std::vector<uint8_t>& out, bool nearer) {
    int run = 255;
    for (int i = 0; i < count; ++i) {
        const size_t at = size_t(start + stride * i);
        run = m.material[at] == AIR ? 0 : std::min(255, run + 1);
        out[at] = nearer ? uint8_t(std::min<int>(out[at], run)) : uint8_t(run);
    }
}

static AirDistances measureAir(const LevelMap& m) {
    AirDistances d{std::vector<uint8_t>(m.material.size()), std::vector<uint8_t>(m.material.size()),
                   std::vector<uint8_t>(m.material.size())};
    const std::ptrdiff_t w = m.width, lastRow = std::ptrdiff_t(m.height - 1) * w;
    for (int x = 0; x < m.width; ++x) {
        measureLine(m, x, w, m.height, d.up, false);
        measureLine(m, lastRow + x, -w, m.height, d.down, false);
    }
    for (int y = 0; y < m.height; ++y) {
        measureLine(m, y * w, 1, m.width, d.side, false);
        measureLine(m, y * w + w - 1, -1, m.width, d.side, true);
    }
    return d;
}

struct Texel { int up, down, side; double grain, blotch, light; };

// The look of one solid pixel: its ramp and lightness.
static uint8_t texel(Material material, const Texel& s, int x, int y, int level) {
    const int nearest = std::min({s.up, s.down, s.side});
    const double depth = std::min(1.0, nearest / 60.0);
    double t;
    Ramp ramp;
    switch (material) {
    case ROCK: {
        const double strata = 0.05 * std::sin(y / 6.0 + s.blotch * 12.0);
        const double crack = 1.0 - std::fabs(2 * valueNoise(x / 16.0, y / 11.0, 7) - 1);
        t = 0.45 + (s.blotch - 0.5) * 0.3 + strata - depth * 0.2 + (s.grain - 0.5) * 0.15;
        if (crack > 0.94) t -= 0.3;
        else if (crack > 0.88) t += 0.12;
        ramp = RAMP_ROCK;
        if (s.blotch > 0.64) ramp = RAMP_EARTH, t *= 0.6;   // veins of brown stone
        if (s.up < 5 && s.grain > 0.35) return shadeDithered(RAMP_FOLIAGE, 0.25 + 0.5 * s.grain - s.up * 0.05, x, y);   // moss
        if (s.up < 10) t += 0.28 - s.up * 0.025;
        if (s.down < 6) t -= 0.2;
        break;
    }
    case CRYSTAL: t = 0.4 + s.grain * 0.5 + (s.up < 3 ? 0.2 : 0); ramp = RAMP_PURPLE; break;
    case EARTH: {
        if (s.up < 9 + int(s.grain * 6) && level == 2)
            return shadeDithered(RAMP_FOLIAGE, 0.75 - s.up * 0.05 + (s.grain - 0.5) * 0.3, x, y);   // turf
        t = 0.38 + (s.blotch - 0.5) * 0.45 - depth * 0.2;
        if (s.grain > 0.9) return shadeDithered(RAMP_EARTH, 0.1 + s.blotch * 0.2, x, y);            // grit
        if (s.down < 6) t -= 0.2;
        ramp = RAMP_EARTH;
        break;
    }
    case STEM: {
        const double fibre = 0.06 * std::sin(x * 1.3 + s.blotch * 10);
        t = 0.2 + 0.75 * s.light + fibre + (s.grain - 0.5) * 0.1;
        ramp = RAMP_SKIN;
        break;
    }
    case RED_CAP: case PURPLE_CAP: {
        ramp = material == RED_CAP ? RAMP_RED : RAMP_PURPLE;
        const double spot = valueNoise(x / 17.0, y / 12.0, material * 7u);
        if (spot > 0.76 && s.down > 8 && s.up > 3) return shadeDithered(RAMP_SNOW, 0.55 + 0.45 * s.light, x, y);   // spots
        t = 0.1 + 0.85 * s.light + (s.up < 4 ? 0.15 : 0) - (s.down < 10 ? (10 - s.down) * 0.04 : 0) + (s.blotch - 0.5) * 0.12;
        if (s.down < 8 && (x % 6) < 2) return shade(RAMP_SKIN, 0.35);   // gills under the cap
        break;
    }
    case SHELF: t = 0.5 + (s.up < 5 ? 0.3 : 0) - (s.down < 4 ? 0.25 : 0) + std::sin(x * 0.5) * 0.05; ramp = RAMP_WOOD; break;
    case SNOW_ROCK: {
        const int snowDepth = 14 + int(s.blotch * 14);
        if (s.up < snowDepth) return shadeDithered(RAMP_SNOW, 0.98 - s.up * 0.018 + (s.grain - 0.5) * 0.08, x, y);
        if (nearest < 9) return shadeDithered(RAMP_WATER, 0.55 + (9 - nearest) * 0.03 + (s.grain - 0.5) * 0.15, x, y);   // ice crust
        t = 0.28 + (s.blotch - 0.5) * 0.4 - depth * 0.12;
        ramp = RAMP_SNOW;
        t *= 0.6;
        break;
    }
    case ICE:
        t = 0.55 + (s.up < 4 ? 0.35 : 0) + (s.grain - 0.5) * 0.2 + 0.1 * std::sin((x + y) * 0.3);
        ramp = s.up < 4 ? RAMP_SNOW : RAMP_WATER;
        break;
    default: t = 0.5; ramp = RAMP_GREY; break;
    }
    if (nearest <= 1) t -= 0.22;   // a darker rim where the body meets the air
    return shadeDithered(ramp, std::clamp(t + (s.grain - 0.5) * 0.12, 0.02, 1.0), x, y);
}

static Canvas texture(const LevelMap& m, int level) {
    const AirDistances d = measureAir(m);
    Canvas c = makeCanvas(m.width, m.height, AIR_INDEX);
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            const size_t i = size_t(y) * m.width + x;
            const Material material = Material(m.material[i]);
            if (material == AIR) continue;
            const Texel s{d.up[i], d.down[i], d.side[i], valueNoise(x / 3.0, y / 3.0, 90 + level),
                            fractalNoise(x / 45.0, y / 45.0, 95 + level, 3), m.light[i] / 255.0};
            c.pixels[i] = texel(material, s, x, y, level);
        }
    return c;
}

Canvas drawLevel(int level) {
    const PictureInfo& file = pictureInfo(levelPicture(level));
    const LevelMap m = level == 1 ? planCave(file.width, file.height)
                     : level == 2 ? planMushrooms(file.width, file.height)
                                  : planSnow(file.width, file.height);
    return texture(m, level);
}
