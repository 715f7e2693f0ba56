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
// Told at the program's WM_ACTIVATEAPP: acquiring takes the device only while the program counts
// itself active.
void setKeyboardActive(bool active);

constexpr int DIERR_INPUTLOST = -100;
constexpr int DIERR_NOTACQUIRED = -101;
