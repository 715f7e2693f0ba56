// Game pads as the device reports them: up to four, each in the slot it took when it was
// connected (the lowest free one), with its name, buttons and axes. Knows nothing of what they do.
#pragma once
#include <cstdint>
#include <string>

constexpr int PAD_SLOTS = 4;

enum class PadButton : uint8_t {
    A, B, X, Y, Start, Back, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight, Count,
};
enum class PadAxis : uint8_t { LeftX, LeftY, RightTrigger, Count };

constexpr int PAD_BUTTONS = int(PadButton::Count);
constexpr int PAD_AXES = int(PadAxis::Count);

// The names a script uses, the same as the pad database's.
struct PadButtonName { PadButton button; const char* name; };
constexpr PadButtonName padButtonNames[PAD_BUTTONS] = {
    {PadButton::A, "a"},
    {PadButton::B, "b"},
    {PadButton::X, "x"},
    {PadButton::Y, "y"},
    {PadButton::Start, "start"},
    {PadButton::Back, "back"},
    {PadButton::LeftShoulder, "leftshoulder"},
    {PadButton::RightShoulder, "rightshoulder"},
    {PadButton::DpadUp, "dpup"},
    {PadButton::DpadDown, "dpdown"},
    {PadButton::DpadLeft, "dpleft"},
    {PadButton::DpadRight, "dpright"},
};
struct PadAxisName { PadAxis axis; const char* name; };
constexpr PadAxisName padAxisNames[PAD_AXES] = {
    {PadAxis::LeftX, "leftx"},
    {PadAxis::LeftY, "lefty"},
    {PadAxis::RightTrigger, "righttrigger"},
};

constexpr int PAD_AXIS_MIN = -32768, PAD_AXIS_MAX = 32767;   // sticks: negative is left and up

struct PadState {
    bool connected = false;
    std::string name;
    bool buttons[PAD_BUTTONS] = {};
    int16_t axes[PAD_AXES] = {};
    bool held(PadButton button) const { return buttons[int(button)]; }
    int axis(PadAxis which) const { return axes[int(which)]; }
};

// Slot 1 to 4; any other number gives a pad that is not connected.
const PadState& padState(int slot);
// A pad arrived: the slot it takes, 0 when all four are taken (it is then not played).
int connectPad(const std::string& name);
// A pad left: its slot is free again, and nothing of it stays held.
void disconnectPad(int slot);
void setPadButton(int slot, PadButton button, bool down);
void setPadAxis(int slot, PadAxis axis, int value);   // clamped to -32768..32767
void disconnectAllPads();
