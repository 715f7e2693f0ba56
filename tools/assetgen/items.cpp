// The item sheet: one 50 x 50 picture per item type, at (type - 1) * 51.
#include "tools/assetgen/assetgen.h"
#include "weapons/item_types.h"
#include "weapons/weapons.h"
#include <cmath>

// Paints every entry of itemTypes on its own small canvas and pastes the results into one sheet.
// drawItemSheet is the entry point: the item's effect picks a painter, and the outline and the
// placing are then the same for all. The painters work in coordinates local to the cell, and the
// order of their calls is the layering, since later shapes go over earlier ones. Two of them also
// crop pictures out of the sprite sheet passed in, so that sheet has to be drawn first.
static void drawFirstAidKit(Canvas& c) {
    inkedLimb(c, 19, 12, 31, 12, 2.5, RAMP_GREY, 0.3, 0.7);                                 // handle
    inkedPolygon(c, {{6, 15}, {44, 15}, {44, 44}, {6, 44}}, RAMP_GREY, 0.6, 1.0);
    fillRect(c, 21, 19, 30, 41, shade(RAMP_RED, 0.55));
    fillRect(c, 11, 25, 40, 34, shade(RAMP_RED, 0.55));
    fillRect(c, 21, 19, 24, 33, shade(RAMP_RED, 0.75));
    fillRect(c, 6, 42, 44, 44, shade(RAMP_GREY, 0.45));
}

static void drawAmmoCrate(Canvas& c) {
    // Drawn before the crate, whose top edge at y 20 then covers the cartridges' lower ends at y
    // 22; they stand at x 13, 19, 25, 31 and 37.
    for (int i = 0; i < 5; ++i) {   // cartridges sticking out of the open crate
        inkedLimb(c, 13 + i * 6, 22, 13 + i * 6, 11, 2.3, RAMP_FIRE, 0.35, 0.8);
        inkedEllipse(c, 13 + i * 6, 10, 2.3, 2.3, RAMP_WOOD, 0.45, 0.9);
    }
    inkedPolygon(c, {{5, 20}, {45, 20}, {43, 45}, {7, 45}}, RAMP_FOLIAGE, 0.1, 0.55);
    fillRect(c, 7, 27, 43, 29, shade(RAMP_FOLIAGE, 0.05));
    fillRect(c, 8, 38, 42, 40, shade(RAMP_FOLIAGE, 0.05));
    drawLabel(c, 17, 30, "AMMO", 1, RAMP_FIRE, 1.0, 0.7, false);
}

static void drawSurpriseBox(Canvas& c) {
    inkedPolygon(c, {{7, 19}, {43, 19}, {43, 45}, {7, 45}}, RAMP_PURPLE, 0.2, 0.85);
    inkedPolygon(c, {{4, 13}, {46, 13}, {46, 21}, {4, 21}}, RAMP_PURPLE, 0.35, 1.0);        // lid
    fillRect(c, 22, 13, 28, 45, shade(RAMP_FIRE, 0.75));                                    // ribbon
    inkedEllipse(c, 19, 9, 6, 4, RAMP_FIRE, 0.5, 1.0);
    inkedEllipse(c, 31, 9, 6, 4, RAMP_FIRE, 0.5, 1.0);
    inkedEllipse(c, 25, 12, 3, 3, RAMP_FIRE, 0.4, 0.9);
    drawLabel(c, 9, 25, "?", 2, RAMP_GREY, 1.0, 0.8, true);
    drawLabel(c, 32, 25, "?", 2, RAMP_GREY, 1.0, 0.8, true);
}

static void drawPowerUp(Canvas& c) {
    for (int i = 0; i < 12; ++i) {   // rays
        const double a = i * 3.14159 / 6;
        // Rays start 12 from the centre, under the star; reaching 20 down instead of 22 ends the
        // lowest at y 47.
        drawLine(c, 25 + std::cos(a) * 12, 27 + std::sin(a) * 12, 25 + std::cos(a) * 22, 27 + std::sin(a) * 20, 2,
                 shade(RAMP_FIRE, 0.7));
    }
    std::vector<Vec> star;
    for (int i = 0; i < 10; ++i) {
        // Starting at minus a quarter turn puts the first tip straight up at (25, 10); odd points
        // use the inner radius, so i = 5 is the notch at (25, 34.5).
        const double a = -3.14159 / 2 + i * 3.14159 / 5, r = (i & 1) ? 7.5 : 17;
        star.push_back({25 + std::cos(a) * r, 27 + std::sin(a) * r});
    }
    inkedPolygon(c, star, RAMP_FIRE, 0.55, 1.0);
    inkedPolygon(c, {{27, 14}, {19, 29}, {25, 29}, {22, 40}, {32, 24}, {26, 24}}, RAMP_RED, 0.5, 0.9);   // lightning
}

static void drawHealingBubble(Canvas& c, const Canvas& sprites) {
    inkedEllipse(c, 25, 27, 20, 19, RAMP_SLIME, 0.25, 0.8);
    const Rect cell = toRect(spriteCellRule(spriteCellOf(KIND_HEALING_BOUNCER, 1)));
    blit(c, crop(sprites, cell), 11, 13);
    // The highlight comes after the sprite so that the creature appears to sit inside the bubble.
    fillEllipse(c, 14, 15, 3, 2, shade(RAMP_SLIME, 1.0));
}

static Ramp characterRamp(int character) {
    static constexpr Ramp ramps[CHARACTER_COUNT + 1] = {RAMP_GREY, RAMP_ROCK, RAMP_SNOW, RAMP_FOLIAGE, RAMP_EARTH, RAMP_PURPLE};
    // The index is not checked: character must lie between 0 and CHARACTER_COUNT.
    return ramps[character];
}

// A glass capsule in the owner's colours holding the weapon's own picture, the owner's face in
// the corner and the rounds it adds.
static void drawAmmunition(Canvas& c, const ItemType& item, const Canvas& sprites) {
    const Ramp ramp = characterRamp(item.character);
    inkedEllipse(c, 25, 25, 23, 21, ramp, 0.15, 0.8);
    shadeEllipse(c, 25, 25, 19, 17, RAMP_NIGHT, 0.1, 0.7);
    // Character and slot together select the weapon, whose kind leads to its sprite cell.
    const int kind = weaponInfo[item.character][item.slot].kind;
    const Rect cell = toRect(spriteCellRule(spriteCellOf(kind, 1)));
    blit(c, crop(sprites, cell), 11, 8);
    Canvas badge = shrink(drawCharacterPose(item.character, 0, 0), 3);
    blit(c, crop(badge, {2, 4, 22, 22}), 30, 30);
    drawLabel(c, 4, 38, "+" + std::to_string(item.amount), 1, RAMP_FIRE, 1.0, 0.6, false);
    fillEllipse(c, 14, 10, 3, 2, shade(ramp, 1.0));   // glint on the glass
}

Canvas drawItemSheet(const Canvas& sprites) {
    Canvas sheet = pictureCanvas(Picture::Items);
    for (const ItemType& item : itemTypes) {
        Canvas c = makeCanvas(ITEM_SIZE, ITEM_SIZE);
        // There is no default, so a new effect needs a case here or its canvas gets no drawing.
        switch (item.effect) {
        case ITEM_HEALTH: drawFirstAidKit(c); break;
        case ITEM_AMMO_PACK: drawAmmoCrate(c); break;
        case ITEM_SURPRISE: drawSurpriseBox(c); break;
        case ITEM_POWER_UP: drawPowerUp(c); break;
        case ITEM_HEALING_BOUNCER: drawHealingBubble(c, sprites); break;
        case ITEM_AMMUNITION: drawAmmunition(c, item, sprites); break;
        }
        outlineShape(c, INK);
        // The cell follows from the type, not from the position in itemTypes, so reordering that
        // table moves no picture.
        blit(sheet, c, itemCell(item.type).left, itemCell(item.type).top);
    }
    return sheet;
}
