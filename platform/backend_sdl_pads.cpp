// The SDL backend's pads: SDL's game controllers with its own mapping database, opened as they
// are plugged in, each in the lowest free slot of pads.h, and closed as they are pulled out.
#include "platform/backends.h"
#include "platform/pads.h"
#include <SDL.h>

static SDL_GameController* controllers[PAD_SLOTS + 1];   // by slot; slot 0 is never used

struct SdlPadButton { SDL_GameControllerButton sdl; PadButton button; };
static constexpr SdlPadButton sdlPadButtons[PAD_BUTTONS] = {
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
struct SdlPadAxis { SDL_GameControllerAxis sdl; PadAxis axis; };
static constexpr SdlPadAxis sdlPadAxes[PAD_AXES] = {
    {SDL_CONTROLLER_AXIS_LEFTX, PadAxis::LeftX},
    {SDL_CONTROLLER_AXIS_LEFTY, PadAxis::LeftY},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, PadAxis::RightTrigger},
};

static SDL_JoystickID instanceOf(SDL_GameController* controller) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
}

static int slotOf(SDL_JoystickID id) {
    for (int slot = 1; slot <= PAD_SLOTS; ++slot)
        if (controllers[slot] && instanceOf(controllers[slot]) == id) return slot;
    return 0;
}

// A pad may be held when it is opened: its state is taken at once, not at its first change.
static void takeState(int slot) {
    for (const SdlPadButton& b : sdlPadButtons)
        setPadButton(slot, b.button, SDL_GameControllerGetButton(controllers[slot], b.sdl) != 0);
    for (const SdlPadAxis& a : sdlPadAxes) setPadAxis(slot, a.axis, SDL_GameControllerGetAxis(controllers[slot], a.sdl));
}

static void openPad(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        SDL_Log("tomuvaki: a pad cannot be opened: %s", SDL_GetError());
        return;
    }
    const char* name = SDL_GameControllerName(controller);
    const int slot = connectPad(name ? name : "?");
    if (!slot) {
        SDL_GameControllerClose(controller);
        return;
    }
    controllers[slot] = controller;
    takeState(slot);
}

// Every game controller not yet played takes a free slot, in device order: at a plug-in, and at a
// pull-out for a fifth pad that found all four taken.
static void openWaitingPads() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i) && !slotOf(SDL_JoystickGetDeviceInstanceID(i))) openPad(i);
}

static void closePad(int slot) {
    SDL_GameControllerClose(controllers[slot]);
    controllers[slot] = nullptr;
    disconnectPad(slot);
}

void startSdlPads() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) SDL_Log("tomuvaki: no pads: %s", SDL_GetError());
}

void stopSdlPads() {
    for (int slot = 1; slot <= PAD_SLOTS; ++slot)
        if (controllers[slot]) closePad(slot);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

static void handleButton(const SDL_ControllerButtonEvent& e) {
    for (const SdlPadButton& b : sdlPadButtons)
        if (b.sdl == e.button) setPadButton(slotOf(e.which), b.button, e.state == SDL_PRESSED);
}

static void handleAxis(const SDL_ControllerAxisEvent& e) {
    for (const SdlPadAxis& a : sdlPadAxes)
        if (a.sdl == e.axis) setPadAxis(slotOf(e.which), a.axis, e.value);
}

void handleSdlPadEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: openWaitingPads(); break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (const int slot = slotOf(e.cdevice.which)) closePad(slot);
        openWaitingPads();
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: handleButton(e.cbutton); break;
    case SDL_CONTROLLERAXISMOTION: handleAxis(e.caxis); break;
    default: break;
    }
}
