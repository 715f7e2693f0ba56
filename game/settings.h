// The settings and key bindings: defaults at start-up, changed by the settings menu and conf.dat,
// read by every layer above the platform.
#pragma once
#include "platform/backend.h"
#include <cstdint>

// Per-player tables are indexed by player 1 to 4; entry 0 is never used. Some resets run over
// more slots (up to 9, and 14 for the rope), so every per-player table has room for them.
constexpr int MAX_PLAYERS = 4;
constexpr int PLAYER_SLOTS = 15;

extern int32_t screenWidth, screenHeight;
extern int32_t killLimit, timeLimitMinutes, rainEnabled, healthMultiplier, itemAmount;
extern int32_t wallsWear, surprisesEnabled, gameSpeedSetting;
extern ScaleMode displayScale;     // how the picture fills a larger screen; the SDL backend is told of it
// How well the computer players play: 1 "helppo", 2 "normaali", 3 "kova".
constexpr int BOT_SKILL_EASY = 1, BOT_SKILL_NORMAL = 2, BOT_SKILL_HARD = 3, BOT_SKILL_LEVELS = 3;
extern int32_t botSkill;

// Each player's keys by DirectInput scan code.
extern uint8_t keyUp[PLAYER_SLOTS], keyDown[PLAYER_SLOTS], keyLeft[PLAYER_SLOTS], keyRight[PLAYER_SLOTS];
extern uint8_t keyJump[PLAYER_SLOTS], keyWeaponChange[PLAYER_SLOTS], keyFire[PLAYER_SLOTS], keyRope[PLAYER_SLOTS];
extern uint8_t keySpareA[PLAYER_SLOTS], keySpareB[PLAYER_SLOTS];

// Not a setting, but read on both sides of the match: 1 while the menus own the display.
extern uint8_t menuActive;
// Not a setting either: 1 for each player of the coming match whom the machine plays.
extern uint8_t playerIsComputer[PLAYER_SLOTS];

void setDefaultKeyBindings();      // players 1 to 4
void setDefaultSettings();         // every setting and key binding as a new player finds them
