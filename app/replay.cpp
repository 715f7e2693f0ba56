// Match replays: the values a match starts from, the file around its journal, the replay folder,
// and the watching that ends the program when the replay does.
#include "app/replay.h"
#include "app/app.h"
#include "app/runner.h"
#include "frontend/frontend.h"
#include "game/pictures.h"
#include "game/settings.h"
#include "match/match.h"
#include "platform/backend.h"
#include "platform/display.h"
#include "platform/savefile.h"
#include "weapons/weapons.h"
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
constexpr uint32_t REPLAY_FORMAT_VERSION = 1;
constexpr size_t MAX_REPLAY_BYTES = 64u << 20;
constexpr size_t MAX_NAME_BYTES = 64;
constexpr size_t MAX_VALUE_BYTES = 1u << 20;

// Every value of the game that a match reads from the moment it is launched, wherever it was set:
// the settings and key tables, the set-up's choices, and the values no launch resets (velocities,
// fire cooldowns, animation holds, the pools, the mouse, the front end's own state, ...).
struct ValueAddress {
    const char* name;
    void* address;
    size_t size;
};
#define VALUE(v) ValueAddress{#v, &(v), sizeof(v)}
const ValueAddress gameValues[] = {
    // settings and keys
    VALUE(screenWidth), VALUE(screenHeight), VALUE(killLimit), VALUE(timeLimitMinutes), VALUE(rainEnabled),
    VALUE(healthMultiplier), VALUE(itemAmount), VALUE(wallsWear), VALUE(surprisesEnabled), VALUE(gameSpeedSetting),
    VALUE(keyUp), VALUE(keyDown), VALUE(keyLeft), VALUE(keyRight), VALUE(keyJump), VALUE(keyWeaponChange),
    VALUE(keyFire), VALUE(keyRope), VALUE(keySpareA), VALUE(keySpareB), VALUE(menuActive),
    // the match set up
    VALUE(playerCount), VALUE(playerCharacter), VALUE(levelNumber),
    // the shell
    VALUE(appActive), VALUE(mouseX), VALUE(mouseY), VALUE(clickLatch), VALUE(clickTick), VALUE(quitRequested),
    VALUE(leaveMenu), VALUE(firstEntry), VALUE(quitReceived),
    // the front end
    VALUE(snowX), VALUE(snowY), VALUE(snowDriftX), VALUE(snowSpeed), VALUE(snowSize), VALUE(displayGaveUp),
    VALUE(keysPlayer), VALUE(keyWaiting), VALUE(settingsRecord), VALUE(gallerySelection), VALUE(setupStage),
    VALUE(setupPlayer), VALUE(setupChosen), VALUE(setupInFlight), VALUE(setupFlightCounter), VALUE(setupVelX),
    VALUE(setupVelY), VALUE(resultsPhase), VALUE(resultsRank), VALUE(walkerX), VALUE(walkerY), VALUE(walkerVelY),
    VALUE(walkerState), VALUE(spectatorX), VALUE(spectatorY), VALUE(spectatorCharacter), VALUE(spectatorFrame),
    VALUE(spectatorNextChange), VALUE(thrownKind), VALUE(thrownX), VALUE(thrownY), VALUE(thrownVelX),
    VALUE(thrownVelY),
    // the players
    VALUE(playerX), VALUE(playerY), VALUE(playerVelX), VALUE(playerVelY), VALUE(playerHealth), VALUE(playerKills),
    VALUE(playerDeathTimer), VALUE(playerFireCooldown), VALUE(playerPowerTimer), VALUE(playerJumpFactor),
    VALUE(playerAimAngle), VALUE(playerFacing), VALUE(playerWeaponSlot), VALUE(playerAmmo), VALUE(playerFirePose),
    VALUE(playerAnimFrame), VALUE(playerAnimHold), VALUE(playerStepDirection), VALUE(playerStepX),
    VALUE(aimMarkerX), VALUE(aimMarkerY), VALUE(cameraX), VALUE(cameraY), VALUE(otherPlayerA), VALUE(otherPlayerB),
    VALUE(otherPlayerC), VALUE(ropeAttached), VALUE(ropeLength), VALUE(ropeHookX), VALUE(ropeHookY),
    VALUE(ropeKeyArmed), VALUE(ropeKeyWasUp), VALUE(weaponChangeHeld), VALUE(weaponCyclePosition),
    // the match
    VALUE(levelWidth), VALUE(levelHeight), VALUE(levelAirColour), VALUE(speedFactor), VALUE(previousSpeedFactor),
    VALUE(matchEndTick), VALUE(ghostTimer), VALUE(ghostX), VALUE(ghostY), VALUE(ghostCharacter),
    VALUE(timingFrameCount), VALUE(frameTick), VALUE(lastTimingTick), VALUE(lastPeriodicTick), VALUE(currentPlayer),
    VALUE(viewportLeft), VALUE(viewportTop), VALUE(viewportHeight),
    // the weapons
    VALUE(characterRunSpeed), VALUE(characterJumpStrength), VALUE(characterBaseHealth), VALUE(characterWeaponKind),
    VALUE(characterAmmoIndex), VALUE(characterFireDelay), VALUE(kindLaunchSpeed), VALUE(kindHitDamage), VALUE(spriteCell),
    VALUE(ghostCell),
    VALUE(matchGameSpeed), VALUE(gameSpeedScale), VALUE(projectileKind), VALUE(projectileX), VALUE(projectileY),
    VALUE(projectileVelX), VALUE(projectileVelY), VALUE(projectileFrame), VALUE(projectileOwner),
    VALUE(projectileTimer), VALUE(spawningProjectile), VALUE(itemKind), VALUE(itemX), VALUE(itemY), VALUE(itemVelX),
    VALUE(itemVelY),
};
#undef VALUE

// ---- what this run does with matches

struct Recording {
    bool everyMatch = false;
    std::string nextMatchPath;        // empty: the folder (when every match is recorded)
    bool active = false;
    std::string path;                 // where the match being recorded goes; empty: the folder
    ReplayFile replay;
};
Recording recording;

struct Watching {
    bool active = false;
    std::string name;
    uint32_t levelChecksum = 0;
};
Watching watch;

bool inMatch;
uint32_t launchFlip;

uint32_t levelPictureChecksum() {   // FNV-1a over the size and the pixels
    uint32_t h = 2166136261u;
    auto mix = [&h](uint8_t b) { h = (h ^ b) * 16777619u; };
    if (!levelSurface || !levelSurface->pixels) return h;
    for (int shift = 0; shift < 32; shift += 8) {
        mix(uint8_t(levelSurface->width >> shift));
        mix(uint8_t(levelSurface->height >> shift));
    }
    for (int y = 0; y < levelSurface->height; ++y)
        for (int x = 0; x < levelSurface->width; ++x) mix(levelSurface->pixels[y * levelSurface->pitch + x]);
    return h;
}

std::string timeStampedName(const std::filesystem::path& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H%M%S", &local);
    std::string name = std::string(stamp) + ".replay";
    for (int n = 2; std::filesystem::exists(folder / name); ++n) name = std::string(stamp) + "-" + std::to_string(n) + ".replay";
    return (folder / name).string();
}

// Only names this program gives are ever deleted, oldest first (the names sort by time).
void pruneReplayFolder(const std::filesystem::path& folder) {
    static const std::regex ours(R"(\d{4}-\d{2}-\d{2}_\d{6}(-\d+)?\.replay)");
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && std::regex_match(entry.path().filename().string(), ours))
            found.push_back(entry.path());
    if (found.size() <= size_t(REPLAYS_KEPT)) return;
    std::sort(found.begin(), found.end());
    for (size_t i = 0; i + size_t(REPLAYS_KEPT) < found.size(); ++i) std::filesystem::remove(found[i], error);
}

void writeRecording() {
    recording.active = false;
    recording.replay.frames = stopJournalRecording();
    std::string path = recording.path;
    const bool toFolder = path.empty();
    if (toFolder) {
        std::error_code error;
        std::filesystem::create_directories(replayFolder(), error);
        path = timeStampedName(replayFolder());
    }
    std::string why;
    if (!replaceFileSafely(path, encodeReplay(recording.replay), why)) {
        std::fprintf(stderr, "tomuvaki: the replay could not be written to %s: %s\n", path.c_str(), why.c_str());
        return;
    }
    if (toFolder) pruneReplayFolder(replayFolder());
}

[[noreturn]] void endWatching(int exitCode) {
    finishRunner();
    stopBackend();
    std::exit(exitCode);
}

void watchEnded(bool) { endWatching(0); }

// The parts of the state checksum, as the frames store them.
const char* const checksumParts[] = {"players", "pool", "items", "level", "random"};

void watchDesynced(uint32_t frame, int part) {
    const bool named = part >= 0 && part < int(std::size(checksumParts));
    std::fprintf(stderr, "tomuvaki: replay desynced at frame %u (%s)\n", frame,
                 named ? checksumParts[part] : "the program's calls went out of step with its journal");
    endWatching(REPLAY_DESYNC_EXIT);
}

// ---- the file's parts

void appendBytes(std::vector<uint8_t>& out, const void* data, size_t size) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

void appendText(std::vector<uint8_t>& out, const std::string& text) {
    appendVarint(out, text.size());
    appendBytes(out, text.data(), text.size());
}

bool readText(ByteReader& in, size_t limit, std::string& text) {
    uint64_t size = 0;
    const uint8_t* bytes = nullptr;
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
    if (!in.varint(count) || count > std::size(gameValues)) return fail(error, "its list of values is malformed");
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

void matchLaunching() {
    inMatch = true;
    launchFlip = flipCount();
    if (watch.active || recording.active) return;
    if (!recording.everyMatch && recording.nextMatchPath.empty()) return;
    recording.active = true;
    recording.path = recording.nextMatchPath;
    recording.nextMatchPath.clear();
    recording.replay = ReplayFile{};
    recording.replay.formatVersion = REPLAY_FORMAT_VERSION;
    recording.replay.programVersion = TOMUVAKI_VERSION;
    recording.replay.values = takeReplayValues();
    startJournalRecording();
    recording.replay.start = journalRecordingStart();
}

void matchLevelLoaded() {
    const uint32_t checksum = levelPictureChecksum();
    if (recording.active) recording.replay.levelChecksum = checksum;
    if (!watch.active || checksum == watch.levelChecksum) return;
    std::fprintf(stderr, "tomuvaki: %s: the level picture is not the one the match was played on\n", watch.name.c_str());
    endWatching(REPLAY_BAD_EXIT);
}

void matchCeremonyEnded() {
    inMatch = false;
    if (recording.active) writeRecording();
    if (!watch.active) return;
    if (!journalPlaybackAtEnd()) watchDesynced(journalFrameNumber(), -1);
    endWatching(0);
}

void finishReplays() {
    if (recording.active) writeRecording();
}

uint32_t matchFrame() { return inMatch ? flipCount() - launchFlip : 0; }

// ---- files

std::string replayFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (data && *data) base = data;
    else if (const char* home = std::getenv("HOME")) base = std::filesystem::path(home) / ".local" / "share";
    else base = ".";
    return (base / "tomuvaki" / "replays").string();
}

std::vector<uint8_t> encodeReplay(const ReplayFile& replay) {
    std::vector<uint8_t> out;
    appendBytes(out, REPLAY_MAGIC, sizeof REPLAY_MAGIC);
    appendVarint(out, replay.formatVersion);
    appendText(out, replay.programVersion);
    appendVarint(out, replay.levelChecksum);
    appendVarint(out, replay.values.size());
    for (const ReplayValue& v : replay.values) {
        appendText(out, v.name);
        appendVarint(out, v.bytes.size());
        appendBytes(out, v.bytes.data(), v.bytes.size());
    }
    encodeJournalStart(replay.start, out);
    encodeJournalFrames(replay.frames, replay.start.clock, out);
    return out;
}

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
    if (replay.programVersion != TOMUVAKI_VERSION)
        return fail(error, "it was recorded by tomuvaki " + replay.programVersion + "; this is tomuvaki " +
                               TOMUVAKI_VERSION);
    uint64_t checksum = 0;
    if (!in.varint(checksum) || checksum > UINT32_MAX) return fail(error, "it is cut short");
    replay.levelChecksum = uint32_t(checksum);
    if (!decodeValues(in, replay.values, error) || !decodeJournalStart(in, replay.start, error) ||
        !decodeJournalFrames(in, replay.start.clock, replay.frames, error))
        return false;
    if (in.at != in.size) return fail(error, "it goes on after its journal");
    return true;
}

bool readReplayFile(const std::string& path, ReplayFile& replay, std::string& error) {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored)) return fail(error, path + ": no such replay file");
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes;
    char chunk[65536];
    while (in && bytes.size() <= MAX_REPLAY_BYTES) {
        in.read(chunk, sizeof chunk);
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    }
    if (in.bad()) return fail(error, path + ": cannot be read");
    if (!decodeReplay(bytes.data(), bytes.size(), replay, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

std::vector<ReplayValue> takeReplayValues() {
    std::vector<ReplayValue> values;
    for (const ValueAddress& v : gameValues) {
        const uint8_t* bytes = static_cast<const uint8_t*>(v.address);
        values.push_back({v.name, std::vector<uint8_t>(bytes, bytes + v.size)});
    }
    return values;
}

bool putReplayValues(const std::vector<ReplayValue>& values, std::string& error) {
    if (values.size() != std::size(gameValues)) return fail(error, "its values are not the ones this program keeps");
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i].name != gameValues[i].name || values[i].bytes.size() != gameValues[i].size)
            return fail(error, "its value " + values[i].name + " is not the one this program keeps");
    for (size_t i = 0; i < values.size(); ++i) std::memcpy(gameValues[i].address, values[i].bytes.data(), gameValues[i].size);
    return true;
}

// ---- watching

bool startWatching(const ReplayFile& replay, const std::string& name, std::string& error) {
    if (!putReplayValues(replay.values, error)) {
        error = name + ": " + error;
        return false;
    }
    watch.active = true;
    watch.name = name;
    watch.levelChecksum = replay.levelChecksum;
    setJournalEndHook(watchEnded);
    setJournalDesyncHook(watchDesynced);
    for (const FrameRecord& frame : replay.frames) queueJournalFrame(frame);
    startJournalPlayback(replay.start, JournalClock::Recorded);
    return true;
}

bool watching() { return watch.active; }
