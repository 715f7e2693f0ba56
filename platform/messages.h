// Messages, time and random numbers: the window's message queue, the millisecond count, the runtime's generator.
#pragma once
#include <cstdint>

constexpr unsigned WM_DESTROY = 0x0002;
constexpr unsigned WM_QUIT = 0x0012;
constexpr unsigned WM_ACTIVATEAPP = 0x001C;
constexpr unsigned WM_MOUSEMOVE = 0x0200;
constexpr unsigned WM_LBUTTONDOWN = 0x0201;
constexpr unsigned WM_RBUTTONDOWN = 0x0204;

struct Message {
    void* window = nullptr;
    unsigned message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

using WindowProcedure = intptr_t (*)(void* window, unsigned message, uintptr_t wParam, intptr_t lParam);
void registerWindowProcedure(WindowProcedure procedure);

bool peekMessage(Message* message);          // looks without removing
bool getMessage(Message* message);           // false for the quit message
void translateMessage(const Message* message);
intptr_t dispatchMessage(const Message* message);
void waitMessage();
void postQuitMessage(int exitCode);
void postMessage(unsigned message, uintptr_t wParam, intptr_t lParam);   // to mainWindow, at the end of the queue
intptr_t defWindowProc(void* window, unsigned message, uintptr_t wParam, intptr_t lParam);
void messageBox(const char* text, const char* caption);

uint32_t getTickCount();                     // the millisecond count

// The C runtime's linear congruential generator with 15-bit outputs.
void seedRandom(uint32_t seed);              // the seed is the generator's whole state
uint32_t randomGeneratorState();             // seedRandom(randomGeneratorState()) goes on as before
int crtRand();                               // 0..32767
int randomInt(int n);                        // crtRand() % n, the game's random(n)
unsigned randomUnsigned(unsigned n);         // unsigned remainder, for the places that say so
