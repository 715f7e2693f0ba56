// The two implementations under backend.h: each is a table of the operations that differ.
#pragma once
#include "platform/backend.h"
#include "platform/journal.h"

struct Bitmap;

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
extern const BackendOps headlessBackend;

// The headless clock, moved on by the flips and by long waits without one.
void headlessAdvanceClock(uint32_t milliseconds);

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
