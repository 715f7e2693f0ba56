// The backend: what SDL and headless each provide under the portable platform code.
#pragma once
#include <cstdint>
#include <string>

struct Palette;
struct Surface;

enum class BackendKind { Sdl, Headless };

struct BackendOptions {
    BackendKind kind = BackendKind::Sdl;
    bool windowed = false;
    int tickStep = 25;           // headless: milliseconds the clock advances at each flip
    uint32_t startTick = 100000; // headless: the clock's first value
};

bool startBackend(const BackendOptions& options);
void stopBackend();
BackendKind backendKind();

// Called by the display layer.
bool backendSetMode(int width, int height, std::string& error);
void backendPresent(const Surface& frame, const Palette& palette);   // the flip
void backendPumpEvents();            // moves window events into the message queue
void backendWaitEvent();
uint32_t backendTicks();
void backendSetIcon(const Surface& icon, const Palette& pal, const Surface* cursor);

// Audio: the mixer asks the backend for a device; the headless clock drives it in tests.
bool backendOpenAudio(int rate, int channels, int frames);
void backendCloseAudio();
void backendLockAudio();
void backendUnlockAudio();
