// Pads driving the game: the match through the players' bound keys, the menus through the pointer.
#include "app/pads.h"
#include "app/app.h"
#include "frontend/frontend.h"
#include "game/pads.h"
#include "game/settings.h"
#include "match/state.h"
#include "platform/backend.h"
#include "platform/display.h"
#include "platform/journal.h"
#include "platform/messages.h"
#include <algorithm>

// The pointer starts slowly, for aiming at a button, and speeds up while the stick stays pushed.
static constexpr int POINTER_START_SPEED = 2;            // pixels a frame
static constexpr int POINTER_TOP_SPEED = 12;
static constexpr int POINTER_FRAMES_PER_SPEED_STEP = 4;  // one pixel a frame faster after each

static int pointerHeldFrames[PAD_SLOTS + 1];   // frames the pad's stick has moved the pointer
static bool clickWasHeld[PAD_SLOTS + 1];       // A at the last flip, for one click a press

static void holdMatchKeys(uint8_t keys[256]) {
    for (int p = 1; p <= playerCount; ++p) {
        const PadState* pad = playerPad(p);
        if (!pad) continue;
        holdPadActions(keys, p, *pad);
        if (pad->held(PAD_MATCH_ESCAPE)) keys[SCAN_ESCAPE] |= 0x80;
    }
}

static intptr_t pointParameter(int x, int y) { return intptr_t(uint32_t(x) | (uint32_t(y) << 16)); }

// Moves pointer by the pad's stick; true when it moved.
static bool steerPointer(int slot, const PadState& pad, int& x, int& y) {
    const int dx = axisDirection(pad.axis(PadAxis::LeftX)), dy = axisDirection(pad.axis(PadAxis::LeftY));
    if (dx == 0 && dy == 0) {
        pointerHeldFrames[slot] = 0;
        return false;
    }
    const int speed = std::min(POINTER_TOP_SPEED, POINTER_START_SPEED + pointerHeldFrames[slot] / POINTER_FRAMES_PER_SPEED_STEP);
    ++pointerHeldFrames[slot];
    x = std::clamp(x + dx * speed, 0, std::max(0, displayWidth - 1));
    y = std::clamp(y + dy * speed, 0, std::max(0, displayHeight - 1));
    return true;
}

// On the character screen a pad picks only in its own player's turn.
static bool padMayClick(int slot) {
    const int picking = playerPickingNext();
    return picking == 0 || picking == slot;
}

static void driveMenus(uint8_t keys[256]) {
    int x = mouseX, y = mouseY;
    bool moved = false, clicked = false;
    for (int slot = 1; slot <= PAD_SLOTS; ++slot) {
        const PadState& pad = padState(slot);   // one not connected holds nothing
        moved |= steerPointer(slot, pad, x, y);
        if (pad.held(PAD_MENU_CLICK) && !clickWasHeld[slot] && padMayClick(slot)) clicked = true;
        if (pad.held(PAD_MENU_ESCAPE)) keys[SCAN_ESCAPE] |= 0x80;
    }
    // The game learns where the pointer is from moves only, so a click comes after one. They are
    // inputs, so a journal records them as the backend's.
    if (moved || clicked) postInputMessage(WM_MOUSEMOVE, 0, pointParameter(x, y));
    if (moved) backendShowPointerAt(x, y);
    if (clicked) postInputMessage(WM_LBUTTONDOWN, 1, pointParameter(x, y));
}

void padInputSource(uint8_t keys[256]) {
    if (menuActive) driveMenus(keys);
    else holdMatchKeys(keys);
    for (int slot = 1; slot <= PAD_SLOTS; ++slot) clickWasHeld[slot] = padState(slot).held(PAD_MENU_CLICK);
}
