// The input journal: the recorder at the backend boundary, the playback that stands in for the
// backend's input and clock, and the inputs' one way in.
#include "platform/journal.h"
#include "platform/backends.h"
#include "platform/messages.h"
#include <algorithm>
#include <deque>

namespace {

constexpr int STEPPED_READS_BEFORE_A_TICK = 64;   // as the headless clock: a spinning reader sees time pass

// The recording in progress. While on is set, frames holds at least one record and the last is the
// open one: startJournalRecording adds the first and each journalFlip adds the next.
struct Recorder {
    bool on = false;
    JournalStart start;
    std::vector<FrameRecord> frames;
    JournalCall call = JournalCall::Flip;   // the call the next inputs arrive in
    uint32_t callIndex = 0;
    // Cleared at every boundary call and set by its first input, so a call that brings no input
    // leaves no Arrival entry.
    bool arrivalWritten = false;
};

// The playback in progress. on stays set after ended until stopJournalPlayback, so live input is
// still kept from the program once the frames have run out or a desync was found.
struct Player {
    bool on = false;
    bool ended = false;
    JournalClock clock = JournalClock::Recorded;
    uint32_t stepMs = 25;
    std::deque<FrameRecord> queue;
    FrameRecord frame;
    size_t cursor = 0;
    uint32_t repeatsRead = 0;   // of the Ticks entry at the cursor
    // False until a frame has been taken and again once none is left; nextEntry then answers null
    // whatever frame and cursor still hold.
    bool haveFrame = false;
    // With the recorded clock, the count last handed out; with the stepped clock, the clock
    // itself.
    uint32_t lastTicks = 0;
    uint32_t frameStartClock = 0;   // the recorded clock at the flip that began the frame
    int readsThisFrame = 0;
};

Recorder recorder;
Player player;
uint8_t liveSourceKeys[256];   // the input sources' keys as last taken while a journal plays (for the tap)
uint32_t flipClock;        // the clock at the last flip, as dumps taken at the flip show it
uint32_t frameNumber;
uint32_t callsThisFrame;   // pump, wait and idle calls since the frame began
std::vector<InputSource> inputSources;
JournalFrameWait frameWait;
JournalEndHook endHook;
JournalDesyncHook desyncHook;
JournalFrameHook frameHook;
LiveInputTap liveInputTap;

// Ticks and Arrival are the journal's own marks. deliverArrival stops at the first of either, so
// everything up to it belongs to one call.
bool isInput(JournalEntryKind kind) { return kind != JournalEntryKind::Ticks && kind != JournalEntryKind::Arrival; }

// Writes straight to the platform's state, bypassing takeInput. Sending it through takeInput would
// hand played inputs to the tap instead of the program.
void applyInput(const JournalEntry& e) {
    switch (e.kind) {
    case JournalEntryKind::Message: postMessage(e.value, uintptr_t(e.wParam), intptr_t(e.lParam)); break;
    case JournalEntryKind::Key: writeKeyMatrix(int(e.value), e.index != 0); break;
    case JournalEntryKind::SourceKey: writeSourceKey(int(e.value), e.index != 0); break;
    case JournalEntryKind::Focus: changeKeyboardFocus(e.value != 0); break;
    case JournalEntryKind::DisplayLost: dropDisplaySurfaces(); break;
    case JournalEntryKind::Ticks:
    case JournalEntryKind::Arrival: break;
    }
}

void recordEntry(const JournalEntry& e) {
    if (!recorder.on) return;
    std::vector<JournalEntry>& entries = recorder.frames.back().entries;
    // A program spinning on the clock reads one count many times: one entry holds them all.
    if (e.kind == JournalEntryKind::Ticks && !entries.empty() && entries.back().kind == JournalEntryKind::Ticks &&
        entries.back().value == e.value && entries.back().index < UINT32_MAX) {
        // index counts the further reads only: a count read three times in a row is one entry with
        // index 2. An input between two reads ends the run, which keeps its place among the reads.
        ++entries.back().index;
        return;
    }
    // The Arrival goes in just before the call's first input and after the clock reads already
    // noted, so playback meets them in the same order.
    if (isInput(e.kind) && !recorder.arrivalWritten) {
        entries.push_back({JournalEntryKind::Arrival, uint32_t(recorder.call), recorder.callIndex});
        recorder.arrivalWritten = true;
    }
    entries.push_back(e);
}

bool tappingSteppedPlayback() { return player.on && player.clock == JournalClock::Stepped && liveInputTap; }

// The inputs' one way in: recorded, then applied; while a journal plays back, handed to the tap.
void takeInput(const JournalEntry& e) {
    // This holds for an ended playback too, as on is still set; without a tap the input is
    // dropped.
    if (player.on) {
        if (liveInputTap) liveInputTap(e);
        return;
    }
    // Recorded before it is applied, so anything that applying it sets off comes later in the
    // journal.
    recordEntry(e);
    applyInput(e);
}

// Opens a boundary call: the inputs recorded from here on belong to it. callIndex is taken before
// the count moves on, so the first pump, wait or idle of a frame is 0; the three kinds share one
// count.
void noteCall(JournalCall call) {
    recorder.call = call;
    recorder.callIndex = call == JournalCall::Flip ? 0 : callsThisFrame;
    recorder.arrivalWritten = false;
    if (call != JournalCall::Flip) ++callsThisFrame;
}

// ---- playback

void finishPlayback(bool viewerLeft) {
    if (player.ended) return;
    // Set before the hook runs, so a hook that leads back here or into desync does nothing. The
    // two share this flag, so one playback reports either an end or a desync, not both.
    player.ended = true;
    if (endHook) endHook(viewerLeft);
    postMessage(WM_QUIT, 0, 0);   // a program still running after its journal has nothing left to do
}

// part is the checksum part that differed, or -1 when calls and journal fell out of step. The quit
// message carries 4 where a plain end carries 0, which lets the exit code tell them apart.
void desync(int part) {
    if (player.ended) return;
    player.ended = true;
    if (desyncHook) desyncHook(frameNumber, part);
    postMessage(WM_QUIT, 4, 0);
}

// The entry at the cursor, or null when the frame is used up. It points into player.frame, so it
// must not be kept across takeNextFrame.
const JournalEntry* nextEntry() {
    return player.haveFrame && player.cursor < player.frame.entries.size() ? &player.frame.entries[player.cursor] : nullptr;
}

// Delivers the inputs after the Arrival at the cursor.
void deliverArrival() {
    ++player.cursor;
    for (const JournalEntry* e = nextEntry(); e && isInput(e->kind); e = nextEntry()) {
        // A recording running alongside gets the input again but not the played Arrival:
        // recordEntry writes its own from the call noteCall last set.
        recordEntry(*e);
        applyInput(*e);
        ++player.cursor;
    }
}

bool takeNextFrame() {
    // The wait hook is asked only when the queue is empty, and its true is not enough: the queue
    // is looked at again, so a hook that queued nothing ends the playback instead of reading an
    // empty deque.
    if (player.queue.empty() && !(frameWait && frameWait() && !player.queue.empty())) return false;
    player.frame = std::move(player.queue.front());
    player.queue.pop_front();
    player.cursor = 0;
    player.repeatsRead = 0;
    player.haveFrame = true;
    return true;
}

void beginPlayedFrame() {
    player.readsThisFrame = 0;
    if (!takeNextFrame()) {
        player.haveFrame = false;
        finishPlayback(false);
        return;
    }
    const JournalEntry* e = nextEntry();
    // No journalCall announces the flip, so its inputs are delivered here as the frame begins.
    // Other arrivals wait for playCall.
    if (e && e->kind == JournalEntryKind::Arrival && e->value == uint32_t(JournalCall::Flip)) deliverArrival();
}

// Delivers the inputs recorded at this call, if the cursor has reached them. journalCall must have
// run noteCall first, which is why the call's own index is callsThisFrame - 1.
void playCall(JournalCall call) {
    const uint32_t index = callsThisFrame - 1;
    const JournalEntry* e = nextEntry();
    // With a clock read at the cursor nothing is judged yet. If the program skipped that read for
    // good, a later arrival or the flip shows it.
    if (!e || e->kind != JournalEntryKind::Arrival) return;
    // An arrival for call 2 still waiting at call 3 was missed, and a Pump arrival met by a Wait
    // of the same index is the wrong call. An arrival with a higher index just waits.
    if (e->index < index || (e->index == index && e->value != uint32_t(call))) {
        desync(-1);
        return;
    }
    if (e->index == index) deliverArrival();
}

uint32_t playTicks() {
    if (player.clock == JournalClock::Stepped) {
        // The 64th read of a frame is the first to see the clock one higher. beginPlayedFrame sets
        // the count of reads back to 0, so reads left over from one frame do not hasten the next.
        if (++player.readsThisFrame >= STEPPED_READS_BEFORE_A_TICK) {
            player.readsThisFrame = 0;
            ++player.lastTicks;
        }
        return player.lastTicks;
    }
    const JournalEntry* e = nextEntry();
    if (e && e->kind == JournalEntryKind::Ticks) {
        player.lastTicks = e->value;
        // An entry with index 2 answers three reads: two raise repeatsRead to 2, and the third
        // moves the cursor on.
        if (player.repeatsRead < e->index) {
            ++player.repeatsRead;
        } else {
            ++player.cursor;
            player.repeatsRead = 0;
        }
    } else if (!player.ended) {
        desync(-1);
    } else {
        ++player.lastTicks;   // the time after the end still moves, so nothing waits for it forever
    }
    return player.lastTicks;
}

// ---- the compact form

constexpr uint8_t TAG_FRAME_END = 0, TAG_TICKS = 1, TAG_SAME_TICKS = 2, TAG_ARRIVAL = 3, TAG_MESSAGE = 4,
                  TAG_KEY = 5, TAG_SOURCE_KEY = 6, TAG_FOCUS = 7, TAG_DISPLAY_LOST = 8, TAG_CHECKSUM = 9;
// The decoders hold counts read from the data to these limits before growing a vector by them, so
// a malformed number cannot ask for unbounded memory.
constexpr size_t MAX_CHECKSUM_PARTS = 16;
constexpr size_t MAX_ENTRIES_PER_FRAME = 1 << 20;
constexpr size_t MAX_FRAMES = 1 << 24;
constexpr size_t MAX_PENDING_MESSAGES = 1 << 16;
constexpr size_t KEY_MATRIX_BYTES = 256;
constexpr size_t MAX_EFFECT_STATES = 1 << 12;

// Folds the sign into the lowest bit so small changes either way stay short as varints: 0, -1, 1,
// -2 become 0, 1, 2, 3.
uint64_t zigzag(int64_t v) { return (uint64_t(v) << 1) ^ uint64_t(v >> 63); }
int64_t unzigzag(uint64_t v) { return int64_t(v >> 1) ^ -int64_t(v & 1); }

// clock is the last count written and runs on from frame to frame; decodeFrame must move its own
// clock at the same points. The checksum goes first because decodeEntry refuses one after any
// entry.
void encodeFrame(const FrameRecord& frame, uint32_t& clock, std::vector<uint8_t>& out) {
    if (!frame.checksum.empty()) {
        out.push_back(TAG_CHECKSUM);
        appendVarint(out, frame.checksum.size());
        for (uint32_t part : frame.checksum) appendVarint(out, part);
    }
    const std::vector<JournalEntry>& entries = frame.entries;
    for (const JournalEntry& e : entries) {
        switch (e.kind) {
        case JournalEntryKind::Ticks:
            if (e.value != clock) {
                out.push_back(TAG_TICKS);
                // The unsigned difference read as signed stays small when the count wraps: from
                // 4294967295 to 4 it is 5, written as 10.
                appendVarint(out, zigzag(int64_t(int32_t(e.value - clock))));
                clock = e.value;
                if (e.index == 0) break;
                out.push_back(TAG_SAME_TICKS);   // the reads after the first that saw the same count
                appendVarint(out, e.index);
                break;
            }
            out.push_back(TAG_SAME_TICKS);
            // No TAG_TICKS went before, so the number covers all the reads, the first included:
            // index 3 is written as 4. After a TAG_TICKS the same entry would write 3.
            appendVarint(out, uint64_t(e.index) + 1);
            break;
        case JournalEntryKind::Arrival:
            out.push_back(TAG_ARRIVAL);
            out.push_back(uint8_t(e.value));
            appendVarint(out, e.index);
            break;
        case JournalEntryKind::Message:
            out.push_back(TAG_MESSAGE);
            appendVarint(out, e.value);
            appendVarint(out, e.wParam);
            appendVarint(out, zigzag(e.lParam));
            break;
        case JournalEntryKind::Key:
        case JournalEntryKind::SourceKey:
            out.push_back(e.kind == JournalEntryKind::Key ? TAG_KEY : TAG_SOURCE_KEY);
            out.push_back(uint8_t(e.value));
            out.push_back(uint8_t(e.index));
            break;
        case JournalEntryKind::Focus:
            out.push_back(TAG_FOCUS);
            out.push_back(uint8_t(e.value));
            break;
        case JournalEntryKind::DisplayLost: out.push_back(TAG_DISPLAY_LOST); break;
        }
    }
    out.push_back(TAG_FRAME_END);
    // Measured from the last count in the frame, not from the previous flip: with a last read of
    // 1025 and a flip at 1026 the delta is 1, written as 2.
    appendVarint(out, zigzag(int64_t(int32_t(frame.clockAtFlip - clock))));
    clock = frame.clockAtFlip;
}

bool fail(std::string& error, const std::string& why) {
    error = why;
    return false;
}

bool readSmall(ByteReader& in, uint64_t limit, uint64_t& out) { return in.varint(out) && out <= limit; }

// Reads one entry after its tag and appends it to frame. False means the data is malformed; the
// reader may then stand in the middle of an entry, so the caller has to give up.
bool decodeEntry(ByteReader& in, uint8_t tag, uint32_t& clock, FrameRecord& frame) {
    uint64_t a = 0, b = 0, c = 0;
    uint8_t x = 0, y = 0;
    std::vector<JournalEntry>& entries = frame.entries;
    switch (tag) {
    case TAG_TICKS:   // a count that moved; the same count again is a run
        // A zero delta is refused because encodeFrame writes an unmoved count as a run.
        if (!in.varint(a) || uint32_t(unzigzag(a)) == 0) return false;
        clock += uint32_t(unzigzag(a));
        entries.push_back({JournalEntryKind::Ticks, clock});
        return true;
    case TAG_SAME_TICKS: {
        // The limit is one above UINT32_MAX because a run that stands alone is stored as a - 1. A
        // run joined to the entry before it is stored whole, so it gets the tighter check below.
        if (!readSmall(in, uint64_t(UINT32_MAX) + 1, a) || a == 0) return false;
        const bool more = !entries.empty() && entries.back().kind == JournalEntryKind::Ticks && entries.back().value == clock;
        if (!more) {
            entries.push_back({JournalEntryKind::Ticks, clock, uint32_t(a - 1)});
            return true;
        }
        if (entries.back().index != 0 || a > UINT32_MAX) return false;   // one run of repeats per entry
        entries.back().index = uint32_t(a);
        return true;
    }
    case TAG_ARRIVAL:
        if (!in.byte(x) || x > uint8_t(JournalCall::Idle) || !readSmall(in, UINT32_MAX, a)) return false;
        entries.push_back({JournalEntryKind::Arrival, x, uint32_t(a)});
        return true;
    case TAG_MESSAGE:
        if (!readSmall(in, UINT32_MAX, a) || !in.varint(b) || !in.varint(c)) return false;
        entries.push_back({JournalEntryKind::Message, uint32_t(a), 0, b, unzigzag(c)});
        return true;
    case TAG_KEY:
    case TAG_SOURCE_KEY:
        // Code 0 is refused here as setKeyMatrix refuses it, and the state can only be 0 or 1.
        if (!in.byte(x) || !in.byte(y) || x == 0 || y > 1) return false;
        entries.push_back({tag == TAG_KEY ? JournalEntryKind::Key : JournalEntryKind::SourceKey, x, y});
        return true;
    case TAG_FOCUS:
        if (!in.byte(x) || x > 1) return false;
        entries.push_back({JournalEntryKind::Focus, x});
        return true;
    case TAG_DISPLAY_LOST: entries.push_back({JournalEntryKind::DisplayLost}); return true;
    case TAG_CHECKSUM:
        if (!frame.entries.empty() || !frame.checksum.empty() || !readSmall(in, MAX_CHECKSUM_PARTS, a) || a == 0)
            return false;
        for (uint64_t i = 0; i < a; ++i) {
            if (!readSmall(in, UINT32_MAX, b)) return false;
            frame.checksum.push_back(uint32_t(b));
        }
        return true;
    default: return false;
    }
}

bool decodeFrame(ByteReader& in, uint32_t& clock, FrameRecord& frame) {
    for (;;) {
        uint8_t tag = 0;
        // The size is checked before each tag is acted on, so a frame already holding 1048576
        // entries is refused even when its end tag comes next.
        if (!in.byte(tag) || frame.entries.size() >= MAX_ENTRIES_PER_FRAME) return false;
        if (tag == TAG_FRAME_END) {
            uint64_t delta = 0;
            if (!in.varint(delta)) return false;
            clock += uint32_t(unzigzag(delta));
            frame.clockAtFlip = clock;
            return true;
        }
        if (!decodeEntry(in, tag, clock, frame)) return false;
    }
}

}  // namespace

// ---- recording

void startJournalRecording() {
    recorder = Recorder{};
    recorder.on = true;
    recorder.start = captureJournalStart();
    // journalClock answers with flipClock while recording, so it needs a value before the first
    // flip.
    flipClock = recorder.start.clock;
    recorder.frames.emplace_back();
    frameNumber = 0;
}

bool journalRecording() { return recorder.on; }

std::vector<FrameRecord> stopJournalRecording() {
    recorder.on = false;
    return std::move(recorder.frames);
}

const JournalStart& journalRecordingStart() { return recorder.start; }
uint32_t journalFrameNumber() { return frameNumber; }

// ---- playback

void startJournalPlayback(const JournalStart& start, JournalClock clock, uint32_t stepMs) {
    // The queue is left alone, so frames queued before the start are played. on has to be set
    // before beginPlayedFrame, since what the hooks there deliver live must already go to the tap.
    player.on = true;
    player.ended = false;
    player.clock = clock;
    player.stepMs = stepMs;
    player.haveFrame = false;
    player.lastTicks = player.frameStartClock = flipClock = start.clock;
    // The keys this machine holds as a stepped playback begins are its live input from then on.
    if (liveInputTap && clock == JournalClock::Stepped)
        for (int code = 1; code < 256; ++code)
            if (keyMatrixByte(code) & 0x80) liveInputTap({JournalEntryKind::Key, uint32_t(code), 1});
    restoreJournalStart(start);
    // Taken after the restore, so the first journalAfterFlip reports the source keys that differ
    // from the journal's start.
    for (int code = 0; code < 256; ++code) liveSourceKeys[code] = sourceKeyByte(code);
    frameNumber = 0;
    callsThisFrame = 0;
    // The first frame begins at once, so the wait, end and desync hooks may be called before this
    // function returns; the counters above must be reset by then.
    beginPlayedFrame();
}

void queueJournalFrame(FrameRecord frame) { player.queue.push_back(std::move(frame)); }
bool journalPlaying() { return player.on; }
bool journalPlaybackAtEnd() { return player.queue.empty() && !nextEntry(); }

void stopJournalPlayback() {
    // Drops the frames still queued as well. The hooks and the tap live outside Player and stay
    // set for the next playback.
    player = Player{};
}

void setJournalFrameWait(JournalFrameWait wait) { frameWait = wait; }
void setJournalEndHook(JournalEndHook hook) { endHook = hook; }
void setJournalDesyncHook(JournalDesyncHook hook) { desyncHook = hook; }
void setJournalFrameHook(JournalFrameHook hook) { frameHook = hook; }
void setLiveInputTap(LiveInputTap tap) { liveInputTap = tap; }
bool journalTakesLiveInput() { return tappingSteppedPlayback(); }

// A run that records while it plays stores its own parts and then compares them with the played
// frame's. A played frame without a checksum is not compared.
void journalChecksum(const std::vector<uint32_t>& parts) {
    if (recorder.on) recorder.frames.back().checksum = parts;
    if (!player.on || !player.haveFrame || player.frame.checksum.empty()) return;
    const std::vector<uint32_t>& recorded = player.frame.checksum;
    // Going to the longer length makes a missing part count as a difference: 5, 7 recorded against
    // 5 alone reports part 1.
    for (size_t i = 0; i < std::max(parts.size(), recorded.size()); ++i)
        if (i >= parts.size() || i >= recorded.size() || parts[i] != recorded[i]) {
            desync(int(i));
            return;
        }
}

void addInputSource(InputSource source) { inputSources.push_back(source); }

void removeInputSource(InputSource source) {
    // Takes out every registration of source, so one added twice is gone after a single call.
    inputSources.erase(std::remove(inputSources.begin(), inputSources.end(), source), inputSources.end());
}

// ---- the inputs

void postInputMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
    takeInput({JournalEntryKind::Message, message, 0, uint64_t(wParam), int64_t(lParam)});
}

// Only changes are inputs: a key the matrix already holds as reported (a repeat) is nothing new.
// The tap of a stepped playback hears every report, repeats included: the played matrix is not
// this machine's keys, so it cannot tell a change (a key let go before its press was played).
void setKeyMatrix(int directInputCode, bool down) {
    if (directInputCode <= 0 || directInputCode >= 256) return;
    if (tappingSteppedPlayback()) {
        liveInputTap({JournalEntryKind::Key, uint32_t(directInputCode), down ? 1u : 0u});
        return;
    }
    // Only the top bit says whether a key is down.
    if (((keyMatrixByte(directInputCode) & 0x80) != 0) == down) return;
    takeInput({JournalEntryKind::Key, uint32_t(directInputCode), down ? 1u : 0u});
}

void keyboardFocusChanged(bool foreground) { takeInput({JournalEntryKind::Focus, foreground ? 1u : 0u}); }
void loseDisplay() { takeInput({JournalEntryKind::DisplayLost}); }

// ---- the boundary

bool journalCall(JournalCall call) {
    // Runs even when nothing records or plays, to keep the count right. It must come before
    // playCall, which works from that count and whose inputs are recorded under this call.
    noteCall(call);
    if (!player.on) return false;
    if (!player.ended) playCall(call);
    // Waits and idles stay out even then: a window would sit in them until an event came, while
    // the stepped playback is paced by whoever feeds its frames.
    return player.clock == JournalClock::Recorded || call != JournalCall::Pump;
}

// value comes in as the live count and leaves as the one the program is to see. It is recorded
// after the replacement, so a recording made during playback holds the played count.
bool journalTicks(uint32_t& value) {
    if (player.on) value = playTicks();
    recordEntry({JournalEntryKind::Ticks, value});
    return player.on;
}

uint32_t journalFlip(uint32_t clockAfter) {
    uint32_t lasted = 0;
    if (player.on && !player.ended) {
        // Checked before frameNumber moves on, so the desync hook is given the frame that was
        // being played.
        if (nextEntry()) desync(-1);   // the program flipped before it had taken all the frame holds
        if (player.clock == JournalClock::Stepped) {
            // The step is added to whatever the reads within the frame reached: from 1000, two
            // extra ticks and a step of 25 give 1027, and the frame lasted 27.
            player.lastTicks = player.lastTicks + player.stepMs;
            player.frame.clockAtFlip = player.lastTicks;
        }
        lasted = player.frame.clockAtFlip - player.frameStartClock;
        player.frameStartClock = player.frame.clockAtFlip;
        clockAfter = player.frameStartClock;
    }
    flipClock = clockAfter;
    if (recorder.on) {
        recorder.frames.back().clockAtFlip = clockAfter;
        // The new record must exist before noteCall and beginPlayedFrame below, so that the flip's
        // inputs open the new frame rather than close the old one.
        recorder.frames.emplace_back();
    }
    if (recorder.on || player.on) ++frameNumber;
    callsThisFrame = 0;
    noteCall(JournalCall::Flip);
    if (player.on && !player.ended) beginPlayedFrame();
    return lasted;
}

void journalAfterFlip() {
    const bool sourcesLive = !player.on || player.clock == JournalClock::Stepped;
    if (sourcesLive && !inputSources.empty()) {
        uint8_t keys[256] = {};
        for (InputSource source : inputSources) source(keys);
        for (int code = 1; code < 256; ++code) {
            // During playback the source matrix holds the journal's keys, so a change is judged
            // against the last live poll instead.
            const uint8_t before = player.on ? liveSourceKeys[code] : sourceKeyByte(code);
            liveSourceKeys[code] = keys[code] & 0x80;
            if ((keys[code] & 0x80) != (before & 0x80))
                takeInput({JournalEntryKind::SourceKey, uint32_t(code), (keys[code] & 0x80) ? 1u : 0u});
        }
    }
    // journalFlip has already opened the new frame, so a checksum taken in this hook lands in the
    // frame that is starting.
    if (frameHook && (recorder.on || player.on)) frameHook(frameNumber);
}

void journalViewerLeft() { finishPlayback(true); }

uint32_t journalClock(uint32_t live) { return player.on || recorder.on ? flipClock : live; }

// ---- the compact form

void appendVarint(std::vector<uint8_t>& out, uint64_t value) {
    // Seven bits a byte, lowest first, the top bit meaning more follow: 300 becomes 0xAC, 0x02.
    // Zero still takes one byte.
    while (value >= 0x80) {
        out.push_back(uint8_t(value | 0x80));
        value >>= 7;
    }
    out.push_back(uint8_t(value));
}

// The position stays put when nothing is left, so at never passes size; bytes relies on that.
bool ByteReader::byte(uint8_t& out) {
    if (at >= size) return false;
    out = data[at++];
    return true;
}

bool ByteReader::varint(uint64_t& out) {
    out = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        uint8_t b = 0;
        if (!byte(b)) return false;
        out |= uint64_t(b & 0x7F) << shift;
        // The tenth byte has room for only the top bit of a 64-bit value, so anything above 1
        // there would overflow and is refused.
        if (!(b & 0x80)) return shift < 63 || b <= 1;
    }
    return false;
}

bool ByteReader::bytes(size_t count, const uint8_t*& out) {
    // Compared with what is left rather than by adding to at, where a huge count could wrap round.
    // out points into the reader's own data and lasts only as long as that does.
    if (count > size - at) return false;
    out = data + at;
    at += count;
    return true;
}

// The order here is the format: decodeJournalStart reads the same fields in the same order. The
// two matrices carry no length, so each must hold exactly 256 bytes.
void encodeJournalStart(const JournalStart& start, std::vector<uint8_t>& out) {
    appendVarint(out, start.flips);
    appendVarint(out, start.clock);
    appendVarint(out, start.randomState);
    appendVarint(out, uint64_t(start.idlePeeks));
    out.insert(out.end(), start.keyMatrix.begin(), start.keyMatrix.end());
    out.insert(out.end(), start.sourceMatrix.begin(), start.sourceMatrix.end());
    out.push_back(start.keyboardFlags);
    appendVarint(out, start.messages.size());
    for (const JournalStart::Pending& m : start.messages) {
        appendVarint(out, m.message);
        appendVarint(out, m.wParam);
        appendVarint(out, zigzag(m.lParam));
    }
    appendVarint(out, start.effects.size());
    for (uint64_t state : start.effects) appendVarint(out, state);
}

// start may be partly filled when this returns false, so it is to be used only on true.
bool decodeJournalStart(ByteReader& in, JournalStart& start, std::string& error) {
    uint64_t flips = 0, clock = 0, random = 0, peeks = 0, count = 0;
    const uint8_t *keys = nullptr, *sources = nullptr;
    if (!readSmall(in, UINT32_MAX, flips) || !readSmall(in, UINT32_MAX, clock) || !readSmall(in, UINT32_MAX, random) ||
        !readSmall(in, 1 << 16, peeks) || !in.bytes(KEY_MATRIX_BYTES, keys) || !in.bytes(KEY_MATRIX_BYTES, sources) ||
        !in.byte(start.keyboardFlags) || !readSmall(in, MAX_PENDING_MESSAGES, count))
        return fail(error, "the journal's start is cut short or malformed");
    start.flips = uint32_t(flips);
    start.clock = uint32_t(clock);
    start.randomState = uint32_t(random);
    start.idlePeeks = int(peeks);
    start.keyMatrix.assign(keys, keys + KEY_MATRIX_BYTES);
    start.sourceMatrix.assign(sources, sources + KEY_MATRIX_BYTES);
    start.messages.clear();
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t message = 0, w = 0, l = 0;
        if (!readSmall(in, UINT32_MAX, message) || !in.varint(w) || !in.varint(l))
            return fail(error, "the journal's waiting messages are cut short");
        start.messages.push_back({uint32_t(message), w, unzigzag(l)});
    }
    if (!readSmall(in, MAX_EFFECT_STATES, count)) return fail(error, "the journal's sound state is cut short");
    start.effects.clear();
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t state = 0;
        if (!in.varint(state)) return fail(error, "the journal's sound state is cut short");
        start.effects.push_back(state);
    }
    return true;
}

// firstClock is not written out; decodeJournalFrames needs the same value, or every count it
// restores is shifted.
void encodeJournalFrames(const std::vector<FrameRecord>& frames, uint32_t firstClock, std::vector<uint8_t>& out) {
    appendVarint(out, frames.size());
    uint32_t clock = firstClock;
    for (const FrameRecord& frame : frames) encodeFrame(frame, clock, out);
}

bool decodeJournalFrames(ByteReader& in, uint32_t firstClock, std::vector<FrameRecord>& frames, std::string& error) {
    uint64_t count = 0;
    // Every frame takes at least two bytes, so a count beyond what is left is malformed at once.
    if (!readSmall(in, MAX_FRAMES, count) || count > (in.size - in.at) / 2)
        return fail(error, "the journal's frame count is beyond the file");
    frames.clear();
    frames.reserve(size_t(count));
    // Carried through all the frames, so they can only be decoded in order from the first.
    uint32_t clock = firstClock;
    for (uint64_t i = 0; i < count; ++i) {
        frames.emplace_back();
        if (!decodeFrame(in, clock, frames.back()))
            return fail(error, "the journal's frame " + std::to_string(i) + " is cut short or malformed");
    }
    return true;
}
