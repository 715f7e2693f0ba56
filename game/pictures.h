// Every picture the game loads, labelled once for the display side and the picture generator, and
// the surfaces the match and the menus draw from.
#pragma once
#include <cstddef>
#include "platform/display.h"

// Where a picture is kept: a file in the data folder, or a resource linked into the program.
enum class PictureStore { DataFile, BitmapResource, IconResource, CursorResource };

enum class Picture {
    Menu, Prize, Text, Sprites, HealthBar, Items, Craters, Ghosts,
    Level1, Level2, Level3,
    Character1, Character2, Character3, Character4, Character5,
    Icon, Cursor,
};

struct PictureInfo {
    Picture picture;
    const char* name;      // the name it is loaded by: a file name or a resource name
    PictureStore store;
    int width, height;
    Colour key;            // drawn see-through
};

constexpr int LEVEL_COUNT = 3;
constexpr int CHARACTER_SHEET_SIZE = 280;
constexpr int LEVEL_WIDTH = 2000, LEVEL_HEIGHT = 1500;
constexpr Colour KEY_BLACK = rgb(0, 0, 0), KEY_WHITE = rgb(255, 255, 255);

constexpr PictureInfo pictureTable[] = {
    {Picture::Menu, "ALKUV.BMP", PictureStore::DataFile, 640, 800, KEY_BLACK},
    {Picture::Prize, "PALKINTO.BMP", PictureStore::DataFile, 640, 480, KEY_BLACK},
    {Picture::Text, "MUSTA", PictureStore::BitmapResource, 640, 20, KEY_BLACK},
    {Picture::Sprites, "PATIT", PictureStore::BitmapResource, 220, 1000, KEY_BLACK},
    {Picture::HealthBar, "KANTTARELLI", PictureStore::BitmapResource, 400, 19, KEY_BLACK},
    {Picture::Items, "ESIN", PictureStore::BitmapResource, 3000, 50, KEY_BLACK},
    {Picture::Craters, "KOLOT", PictureStore::BitmapResource, 121, 181, KEY_WHITE},
    {Picture::Ghosts, "ENKELIT", PictureStore::BitmapResource, 360, 70, KEY_BLACK},
    {Picture::Level1, "LUOLA.BMP", PictureStore::DataFile, LEVEL_WIDTH, LEVEL_HEIGHT, KEY_BLACK},
    {Picture::Level2, "PAIKKAA.BMP", PictureStore::DataFile, LEVEL_WIDTH, LEVEL_HEIGHT, KEY_BLACK},
    {Picture::Level3, "LUMI.BMP", PictureStore::DataFile, LEVEL_WIDTH, LEVEL_HEIGHT, KEY_BLACK},
    {Picture::Character1, "KIVIM", PictureStore::BitmapResource, CHARACTER_SHEET_SIZE, CHARACTER_SHEET_SIZE, KEY_BLACK},
    {Picture::Character2, "VALKO", PictureStore::BitmapResource, CHARACTER_SHEET_SIZE, CHARACTER_SHEET_SIZE, KEY_BLACK},
    {Picture::Character3, "HUUSTO", PictureStore::BitmapResource, CHARACTER_SHEET_SIZE, CHARACTER_SHEET_SIZE, KEY_BLACK},
    {Picture::Character4, "KOMMANDO", PictureStore::BitmapResource, CHARACTER_SHEET_SIZE, CHARACTER_SHEET_SIZE, KEY_BLACK},
    {Picture::Character5, "SLÖDÄ", PictureStore::BitmapResource, CHARACTER_SHEET_SIZE, CHARACTER_SHEET_SIZE, KEY_BLACK},
    {Picture::Icon, "105", PictureStore::IconResource, 32, 32, KEY_BLACK},
    {Picture::Cursor, "103", PictureStore::CursorResource, 32, 32, KEY_BLACK},
};

constexpr bool tableInPictureOrder() {
    for (size_t i = 0; i < std::size(pictureTable); ++i)
        if (size_t(pictureTable[i].picture) != i) return false;
    return true;
}
static_assert(tableInPictureOrder(), "pictureTable is indexed by Picture");

constexpr const PictureInfo& pictureInfo(Picture p) { return pictureTable[size_t(p)]; }
// Levels 1..3 and characters 1..5.
constexpr Picture levelPicture(int level) { return Picture(int(Picture::Level1) + level - 1); }
constexpr Picture characterPicture(int character) { return Picture(int(Picture::Character1) + character - 1); }
// Its colour table is every screen's palette.
constexpr Picture PALETTE_PICTURE = Picture::Level3;

// ---- the surfaces of the pictures (pictures.cpp); null while their mode is not set up or the
// picture is missing. The text strip belongs to the text renderer (platform/display.h).
extern Surface* characterSheet[6];   // 1..5
extern Surface* spriteSheet;
extern Surface* healthBarPicture;
extern Surface* itemSheet;
extern Surface* craterSheet;
extern Surface* ghostSheet;
extern Surface* levelSurface;
extern Surface* menuPicture;
extern Surface* prizePicture;
