#include "helpers.h"
#include "game/pictures.h"
#include "platform/backend.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory() : path(freshTestDirectory("tomuvaki-frontend-")), previous(fs::current_path()) {
    fs::current_path(path);
}

ScratchDirectory::~ScratchDirectory() {
    fs::current_path(previous);
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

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

uint8_t pixelAt(const Surface* s, int x, int y) { return s->pixels[y * s->pitch + x]; }

void fillRect(Surface* s, const Rect& r, uint8_t index) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) s->pixels[y * s->pitch + x] = index;
}

void advanceClock(uint32_t milliseconds) {
    setTickStep(int(milliseconds));
    flipScreen();
}
