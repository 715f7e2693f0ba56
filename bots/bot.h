// Computer players: each drives one player's eight actions from what that player's own viewport
// shows, with a random generator of its own, so it plays by the same rules as a person and its
// keys travel wherever keys do.
#pragma once
#include <cstdint>
#include "game/actions.h"
#include "game/settings.h"

struct BotActions {
    bool held[PLAYER_ACTIONS] = {};
};

// How each skill plays: how long it takes to notice what comes into view and to act on it, how
// far off its aim may be, how often it picks the best weapon it has rather than the one in hand,
// whether it fires the moment its sweeping aim happens to cross a hit, and whether, finding no
// shot from where it stands, it walks right in till it has one.
struct BotSkill {
    int reactionMs;
    double aimErrorDegrees;
    int bestWeaponPercent;
    bool takesChanceShots;
    bool pressesForAShot;
};
extern const BotSkill botSkills[BOT_SKILL_LEVELS + 1];   // by skill 1..3

// A computer player starts afresh for a new match (and every other player is none). Its
// generator is seeded from the launch tick and the player number, never from the game's own.
void startComputerPlayer(int player, uint32_t launchTick, int skill);
void stopComputerPlayers();
// One computer player's actions for the coming frame; its own state moves on by one frame.
BotActions decideBotActions(int player);
// What a computer player made of the fight in its last frame, for the report: whether it had
// noticed an opponent, was on the rope, and had found a shot at him.
struct BotFightState {
    bool opponentNoticed = false, onRope = false, shotFound = false;
};
BotFightState botFightState(int player);
// The input source: every computer player's held actions, as its bound keys OR-ed into keys.
void computerPlayerKeys(uint8_t keys[256]);
