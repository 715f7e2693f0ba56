// Review sheets: every drawn cell enlarged and labelled, and reduced previews of the big pictures.
#include "tools/assetgen/assetgen.h"
#include "weapons/item_types.h"
#include "weapons/weapons.h"
#include <algorithm>

// A weapon's name for a kind, when the kind is a weapon's.
static std::string kindName(int kind, const char* what) {
    // Characters and slots count from 1 in weaponInfo. The first match wins, and a kind no weapon
    // uses gets the caller's own name.
    for (int c = 1; c <= CHARACTER_COUNT; ++c)
        for (int s = 1; s <= WEAPON_SLOTS; ++s)
            if (weaponInfo[c][s].kind == kind) return weaponInfo[c][s].name;
    return what;
}

struct Tile { Canvas picture; std::string label; };

// Lays tiles out left to right in rows of at most the given width, each picture enlarged with
// its label under it.
static Canvas contactSheet(const std::vector<Tile>& tiles, int scale, int width) {
    // Places are worked out in a first pass because the sheet's height is known only once the last
    // row is filled.
    struct Place { int x, y; };
    std::vector<Place> places;
    int x = 0, y = 0, rowHeight = 0;
    for (const Tile& t : tiles) {
        // The 8 is a margin of 4 on either side. A long label can make the tile wider than its
        // picture.
        const int w = std::max(t.picture.width * scale, textWidth(t.label, 1)) + 8;
        const int h = t.picture.height * scale + 14;
        // At scale 3 a 20-pixel picture with a short label takes 68, so 17 fit in 1200 and the
        // 18th starts a new row. The x > 0 test keeps a tile wider than the sheet from leaving an
        // empty row above it.
        if (x + w > width && x > 0) x = 0, y += rowHeight, rowHeight = 0;
        places.push_back({x + 4, y + 2});
        x += w;
        rowHeight = std::max(rowHeight, h);
    }
    Canvas sheet = makeCanvas(width, y + rowHeight, shade(RAMP_NIGHT, 0.2));
    for (size_t i = 0; i < tiles.size(); ++i) {
        const Canvas& p = tiles[i].picture;
        const int px0 = places[i].x, py0 = places[i].y;
        fillRect(sheet, px0, py0, px0 + p.width * scale, py0 + p.height * scale, AIR_INDEX);
        // Index 0 is AIR_INDEX, which the fill has already laid down, so those pixels can be
        // skipped.
        for (int py = 0; py < p.height * scale; ++py)
            for (int px = 0; px < p.width * scale; ++px)
                if (const uint8_t v = pixelAt(p, px / scale, py / scale)) putPixel(sheet, px0 + px, py0 + py, v);
        drawPlainText(sheet, px0, py0 + p.height * scale + 3, tiles[i].label, shade(RAMP_FIRE, 0.8));
    }
    return sheet;
}

// characterSheets is read from index 1 to CHARACTER_COUNT, so the array needs CHARACTER_COUNT + 1
// entries and entry 0 may stay empty. The folder must exist already, and the palette must be
// built, since shade and writePng both depend on it.
void writeReviewSheets(const std::string& folder, const Canvas& spriteSheet, const Canvas& itemSheet,
                       const Canvas* characterSheets) {
    std::vector<Tile> sprites;
    for (const KindInfo& k : projectileKinds)
        for (int f = 1; f <= k.frames; ++f) {
            const int cell = spriteCellOf(k.kind, f);
            sprites.push_back({crop(spriteSheet, toRect(spriteCellRule(cell))),
                               std::to_string(k.kind) + "/" + std::to_string(f) + " " + kindName(k.kind, k.name)});
        }
    sprites.push_back({crop(spriteSheet, toRect(spriteCellRule(AIM_MARKER_CELL))), "AIM 61"});
    for (int i = CHEER_CELLS_FIRST; i <= CHEER_CELLS_LAST; ++i)
        sprites.push_back({crop(spriteSheet, toRect(spriteCellRule(i))), "CHEER " + std::to_string(i)});
    writePng(folder + "/sprites.png", contactSheet(sprites, 3, 1200));

    std::vector<Tile> items;
    for (const ItemType& t : itemTypes) {
        // The character and slot are read for ammunition alone. An effect that matches none of the
        // tests is labelled healer.
        const std::string name = t.effect == ITEM_AMMUNITION ? weaponInfo[t.character][t.slot].name
                               : t.effect == ITEM_HEALTH ? "health" : t.effect == ITEM_AMMO_PACK ? "ammo pack"
                               : t.effect == ITEM_SURPRISE ? "surprise" : t.effect == ITEM_POWER_UP ? "power-up" : "healer";
        items.push_back({crop(itemSheet, itemCell(t.type)),
                         std::to_string(t.type) + " " + name});
    }
    writePng(folder + "/items.png", contactSheet(items, 2, 1200));

    std::vector<Tile> characters;
    for (int c = 1; c <= CHARACTER_COUNT; ++c) characters.push_back({characterSheets[c], characterInfo[c].heading});
    writePng(folder + "/characters.png", contactSheet(characters, 1, 1500));
}
