// The five creatures and their angel ghosts. Each pose is drawn facing right in the player's
// own 68 x 68 box (feet on row 59, body between the side probes) and mirrored for the left.
#include "tools/assetgen/assetgen.h"
#include "weapons/weapons.h"
#include <cmath>

constexpr double GROUND = FEET_ROW - 0.5;   // lowest edge of a foot; the rim makes the feet row

// A pose: where a walk or a throw is. stride runs -1..1 over the four walking columns and back,
// so the game's 0, 1, 2, 3, 2, 1 order swings the legs to and fro.
struct Pose {
    double stride;    // -1 one leg forward .. 1 the other
    double bob;       // body rise in pixels
    double throwing;  // 0 at rest, 0..1 through the firing frames, peaks at the release
    int column;
    bool firing;
};

static Pose poseOf(int row, int column) {
    Pose p{};
    p.column = column;
    p.firing = row >= 2;
    if (!p.firing) {
        p.stride = -1.0 + 2.0 * column / 3.0;
        p.bob = 2.5 * (1.0 - std::fabs(p.stride));
    } else {
        static constexpr double throwCurve[4] = {0.35, 1.0, 0.7, 0.25};
        p.throwing = throwCurve[column];
        p.stride = -0.2;
        p.bob = column == 1 ? 1.0 : 0.0;
    }
    return p;
}

static void foot(Canvas& c, double x, double lift, double rx, double ry, Ramp ramp, double low, double high) {
    inkedEllipse(c, x, GROUND - ry - lift, rx, ry, ramp, low, high);
}

// ---- 1: Kivihyypiö, a boulder on frog legs with glowing eyes
static void drawStoneHopper(Canvas& c, const Pose& p) {
    const double crouch = p.firing ? 1.5 - p.throwing : 1.0 - std::fabs(p.stride);   // legs fold when low
    const double bodyY = 36 - p.bob * 1.6 + crouch * 1.5;
    const double lean = p.firing ? (p.throwing - 0.4) * 5 : 0;
    // back leg: a big haunch and a long flat foot
    inkedEllipse(c, 20, bodyY + 13, 10, 8 + crouch, RAMP_ROCK, 0.1, 0.6);
    foot(c, 17 - p.stride * 3, p.stride > 0.3 ? 2 : 0, 9, 3, RAMP_ROCK, 0.15, 0.55);
    // front leg
    inkedLimb(c, 44 + lean, bodyY + 10, 46 + p.stride * 4, GROUND - 4, 4, RAMP_ROCK, 0.15, 0.6);
    foot(c, 49 + p.stride * 4, p.stride < -0.3 ? 2 : 0, 7, 3, RAMP_ROCK, 0.2, 0.6);
    // the boulder and its lumps
    inkedEllipse(c, 33 + lean, bodyY, 22, 17, RAMP_ROCK, 0.08, 0.98);
    inkedEllipse(c, 22 + lean, bodyY - 11, 9, 7, RAMP_ROCK, 0.2, 1.0);
    inkedEllipse(c, 36 + lean, bodyY - 15, 8, 5, RAMP_ROCK, 0.25, 1.0);
    shadeEllipse(c, 14 + lean, bodyY - 2, 5, 7, RAMP_ROCK, 0.05, 0.7);
    // moss on the crown
    Rng moss{0x4D055u};
    for (int i = 0; i < 14; ++i) {
        const double a = uniform(moss, -2.6, -0.9), r = uniform(moss, 0.65, 0.95);
        const double mx = 30 + lean + std::cos(a) * 20 * r, my = bodyY + std::sin(a) * 16 * r;
        fillEllipse(c, mx, my, 1.6, 1.2, shade(RAMP_FOLIAGE, uniform(moss, 0.35, 0.8)));
    }
    // cracks
    drawLine(c, 24 + lean, bodyY + 2, 29 + lean, bodyY + 8, 1, INK);
    drawLine(c, 29 + lean, bodyY + 8, 27 + lean, bodyY + 13, 1, INK);
    drawLine(c, 36 + lean, bodyY - 9, 33 + lean, bodyY - 5, 1, INK);
    // brow ridge and eyes
    inkedEllipse(c, 47 + lean, bodyY - 8, 11, 4, RAMP_ROCK, 0.3, 0.9);
    drawEye(c, 43 + lean, bodyY - 3, 4.2, 0.6, 0.1, shade(RAMP_FIRE, 0.7));
    drawEye(c, 53 + lean, bodyY - 3, 3.8, 0.6, 0.1, shade(RAMP_FIRE, 0.7));
    // mouth: a grim slit, wide open when it throws
    const double open = p.firing ? p.throwing * 4 : 0.6;
    fillEllipse(c, 48 + lean, bodyY + 7, 7, open + 0.8, INK);
    if (open > 1.5) fillEllipse(c, 48 + lean, bodyY + 7.5, 5, open - 0.8, shade(RAMP_BLOOD, 0.35));
    for (int t = 0; t < 3; ++t) putPixel(c, int(44 + lean + t * 3), int(bodyY + 6), shade(RAMP_GREY, 0.9));
    // stubby arm, swung forward by a throw
    const double reach = p.firing ? p.throwing * 9 : 2 * p.stride;
    inkedLimb(c, 40 + lean, bodyY + 10, 50 + reach, bodyY + 14 - reach * 0.9, 3.2, RAMP_ROCK, 0.2, 0.8);
}

// ---- 2: Valkolurppa, a long-eared white sprinter on thin legs
static void drawWhiteSprinter(Canvas& c, const Pose& p) {
    const double by = 39 - p.bob;
    const double stretch = p.firing ? 0 : p.stride;
    // far legs first, a shade darker
    inkedLimb(c, 40, by + 6, 44 - stretch * 9, GROUND - 2, 2.0, RAMP_SNOW, 0.3, 0.65);
    inkedLimb(c, 23, by + 6, 20 + stretch * 8, GROUND - 2, 2.2, RAMP_SNOW, 0.3, 0.65);
    foot(c, 45 - stretch * 9, 0, 3.5, 2, RAMP_SNOW, 0.35, 0.7);
    foot(c, 21 + stretch * 8, 0, 4, 2, RAMP_SNOW, 0.35, 0.7);
    // tail
    inkedEllipse(c, 13, by - 4, 5, 5, RAMP_SNOW, 0.55, 1.0);
    // body, leaning into the run, with a strong haunch and a chest
    inkedEllipse(c, 30, by, 15, 9, RAMP_SNOW, 0.45, 1.0);
    inkedEllipse(c, 22, by + 2, 8, 7, RAMP_SNOW, 0.45, 1.0);
    shadeEllipse(c, 38, by + 1, 7, 7, RAMP_SNOW, 0.5, 1.0);
    shadeEllipse(c, 29, by - 1, 12, 7, RAMP_SNOW, 0.5, 1.0);
    // near legs
    inkedLimb(c, 42, by + 5, 46 + stretch * 9, GROUND - 2, 2.2, RAMP_SNOW, 0.45, 0.95);
    inkedLimb(c, 24, by + 5, 22 - stretch * 8, GROUND - 2, 2.4, RAMP_SNOW, 0.45, 0.95);
    foot(c, 47 + stretch * 9, 0, 3.8, 2, RAMP_SNOW, 0.5, 0.95);
    foot(c, 23 - stretch * 8, 0, 4.2, 2, RAMP_SNOW, 0.5, 0.95);
    // head, thrust forward when it throws
    const double hx = 47 + p.throwing * 5, hy = by - 12 + p.throwing * 2;
    // ears swept back by speed, pink inside
    const double sweep = p.firing ? 1.0 : 0.6 + 0.4 * std::fabs(stretch);
    inkedPolygon(c, {{hx - 6, hy - 5}, {hx - 16 - 8 * sweep, hy - 19}, {hx - 12 - 6 * sweep, hy - 21}, {hx - 1, hy - 7}},
                 RAMP_SNOW, 0.5, 1.0);
    fillPolygon(c, {{hx - 6, hy - 6}, {hx - 14 - 7 * sweep, hy - 18}, {hx - 4, hy - 8}}, shade(RAMP_RED, 0.82));
    inkedPolygon(c, {{hx - 2, hy - 6}, {hx - 8 - 8 * sweep, hy - 23}, {hx - 4 - 6 * sweep, hy - 24}, {hx + 3, hy - 8}},
                 RAMP_SNOW, 0.55, 1.0);
    fillPolygon(c, {{hx - 1, hy - 7}, {hx - 6 - 7 * sweep, hy - 21}, {hx + 1, hy - 9}}, shade(RAMP_RED, 0.85));
    inkedEllipse(c, hx, hy, 10, 8, RAMP_SNOW, 0.5, 1.0);
    inkedEllipse(c, hx + 8, hy + 2, 5, 4, RAMP_SNOW, 0.55, 1.0);   // snout
    fillEllipse(c, hx + 12.5, hy + 1, 1.8, 1.5, shade(RAMP_RED, 0.7));
    drawEye(c, hx + 1, hy - 1, 4, 0.7, 0, shade(RAMP_BLOOD, 0.55));
    // whiskers
    drawLine(c, hx + 10, hy + 3, hx + 16, hy + 1, 1, shade(RAMP_GREY, 0.55));
    drawLine(c, hx + 10, hy + 4, hx + 16, hy + 5, 1, shade(RAMP_GREY, 0.55));
    // mouth open in the throw
    if (p.throwing > 0.5) fillEllipse(c, hx + 9, hy + 5, 3, 1.5 * p.throwing, INK);
    // a thin foreleg flung forward in the throw
    if (p.firing) inkedLimb(c, 40, by + 1, 44 + p.throwing * 12, by - 2 - p.throwing * 6, 1.8, RAMP_SNOW, 0.5, 1.0);
}

// ---- 3: Naamahuusto, a huge scaly reptile face with a long snout, on tiny feet
static void drawReptileFace(Canvas& c, const Pose& p) {
    const double tilt = p.firing ? p.throwing * 2 : p.stride * 1.5;
    const double cy = 37 - p.bob * 0.6;
    // tiny clawed feet, one lifted at a time
    foot(c, 22, p.stride > 0.2 ? 3 * p.stride : 0, 6, 3.5, RAMP_FOLIAGE, 0.1, 0.5);
    foot(c, 42, p.stride < -0.2 ? -3 * p.stride : 0, 6, 3.5, RAMP_FOLIAGE, 0.1, 0.5);
    // crest of spikes along the crown and the back of the head
    for (int i = 0; i < 6; ++i) {
        const double a = -2.9 + i * 0.33;
        const double sx = 28 + tilt + std::cos(a) * 19, sy = cy + std::sin(a) * 19;
        inkedPolygon(c, {{sx - 3, sy + 3}, {sx + std::cos(a) * 7, sy + std::sin(a) * 7}, {sx + 3, sy + 3}}, RAMP_RED, 0.3, 0.9);
    }
    // the great head and its snout
    inkedEllipse(c, 28 + tilt, cy, 20, 19, RAMP_FOLIAGE, 0.05, 0.95);
    const double gape = p.firing ? p.throwing * 7 : 1.0;
    inkedEllipse(c, 45 + tilt, cy + 4 + gape * 0.6, 17, 7, RAMP_SLIME, 0.3, 0.9);            // lower jaw
    fillEllipse(c, 46 + tilt, cy + gape * 0.5 + 1, 16, gape + 0.5, INK);                    // the mouth line
    if (gape > 2) fillEllipse(c, 46 + tilt, cy + 1.5 + gape * 0.5, 13, gape - 1, shade(RAMP_BLOOD, 0.4));
    inkedEllipse(c, 45 + tilt, cy - 3, 18, 8, RAMP_FOLIAGE, 0.15, 0.95);                    // upper jaw
    shadeEllipse(c, 32 + tilt, cy - 2, 17, 15, RAMP_FOLIAGE, 0.1, 0.95);                    // blend into the head
    for (int t = 0; t < 6; ++t) {   // teeth along the upper lip
        const double tx = 36 + t * 4.5 + tilt, ty = cy + 4.5;
        fillPolygon(c, {{tx - 1.5, ty}, {tx + 1.5, ty}, {tx, ty + 3}}, shade(RAMP_GREY, 0.95));
    }
    // scales: a few darker spots on the skull
    Rng scales{0x5CA1Eu};
    for (int i = 0; i < 18; ++i) {
        const double sx = 28 + tilt + uniform(scales, -14, 14), sy = cy + uniform(scales, -14, 8);
        fillEllipse(c, sx, sy, 1.5, 1.0, shade(RAMP_FOLIAGE, 0.25));
    }
    fillEllipse(c, 60 + tilt, cy - 6, 1.5, 1.0, INK);                                        // nostril
    // bulging yellow eyes with slit pupils, under heavy lids
    for (int e = 0; e < 2; ++e) {
        const double ex = (e ? 40 : 26) + tilt, ey = cy - 12 + e;
        inkedEllipse(c, ex, ey, 7, 6.5, RAMP_FOLIAGE, 0.3, 0.95);
        fillEllipse(c, ex + 1, ey + 0.5, 5, 4.5, INK);
        shadeEllipse(c, ex + 1, ey + 0.5, 4.2, 3.8, RAMP_FIRE, 0.55, 0.95);
        fillRect(c, int(ex + 2), int(ey - 3), int(ex + 3), int(ey + 4), INK);
        putPixel(c, int(ex - 1), int(ey - 1.5), WHITE_INDEX);
        fillEllipse(c, ex + 0.5, ey - 4.5, 6, 2.2, shade(RAMP_FOLIAGE, 0.5));
    }
}

// ---- 4: Patu, a commando in helmet and fatigues, hands forward to hold a gun
static void drawCommando(Canvas& c, const Pose& p) {
    const double recoil = p.firing ? p.throwing * 3 : 0;
    const double hip = 42 - p.bob * 0.5, sx = p.stride;
    // legs: trousers and boots, far leg darker
    inkedLimb(c, 33, hip, 33 - sx * 9, GROUND - 5, 4, RAMP_FOLIAGE, 0.05, 0.35);
    foot(c, 35 - sx * 9, 0, 6, 3.2, RAMP_GREY, 0.05, 0.35);
    inkedLimb(c, 35, hip, 35 + sx * 9, GROUND - 5, 4.2, RAMP_FOLIAGE, 0.12, 0.5);
    foot(c, 37 + sx * 9, 0, 6, 3.2, RAMP_GREY, 0.1, 0.45);
    // torso: jacket with camouflage blots, belt and webbing
    const double tx = 34 - recoil, ty = hip - 12;
    inkedPolygon(c, {{tx - 10, ty - 7}, {tx - 6, ty - 10}, {tx + 7, ty - 10}, {tx + 10, ty - 6}, {tx + 11, ty + 12}, {tx - 10, ty + 12}},
                 RAMP_FOLIAGE, 0.15, 0.6);
    Rng camo{0xCA40u};
    for (int i = 0; i < 7; ++i)
        fillEllipse(c, tx + uniform(camo, -7, 7), ty + uniform(camo, -6, 9), 2.2, 1.4,
                    i & 1 ? shade(RAMP_EARTH, 0.3) : shade(RAMP_FOLIAGE, 0.05));
    fillRect(c, int(tx - 9), int(ty + 8), int(tx + 11), int(ty + 11), shade(RAMP_WOOD, 0.25));
    fillRect(c, int(tx), int(ty + 8), int(tx + 3), int(ty + 11), shade(RAMP_FIRE, 0.6));   // buckle
    drawLine(c, tx - 7, ty - 7, tx + 6, ty + 8, 2, shade(RAMP_WOOD, 0.3));                // strap
    // back arm
    inkedLimb(c, tx - 3, ty - 5, tx + 7, ty + 3, 3, RAMP_FOLIAGE, 0.05, 0.35);
    // head: face, chin, helmet with a brim, dark shades
    const double hx = 36 - recoil * 0.6, hy = ty - 14;
    inkedEllipse(c, hx + 2, hy + 2, 7.5, 7.5, RAMP_SKIN, 0.3, 0.95);
    inkedEllipse(c, hx + 9, hy + 2, 2, 2.5, RAMP_SKIN, 0.3, 0.9);                          // nose
    inkedEllipse(c, hx, hy - 4, 10.5, 6.5, RAMP_FOLIAGE, 0.1, 0.6);                        // helmet
    fillRect(c, int(hx - 11), int(hy - 1), int(hx + 12), int(hy + 1), shade(RAMP_FOLIAGE, 0.08));
    fillEllipse(c, hx - 3, hy - 7, 3, 1.5, shade(RAMP_FOLIAGE, 0.75));
    fillRect(c, int(hx + 2), int(hy + 1), int(hx + 10), int(hy + 3), INK);                 // dark glasses
    putPixel(c, int(hx + 7), int(hy + 1), shade(RAMP_WATER, 0.9));
    fillRect(c, int(hx + 4), int(hy + 6), int(hx + 9), int(hy + 7), shade(RAMP_SKIN, 0.15)); // grim mouth
    fillRect(c, int(hx - 5), int(hy + 1), int(hx - 1), int(hy + 4), shade(RAMP_SKIN, 0.45)); // ear
    // front arm reaching to the grip, kicked back by the shot
    const double handX = 46 - recoil * 2, handY = ty + 2 - recoil;
    inkedLimb(c, tx + 2, ty - 5, tx + 7, ty + 3, 3.2, RAMP_FOLIAGE, 0.15, 0.55);
    inkedLimb(c, tx + 7, ty + 3, handX, handY, 2.8, RAMP_FOLIAGE, 0.15, 0.55);
    inkedEllipse(c, handX + 1, handY, 2.6, 2.4, RAMP_SKIN, 0.3, 0.9);
}

// ---- 5: Slödä, a glossy slime blob with eyes on stalks
static void drawSlimeBlob(Canvas& c, const Pose& p) {
    const double squash = p.firing ? (p.throwing - 0.5) * 0.5 : p.stride * 0.18;   // wobble of the jelly
    const double rx = 21 * (1 + squash), ry = 13 * (1 - squash * 0.8);
    const double lunge = p.firing ? p.throwing * 5 : 0;
    const double cx = 32 + lunge, cy = GROUND - ry;
    // puddle trail behind
    fillEllipse(c, cx - rx + 2, GROUND - 1.5, 7, 2, shade(RAMP_SLIME, 0.35));
    // eye stalks behind the dome
    const double sway = p.firing ? lunge * 0.8 : p.stride * 3;
    const Vec eyeA{cx + 4 + sway, cy - ry - 14}, eyeB{cx + 13 + sway * 1.3, cy - ry - 10};
    inkedLimb(c, cx + 2, cy - ry + 4, eyeA.x, eyeA.y, 1.8, RAMP_SLIME, 0.3, 0.8);
    inkedLimb(c, cx + 9, cy - ry + 5, eyeB.x, eyeB.y, 1.8, RAMP_SLIME, 0.3, 0.8);
    // the jelly: a broad base and a dome
    inkedEllipse(c, cx, cy, rx, ry, RAMP_SLIME, 0.1, 0.95);
    inkedEllipse(c, cx - 1, cy - ry * 0.55, rx * 0.7, ry * 0.95, RAMP_SLIME, 0.15, 1.0);
    shadeEllipse(c, cx, cy + 1, rx - 1, ry - 1, RAMP_SLIME, 0.1, 0.95);
    shadeEllipse(c, cx - 1, cy - ry * 0.55, rx * 0.7 - 1, ry * 0.95 - 1, RAMP_SLIME, 0.18, 1.0);
    // bubbles floating inside
    Rng bubbles{0xB10Bu};
    for (int i = 0; i < 6; ++i) {
        const double bx = cx + uniform(bubbles, -rx * 0.6, rx * 0.6), by = cy + uniform(bubbles, -ry * 0.8, ry * 0.4);
        const double r = uniform(bubbles, 1.0, 2.2);
        fillEllipse(c, bx, by, r, r, shade(RAMP_SLIME, 0.85));
        putPixel(c, int(bx - r * 0.4), int(by - r * 0.4), WHITE_INDEX);
    }
    // glossy highlight
    fillEllipse(c, cx - rx * 0.35, cy - ry * 1.1, 3.5, 2, shade(RAMP_SLIME, 1.0));
    putPixel(c, int(cx - rx * 0.35 - 1), int(cy - ry * 1.1 - 1), WHITE_INDEX);
    // the slime spreads a little where it touches the ground
    fillEllipse(c, cx + 2, GROUND - 1, rx + 1, 1.6, shade(RAMP_SLIME, 0.3 + 0.05 * p.column));
    // grin, wide open when it spits
    const double open = p.firing ? 1 + p.throwing * 4 : 1.2;
    fillEllipse(c, cx + rx * 0.55, cy - 1, 6, open, INK);
    if (open > 2) fillEllipse(c, cx + rx * 0.55, cy - 0.5, 4.5, open - 1.2, shade(RAMP_PURPLE, 0.35));
    drawEye(c, eyeA.x, eyeA.y, 3.6, 0.6, 0.2, shade(RAMP_PURPLE, 0.45));
    drawEye(c, eyeB.x, eyeB.y, 3.4, 0.6, 0.2, shade(RAMP_PURPLE, 0.45));
}

using PoseDrawer = void (*)(Canvas&, const Pose&);
static constexpr PoseDrawer poseDrawers[CHARACTER_COUNT + 1] = {
    nullptr, drawStoneHopper, drawWhiteSprinter, drawReptileFace, drawCommando, drawSlimeBlob};

// Rows 0 and 2 face right; rows 1 and 3 are their mirror images.
Canvas drawCharacterPose(int character, int row, int column) {
    Canvas c = makeCanvas(68, 68);
    poseDrawers[character](c, poseOf(row & ~1, column));
    outlineShape(c, INK);
    return (row & 1) ? mirrored(c) : c;
}

Canvas drawCharacterSheet(int character) {
    Canvas sheet = pictureCanvas(characterPicture(character));
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            {
            const Rect cell = characterCell((row & 1) ? 1 : 2, row >= 2, column);
            blit(sheet, drawCharacterPose(character, row, column), cell.left, cell.top);
        }
    return sheet;
}

// ---- the angels: each character pale as a spirit, with wings and a halo, fading out below
static void drawWing(Canvas& c, double rootX, double rootY, double direction) {
    auto at = [&](double dx, double dy) { return Vec{rootX + direction * dx, rootY + dy}; };
    inkedPolygon(c, {at(0, -4), at(-10, -16), at(-20, -20), at(-23, -14), at(-21, -8), at(-22, -3), at(-18, 2),
                     at(-17, 7), at(-11, 8), at(-4, 6)},
                 RAMP_GHOST, 0.45, 1.0);
    for (int f = 0; f < 3; ++f)   // feather lines
        drawLine(c, rootX + direction * -5, rootY - 2 + f * 3, rootX + direction * (-19 + f), rootY - 12 + f * 6, 1,
                 shade(RAMP_GHOST, 0.35));
}

static Canvas drawGhost(int character) {
    Canvas ghost = makeCanvas(70, 70);
    drawWing(ghost, 22, 34, 1);
    drawWing(ghost, 46, 34, -1);
    Canvas body = drawCharacterPose(character, 0, 1);
    for (uint8_t& v : body.pixels) {
        if (v == 0) continue;
        if (v == INK) { v = shade(RAMP_GHOST, 0.0); continue; }
        const PaletteColour& colour = gamePalette[v];
        const double light = (colour.red * 0.3 + colour.green * 0.55 + colour.blue * 0.15) / 255.0;
        v = shade(RAMP_GHOST, 0.3 + 0.7 * light);
    }
    blit(ghost, body, 1, 1);
    // halo
    fillEllipse(ghost, 35, 8, 10, 3.2, shade(RAMP_FIRE, 0.85));
    fillEllipse(ghost, 35, 8, 7, 1.6, 0);
    // the lower part thins into air
    static constexpr int order[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (int y = 42; y < 70; ++y)
        for (int x = 0; x < 70; ++x)
            if (order[y & 3][x & 3] < (y - 42) * 16 / 24) putPixel(ghost, x, y, 0);
    return ghost;
}

Canvas drawGhostSheet() {
    Canvas sheet = pictureCanvas(Picture::Ghosts);
    for (int c = 1; c <= CHARACTER_COUNT; ++c) blit(sheet, drawGhost(c), ghostCell[c].left, ghostCell[c].top);
    return sheet;
}
