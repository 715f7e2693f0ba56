// Keyboard: the whole keyboard as one table of key states by DirectInput scan code.
#pragma once
#include <cstdint>

extern int32_t keyState[256];
extern void* inputInterface;
extern void* keyboardDevice;

int createKeyboard(void* window);
int acquireKeyboard();
int readKeyboard();
int releaseKeyboard();

constexpr int DIERR_INPUTLOST = -100;
constexpr int DIERR_NOTACQUIRED = -101;

// Maps an SDL scancode number to its DirectInput scan code by key position (0 = unmapped).
uint8_t directInputCodeFromScancode(int sdlScancode);
