// assetgen DATA: writes every picture the game loads into DATA (levels, menu and prize pictures),
// the resource pictures under DATA/resources, the desktop's icons under DATA/icons and review
// sheets under DATA/review.
#include "tools/assetgen/assetgen.h"
#include "weapons/weapons.h"
#include <cstdio>
#include <exception>
#include <filesystem>

namespace fs = std::filesystem;

static void writeResource(const fs::path& data, const char* type, const std::string& name, const Canvas& c) {
    const fs::path folder = data / "resources" / type;
    fs::create_directories(folder);
    writeBitmap((folder / (name + ".bmp")).string(), c);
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
            writeResource(data, "BITMAP", characterInfo[c].picture, characterSheets[c]);
        }
        const Canvas sprites = drawSpriteSheet();
        const Canvas items = drawItemSheet(sprites);
        writeResource(data, "BITMAP", "PATIT", sprites);
        writeResource(data, "BITMAP", "ESIN", items);
        writeResource(data, "BITMAP", "ENKELIT", drawGhostSheet());
        writeResource(data, "BITMAP", "KOLOT", drawCraterSheet());
        writeResource(data, "BITMAP", "KANTTARELLI", drawHealthBar());
        writeResource(data, "BITMAP", "MUSTA", makeCanvas(640, 20, AIR_INDEX));
        const Canvas icon = drawIcon();
        writeResource(data, "ICON", "105", icon);
        writeDesktopIcons(data, icon);
        writeResource(data, "CURSOR", "103", drawCursor());

        const Canvas menu = drawMenuPicture(), prize = drawPrizePicture();
        writeBitmap((data / "ALKUV.BMP").string(), menu);
        writeBitmap((data / "PALKINTO.BMP").string(), prize);
        writePng((data / "review" / "ALKUV.png").string(), menu);
        writePng((data / "review" / "PALKINTO.png").string(), prize);
        for (int level = 1; level <= LEVEL_COUNT; ++level) {
            const Canvas picture = drawLevel(level);
            writeBitmap((data / levelFiles[level].path).string(), picture);
            writePng((data / "review" / (fs::path(levelFiles[level].path).stem().string() + ".png")).string(), picture, 1, 5);
        }
        writeReviewSheets((data / "review").string(), sprites, items, characterSheets);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
