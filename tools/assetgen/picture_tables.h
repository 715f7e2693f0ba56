// What the pictures promise the game: file names and sizes, the palette's fixed entries and
// every sprite cell the game draws. Shared by the generator and its tests.
#pragma once
#include <cstdint>
#include "match/match.h"

struct PictureFile { const char* path; int width, height; };   // path inside the data folder

constexpr int LEVEL_COUNT = 3;
constexpr PictureFile levelFiles[LEVEL_COUNT + 1] = {
    {}, {"LUOLA.BMP", 2000, 1500}, {"PAIKKAA.BMP", 2000, 1500}, {"LUMI.BMP", 2000, 1500}};
constexpr const char* PALETTE_FILE = "LUMI.BMP";   // its colour table is every screen's palette

// The character sheets are named by characterInfo[c].picture under resources/BITMAP.
constexpr int CHARACTER_SHEET_SIZE = 280;
constexpr PictureFile fixedPictureFiles[] = {
    {"ALKUV.BMP", 640, 800},
    {"PALKINTO.BMP", 640, 480},
    {"resources/BITMAP/MUSTA.bmp", 640, 20},
    {"resources/BITMAP/PATIT.bmp", 220, 1000},
    {"resources/BITMAP/KANTTARELLI.bmp", 400, 19},
    {"resources/BITMAP/ESIN.bmp", 3000, 50},
    {"resources/BITMAP/KOLOT.bmp", 121, 181},
    {"resources/BITMAP/ENKELIT.bmp", 360, 70},
    {"resources/ICON/105.bmp", 32, 32},
    {"resources/CURSOR/103.bmp", 32, 32},
};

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

// Cells drawn by number rather than by kind and frame (the aim marker and rope hook: match.h).
constexpr int CHEER_CELLS_FIRST = 541, CHEER_CELLS_LAST = 543;   // thrown by the crowd
