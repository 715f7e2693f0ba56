// The SDL backend's pads on SDL's virtual joysticks under the dummy display: plugged in, pressed,
// moved and pulled out, they reach the pad slots in the order they came.
#include "../support/dummy_display.h"
#include "../support/messages.h"
#include "app/app.h"
#include "app/pads.h"
#include "game/settings.h"
#include "match/state.h"
#include "platform/backend.h"
#include "platform/display.h"
#include "platform/journal.h"
#include "platform/keyboard.h"
#include "platform/messages.h"
#include "platform/pads.h"
#include <SDL.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>

namespace {

// A virtual game controller plugged in: SDL maps its buttons and axes in its own order (button
// 0 is A), opened for the test to move it.
SDL_Joystick* attachVirtualController(const char* name) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    return SDL_JoystickOpen(index);
}

struct VirtualPad {
    SDL_Joystick* joystick = nullptr;

    explicit VirtualPad(const char* name) {
        joystick = attachVirtualController(name);
        EXPECT_NE(joystick, nullptr) << SDL_GetError();
        // A trigger at rest is the axis at its lowest.
        axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, PAD_AXIS_MIN);
        axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, PAD_AXIS_MIN);
        backendPumpEvents();
    }
    ~VirtualPad() { detach(); }

    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick, b, down ? SDL_PRESSED : SDL_RELEASED);
        backendPumpEvents();
    }
    void axis(SDL_GameControllerAxis a, int value) {
        SDL_JoystickSetVirtualAxis(joystick, a, Sint16(value));
        backendPumpEvents();
    }
    void detach() {
        if (!joystick) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        backendPumpEvents();
    }
};

struct SdlPads : ::testing::Test {
    bool windowed = true;
    void SetUp() override {
        // The dummy display never gives its window the focus, and SDL holds back pad events
        // from a program without it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        startDummyDisplay(windowed);
    }
    void TearDown() override { stopBackend(); }
};

TEST_F(SdlPads, PadsTakeTheLowestFreeSlotWithTheirNames) {
    VirtualPad first("Eka ohjain"), second("Toka ohjain");
    EXPECT_TRUE(padState(1).connected);
    EXPECT_EQ(padState(1).name, "Eka ohjain");
    EXPECT_EQ(padState(2).name, "Toka ohjain");
    EXPECT_FALSE(padState(3).connected);
    first.detach();
    EXPECT_FALSE(padState(1).connected);
    EXPECT_EQ(padState(2).name, "Toka ohjain");   // the second keeps its slot
    VirtualPad third("Kolmas ohjain");
    EXPECT_EQ(padState(1).name, "Kolmas ohjain");
    EXPECT_FALSE(padState(3).connected);
}

TEST_F(SdlPads, AFifthPadWaitsForAFreeSlot) {
    VirtualPad a("A"), b("B"), c("C"), d("D"), e("E");
    EXPECT_EQ(padState(4).name, "D");
    b.detach();
    EXPECT_EQ(padState(2).name, "E");
}

TEST_F(SdlPads, ButtonsAndAxesReachTheSlot) {
    VirtualPad pad("Ohjain");
    struct ButtonCase { SDL_GameControllerButton sdl; PadButton button; };
    const ButtonCase buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, PadButton::A},
        {SDL_CONTROLLER_BUTTON_B, PadButton::B},
        {SDL_CONTROLLER_BUTTON_X, PadButton::X},
        {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
        {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
        {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DpadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpadRight},
    };
    for (const ButtonCase& c : buttons) {
        pad.button(c.sdl, true);
        for (const ButtonCase& other : buttons)
            EXPECT_EQ(padState(1).held(other.button), other.button == c.button) << int(c.sdl) << " " << int(other.sdl);
        pad.button(c.sdl, false);
        EXPECT_FALSE(padState(1).held(c.button)) << int(c.sdl);
    }
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -20000);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 12345);
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, PAD_AXIS_MAX);
    pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 30000);   // not one the game reads
    EXPECT_EQ(padState(1).axis(PadAxis::LeftX), -20000);
    EXPECT_EQ(padState(1).axis(PadAxis::LeftY), 12345);
    EXPECT_EQ(padState(1).axis(PadAxis::RightTrigger), 32767);
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, PAD_AXIS_MIN);
    EXPECT_EQ(padState(1).axis(PadAxis::RightTrigger), 0);
}

TEST_F(SdlPads, APadPulledOutHoldsNothing) {
    VirtualPad pad("Ohjain");
    pad.button(SDL_CONTROLLER_BUTTON_X, true);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, PAD_AXIS_MIN);
    ASSERT_TRUE(padState(1).held(PadButton::X));
    pad.detach();
    EXPECT_FALSE(padState(1).connected);
    EXPECT_FALSE(padState(1).held(PadButton::X));
    EXPECT_EQ(padState(1).axis(PadAxis::LeftX), 0);
}

TEST_F(SdlPads, AButtonHeldWhenThePadIsOpenedCountsAtOnce) {
    stopBackend();   // the pad is plugged in before the program starts, its A already down
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    SDL_Joystick* joystick = attachVirtualController("Valmiina");
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickUpdate();
    SetUp();
    backendPumpEvents();
    EXPECT_EQ(padState(1).name, "Valmiina");
    EXPECT_TRUE(padState(1).held(PadButton::A));
    SDL_JoystickClose(joystick);
}

// The dummy display is 1024 x 768: full screen shows the 640 x 480 menu 1.6 times as large. The
// system pointer is put where the pad took the game's, and the move that gives maps back to the
// same pixel.
TEST_F(SdlPads, TheSystemPointerFollowsThePadsPointerInTheMenus) {
    stopBackend();
    windowed = false;
    SetUp();
    registerWindowProcedure(windowProc);
    menuActive = 1;
    displayWidth = 640;
    displayHeight = 480;
    addInputSource(padInputSource);
    VirtualPad pad("Ohjain");
    dispatchWaitingMessages();
    mouseX = 101;
    mouseY = 33;
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    for (int flips = 0; flips < 3; ++flips) {
        backendPresent(nullptr, nullptr);
        const std::vector<Message> posted = dispatchWaitingMessages();
        ASSERT_EQ(posted.size(), 2u) << "the game's move and the system pointer's";
        for (const Message& move : posted) {
            EXPECT_EQ(move.message, WM_MOUSEMOVE);
            EXPECT_EQ(move.lParam, intptr_t((103 + 2 * flips) | (33 << 16))) << "flip " << flips;
        }
    }
    removeInputSource(padInputSource);
    registerWindowProcedure(nullptr);
    menuActive = 0;
}

// The whole way from the device to the key table the match reads: pad 2 plays player 2.
TEST_F(SdlPads, APadsButtonsBecomeItsPlayersKeysUntilItIsPulledOut) {
    setDefaultKeyBindings();
    menuActive = 0;
    playerCount = 2;
    createKeyboard(nullptr);
    acquireKeyboard();
    addInputSource(padInputSource);
    VirtualPad first("Eka"), second("Toka");
    second.button(SDL_CONTROLLER_BUTTON_X, true);
    second.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    backendPresent(nullptr, nullptr);
    readKeyboard();
    EXPECT_EQ(keyState[0x10], 1);   // player 2's fire (Q)
    EXPECT_EQ(keyState[0x21], 1);   // and run right (F)
    EXPECT_EQ(keyState[0x9D], 0);   // player 1's fire stays up
    second.detach();
    backendPresent(nullptr, nullptr);
    readKeyboard();
    EXPECT_EQ(keyState[0x10], 0);
    EXPECT_EQ(keyState[0x21], 0);
    removeInputSource(padInputSource);
    clearKeyMatrix();
}

}  // namespace
