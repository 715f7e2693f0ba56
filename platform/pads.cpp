// The pads' slots: written by the SDL backend from the device and by the headless runner's script.
#include "platform/pads.h"
#include <algorithm>

// Keeps the pads in a fixed table indexed by slot number. Changes to a pad go through
// connectedPad, so input for an empty or out-of-range slot is dropped, while padState answers such
// a slot with an unconnected pad.
static PadState pads[PAD_SLOTS + 1];   // slot 0 is never connected

static PadState* connectedPad(int slot) {
    if (slot < 1 || slot > PAD_SLOTS || !pads[slot].connected) return nullptr;
    return &pads[slot];
}

const PadState& padState(int slot) { return slot >= 1 && slot <= PAD_SLOTS ? pads[slot] : pads[0]; }

int connectPad(const std::string& name) {
    for (int slot = 1; slot <= PAD_SLOTS; ++slot) {
        if (pads[slot].connected) continue;
        // Starts from a blank state, so nothing held or tilted carries over.
        pads[slot] = PadState{};
        pads[slot].connected = true;
        pads[slot].name = name;
        return slot;
    }
    return 0;
}

void disconnectPad(int slot) {
    if (connectedPad(slot)) pads[slot] = PadState{};
}

void setPadButton(int slot, PadButton button, bool down) {
    if (PadState* pad = connectedPad(slot)) pad->buttons[int(button)] = down;
}

void setPadAxis(int slot, PadAxis axis, int value) {
    // Clamped before narrowing: 40000 becomes 32767 instead of wrapping to a negative value.
    if (PadState* pad = connectedPad(slot)) pad->axes[int(axis)] = int16_t(std::clamp(value, PAD_AXIS_MIN, PAD_AXIS_MAX));
}

void disconnectAllPads() {
    for (int slot = 1; slot <= PAD_SLOTS; ++slot) disconnectPad(slot);
}
