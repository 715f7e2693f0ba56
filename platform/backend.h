// The backend: what SDL and headless each provide under the portable platform code.
#pragma once
#include <cstdint>
#include <string>

struct Bitmap;
struct Palette;
struct Surface;

enum class BackendKind { Sdl, Headless };

struct BackendOptions {
    BackendKind kind = BackendKind::Sdl;
    bool windowed = false;
    int tickStep = 25;           // headless: milliseconds the clock advances at each flip
    uint32_t startTick = 100000; // headless: the clock's first value
};

// Until startBackend is called the headless backend runs with the default options, so tests
// can use the platform without starting anything.
bool startBackend(const BackendOptions& options);
void stopBackend();
BackendKind backendKind();

// Called by the display layer.
bool backendSetMode(int width, int height, std::string& error);
// The flip: shows frame through palette. frame is null when there is nothing to show (a lost
// display); the flip still counts and the headless clock still moves on.
void backendPresent(const Surface* frame, const Palette* palette);
void backendPumpEvents();            // moves window events into the message queue
void backendWaitEvent();             // blocks until an event arrived (headless: delivers the next scripted one)
void backendIdle();                  // the queue was found empty: a program that only spins is waiting
uint32_t backendTicks();             // the millisecond count as the game reads it
void backendSetIcon(const Bitmap* icon, const Bitmap* cursor);   // either may be null
void backendShowMessage(const char* text, const char* caption);
// The system pointer is put at (x, y) of the mode, where the game has moved its pointer itself
// (a pad in the menus); headless there is nothing to show.
void backendShowPointerAt(int x, int y);

// Audio: the mixer asks the backend for a device; the headless clock drives it in tests.
// Opening fills the device's rate; false when there is no device.
bool backendOpenAudio(int& rate, int channels, int frames);
void backendCloseAudio();
void backendLockAudio();
void backendUnlockAudio();

// ---- the portable side that the backends call
// Converts an 8-bit frame through a palette into 32-bit pixels 0xAARRGGBB (alpha 0xFF).
void convertFrame(const Surface& frame, const Palette& palette, uint32_t* out, int outPitchPixels);
void mixAudio(int16_t* out, int frames);              // the mixer: interleaved stereo at the device rate
void advanceAudio(int frames);                        // the mixer's voices move on without output
void keyboardFocusChanged(bool foreground);           // the device is taken away or may be acquired again
void setKeyMatrix(int directInputCode, bool down);    // what the device reports for one key
void clearKeyMatrix();

// ---- headless controls for the runner and the tests
uint32_t headlessClock();            // the clock without counting as a read
uint32_t flipCount();                // flips since start
void setTickStep(int milliseconds);
void loseDisplay();                  // the primary surface and back buffer are lost until restored (tests; a full screen given up)
bool writeScreenshot(const std::string& path);   // the back buffer through the palette, as PNG
// Called after every flip with the number of flips so far (the runner delivers its events here).
using FlipHook = void (*)(uint32_t flips);
void setFlipHook(FlipHook hook);
// Called when the program waits for a message in headless: deliver events until one is a
// message; false when none is left (the program then gets the quit message).
using WaitHook = bool (*)();
void setWaitHook(WaitHook hook);
