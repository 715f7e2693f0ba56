// TEMPORARY: empty definitions so the program links until the start-up, the main loop and the
// front end land. Their owner deletes this file.
#include "app/app.h"
#include <nlohmann/json.hpp>

void* instanceHandle;
int32_t appActive = 1;
int32_t mouseX, mouseY;
int32_t clickLatch;
uint32_t clickTick;
int32_t quitRequested;
int32_t leaveMenu;
int32_t firstEntry = 1;
uint8_t menuActive;
Message messageRecord;
int32_t quitReceived;
int32_t screenWidth = 640, screenHeight = 480;
int32_t killLimit = 50, timeLimitMinutes = 5, rainEnabled, healthMultiplier = 2, itemAmount = 2;
int32_t wallsWear = 1, surprisesEnabled, gameSpeedSetting;
int WinMain(void*, void*, const char*, int) { return 0; }
intptr_t windowProc(void*, unsigned, uintptr_t, intptr_t) { return 0; }
void runMainMenu(void*, int) {}
void runMainLoopPass() {}
int runEndOfMatchTests() { return 0; }
void dumpFrontendState(nlohmann::json&) {}
const char* currentScreenName() { return "start-up"; }
