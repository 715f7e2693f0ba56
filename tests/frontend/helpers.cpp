/*
 * Swaps the menus' global surfaces for test ones while an object of it lives: the constructor
 * saves four pointers and creates three surfaces, the destructor releases those and puts the
 * pointers back.
 */
#include "helpers.h"
#include "game/pictures.h"
#include "platform/backend.h"

StandInSurfaces::StandInSurfaces()
    : savedBack(backBuffer), savedMenu(menuPicture), savedSprites(spriteSheet), savedPrimary(primarySurface) {
    backBuffer = createSurface(640, 480);
    menuPicture = createSurface(640, 800);
    spriteSheet = createSurface(220, 1000);
    primarySurface = nullptr;
}

StandInSurfaces::~StandInSurfaces() {
    releaseSurface(backBuffer);
    releaseSurface(menuPicture);
    releaseSurface(spriteSheet);
    backBuffer = savedBack;
    menuPicture = savedMenu;
    spriteSheet = savedSprites;
    primarySurface = savedPrimary;
}
