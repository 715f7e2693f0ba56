// What the pictures promise the game: where each picture of game/pictures.h is written, the
// palette's fixed entries and every sprite cell the game draws. Shared by the generator and its tests.
#pragma once
#include <cstdint>
#include <string>
#include "game/pictures.h"
#include "match/match.h"

// Where the generator writes a picture inside the data folder: a data file by its name, a resource
// as resources/TYPE/NAME.bmp, which the program's resource table is made from.
constexpr const char* resourceType(PictureStore store) {
    return store == PictureStore::BitmapResource ? "BITMAP"
         : store == PictureStore::IconResource   ? "ICON"
         : store == PictureStore::CursorResource ? "CURSOR"
                                                  : nullptr;
}
inline std::string picturePath(Picture picture) {
    const PictureInfo& info = pictureInfo(picture);
    const char* type = resourceType(info.store);
    return type ? std::string("resources/") + type + "/" + info.name + ".bmp" : std::string(info.name);
}

// ---- palette entries the game relies on
constexpr uint8_t AIR_INDEX = 0;          // pure black, the only one: empty space and the colour key
constexpr uint8_t WHITE_INDEX = 255;      // snow flakes, outlines, the crater sheet's key
constexpr uint8_t ropeIndexes[4] = {182, 183, 188, 189};
struct PaletteColour { uint8_t red, green, blue; };
constexpr PaletteColour ropeColours[4] = {{255, 214, 90}, {214, 150, 50}, {255, 245, 190}, {190, 110, 40}};

// ---- the player box: where the body must be for the movement probes
constexpr int FEET_ROW = probePoints[7].y - 1;     // the bottom probe rests on the ground just below
constexpr int HEAD_TOP = probePoints[4].y - 5;     // the head probes bump into ceilings
constexpr int BODY_LEFT = probePoints[1].x, BODY_RIGHT = probePoints[0].x;

// ---- every projectile picture the game draws: kinds and their animation frames
struct DrawnKind { int kind, firstFrame, lastFrame; const char* what; };
constexpr DrawnKind drawnKinds[] = {
    {1, 1, 3, "sickle"}, {2, 1, 3, "stone"}, {3, 1, 3, "fireball"}, {4, 1, 3, "sprinkler"},
    {5, 1, 3, "small fireball"}, {6, 1, 3, "nuke"}, {8, 1, 3, "chicken"}, {9, 1, 3, "saw blade"},
    {10, 1, 3, "homing face"}, {11, 1, 3, "stone chip"}, {12, 1, 3, "stone chip"}, {13, 1, 3, "debris"},
    {14, 1, 1, "sparkle"}, {15, 1, 6, "blood"}, {16, 1, 3, "feather"}, {17, 1, 1, "gore lump"},
    {18, 1, 1, "sickle fragment"}, {19, 1, 1, "water drop"}, {20, 1, 1, "bouncing piece"},
    {21, 1, 1, "water drop"}, {22, 1, 3, "clarity"}, {23, 1, 3, "homing bouncer"}, {24, 1, 3, "mushrooms"},
    {25, 1, 1, "healing bouncer"}, {26, 1, 1, "hand grenade"}, {27, 1, 1, "rocket"}, {28, 1, 1, "bear trap"},
    {29, 1, 1, "cone grenade"}, {30, 1, 1, "gas bomb"}, {32, 1, 1, "bouncy thing"}, {33, 1, 1, "firestorm"},
    {34, 1, 3, "bird"}, {35, 1, 2, "pistol"}, {36, 1, 2, "minigun"}, {37, 1, 2, "grenade launcher"},
    {38, 1, 2, "magnum"}, {39, 1, 2, "shotgun"}, {40, 1, 2, "plastic explosive"},
    {41, 1, 1, "pistol bullet"}, {42, 1, 1, "minigun bullet"}, {43, 1, 1, "launched grenade"},
    {44, 1, 1, "magnum bullet"}, {45, 1, 1, "pellet"}, {46, 1, 1, "plastic fragment"},
    {48, 1, 3, "apple"}, {49, 1, 3, "lump"}, {50, 1, 3, "nuisance"}, {51, 1, 1, "gas cloud"},
    {52, 1, 3, "black hole"}, {53, 1, 3, "napalm"}, {54, 1, 3, "napalm fire"},
    {90, 1, 3, "snow flake"}, {91, 1, 3, "rain drop"},
    {101, 1, 4, "puff"}, {102, 1, 4, "stone burst"}, {103, 1, 4, "flash"}, {104, 1, 4, "splash"},
    {105, 1, 4, "gore cloud"}, {106, 1, 4, "explosion"}, {107, 1, 4, "gas puff"}, {108, 1, 4, "flame"},
};

// Cells drawn by number rather than by kind and frame (the aim marker and rope hook: match.h).
constexpr int CHEER_CELLS_FIRST = 541, CHEER_CELLS_LAST = 543;   // thrown by the crowd
constexpr int spriteCellOf(int kind, int frame) { return (kind - 1) * 10 + frame; }
