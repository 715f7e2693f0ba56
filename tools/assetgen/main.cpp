// assetgen DATA: writes every picture the game loads into DATA (levels, menu and prize pictures),
// the resource pictures under DATA/resources, the desktop's icons under DATA/icons and review
// sheets under DATA/review.
#include "tools/assetgen/assetgen.h"
#include "match/match.h"
#include "weapons/weapons.h"
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

// Every picture is written where picturePath puts it, and only at the size the game expects.
static void writePicture(const fs::path& data, Picture picture, const Canvas& c) {
    const PictureInfo& info = pictureInfo(picture);
    if (c.width != info.width || c.height != info.height)
        throw std::runtime_error(std::string("picture ") + info.name + " is drawn at the wrong size");
    const fs::path path = data / fs::u8path(picturePath(picture));
    fs::create_directories(path.parent_path());
    writeBitmap(path.string(), c);
}

static void writeReview(const fs::path& data, Picture picture, const Canvas& c, int reduce = 1) {
    writePng((data / "review" / (fs::u8path(pictureInfo(picture).name).stem().string() + ".png")).string(), c, 1, reduce);
}

// The desktop's icons: the window icon enlarged by whole factors, in the folders of an icon theme.
constexpr int DESKTOP_ICON_SCALES[] = {1, 2, 4};

static void writeDesktopIcons(const fs::path& data, const Canvas& icon) {
    for (int scale : DESKTOP_ICON_SCALES) {
        const std::string side = std::to_string(icon.width * scale) + "x" + std::to_string(icon.height * scale);
        const fs::path folder = data / "icons" / side / "apps";
        fs::create_directories(folder);
        writePng((folder / "tomuvaki.png").string(), icon, scale, 1, true);
    }
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen DATA_DIRECTORY\n");
        return 2;
    }
    try {
        const fs::path data = argv[1];
        fs::create_directories(data / "review");
        buildPalette();
        resetGameData();   // the game's own cell tables

        Canvas characterSheets[CHARACTER_COUNT + 1];
        for (int c = 1; c <= CHARACTER_COUNT; ++c) {
            characterSheets[c] = drawCharacterSheet(c);
            writePicture(data, characterPicture(c), characterSheets[c]);
        }
        const Canvas sprites = drawSpriteSheet();
        const Canvas items = drawItemSheet(sprites);
        writePicture(data, Picture::Sprites, sprites);
        writePicture(data, Picture::Items, items);
        writePicture(data, Picture::Ghosts, drawGhostSheet());
        writePicture(data, Picture::Craters, drawCraterSheet());
        writePicture(data, Picture::HealthBar, drawHealthBar());
        writePicture(data, Picture::Text, pictureCanvas(Picture::Text, AIR_INDEX));
        const Canvas icon = drawIcon();
        writePicture(data, Picture::Icon, icon);
        writeDesktopIcons(data, icon);
        writePicture(data, Picture::Cursor, drawCursor());

        const Canvas menu = drawMenuPicture(), prize = drawPrizePicture();
        writePicture(data, Picture::Menu, menu);
        writePicture(data, Picture::Prize, prize);
        writeReview(data, Picture::Menu, menu);
        writeReview(data, Picture::Prize, prize);
        for (int level = 1; level <= LEVEL_COUNT; ++level) {
            const Canvas picture = drawLevel(level);
            writePicture(data, levelPicture(level), picture);
            writeReview(data, levelPicture(level), picture, 5);
        }
        writeReviewSheets((data / "review").string(), sprites, items, characterSheets);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
