// The keyboard device: the whole keyboard read at once into keyState, by DirectInput scan code.
#include "platform/keyboard.h"
#include "platform/backend.h"
#include <algorithm>
#include <vector>

int32_t keyState[256];
void* inputInterface;
void* keyboardDevice;

constexpr int DIERR_OTHERAPPHASPRIO = -102;   // acquiring while another program has the foreground

// What the device reports: one byte per scan code, 0x80 while down.
static uint8_t keyMatrix[256];
static uint8_t sourceMatrix[256];   // what the input sources held at the last flip
static std::vector<InputSource> inputSources;
static bool programInForeground = true;
static bool programActive = true;     // as the program counts itself after its WM_ACTIVATEAPP
static bool deviceAcquired;
static bool deviceInputLost;   // the foreground went away while the device was acquired

void setKeyMatrix(int directInputCode, bool down) {
    if (directInputCode > 0 && directInputCode < 256) keyMatrix[directInputCode] = down ? 0x80 : 0;
}

void clearKeyMatrix() {
    for (uint8_t& key : keyMatrix) key = 0;
}

void addInputSource(InputSource source) {
    if (std::find(inputSources.begin(), inputSources.end(), source) == inputSources.end()) inputSources.push_back(source);
}

void removeInputSource(InputSource source) { std::erase(inputSources, source); }

void runInputSources() {
    std::fill(std::begin(sourceMatrix), std::end(sourceMatrix), uint8_t(0));
    for (InputSource source : inputSources) source(sourceMatrix);
}

// With the foreground level the system takes the device away when the program loses the foreground.
void keyboardFocusChanged(bool foreground) {
    programInForeground = foreground;
    if (!foreground) {
        if (deviceAcquired) deviceInputLost = true;
        deviceAcquired = false;
        clearKeyMatrix();
    }
}

void setKeyboardActive(bool active) { programActive = active; }

static int acquireDevice() {
    if (!programInForeground) return DIERR_OTHERAPPHASPRIO;
    deviceAcquired = true;
    deviceInputLost = false;
    return 0;
}

int createKeyboard(void*) {
    inputInterface = &inputInterface;
    keyboardDevice = &keyboardDevice;
    deviceAcquired = false;
    deviceInputLost = false;
    return 0;
}

int acquireKeyboard() {
    if (!keyboardDevice) return 1;
    if (programActive)
        acquireDevice();
    else
        deviceAcquired = false;
    return 0;
}

static int deviceState() {
    if (deviceAcquired) return 0;
    return deviceInputLost ? DIERR_INPUTLOST : DIERR_NOTACQUIRED;
}

// The read takes no window events: a change of foreground reaches the device together with its
// WM_ACTIVATEAPP, in the message loop, so a match never reads a device the system has just taken
// while the program still counts itself active.
int readKeyboard() {
    if (!keyboardDevice) return 0;
    int result = deviceState();
    while (result == DIERR_INPUTLOST) {
        int acquired = acquireDevice();
        if (acquired < 0) return acquired;
        result = deviceState();
    }
    if (result < 0) return result;
    for (int i = 0; i < 256; ++i) keyState[i] = ((keyMatrix[i] | sourceMatrix[i]) & 0x80) ? 1 : 0;
    return 0;
}

int releaseKeyboard() {
    deviceAcquired = false;
    deviceInputLost = false;
    keyboardDevice = nullptr;
    inputInterface = nullptr;
    return 0;
}
