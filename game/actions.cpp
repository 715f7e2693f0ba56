// The bound key of each of a player's actions.
#include "game/actions.h"
#include "game/settings.h"

// Finds keys through pointers to the live binding arrays, whose order here must match
// PlayerAction.
static uint8_t* const bindings[PLAYER_ACTIONS] = {keyUp, keyDown, keyLeft, keyRight,
                                                  keyJump, keyWeaponChange, keyFire, keyRope};

uint8_t actionKey(int player, PlayerAction action) { return bindings[action][player]; }

void holdAction(uint8_t keys[256], int player, PlayerAction action) {
    const uint8_t code = actionKey(player, action);
    // Code 0 means unbound; without the test keys[0] would be marked down.
    if (code != 0) keys[code] |= 0x80;
}
