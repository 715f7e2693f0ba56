// Match replays: the values a match starts from, the file around its journal, the replay folder,
// and the watching that ends the program when the replay does.
#include "app/replay.h"
#include "app/registry.h"
#include "game/settings.h"
#include "app/runner.h"
#include "platform/backend.h"
#include "platform/files.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>

namespace {

constexpr char REPLAY_MAGIC[8] = {'T', 'O', 'M', 'U', 'R', 'E', 'P', '\n'};
// decodeReplay accepts exactly this number, so raising it makes every file written before
// unreadable.
constexpr uint32_t REPLAY_FORMAT_VERSION = 1;
constexpr size_t MAX_REPLAY_BYTES = 64u << 20;
constexpr size_t MAX_NAME_BYTES = 64;
// decodeValues refuses a larger value, while encodeReplay writes whatever size it is given; the
// limit must stay above the largest registered value or a recording could not be read back.
constexpr size_t MAX_VALUE_BYTES = 1u << 20;
constexpr uint64_t LAST_END_TEST = 3;

constexpr uint32_t CHECKSUM_INTERVAL = 40;   // match frames between two state checksums in the journal

// ---- what this run does with matches

struct Recording {
    bool everyMatch = false;
    std::string nextMatchPath;        // empty: the folder (when every match is recorded)
    bool active = false;
    std::string path;                 // where the match being recorded goes; empty: the folder
    ReplayFile replay;
};
Recording recording;

// Filled in by startWatching. Nothing sets active back to false, because a watching ends with the
// process.
struct Watching {
    bool active = false;
    std::string name;
    uint32_t levelChecksum = 0;
};
Watching watch;

// True from matchLaunching to matchCeremonyEnded, whether or not the match is recorded or watched.
bool inMatch;
uint32_t launchFlip;

std::string timeStampedName(const std::filesystem::path& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H%M%S", &local);
    std::string name = std::string(stamp) + ".replay";
    // A second match within the same second gets "-2" before the extension, the next "-3", so an
    // earlier replay is not overwritten.
    for (int n = 2; std::filesystem::exists(folder / name); ++n) name = std::string(stamp) + "-" + std::to_string(n) + ".replay";
    return (folder / name).string();
}

// Only names this program gives are ever deleted, oldest first (the names sort by time).
void pruneReplayFolder(const std::filesystem::path& folder) {
    // regex_match must cover the whole name, so a file saved or renamed under any other name is
    // neither deleted nor counted towards the limit.
    static const std::regex ours(R"(\d{4}-\d{2}-\d{2}_\d{6}(-\d+)?\.replay)");
    std::vector<std::filesystem::path> found;
    std::error_code error;
    // With the error code passed, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && std::regex_match(entry.path().filename().string(), ours))
            found.push_back(entry.path());
    if (found.size() <= size_t(REPLAYS_KEPT)) return;
    std::sort(found.begin(), found.end());
    // Adding on the left keeps the unsigned sizes from wrapping. With 52 files and 50 kept, i = 0
    // and i = 1 are removed, and 2 + 50 < 52 ends the loop.
    for (size_t i = 0; i + size_t(REPLAYS_KEPT) < found.size(); ++i) std::filesystem::remove(found[i], error);
}

void writeRecording() {
    // Cleared first, so finishReplays does not write the same match again when the program ends
    // later.
    recording.active = false;
    recording.replay.frames = stopJournalRecording();
    std::string path = recording.path;
    const bool toFolder = path.empty();
    if (toFolder) {
        std::error_code error;
        std::filesystem::create_directories(replayFolder(), error);
        path = timeStampedName(replayFolder());
    }
    const std::vector<uint8_t> bytes = encodeReplay(recording.replay);
    // A failed write returns before the pruning, so old replays are not deleted to make room for
    // one that was never stored.
    if (!replaceFile(path, bytes.data(), bytes.size())) {
        std::fprintf(stderr, "tomuvaki: the replay could not be written to %s\n", path.c_str());
        return;
    }
    if (toFolder) pruneReplayFolder(replayFolder());
}

// Every way a watching ends comes through here. It does not return, which its callers rely on:
// code after the call is not reached.
[[noreturn]] void endWatching(int exitCode) {
    finishRunner();
    stopBackend();
    std::exit(exitCode);
}

void watchEnded(bool) { endWatching(0); }

// The frames store the state checksum's parts in the registry's order.
void watchDesynced(uint32_t frame, int part) {
    // The part counts from 0 but the named StatePart values start at 1, so part 0 is reported as
    // StatePart(1). The -1 that matchCeremonyEnded passes is out of range and gets the other
    // wording.
    const bool named = part >= 0 && part < STATE_PARTS;
    std::fprintf(stderr, "tomuvaki: replay desynced at frame %u (%s)\n", frame,
                 named ? statePartName(StatePart(part + 1)) : "the program's calls went out of step with its journal");
    endWatching(REPLAY_DESYNC_EXIT);
}

void takeStateChecksum(uint32_t) {
    // Checksums fall on match frames 0, 40, 80 and so on, counted from the launch and not from the
    // program's start. The inMatch test is needed because matchFrame gives 0 outside a match, and
    // 0 would pass the interval test.
    if (!inMatch || matchFrame() % CHECKSUM_INTERVAL != 0) return;
    const StateChecksum sum = matchStateChecksum();
    journalChecksum(std::vector<uint32_t>(std::begin(sum.parts), std::end(sum.parts)));
}

// ---- the file's parts

void appendBytes(std::vector<uint8_t>& out, const void* data, size_t size) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

// Text is stored as a varint length and then its bytes, with no terminator; readText is the
// inverse.
void appendText(std::vector<uint8_t>& out, const std::string& text) {
    appendVarint(out, text.size());
    appendBytes(out, text.data(), text.size());
}

bool readText(ByteReader& in, size_t limit, std::string& text) {
    uint64_t size = 0;
    const uint8_t* bytes = nullptr;
    // The 64-bit size is held against the limit before it is narrowed to size_t or used to take
    // bytes. On failure the text is left as it was.
    if (!in.varint(size) || size > limit || !in.bytes(size_t(size), bytes)) return false;
    text.assign(reinterpret_cast<const char*>(bytes), size_t(size));
    return true;
}

bool fail(std::string& error, const std::string& why) {
    error = why;
    return false;
}

bool decodeValues(ByteReader& in, std::vector<ReplayValue>& values, std::string& error) {
    uint64_t count = 0;
    // The count is bounded by the registry before the loop trusts it. A shorter list still passes
    // here and is refused by putReplayValues, which wants the exact number.
    if (!in.varint(count) || count > registeredValues().size()) return fail(error, "its list of values is malformed");
    values.clear();
    for (uint64_t i = 0; i < count; ++i) {
        ReplayValue v;
        uint64_t size = 0;
        const uint8_t* bytes = nullptr;
        if (!readText(in, MAX_NAME_BYTES, v.name) || !in.varint(size) || size > MAX_VALUE_BYTES ||
            !in.bytes(size_t(size), bytes))
            return fail(error, "its values are cut short");
        v.bytes.assign(bytes, bytes + size);
        values.push_back(std::move(v));
    }
    return true;
}

}  // namespace

// ---- recording

void setRecordEveryMatch(bool every) { recording.everyMatch = every; }
void recordNextMatchTo(const std::string& path) { recording.nextMatchPath = path; }

// Decides once per launch whether the match is recorded. A path from recordNextMatchTo wins over
// the folder, and an empty path is what later tells writeRecording to use the folder.
void matchLaunching(const LaunchPoint& at) {
    inMatch = true;
    // Set before the early returns, since a watched match needs its frame count too for the
    // checksums to fall on the same frames.
    launchFlip = flipCount();
    if (watch.active || recording.active) return;
    if (!recording.everyMatch && recording.nextMatchPath.empty()) return;
    recording.active = true;
    recording.path = recording.nextMatchPath;
    // The path serves one match; the next one goes to the folder, or is not recorded unless every
    // match is.
    recording.nextMatchPath.clear();
    // A fresh ReplayFile drops the frames and level checksum of the recording before. The new
    // checksum comes in matchLevelLoaded and the frames in writeRecording.
    recording.replay = ReplayFile{};
    recording.replay.formatVersion = REPLAY_FORMAT_VERSION;
    recording.replay.programVersion = TOMUVAKI_VERSION;
    recording.replay.launchPoint = at;
    recording.replay.values = takeReplayValues();
    setJournalFrameHook(takeStateChecksum);
    startJournalRecording();
    recording.replay.start = journalRecordingStart();
}

void matchLevelLoaded() {
    // A recording that ends before this call keeps the level checksum 0 it was given at the
    // launch.
    const uint32_t checksum = levelPixelsChecksum();
    if (recording.active) recording.replay.levelChecksum = checksum;
    if (!watch.active || checksum == watch.levelChecksum) return;
    std::fprintf(stderr, "tomuvaki: %s: the level picture is not the one the match was played on\n", watch.name.c_str());
    endWatching(REPLAY_BAD_EXIT);
}

void matchCeremonyEnded() {
    inMatch = false;
    if (recording.active) writeRecording();
    if (!watch.active) return;
    // Journal left over when the ceremony ends means the match took a shorter course than the
    // recorded one, so it counts as a desync. watchDesynced exits, so the successful ending below
    // is reached only with the journal used up.
    if (!journalPlaybackAtEnd()) watchDesynced(journalFrameNumber(), -1);
    endWatching(0);
}

void finishReplays() {
    if (recording.active) writeRecording();
}

// The difference of two flip counts: launched at flip 500, the match is at frame 40 when flipCount
// gives 540.
uint32_t matchFrame() { return inMatch ? flipCount() - launchFlip : 0; }

// ---- files

std::string replayFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    // An empty variable counts as unset. With no HOME either, the folder lies under the working
    // directory.
    if (data && *data) base = data;
    else if (const char* home = std::getenv("HOME")) base = std::filesystem::path(home) / ".local" / "share";
    else base = ".";
    return (base / "tomuvaki" / "replays").string();
}

// The order of the fields is the format: decodeReplay reads them back in the same sequence with no
// tags between them, so a change here needs the same change there and a new format version.
std::vector<uint8_t> encodeReplay(const ReplayFile& replay) {
    std::vector<uint8_t> out;
    appendBytes(out, REPLAY_MAGIC, sizeof REPLAY_MAGIC);
    appendVarint(out, replay.formatVersion);
    appendText(out, replay.programVersion);
    appendVarint(out, replay.levelChecksum);
    appendVarint(out, uint64_t(replay.launchPoint.endTest));
    appendVarint(out, uint64_t(replay.launchPoint.player));
    appendVarint(out, replay.values.size());
    for (const ReplayValue& v : replay.values) {
        appendText(out, v.name);
        appendVarint(out, v.bytes.size());
        appendBytes(out, v.bytes.data(), v.bytes.size());
    }
    encodeJournalStart(replay.start, out);
    // The frames are encoded against the start's clock, so the start has to come before them in
    // the file for the decoder to know that clock.
    encodeJournalFrames(replay.frames, replay.start.clock, out);
    return out;
}

// Fills the replay as it reads, so after a false return it may hold some fields of the refused
// file and must not be used.
bool decodeReplay(const uint8_t* data, size_t size, ReplayFile& replay, std::string& error) {
    if (size > MAX_REPLAY_BYTES) return fail(error, "it is too large to be a replay");
    ByteReader in{data, size};
    const uint8_t* magic = nullptr;
    if (!in.bytes(sizeof REPLAY_MAGIC, magic) || std::memcmp(magic, REPLAY_MAGIC, sizeof REPLAY_MAGIC) != 0)
        return fail(error, "it is not a replay file");
    uint64_t format = 0;
    if (!in.varint(format)) return fail(error, "it is cut short");
    if (format != REPLAY_FORMAT_VERSION)
        return fail(error, "it is a replay of format " + std::to_string(format) + "; this program reads format " +
                               std::to_string(REPLAY_FORMAT_VERSION));
    replay.formatVersion = uint32_t(format);
    if (!readText(in, MAX_NAME_BYTES, replay.programVersion)) return fail(error, "it is cut short");
    // The versions must match exactly, because the values are raw bytes in the program's own
    // memory layout.
    if (replay.programVersion != TOMUVAKI_VERSION)
        return fail(error, "it was recorded by tomuvaki " + replay.programVersion + "; this is tomuvaki " +
                               TOMUVAKI_VERSION);
    uint64_t checksum = 0;
    if (!in.varint(checksum) || checksum > UINT32_MAX) return fail(error, "it is cut short");
    replay.levelChecksum = uint32_t(checksum);
    uint64_t endTest = 0, player = 0;
    // An end test from 1 to 3 needs a player from 1 to MAX_PLAYERS: (2, 0) is refused, while (0,
    // 0), the first menus, is accepted.
    if (!in.varint(endTest) || endTest > LAST_END_TEST || !in.varint(player) || player > MAX_PLAYERS ||
        (endTest != 0 && player == 0))
        return fail(error, "its launch point is malformed");
    replay.launchPoint = {int(endTest), int(player)};
    // The || keeps the order: decodeJournalStart has filled in replay.start.clock by the time
    // decodeJournalFrames is given it.
    if (!decodeValues(in, replay.values, error) || !decodeJournalStart(in, replay.start, error) ||
        !decodeJournalFrames(in, replay.start.clock, replay.frames, error))
        return false;
    if (in.at != in.size) return fail(error, "it goes on after its journal");
    return true;
}

bool readReplayFile(const std::string& path, ReplayFile& replay, std::string& error) {
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) return fail(error, path + ": is a folder, not a replay file");
    if (!std::filesystem::is_regular_file(path, ignored)) return fail(error, path + ": no such replay file");
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes;
    char chunk[65536];
    // Reading stops within one chunk past the limit, which bounds the memory used and still leaves
    // enough bytes for decodeReplay to refuse the file as too large.
    while (in && bytes.size() <= MAX_REPLAY_BYTES) {
        in.read(chunk, sizeof chunk);
        // The last read usually comes up short and sets the fail state, but gcount still tells how
        // many bytes arrived, so the tail is kept.
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    }
    if (in.bad()) return fail(error, path + ": cannot be read");
    if (!decodeReplay(bytes.data(), bytes.size(), replay, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// Every registered value: what no launch resets (velocities, fire cooldowns, animation holds,
// the pools, the mouse, the front end's own state) comes along with the settings and the set-up.
std::vector<ReplayValue> takeReplayValues() {
    std::vector<ReplayValue> values;
    for (const RegisteredValue& v : registeredValues()) {
        const uint8_t* bytes = static_cast<const uint8_t*>(v.address);
        // Copies the bytes as they lie in memory, in registry order; putReplayValues compares by
        // position and depends on that order.
        values.push_back({v.name, std::vector<uint8_t>(bytes, bytes + v.bytes)});
    }
    return values;
}

bool putReplayValues(const std::vector<ReplayValue>& values, std::string& error) {
    const std::span<const RegisteredValue> registered = registeredValues();
    if (values.size() != registered.size()) return fail(error, "its values are not the ones this program keeps");
    // All names and sizes are checked before the first byte is copied, so a refused replay leaves
    // the game's values untouched.
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i].name != registered[i].name || values[i].bytes.size() != registered[i].bytes)
            return fail(error, "its value " + values[i].name + " is not the one this program keeps");
    for (size_t i = 0; i < values.size(); ++i) std::memcpy(registered[i].address, values[i].bytes.data(), registered[i].bytes);
    return true;
}

// ---- watching

bool startWatching(const ReplayFile& replay, const std::string& name, std::string& error) {
    // Done first, so that on failure no watching is marked active and no hook is set.
    if (!putReplayValues(replay.values, error)) {
        error = name + ": " + error;
        return false;
    }
    watch.active = true;
    watch.name = name;
    watch.levelChecksum = replay.levelChecksum;
    setJournalEndHook(watchEnded);
    setJournalDesyncHook(watchDesynced);
    // The same hook as in a recording, so both runs take checksums at the same match frames.
    setJournalFrameHook(takeStateChecksum);
    // The whole journal is queued before playback starts.
    for (const FrameRecord& frame : replay.frames) queueJournalFrame(frame);
    startJournalPlayback(replay.start, JournalClock::Recorded);
    return true;
}

bool watching() { return watch.active; }
