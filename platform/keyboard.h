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

// Input sources (pads, computer players): called once a frame at the flip, before the keys are
// next read, each OR-ing the keys it holds down (0x80) into keys. The read takes them beside the
// device's own keys, so a key held on the keyboard stays down whatever a source does.
using InputSource = void (*)(uint8_t keys[256]);
void addInputSource(InputSource source);
void removeInputSource(InputSource source);
void runInputSources();   // the flip's part

constexpr int DIERR_INPUTLOST = -100;
constexpr int DIERR_NOTACQUIRED = -101;
