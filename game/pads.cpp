// The pads' default mapping onto a player's actions.
#include "game/pads.h"
#include "game/settings.h"
#include <cstdlib>

// A pad's buttons and axes become held keys by running the two mapping tables through holdAction.
// The dead zone is compared by multiplying both sides, so no division rounds the limit.
bool pastDeadZone(int axisValue) { return std::abs(axisValue) * 100 > PAD_AXIS_MAX * PAD_DEAD_ZONE_PERCENT; }

int axisDirection(int axisValue) {
    if (!pastDeadZone(axisValue)) return 0;
    return axisValue < 0 ? -1 : 1;
}

const PadState* playerPad(int player) {
    const PadState& pad = padState(player);
    return player >= 1 && player <= MAX_PLAYERS && pad.connected ? &pad : nullptr;
}

void holdPadActions(uint8_t keys[256], int player, const PadState& pad) {
    for (const PadButtonAction& b : padButtonActions)
        if (pad.held(b.button)) holdAction(keys, player, b.action);
    // An axis at rest gives 0, a direction no table row has, so it holds nothing.
    for (const PadAxisAction& a : padAxisActions)
        if (axisDirection(pad.axis(a.axis)) == a.direction) holdAction(keys, player, a.action);
}
