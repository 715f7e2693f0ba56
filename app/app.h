// The application shell: start-up, the window procedure, the main loop and the switch between menus and matches.
#pragma once
#include <cstdint>
#include "platform/messages.h"
#include "nlohmann/json_fwd.hpp"

extern void* instanceHandle;
extern int32_t appActive;
extern int32_t mouseX, mouseY;
extern int32_t clickLatch;
extern uint32_t clickTick;
extern int32_t quitRequested;
extern int32_t leaveMenu;
extern int32_t firstEntry;
extern uint8_t menuActive;
extern Message messageRecord;      // the one message record every loop shares
extern int32_t quitReceived;       // 1 once a front-end loop has taken the quit message: every screen leaves

// Settings (defaults at start-up, changed by the settings menu and conf.dat).
extern int32_t screenWidth, screenHeight;
extern int32_t killLimit, timeLimitMinutes, rainEnabled, healthMultiplier, itemAmount;
extern int32_t wallsWear, surprisesEnabled, gameSpeedSetting;

int WinMain(void* instance, void* previousInstance, const char* commandLine, int showCommand);
intptr_t windowProc(void* window, unsigned message, uintptr_t wParam, intptr_t lParam);
void runMainMenu(void* instance, int showCommand);
void runMainLoopPass();            // one pass; used by WinMain and by tests
// The three end tests of a match, made in each living player's turn. Returns 1 when the
// rest of the controls pass must be skipped (quitting was chosen).
int runEndOfMatchTests();

// The headless runner's state dump: every subsystem adds its own values.
void dumpGameState(nlohmann::json& out);
void dumpPlatformState(nlohmann::json& out);
void dumpFrontendState(nlohmann::json& out);
void dumpMatchState(nlohmann::json& out);
void dumpWeaponsState(nlohmann::json& out);
const char* currentScreenName();   // "main-menu", "settings", "keys", "gallery", "setup", "match", "results", ...
