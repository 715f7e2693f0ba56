// The spine of the program: start-up, the window procedure, the main loop, and the two sequences
// that hand control between the menus and a match.
#include "app/app.h"
#include "app/online.h"
#include "app/pads.h"
#include "app/pictures.h"
#include "app/replay.h"
#include "bots/bot.h"
#include "frontend/frontend.h"
#include "game/settings.h"
#include "match/match.h"
#include "platform/backend.h"
#include "platform/display.h"
#include "platform/journal.h"
#include "platform/keyboard.h"
#include "platform/messages.h"
#include "platform/sound.h"
#include "weapons/weapons.h"
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>

void* instanceHandle;
int32_t showCommandGiven;
int32_t appActive = 1;
int32_t mouseX, mouseY;
int32_t clickLatch;
int32_t rightClickLatch;
uint32_t clickTick;
int32_t quitRequested;
int32_t leaveMenu;
int32_t firstEntry = 1;
Message messageRecord;
int32_t quitReceived;
int mainLoopExitCode;
int32_t computerPlayersAtEnd;
int32_t botSkillForRun;

static constexpr int MENU_WIDTH = 640, MENU_HEIGHT = 480;
static int endTestRunning;   // the end test whose menus run now (numbered from 1), 0 outside them
static constexpr uint32_t MINUTE_MS = 60000;

// ---- the window procedure

intptr_t windowProc(void* window, unsigned message, uintptr_t wParam, intptr_t lParam) {
    const uint32_t now = getTickCount();
    if (now - clickTick > CLICK_EXPIRY_MS) {   // a click no menu took is forgotten
        clickLatch = 0;
        rightClickLatch = 0;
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
        rightClickLatch = 1;
        clickTick = getTickCount();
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
    if (firstEntry) {
        setUpSound();
    } else {
        runResultsScreen();
        matchCeremonyEnded();
    }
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

// ---- computer players
// Their keys reach the match as an input source, at each flip before the next frame's keys are
// read: a journal records them with the other inputs (and online play sends them as this
// machine's). A replay being watched carries their keys already, so then they do not play.
static void computerPlayerSource(uint8_t keys[256]) {
    if (!menuActive && !watching()) computerPlayerKeys(keys);
}

static void startComputerPlayersOfMatch() {
    for (int p = playerCount - computerPlayersAtEnd + 1; p <= playerCount; ++p)
        if (p >= 1) playerIsComputer[p] = 1;
    for (int p = playerCount + 1; p < PLAYER_SLOTS; ++p) playerIsComputer[p] = 0;
    stopComputerPlayers();
    const uint32_t launchTick = getTickCount();   // read at every launch, so every run reads alike
    for (int p = 1; p <= playerCount; ++p)
        if (playerIsComputer[p]) startComputerPlayer(p, launchTick, botSkillForRun != 0 ? botSkillForRun : botSkill);
}

static void launchMatch(void* instance, int showCommand) {
    matchLaunching(LaunchPoint{endTestRunning, controlsTurn()});
    setUpDisplay(instance, showCommand, screenWidth, screenHeight, matchPictures(levelNumber));
    matchLevelLoaded();
    menuActive = 0;
    startKeyboard();
    matchGameSpeed = gameSpeedSetting;
    computeSpeedTables();
    if (timeLimitMinutes != 0) matchEndTick = getTickCount() + uint32_t(timeLimitMinutes) * MINUTE_MS;
    for (int p = 1; p <= MAX_PLAYERS; ++p) playerHealth[p] = characterBaseHealth[playerCharacter[p]] * healthMultiplier;
    startComputerPlayersOfMatch();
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

static bool timeIsUp() { return timeLimitMinutes != 0 && getTickCount() > matchEndTick; }
static bool killLimitHit() { return killLimit != 0 && killLimitReached(); }
static bool escapeHeld() { return keyState[SCAN_ESCAPE] != 0; }

// The three tests in their order, numbered from 1; each that holds brings the menus, and the next
// match may be launched from there.
static bool (*const endTests[])() = {timeIsUp, killLimitHit, escapeHeld};

static int endTestsFrom(int first) {
    for (int test = first; test <= int(std::size(endTests)); ++test) {
        if (!endTests[test - 1]()) continue;
        const int outer = endTestRunning;
        endTestRunning = test;
        runMainMenu(instanceHandle, showCommandGiven);
        endTestRunning = outer;
        if (quitRequested) return 1;
    }
    return 0;
}

int runEndOfMatchTests() { return endTestsFrom(1); }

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

static void applyDisplayScale() {
    if (commandLineScale) displayScale = *commandLineScale;
    backendSetScale(displayScale);
}

static void startProgram(void* instance, int showCommand) {
    setDefaultSettings();
    setEndOfMatchTests(runEndOfMatchTests);
    firstEntry = 1;
    instanceHandle = instance;
    showCommandGiven = showCommand;
    quitRequested = 0;
    quitReceived = 0;
    registerWindowProcedure(windowProc);
    removeInputSource(padInputSource);   // held once, however often the program is started
    addInputSource(padInputSource);
    removeInputSource(computerPlayerSource);
    addInputSource(computerPlayerSource);
}

static int runMainLoop() {
    while (runMainLoopPass()) {
    }
    return mainLoopExitCode;
}

int WinMain(void* instance, void*, const char*, int showCommand) {
    startProgram(instance, showCommand);
    readSettingsFile(SETTINGS_FILE_NAME);
    applyDisplayScale();
    runMainMenu(instance, showCommand);
    return runMainLoop();
}

// The sound is set up as the first menu does, before the replay's values and journal take over
// at the launch; the watching ends the program at the ceremony's end.
int watchReplay(const ReplayFile& replay, const std::string& name) {
    startProgram(nullptr, 1);
    applyDisplayScale();
    setUpSound();
    std::string error;
    if (!startWatching(replay, name, error)) {
        std::fprintf(stderr, "tomuvaki: %s\n", error.c_str());
        return REPLAY_BAD_EXIT;
    }
    launchMatch(instanceHandle, showCommandGiven);
    if (replay.launchPoint.endTest) {   // the pass the recording launched from goes on
        if (endTestsFrom(replay.launchPoint.endTest + 1) == 0) resumeControlsPass(replay.launchPoint.player);
        if (!quitRequested) runFrame();
    }
    return runMainLoop();
}
