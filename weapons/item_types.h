// Item types: what each pick-up is, which character's ammunition it carries and how much.
// One copy, read by the game's item logic and by the asset generator that draws the item sheet.
#pragma once
#include <cstdint>

enum ItemEffect : uint8_t {
    ITEM_HEALTH,            // health up to full
    ITEM_AMMO_PACK,         // counters of ammoPackRefill, whatever the character
    ITEM_SURPRISE,          // one random surprise
    ITEM_POWER_UP,          // the power timer
    ITEM_HEALING_BOUNCER,   // one healing bouncer for whoever takes it
    ITEM_AMMUNITION,        // one counter of the owning character; explodes on anyone else
};

struct ItemType {
    uint8_t type;           // the item's number, also its cell in the item sheet
    ItemEffect effect;
    uint8_t character;      // owner of the ammunition, 0 for items anyone may use
    uint8_t ammoIndex;      // counter in the player's block, 0 when none
    int32_t amount;         // health, timer ticks or rounds added
    uint8_t slot;           // weapon slot of that counter (weaponInfo[character][slot]), 0 when none
};

constexpr int ITEM_HEALTH_AMOUNT = 500;
constexpr int ITEM_POWER_TICKS = 100;

struct AmmoRefill { uint8_t ammoIndex; int32_t amount; };
constexpr AmmoRefill ammoPackRefill[3] = {{1, 8}, {2, 20}, {3, 8}};

constexpr ItemType itemTypes[] = {
    {1, ITEM_HEALTH, 0, 0, ITEM_HEALTH_AMOUNT, 0},
    {2, ITEM_AMMO_PACK, 0, 0, 0, 0},
    {3, ITEM_SURPRISE, 0, 0, 0, 0},
    {4, ITEM_POWER_UP, 0, 0, ITEM_POWER_TICKS, 0},
    {12, ITEM_HEALING_BOUNCER, 0, 0, 1, 0},           // placed among character 1's items, heals anyone
    // character 1; "Tulipallo" (counter 3) comes only from the ammunition pack
    {11, ITEM_AMMUNITION, 1, 6, 1, 4},                 // "Ydinräjähde"
    {13, ITEM_AMMUNITION, 1, 8, 2, 3},                 // "Ohjautuvat naamat"
    {14, ITEM_AMMUNITION, 1, 2, 12, 1},                // "Räjähtävä kivi"
    {15, ITEM_AMMUNITION, 1, 13, 5, 5},                // "Karhunraudat"
    {16, ITEM_AMMUNITION, 1, 16, 2, 6},                // "Tulimyrsky"
    // character 2
    {21, ITEM_AMMUNITION, 2, 7, 1, 4},                 // "Kana"
    {22, ITEM_AMMUNITION, 2, 5, 7, 3},                 // "Porautuva sirkkeli"
    {23, ITEM_AMMUNITION, 2, 4, 4, 2},                 // "Käsikranaatti"
    {24, ITEM_AMMUNITION, 2, 1, 7, 1},                 // "Räjähtävä sirppi"
    {25, ITEM_AMMUNITION, 2, 14, 2, 5},                // "Sulkasatoinen lintu"
    {26, ITEM_AMMUNITION, 2, 16, 10, 6},               // "Nopea räjähde"
    // character 3
    {31, ITEM_AMMUNITION, 3, 9, 20, 1},                // "Kimpoava juttu"
    {32, ITEM_AMMUNITION, 3, 10, 18, 2},               // "Sininen sadettaja"
    {33, ITEM_AMMUNITION, 3, 11, 16, 3},               // "Päivänselvyydet"
    {34, ITEM_AMMUNITION, 3, 12, 5, 4},                // "Sprojojoingg tatit"
    {35, ITEM_AMMUNITION, 3, 15, 2, 5},                // "Tulimyrsky"
    {36, ITEM_AMMUNITION, 3, 18, 17, 6},               // "Käpykranaatti"
    // character 4
    {41, ITEM_AMMUNITION, 4, 19, 24, 1},               // "Pistooli "
    {42, ITEM_AMMUNITION, 4, 20, 500, 2},              // "Minigun "
    {43, ITEM_AMMUNITION, 4, 21, 3, 3},                // "Kranaatinheitin "
    {44, ITEM_AMMUNITION, 4, 22, 12, 4},               // "Magnum "
    {45, ITEM_AMMUNITION, 4, 23, 20, 5},               // "Haulikko "
    {46, ITEM_AMMUNITION, 4, 24, 2, 6},                // "Muoviräjähde "
    // character 5
    {51, ITEM_AMMUNITION, 5, 25, 30, 1},               // "Omput "
    {52, ITEM_AMMUNITION, 5, 26, 8, 2},                // "Klöntit "
    {53, ITEM_AMMUNITION, 5, 27, 9, 3},                // "Ainaiset riesat "
    {54, ITEM_AMMUNITION, 5, 28, 5, 4},                // "Kaasupommi  "
    {55, ITEM_AMMUNITION, 5, 29, 4, 5},                // "Musta aukko "
    {56, ITEM_AMMUNITION, 5, 30, 3, 6},                // "Napalm "
};

constexpr int ITEM_TYPE_COUNT = int(sizeof itemTypes / sizeof itemTypes[0]);

// The entry of an item number, or nullptr for a number that is no item.
constexpr const ItemType* findItemType(int type) {
    for (const ItemType& t : itemTypes)
        if (t.type == type) return &t;
    return nullptr;
}
