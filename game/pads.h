// What a pad does in a match: pad k (in the order the pads were connected) plays player k, and
// its sticks and buttons hold that player's actions. The match reads only the bound keys.
#pragma once
#include "game/actions.h"
#include "platform/pads.h"
#include <cstdint>

// A stick or trigger counts only beyond 30 % of its travel.
constexpr int PAD_DEAD_ZONE_PERCENT = 30;
bool pastDeadZone(int axisValue);
// The direction the axis is pushed beyond the dead zone: -1, 0 or 1.
int axisDirection(int axisValue);

struct PadButtonAction { PadButton button; PlayerAction action; };
constexpr PadButtonAction padButtonActions[] = {
    {PadButton::DpadUp, ACTION_UP},
    {PadButton::DpadDown, ACTION_DOWN},
    {PadButton::DpadLeft, ACTION_LEFT},
    {PadButton::DpadRight, ACTION_RIGHT},
    {PadButton::A, ACTION_JUMP},
    {PadButton::X, ACTION_FIRE},
    {PadButton::B, ACTION_ROPE},
    {PadButton::Y, ACTION_WEAPON_CHANGE},
    {PadButton::RightShoulder, ACTION_WEAPON_CHANGE},
};
// An axis pushed in direction (-1 left or up, 1 right or down; triggers go only to 1).
struct PadAxisAction { PadAxis axis; int direction; PlayerAction action; };
constexpr PadAxisAction padAxisActions[] = {
    {PadAxis::LeftX, -1, ACTION_LEFT},
    {PadAxis::LeftX, 1, ACTION_RIGHT},
    {PadAxis::LeftY, -1, ACTION_UP},
    {PadAxis::LeftY, 1, ACTION_DOWN},
    {PadAxis::RightTrigger, 1, ACTION_FIRE},
};
// Start ends the match as Escape does; in the menus B is Escape.
constexpr PadButton PAD_MATCH_ESCAPE = PadButton::Start;
constexpr PadButton PAD_MENU_ESCAPE = PadButton::B;
constexpr PadButton PAD_MENU_CLICK = PadButton::A;

// The pad player p plays with (null when he has none).
const PadState* playerPad(int player);
// Holds, in a key table of 256 device bytes, the bound keys of the actions the pad holds for player.
void holdPadActions(uint8_t keys[256], int player, const PadState& pad);
