// The display: set-up of menu and match modes with their pictures, clearing, flipping and restoring.
#include "platform/display.h"
#include "platform/backend.h"
#include "platform/bitmap.h"
#include "platform/messages.h"
#include "game/settings.h"
#include "match/match.h"
#include "weapons/weapons.h"
#include <cstdio>
#include <cstdlib>
#include <span>

void* mainWindow;
void* displayInterface;
Surface* primarySurface;
Surface* backBuffer;
Palette* palette;
Surface* characterSheet[6];
Surface* textSurface;
Surface* spriteSheet;
Surface* healthBarPicture;
Surface* itemSheet;
Surface* craterSheet;
Surface* ghostSheet;
Surface* levelSurface;
Surface* menuPicture;
Surface* prizePicture;
int displayWidth, displayHeight;

constexpr Colour BLACK = rgb(0, 0, 0);
constexpr Colour WHITE = rgb(255, 255, 255);

// One picture surface of a mode: its picture (null for the level of levelNumber) and colour key.
struct PictureSlot {
    Surface** surface;
    const char* picture;
    Colour key;
};

static const char* pictureName(const PictureSlot& slot) {
    return slot.picture ? slot.picture : levelFileName[levelNumber >= 1 && levelNumber <= 3 ? levelNumber : 1];
}

// Every picture surface once, then the orders in which the modes load and reload them.
static PictureSlot characterSlot(int c) { return PictureSlot{&characterSheet[c], characterInfo[c].picture, BLACK}; }
static const PictureSlot menuSlot{&menuPicture, "ALKUV.BMP", BLACK};
static const PictureSlot prizeSlot{&prizePicture, "PALKINTO.BMP", BLACK};
static const PictureSlot spriteSlot{&spriteSheet, "PATIT", BLACK};
static const PictureSlot textSlot{&textSurface, "MUSTA", BLACK};
static const PictureSlot healthBarSlot{&healthBarPicture, "KANTTARELLI", BLACK};
static const PictureSlot levelSlot{&levelSurface, nullptr, BLACK};
static const PictureSlot itemSlot{&itemSheet, "ESIN", BLACK};
static const PictureSlot craterSlot{&craterSheet, "KOLOT", WHITE};
static const PictureSlot ghostSlot{&ghostSheet, "ENKELIT", BLACK};

static const PictureSlot menuLoadOrder[] = {
    menuSlot, spriteSlot, textSlot, characterSlot(1), characterSlot(2), characterSlot(3), characterSlot(4),
    characterSlot(5), prizeSlot,
};
static const PictureSlot matchLoadOrder[] = {
    characterSlot(1), characterSlot(2), characterSlot(3), characterSlot(4), characterSlot(5), textSlot,
    healthBarSlot, levelSlot, spriteSlot, itemSlot, craterSlot, ghostSlot,
};
// A lost display reloads these; a missing picture has no surface to reload. The text surface of
// a match is not among them: it is cleared after every text anyway.
static const PictureSlot menuRestoreOrder[] = {
    prizeSlot, menuSlot, spriteSlot, textSlot, characterSlot(1), characterSlot(2), characterSlot(3),
    characterSlot(4), characterSlot(5),
};
static const PictureSlot matchRestoreOrder[] = {
    characterSlot(1), characterSlot(2), characterSlot(3), characterSlot(4), characterSlot(5), healthBarSlot,
    levelSlot, spriteSlot, itemSlot, craterSlot, ghostSlot,
};

static std::span<const PictureSlot> loadOrder(bool menuMode) {
    return menuMode ? std::span<const PictureSlot>(menuLoadOrder) : std::span<const PictureSlot>(matchLoadOrder);
}

// Nothing can be drawn without the display, so a failed set-up ends the program.
[[noreturn]] static void displayFailed(const char* text) {
    messageBox(text, "DirectDraw");
    std::exit(1);
}

static void loadPictures(std::span<const PictureSlot> slots) {
    for (const PictureSlot& slot : slots) {
        Surface* surface = loadPictureSurface(pictureName(slot));
        *slot.surface = surface;
        setColourKey(surface, slot.key);
        if (slot.surface == &levelSurface) {   // missing, it leaves the size of the picture before it
            levelWidth = lastPictureWidth;
            levelHeight = lastPictureHeight;
        }
    }
}

// The window's icon and the mouse cursor: the program's own pictures, when it has them.
static void showProgramIcon() {
    Bitmap icon, cursor;
    std::string error;
    const Resource* iconResource = findResource("ICON", "105");
    const Resource* cursorResource = findResource("CURSOR", "103");
    bool haveIcon = iconResource && decodeBitmap(iconResource->data, iconResource->size, icon, error);
    bool haveCursor = cursorResource && decodeBitmap(cursorResource->data, cursorResource->size, cursor, error);
    backendSetIcon(haveIcon ? &icon : nullptr, haveCursor ? &cursor : nullptr);
}

int setUpDisplay(void*, int, int width, int height, int menuMode) {
    for (Surface*& sheet : characterSheet) sheet = nullptr;
    seedRandom(getTickCount());
    const bool firstSetUp = !mainWindow;
    mainWindow = &mainWindow;              // the one window: any stable non-null handle
    displayInterface = &displayInterface;
    std::string error;
    if (!backendSetMode(width, height, error)) {
        std::fprintf(stderr, "tomuvaki: %s\n", error.c_str());
        displayFailed(firstSetUp ? "Directdrawcreate ei tunnu toimivan." : "Could not switch the display mode.");
    }
    if (firstSetUp) showProgramIcon();
    displayWidth = width;
    displayHeight = height;
    primarySurface = createSurface(width, height);
    if (!primarySurface) displayFailed("Could not create surface object.");
    primarySurface->isPrimary = true;
    backBuffer = createSurface(width, height);
    if (!backBuffer) displayFailed("Could not create backbuffer.");
    delete palette;
    palette = loadPalette("LUMI.BMP");
    loadPictures(loadOrder(menuMode));
    return 0;
}


void releaseModeSurfaces() {
    if (!displayInterface) return;
    releaseSurface(primarySurface);
    releaseSurface(backBuffer);
    for (const PictureSlot& slot : loadOrder(menuActive)) releaseSurface(*slot.surface);
}

void releaseDisplay() { displayInterface = nullptr; }

void clearBackBuffer() { colourFill(backBuffer, 0); }

void flipScreen() {
    if (!primarySurface || !backBuffer) {
        backendPresent(nullptr, palette);
        return;
    }
    if (primarySurface->lost || backBuffer->lost) {
        backendPresent(nullptr, palette);
        restoreSurfaces();
        return;
    }
    backendPresent(backBuffer, palette);
}

static int reloadPictures(std::span<const PictureSlot> slots) {
    int result = DD_OK;
    for (const PictureSlot& slot : slots) {
        Surface* surface = *slot.surface;
        if (!surface) continue;
        result = restoreSurface(surface);
        if (result >= 0) reloadPicture(surface, pictureName(slot));
    }
    return result;
}

int restoreSurfaces() {
    int result = restoreSurface(primarySurface);
    if (result < 0) return result;
    restoreSurface(backBuffer);
    return menuActive ? reloadPictures(menuRestoreOrder) : reloadPictures(matchRestoreOrder);
}
