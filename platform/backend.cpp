// The backend in use and what both backends share: the flip count, the runner's hooks, the frame conversion.
#include "platform/backends.h"
#include "platform/display.h"
#include "platform/messages.h"
#include "platform/sound.h"
#include <cstdio>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

static const BackendOps* ops = &headlessBackend;
static BackendKind kind = BackendKind::Headless;
static uint32_t flips;
static uint32_t sharedStartFlips;   // this machine's flips where a shared start was made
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
    if (journalPlaying() && !journalTakesLiveInput() && !ops->paceReplay(lasted)) journalViewerLeft();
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

void backendSetScale(ScaleMode mode) { ops->setScale(mode); }

void backendShowPointerAt(int x, int y) { ops->showPointerAt(x, y); }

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

void paletteColours(const Palette& pal, uint32_t (&colours)[256]) {
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& e = pal.entries[i];
        colours[i] = 0xFF000000u | (uint32_t(e.red) << 16) | (uint32_t(e.green) << 8) | e.blue;
    }
}

static void convertPixels(const uint8_t* from, uint32_t* to, int count, const uint32_t (&colours)[256]) {
    for (int x = 0; x < count; ++x) to[x] = colours[from[x]];
}

#ifdef __SSE2__
// Two pixels at a time through a table of every pair of palette colours, the first pixel in the
// low half. The table is made again only when the palette's colours change.
struct PairTable {
    uint32_t colours[256] = {};
    bool made = false;
    uint64_t pairs[256 * 256];
};

static const PairTable& pairTable(const uint32_t (&colours)[256]) {
    static PairTable table;
    if (table.made && std::memcmp(table.colours, colours, sizeof colours) == 0) return table;
    std::memcpy(table.colours, colours, sizeof colours);
    for (int second = 0; second < 256; ++second)
        for (int first = 0; first < 256; ++first)
            table.pairs[second << 8 | first] = uint64_t(colours[second]) << 32 | colours[first];
    table.made = true;
    return table;
}

// Eight pixels from one load, two pairs to a 16-byte store; twice per step. The frame's size is
// read once: the output is of a type its fields could alias.
void convertFrame(const Surface& frame, const Palette& pal, uint32_t* out, int outPitchPixels) {
    uint32_t colours[256];
    paletteColours(pal, colours);
    const uint64_t* pairs = pairTable(colours).pairs;
    const int width = frame.width, height = frame.height, pitch = frame.pitch;
    auto convertEight = [pairs](const uint8_t* from, uint32_t* to) {
        uint64_t p;
        std::memcpy(&p, from, 8);
        const __m128i low = _mm_set_epi64x(int64_t(pairs[(p >> 16) & 0xFFFF]), int64_t(pairs[p & 0xFFFF]));
        const __m128i high = _mm_set_epi64x(int64_t(pairs[p >> 48]), int64_t(pairs[(p >> 32) & 0xFFFF]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4), high);
    };
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = frame.pixels + y * pitch;
        uint32_t* to = out + size_t(y) * size_t(outPitchPixels);
        int x = 0;
        for (; x + 16 <= width; x += 16) {
            convertEight(from + x, to + x);
            convertEight(from + x + 8, to + x + 8);
        }
        for (; x + 8 <= width; x += 8) convertEight(from + x, to + x);
        convertPixels(from + x, to + x, width - x, colours);
    }
}
#else
void convertFrame(const Surface& frame, const Palette& pal, uint32_t* out, int outPitchPixels) {
    uint32_t colours[256];
    paletteColours(pal, colours);
    for (int y = 0; y < frame.height; ++y)
        convertPixels(frame.pixels + y * frame.pitch, out + size_t(y) * size_t(outPitchPixels), frame.width, colours);
}
#endif

JournalStart captureJournalStart() {
    JournalStart start;
    // Machines playing a shared start count its flips alike from there, whatever each had before.
    start.flips = journalTakesLiveInput() ? flips - sharedStartFlips : flips;
    start.clock = journalClock(ops->clock());   // a recording begun during a playback starts at the played clock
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

JournalStart sharedJournalStart(uint32_t clock, uint32_t randomState) {
    JournalStart start;
    start.flips = sharedStartFlips = flips;
    start.clock = clock;
    start.randomState = randomState;
    start.keyMatrix.assign(256, 0);
    start.sourceMatrix.assign(256, 0);
    start.keyboardFlags = keyboardFlagsInUse();
    start.effects.assign(effectStates().size(), 0);   // every sound silent, at its first buffer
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
