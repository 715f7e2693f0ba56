// The application shell: start-up, the window procedure, the main loop and the switch between menus and matches.
#pragma once
#include <cstdint>
#include <string>
#include "platform/backend.h"
#include "platform/messages.h"

extern void* instanceHandle;
extern int32_t showCommandGiven;   // the show command WinMain was given, for every display set-up
extern int32_t appActive;
extern int32_t mouseX, mouseY;
extern int32_t clickLatch;
extern int32_t rightClickLatch;    // a right-button press no menu has taken yet
extern uint32_t clickTick;
extern int32_t quitRequested;
extern int32_t leaveMenu;
extern int32_t firstEntry;
extern Message messageRecord;      // the one message record every loop shares
extern int32_t quitReceived;       // 1 once a front-end loop has taken the quit message: every screen leaves
extern int32_t computerPlayersAtEnd;   // --bots N: the last N players of every match are computer players
extern int32_t botSkillForRun;         // --bot-skill: the skill of this run's computer players, 0 = the setting's

constexpr uint32_t CLICK_EXPIRY_MS = 160;   // an unused click is forgotten after this
constexpr int SCAN_ESCAPE = 0x01;

int WinMain(void* instance, void* previousInstance, const char* commandLine, int showCommand);
// The command line's --scale: it takes the place of conf.dat's choice, and is kept as the choice.
void chooseDisplayScale(ScaleMode mode);
// Plays a replay's match and ceremony instead of the menus (the file already read).
struct ReplayFile;
int watchReplay(const ReplayFile& replay, const std::string& name);
intptr_t windowProc(void* window, unsigned message, uintptr_t wParam, intptr_t lParam);
void runMainMenu(void* instance, int showCommand);
// One pass of the main loop; false once the loop has ended (WinMain then returns mainLoopExitCode).
bool runMainLoopPass();
extern int mainLoopExitCode;
// The three end tests of a match, made in each living player's turn once WinMain has handed
// them to the controls pass. Returns 1 when the rest of the pass must be skipped (quitting was chosen).
int runEndOfMatchTests();

// "start-up", "main-menu", "settings", "keys-player", "keys-list", "gallery", "setup-count",
// "setup-character", "setup-level", "waiting", "match" or "results".
const char* currentScreenName();
