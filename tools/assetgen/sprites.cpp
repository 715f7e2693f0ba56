// The sprite sheet: every projectile's frames, the weapons, effects, the aim marker and the
// menu's box and arrow cells, each drawn at the place the game's cell table gives it.
#include "tools/assetgen/assetgen.h"
#include "frontend/frontend.h"
#include "weapons/weapons.h"
#include <algorithm>
#include <cmath>

// Paints the sprite sheet entirely from code. drawSpriteSheet walks the projectile kinds and their
// frames, asks the cell rule for a rectangle, has drawKindFrame paint a canvas of that size and
// lets place copy it in; the aim marker, crowd items and menu cells follow the same last step.
// drawKindFrame sends 10 pixel wide cells to drawSmallCell and effects to drawEffect, and composes
// the rest on a 28 x 28 base that may be spun, mirrored and outlined before it is copied. Frames
// count from 1, which the frame - 1 lookups rely on. Painting order matters throughout, because
// later shapes cover earlier ones.
constexpr double PI = 3.14159265358979;

// ---- shared effect shapes
static void fireBlob(Canvas& c, double cx, double cy, double r, uint32_t seed, double heat) {
    // The box reaches about 2 pixels past r on each side, so noise that pushes the ragged rim
    // further out is cut off there.
    for (int y = int(cy - r - 2); y <= int(cy + r + 2); ++y)
        for (int x = int(cx - r - 2); x <= int(cx + r + 2); ++x) {
            // Measuring from the pixel's centre keeps the blob symmetric about cx, cy. Dividing by
            // r makes d equal 1 at the nominal radius, so r must be above zero.
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / r;
            const double n = fractalNoise(x * 0.35, y * 0.35, seed, 2);
            // Noise moves the rim in and out. A value of 0.5 leaves it exactly at r, while 0.2
            // subtracts 0.21 and lets the flame reach 1.21 r in that spot.
            const double edge = d + (n - 0.5) * 0.7;
            if (edge > 1.0) continue;
            // Brightness falls from the core to the rim. At heat 1 an edge of 0.15 gives 1.1,
            // clamped to 1.0, and an edge of 1 gives 0.25. The added 0.1 keeps the rim of a cool
            // blob from going fully dark.
            putPixel(c, x, y, shadeDithered(RAMP_FIRE, std::clamp(heat * (1.15 - edge) + 0.1, 0.0, 1.0), x, y));
        }
}

static void smokeCloud(Canvas& c, double cx, double cy, double r, uint32_t seed, Ramp ramp, double low, double high,
                       double thinness) {
    for (int y = int(cy - r - 2); y <= int(cy + r + 2); ++y)
        for (int x = int(cx - r - 2); x <= int(cx + r + 2); ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / r;
            const double n = fractalNoise(x * 0.22, y * 0.22, seed, 3);
            if (d + (n - 0.5) * 0.8 > 1.0) continue;
            // Thinness punches holes in the cloud wherever a second, finer noise falls below it,
            // so 0.4 drops the pixels under 0.4 and 0 skips the test. The shifted seed keeps the
            // holes from following the noise that shapes the rim.
            if (thinness > 0 && fractalNoise(x * 0.5, y * 0.5, seed + 7, 2) < thinness) continue;
            // Light drops with distance from the centre and with height down the cloud. With the
            // noise at 0.5 the centre gets 0.8, the top rim 0.5 and the bottom rim 0.1, which
            // makes the cloud look lit from above.
            const double light = 1.0 - 0.5 * d - 0.4 * (y - cy + r) / (2 * r) + (n - 0.5) * 0.5;
            putPixel(c, x, y, shadeDithered(ramp, low + (high - low) * std::clamp(light, 0.0, 1.0), x, y));
        }
}

// Walks arms * 2 points round the centre, even ones at the outer radius and odd ones at the inner,
// PI / arms apart. Four arms therefore put a point every 45 degrees. The turn is in radians, and 0
// aims the first tip to the right.
static void starShape(Canvas& c, double cx, double cy, double outer, double inner, int arms, double turn, Ramp ramp,
                      double low, double high) {
    std::vector<Vec> pts;
    for (int i = 0; i < arms * 2; ++i) {
        const double a = turn + i * PI / arms, r = (i & 1) ? inner : outer;
        pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    inkedPolygon(c, pts, ramp, low, high);
}

static void teardrop(Canvas& c, double cx, double cy, double r, double tail, Ramp ramp, double low, double high) {
    inkedPolygon(c, {{cx - r * 0.8, cy}, {cx, cy - tail}, {cx + r * 0.8, cy}}, ramp, low, high);
    inkedEllipse(c, cx, cy, r, r, ramp, low, high);
    // The tail is painted again over the round body, a little narrower and 1 pixel shorter than
    // the first time. This hides the edge the ellipse leaves across the neck, so it has to come
    // last.
    shadePolygon(c, {{cx - r * 0.7, cy}, {cx, cy - tail + 1}, {cx + r * 0.7, cy}}, ramp, low, high);
}

static Canvas spun(const Canvas& c, int frame, double stepRadians) { return rotated(c, (frame - 1) * stepRadians); }

// ---- the weapons that characters 1, 2, 3 and 5 throw
static void drawSickle(Canvas& c) {
    inkedLimb(c, 8, 22, 14, 14, 2, RAMP_WOOD, 0.2, 0.7);                                   // handle
    std::vector<Vec> blade;
    // The outer edge of the blade takes 13 points, 14.4 degrees apart, from -27 to -199.8 degrees,
    // which sweeps over the top from right to left.
    for (int i = 0; i <= 12; ++i) {
        const double a = -PI * 0.15 - i * PI * 0.08;
        blade.push_back({14 + std::cos(a) * 11, 13 + std::sin(a) * 10});
    }
    // The inner edge is walked backwards so that the two arcs join end to end into one outline.
    // Walked forwards, the joining lines would cross the blade.
    for (int i = 12; i >= 0; --i) {
        const double a = -PI * 0.15 - i * PI * 0.08;
        blade.push_back({15 + std::cos(a) * 7.5, 14 + std::sin(a) * 6});
    }
    inkedPolygon(c, blade, RAMP_METAL, 0.35, 1.0);
    fillEllipse(c, 19, 9, 2, 1.5, shade(RAMP_FIRE, 0.7));   // a lit charge on the blade
}

static void drawStone(Canvas& c) {
    inkedPolygon(c, {{5, 14}, {9, 6}, {17, 4}, {23, 9}, {24, 17}, {19, 23}, {10, 23}, {5, 19}}, RAMP_ROCK, 0.1, 0.95);
    shadeEllipse(c, 12, 11, 5, 4, RAMP_ROCK, 0.5, 1.0);
    // the glowing cracks that make it explosive
    drawLine(c, 9, 15, 14, 13, 1, shade(RAMP_FIRE, 0.65));
    drawLine(c, 14, 13, 18, 17, 1, shade(RAMP_FIRE, 0.8));
    drawLine(c, 14, 13, 15, 8, 1, shade(RAMP_FIRE, 0.6));
}

// The size scales radii and tail spacing but leaves the head at (14, 14). At size 1 the tail blobs
// shrink from 9 to 3.6 while their centres move up and left to (6.5, 7.4). The frame number enters
// the seeds, so the flames change shape from frame to frame.
static void drawFireball(Canvas& c, int frame, double size) {
    for (int t = 0; t < 4; ++t)   // flame tail trailing up and back
        fireBlob(c, 14 - t * 2.5 * size, 14 - t * 2.2 * size, (9 - t * 1.8) * size, 300 + frame * 11 + t, 0.7 - t * 0.1);
    // The hot head goes on after the tail, whose first blob has the same centre and radius and
    // would otherwise cover it.
    fireBlob(c, 14, 14, 9 * size, 200 + frame * 13, 1.0);
    fillEllipse(c, 14, 14, 3.5 * size, 3.5 * size, shade(RAMP_FIRE, 1.0));
}

static void drawSprinkler(Canvas& c, int frame) {
    for (int j = 0; j < 3; ++j) {   // jets of water turning with the frames
        // Jets stand 2.094 radians apart and turn 0.7 per frame. Three steps make 2.1, so a fourth
        // frame would look almost like the first and a three-frame loop runs smoothly.
        const double a = frame * 0.7 + j * 2 * PI / 3;
        drawLine(c, 14, 14, 14 + std::cos(a) * 13, 14 + std::sin(a) * 13, 2, shade(RAMP_WATER, 0.8));
        fillEllipse(c, 14 + std::cos(a) * 12, 14 + std::sin(a) * 12, 1.5, 1.5, shade(RAMP_WATER, 0.95));
    }
    inkedEllipse(c, 14, 14, 8, 8, RAMP_WATER, 0.2, 0.9);
    inkedEllipse(c, 14, 14, 3, 3, RAMP_METAL, 0.4, 1.0);
}

static void drawNuke(Canvas& c, int frame) {
    inkedPolygon(c, {{3, 8}, {8, 11}, {8, 17}, {3, 20}}, RAMP_METAL, 0.2, 0.6);               // fins
    inkedEllipse(c, 15, 14, 11, 7, RAMP_FOLIAGE, 0.1, 0.7);
    fillEllipse(c, 16, 14, 4, 4, shade(RAMP_FIRE, 0.75));
    for (int k = 0; k < 3; ++k) {   // the radiation trefoil
        // The first blade points straight up and the others follow at 120 degrees. Each spans 1
        // radian, half of it on either side of this angle.
        const double a = -PI / 2 + k * 2 * PI / 3;
        fillPolygon(c, {{16, 14}, {16 + std::cos(a - 0.5) * 4, 14 + std::sin(a - 0.5) * 4},
                        {16 + std::cos(a + 0.5) * 4, 14 + std::sin(a + 0.5) * 4}}, INK);
    }
    // A small hub is painted back over the point where the three dark blades meet, so it must
    // follow them.
    fillEllipse(c, 16, 14, 1, 1, shade(RAMP_FIRE, 0.75));
    fillEllipse(c, 25, 14, 1.6, 1.6, frame == 2 ? shade(RAMP_RED, 0.9) : shade(RAMP_RED, 0.4));   // blinking tip
}

static void drawChicken(Canvas& c, int frame) {
    inkedLimb(c, 12, 20, 11, 25, 1, RAMP_FIRE, 0.5, 0.8);
    inkedLimb(c, 16, 20, 17, 25, 1, RAMP_FIRE, 0.5, 0.8);
    inkedEllipse(c, 13, 15, 9, 7, RAMP_GREY, 0.55, 1.0);                                  // body
    inkedPolygon(c, {{4, 12}, {1, 7}, {6, 10}}, RAMP_GREY, 0.5, 0.9);                     // tail
    inkedEllipse(c, 21, 8, 4.5, 4.5, RAMP_GREY, 0.6, 1.0);                                // head
    inkedPolygon(c, {{19, 4}, {20, 1}, {22, 3}, {24, 1}, {24, 5}}, RAMP_RED, 0.5, 0.9);   // comb
    inkedPolygon(c, {{25, 7}, {28, 9}, {25, 10}}, RAMP_FIRE, 0.55, 0.8);                  // beak
    fillEllipse(c, 24, 12, 1.3, 2, shade(RAMP_RED, 0.6));                                 // wattle
    putPixel(c, 22, 7, INK);
    // The offset moves the wing tip up or down: -6 puts it at y 8, above the back, and 4 at y 18.
    // The table holds three entries and is read at frame - 1, so this kind must keep to frames 1
    // to 3.
    const double wing[3] = {-6, 0, 4};   // the wing flaps through the frames
    inkedPolygon(c, {{9, 14}, {17, 13}, {14, 14 + wing[frame - 1]}, {8, 15 + wing[frame - 1] * 0.6}},
                 RAMP_GREY, 0.4, 0.9);
}

static void drawSawBlade(Canvas& c) {
    std::vector<Vec> teeth;
    for (int i = 0; i < 24; ++i) {
        // Even points are tips at 13.5 and odd points are gaps at 10.5, giving 12 teeth. The skew
        // moves the tips alone, which makes the teeth lean one way. The spin of 0.26 per frame
        // used in drawKindFrame is about half a tooth, so the second frame shows tips where gaps
        // were.
        const double a = i * PI / 12, r = (i & 1) ? 10.5 : 13.5, skew = (i & 1) ? 0 : 0.12;
        teeth.push_back({14 + std::cos(a + skew) * r, 14 + std::sin(a + skew) * r});
    }
    inkedPolygon(c, teeth, RAMP_METAL, 0.3, 1.0);
    shadeEllipse(c, 14, 14, 9.5, 9.5, RAMP_METAL, 0.25, 0.95);
    // Teeth look alike after every 30 degrees of turn, but these three holes repeat only after
    // 120, so the eye can follow the rotation.
    for (int k = 0; k < 3; ++k) {   // cut-outs that show the spin
        const double a = k * 2 * PI / 3;
        fillEllipse(c, 14 + std::cos(a) * 5.5, 14 + std::sin(a) * 5.5, 1.6, 1.6, shade(RAMP_METAL, 0.1));
    }
    inkedEllipse(c, 14, 14, 2.5, 2.5, RAMP_FIRE, 0.4, 0.8);
}

static void drawHomingFace(Canvas& c, int frame) {
    fireBlob(c, 6, 14, 6, 77 + frame, 0.7);                                                 // rocket glow behind
    inkedEllipse(c, 15, 14, 10, 10, RAMP_ROCK, 0.15, 0.95);
    inkedEllipse(c, 18, 8, 6, 2, RAMP_ROCK, 0.3, 0.8);                                      // brow
    drawEye(c, 15, 11, 2.6, 0.7, 0.2, shade(RAMP_FIRE, 0.7));
    drawEye(c, 21, 11, 2.4, 0.7, 0.2, shade(RAMP_FIRE, 0.7));
    const double open = frame == 2 ? 3.0 : 1.4;
    fillEllipse(c, 19, 18.5, 4.5, open, INK);
    for (int t = 0; t < 3; ++t) putPixel(c, 16 + t * 3, 18, shade(RAMP_GREY, 0.95));
}

static void drawClarity(Canvas& c, int frame) {
    // Eight arms stand 0.785 radians apart and the star turns 0.26 per frame, so three steps bring
    // the rays almost back to where they began.
    starShape(c, 14, 14, 12, 6, 8, frame * 0.26, RAMP_FIRE, 0.55, 1.0);
    inkedEllipse(c, 14, 14, 6.5, 6.5, RAMP_FIRE, 0.7, 1.0);
    putPixel(c, 12, 13, INK), putPixel(c, 16, 13, INK);                                    // a cheerful sun face
    drawLine(c, 12, 16, 16, 16, 1, shade(RAMP_FIRE, 0.4));
}

static void drawHomingBouncer(Canvas& c, int frame) {
    // The comparison adds 1 to the outer radius in frame 2, a small pulse. Nine arms are 0.698
    // radians apart, so the turn of 0.35 is half a gap and frame 3 lines up with frame 1 again.
    starShape(c, 14, 14, 11 + (frame == 2), 7, 9, frame * 0.35, RAMP_PURPLE, 0.2, 0.9);
    inkedEllipse(c, 14, 14, 7, 7, RAMP_PURPLE, 0.3, 1.0);
    drawEye(c, 14, 14, 3.4, 0.3 * (frame - 2), 0, shade(RAMP_RED, 0.6));
}

static void drawBolete(Canvas& c, int frame) {
    // The cap's height is multiplied by s while the widths are divided by its square root, so a
    // squashed mushroom gets wider. At 0.8 the cap drops from y 11 to 14.2, its height radius
    // shrinks from 7 to 5.6 and its width radius grows from 12 to about 13.4. There are three
    // entries, for frames 1 to 3.
    const double squash[3] = {1.0, 0.8, 1.15};   // boing
    const double s = squash[frame - 1];
    const double capY = 27 - 16 * s;
    inkedLimb(c, 14, 25, 14, capY + 3, 4.5 / std::sqrt(s), RAMP_EARTH, 0.55, 1.0);
    inkedEllipse(c, 14, capY, 12 / std::sqrt(s), 7 * s, RAMP_EARTH, 0.1, 0.7);
    fillRect(c, 3, int(capY + 3), 25, int(capY + 4), shade(RAMP_EARTH, 0.8));
    drawEye(c, 11, capY + 9, 1.8, 0.6, 0, INK);
    drawEye(c, 17, capY + 9, 1.8, 0.6, 0, INK);
}

static void drawHealingBouncer(Canvas& c) {
    inkedEllipse(c, 14, 14, 11, 11, RAMP_GREY, 0.6, 1.0);
    fillRect(c, 12, 7, 17, 22, shade(RAMP_RED, 0.55));
    fillRect(c, 7, 12, 22, 17, shade(RAMP_RED, 0.55));
    fillRect(c, 12, 8, 14, 12, shade(RAMP_RED, 0.75));
}

static void drawHandGrenade(Canvas& c) {
    inkedEllipse(c, 13, 17, 8.5, 9.5, RAMP_FOLIAGE, 0.1, 0.65);
    for (int i = 0; i < 3; ++i) drawLine(c, 5, 13 + i * 4, 21, 13 + i * 4, 1, shade(RAMP_FOLIAGE, 0.05));
    drawLine(c, 13, 8, 13, 26, 1, shade(RAMP_FOLIAGE, 0.05));
    inkedPolygon(c, {{10, 5}, {17, 5}, {17, 9}, {10, 9}}, RAMP_METAL, 0.3, 0.9);            // fuse head
    inkedPolygon(c, {{16, 5}, {24, 8}, {23, 11}, {17, 8}}, RAMP_METAL, 0.3, 0.9);           // lever
    fillEllipse(c, 8, 4, 2.5, 2.5, shade(RAMP_METAL, 0.7));                                 // pin ring
    // Colour 0 is the empty value, so this cuts the hole in the ring instead of painting it, and
    // the outline added later can see the gap.
    fillEllipse(c, 8, 4, 1.2, 1.2, 0);
}

static void drawRocket(Canvas& c) {
    fireBlob(c, 5, 14, 5, 901, 0.9);
    inkedPolygon(c, {{6, 8}, {11, 11}, {11, 17}, {6, 20}}, RAMP_METAL, 0.2, 0.6);
    inkedPolygon(c, {{8, 10}, {21, 10}, {27, 14}, {21, 18}, {8, 18}}, RAMP_RED, 0.2, 0.9);
    fillRect(c, 12, 10, 14, 18, shade(RAMP_GREY, 0.9));
}

static void drawBearTrap(Canvas& c) {
    for (int side = -1; side <= 1; side += 2) {   // two open jaws with teeth
        std::vector<Vec> jaw;
        for (int i = 0; i <= 8; ++i) {
            const double a = PI + i * PI / 8;
            // The sine is negative along this half circle. A factor of 1 raises the back jaw to y
            // 9 at its middle, and -0.45 turns the front jaw downwards and flattens it, to about y
            // 22.
            jaw.push_back({14 + std::cos(a) * 12, 18 + std::sin(a) * 9 * (side < 0 ? 1 : -0.45)});
        }
        for (int i = 0; i < 8; ++i) drawLine(c, jaw[i].x, jaw[i].y, jaw[i + 1].x, jaw[i + 1].y, 2, shade(RAMP_METAL, 0.55));
        // Teeth skip both end points, where the jaws meet. The sign of side makes them point
        // inwards: down 3 pixels from the upper jaw and up 3 from the lower.
        for (int i = 1; i < 8; ++i)
            fillPolygon(c, {{jaw[i].x - 1.3, jaw[i].y}, {jaw[i].x + 1.3, jaw[i].y},
                            {jaw[i].x, jaw[i].y + side * -3}}, shade(RAMP_METAL, 0.9));
    }
    inkedEllipse(c, 14, 19, 4, 2, RAMP_METAL, 0.2, 0.7);                                    // the pan
    drawLine(c, 2, 19, 26, 19, 1, shade(RAMP_METAL, 0.3));
    // The trap outlines itself here, so drawKindFrame leaves it out of its own outline pass; doing
    // both would draw a second ring.
    outlineShape(c, INK);
}

static void drawPineCone(Canvas& c) {
    inkedEllipse(c, 14, 16, 7.5, 10, RAMP_WOOD, 0.1, 0.6);
    for (int row = 0; row < 5; ++row)
        for (int k = -1; k <= 1; ++k) {
            // Odd rows sit 2 pixels to the right of even ones, x 11, 15, 19 against 9, 13, 17, so
            // the scales interlock like roof tiles.
            const double sx = 14 + k * 4 + (row & 1) * 2 - 1, sy = 9 + row * 3.5;
            fillPolygon(c, {{sx - 2, sy}, {sx + 2, sy}, {sx, sy + 3}}, shade(RAMP_WOOD, 0.65));
            putPixel(c, int(sx), int(sy + 2), shade(RAMP_WOOD, 0.2));
        }
    drawLine(c, 14, 6, 18, 2, 1, shade(RAMP_GREY, 0.7));                                    // fuse
    fillEllipse(c, 19, 2, 1.5, 1.5, shade(RAMP_FIRE, 0.9));
}

static void drawGasBomb(Canvas& c) {
    // The leaking gas is painted first so that the metal body covers its lower left part and it
    // seems to come from behind.
    smokeCloud(c, 20, 7, 5, 55, RAMP_SLIME, 0.3, 0.7, 0.25);
    inkedEllipse(c, 13, 16, 9, 9, RAMP_METAL, 0.15, 0.8);
    fillRect(c, 11, 5, 16, 8, shade(RAMP_METAL, 0.5));                                       // valve
    inkedEllipse(c, 13, 16, 4, 4, RAMP_SLIME, 0.5, 1.0);
    fillEllipse(c, 11.5, 15, 1, 1, INK), fillEllipse(c, 14.5, 15, 1, 1, INK);                // skull-ish mark
    putPixel(c, 13, 18, INK);
}

static void drawBouncyThing(Canvas& c) {
    inkedEllipse(c, 14, 14, 11, 11, RAMP_RED, 0.3, 1.0);
    for (int band = 0; band < 3; ++band) {   // beach-ball stripes, keeping the ball's shading
        const double a = band * 2 * PI / 3 + 0.3;
        // The wedge canvas is only a mask, marking which pixels belong to the stripe. Its points
        // lie 16 from the centre, which keeps the straight outer edge about 14.7 away, beyond the
        // ball, so the stripe ends on the ball's curve.
        Canvas wedge = makeCanvas(28, 28);
        fillPolygon(wedge, {{14, 14}, {14 + std::cos(a) * 16, 14 + std::sin(a) * 16},
                            {14 + std::cos(a + 0.8) * 16, 14 + std::sin(a + 0.8) * 16}}, 1);
        const Ramp r = band == 0 ? RAMP_WATER : band == 1 ? RAMP_FIRE : RAMP_GREY;
        // Each stripe pixel keeps the brightness it had on the red ball, rescaled by 0.6 and
        // raised by 0.35, so the ball must be shaded first. The 10.5 limit stays inside the radius
        // of 11 and spares the rim.
        for (int y = 0; y < 28; ++y)
            for (int x = 0; x < 28; ++x)
                if (pixelAt(wedge, x, y) && std::hypot(x + 0.5 - 14, y + 0.5 - 14) < 10.5)
                    putPixel(c, x, y, shade(r, rampPosition(pixelAt(c, x, y)) * 0.6 + 0.35));
    }
    fillEllipse(c, 10, 9, 2.5, 1.8, WHITE_INDEX);
}

static void drawFirestorm(Canvas& c) {
    for (int i = 0; i < 9; ++i) {   // a funnel of flame, widest at the top
        // The funnel is built upwards from a blob of radius 2.5 at y 24 to one of 12.1 at y 4.8.
        // The sine shifts the centres by up to 2.5 pixels for a twisting look.
        const double y = 24 - i * 2.4, w = 2.5 + i * 1.2, x = 14 + std::sin(i * 0.9) * 2.5;
        fireBlob(c, x, y, w, 600 + i, 0.55 + i * 0.05);
    }
}

static void drawBird(Canvas& c, int frame) {
    // Read at frame - 1, so frames run from 1 to 3. A negative value lifts the wing above the
    // body.
    const double wing[3] = {-9, -2, 6};
    inkedPolygon(c, {{2, 12}, {8, 14}, {3, 17}}, RAMP_WATER, 0.2, 0.6);                     // tail
    inkedEllipse(c, 13, 15, 8, 5, RAMP_WATER, 0.25, 0.85);
    inkedEllipse(c, 21, 12, 4.5, 4, RAMP_WATER, 0.3, 0.9);
    inkedPolygon(c, {{25, 11}, {28, 13}, {25, 14}}, RAMP_FIRE, 0.6, 0.85);
    putPixel(c, 22, 11, INK);
    inkedPolygon(c, {{9, 14}, {18, 13}, {14, 14 + wing[frame - 1]}, {8, 13 + wing[frame - 1]}}, RAMP_WATER, 0.45, 1.0);
    // The feather sinks one pixel per frame, from y 21 in frame 1 to y 23 in frame 3.
    putPixel(c, 6, 20 + frame, shade(RAMP_GREY, 0.9));                                      // a loose feather
}

// ---- character 4's guns, drawn facing right with the grip under the hand at (13, 11)
static void drawPistol(Canvas& c) {
    inkedPolygon(c, {{10, 8}, {22, 8}, {22, 12}, {10, 12}}, RAMP_METAL, 0.2, 0.8);
    inkedPolygon(c, {{10, 11}, {15, 11}, {14, 19}, {9, 19}}, RAMP_WOOD, 0.15, 0.55);
}
static void drawMinigun(Canvas& c) {
    for (int b = 0; b < 3; ++b) inkedLimb(c, 12, 8 + b * 2.5, 27, 8 + b * 2.5, 1.2, RAMP_METAL, 0.3, 0.9);
    // The housing comes after the barrels and covers their rear ends.
    inkedPolygon(c, {{4, 6}, {14, 6}, {14, 16}, {4, 16}}, RAMP_METAL, 0.1, 0.6);
    inkedEllipse(c, 8, 19, 4, 3, RAMP_WOOD, 0.2, 0.6);                                      // ammunition drum
    fillRect(c, 24, 7, 25, 15, shade(RAMP_METAL, 0.2));
}
static void drawGrenadeLauncher(Canvas& c) {
    inkedLimb(c, 9, 9, 25, 9, 3.2, RAMP_FOLIAGE, 0.1, 0.5);
    inkedEllipse(c, 12, 12, 4, 4, RAMP_METAL, 0.2, 0.7);                                   // drum
    inkedPolygon(c, {{2, 8}, {9, 8}, {9, 12}, {2, 14}}, RAMP_WOOD, 0.2, 0.6);
    inkedPolygon(c, {{12, 12}, {15, 12}, {14, 19}, {11, 19}}, RAMP_WOOD, 0.15, 0.5);
}
static void drawMagnum(Canvas& c) {
    inkedLimb(c, 14, 8, 27, 8, 1.6, RAMP_METAL, 0.4, 1.0);
    inkedEllipse(c, 14, 10, 3.5, 2.6, RAMP_METAL, 0.3, 0.9);                                // cylinder
    inkedPolygon(c, {{9, 7}, {14, 7}, {14, 12}, {9, 12}}, RAMP_METAL, 0.3, 0.9);
    inkedPolygon(c, {{9, 11}, {13, 11}, {12, 19}, {7, 18}}, RAMP_WOOD, 0.2, 0.6);
}
static void drawShotgun(Canvas& c) {
    inkedLimb(c, 10, 8, 27, 8, 1.3, RAMP_METAL, 0.3, 0.9);
    inkedLimb(c, 10, 10.5, 27, 10.5, 1.3, RAMP_METAL, 0.25, 0.8);
    inkedPolygon(c, {{0, 9}, {11, 8}, {13, 12}, {3, 15}}, RAMP_WOOD, 0.2, 0.7);
    inkedPolygon(c, {{17, 12}, {23, 12}, {23, 14}, {17, 14}}, RAMP_WOOD, 0.3, 0.7);         // pump
}
static void drawPlasticExplosive(Canvas& c) {
    inkedPolygon(c, {{5, 9}, {23, 9}, {23, 19}, {5, 19}}, RAMP_EARTH, 0.5, 0.9);
    drawLine(c, 5, 14, 23, 14, 1, shade(RAMP_EARTH, 0.35));
    inkedPolygon(c, {{11, 5}, {19, 5}, {19, 10}, {11, 10}}, RAMP_METAL, 0.1, 0.4);           // timer
    fillRect(c, 12, 6, 18, 9, shade(RAMP_RED, 0.7));
    drawLine(c, 19, 7, 25, 3, 1, shade(RAMP_RED, 0.6));
    drawLine(c, 11, 7, 6, 3, 1, shade(RAMP_WATER, 0.6));
}

static void tracer(Canvas& c, double r, Ramp ramp) {
    // A dimmer disc 1.5 pixels wider goes underneath, leaving a glow round the bright core.
    // Reversing the two calls would hide the core.
    fillEllipse(c, 14, 14, r + 1.5, r + 1.5, shade(ramp, 0.55));
    fillEllipse(c, 14, 14, r, r, shade(ramp, 0.95));
}

static void drawLaunchedGrenade(Canvas& c) {
    inkedEllipse(c, 14, 14, 5.5, 4.5, RAMP_FOLIAGE, 0.1, 0.6);
    fillRect(c, 17, 12, 20, 17, shade(RAMP_METAL, 0.6));
}

static void drawPlasticFragment(Canvas& c) {
    fireBlob(c, 12, 12, 4, 71, 0.8);
    inkedPolygon(c, {{11, 12}, {17, 11}, {18, 16}, {12, 17}}, RAMP_EARTH, 0.4, 0.8);
}

// ---- character 5's weapons
static void drawApple(Canvas& c, int frame) {
    // The apple is composed on its own canvas because it is turned as a whole before being copied.
    // The turn happens here, so drawKindFrame must not spin this kind again.
    Canvas a = makeCanvas(28, 28);
    inkedEllipse(a, 11, 15, 7, 8, RAMP_RED, 0.2, 1.0);
    inkedEllipse(a, 17, 15, 7, 8, RAMP_RED, 0.15, 0.95);
    // A third shading pass over both halves hides the seam where the right lobe overlaps the left.
    shadeEllipse(a, 13.5, 15, 8, 7.5, RAMP_RED, 0.2, 1.0);
    inkedLimb(a, 14, 8, 15, 4, 1, RAMP_WOOD, 0.2, 0.5);
    inkedPolygon(a, {{15, 6}, {20, 2}, {23, 4}, {18, 7}}, RAMP_FOLIAGE, 0.3, 0.9);
    fillEllipse(a, 10, 12, 1.8, 2.5, shade(RAMP_RED, 1.0));
    blit(c, spun(a, frame, 0.7), 0, 0);
}

static void drawLump(Canvas& c, int frame) {
    // The generator is seeded from the frame alone, so each frame has its own arrangement of blobs
    // that does not depend on what was drawn before it.
    Rng lumps{uint32_t(900 + frame)};
    for (int i = 0; i < 5; ++i)
        inkedEllipse(c, uniform(lumps, 9, 19), uniform(lumps, 10, 19), uniform(lumps, 3, 6), uniform(lumps, 3, 5),
                     i & 1 ? RAMP_EARTH : RAMP_SLIME, 0.15, 0.75);
    fillEllipse(c, 12, 11, 1.5, 1, shade(RAMP_SLIME, 1.0));
}

static void drawNuisance(Canvas& c, int frame) {
    const double flap[3] = {-6, 0, 5};
    // The literal 14.0 matters: inside braces an int variable may not be converted to double
    // implicitly, so a plain 14 + side * 12 would not compile.
    for (int side = -1; side <= 1; side += 2)   // bat wings
        inkedPolygon(c, {{14, 13}, {14.0 + side * 12, 9 + flap[frame - 1]}, {14.0 + side * 9, 15}, {14.0 + side * 5, 14}},
                     RAMP_PURPLE, 0.1, 0.6);
    inkedEllipse(c, 14, 15, 5, 5.5, RAMP_PURPLE, 0.2, 0.8);
    inkedPolygon(c, {{10, 11}, {11, 6}, {13, 10}}, RAMP_PURPLE, 0.2, 0.7);                  // horns
    inkedPolygon(c, {{15, 10}, {17, 6}, {18, 11}}, RAMP_PURPLE, 0.2, 0.7);
    fillEllipse(c, 12, 14, 1.3, 1.3, shade(RAMP_RED, 0.9));
    fillEllipse(c, 16, 14, 1.3, 1.3, shade(RAMP_RED, 0.9));
    fillPolygon(c, {{12, 18}, {16, 18}, {14, 19.5}}, WHITE_INDEX);
}

static void drawBlackHole(Canvas& c, int frame) {
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 28; ++x) {
            // Stretching dy by 1.15 flattens the disc: it reaches 13 pixels sideways but about
            // 11.3 up and down.
            const double dx = x + 0.5 - 14, dy = (y + 0.5 - 14) * 1.15, d = std::hypot(dx, dy);
            if (d > 13) continue;
            // The tripled angle gives three arms and the distance term bends them into spirals.
            // Each frame shifts the phase by 2.1, about a third of a full cycle, so three frames
            // loop with hardly a jump.
            const double swirl = std::sin(std::atan2(dy, dx) * 3 + d * 0.6 - frame * 2.1);
            // The glow is a ring, strongest 8.5 from the centre and down to about 0.37 of that 3
            // pixels to either side. The swirl then scales it between 0.4 and 1.
            const double glow = std::exp(-std::pow((d - 8.5) / 3.0, 2)) * (0.7 + 0.3 * swirl);
            putPixel(c, x, y, d < 5 ? INK : shadeDithered(RAMP_PURPLE, glow, x, y));
        }
    fillEllipse(c, 14, 14, 4.5, 4.0, INK);
    // Outlined here, and therefore skipped by the outline pass in drawKindFrame.
    outlineShape(c, INK);
}

static void drawNapalm(Canvas& c, int frame) {
    for (int i = 0; i < 3; ++i) fireBlob(c, 9 + i * 5, 9 + (i == 1) * 2 - frame % 2, 4, 500 + frame * 5 + i, 0.9);
    inkedPolygon(c, {{7, 14}, {21, 14}, {20, 25}, {8, 25}}, RAMP_METAL, 0.2, 0.7);          // a canister
    fillRect(c, 8, 17, 20, 21, shade(RAMP_FIRE, 0.55));
}

static void drawGroundFire(Canvas& c, int frame) {
    for (int i = 0; i < 4; ++i) {
        // Heights cycle through 6, 9 and 12 along the row and move over by one column each frame.
        // In frame 1 the four columns are 9, 12, 6 and 9, in frame 2 they are 12, 6, 9 and 12.
        const double h = 6 + ((i + frame) % 3) * 3;
        for (int k = 0; k < 4; ++k) fireBlob(c, 5 + i * 6, 24 - k * h / 4, 3.6 - k * 0.6, 700 + frame * 9 + i * 4 + k, 0.95 - k * 0.12);
    }
}

// ---- the small 10 x 10 cells
static void drawSmallCell(Canvas& c, int kind, int frame) {
    switch (kind) {
    case KIND_STONE_CHIP: case KIND_HEAVY_STONE_CHIP: {
        // Adding the kind gives the two sorts of chip different angles in the same frame.
        const double a = frame * 1.1 + kind;
        std::vector<Vec> chip;
        for (int i = 0; i < 5; ++i) {
            // Five points alternate between two radii, so the last and the first are both long and
            // the chip comes out lopsided.
            const double r = (i & 1) ? 2.6 : 4.0;
            chip.push_back({5 + std::cos(a + i * 1.26) * r, 5 + std::sin(a + i * 1.26) * r});
        }
        inkedPolygon(c, chip, RAMP_ROCK, 0.2, 0.95);
        break;
    }
    case KIND_DEBRIS: {   // debris: clods of earth and grit
        inkedEllipse(c, 4 + (frame & 1), 5, 2.6, 2.2, RAMP_EARTH, 0.15, 0.85);
        inkedEllipse(c, 7, 3 + frame % 3, 1.6, 1.4, RAMP_ROCK, 0.3, 0.9);
        break;
    }
    case KIND_SPARKLE:
        starShape(c, 5, 5, 4.5, 1.5, 4, 0, RAMP_FIRE, 0.8, 1.0);
        putPixel(c, 5, 5, WHITE_INDEX);
        break;
    case KIND_BLOOD:   // blood: drops, splats and, in frame 6, a long falling drip
        // Frame 6 has to be tested before the splat branch, which would also accept it. Frames 1
        // to 3 fall through to round drops with radii 2.1, 2.7 and 3.3.
        if (frame == 6) teardrop(c, 5, 6, 2.2, 5, RAMP_BLOOD, 0.3, 0.9);
        else if (frame >= 4) {
            fillEllipse(c, 5, 5, 3.5, 2.5, shade(RAMP_BLOOD, 0.35));
            fillEllipse(c, 2, 3, 1, 1, shade(RAMP_BLOOD, 0.4)), fillEllipse(c, 8, 7, 1.2, 1, shade(RAMP_BLOOD, 0.4));
            putPixel(c, 4, 4, shade(RAMP_BLOOD, 0.8));
        } else {
            inkedEllipse(c, 5, 5, 1.5 + frame * 0.6, 1.5 + frame * 0.6, RAMP_BLOOD, 0.25, 0.95);
        }
        break;
    case KIND_FEATHER: {
        const double a = frame * 0.9;
        const double dx = std::cos(a) * 4, dy = std::sin(a) * 4;
        fillEllipse(c, 5, 5, 2.2 + std::fabs(dy) * 0.2, 2.2 + std::fabs(dx) * 0.2, shade(RAMP_GREY, 0.9));
        drawLine(c, 5 - dx, 5 - dy, 5 + dx, 5 + dy, 1, shade(RAMP_GREY, 0.45));
        fillEllipse(c, 5 + dx * 0.5, 5 + dy * 0.5, 1.6, 1.6, WHITE_INDEX);
        outlineShape(c, shade(RAMP_GREY, 0.3));
        break;
    }
    case KIND_GORE_LUMP:
        inkedEllipse(c, 5, 5, 3.5, 3, RAMP_SLIME, 0.15, 0.8);
        fillEllipse(c, 4, 6, 1.5, 1.2, shade(RAMP_BLOOD, 0.45));
        break;
    case KIND_SICKLE_FRAGMENT:
        inkedPolygon(c, {{2, 7}, {6, 2}, {8, 3}, {5, 8}}, RAMP_METAL, 0.4, 1.0);
        break;
    case KIND_WATER_DROP: case KIND_SMALL_WATER_DROP:
        teardrop(c, 5, 6, kind == KIND_WATER_DROP ? 2.5 : 2.0, 4.5, RAMP_WATER, 0.35, 1.0);
        break;
    case KIND_BOUNCING_PIECE:
        inkedEllipse(c, 5, 5, 3.5, 3.5, RAMP_FIRE, 0.35, 1.0);
        break;
    case KIND_SNOW_FLAKE: {
        const double a = frame * 0.5;
        // Three lines through the centre, about 60 degrees apart, make a six-armed flake.
        for (int k = 0; k < 3; ++k)
            drawLine(c, 5 - std::cos(a + k * 1.05) * 3.5, 5 - std::sin(a + k * 1.05) * 3.5, 5 + std::cos(a + k * 1.05) * 3.5,
                     5 + std::sin(a + k * 1.05) * 3.5, 1, shade(RAMP_SNOW, 0.95));
        putPixel(c, 5, 5, WHITE_INDEX);
        break;
    }
    case KIND_RAIN_DROP:   // a blue streak
        drawLine(c, 5, 1, 5, 6 + frame, 1, shade(RAMP_WATER, 0.7));
        // The halved frame is an integer division, so this brighter streak grows on every second
        // frame while the other grows on each.
        drawLine(c, 6, 3, 6, 7 + frame / 2, 1, shade(RAMP_WATER, 0.9));
        break;
    }
}

// ---- short-lived effects, frames 1 to 4
static void drawEffect(Canvas& c, int kind, int frame) {
    // The factor runs 0.8, 1.05, 1.3 and 1.55 over frames 1 to 4, so a puff of 9 swells from 7.2
    // to about 14 pixels.
    const double grow = 0.55 + 0.25 * frame;   // most effects swell and thin out
    // Holes start in frame 3: thinness is 0, 0, 0.2 and 0.4.
    const double thin = frame >= 3 ? 0.2 * (frame - 2) : 0.0;
    const double mid = c.width / 2.0;
    switch (kind) {
    case KIND_PUFF: smokeCloud(c, mid, mid, 9 * grow, 1010 + frame, RAMP_GREY, 0.35, 0.95, thin); break;
    case KIND_STONE_BURST:
        smokeCloud(c, mid, mid, 10 * grow, 1020 + frame, RAMP_ROCK, 0.3, 0.9, thin);
        for (int i = 0; i < 6; ++i) {
            const double a = i * 1.05 + frame, r = 4 + frame * 2.2;
            inkedEllipse(c, mid + std::cos(a) * r, mid + std::sin(a) * r, 1.6, 1.3, RAMP_ROCK, 0.2, 0.8);
        }
        break;
    case KIND_FLASH:
        // Unlike the clouds, the flash shrinks: its outer radius goes 10.8, 8.6, 6.4, 4.2. A fifth
        // frame would still be positive but a sixth would turn the radius negative.
        starShape(c, mid, mid, 13 - frame * 2.2, 3.5 - frame * 0.5, 4, frame * 0.4, RAMP_FIRE, 0.75, 1.0);
        fillEllipse(c, mid, mid, 3.5 - frame * 0.5, 3.5 - frame * 0.5, WHITE_INDEX);
        break;
    case KIND_SPLASH:
        for (int i = 0; i < 7; ++i) {   // a crown of water
            // Angles between PI and 2 PI lie in the upper half, so the drops form an arch above
            // the pool. The half step centres the seven drops, and the arch widens from 6.5 to 14.
            const double a = PI + (i + 0.5) * PI / 7, r = 4 + frame * 2.5;
            teardrop(c, mid + std::cos(a) * r, mid + 6 + std::sin(a) * r * 1.1, 1.8, 3, RAMP_WATER, 0.4, 1.0);
        }
        fillEllipse(c, mid, mid + 8, 6 + frame, 2, shade(RAMP_WATER, 0.6));
        break;
    case KIND_GORE_CLOUD:
        smokeCloud(c, mid, mid, 10 * grow, 1050 + frame, frame & 1 ? RAMP_BLOOD : RAMP_SLIME, 0.2, 0.8, thin);
        break;
    case KIND_EXPLOSION: {   // the big explosion: a white core, a fireball, fire in smoke, then smoke
        // Smoke goes down before the fire so that it shows as a dark fringe round it, with radii
        // 20, 26 and 32 in the first three frames.
        if (frame <= 3) smokeCloud(c, mid, mid + 4, 14 + frame * 6, 1060 + frame, RAMP_GREY, 0.1, 0.55, 0);
        if (frame == 4) smokeCloud(c, mid, mid, 30, 1064, RAMP_GREY, 0.15, 0.6, 0.35);
        const double fire[4] = {16, 27, 24, 0};
        // The zero for frame 4 means no fire at all. It must be skipped, because fireBlob divides
        // by its radius.
        if (fire[frame - 1] > 0) fireBlob(c, mid, mid, fire[frame - 1], 1070 + frame, frame == 1 ? 1.1 : 0.9);
        // These puffs are painted over the fireball, so smoke appears to close in on the flames
        // just before the smoke-only frame.
        if (frame == 3)
            for (int i = 0; i < 5; ++i) smokeCloud(c, mid + std::cos(i * 1.3) * 16, mid + std::sin(i * 1.3) * 14, 8, 1080 + i, RAMP_GREY, 0.1, 0.45, 0);
        if (frame == 1) fillEllipse(c, mid, mid, 7, 7, WHITE_INDEX);
        break;
    }
    case KIND_GAS_PUFF: smokeCloud(c, mid, mid, 9 * grow, 1100 + frame, RAMP_SLIME, 0.3, 0.9, thin); break;
    case KIND_FLAME: {
        const double h[4] = {10, 13, 11, 7};
        // Five blobs narrow from 5.5 to 1.5 as they climb from a fixed foot at y 24, and the sine
        // sways them by up to 2 pixels. In frame 2, the tallest, the top one sits at y 13.6.
        for (int k = 0; k < 5; ++k) fireBlob(c, mid + std::sin(k + frame) * 2, 24 - k * h[frame - 1] / 5, 5.5 - k, 1110 + frame * 7 + k, 1.0 - k * 0.1);
        break;
    }
    }
}

// The picture of kind k in frame f, sized like its cell.
static Canvas drawKindFrame(int kind, int frame, int width, int height) {
    Canvas c = makeCanvas(width, height);
    // The width alone selects the small cells. They return before the common outline below, so a
    // small picture that wants one must draw it itself.
    if (width == 10) { drawSmallCell(c, kind, frame); return c; }
    if (isEffect(kind)) { drawEffect(c, kind, frame); outlineShape(c, INK); return c; }
    Canvas base = makeCanvas(28, 28);
    // A kind with no case here leaves the base blank. Spins are applied inside the cases, ahead of
    // the outline, so that the ink follows the turned shape and is not resampled with it.
    switch (kind) {
    case KIND_SICKLE: drawSickle(base); base = spun(base, frame, 2.1); break;
    case KIND_STONE: drawStone(base); base = spun(base, frame, 1.57); break;
    case KIND_FIREBALL: drawFireball(base, frame, 1.0); break;
    case KIND_SPRINKLER: drawSprinkler(base, frame); break;
    case KIND_SMALL_FIREBALL: drawFireball(base, frame, 0.7); break;
    case KIND_NUKE: drawNuke(base, frame); break;
    case KIND_CHICKEN: drawChicken(base, frame); break;
    case KIND_SAW_BLADE: drawSawBlade(base); base = spun(base, frame, 0.26); break;
    case KIND_HOMING_FACE: drawHomingFace(base, frame); break;
    case KIND_CLARITY: drawClarity(base, frame); break;
    case KIND_HOMING_BOUNCER: drawHomingBouncer(base, frame); break;
    case KIND_MUSHROOMS: drawBolete(base, frame); break;
    case KIND_HEALING_BOUNCER: drawHealingBouncer(base); break;
    case KIND_HAND_GRENADE: drawHandGrenade(base); break;
    case KIND_ROCKET: drawRocket(base); break;
    case KIND_BEAR_TRAP: drawBearTrap(base); break;
    case KIND_CONE_GRENADE: drawPineCone(base); break;
    case KIND_GAS_BOMB: drawGasBomb(base); break;
    case KIND_BOUNCY_THING: drawBouncyThing(base); break;
    case KIND_FIRESTORM: drawFirestorm(base); break;
    case KIND_BIRD: drawBird(base, frame); break;
    case KIND_PISTOL: drawPistol(base); break;
    case KIND_MINIGUN: drawMinigun(base); break;
    case KIND_GRENADE_LAUNCHER: drawGrenadeLauncher(base); break;
    case KIND_MAGNUM: drawMagnum(base); break;
    case KIND_SHOTGUN: drawShotgun(base); break;
    case KIND_PLASTIC_EXPLOSIVE: drawPlasticExplosive(base); break;
    case KIND_PISTOL_BULLET: tracer(base, 2.2, RAMP_FIRE); break;
    case KIND_MINIGUN_BULLET: tracer(base, 1.5, RAMP_FIRE); break;
    case KIND_LAUNCHED_GRENADE: drawLaunchedGrenade(base); break;
    case KIND_MAGNUM_BULLET: tracer(base, 3.0, RAMP_FIRE); break;
    case KIND_PELLET: tracer(base, 1.2, RAMP_GREY); break;
    case KIND_PLASTIC_FRAGMENT: drawPlasticFragment(base); break;
    case KIND_APPLE: drawApple(base, frame); break;
    case KIND_LUMP: drawLump(base, frame); break;
    case KIND_NUISANCE: drawNuisance(base, frame); break;
    case KIND_GAS_CLOUD: smokeCloud(base, 14, 14, 11, 5100, RAMP_SLIME, 0.25, 0.85, 0); break;
    case KIND_BLACK_HOLE: drawBlackHole(base, frame); break;
    case KIND_NAPALM: drawNapalm(base, frame); break;
    case KIND_NAPALM_FIRE: drawGroundFire(base, frame); break;
    }
    // This is a range test, so the gun kinds must stay consecutive and no other kind may be
    // numbered between these two.
    const bool gun = kind >= KIND_PISTOL && kind <= KIND_PLASTIC_EXPLOSIVE;
    if (gun && frame == 2) base = mirrored(base);   // the left-hand variant
    if (kind != KIND_BEAR_TRAP && kind != KIND_BLACK_HOLE) outlineShape(base, INK);
    blit(c, base, 0, 0);
    return c;
}

// ---- cells that are not projectiles
static Canvas drawAimMarker() {
    Canvas c = makeCanvas(28, 28);
    for (int r = 0; r < 2; ++r)
        for (int a = 0; a < 360; a += 2) {
            const double t = a * PI / 180;
            putPixel(c, int(14 + std::cos(t) * (8 - r)), int(14 + std::sin(t) * (8 - r)), shade(RAMP_RED, 0.75 - r * 0.2));
        }
    for (int k = 0; k < 4; ++k) {
        const int dx = k == 0 ? 1 : k == 1 ? -1 : 0, dy = k == 2 ? 1 : k == 3 ? -1 : 0;
        // The arms run from 4 to 11 pixels out, crossing the ring and leaving clear space around
        // the centre dot.
        for (int i = 4; i < 12; ++i) putPixel(c, 14 + dx * i, 14 + dy * i, shade(RAMP_RED, 0.9));
    }
    putPixel(c, 14, 14, WHITE_INDEX);
    outlineShape(c, INK);
    return c;
}

// One end or the middle of the menu's button bar; texts are drawn on it in yellow.
static Canvas drawBoxCell(int part) {
    Canvas c = makeCanvas(29, 29);
    // Part 0 is the left end, 1 the middle and 2 the right end. Outer ends stop 2 pixels short of
    // the cell, while joining sides run to its edge so that neighbouring cells meet without a gap.
    const int left = part == 0 ? 2 : 0, right = part == 2 ? 27 : 29;
    for (int y = 2; y < 27; ++y)
        for (int x = left; x < right; ++x) {
            const bool roundCorner = (part == 0 && x < 5) || (part == 2 && x > 23);
            if (roundCorner) {
                const double cx = part == 0 ? 5.0 : 23.5, dy = y + 0.5 - 14.5, dx = x + 0.5 - cx;
                // The corner follows a tall ellipse with half axes of about 3.2 and 12.6. On the
                // left end's top row x 4 gives 0.925 and stays, while x 3 gives 1.125 and is cut.
                if (dx * dx / 10.0 + dy * dy / 160.0 > 1.0) continue;
            }
            // The fill darkens from 0.55 in the top row to about 0.12 in the bottom one.
            const double t = 0.55 - (y - 2) / 25.0 * 0.45;
            putPixel(c, x, y, shadeDithered(RAMP_NIGHT, t, x, y));
        }
    // bevel: a light edge on top, a dark one below
    for (int x = 0; x < 29; ++x) {
        // Checking for a filled pixel keeps the bevel from painting into the corners that were
        // just cut away.
        if (pixelAt(c, x, 2)) putPixel(c, x, 2, shade(RAMP_WOOD, 0.85));
        if (pixelAt(c, x, 3)) putPixel(c, x, 3, shade(RAMP_WOOD, 0.6));
        if (pixelAt(c, x, 26)) putPixel(c, x, 26, shade(RAMP_WOOD, 0.3));
    }
    // The rounded ends get a wooden rim too, on their outer side only: the inner side runs on
    // into the middle cells, and a rim there would cut a seam through the bar's text.
    auto filled = [&](int x, int y) { return x < 0 || x >= 29 ? true : pixelAt(c, x, y) != 0; };
    if (part != 1)
        for (int y = 0; y < 29; ++y)
            for (int x = 0; x < 29; ++x)
                if (pixelAt(c, x, y) && (!filled(x - 1, y) || !filled(x + 1, y))) putPixel(c, x, y, shade(RAMP_WOOD, 0.55));
    outlineShape(c, INK);
    return c;
}

static Canvas drawArrow(bool pointsRight) {
    Canvas c = makeCanvas(29, 29);
    // Drawn pointing left, with its tip at x 6; the right arrow is the mirror image of the same
    // picture.
    inkedPolygon(c, {{20, 5}, {20, 23}, {6, 14}}, RAMP_FIRE, 0.45, 1.0);
    outlineShape(c, INK);
    return pointsRight ? mirrored(c) : c;
}

// What the crowd throws on the results screen: hats, flowers and flags.
static Canvas drawCheer(int which) {
    Canvas c = makeCanvas(28, 28);
    if (which == 1) {
        inkedEllipse(c, 14, 18, 12, 4, RAMP_WATER, 0.2, 0.7);
        inkedPolygon(c, {{7, 18}, {9, 6}, {19, 6}, {21, 18}}, RAMP_WATER, 0.2, 0.8);
        fillRect(c, 8, 14, 21, 17, shade(RAMP_RED, 0.6));
    } else if (which == 2) {
        // The stems share a foot at (14, 26) and fan out to x 8, 14 and 20. The blossoms below use
        // the same spacing and are painted later, covering the stem tops.
        for (int i = 0; i < 3; ++i) inkedLimb(c, 14, 26, 8 + i * 6, 12, 1, RAMP_FOLIAGE, 0.3, 0.7);
        const Ramp petals[3] = {RAMP_RED, RAMP_FIRE, RAMP_PURPLE};
        for (int i = 0; i < 3; ++i) {
            starShape(c, 8 + i * 6, 9 + (i == 1) * -3, 5, 2.5, 5, i, petals[i], 0.5, 1.0);
            fillEllipse(c, 8 + i * 6, 9 + (i == 1) * -3, 1.5, 1.5, shade(RAMP_FIRE, 0.95));
        }
    } else {
        inkedLimb(c, 6, 26, 6, 3, 1, RAMP_WOOD, 0.3, 0.7);
        inkedPolygon(c, {{7, 3}, {24, 7}, {7, 13}}, RAMP_FIRE, 0.5, 1.0);
        fillPolygon(c, {{8, 6}, {18, 7}, {8, 10}}, shade(RAMP_RED, 0.6));
    }
    outlineShape(c, INK);
    return c;
}

static void place(Canvas& sheet, const Canvas& picture, const Rect& cell) {
    // Cropping to the cell's own size keeps a picture larger than its cell from spilling into the
    // neighbours.
    blit(sheet, crop(picture, {0, 0, cell.right - cell.left, cell.bottom - cell.top}), cell.left, cell.top);
}

Canvas drawSpriteSheet() {
    Canvas sheet = pictureCanvas(Picture::Sprites);
    for (const KindInfo& k : projectileKinds)
        for (int f = 1; f <= k.frames; ++f) {
            const Rect cell = toRect(spriteCellRule(spriteCellOf(k.kind, f)));
            place(sheet, drawKindFrame(k.kind, f, cell.right - cell.left, cell.bottom - cell.top), cell);
        }
    place(sheet, drawAimMarker(), toRect(spriteCellRule(AIM_MARKER_CELL)));
    for (int i = CHEER_CELLS_FIRST; i <= CHEER_CELLS_LAST; ++i)
        place(sheet, drawCheer(i - CHEER_CELLS_FIRST + 1), toRect(spriteCellRule(i)));
    place(sheet, drawBoxCell(0), BOX_LEFT_CELL);
    place(sheet, drawBoxCell(1), BOX_MIDDLE_CELL);
    place(sheet, drawBoxCell(2), BOX_RIGHT_CELL);
    place(sheet, drawArrow(false), LEFT_ARROW_CELL);
    place(sheet, drawArrow(true), RIGHT_ARROW_CELL);
    return sheet;
}
