// The whole-screen pictures (menu and prize ceremony) and the small sheets: craters, health
// bar, icon and cursor.
#include "tools/assetgen/assetgen.h"
#include "frontend/frontend.h"
#include "weapons/weapons.h"
#include "match/match.h"
#include <algorithm>
#include <cmath>

// Paints the menu and prize backgrounds and the small sheets by calculation, as palette indexes on
// a Canvas. Each public draw function starts from pictureCanvas, which ties it to the picture it
// fills, and returns the finished canvas for the caller to write. The big scenes are painted from
// back to front by the static helpers, so the order of the calls decides what covers what. Buttons
// and podium steps take their positions from the game's own regions and places, so a change there
// moves the artwork too. The ramps must be built before anything here is drawn.
constexpr double PI = 3.14159265358979;

// ---- craters: black holes with a grey scorched rim, on white (the sheet's colour key)
// The rim is solid ground wherever it lands, in rock and in open air alike, so it is thin and
// broken: a scorched edge in rock, and in the air only scattered specks instead of a closed ring
// that a drilling saw would keep cutting into.
static void crater(Canvas& c, const Rect& cell, uint32_t seed) {
    const double cx = (cell.left + cell.right) / 2.0, cy = (cell.top + cell.bottom) / 2.0;
    // One pixel less than half the cell, so the rim stays clear of the neighbouring cells.
    // Distances below are fractions of this radius: a 32-pixel cell has radius 15, so the
    // 1.5-pixel rim is 0.1 and the black hole ends at 0.9.
    const double radius = (cell.right - cell.left) / 2.0 - 1.0;
    const double rim = 1.5 / radius;
    for (int y = cell.top; y < cell.bottom; ++y)
        for (int x = cell.left; x < cell.right; ++x) {
            const double a = std::atan2(y + 0.5 - cy, x + 0.5 - cx);
            // The noise is sampled along a circle rather than by the angle itself, so the outline
            // meets without a jump where atan2 turns from pi to -pi. Noise between 0 and 1 pulls
            // the edge in by up to 12 percent.
            const double wobble = 1.0 - 0.12 * valueNoise(std::cos(a) * 2.5 + 3, std::sin(a) * 2.5 + 3, seed);
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / (radius * wobble);
            const bool scorched = valueNoise(x * 0.45, y * 0.45, seed + 17) > 0.6;
            if (d < 1.0 - rim) putPixel(c, x, y, AIR_INDEX);
            else if (d < 1.0 && scorched) putPixel(c, x, y, shadeDithered(RAMP_GREY, 0.25, x, y));
        }
}

Canvas drawCraterSheet() {
    Canvas c = pictureCanvas(Picture::Craters, WHITE_INDEX);
    // The small craters use the cell rule of the sprite sheet for cells 1 to 3. Seeds 1 to 5 give
    // the five craters different outlines.
    for (int i = 1; i <= 3; ++i) crater(c, toRect(spriteCellRule(i)), uint32_t(i));
    crater(c, toRect(craterCellMedium), 4);
    crater(c, toRect(craterCellLarge), 5);
    return c;
}

// ---- the health bar: a glossy golden chanterelle stripe, cut from the left by the game
Canvas drawHealthBar() {
    Canvas c = pictureCanvas(Picture::HealthBar);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            if (y == 0 || y == c.height - 1) { putPixel(c, x, y, INK); continue; }
            // The end is an ellipse about row 9: the factor 0.7 stretches its radius of 6.3
            // columns to 9 rows. In row 9 column 0 is kept (5.5), while in row 1 it is left out
            // (about 7.8).
            if (x < 6 && std::hypot(6 - x - 0.5, (y - 9) * 0.7) > 6.3) continue;   // rounded left end
            const double gloss = y < 6 ? 0.25 : 0.0;
            // The shade falls from 0.95 in row 1 to 0.35 in row 18, with extra gloss above row 6
            // and two darker columns at the start of each segment. Row 1 reaches 1.2, or 1.05 in a
            // dark column; shadeDithered clamps both to 1, so the segment marks vanish there.
            const double t = 0.95 - (y - 1) / 17.0 * 0.6 + gloss + ((x % HEALTH_BAR_SEGMENT) < 2 ? -0.15 : 0);
            putPixel(c, x, y, shadeDithered(RAMP_FIRE, t, x, y));
        }
    outlineShape(c, INK);
    return c;
}

// ---- a night sky with stars, shared by the menu and the ceremony
static void nightSky(Canvas& c, int top, int bottom, uint32_t seed) {
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < c.width; ++x)
            putPixel(c, x, y, shadeDithered(RAMP_NIGHT, 0.05 + 0.8 * (y - top) / double(bottom - top), x, y));
    Rng rng{seed};
    // One star for every 900 pixels, so 640 x 480 gets 341. Position and brightness come from one
    // generator in turn, so an extra draw in this loop would move the stars that follow.
    for (int i = 0; i < (bottom - top) * c.width / 900; ++i) {
        const int x = randomBelow(rng, c.width), y = top + randomBelow(rng, bottom - top);
        const int bright = randomBelow(rng, 10);
        // Brightness 8 and 9 are white, and lower values run from 0.5 to 0.85 on the ghost ramp. A
        // 9 also gets four dim neighbours that make it twinkle.
        putPixel(c, x, y, bright > 7 ? WHITE_INDEX : shade(RAMP_GHOST, 0.5 + bright * 0.05));
        if (bright == 9) {
            putPixel(c, x - 1, y, shade(RAMP_GHOST, 0.4)), putPixel(c, x + 1, y, shade(RAMP_GHOST, 0.4));
            putPixel(c, x, y - 1, shade(RAMP_GHOST, 0.4)), putPixel(c, x, y + 1, shade(RAMP_GHOST, 0.4));
        }
    }
}

static void mountainRange(Canvas& c, int baseY, double amplitude, double scale, uint32_t seed, double light) {
    for (int x = 0; x < c.width; ++x) {
        // Folding the noise around its middle makes sharp crests: 0.5 gives a full peak of 1,
        // while 0.25 and 0.75 both give 0.5.
        const double ridge = 1.0 - std::fabs(fractalNoise(x / scale, 0.7, seed, 4) * 2 - 1);
        const int top = int(baseY - ridge * amplitude);
        // Columns are filled down to the bottom of the canvas, so farther ranges have to be drawn
        // before nearer ones.
        for (int y = top; y < c.height; ++y) {
            const int below = y - top;
            const double snowLine = 6 + 10 * valueNoise(x / 20.0, 0.3, seed + 1);
            // Snow dims by 0.02 a row below the crest. Under the snow line the slope starts 0.25
            // below the light level and loses at most 0.2 more, reached 80 rows down.
            const uint8_t v = below < snowLine ? shadeDithered(RAMP_SNOW, light + 0.3 - below * 0.02, x, y)
                                               : shadeDithered(RAMP_SNOW, light - 0.25 - std::min(0.2, below / 400.0), x, y);
            putPixel(c, x, y, v);
        }
    }
}

static void pineTree(Canvas& c, double x, double groundY, double height) {
    inkedLimb(c, x, groundY, x, groundY - height * 0.25, 2.5, RAMP_WOOD, 0.1, 0.4);
    for (int tier = 0; tier < 4; ++tier) {
        // For a height of 100 the lowest tier spans 50 to 15 above the ground and the top one 110
        // to 75, so the tree ends a little above its nominal height. Each tier starts below the
        // tip of the one before and covers it.
        const double top = groundY - height * (0.3 + tier * 0.2) - height * 0.2, w = height * (0.32 - tier * 0.06);
        const double bottom = groundY - height * (0.15 + tier * 0.2);
        inkedPolygon(c, {{x, top}, {x + w, bottom}, {x - w, bottom}}, RAMP_FOLIAGE, 0.05, 0.4);
        fillPolygon(c, {{x, top + 1}, {x + w * 0.5, top + (bottom - top) * 0.5}, {x - w * 0.6, top + (bottom - top) * 0.45}},
                    shade(RAMP_SNOW, 0.9));
    }
}

static void snowGround(Canvas& c, int top) {
    for (int x = 0; x < c.width; ++x) {
        // Gentle waves of up to 12 rows above or below the given row, for noise between 0 and 1.
        const int surface = top + int((fractalNoise(x / 90.0, 0.2, 61, 3) - 0.5) * 24);
        // The snow darkens from 0.95 at the surface to 0.5 at 54 rows deep, then stays at that
        // shade.
        for (int y = surface; y < c.height; ++y)
            putPixel(c, x, y, shadeDithered(RAMP_SNOW, 0.95 - std::min(0.45, (y - surface) / 120.0), x, y));
    }
}

// ---- the menu's buttons: framed wooden panels lying exactly over their click regions
static void panel(Canvas& c, const Rect& r) {
    const int left = r.left + 1, top = r.top + 1, right = r.right - 1, bottom = r.bottom - 1;   // edges are outside
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            // Distance to the nearest side picks the layer: 0 is the outer ink line, 1 to 4 the
            // wooden frame, 5 the inner ink line, and from 6 on the dark face where the contents
            // go.
            const int edge = std::min({x - left, right - x, y - top, bottom - y});
            uint8_t v;
            if (edge == 0) v = INK;
            else if (edge < 5) v = shadeDithered(RAMP_WOOD, (x - left < 5 || y - top < 5) ? 0.75 : 0.35, x, y);
            else if (edge == 5) v = INK;
            else v = shadeDithered(RAMP_NIGHT, 0.55 - 0.4 * (y - top) / double(bottom - top), x, y);
            putPixel(c, x, y, v);
        }
}

static Rect onPicture(const Rect& screen) {   // main-menu screen coordinates to picture rows
    // Top and bottom move by the same offset, so the height is kept: with the window at row 100, a
    // region from 10 to 60 becomes 110 to 160.
    return {screen.left, screen.top + MAIN_MENU_WINDOW.top, screen.right, screen.bottom + MAIN_MENU_WINDOW.top};
}

static void centredLabel(Canvas& c, const Rect& r, int y, const std::string& text, int scale) {
    drawLabel(c, (r.left + r.right - textWidth(text, scale)) / 2, y, text, scale, RAMP_FIRE, 1.0, 0.55, true);
}

static void cogWheel(Canvas& c, double cx, double cy, double r) {
    std::vector<Vec> teeth;
    for (int i = 0; i < 32; ++i) {
        // Points come in pairs, two on the inner radius and then two on the outer, so 32 points
        // make eight flat-topped teeth.
        const double a = i * PI / 16, rr = ((i / 2) & 1) ? r : r * 0.78;
        teeth.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    inkedPolygon(c, teeth, RAMP_METAL, 0.3, 1.0);
    shadeEllipse(c, cx, cy, r * 0.7, r * 0.7, RAMP_METAL, 0.3, 0.95);
    inkedEllipse(c, cx, cy, r * 0.28, r * 0.28, RAMP_NIGHT, 0.1, 0.4);
}

static void settingsButton(Canvas& c, const Rect& r) {
    panel(c, r);
    cogWheel(c, (r.left + r.right) / 2.0 - 8, r.top + 56, 30);
    cogWheel(c, (r.left + r.right) / 2.0 + 26, r.top + 96, 17);
    centredLabel(c, r, r.bottom - 34, "ASETUKSET", 2);
}

static void galleryButton(Canvas& c, const Rect& r) {
    panel(c, r);
    static constexpr int order[CHARACTER_COUNT] = {1, 2, 3, 4, 5};
    for (int i = 0; i < CHARACTER_COUNT; ++i) {   // every creature's portrait, three above and two below
        const int row = i < 3 ? 0 : 1, col = i < 3 ? i : i - 3;
        // Columns are 52 apart and the second row is shifted by 26, half a column, which centres
        // its two portraits under the three above.
        const int x = r.left + 12 + col * 52 + row * 26, y = r.top + 10 + row * 58;
        Canvas frame = makeCanvas(50, 56);
        fillRect(frame, 0, 0, 50, 56, INK);
        fillRect(frame, 1, 1, 49, 55, shade(RAMP_WOOD, 0.7));
        fillRect(frame, 3, 3, 47, 53, shade(RAMP_NIGHT, 0.3));
        blit(frame, shrink(drawCharacterPose(order[i], 0, 0), 1), -9, -11);
        // The portrait is placed at negative offsets and may reach over the frame, so the four
        // border strips are painted again on top of it to trim it to the opening.
        fillRect(frame, 0, 0, 50, 3, shade(RAMP_WOOD, 0.75));
        fillRect(frame, 0, 53, 50, 56, shade(RAMP_WOOD, 0.45));
        fillRect(frame, 0, 0, 3, 56, shade(RAMP_WOOD, 0.7));
        fillRect(frame, 47, 0, 50, 56, shade(RAMP_WOOD, 0.45));
        blitOpaque(c, frame, x, y);
    }
    centredLabel(c, r, r.bottom - 32, "GALLERIA", 2);
}

static void quitButton(Canvas& c, const Rect& r) {
    panel(c, r);
    const double dx = r.left + 16, dy = r.top + 14;
    inkedPolygon(c, {{dx, dy}, {dx + 26, dy}, {dx + 26, dy + 48}, {dx, dy + 48}}, RAMP_WOOD, 0.2, 0.7);   // door
    fillRect(c, int(dx + 4), int(dy + 4), int(dx + 22), int(dy + 22), shade(RAMP_WOOD, 0.35));
    fillEllipse(c, dx + 21, dy + 27, 2, 2, shade(RAMP_FIRE, 0.8));
    // The door ends 42 pixels from the left edge, so the label starts at 52 instead of being
    // centred.
    drawLabel(c, r.left + 52, r.top + 31, "LOPETA", 2, RAMP_FIRE, 1.0, 0.55, true);
}

static void matchButton(Canvas& c, const Rect& r) {
    panel(c, r);
    centredLabel(c, r, r.top + 10, "PELAA!", 3);
    Canvas hopper = drawCharacterPose(1, 2, 1), sprinter = drawCharacterPose(2, 3, 1);
    // Both poses are cut to 68 x 48. Starting 90 pixels from the right edge leaves the second one
    // 22 pixels of margin, the same as the first has on the left.
    blit(c, crop(hopper, {0, 14, 68, 62}), r.left + 22, r.bottom - 52);
    blit(c, crop(sprinter, {0, 14, 68, 62}), r.right - 90, r.bottom - 52);
}

Canvas drawMenuPicture() {
    Canvas c = pictureCanvas(Picture::Menu);
    nightSky(c, 0, c.height, 0x5747u);
    // the moon, in the submenus' window where no screen puts its texts
    constexpr int MOON_X = 565, MOON_Y = 255;
    inkedEllipse(c, MOON_X, MOON_Y, 40, 40, RAMP_GHOST, 0.45, 1.0);
    // The remainders scatter six spots over the moon without a random generator: i = 5 lands 10
    // columns left of the centre and 8 rows below it.
    for (int i = 0; i < 6; ++i)
        shadeEllipse(c, MOON_X - 15 + i * 7 % 30, MOON_Y - 12 + i * 11 % 35, 5 + i % 3, 4 + i % 2, RAMP_GHOST, 0.3, 0.6);
    // The far range is taller and darker, and the near one is drawn over its foot. The snow then
    // covers the foot of both.
    mountainRange(c, 520, 130, 170, 71, 0.35);
    mountainRange(c, 610, 90, 110, 72, 0.5);
    snowGround(c, 680);
    // Size and ground row are derived from x so the trees differ: x = 190 stands on row 701 and is
    // 90 high.
    for (int x : {190, 212, 460, 605}) pineTree(c, x, 700 + (x % 7), 80 + x % 30);
    // the title, between the credits line and the gallery
    const std::string title = "TOMUVAKI";
    drawLabel(c, (640 - textWidth(title, 7)) / 2, SUBMENU_WINDOW.bottom + 5, title, 7, RAMP_FIRE, 1.0, 0.35, true);
    const Rect* regions = mainMenuRegion;
    // The buttons come last so no scenery covers them. Their regions are in window coordinates and
    // have to pass through onPicture first.
    settingsButton(c, onPicture(regions[REGION_SETTINGS]));
    galleryButton(c, onPicture(regions[REGION_GALLERY]));
    quitButton(c, onPicture(regions[REGION_QUIT]));
    matchButton(c, onPicture(regions[REGION_SETUP]));
    return c;
}

// ---- the prize ceremony: sky, the crowd's stands, a three-step podium
struct Step { Point place; int rank; Ramp ramp; };

static void podiumStep(Canvas& c, const Step& s, int left, int right, int ground) {
    const int top = s.place.y + FEET_ROW + 1;   // the feet of a character standing at its place
    for (int y = top; y < ground; ++y)
        for (int x = left; x < right; ++x) {
            // The bottom is left out of the distance, so the ink line runs along the top and sides
            // and the step stands open on the ground.
            const int edge = std::min({x - left, right - 1 - x, y - top});
            const double t = edge < 3 ? (y - top < 3 ? 0.95 : 0.3) : 0.7 - 0.35 * (y - top) / double(ground - top);
            putPixel(c, x, y, edge == 0 ? INK : shadeDithered(s.ramp, t, x, y));
        }
    const std::string number = std::to_string(s.rank);
    drawLabel(c, (left + right - textWidth(number, 4)) / 2, top + 12, number, 4, RAMP_GREY, 1.0, 0.7, true);
}

static void stands(Canvas& c, int left, int firstTier, int tiers, int step, int ground) {
    for (int k = 0; k < tiers; ++k) {
        const int top = firstTier + k * step;
        for (int y = top; y < std::min(ground, top + step); ++y)
            for (int x = left; x < c.width; ++x) {
                const int d = y - top;
                // The first three rows of a tier are its lit edge, and the front below darkens
                // downwards. Alternate blocks of 60 columns differ by 0.03, which hints at
                // separate boards.
                const double t = d < 3 ? 0.62 - d * 0.1 : 0.24 - 0.16 * (d - 3) / step + ((x / 60) & 1) * 0.03;
                putPixel(c, x, y, shadeDithered(RAMP_WOOD, t, x, y));
            }
        fillRect(c, left, top, c.width, top + 1, INK);
    }
    // The posts are drawn after the tiers so that they run unbroken from the first tier to the
    // ground.
    for (int x = left; x < c.width; x += 150) fillRect(c, x, firstTier, x + 3, ground, shade(RAMP_WOOD, 0.08));
}

static void bunting(Canvas& c, int y0, int y1) {
    const Ramp colours[4] = {RAMP_RED, RAMP_FIRE, RAMP_WATER, RAMP_FOLIAGE};
    for (int x = 0; x < c.width; x += 20) {
        // The cord hangs in swags of 320 columns, level with y0 at the ends and y1 in the middle.
        // With 6 and 24 it reaches row 24 at x = 160. The line's far end uses the same formula at
        // x + 20, so the pieces join.
        const double sag = std::sin((x % 320) / 320.0 * PI) * (y1 - y0);
        drawLine(c, x, y0 + sag, x + 20, y0 + std::sin(((x + 20) % 320) / 320.0 * PI) * (y1 - y0), 1, shade(RAMP_GREY, 0.6));
        inkedPolygon(c, {{x + 3.0, y0 + sag + 1}, {x + 17.0, y0 + sag + 1}, {x + 10.0, y0 + sag + 14}}, colours[(x / 20) % 4], 0.4, 0.95);
    }
}

Canvas drawPrizePicture() {
    Canvas c = pictureCanvas(Picture::Prize);
    constexpr int GROUND = WALKER_START.y + FEET_ROW + 1;   // where the walkers' feet are
    nightSky(c, 0, GROUND, 0x9412u);
    // spotlights sweeping the sky
    for (int beam = 0; beam < 2; ++beam) {
        const double bx = beam ? 600 : 330, spread = 0.09;
        // Rows grow downwards, so negative angles point up. Straight up is about -1.57, so -1.25
        // leans right and -2.0 leans left.
        const double angle = beam ? -2.0 : -1.25;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 640; ++x) {
                const double a = std::atan2(y - 240.0, x - bx);
                // Lighting every second pixel in a checkerboard lets the sky show through the
                // beam.
                if (std::fabs(a - angle) < spread && ((x + y) & 1)) putPixel(c, x, y, shade(RAMP_NIGHT, 1.0));
            }
    }
    bunting(c, 6, 24);
    stands(c, 190, 236, 7, 30, GROUND);
    snowGround(c, GROUND);
    // The snow's surface is wavy, so this row, where the walkers' feet are, is drawn as a level
    // bright line.
    for (int x = 0; x < 640; ++x) putPixel(c, x, GROUND - 1, shade(RAMP_SNOW, 1.0));
    const Step steps[3] = {{WINNER_PLACE, 1, RAMP_FIRE}, {RUNNER_UP_PLACE, 2, RAMP_METAL}, {THIRD_PLACE, 3, RAMP_WOOD}};
    // Neighbouring steps share these two edges. podiumStep leaves out its right column, so the
    // steps meet without a gap or an overlap.
    const int runnerUpRight = WINNER_PLACE.x - 10, winnerRight = THIRD_PLACE.x - 16;
    podiumStep(c, steps[1], RUNNER_UP_PLACE.x - 12, runnerUpRight, GROUND);
    podiumStep(c, steps[2], winnerRight, THIRD_PLACE.x + 82, GROUND);
    podiumStep(c, steps[0], runnerUpRight, winnerRight, GROUND);
    return c;
}

// ---- the window icon and the menu cursor
Canvas drawIcon() {
    Canvas icon = pictureCanvas(Picture::Icon);
    blit(icon, shrink(drawCharacterPose(1, 0, 0), 2), -1, -4);
    return icon;
}

Canvas drawCursor() {
    Canvas c = pictureCanvas(Picture::Cursor);
    // The arrow's tip is at 1, 1, which leaves a row and a column free for the outline around it.
    inkedPolygon(c, {{1, 1}, {1, 19}, {6, 15}, {10, 23}, {13, 21}, {9, 14}, {15, 14}}, RAMP_GREY, 0.75, 1.0);
    outlineShape(c, INK);
    return c;
}
