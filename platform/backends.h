// The two implementations under backend.h: each is a table of the operations that differ.
#pragma once
#include "platform/backend.h"

struct Bitmap;
union SDL_Event;

struct BackendOps {
    bool (*start)(const BackendOptions& options);
    void (*stop)();
    bool (*setMode)(int width, int height, std::string& error);
    void (*present)(const Surface* frame, const Palette* palette);
    void (*pumpEvents)();
    void (*waitEvent)();
    uint32_t (*ticks)();
    void (*setIcon)(const Bitmap* icon, const Bitmap* cursor);
    void (*showMessage)(const char* text, const char* caption);
    void (*showPointerAt)(int x, int y);
    bool (*openAudio)(int& rate, int channels, int frames);
    void (*closeAudio)();
    void (*lockAudio)();
    void (*unlockAudio)();
};

extern const BackendOps sdlBackend;
// The SDL backend's key map (backend_sdl_keys.cpp): an SDL scancode number to its DirectInput scan
// code by key position (0 = unmapped).
uint8_t directInputCodeFromScancode(int sdlScancode);
// The SDL backend's pads (backend_sdl_pads.cpp): they fill the slots of pads.h.
void startSdlPads();
void stopSdlPads();
void handleSdlPadEvent(const SDL_Event& event);
extern const BackendOps headlessBackend;

// The headless clock, moved on by the flips and by long waits without one.
void headlessAdvanceClock(uint32_t milliseconds);
