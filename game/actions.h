// A player's eight actions and the keys they are bound to, for whatever drives a player besides
// the keyboard (computer players, pads): they hold actions, and the match reads the bound keys.
#pragma once
#include <cstdint>

enum PlayerAction : uint8_t {
    ACTION_UP,              // aim up, or wind the rope in
    ACTION_DOWN,            // aim down, or let the rope out
    ACTION_LEFT,
    ACTION_RIGHT,
    ACTION_JUMP,
    ACTION_WEAPON_CHANGE,
    ACTION_FIRE,
    ACTION_ROPE,            // shoot the rope, or let go of it
    PLAYER_ACTIONS,
};

// The scan code player p has bound to the action.
uint8_t actionKey(int player, PlayerAction action);
// Holds the action down in a key table of 256 device bytes (0x80 while down), beside whatever
// else is held there.
void holdAction(uint8_t keys[256], int player, PlayerAction action);
