// Match replays: every match recorded from its launch to the end of its results ceremony (the
// game's values at the launch and the match's input journal), written to a file, and watched again.
#pragma once
#include "platform/journal.h"
#include <cstdint>
#include <string>
#include <vector>

constexpr int REPLAY_BAD_EXIT = 2;      // the file cannot be read as a replay of this program
constexpr int REPLAY_DESYNC_EXIT = 4;   // the match played back went another way than recorded
constexpr int REPLAYS_KEPT = 50;        // in the replay folder; older ones of ours are deleted

// One game value of the launch: its name and its bytes as this program lays them out.
struct ReplayValue {
    std::string name;
    std::vector<uint8_t> bytes;
    bool operator==(const ReplayValue&) const = default;
};

// Where a match was launched: from the first menus (0), or from the menus an end test of the
// match before brought (1 time, 2 kill limit, 3 Escape) in that player's turn of its controls pass,
// where the program goes on once the launch is done.
struct LaunchPoint {
    int endTest = 0;
    int player = 0;
    bool operator==(const LaunchPoint&) const = default;
};

struct ReplayFile {
    uint32_t formatVersion = 0;
    std::string programVersion;
    uint32_t levelChecksum = 0;         // of the level picture the match was played on
    LaunchPoint launchPoint;
    std::vector<ReplayValue> values;    // the settings, key tables and every value a match starts from
    JournalStart start;                 // the platform's state at the launch: clock, generator, keys, queue
    std::vector<FrameRecord> frames;
    bool operator==(const ReplayFile&) const = default;
};

// ---- recording
void setRecordEveryMatch(bool every);              // a window run records every match into the folder
void recordNextMatchTo(const std::string& path);   // --record FILE, and the runner's record command
// The launch begins: the values are taken and the journal starts (when this match is recorded).
void matchLaunching(const LaunchPoint& at);
// The level picture is in: kept for the recording, or checked against the replay being watched
// (a different picture ends the watching with REPLAY_BAD_EXIT and a line saying so).
void matchLevelLoaded();
// The results ceremony is over: the recording is written, or the watching ends.
void matchCeremonyEnded();
// The program ends: a match still being recorded is written as far as it went.
void finishReplays();
// Flips since the match was launched, up to the end of its ceremony; 0 outside a match.
uint32_t matchFrame();

// ---- files
std::string replayFolder();   // $XDG_DATA_HOME/tomuvaki/replays, else ~/.local/share/tomuvaki/replays
std::vector<uint8_t> encodeReplay(const ReplayFile& replay);
// Refuses a file that is not a replay of this program, with one line saying why.
bool decodeReplay(const uint8_t* data, size_t size, ReplayFile& replay, std::string& error);
bool readReplayFile(const std::string& path, ReplayFile& replay, std::string& error);
// The replay of the match being launched now, taken from the game's values and the journal.
std::vector<ReplayValue> takeReplayValues();
// False when the values are not the ones this program takes (names or sizes differ).
bool putReplayValues(const std::vector<ReplayValue>& values, std::string& error);

// ---- watching: the file's values put in force and its journal queued; the program then
// launches the match. It ends at the ceremony's end (0), the journal's end or the viewer
// leaving (0), or at the first difference (REPLAY_DESYNC_EXIT, with "replay desynced at frame N").
bool startWatching(const ReplayFile& replay, const std::string& name, std::string& error);
bool watching();
