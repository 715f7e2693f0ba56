// The spine of the program: start-up, the window procedure, the main loop, and the two sequences
// that hand control between the menus and a match.
#include "app/app.h"
#include "app/online.h"
#include "app/pictures.h"
#include "frontend/frontend.h"
#include "game/settings.h"
#include "match/match.h"
#include "platform/backend.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/messages.h"
#include "platform/sound.h"
#include "weapons/weapons.h"
#include <optional>

void* instanceHandle;
int32_t showCommandGiven;
int32_t appActive = 1;
int32_t mouseX, mouseY;
int32_t clickLatch;
uint32_t clickTick;
int32_t quitRequested;
int32_t leaveMenu;
int32_t firstEntry = 1;
Message messageRecord;
int32_t quitReceived;
int mainLoopExitCode;

static constexpr int MENU_WIDTH = 640, MENU_HEIGHT = 480;
static constexpr uint32_t MINUTE_MS = 60000;

// ---- the window procedure

intptr_t windowProc(void* window, unsigned message, uintptr_t wParam, intptr_t lParam) {
    const uint32_t now = getTickCount();
    if (now - clickTick > CLICK_EXPIRY_MS) {   // a click no menu took is forgotten
        clickLatch = 0;
        clickTick = now;
    }
    switch (message) {
    case WM_ACTIVATEAPP:
        appActive = wParam == 1 || wParam == 2 ? 1 : 0;
        setKeyboardActive(appActive != 0);
        return 0;
    case WM_DESTROY:
        postQuitMessage(0);
        return 0;
    case WM_MOUSEMOVE:
        mouseX = int32_t(uint32_t(lParam) & 0xFFFF);
        mouseY = int32_t((uint32_t(lParam) >> 16) & 0xFFFF);
        return 0;
    case WM_LBUTTONDOWN:
        clickLatch = 1;
        clickTick = getTickCount();
        return 0;
    case WM_RBUTTONDOWN:
        return 0;
    default:
        return defWindowProc(window, message, wParam, lParam);
    }
}

// ---- entering the main menu and launching a match

static void startKeyboard() {
    if (createKeyboard(mainWindow) < 0) postQuitMessage(0);
    setTextColour(MENU_TEXT_COLOUR);
    acquireKeyboard();
}

static void enterMenuMode(void* instance, int showCommand) {
    if (!firstEntry) {   // a match has just ended
        releaseModeSurfaces();
        releaseKeyboard();
    }
    setUpDisplay(instance, showCommand, MENU_WIDTH, MENU_HEIGHT, menuPictures());
    menuActive = 1;
    levelNumber = 1;
    if (firstEntry) setUpSound();
    else runResultsScreen();
    resetGameData();
    fillSnowfall();
    startKeyboard();
    firstEntry = 0;
    leaveMenu = 0;
    clickLatch = 0;
}

static void quitProgram() {
    releaseSound();
    releaseDisplay();
    postQuitMessage(0);
}

static void launchMatch(void* instance, int showCommand) {
    setUpDisplay(instance, showCommand, screenWidth, screenHeight, matchPictures(levelNumber));
    menuActive = 0;
    startKeyboard();
    matchGameSpeed = gameSpeedSetting;
    computeSpeedTables();
    if (timeLimitMinutes != 0) matchEndTick = getTickCount() + uint32_t(timeLimitMinutes) * MINUTE_MS;
    for (int p = 1; p <= MAX_PLAYERS; ++p) playerHealth[p] = characterBaseHealth[playerCharacter[p]] * healthMultiplier;
    currentScreen = "match";
}

// Online, the machines gather and play one match; its ceremony over, the program ends.
static void runOnlineMenus() {
    if (onlineMatchPlaying()) {
        endOnlineMatch();
    } else if (startOnlineMatch()) {
        runMatchSetup(onlineSeats());
        return;
    }
    quitRequested = 1;
}

void runMainMenu(void* instance, int showCommand) {
    enterMenuMode(instance, showCommand);
    if (onlineRequested()) {
        runOnlineMenus();
    } else {
        runMainMenuLoop();
    }
    if (displayGaveUp && !quitReceived) {   // nothing to launch on; an end test brings the menu back
        currentScreen = "match";
        return;
    }
    releaseModeSurfaces();
    releaseKeyboard();
    if (quitReceived) quitRequested = 1;   // the window was closed in the menus: end the program
    if (quitRequested) {
        quitProgram();
        return;
    }
    launchMatch(instance, showCommand);
}

// ---- the end of a match

static bool killLimitReached() {
    for (int p = 1; p <= MAX_PLAYERS; ++p)
        if (playerKills[p] >= killLimit) return true;
    return false;
}

int runEndOfMatchTests() {
    if (timeLimitMinutes != 0 && getTickCount() > matchEndTick) {
        runMainMenu(instanceHandle, showCommandGiven);
        if (quitRequested) return 1;
    }
    if (killLimit != 0 && killLimitReached()) {
        runMainMenu(instanceHandle, showCommandGiven);
        if (quitRequested) return 1;
    }
    if (keyState[SCAN_ESCAPE]) {
        runMainMenu(instanceHandle, showCommandGiven);
        if (quitRequested) return 1;
    }
    return 0;
}

// ---- start-up and the main loop

bool runMainLoopPass() {
    if (quitRequested) {
        releaseSound();
        mainLoopExitCode = 0;   // quitting always ends with success, whatever message came last
        return false;
    }
    if (peekMessage(&messageRecord)) {
        if (!getMessage(&messageRecord)) {
            mainLoopExitCode = int(messageRecord.wParam);
            return false;
        }
        translateMessage(&messageRecord);
        dispatchMessage(&messageRecord);
        return true;
    }
    if (appActive) {
        runControls();
        if (!quitRequested) runFrame();
    }
    return true;
}

static std::optional<ScaleMode> commandLineScale;

void chooseDisplayScale(ScaleMode mode) { commandLineScale = mode; }

int WinMain(void* instance, void*, const char*, int showCommand) {
    setDefaultSettings();
    setEndOfMatchTests(runEndOfMatchTests);
    firstEntry = 1;
    instanceHandle = instance;
    showCommandGiven = showCommand;
    quitRequested = 0;
    quitReceived = 0;
    registerWindowProcedure(windowProc);
    readSettingsFile(SETTINGS_FILE_NAME);
    if (commandLineScale) displayScale = *commandLineScale;
    backendSetScale(displayScale);
    runMainMenu(instance, showCommand);
    while (runMainLoopPass()) {
    }
    return mainLoopExitCode;
}
