// The display: set-up of a mode with the pictures it is given, clearing, flipping and restoring.
#include "platform/display.h"
#include "platform/backend.h"
#include "platform/bitmap.h"
#include "platform/messages.h"
#include <cstdio>
#include <cstdlib>

// Sets up a display mode, keeps its surfaces and palette in shared globals, and presents the back
// buffer at each flip. Set-up remembers the picture lists, which release and restore walk later.
// To change modes, call releaseModeSurfaces before the next setUpDisplay, which overwrites the
// surface pointers and the remembered lists.
void* mainWindow;
void* displayInterface;
Surface* primarySurface;
Surface* backBuffer;
Palette* palette;
Surface* textSurface;
int displayWidth, displayHeight;

static DisplayPictures modePictures;   // those of the mode set up last

// Nothing can be drawn without the display, so a failed set-up ends the program.
[[noreturn]] static void displayFailed(const char* text) {
    messageBox(text, "DirectDraw");
    std::exit(1);
}

static void loadPictures(std::span<const PictureSlot> slots) {
    for (const PictureSlot& slot : slots) {
        // The pointer is stored before the loaded callback runs, so the callback can read the
        // slot's surface, which is null for a missing picture.
        Surface* surface = loadPictureSurface(slot.picture);
        *slot.surface = surface;
        setColourKey(surface, slot.key);
        if (slot.loaded) slot.loaded();
    }
}

// The window's icon and the mouse cursor: the program's own pictures, when it has them.
static void showProgramIcon(const DisplayPictures& pictures) {
    Bitmap icon, cursor;
    std::string error;
    const Resource* iconResource = findResource("ICON", pictures.icon);
    const Resource* cursorResource = findResource("CURSOR", pictures.cursor);
    // A missing or undecodable resource yields a null picture, and the error text is dropped:
    // neither stops the set-up.
    bool haveIcon = iconResource && decodeBitmap(iconResource->data, iconResource->size, icon, error);
    bool haveCursor = cursorResource && decodeBitmap(cursorResource->data, cursorResource->size, cursor, error);
    backendSetIcon(haveIcon ? &icon : nullptr, haveCursor ? &cursor : nullptr);
}

int setUpDisplay(void*, int, int width, int height, const DisplayPictures& pictures) {
    seedRandom(getTickCount());
    // mainWindow is never cleared here, so this holds for one call only, even after
    // releaseDisplay.
    const bool firstSetUp = !mainWindow;
    mainWindow = &mainWindow;              // the one window: any stable non-null handle
    displayInterface = &displayInterface;
    std::string error;
    if (!backendSetMode(width, height, error)) {
        std::fprintf(stderr, "tomuvaki: %s\n", error.c_str());
        displayFailed(firstSetUp ? "Directdrawcreate ei tunnu toimivan." : "Could not switch the display mode.");
    }
    if (firstSetUp) showProgramIcon(pictures);
    displayWidth = width;
    displayHeight = height;
    primarySurface = createSurface(width, height);
    if (!primarySurface) displayFailed("Could not create surface object.");
    primarySurface->isPrimary = true;
    backBuffer = createSurface(width, height);
    if (!backBuffer) displayFailed("Could not create backbuffer.");
    delete palette;
    palette = loadPalette(pictures.palette);
    modePictures = pictures;
    loadPictures(pictures.load);
    return 0;
}

// Must run before releaseDisplay: once displayInterface is null, this returns without freeing
// anything.
void releaseModeSurfaces() {
    if (!displayInterface) return;
    releaseSurface(primarySurface);
    releaseSurface(backBuffer);
    for (const PictureSlot& slot : modePictures.load) releaseSurface(*slot.surface);
}

void releaseDisplay() { displayInterface = nullptr; }

// The 0 is a palette index, so the colour seen is whatever the palette's first entry holds.
void clearBackBuffer() { colourFill(backBuffer, 0); }

void flipScreen() {
    if (!primarySurface || !backBuffer) {
        backendPresent(nullptr, palette);
        return;
    }
    // A lost surface costs this frame: the backend is given no picture, and the restore reloads
    // pictures but does not redraw the frame.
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
        // Null slots, such as missing pictures, have nothing to restore.
        if (!surface) continue;
        result = restoreSurface(surface);
        if (result >= 0) reloadPicture(surface, slot.picture);
    }
    return result;
}

int restoreSurfaces() {
    int result = restoreSurface(primarySurface);
    // With the primary still lost, the back buffer and pictures are left alone.
    if (result < 0) return result;
    restoreSurface(backBuffer);
    return reloadPictures(modePictures.restore);
}
