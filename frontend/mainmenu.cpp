// The main menu: the snowfall over the lower window of the menu picture and its four regions.
#include "frontend/frontend.h"
#include "app/app.h"
#include "platform/keyboard.h"
#include "platform/messages.h"
#include "platform/sound.h"

const Rect mainMenuRegion[MAIN_MENU_REGIONS] = {
    {30, 298, 159, 467},    // settings
    {241, 221, 418, 402},   // gallery
    {298, 403, 442, 480},   // quit
    {443, 380, 640, 480},   // match set-up
};

int32_t displayGaveUp;

void fillSnowfall() {
    for (int i = 1; i <= SNOW_FLAKES; ++i) {
        snowY[i] = randomInt(470) + 2;
        snowX[i] = randomInt(630) + 5;
        snowDriftX[i] = 0.0;
        const int q = randomInt(10);
        snowSize[i] = q < 5 ? 1 : q < 9 ? 2 : 3;
        snowSpeed[i] = randomInt(200) / 200.0 * snowSize[i] + 1.0;
    }
}

static void openSubmenu(void (*submenu)()) {
    restartEffect(OMPPU);
    submenu();
}

static void openMatchSetup() {
    openSubmenu([] { runMatchSetup(0); });
    leaveMenu = 1;
}

static void chooseQuit() {
    quitRequested = 1;
    leaveMenu = 1;
}

static void (*const regionAction[MAIN_MENU_REGIONS])() = {
    [] { openSubmenu(runSettingsMenu); },
    [] { openSubmenu(runGallery); },
    chooseQuit,
    openMatchSetup,
};

// The lower window, restored once if the display was lost; false when it cannot be restored.
static bool copyMainMenuWindow() {
    for (;;) {
        const int result = copyMenuWindow(MAIN_MENU_WINDOW);
        if (result == DDERR_WASSTILLDRAWING) continue;
        return result != DDERR_SURFACELOST || restoreSurfaces() >= 0;
    }
}

static bool mainMenuFrame() {
    readKeyboard();
    for (int region = 0; region < MAIN_MENU_REGIONS; ++region) {
        if (!takeClick(mainMenuRegion[region])) continue;
        regionAction[region]();
        currentScreen = "main-menu";
        if (quitReceived) return false;
    }
    if (!copyMainMenuWindow()) {
        displayGaveUp = 1;
        return false;
    }
    animateSnow(SNOW_MAIN_MENU);
    drawText(VERSION_AT.x, VERSION_AT.y, VERSION_TEXT);
    drawText(CREDITS_AT.x, CREDITS_AT.y, CREDITS_TEXT);
    if (leaveMenu) clearBackBuffer();   // the last frame before a launch or quitting is blank
    flipScreen();
    return !leaveMenu;
}

void runMainMenuLoop() {
    currentScreen = "main-menu";
    displayGaveUp = 0;
    runScreenLoop(mainMenuFrame);
}
