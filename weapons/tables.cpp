// The five characters, their thirty weapons, the per-kind tables, the sprite cells and the game-data reset.
#include "weapons/weapons.h"
#include "match/match.h"
#include "platform/messages.h"
#include <array>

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
     {"Räjähtävä kivi", 2, 2, 21, 30, 30},
     {"Tulipallo", 3, 3, 25, 5, 5},
     {"Ohjautuvat naamat", 10, 8, 15, 0, 0},
     {"Ydinräjähde", 6, 6, 40, 0, 0},
     {"Karhunraudat", 28, 13, 25, 0, 0},
     {"Tulimyrsky", 33, 16, 30, 0, 0}},
    {{}, // character 2
     {"Räjähtävä sirppi", 1, 1, 9, 11, 11},
     {"Käsikranaatti", 26, 4, 25, 0, 0},
     {"Porautuva sirkkeli", 9, 5, 8, 0, 0},
     {"Kana", 8, 7, 30, 0, 0},
     {"Sulkasatoinen lintu", 34, 14, 25, 0, 0},
     {"Nopea räjähde", 27, 16, 5, 0, 8}},
    {{}, // character 3
     {"Kimpoava juttu", 32, 9, 21, 20, 20},
     {"Sininen sadettaja", 4, 10, 10, 0, 0},
     {"Päivänselvyydet", 22, 11, 5, 0, 0},
     {"Sprojojoingg tatit", 24, 12, 30, 0, 0},
     {"Tulimyrsky", 33, 15, 25, 0, 0},
     {"Käpykranaatti", 29, 18, 20, 8, 3}},
    {{}, // character 4: kinds 35 to 39 fly as 41 to 45 (the spawn changes them)
     {"Pistooli ", 35, 19, 12, 24, 24},
     {"Minigun ", 36, 20, 2, 0, 0},
     {"Kranaatinheitin ", 37, 21, 20, 0, 0},
     {"Magnum ", 38, 22, 16, 0, 0},
     {"Haulikko ", 39, 23, 25, 3, 3},
     {"Muoviräjähde ", 40, 24, 30, 0, 0}},
    {{}, // character 5
     {"Omput ", 48, 25, 12, 20, 20},
     {"Klöntit ", 49, 26, 6, 2, 2},
     {"Ainaiset riesat ", 50, 27, 20, 0, 0},
     {"Kaasupommi  ", 30, 28, 16, 0, 0},
     {"Musta aukko ", 52, 29, 25, 0, 0},
     {"Napalm ", 53, 30, 30, 0, 0}},
};

static constexpr double launchConstants[][2] = {
    {1, 0.093}, {2, 0.12}, {3, 0.11}, {4, 0.1}, {5, 0.09}, {6, 0.054}, {7, 0.07}, {8, 0.06},
    {9, 0.1}, {10, 0.07}, {11, 0.1}, {12, 0.1}, {13, 0.1}, {14, 0.1}, {15, 0.1},
    {16, 0.15}, {17, 0.1}, {18, 0.1}, {19, 0.18}, {20, 0.1}, {21, 0.05}, {22, 0.1}, {23, 0.09},
    {24, 0.1}, {25, 0.1}, {26, 0.06}, {27, 0.1}, {28, 0.1}, {29, 0.07}, {30, 0.08}, {31, 0.18},
    {32, 0.1}, {33, 0.12}, {34, 0.1}, {39, 0.05}, {40, 0.05}, {41, 0.2}, {42, 0.2}, {43, 0.1},
    {44, 0.2}, {45, 0.2}, {46, 0.1}, {48, 0.09}, {49, 0.1}, {50, 0.08}, {51, 0.11}, {52, 0.06},
    {53, 0.09}, {54, 0.09}, {90, 0.03}, {91, 0.06}, {105, 0.1}, {106, 0.1}, {107, 0.1}, {108, 0.1},
};

static constexpr int hitDamages[][2] = {
    {1, 12}, {2, 18}, {3, 40}, {4, 10}, {5, 10}, {6, 100}, {7, 100}, {8, 6}, {10, 1}, {11, 2},
    {12, 4}, {13, 6}, {14, 7}, {16, 51}, {17, 2}, {18, 7}, {19, 5}, {20, 3}, {21, 8}, {22, 2},
    {23, 300}, {24, 150}, {25, -10}, {27, 60}, {28, 80}, {32, 280}, {41, 20}, {42, 12}, {43, 100},
    {44, 130}, {45, 6}, {48, 56}, {49, 40}, {50, 15}, {51, 4}, {107, 3}, {108, 23},
};

constexpr std::array<double, KIND_ENTRIES> kindLaunchConstant = [] {
    std::array<double, KIND_ENTRIES> t{};
    for (const auto& e : launchConstants) t[int(e[0])] = e[1];
    return t;
}();
constexpr std::array<int32_t, KIND_ENTRIES> kindHitDamageConstant = [] {
    std::array<int32_t, KIND_ENTRIES> t{};
    for (const auto& e : hitDamages) t[e[0]] = e[1];
    return t;
}();

const SpriteRect craterCellMedium = {1, 31, 49, 79};
const SpriteRect craterCellLarge = {1, 81, 99, 179};

static SpriteRect sized(int left, int top, int size) { return {left, top, left + size, top + size}; }

SpriteRect spriteCellRule(int entry) {
    const int row = entry / 10, col = entry % 10;
    if (entry < 0 || entry >= SPRITE_CELLS) return {};
    if (row <= 9 && col >= 1 && col <= 3) return sized(30 * (col - 1) + 1, 30 * row + 1, 28);
    if (row >= 10 && row <= 15 && col >= 1 && col <= 6) return sized(12 * (col - 1) + 1, 12 * (row - 10) + 301, 10);
    if (row >= 16 && row <= 20 && col == 1) return spriteCellRule(130 + (row - 16) + 2);
    if (row >= 21 && row <= 23 && col >= 1 && col <= 3) return sized(30 * (col - 1) + 91, 30 * (row - 21) + 211, 28);
    if (row >= 24 && row <= 29 && col == 1) return {30 * (row - 24) + 31, 181, 30 * (row - 24) + 31 + 28, 210};
    if (row == 40 && col == 1) return spriteCellRule(343);
    if (row >= 30 && row <= 40 && col >= 1 && col <= 3) return sized(30 * (col - 1) + 1, 30 * (row - 30) + 441, 28);
    if (row >= 41 && row <= 46 && col == 1) return spriteCellRule((row - 6) * 10 + 3);
    if (row >= 47 && row <= 55 && col >= 1 && col <= 3) return sized(30 * (col - 1) + 1, 30 * (row - 47) + 741, 28);
    if ((row == 89 || row == 90) && col >= 1 && col <= 6) return sized(12 * (col - 1) + 1, row == 89 ? 373 : 385, 10);
    if (row >= 100 && row <= 104 && col >= 1 && col <= 4) return sized(30 * (col - 1) + 91, 30 * (row - 100) + 1, 28);
    if (row == 105 && col >= 1 && col <= 4) {
        static constexpr SpriteRect large[4] = {
            {79, 301, 147, 369}, {149, 301, 217, 369}, {79, 371, 147, 439}, {149, 371, 217, 439}};
        return large[col - 1];
    }
    if (row == 106 && col >= 1 && col <= 4) return sized(30 * (col - 1) + 91, 151, 28);
    if (row >= 107 && row <= 110 && col >= 1 && col <= 4) return sized(30 * (col - 1) + 91, 501 + 30 * (row - 107), 28);
    return {};
}

int32_t firstLifeAmmoCount(int ammoIndex) {
    for (int c = 1; c <= CHARACTER_COUNT; ++c)
        for (int s = 1; s <= WEAPON_SLOTS; ++s)
            if (weaponInfo[c][s].ammoIndex == ammoIndex && weaponInfo[c][s].firstLifeAmmo != 0)
                return weaponInfo[c][s].firstLifeAmmo;
    return 0;
}

// Index 16 is shared by two weapons; only character 2's "Nopea räjähde" gets it back on respawn.
int32_t respawnAmmoCount(int ammoIndex, int character) {
    if (ammoIndex == 16) return character == 2 ? 8 : 0;
    for (int c = 1; c <= CHARACTER_COUNT; ++c)
        for (int s = 1; s <= WEAPON_SLOTS; ++s)
            if (weaponInfo[c][s].ammoIndex == ammoIndex && weaponInfo[c][s].respawnAmmo != 0)
                return weaponInfo[c][s].respawnAmmo;
    return 0;
}

double characterRunSpeed[CHARACTER_COUNT + 1];
double characterJumpStrength[CHARACTER_COUNT + 1];
int32_t characterBaseHealth[CHARACTER_COUNT + 1];
uint8_t characterWeaponKind[CHARACTER_COUNT * 50 + 1];
uint8_t characterAmmoIndex[CHARACTER_COUNT * 50 + 1];
uint8_t characterFireDelay[CHARACTER_COUNT * 50 + 1];
double kindLaunchSpeed[KIND_ENTRIES];
int32_t kindHitDamage[KIND_ENTRIES];
Rect spriteCell[SPRITE_CELLS];
Rect ghostCell[CHARACTER_COUNT + 1];
int32_t matchGameSpeed;
float gameSpeedScale;

void computeSpeedTables() {
    gameSpeedScale = float(matchGameSpeed / 13.0 + 0.4);
    for (int c = 1; c <= CHARACTER_COUNT; ++c)
        characterRunSpeed[c] = gameSpeedScale * characterInfo[c].runSpeedSteps * characterInfo[c].runSpeedStepLength;
    for (int k = 0; k < KIND_ENTRIES; ++k) kindLaunchSpeed[k] = gameSpeedScale * kindLaunchConstant[k];
    for (int p = 1; p <= 5; ++p) playerJumpFactor[p] = 1.0;
}

static void fillCharacterTables() {
    for (int c = 1; c <= CHARACTER_COUNT; ++c) {
        characterJumpStrength[c] = characterInfo[c].jumpStrength;
        characterBaseHealth[c] = characterInfo[c].baseHealth;
        for (int s = 1; s <= WEAPON_SLOTS; ++s) {
            const int entry = (c - 1) * 50 + s;
            characterWeaponKind[entry] = uint8_t(weaponInfo[c][s].kind);
            characterAmmoIndex[entry] = weaponInfo[c][s].ammoIndex;
            characterFireDelay[entry] = weaponInfo[c][s].fireDelay;
        }
        ghostCell[c] = {72 * (c - 1), 0, 72 * (c - 1) + 70, 70};
    }
    for (int k = 0; k < KIND_ENTRIES; ++k) kindHitDamage[k] = kindHitDamageConstant[k];
    for (int e = 0; e < SPRITE_CELLS; ++e) spriteCell[e] = toRect(spriteCellRule(e));
}

static void resetPlayers() {
    static constexpr double startX[5] = {0, 120, 120, 220, 220};
    static constexpr double startY[5] = {0, 120, 220, 220, 320};
    static constexpr uint8_t startFacing[5] = {0, 1, 2, 2, 1};
    static constexpr uint8_t others[3][5] = {{0, 2, 1, 1, 1}, {0, 3, 3, 2, 2}, {0, 4, 4, 4, 3}};
    playerCharacter[1] = 2;
    for (int p = 2; p <= MAX_PLAYERS; ++p) playerCharacter[p] = uint8_t(1 + randomInt(3));
    for (int p = 1; p <= MAX_PLAYERS; ++p) {
        playerX[p] = startX[p];
        playerY[p] = startY[p];
        playerFacing[p] = startFacing[p];
        otherPlayerA[p] = others[0][p];
        otherPlayerB[p] = others[1][p];
        otherPlayerC[p] = others[2][p];
        playerAimAngle[p] = 90.0f;
        playerWeaponSlot[p] = 1;
        weaponCyclePosition[p] = 1;
        playerKills[p] = 0;
        playerDeathTimer[p] = 0;
        playerPowerTimer[p] = 0;
        ropeAttached[p] = 0;
        playerJumpFactor[p] = 1.0;
        for (int i = 1; i <= AMMO_INDEXES; ++i) playerAmmo[(p - 1) * AMMO_BLOCK + i] = firstLifeAmmoCount(i);
    }
    for (int p = 1; p <= 9; ++p) {
        playerAnimFrame[p] = 1;
        playerStepDirection[p] = 1;
        playerStepX[p] = 3.0;
    }
    playerCount = 4;
}

void resetGameData() {
    fillCharacterTables();
    resetPlayers();
    for (int level = 1; level <= 3; ++level) levelAirColour[level] = 0;
    speedFactor = 1.0f;
    timingFrameCount = 0;
    ghostTimer = 0;
    clearItems();
    clearProjectiles();
    computeSpeedTables();
}
