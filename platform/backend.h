// The backend: what SDL and headless each provide under the portable platform code.
#pragma once
#include <cstdint>
#include <string>

struct Bitmap;
struct Palette;
struct Surface;

enum class BackendKind { Sdl, Headless };

// How the frame fills a larger screen. The numbers are kept in the settings file.
enum class ScaleMode : uint8_t {
    Sharp = 0,     // the largest whole factor by nearest neighbour, then linear filtering to the full size
    Integer = 1,   // whole factors only, with wider black borders
    Nearest = 2,   // nearest neighbour straight to the full size: uneven pixels
};
struct ScaleModeName { ScaleMode mode; const char* name; };
constexpr ScaleModeName scaleModeNames[] = {
    {ScaleMode::Sharp, "sharp"},
    {ScaleMode::Integer, "integer"},
    {ScaleMode::Nearest, "nearest"},
};

struct BackendOptions {
    BackendKind kind = BackendKind::Sdl;
    bool windowed = false;
    ScaleMode scale = ScaleMode::Sharp;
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
uint32_t backendClock();             // the same without counting as a read, as dumps show it
void backendSetIcon(const Bitmap* icon, const Bitmap* cursor);   // either may be null
void backendShowMessage(const char* text, const char* caption);
void backendSetScale(ScaleMode mode);  // for the settings, which are read after the start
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
// The palette's 256 colours as those pixels.
void paletteColours(const Palette& palette, uint32_t (&colours)[256]);
void mixAudio(int16_t* out, int frames);              // the mixer: interleaved stereo at the device rate
void advanceAudio(int frames);                        // the mixer's voices move on without output
// These three are inputs: they go through the journal (journal.h), as postInputMessage does.
void keyboardFocusChanged(bool foreground);           // the device is taken away or may be acquired again
void setKeyMatrix(int directInputCode, bool down);    // what the device reports for one key
void clearKeyMatrix();                                // the keyboard's and the input sources' (tests)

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
