// The keyboard device: the whole keyboard read at once into keyState, by DirectInput scan code.
#include "platform/keyboard.h"
#include "platform/backends.h"

int32_t keyState[256];
void* inputInterface;
void* keyboardDevice;

constexpr int DIERR_OTHERAPPHASPRIO = -102;   // acquiring while another program has the foreground

// What the device reports: one byte per scan code, 0x80 while down. The input sources (pads,
// computer players) hold their keys in a matrix of their own, OR-ed in at the read, so a key
// let go on the keyboard stays down while a pad holds it.
static uint8_t keyMatrix[256];
static uint8_t sourceMatrix[256];
static bool programInForeground = true;
static bool programActive = true;     // as the program counts itself after its WM_ACTIVATEAPP
static bool deviceAcquired;
static bool deviceInputLost;   // the foreground went away while the device was acquired

void writeKeyMatrix(int directInputCode, bool down) {
    if (directInputCode > 0 && directInputCode < 256) keyMatrix[directInputCode] = down ? 0x80 : 0;
}

void writeSourceKey(int directInputCode, bool down) {
    if (directInputCode > 0 && directInputCode < 256) sourceMatrix[directInputCode] = down ? 0x80 : 0;
}

uint8_t keyMatrixByte(int directInputCode) { return keyMatrix[directInputCode & 0xFF]; }
uint8_t sourceKeyByte(int directInputCode) { return sourceMatrix[directInputCode & 0xFF]; }

void clearKeyMatrix() {
    for (uint8_t& key : keyMatrix) key = 0;
    for (uint8_t& key : sourceMatrix) key = 0;
}

// With the foreground level the system takes the device away when the program loses the foreground.
void changeKeyboardFocus(bool foreground) {
    programInForeground = foreground;
    if (!foreground) {
        if (deviceAcquired) deviceInputLost = true;
        deviceAcquired = false;
        for (uint8_t& key : keyMatrix) key = 0;
    }
}

constexpr uint8_t FLAG_FOREGROUND = 1, FLAG_ACTIVE = 2, FLAG_ACQUIRED = 4, FLAG_INPUT_LOST = 8, FLAG_CREATED = 16;

uint8_t keyboardStateFlags() {
    return uint8_t((programInForeground ? FLAG_FOREGROUND : 0) | (programActive ? FLAG_ACTIVE : 0) |
                   (deviceAcquired ? FLAG_ACQUIRED : 0) | (deviceInputLost ? FLAG_INPUT_LOST : 0) |
                   (keyboardDevice ? FLAG_CREATED : 0));
}

uint8_t keyboardFlagsInUse() { return FLAG_FOREGROUND | FLAG_ACTIVE | FLAG_ACQUIRED | FLAG_CREATED; }

void setKeyboardStateFlags(uint8_t flags) {
    programInForeground = flags & FLAG_FOREGROUND;
    programActive = flags & FLAG_ACTIVE;
    deviceAcquired = flags & FLAG_ACQUIRED;
    deviceInputLost = flags & FLAG_INPUT_LOST;
    keyboardDevice = (flags & FLAG_CREATED) ? &keyboardDevice : nullptr;
    inputInterface = (flags & FLAG_CREATED) ? &inputInterface : nullptr;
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
