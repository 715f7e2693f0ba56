// The two implementations under backend.h: each is a table of the operations that differ.
#pragma once
#include "platform/backend.h"
#include "platform/journal.h"

struct Bitmap;
struct SDL_Window;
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
    void (*setScale)(ScaleMode mode);
    void (*showPointerAt)(int x, int y);
    bool (*openAudio)(int& rate, int channels, int frames);
    void (*closeAudio)();
    void (*lockAudio)();
    void (*unlockAudio)();
    uint32_t (*clock)();                      // the millisecond count without counting as a read
    // While a journal plays back, after each flip: waits as long as the frame lasted when it was
    // recorded, and takes the viewer's keys; false when the viewer leaves.
    bool (*paceReplay)(uint32_t recordedMilliseconds);
};

extern const BackendOps sdlBackend;
// The SDL backend's key map (backend_sdl_keys.cpp): an SDL scancode number to its DirectInput scan
// code by key position (0 = unmapped).
uint8_t directInputCodeFromScancode(int sdlScancode);
// The SDL backend's pads (backend_sdl_pads.cpp): they fill the slots of pads.h.
void startSdlPads();
void stopSdlPads();
void handleSdlPadEvent(const SDL_Event& event);
// Tests of the SDL backend: an event put into SDL's own queue, as the window system would put it
// (a scancode for the keys, a point in the window for the mouse). False when SDL refused it.
enum class SdlTestEvent { MouseMove, LeftButton, KeyDown, KeyUp, Quit };
bool pushSdlTestEvent(SdlTestEvent kind, int a = 0, int b = 0);
// Frames the SDL backend has put on the window so far (a flip of an unchanged frame puts none).
uint32_t sdlFramesShown();
SDL_Window* sdlWindow();   // null before a mode is set
extern const BackendOps headlessBackend;

// The headless clock, moved on by the flips and by long waits without one.
void headlessAdvanceClock(uint32_t milliseconds);
// Moves the headless clock to now: forward with the sound, backward without.
void headlessSetClock(uint32_t now);
// Puts the headless clock at now as if the sound had already played up to it.
void headlessRestartClock(uint32_t now);

// ---- the raw inputs, as the journal applies them (recorded or played back)
void writeKeyMatrix(int directInputCode, bool down);     // keyboard.cpp
void writeSourceKey(int directInputCode, bool down);
uint8_t keyMatrixByte(int directInputCode);
uint8_t sourceKeyByte(int directInputCode);
void changeKeyboardFocus(bool foreground);
void dropDisplaySurfaces();                              // backend.cpp
// The platform's state where a journal starts (backend.cpp gathers it from the keyboard and the queue).
JournalStart captureJournalStart();
void restoreJournalStart(const JournalStart& start);
uint8_t keyboardStateFlags();
uint8_t keyboardFlagsInUse();   // created, acquired, the program active in the foreground
void setKeyboardStateFlags(uint8_t flags);
std::vector<JournalStart::Pending> pendingMessages();     // messages.cpp
void setPendingMessages(const std::vector<JournalStart::Pending>& messages);
