// The headless backend: no window and no device; a clock that moves only with the program.
#include "platform/backends.h"
#include "platform/mixer.h"

constexpr int READS_BEFORE_A_TICK = 64;   // a program spinning on the clock sees it move on

static uint32_t startTick = 100000;
static uint32_t clockNow = startTick;
static int tickStep = 25;
static int readsSinceFlip;
static uint64_t audioFramesDone;

// Frames due are counted from the start, not per step, so rounding never builds up: were
// MIXER_RATE 22050, steps of 25 ms would give 551, 551, 551, then 552 frames.
void headlessAdvanceClock(uint32_t milliseconds) {
    clockNow += milliseconds;
    uint64_t framesDue = uint64_t(clockNow - startTick) * MIXER_RATE / 1000;
    // After the clock was set back fewer frames are due than done: the voices stay still and the
    // count goes on from the lower value.
    if (framesDue > audioFramesDone) advanceAudio(int(framesDue - audioFramesDone));
    audioFramesDone = framesDue;
}

// Jumps without moving the voices: the time skipped counts as already played.
void headlessRestartClock(uint32_t now) {
    clockNow = now;
    audioFramesDone = uint64_t(clockNow - startTick) * MIXER_RATE / 1000;
}

void headlessSetClock(uint32_t now) {
    // The signed difference holds across the wrap: from 0xFFFFFFFB to 5 is 10 ms forward.
    if (int32_t(now - clockNow) > 0) headlessAdvanceClock(now - clockNow);
    else clockNow = now;
}

uint32_t headlessClock() { return clockNow; }
void setTickStep(int milliseconds) { tickStep = milliseconds; }

static bool start(const BackendOptions& options) {
    // Both are set together, so no audio is due at the start.
    startTick = clockNow = options.startTick;
    tickStep = options.tickStep;
    readsSinceFlip = 0;
    audioFramesDone = 0;
    return true;
}

static void stop() {}

static bool setMode(int width, int height, std::string& error) {
    if (width > 0 && height > 0) return true;
    error = "no display mode of " + std::to_string(width) + " x " + std::to_string(height);
    return false;
}

static void present(const Surface*, const Palette*) {
    readsSinceFlip = 0;
    headlessAdvanceClock(uint32_t(tickStep));
}

static void pumpEvents() {}
static void waitEvent() {}

static uint32_t ticks() {
    // The 64th read since the flip or the last such step already returns the later time.
    if (++readsSinceFlip >= READS_BEFORE_A_TICK) {
        readsSinceFlip = 0;
        headlessAdvanceClock(1);
    }
    return clockNow;
}

static uint32_t clock() { return clockNow; }
static bool paceReplay(uint32_t) { return true; }   // headless plays a journal at full speed

static void setIcon(const Bitmap*, const Bitmap*) {}
static void showMessage(const char*, const char*) {}
static void setScale(ScaleMode) {}
static void showPointerAt(int, int) {}

// A device that is always there, so effects play and finish with the clock.
static bool openAudio(int& rate, int, int) {
    // The rate asked for is replaced by the one the clock counts frames in.
    rate = MIXER_RATE;
    return true;
}
static void closeAudio() {}
static void lockAudio() {}
static void unlockAudio() {}

// Filled by position: lockAudio and unlockAudio swapped would still compile.
const BackendOps headlessBackend = {start,   stop,        setMode,  present,   pumpEvents, waitEvent,
                                    ticks,   setIcon,     showMessage, setScale, showPointerAt, openAudio,
                                    closeAudio, lockAudio, unlockAudio, clock,   paceReplay};
