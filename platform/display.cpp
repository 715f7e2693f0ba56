// The display: set-up of menu and match modes with their pictures, clearing, flipping and restoring.
#include "platform/display.h"
#include "platform/backend.h"
#include "platform/bitmap.h"
#include "platform/messages.h"
#include "app/app.h"
#include "match/match.h"
#include "weapons/weapons.h"
#include <cstdio>
#include <cstdlib>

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

#define CHARACTER_SLOT(c) PictureSlot{&characterSheet[c], characterInfo[c].picture, BLACK}

// The pictures in the order the set-up loads them.
static const PictureSlot menuLoadOrder[] = {
    {&menuPicture, "ALKUV.BMP", BLACK}, {&spriteSheet, "PATIT", BLACK}, {&textSurface, "MUSTA", BLACK},
    CHARACTER_SLOT(1), CHARACTER_SLOT(2), CHARACTER_SLOT(3), CHARACTER_SLOT(4), CHARACTER_SLOT(5),
    {&prizePicture, "PALKINTO.BMP", BLACK},
};
static const PictureSlot matchLoadOrder[] = {
    CHARACTER_SLOT(1), CHARACTER_SLOT(2), CHARACTER_SLOT(3), CHARACTER_SLOT(4), CHARACTER_SLOT(5),
    {&textSurface, "MUSTA", BLACK}, {&healthBarPicture, "KANTTARELLI", BLACK}, {&levelSurface, nullptr, BLACK},
    {&spriteSheet, "PATIT", BLACK}, {&itemSheet, "ESIN", BLACK}, {&craterSheet, "KOLOT", WHITE},
    {&ghostSheet, "ENKELIT", BLACK},
};
// The pictures in the order a lost display reloads them; a missing picture has no surface to reload. The text surface of a match is not
// among them: it is cleared after every text anyway.
static const PictureSlot menuRestoreOrder[] = {
    {&prizePicture, "PALKINTO.BMP", BLACK}, {&menuPicture, "ALKUV.BMP", BLACK}, {&spriteSheet, "PATIT", BLACK},
    {&textSurface, "MUSTA", BLACK}, CHARACTER_SLOT(1), CHARACTER_SLOT(2), CHARACTER_SLOT(3), CHARACTER_SLOT(4),
    CHARACTER_SLOT(5),
};
static const PictureSlot matchRestoreOrder[] = {
    CHARACTER_SLOT(1), CHARACTER_SLOT(2), CHARACTER_SLOT(3), CHARACTER_SLOT(4), CHARACTER_SLOT(5),
    {&healthBarPicture, "KANTTARELLI", BLACK}, {&levelSurface, nullptr, BLACK}, {&spriteSheet, "PATIT", BLACK},
    {&itemSheet, "ESIN", BLACK}, {&craterSheet, "KOLOT", WHITE}, {&ghostSheet, "ENKELIT", BLACK},
};
#undef CHARACTER_SLOT

template <size_t N> static constexpr size_t countOf(const PictureSlot (&)[N]) { return N; }

// Nothing can be drawn without the display, so a failed set-up ends the program.
[[noreturn]] static void displayFailed(const char* text) {
    messageBox(text, "DirectDraw");
    std::exit(1);
}

static void loadPictures(const PictureSlot* slots, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const char* name = pictureName(slots[i]);
        Surface* surface = loadPictureSurface(name);
        *slots[i].surface = surface;
        setColourKey(surface, slots[i].key);
        if (slots[i].surface == &levelSurface && surface) {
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
    if (menuMode)
        loadPictures(menuLoadOrder, countOf(menuLoadOrder));
    else
        loadPictures(matchLoadOrder, countOf(matchLoadOrder));
    return 0;
}

static void releasePictures(const PictureSlot* slots, size_t count) {
    for (size_t i = 0; i < count; ++i) releaseSurface(*slots[i].surface);
}

void releaseModeSurfaces() {
    if (!displayInterface) return;
    releaseSurface(primarySurface);
    releaseSurface(backBuffer);
    if (menuActive)
        releasePictures(menuLoadOrder, countOf(menuLoadOrder));
    else
        releasePictures(matchLoadOrder, countOf(matchLoadOrder));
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

static int reloadPictures(const PictureSlot* slots, size_t count) {
    int result = DD_OK;
    for (size_t i = 0; i < count; ++i) {
        Surface* surface = *slots[i].surface;
        if (!surface) continue;
        result = restoreSurface(surface);
        if (result >= 0) reloadPicture(surface, pictureName(slots[i]));
    }
    return result;
}

int restoreSurfaces() {
    int result = restoreSurface(primarySurface);
    if (result < 0) return result;
    restoreSurface(backBuffer);
    if (menuActive) return reloadPictures(menuRestoreOrder, countOf(menuRestoreOrder));
    return reloadPictures(matchRestoreOrder, countOf(matchRestoreOrder));
}
