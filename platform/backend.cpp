// The backend in use and what both backends share: the flip count, the runner's hooks, the frame conversion.
#include "platform/backends.h"
#include "platform/display.h"
#include "platform/messages.h"
#include "platform/sound.h"
#include <cstdio>

static const BackendOps* ops = &headlessBackend;
static BackendKind kind = BackendKind::Headless;
static uint32_t flips;
static FlipHook flipHook;
static WaitHook waitHook;
static int idlePeeks;          // empty looks at the queue since the last flip
static int idleMilliseconds;  // headless time idled since the last flip or event

constexpr int IDLE_PEEKS_BEFORE_A_WAIT = 64;
constexpr int IDLE_MILLISECONDS_BEFORE_QUIT = 60000;

bool startBackend(const BackendOptions& options) {
    const BackendOps* wanted = options.kind == BackendKind::Sdl ? &sdlBackend : &headlessBackend;
    if (!wanted->start(options)) return false;
    ops = wanted;
    kind = options.kind;
    return true;
}

void stopBackend() {
    ops->stop();
    ops = &headlessBackend;
    kind = BackendKind::Headless;
}

BackendKind backendKind() { return kind; }

bool backendSetMode(int width, int height, std::string& error) { return ops->setMode(width, height, error); }

// The flip ends the journal's frame; a played-back one is paced as it was recorded (in a window).
void backendPresent(const Surface* frame, const Palette* palette) {
    ops->present(frame, palette);
    idlePeeks = 0;
    idleMilliseconds = 0;
    ++flips;
    const uint32_t lasted = journalFlip(ops->clock());
    // Headless, the sound follows the played-back clock as it followed the recorded one.
    if (journalPlaying() && kind == BackendKind::Headless) headlessSetClock(journalClock(0));
    if (journalPlaying() && !ops->paceReplay(lasted)) journalViewerLeft();
    if (flipHook) flipHook(flips);
    journalAfterFlip();
}

void backendPumpEvents() {
    if (!journalCall(JournalCall::Pump)) ops->pumpEvents();
}

void backendWaitEvent() {
    if (journalCall(JournalCall::Wait)) return;
    if (kind == BackendKind::Headless) {
        if (!waitHook || !waitHook()) postInputMessage(WM_QUIT, 0, 0);   // nothing will ever come: the program ends
        return;
    }
    ops->waitEvent();
}

// A loop that looks at an empty queue again and again without drawing (an inactive main loop)
// is waiting for a message: with a window the processor rests until something happens;
// headless the clock moves on and the next scripted events come at once. A headless program
// that idles a whole minute with nothing left to come is given the quit message.
void backendIdle() {
    if (++idlePeeks < IDLE_PEEKS_BEFORE_A_WAIT) return;
    idlePeeks = 0;
    if (journalCall(JournalCall::Idle)) return;
    if (kind != BackendKind::Headless) {
        ops->waitEvent();
        return;
    }
    headlessAdvanceClock(1);
    if (waitHook && waitHook()) {
        idleMilliseconds = 0;
        return;
    }
    if (++idleMilliseconds == IDLE_MILLISECONDS_BEFORE_QUIT) {
        std::fprintf(stderr, "tomuvaki: idle for a minute with nothing left to come; quitting\n");
        postInputMessage(WM_QUIT, 0, 0);
    }
}

uint32_t backendTicks() {
    uint32_t value = journalPlaying() ? 0 : ops->ticks();
    journalTicks(value);
    return value;
}

uint32_t backendClock() { return journalClock(ops->clock()); }
void backendSetIcon(const Bitmap* icon, const Bitmap* cursor) { ops->setIcon(icon, cursor); }

void backendShowMessage(const char* text, const char* caption) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    ops->showMessage(text, caption);
}

bool backendOpenAudio(int& rate, int channels, int frames) { return ops->openAudio(rate, channels, frames); }
void backendCloseAudio() { ops->closeAudio(); }
void backendLockAudio() { ops->lockAudio(); }
void backendUnlockAudio() { ops->unlockAudio(); }

uint32_t flipCount() { return flips; }
void setFlipHook(FlipHook hook) { flipHook = hook; }
void setWaitHook(WaitHook hook) { waitHook = hook; }

void dropDisplaySurfaces() {
    if (primarySurface) primarySurface->lost = true;
    if (backBuffer) backBuffer->lost = true;
}

// Four pixels at a time through a table of the palette's 32-bit colours.
void convertFrame(const Surface& frame, const Palette& pal, uint32_t* out, int outPitchPixels) {
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& e = pal.entries[i];
        colours[i] = 0xFF000000u | (uint32_t(e.red) << 16) | (uint32_t(e.green) << 8) | e.blue;
    }
    for (int y = 0; y < frame.height; ++y) {
        const uint8_t* from = frame.pixels + y * frame.pitch;
        uint32_t* to = out + size_t(y) * size_t(outPitchPixels);
        int x = 0;
        for (; x + 4 <= frame.width; x += 4) {
            to[x] = colours[from[x]];
            to[x + 1] = colours[from[x + 1]];
            to[x + 2] = colours[from[x + 2]];
            to[x + 3] = colours[from[x + 3]];
        }
        for (; x < frame.width; ++x) to[x] = colours[from[x]];
    }
}

JournalStart captureJournalStart() {
    JournalStart start;
    start.flips = flips;
    start.clock = ops->clock();
    start.randomState = randomGeneratorState();
    start.idlePeeks = idlePeeks;
    for (int code = 0; code < 256; ++code) {
        start.keyMatrix.push_back(keyMatrixByte(code));
        start.sourceMatrix.push_back(sourceKeyByte(code));
    }
    start.keyboardFlags = keyboardStateFlags();
    start.messages = pendingMessages();
    start.effects = effectStates();
    return start;
}

void restoreJournalStart(const JournalStart& start) {
    flips = start.flips;
    seedRandom(start.randomState);
    idlePeeks = start.idlePeeks;
    idleMilliseconds = 0;
    for (int code = 1; code < 256; ++code) {
        writeKeyMatrix(code, start.keyMatrix[size_t(code)] & 0x80);
        writeSourceKey(code, start.sourceMatrix[size_t(code)] & 0x80);
    }
    setKeyboardStateFlags(start.keyboardFlags);
    setPendingMessages(start.messages);
    setEffectStates(start.effects);
    if (kind == BackendKind::Headless) headlessRestartClock(start.clock);
}
