// An online match as every machine plays it: the journal plays back frames made from every
// machine's inputs, so each runs the same program on the same input; this machine's own keys,
// mouse and clicks are taken live and sent for the frame the input delay ahead.
#include "app/app.h"
#include "app/online.h"
#include "app/registry.h"
#include "frontend/frontend.h"
#include "game/settings.h"
#include "match/match.h"
#include "match/state.h"
#include "net/lockstep.h"
#include "platform/journal.h"
#include "platform/keyboard.h"
#include "platform/messages.h"
#include "platform/net.h"
#include <algorithm>
#include <cstdio>
#include <cstring>

constexpr uint32_t FRAME_MS = 25;
constexpr uint32_t SHARED_START_CLOCK = 100000;   // every machine's clock where the set-up begins
constexpr int LEAVE_WAIT_MS = 1000;               // for the last inputs to be acknowledged
constexpr int STALL_SERVICE_MS = 1;
constexpr uint32_t GIVE_UP_WAITING_MS = 10000;    // beyond the transport's 5 s: a machine that answers but sends nothing
constexpr uint32_t MINUTE_MS = 60000;
// The keys a machine sends beside its players' bound keys, by bit: anyone's Escape ends the
// match; keys 1 to 3 choose a character, taken from the machine whose player chooses.
constexpr uint8_t FRAME_KEY_CODES[FRAME_KEY_BITS] = {SCAN_ESCAPE, 0x02, 0x03, 0x04};
constexpr int ESCAPE_BIT = 0;

struct LiveInput {
    uint8_t keys[256] = {};
    uint8_t sourceKeys[256] = {};   // a pad's, as an input source holds them
    uint16_t x = 0, y = 0;
    bool click = false;
    bool leave = false;      // the window was closed, or the script quit
};

static std::unique_ptr<Lockstep> lockstep;
static uint8_t ownKeys[KEY_ROWS + 1][PLAYER_SLOTS];   // this machine's key tables, by key row
static LiveInput live;
static uint8_t deliveredKeys[256];
static int deliveredX, deliveredY;
static uint32_t nextFrame, scheduleStart, startedAt;
static uint32_t stallMs, stalledFrames;
static uint64_t bytesAtStart;
static bool desynced;

void keepOwnKeyTables() {
    for (int row = 1; row <= KEY_ROWS; ++row) std::memcpy(ownKeys[row], keyRows[row].binding, PLAYER_SLOTS);
}

bool onlineDesynced() { return desynced; }
bool onlineMatchPlaying() { return lockstep != nullptr; }
int onlineSeats() { return lockstep->firstSeat(lockstep->machines()) - 1; }

// ---- this machine's input, as it comes

static uint16_t pointerCoordinate(int64_t value) { return uint16_t(std::clamp<int64_t>(value, 0, MAX_POINTER_COORDINATE)); }

static void takeLiveInput(const JournalEntry& e) {
    if (e.kind == JournalEntryKind::Key) live.keys[e.value & 0xFF] = e.index != 0;
    if (e.kind == JournalEntryKind::SourceKey) live.sourceKeys[e.value & 0xFF] = e.index != 0;
    if (e.kind != JournalEntryKind::Message) return;
    if (e.value == WM_MOUSEMOVE || e.value == WM_LBUTTONDOWN) {
        live.x = pointerCoordinate(e.lParam & 0xFFFF);
        live.y = pointerCoordinate((e.lParam >> 16) & 0xFFFF);
    }
    if (e.value == WM_LBUTTONDOWN) live.click = true;
    if (e.value == WM_QUIT || e.value == WM_DESTROY) live.leave = true;
}

// The machine whose mouse (pointer) or keys 1 to 3 the current screen takes; -1 in the match,
// which takes neither. On a character screen the keys choose for the player choosing, a click
// for the next one while a portrait is in the air.
static int screenOwner(bool pointer) {
    const std::string screen = currentScreenName();
    if (screen == "match") return -1;
    if (lockstep->hostGone()) return lockstep->you();
    if (screen != "setup-character") return 0;
    const int player = pointer ? playerPickingNext() : setupPlayer;
    return lockstep->machineOfSeat(std::clamp<int>(player, 1, playerCount));
}

static bool liveDown(uint8_t code) { return live.keys[code] || live.sourceKeys[code]; }

// This machine's players' bound keys by its own tables, local player 1 first.
static FrameInput captureLiveInput() {
    FrameInput input;
    const int you = lockstep->you(), first = lockstep->firstSeat(you);
    for (int local = 1; local <= lockstep->playersAt(you); ++local)
        for (int row = 1; row <= KEY_ROWS; ++row)
            if (liveDown(ownKeys[row][local])) input.actions[size_t(first + local - 1)] |= uint8_t(1u << (row - 1));
    for (int bit = 0; bit < FRAME_KEY_BITS; ++bit)
        if (liveDown(FRAME_KEY_CODES[bit])) input.keys |= uint8_t(1u << bit);
    if (screenOwner(true) == you) input.pointer = {true, live.click, live.x, live.y};
    live.click = false;
    return input;
}

// ---- the frame every machine plays

// Each seat's bound keys by the tables in force (the host's); a key is down while any input holds it.
static void holdKeys(const FrameInput& input, int machine, bool keysOwner, uint8_t (&wanted)[256]) {
    for (int seat = lockstep->firstSeat(machine); seat < lockstep->firstSeat(machine + 1); ++seat)
        for (int row = 1; row <= KEY_ROWS; ++row)
            if (input.actions[size_t(seat)] & (1u << (row - 1))) wanted[keyRows[row].binding[seat]] = 1;
    for (int bit = 0; bit < FRAME_KEY_BITS; ++bit)
        if ((input.keys & (1u << bit)) && (keysOwner || bit == ESCAPE_BIT)) wanted[FRAME_KEY_CODES[bit]] = 1;
}

static void addPointer(const PointerInput& pointer, std::vector<JournalEntry>& entries) {
    if (!pointer.present) return;
    const int64_t point = int64_t(uint32_t(pointer.x) | (uint32_t(pointer.y) << 16));
    if (pointer.x != deliveredX || pointer.y != deliveredY)
        entries.push_back({JournalEntryKind::Message, WM_MOUSEMOVE, 0, 0, point});
    if (pointer.click) entries.push_back({JournalEntryKind::Message, WM_LBUTTONDOWN, 0, 1, point});
    deliveredX = pointer.x;
    deliveredY = pointer.y;
}

static FrameRecord frameOf(uint32_t frame) {
    FrameRecord record;
    std::vector<JournalEntry>& entries = record.entries;
    entries.push_back({JournalEntryKind::Arrival, uint32_t(JournalCall::Flip), 0});
    uint8_t wanted[256] = {};
    const int keysOwner = screenOwner(false), pointerOwner = screenOwner(true);
    // Without the host the match is over: its results are shown here too.
    if (lockstep->hostGone() && keysOwner < 0) wanted[SCAN_ESCAPE] = 1;
    PointerInput pointer;
    for (int m = 0; m < lockstep->machines(); ++m) {
        const FrameInput input = lockstep->input(m, frame);
        holdKeys(input, m, m == keysOwner, wanted);
        if (m == pointerOwner) pointer = input.pointer;
    }
    for (int code = 1; code < 256; ++code) {
        if (wanted[code] == deliveredKeys[code]) continue;
        entries.push_back({JournalEntryKind::Key, uint32_t(code), wanted[code]});
        deliveredKeys[code] = wanted[code];
    }
    addPointer(pointer, entries);
    if (entries.size() == 1) entries.clear();
    return record;
}

// ---- pacing and waiting

static void serviceUntil(uint32_t due) {
    for (int32_t left = int32_t(due - netTimeMs()); left > 0; left = int32_t(due - netTimeMs())) lockstep->service(left);
}

// Until every machine's input for the frame is in. A frame that waits moves the schedule on, so
// the frames after it do not rush to catch up.
static void waitForInputs(uint32_t frame) {
    const uint32_t began = netTimeMs();
    uint32_t lastSend = began;
    while (!lockstep->ready(frame) && !lockstep->desyncFrame()) {
        lockstep->service(STALL_SERVICE_MS);
        const uint32_t now = netTimeMs();
        if (now - lastSend >= FRAME_MS) {
            lockstep->send();
            lastSend = now;
        }
        if (now - began > GIVE_UP_WAITING_MS) lockstep->dropLate(frame);
    }
    const uint32_t waited = netTimeMs() - began;
    if (waited == 0) return;
    stallMs += waited;
    ++stalledFrames;
    scheduleStart += waited;
}

static void printFigures();

// The lockstep ends here for this machine; the journal then ends the program.
static bool stopPlaying(ByeReason reason) {
    lockstep->leave(reason, LEAVE_WAIT_MS);
    printFigures();
    lockstep.reset();
    return false;
}

// The journal wants the next frame: this machine's input goes out for the frame the delay ahead,
// and the frame comes once every machine's input for it is in.
static bool nextNetworkFrame() {
    const uint32_t frame = nextFrame;
    if (frame > 0 && frame % CHECKSUM_INTERVAL == 0) lockstep->checksum(frame, matchStateChecksum().combined());
    serviceUntil(scheduleStart + frame * FRAME_MS);
    if (live.leave) return stopPlaying(ByeReason::Leaving);
    lockstep->submit(frame + uint32_t(lockstep->inputDelay()), captureLiveInput());
    lockstep->send();
    waitForInputs(frame);
    if (const std::optional<uint32_t> at = lockstep->desyncFrame()) {
        desynced = true;
        std::fprintf(stderr, "tomuvaki: desync at frame %u\n", *at);
        return stopPlaying(ByeReason::Desync);
    }
    queueJournalFrame(frameOf(frame));
    nextFrame = frame + 1;
    return true;
}

// ---- the start and the end

// What each machine did on its own before is left behind: the pointer, the click, the keys read.
static void forgetLocalInput() {
    mouseX = mouseY = 0;
    clickLatch = 0;
    clickTick = SHARED_START_CLOCK;
    appActive = 1;
    std::fill(std::begin(keyState), std::end(keyState), 0);
    live = {};
    std::memset(deliveredKeys, 0, sizeof deliveredKeys);
    deliveredX = deliveredY = 0;
}

void playOnline(std::unique_ptr<Lockstep> started, uint32_t seed) {
    lockstep = std::move(started);
    forgetLocalInput();
    nextFrame = 0;
    stallMs = stalledFrames = 0;
    desynced = false;
    startedAt = scheduleStart = netTimeMs();
    bytesAtStart = lockstep->bytesSent();
    setLiveInputTap(takeLiveInput);
    setJournalFrameWait(nextNetworkFrame);
    startJournalPlayback(sharedJournalStart(SHARED_START_CLOCK, seed), JournalClock::Stepped, FRAME_MS);
    // Made again from the shared generator: each machine made them from its own at the start.
    resetGameData();
    fillSnowfall();
}

static void printFigures() {
    const uint32_t lasted = std::max<uint32_t>(netTimeMs() - startedAt, 1);
    const uint64_t bytes = lockstep->bytesSent() - bytesAtStart;
    std::printf("tomuvaki: online play of %u frames: input delay %d, stalls %u frames %u ms (%.1f stall frames a minute), "
                "%llu bytes sent (%llu a second), %u packets dropped\n",
                nextFrame, lockstep->inputDelay(), stalledFrames, stallMs,
                double(stallMs) / FRAME_MS * MINUTE_MS / lasted, (unsigned long long)bytes,
                (unsigned long long)(bytes * 1000 / lasted), lockstep->droppedPackets());
    std::fflush(stdout);
}

void endOnlineMatch() {
    if (!lockstep) return;
    lockstep->leave(ByeReason::MatchOver, LEAVE_WAIT_MS);
    printFigures();
    stopJournalPlayback();
    setLiveInputTap(nullptr);
    setJournalFrameWait(nullptr);
    lockstep.reset();
}
