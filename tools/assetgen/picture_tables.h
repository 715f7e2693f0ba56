// What the pictures promise the game: where each picture of game/pictures.h is written, the
// palette's fixed entries and the sprite cells drawn by number (the projectiles' cells follow the
// kinds of weapons/projectile_kinds.h). Shared by the generator and its tests.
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
constexpr int BODY_LEFT = probePoints[LEFT_SIDE_PROBE].x, BODY_RIGHT = probePoints[RIGHT_SIDE_PROBE].x;

// Cells drawn by number rather than by kind and frame (the aim marker and rope hook: match.h).
constexpr int CHEER_CELLS_FIRST = 541, CHEER_CELLS_LAST = 543;   // thrown by the crowd
