// Review sheets: every drawn cell enlarged and labelled, and reduced previews of the big pictures.
#include "tools/assetgen/assetgen.h"
#include "weapons/item_types.h"
#include "weapons/weapons.h"
#include <algorithm>

// A weapon's name for a kind, when the kind is a weapon's.
static std::string kindName(int kind, const char* what) {
    for (int c = 1; c <= CHARACTER_COUNT; ++c)
        for (int s = 1; s <= WEAPON_SLOTS; ++s)
            if (weaponInfo[c][s].kind == kind) return weaponInfo[c][s].name;
    return what;
}

struct Tile { Canvas picture; std::string label; };

// Lays tiles out in rows, each picture enlarged, its label under it.
static Canvas contactSheet(const std::vector<Tile>& tiles, int scale, int columns) {
    int cellWidth = 0, cellHeight = 0;
    for (const Tile& t : tiles) {
        cellWidth = std::max({cellWidth, t.picture.width * scale, textWidth(t.label, 1)});
        cellHeight = std::max(cellHeight, t.picture.height * scale);
    }
    cellWidth += 8;
    cellHeight += 14;
    const int rows = (int(tiles.size()) + columns - 1) / columns;
    Canvas sheet = makeCanvas(columns * cellWidth, rows * cellHeight, shade(RAMP_NIGHT, 0.2));
    for (size_t i = 0; i < tiles.size(); ++i) {
        const int x = int(i % columns) * cellWidth + 4, y = int(i / columns) * cellHeight + 2;
        const Canvas& p = tiles[i].picture;
        fillRect(sheet, x, y, x + p.width * scale, y + p.height * scale, AIR_INDEX);
        for (int py = 0; py < p.height * scale; ++py)
            for (int px = 0; px < p.width * scale; ++px)
                if (const uint8_t v = pixelAt(p, px / scale, py / scale)) putPixel(sheet, x + px, y + py, v);
        drawPlainText(sheet, x, y + p.height * scale + 3, tiles[i].label, shade(RAMP_FIRE, 0.8));
    }
    return sheet;
}

void writeReviewSheets(const std::string& folder, const Canvas& spriteSheet, const Canvas& itemSheet,
                       const Canvas* characterSheets) {
    std::vector<Tile> sprites;
    for (const DrawnKind& k : drawnKinds)
        for (int f = k.firstFrame; f <= k.lastFrame; ++f) {
            const int cell = spriteCellOf(k.kind, f);
            sprites.push_back({crop(spriteSheet, toRect(spriteCellRule(cell))),
                               std::to_string(k.kind) + "/" + std::to_string(f) + " " + kindName(k.kind, k.what)});
        }
    sprites.push_back({crop(spriteSheet, toRect(spriteCellRule(AIM_MARKER_CELL))), "AIM 61"});
    for (int i = CHEER_CELLS_FIRST; i <= CHEER_CELLS_LAST; ++i)
        sprites.push_back({crop(spriteSheet, toRect(spriteCellRule(i))), "CHEER " + std::to_string(i)});
    writePng(folder + "/sprites.png", contactSheet(sprites, 3, 8));

    std::vector<Tile> items;
    for (const ItemType& t : itemTypes) {
        const std::string name = t.effect == ITEM_AMMUNITION ? weaponInfo[t.character][t.slot].name
                               : t.effect == ITEM_HEALTH ? "health" : t.effect == ITEM_AMMO_PACK ? "ammo pack"
                               : t.effect == ITEM_SURPRISE ? "surprise" : t.effect == ITEM_POWER_UP ? "power-up" : "healer";
        items.push_back({crop(itemSheet, itemCell(t.type)),
                         std::to_string(t.type) + " " + name});
    }
    writePng(folder + "/items.png", contactSheet(items, 2, 8));

    std::vector<Tile> characters;
    for (int c = 1; c <= CHARACTER_COUNT; ++c) characters.push_back({characterSheets[c], characterInfo[c].heading});
    writePng(folder + "/characters.png", contactSheet(characters, 2, 5));
}
