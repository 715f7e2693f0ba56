// The five characters, their thirty weapons, the per-kind tables, and the sprite cells.
#include "weapons/weapons.h"
#include "match/state.h"

// Turns constant character and weapon data into the flat arrays the game reads.
// fillCharacterTables copies jump strength, health, weapon data and hit damage and stores every
// result of spriteCellRule. computeSpeedTables derives whatever depends on matchGameSpeed, so that
// value has to be set before the call. The two ammunition functions search weaponInfo directly and
// need neither fill. Characters and weapon slots count from 1, which leaves an empty entry at
// index 0.
const CharacterInfo characterInfo[CHARACTER_COUNT + 1] = {
    {},
    /* 1 */ {"Kivihyypiö:", 6, 1.3, 1.1, 247,
             "Melko hidas, kohtalainen hyppäämään. Aseena nuke, joka ", "on mielettömän tehokas. "},
    /* 2 */ {"Valkolurppa:", 1, 13.39, 1.4, 91,
             "Erittäin nopea, mutta kestämätön olento. Aseet ovat erittäin tehokkaita",
             "ja hyppy on erittäin voimakas."},
    /* 3 */ {"Naamahuusto:", 1, 4.42, 1.0, 747,
             "Älyhidas matelia, joka ei pysty hyppäämään lähes minnekkään. Omaa",
             "mielettömän kestokyvyn, mutta aseiden teho on pieni."},
    /* 4 */ {"Patu:", 7, 1.3, 0.9, 195,
             "Nopeahko, mutta ei hyppää lähes yhtään. Melko", "kestävä, ja kohtalaiset aseet. "},
    /* 5 */ {"Slödä:", 6, 1.3, 1.2, 221,
             "Keskitason nopeus. Hyppää aika hyvin. Ei ole kovin kestävä,", "mutta aseet ovat tehokkaat."},
};

// name, kind, ammunition index, fire delay, counter at first life, counter after respawn
const WeaponInfo weaponInfo[CHARACTER_COUNT + 1][WEAPON_SLOTS + 1] = {
    {},
    {{}, // character 1
     {"Räjähtävä kivi", KIND_STONE, 2, 21, 30, 30},
     {"Tulipallo", KIND_FIREBALL, 3, 25, 5, 5},
     {"Ohjautuvat naamat", KIND_HOMING_FACE, 8, 15, 0, 0},
     {"Ydinräjähde", KIND_NUKE, 6, 40, 0, 0},
     {"Karhunraudat", KIND_BEAR_TRAP, 13, 25, 0, 0},
     {"Tulimyrsky", KIND_FIRESTORM, 16, 30, 0, 0}},
    {{}, // character 2
     {"Räjähtävä sirppi", KIND_SICKLE, 1, 9, 11, 11},
     {"Käsikranaatti", KIND_HAND_GRENADE, 4, 25, 0, 0},
     {"Porautuva sirkkeli", KIND_SAW_BLADE, 5, 8, 0, 0},
     {"Kana", KIND_CHICKEN, 7, 30, 0, 0},
     {"Sulkasatoinen lintu", KIND_BIRD, 14, 25, 0, 0},
     {"Nopea räjähde", KIND_ROCKET, 16, 5, 0, 8}},
    {{}, // character 3
     {"Kimpoava juttu", KIND_BOUNCY_THING, 9, 21, 20, 20},
     {"Sininen sadettaja", KIND_SPRINKLER, 10, 10, 0, 0},
     {"Päivänselvyydet", KIND_CLARITY, 11, 5, 0, 0},
     {"Sprojojoingg tatit", KIND_MUSHROOMS, 12, 30, 0, 0},
     {"Tulimyrsky", KIND_FIRESTORM, 15, 25, 0, 0},
     {"Käpykranaatti", KIND_CONE_GRENADE, 18, 20, 8, 3}},
    {{}, // character 4: its guns fly as bullets (the spawn changes them)
     {"Pistooli ", KIND_PISTOL, 19, 12, 24, 24},
     {"Minigun ", KIND_MINIGUN, 20, 2, 0, 0},
     {"Kranaatinheitin ", KIND_GRENADE_LAUNCHER, 21, 20, 0, 0},
     {"Magnum ", KIND_MAGNUM, 22, 16, 0, 0},
     {"Haulikko ", KIND_SHOTGUN, 23, 25, 3, 3},
     {"Muoviräjähde ", KIND_PLASTIC_EXPLOSIVE, 24, 30, 0, 0}},
    {{}, // character 5
     {"Omput ", KIND_APPLE, 25, 12, 20, 20},
     {"Klöntit ", KIND_LUMP, 26, 6, 2, 2},
     {"Ainaiset riesat ", KIND_NUISANCE, 27, 20, 0, 0},
     {"Kaasupommi  ", KIND_GAS_BOMB, 28, 16, 0, 0},
     {"Musta aukko ", KIND_BLACK_HOLE, 29, 25, 0, 0},
     {"Napalm ", KIND_NAPALM, 30, 30, 0, 0}},
};

// Both crater cells are square: 79 - 31 = 48 pixels a side here, 98 for the large one.
const SpriteRect craterCellMedium = {1, 31, 49, 79};
const SpriteRect craterCellLarge = {1, 81, 99, 179};

static SpriteRect sized(int left, int top, int size) { return {left, top, left + size, top + size}; }

// Splits the entry into row and column and maps ranges of rows to grids in the sheet; entry 12 is
// row 1, column 2 and gives {31, 31, 59, 59}. A combination that matches no range gives an
// all-zero rectangle.
SpriteRect spriteCellRule(int entry) {
    const int row = entry / 10, col = entry % 10;
    if (entry < 0 || entry >= SPRITE_CELLS) return {};
    if (row <= 9 && col >= 1 && col <= 3) return sized(30 * (col - 1) + 1, 30 * row + 1, 28);
    if (row >= 10 && row <= 15 && col >= 1 && col <= 6) return sized(12 * (col - 1) + 1, 12 * (row - 10) + 301, 10);
    // Rows 16 to 20 are aliases for cells of row 13: 161 resolves to 132 and 201 to 136.
    if (row >= 16 && row <= 20 && col == 1) return spriteCellRule(130 + (row - 16) + 2);
    if (row >= 21 && row <= 23 && col >= 1 && col <= 3) return sized(30 * (col - 1) + 91, 30 * (row - 21) + 211, 28);
    // Written out because these cells are 28 wide but 29 high, which sized cannot express.
    if (row >= 24 && row <= 29 && col == 1) return {30 * (row - 24) + 31, 181, 30 * (row - 24) + 31 + 28, 210};
    // Has to come before the next test, whose range includes row 40 and would give 401 a cell of
    // its own instead of that of 343.
    if (row == 40 && col == 1) return spriteCellRule(343);
    if (row >= 30 && row <= 40 && col >= 1 && col <= 3) return sized(30 * (col - 1) + 1, 30 * (row - 30) + 441, 28);
    // Aliases for the third column of rows 35 to 40: 411 resolves to 353, 461 to 403. The target
    // is handled by the range above, so the recursion ends after one step.
    if (row >= 41 && row <= 46 && col == 1) return spriteCellRule((row - 6) * 10 + 3);
    if (row >= 47 && row <= 55 && col >= 1 && col <= 3) return sized(30 * (col - 1) + 1, 30 * (row - 47) + 741, 28);
    // Continues the 12-pixel grid of rows 10 to 15, whose last row starts at 361.
    if ((row == 89 || row == 90) && col >= 1 && col <= 6) return sized(12 * (col - 1) + 1, row == 89 ? 373 : 385, 10);
    if (row >= 100 && row <= 104 && col >= 1 && col <= 4) return sized(30 * (col - 1) + 91, 30 * (row - 100) + 1, 28);
    if (row == 105 && col >= 1 && col <= 4) {
        static constexpr SpriteRect large[4] = {
            {79, 301, 147, 369}, {149, 301, 217, 369}, {79, 371, 147, 439}, {149, 371, 217, 439}};
        return large[col - 1];
    }
    // The sixth line of the grid of rows 100 to 104, which ends at top 121; row 105 is taken by
    // the large cells.
    if (row == 106 && col >= 1 && col <= 4) return sized(30 * (col - 1) + 91, 151, 28);
    if (row >= 107 && row <= 110 && col >= 1 && col <= 4) return sized(30 * (col - 1) + 91, 501 + 30 * (row - 107), 28);
    return {};
}

// Zero entries are skipped, so a weapon sharing an index cannot hide another's count; an index
// with no nonzero count gives 0.
int32_t firstLifeAmmoCount(int ammoIndex) {
    for (int c = 1; c <= CHARACTER_COUNT; ++c)
        for (int s = 1; s <= WEAPON_SLOTS; ++s)
            if (weaponInfo[c][s].ammoIndex == ammoIndex && weaponInfo[c][s].firstLifeAmmo != 0)
                return weaponInfo[c][s].firstLifeAmmo;
    return 0;
}

// Index 16 is shared by two weapons; only character 2's "Nopea räjähde" gets it back on respawn.
int32_t respawnAmmoCount(int ammoIndex, int character) {
    // Without this case the search would skip character 1's zero and return character 2's 8 for
    // everyone.
    if (ammoIndex == 16) return character == 2 ? 8 : 0;
    for (int c = 1; c <= CHARACTER_COUNT; ++c)
        for (int s = 1; s <= WEAPON_SLOTS; ++s)
            if (weaponInfo[c][s].ammoIndex == ammoIndex && weaponInfo[c][s].respawnAmmo != 0)
                return weaponInfo[c][s].respawnAmmo;
    return 0;
}

// The run speeds come from computeSpeedTables, the two arrays below from fillCharacterTables; all
// are zero until then.
double characterRunSpeed[CHARACTER_COUNT + 1];
double characterJumpStrength[CHARACTER_COUNT + 1];
int32_t characterBaseHealth[CHARACTER_COUNT + 1];
// Only offsets 1 to 6 of each block of 50 are written, so the highest entry used is 206; the rest
// stay zero.
uint8_t characterWeaponKind[CHARACTER_COUNT * CHARACTER_WEAPON_BLOCK + 1];
uint8_t characterAmmoIndex[CHARACTER_COUNT * CHARACTER_WEAPON_BLOCK + 1];
uint8_t characterFireDelay[CHARACTER_COUNT * CHARACTER_WEAPON_BLOCK + 1];
double kindLaunchSpeed[KIND_ENTRIES];
int32_t kindHitDamage[KIND_ENTRIES];
Rect spriteCell[SPRITE_CELLS];
Rect ghostCell[CHARACTER_COUNT + 1];
int32_t matchGameSpeed;
float gameSpeedScale;

void computeSpeedTables() {
    // A game speed of 13 gives 1.4, and character 1 then runs at 1.4 × 6 × 1.3 = 10.92. Speed 0
    // still leaves a scale of 0.4.
    gameSpeedScale = float(matchGameSpeed / 13.0 + 0.4);
    for (int c = 1; c <= CHARACTER_COUNT; ++c)
        characterRunSpeed[c] = gameSpeedScale * characterInfo[c].runSpeedSteps * characterInfo[c].runSpeedStepLength;
    for (int k = 0; k < KIND_ENTRIES; ++k) kindLaunchSpeed[k] = gameSpeedScale * kindInfo(k).launch;
    // Calling this also puts the jump factors of players 1 to 5 back to 1, discarding any change
    // made to them during play.
    for (int p = 1; p <= 5; ++p) playerJumpFactor[p] = 1.0;
}

void fillCharacterTables() {
    for (int c = 1; c <= CHARACTER_COUNT; ++c) {
        characterJumpStrength[c] = characterInfo[c].jumpStrength;
        characterBaseHealth[c] = characterInfo[c].baseHealth;
        for (int s = 1; s <= WEAPON_SLOTS; ++s) {
            // Character 2's slot 3 lands at 1 × 50 + 3 = 53.
            const int entry = characterWeaponEntry(c, s);
            characterWeaponKind[entry] = uint8_t(weaponInfo[c][s].kind);
            characterAmmoIndex[entry] = weaponInfo[c][s].ammoIndex;
            characterFireDelay[entry] = weaponInfo[c][s].fireDelay;
        }
        // Ghost cells are 70 pixels square at a spacing of 72, so character 3 gets {144, 0, 214,
        // 70}.
        ghostCell[c] = {72 * (c - 1), 0, 72 * (c - 1) + 70, 70};
    }
    for (int k = 0; k < KIND_ENTRIES; ++k) kindHitDamage[k] = kindInfo(k).damage;
    // Runs over unused entries too, which become zero rectangles.
    for (int e = 0; e < SPRITE_CELLS; ++e) spriteCell[e] = toRect(spriteCellRule(e));
}
