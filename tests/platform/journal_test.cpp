// The input journal: what a small program sees is the same when its journal plays back, a program
// that goes out of step or a state that differs is caught at its frame, and the binary form is strict.
#include "platform/backends.h"
#include "platform/journal.h"
#include "platform/keyboard.h"
#include "platform/messages.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

namespace {

// A program as the game is one: it takes messages, reads the clock and the keyboard, and flips.
// extraReadAt makes it read the clock once more in that frame, as a program that went astray.
std::vector<std::string> runProgram(int frames, int extraReadAt = -1) {
    std::vector<std::string> seen;
    for (int f = 0; f < frames; ++f) {
        Message m;
        while (peekMessage(&m)) {
            getMessage(&m);
            seen.push_back("message " + std::to_string(m.message) + " " + std::to_string(m.wParam) + " " +
                           std::to_string(m.lParam));
        }
        if (f == 3) {   // a wait: the headless wait hook delivers a click
            getMessage(&m);
            seen.push_back("waited for " + std::to_string(m.message));
        }
        seen.push_back("tick " + std::to_string(getTickCount()));
        if (f == extraReadAt) getTickCount();
        readKeyboard();
        for (int code = 1; code < 256; ++code)
            if (keyState[code]) seen.push_back("key " + std::to_string(code));
        backendPresent(nullptr, nullptr);
    }
    return seen;
}

// The recording's outside world: a key held over frames 2 to 4, a mouse move, a lost focus.
void outsideAtFlip(uint32_t flips) {
    static uint32_t first;
    if (!journalRecording()) return;   // live input while a journal plays must not count
    if (journalFrameNumber() == 0 || flips < first) first = flips;
    switch (journalFrameNumber()) {
    case 2:
        setKeyMatrix(0x1E, true);
        postInputMessage(WM_MOUSEMOVE, 0, 5 | (6 << 16));
        break;
    case 5: setKeyMatrix(0x1E, false); break;
    case 6: keyboardFocusChanged(false); break;
    default: break;
    }
}

bool clickOnWait() {
    postInputMessage(WM_LBUTTONDOWN, 1, 7 | (8 << 16));
    return true;
}

std::vector<uint32_t> checksumsTaken;
uint32_t driftAtFrame;   // the played-back state differs from this frame on (0: never)
void takeChecksum(uint32_t frame) {
    const uint32_t state = frame * 3 + (driftAtFrame && frame >= driftAtFrame ? 1 : 0);
    if (frame % 2 == 0) journalChecksum({frame, state});
}

struct Desync { uint32_t frame; int part; };
std::vector<Desync> desyncs;
int ends;

struct Journal : ::testing::Test {
    void SetUp() override {
        clean();
        startBackend(BackendOptions{BackendKind::Headless});
        createKeyboard(nullptr);
        keyboardFocusChanged(true);
        setKeyboardActive(true);
        acquireKeyboard();
        setJournalDesyncHook([](uint32_t frame, int part) { desyncs.push_back({frame, part}); });
        setJournalEndHook([](bool) { ++ends; });
    }
    void TearDown() override { clean(); }

    static void clean() {
        if (journalRecording()) stopJournalRecording();
        stopJournalPlayback();
        setFlipHook(nullptr);
        setWaitHook(nullptr);
        setJournalFrameHook(nullptr);
        setJournalDesyncHook(nullptr);
        setJournalEndHook(nullptr);
        Message m;
        while (peekMessage(&m)) getMessage(&m);
        clearKeyMatrix();
        desyncs.clear();
        ends = 0;
        driftAtFrame = 0;
    }

    // Records the program for frames flips with the outside world hooked in.
    static std::vector<FrameRecord> record(int frames, std::vector<std::string>& seen, JournalStart& start) {
        setFlipHook(outsideAtFlip);
        setWaitHook(clickOnWait);
        startJournalRecording();
        start = journalRecordingStart();
        seen = runProgram(frames);
        return stopJournalRecording();
    }

    static void play(const JournalStart& start, const std::vector<FrameRecord>& frames) {
        for (const FrameRecord& f : frames) queueJournalFrame(f);
        startJournalPlayback(start, JournalClock::Recorded);
    }
};

TEST_F(Journal, PlaybackShowsTheProgramWhatTheRecordingSaw) {
    std::vector<std::string> recorded;
    JournalStart start;
    const std::vector<FrameRecord> frames = record(8, recorded, start);
    ASSERT_EQ(frames.size(), 9u);   // eight flips, and the part after the last
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), "key 30"), recorded.end());
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), "message 512 0 393221"), recorded.end());
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), "waited for 513"), recorded.end());

    // Another time on the clock, and the live world still hooked in: only the journal counts.
    headlessAdvanceClock(5000);
    play(start, frames);
    const std::vector<std::string> played = runProgram(8);
    EXPECT_EQ(played, recorded);
    EXPECT_TRUE(journalPlaybackAtEnd());
    EXPECT_TRUE(desyncs.empty());
}

TEST_F(Journal, TheFramesHoldWhereTheInputsArrived) {
    std::vector<std::string> seen;
    JournalStart start;
    const std::vector<FrameRecord> frames = record(8, seen, start);
    // Frame 2 starts with the flip's inputs: the key, then the mouse move.
    ASSERT_GE(frames[2].entries.size(), 3u);
    EXPECT_EQ(frames[2].entries[0], (JournalEntry{JournalEntryKind::Arrival, uint32_t(JournalCall::Flip), 0}));
    EXPECT_EQ(frames[2].entries[1], (JournalEntry{JournalEntryKind::Key, 0x1E, 1}));
    EXPECT_EQ(frames[2].entries[2], (JournalEntry{JournalEntryKind::Message, WM_MOUSEMOVE, 0, 0, 5 | (6 << 16)}));
    // Frame 3's click came in a wait.
    bool clickInAWait = false;
    for (size_t i = 0; i + 1 < frames[3].entries.size(); ++i)
        clickInAWait |= frames[3].entries[i].kind == JournalEntryKind::Arrival &&
                        frames[3].entries[i].value == uint32_t(JournalCall::Wait) &&
                        frames[3].entries[i + 1].value == WM_LBUTTONDOWN;
    EXPECT_TRUE(clickInAWait);
    // A flip moves the headless clock on 25 ms.
    EXPECT_EQ(frames[4].clockAtFlip - frames[3].clockAtFlip, 25u);
}

TEST_F(Journal, TheBinaryFormRoundTrips) {
    std::vector<std::string> seen;
    JournalStart start;
    std::vector<FrameRecord> frames = record(8, seen, start);
    frames[4].checksum = {0xDEADBEEF, 0, 17};
    frames[5].entries.push_back({JournalEntryKind::SourceKey, 0x39, 1});
    frames[5].entries.push_back({JournalEntryKind::Message, WM_RBUTTONDOWN, 0, UINT64_MAX, -3});
    frames[5].entries.push_back({JournalEntryKind::Ticks, frames[4].clockAtFlip - 10});   // a clock that went back
    start.messages.push_back({WM_ACTIVATEAPP, 1, -70000});
    std::vector<uint8_t> bytes;
    encodeJournalStart(start, bytes);
    encodeJournalFrames(frames, start.clock, bytes);
    ByteReader in{bytes.data(), bytes.size()};
    JournalStart readStart;
    std::vector<FrameRecord> readFrames;
    std::string error;
    ASSERT_TRUE(decodeJournalStart(in, readStart, error)) << error;
    ASSERT_TRUE(decodeJournalFrames(in, readStart.clock, readFrames, error)) << error;
    EXPECT_EQ(in.at, bytes.size());
    EXPECT_EQ(readFrames, frames);
    EXPECT_EQ(readStart.keyMatrix, start.keyMatrix);
    ASSERT_EQ(readStart.messages.size(), 1u);
    EXPECT_EQ(readStart.messages[0].lParam, -70000);
    EXPECT_EQ(readStart.clock, start.clock);
    // Compact: a quiet frame of the program takes a few bytes.
    EXPECT_LT(bytes.size(), 700u);
}

TEST_F(Journal, EveryCutAndAFewWrongBytesAreRefused) {
    std::vector<std::string> seen;
    JournalStart start;
    const std::vector<FrameRecord> frames = record(4, seen, start);
    std::vector<uint8_t> good;
    encodeJournalFrames(frames, 1000, good);
    std::string error;
    for (size_t cut = 0; cut < good.size(); ++cut) {
        ByteReader in{good.data(), cut};
        std::vector<FrameRecord> out;
        EXPECT_FALSE(decodeJournalFrames(in, 1000, out, error)) << "cut at " << cut;
    }
    struct Bad { std::vector<uint8_t> bytes; const char* what; };
    const Bad bad[] = {
        {{1, 42, 0, 0}, "an unknown entry"},
        {{1, 5, 0, 1, 0, 0}, "key code 0"},
        {{1, 5, 30, 2, 0, 0}, "a key neither down nor up"},
        {{1, 3, 9, 0, 0, 0}, "a call that does not exist"},
        {{1, 7, 2, 0, 0}, "a focus of 2"},
        {{1, 2, 0, 0, 0}, "a run of no reads"},
        {{1, 1, 0, 0, 0}, "a count that did not move, written as if it had"},
        {{1, 9, 17, 0, 0, 0}, "seventeen checksum parts"},
        {{0xFF, 0xFF, 0xFF, 0x7F}, "a frame count beyond the bytes"},
        {{1, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0}, "a varint longer than 64 bits"},
    };
    for (const Bad& b : bad) {
        ByteReader in{b.bytes.data(), b.bytes.size()};
        std::vector<FrameRecord> out;
        EXPECT_FALSE(decodeJournalFrames(in, 1000, out, error)) << b.what;
    }
}

TEST_F(Journal, AProgramOutOfStepIsCaughtAtItsFrame) {
    std::vector<std::string> seen;
    JournalStart start;
    const std::vector<FrameRecord> frames = record(8, seen, start);
    play(start, frames);
    runProgram(8, 5);   // one clock read too many in frame 5
    ASSERT_EQ(desyncs.size(), 1u);
    EXPECT_EQ(desyncs[0].frame, 5u);
    EXPECT_EQ(desyncs[0].part, -1);
}

TEST_F(Journal, AChecksumThatDiffersNamesItsFrameAndPart) {
    setJournalFrameHook(takeChecksum);
    std::vector<std::string> seen;
    JournalStart start;
    std::vector<FrameRecord> frames = record(8, seen, start);
    ASSERT_EQ(frames[4].checksum, (std::vector<uint32_t>{4, 12}));
    EXPECT_TRUE(frames[3].checksum.empty());

    play(start, frames);
    runProgram(8);
    EXPECT_TRUE(desyncs.empty());   // the same state: no complaint
    stopJournalPlayback();

    driftAtFrame = 5;   // checked at 6, the first even frame after
    play(start, frames);
    runProgram(8);
    ASSERT_EQ(desyncs.size(), 1u);
    EXPECT_EQ(desyncs[0].frame, 6u);
    EXPECT_EQ(desyncs[0].part, 1);
}

int sourceCalls;
void spaceBarBot(uint8_t keys[256]) {
    ++sourceCalls;
    const uint32_t f = journalFrameNumber();
    if (f >= 4 && f <= 5) keys[0x1E] |= 0x80;   // the key the keyboard holds over 2..4
    if (f == 3) keys[0x39] |= 0x80;
}

TEST_F(Journal, InputSourcesAreOredInRecordedAndSilentOnPlayback) {
    addInputSource(spaceBarBot);
    std::vector<std::string> recorded;
    JournalStart start;
    const std::vector<FrameRecord> frames = record(8, recorded, start);
    EXPECT_EQ(sourceCalls, 8);
    int sourceKeys = 0;
    for (const FrameRecord& f : frames)
        for (const JournalEntry& e : f.entries) sourceKeys += e.kind == JournalEntryKind::SourceKey;
    EXPECT_EQ(sourceKeys, 4);   // 0x1E down and up, 0x39 down and up

    sourceCalls = 0;
    play(start, frames);
    const std::vector<std::string> played = runProgram(8);
    removeInputSource(spaceBarBot);
    EXPECT_EQ(sourceCalls, 0);
    EXPECT_EQ(played, recorded);
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), "key 57"), recorded.end());
}

TEST_F(Journal, TheKeyboardAndASourceHoldingOneKeyAreOred) {
    // The keyboard lets go of 0x1E at frame 5 while the source still holds it; the key stays
    // down as long as either holds it.
    addInputSource(spaceBarBot);
    setFlipHook(outsideAtFlip);
    startJournalRecording();
    std::vector<int> held;
    for (int f = 0; f < 6; ++f) {   // frame 6 takes the focus away
        readKeyboard();
        held.push_back(keyState[0x1E]);
        backendPresent(nullptr, nullptr);
    }
    stopJournalRecording();
    removeInputSource(spaceBarBot);
    EXPECT_EQ(held, (std::vector<int>{0, 0, 1, 1, 1, 1}));
}

TEST_F(Journal, QueuedFramesOnASteppedClockAsOnlinePlayFeedsThem) {
    JournalStart start = captureJournalStart();
    start.clock = 40000;
    std::vector<FrameRecord> frames(4);
    frames[1].entries = {{JournalEntryKind::Arrival, uint32_t(JournalCall::Flip), 0},
                         {JournalEntryKind::Key, 0x1E, 1}};
    frames[3].entries = {{JournalEntryKind::Arrival, uint32_t(JournalCall::Flip), 0},
                         {JournalEntryKind::Key, 0x1E, 0}};
    int framesGiven = 0;
    static std::vector<FrameRecord>* source;
    static int* given;
    source = &frames;
    given = &framesGiven;
    // Frames arrive one at a time, when the playback asks for them.
    setJournalFrameWait([]() {
        if (*given >= int(source->size())) return false;
        queueJournalFrame((*source)[size_t((*given)++)]);
        return true;
    });
    startJournalPlayback(start, JournalClock::Stepped, 25);
    std::vector<std::string> seen;
    for (int f = 0; f < 4; ++f) {
        readKeyboard();
        seen.push_back(std::to_string(getTickCount()) + (keyState[0x1E] ? " down" : " up"));
        backendPresent(nullptr, nullptr);
    }
    setJournalFrameWait(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"40000 up", "40025 down", "40050 down", "40075 up"}));
    EXPECT_EQ(ends, 1);   // the fifth frame never came
    EXPECT_TRUE(desyncs.empty());
}

std::vector<JournalEntry> tapped;

TEST_F(Journal, OnASteppedClockLiveInputGoesToTheTapNotTheGame) {
    addInputSource(spaceBarBot);
    setLiveInputTap([](const JournalEntry& e) { tapped.push_back(e); });
    tapped.clear();
    startJournalPlayback(captureJournalStart(), JournalClock::Stepped, 25);
    for (int f = 0; f < 6; ++f) queueJournalFrame(FrameRecord{});
    std::vector<int> held;
    for (int f = 0; f < 5; ++f) {
        if (f == 1) setKeyMatrix(0x10, true);   // this machine's own key
        readKeyboard();
        held.push_back(keyState[0x10] + keyState[0x1E]);
        backendPresent(nullptr, nullptr);
    }
    removeInputSource(spaceBarBot);
    setLiveInputTap(nullptr);
    EXPECT_EQ(held, (std::vector<int>{0, 0, 0, 0, 0}));   // nothing live reaches the game
    // The key, then the source's changes as they came: 0x39 down at frame 3; at frame 4 0x1E
    // down and 0x39 up, in the order of their codes.
    const std::vector<JournalEntry> expected = {{JournalEntryKind::Key, 0x10, 1},
                                                {JournalEntryKind::SourceKey, 0x39, 1},
                                                {JournalEntryKind::SourceKey, 0x1E, 1},
                                                {JournalEntryKind::SourceKey, 0x39, 0}};
    EXPECT_EQ(tapped, expected);
}

}  // namespace

namespace {

TEST_F(Journal, TheTapOfASteppedPlaybackHearsAKeyLetGoBeforeItsPressWasPlayed) {
    setKeyMatrix(0x2C, true);   // held before the playback: the tap hears it as pressed
    setLiveInputTap([](const JournalEntry& e) { tapped.push_back(e); });
    tapped.clear();
    startJournalPlayback(captureJournalStart(), JournalClock::Stepped, 25);
    for (int f = 0; f < 3; ++f) queueJournalFrame(FrameRecord{});
    EXPECT_TRUE(journalTakesLiveInput());
    setKeyMatrix(0x10, true);
    setKeyMatrix(0x10, false);   // the played matrix never held it: still this machine's release
    setKeyMatrix(0x10, false);
    backendPresent(nullptr, nullptr);
    stopJournalPlayback();
    setLiveInputTap(nullptr);
    EXPECT_FALSE(journalTakesLiveInput());
    const std::vector<JournalEntry> expected = {{JournalEntryKind::Key, 0x2C, 1}, {JournalEntryKind::Key, 0x10, 1},
                                                {JournalEntryKind::Key, 0x10, 0}, {JournalEntryKind::Key, 0x10, 0}};
    EXPECT_EQ(tapped, expected);
}

TEST_F(Journal, OnlyAPumpOfASteppedPlaybackReachesTheBackend) {
    struct Case { JournalClock clock; JournalCall call; bool backendStaysOut; };
    const Case cases[] = {
        {JournalClock::Stepped, JournalCall::Pump, false}, {JournalClock::Stepped, JournalCall::Wait, true},
        {JournalClock::Stepped, JournalCall::Idle, true},  {JournalClock::Recorded, JournalCall::Pump, true},
        {JournalClock::Recorded, JournalCall::Wait, true}, {JournalClock::Recorded, JournalCall::Idle, true},
    };
    for (const Case& c : cases) {
        startJournalPlayback(captureJournalStart(), c.clock, 25);
        queueJournalFrame(FrameRecord{});
        EXPECT_EQ(journalCall(c.call), c.backendStaysOut) << int(c.clock) << " " << int(c.call);
        stopJournalPlayback();
    }
    EXPECT_FALSE(journalCall(JournalCall::Wait));   // nothing plays: the backend waits itself
}

}  // namespace
