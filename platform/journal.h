// The input journal: everything the program takes from outside (the millisecond counts it reads,
// the messages, key changes, focus changes and display losses the backend delivers, and where
// they arrived) recorded at the backend boundary frame by frame, and delivered again in the same
// order at the same calls. Replays, online play, pads and computer players all go through it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The boundary calls at which input can arrive. Flip is the flip's own moment (the runner's
// scripted events, the input sources); the others are counted in each frame from 0 in call order.
enum class JournalCall : uint8_t { Flip, Pump, Wait, Idle };

enum class JournalEntryKind : uint8_t {
    Ticks,         // value: the millisecond count the program read; index: how many more reads saw it
    Arrival,       // value: the JournalCall; index: which pump, wait or idle call of the frame
    Message,       // value: the message; wParam, lParam
    Key,           // value: scan code; index: 1 down, 0 up (the keyboard's key matrix)
    SourceKey,     // the same in the input sources' matrix
    Focus,         // value: 1 the program gained the foreground, 0 lost it
    DisplayLost,   // the display's surfaces were taken away
};

struct JournalEntry {
    JournalEntryKind kind = JournalEntryKind::Ticks;
    uint32_t value = 0;
    uint32_t index = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
    bool operator==(const JournalEntry&) const = default;
};

// One frame: from just after a flip to the next flip, inputs in the order they arrived. Inputs
// come after the Arrival entry that says at which call they came; an input of the flip itself
// comes under an Arrival of JournalCall::Flip at the very start. The first frame starts where
// the recording started, mid-frame.
struct FrameRecord {
    std::vector<JournalEntry> entries;
    uint32_t clockAtFlip = 0;         // the backend's clock just after the flip ending the frame
    std::vector<uint32_t> checksum;   // the state checksum taken at the frame's start, by part; often none
    bool operator==(const FrameRecord&) const = default;
};

// The platform's own state where a recording starts, restored before its playback.
struct JournalStart {
    uint32_t flips = 0;
    uint32_t clock = 0;
    uint32_t randomState = 1;
    int idlePeeks = 0;
    std::vector<uint8_t> keyMatrix, sourceMatrix;       // 256 bytes each
    uint8_t keyboardFlags = 0;                          // foreground, active, acquired, input lost
    struct Pending {
        uint32_t message;
        uint64_t wParam;
        int64_t lParam;
        bool operator==(const Pending&) const = default;
    };
    std::vector<Pending> messages;                      // waiting in the queue
    std::vector<uint64_t> effects;                      // the sound effects' play state
    bool operator==(const JournalStart&) const = default;
};

// The start that machines playing one journal together agree on: this machine's flip count, the
// given clock and generator state, no key down, no message waiting, no sound playing, the
// keyboard held in the foreground. Nothing of what this machine did before is in it: a recording
// begun during its playback counts its flips from it.
JournalStart sharedJournalStart(uint32_t clock, uint32_t randomState);

// ---- recording: wraps whichever backend runs
void startJournalRecording();
bool journalRecording();
// Ends the recording; the frames so far, the last one ending where the recording stopped.
std::vector<FrameRecord> stopJournalRecording();
const JournalStart& journalRecordingStart();
uint32_t journalFrameNumber();        // frames since the recording or playback started

// ---- playback: the journal replaces the backend's input and clock; the backend still presents.
// Recording may run at the same time: it then records what the playback delivers (an online
// match plays the network's frames and records its replay).
enum class JournalClock {
    Recorded,   // every millisecond count comes from the frames' Ticks entries
    Stepped,    // the frames carry no Ticks entries: a clock of the journal's own moves on stepMs
                // at each flip and 1 ms every 64 reads within a frame, the same on every machine
};
// Restores start, then delivers queued frames at the calls they say. Live input is dropped meanwhile.
void startJournalPlayback(const JournalStart& start, JournalClock clock, uint32_t stepMs = 25);
void queueJournalFrame(FrameRecord frame);   // frames may be queued before or while playing
bool journalPlaying();
bool journalPlaybackAtEnd();                 // every queued frame consumed to its last entry
void stopJournalPlayback();
// While a journal plays back, what the backend and the input sources deliver live is not applied
// but handed here (a lockstep run sends this machine's keys and mouse from it). With the stepped
// clock the backend still pumps (but stays out of waits and idles, which whoever feeds the frames
// paces) and the input sources are still asked, so live input keeps coming; with the recorded
// clock the backend is left out entirely.
using LiveInputTap = void (*)(const JournalEntry& input);
void setLiveInputTap(LiveInputTap tap);
// A stepped playback begun with a tap set tells it first the keys held at its start, as pressed.
// A stepped playback with a tap: its frames come from elsewhere at their own pace, so a window
// does not pace it as a replay nor take a viewer's keys.
bool journalTakesLiveInput();
// Called when playback needs the next frame and none is queued: queue one and return true, or
// return false when none will come. Without it, the end of the queue is the end of the playback.
using JournalFrameWait = bool (*)();
void setJournalFrameWait(JournalFrameWait wait);
// The playback ran out of frames (or the viewer left): called once, from inside a backend call.
using JournalEndHook = void (*)(bool viewerLeft);
void setJournalEndHook(JournalEndHook hook);
// The program no longer does what the journal says: at frame, the checksum part differed, or
// part is -1 when the calls themselves went out of step. Called once; the playback then stops.
using JournalDesyncHook = void (*)(uint32_t frame, int part);
void setJournalDesyncHook(JournalDesyncHook hook);

// The state checksum at a frame's start: recorded into the frame, or compared on playback.
void journalChecksum(const std::vector<uint32_t>& parts);
// Called at every flip while recording or playing, after the flip's inputs, the runner's flip
// hook and the input sources (where the state checksum is taken).
using JournalFrameHook = void (*)(uint32_t frame);
void setJournalFrameHook(JournalFrameHook hook);

// ---- input sources (pads, computer players): called once per frame at the flip, before the
// key matrix is next read, each OR-ing the keys it holds down (0x80) into keys. Their changes are
// recorded as SourceKey entries; while a journal plays back they are not called.
using InputSource = void (*)(uint8_t keys[256]);
void addInputSource(InputSource source);
void removeInputSource(InputSource source);

// ---- the inputs a backend delivers (every one goes through the journal)
void postInputMessage(unsigned message, uintptr_t wParam, intptr_t lParam);
// setKeyMatrix, keyboardFocusChanged and loseDisplay (backend.h) are inputs too.

// ---- the boundary, called by backend.cpp only
// A pump, wait or idle call begins; true when the backend is to stay out (a recorded playback,
// and the waits and idles of a stepped one).
bool journalCall(JournalCall call);
bool journalTicks(uint32_t& value);          // recording notes value; playback replaces it (true)
// The flip: ends a frame and begins the next. Returns the milliseconds the ended frame lasted
// when it was recorded, while playing back (0 otherwise), for a window to pace the replay.
uint32_t journalFlip(uint32_t clockAfter);
void journalAfterFlip();                     // after the runner's flip hook: the input sources, the frame hook
void journalViewerLeft();                    // the viewer of a played-back journal closed it
uint32_t journalClock(uint32_t live);        // the clock as a dump shows it

// ---- the compact binary form: frames one after another, ticks as deltas, numbers as varints
void encodeJournalStart(const JournalStart& start, std::vector<uint8_t>& out);
void encodeJournalFrames(const std::vector<FrameRecord>& frames, uint32_t firstClock, std::vector<uint8_t>& out);
// Bounded readers: false with a reason on anything malformed or beyond the limits.
struct ByteReader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool byte(uint8_t& out);
    bool varint(uint64_t& out);
    bool bytes(size_t count, const uint8_t*& out);
};
bool decodeJournalStart(ByteReader& in, JournalStart& start, std::string& error);
bool decodeJournalFrames(ByteReader& in, uint32_t firstClock, std::vector<FrameRecord>& frames, std::string& error);
void appendVarint(std::vector<uint8_t>& out, uint64_t value);
