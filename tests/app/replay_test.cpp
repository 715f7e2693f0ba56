// Match replays: a recorded match played back shows the same state at the same match frames, a
// changed key is a desync at its frame, bad files are refused with one line, and the header
// round-trips.
#include "../support/game_run.h"
#include "../support/script.h"
#include "app/replay.h"
#include "game/settings.h"
#include "match/state.h"
#include "platform/messages.h"
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A 4-player match on level 2: everyone runs, jumps, fires and ropes, then Escape ends it and a
// click in the corner ends the ceremony.
struct FourPlayerMatch {
    // Every key below is scripted at an offset from `start`, the value setUpMatch hands back, so a
    // longer or shorter menu walk shifts the whole match without changing its shape.
    Script script;
    int start = 0;
    FourPlayerMatch() {
        script.record(1, "match");
        start = setUpMatch(script, {1, 2, 3, 4}, 2);
        const int s = start;
        // Four keys go down in the same flip and stay down for 40 flips, from s + 20 to s + 60.
        // The dumps at 25 and 55 fall inside that stretch, so they catch the players while the
        // keys are held.
        script.keyDown(s + 20, 0xCD).keyDown(s + 20, 0x1F).keyDown(s + 20, 0x24).keyDown(s + 20, 0x4B);
        script.keyDown(s + 45, 0x36).keyUp(s + 47, 0x36).keyDown(s + 50, 0x0F).keyUp(s + 52, 0x0F);
        script.keyUp(s + 60, 0xCD).keyUp(s + 60, 0x1F).keyUp(s + 60, 0x24).keyUp(s + 60, 0x4B);
        script.keyDown(s + 70, 0x9D).keyDown(s + 70, 0x10).keyDown(s + 70, 0x16).keyDown(s + 70, 0x9C);
        script.keyUp(s + 72, 0x9D).keyUp(s + 72, 0x10).keyUp(s + 72, 0x16).keyUp(s + 72, 0x9C);
        script.keyDown(s + 90, 0xC8).keyUp(s + 110, 0xC8).key(s + 112, 0x34).key(s + 120, 0x1E);
        // The key stays down for 70 flips. The weapon change at 150 and the dump at 160 both fall
        // inside that time, and the dump at 230 comes 30 flips after the release.
        script.keyDown(s + 130, 0x9D).keyUp(s + 200, 0x9D);   // player 1 fires and fires
        script.keyDown(s + 150, 0x35).keyUp(s + 152, 0x35);   // and changes weapon
        // The number in a dump's name is its flip offset from `start`, not its match frame.
        // dumpNames builds the same names from the same list, so a flip added to dumpFlips is
        // recorded and compared without further edits.
        for (int f : dumpFlips()) script.dump(s + f, "at" + std::to_string(f));
        script.key(s + 260, 0x01);                            // Escape: the ceremony
        // Taken 70 flips after Escape and 70 before the click, so that the ceremony is on the
        // screen when it is dumped.
        script.dump(s + 330, "ceremony");
        script.click(s + 400, 5, 5);                          // the corner ends it
        script.quit(s + 450);
    }
    // Static, so that dumpNames can read the list without building a whole match script.
    static std::vector<int> dumpFlips() { return {25, 55, 100, 160, 230}; }
};

// The stream is a temporary that is closed at the end of the statement, so the bytes are on disk
// before a program started afterwards opens the file. An empty vector leaves an empty file, which
// is one of the refused cases.
void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A replay watched headless with a script of dumps; the file is copied into the run's folder.
struct Watch {
    // The constructor does the whole run: it writes the inputs, waits for the program to end and
    // reads its log. A finished Watch therefore already has its exit code, log and output files to
    // look at.
    Watch(const std::vector<uint8_t>& replay, const std::string& script) : folder(freshTestDirectory("tomuvaki-watch-")) {
        writeBytes(folder / "watched.replay", replay);
        writeRunInputs(folder, script, nullptr);
        // The command changes into the folder first, so the relative names of the replay, script,
        // output folder and log all resolve there. Both output streams go to run.log, which lets
        // the tests count every line the program printed.
        const std::string command = "cd '" + folder.string() + "' && SDL_AUDIODRIVER=dummy '" TOMUVAKI_BINARY
                                    "' --headless --replay watched.replay --script script.txt --out out --data '"
                                    TOMUVAKI_DATA_DIR "' > run.log 2>&1";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not an exit code, so the code is taken out only after
        // a normal exit. Otherwise -1 stays, which equals none of the codes the tests expect.
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(folder / "run.log");
        log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ~Watch() { removeUnlessFailed(folder, "watch"); }
    // A file that cannot be opened gives an empty vector and reports no failure by itself.
    std::vector<uint8_t> bytes(const std::string& file) const {
        std::ifstream in(folder / file, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    nlohmann::json dump(const std::string& name) const {
        std::ifstream in(folder / "out" / (name + ".json"));
        if (!in) {
            // ADD_FAILURE rather than an ASSERT, because googletest's fatal assertions return
            // without a value and cannot stand in a function that returns one.
            ADD_FAILURE() << "no dump " << name << " in " << folder;
            return nlohmann::json::object();
        }
        return nlohmann::json::parse(in);
    }
    fs::path folder;
    int exitCode = -1;
    std::string log;
};

// A script that dumps at the match frames the recording's dumps were taken at.
std::string dumpsAtMatchFrames(const GameRun& run, const std::vector<std::string>& names) {
    Script s;
    // A recording's script counts program flips, while a script run with a replay counts match
    // frames. Each recorded dump is therefore asked for its own matchFrame, and the playback dumps
    // there under the same name, which pairs the files for comparison.
    for (const std::string& name : names) s.dump(int(run.dump(name)["matchFrame"]), name);
    return s.str();
}

std::vector<std::string> dumpNames() {
    std::vector<std::string> names;
    for (int f : FourPlayerMatch::dumpFlips()) names.push_back("at" + std::to_string(f));
    names.push_back("ceremony");
    return names;
}

TEST(Replay, AFourPlayerMatchPlaysBackAsItWasPlayed) {
    FourPlayerMatch match;
    GameRun recorded(match.script.str());
    ASSERT_EQ(recorded.exitCode, 0) << recorded.log();
    // The name given to record becomes the file's name in the output folder, with .replay added.
    ASSERT_TRUE(fs::exists(recorded.directory / "out" / "match.replay")) << recorded.log();
    // These checks make sure that the recording really reached a 4-player match and its ceremony.
    // A run stuck in the menus could otherwise play back equal to itself and prove nothing.
    const nlohmann::json first = recorded.dump("at25");
    EXPECT_EQ(first["screen"], "match");
    EXPECT_EQ(first["playerCount"], 4);
    EXPECT_GT(int(first["matchFrame"]), 25);   // the launch is a few flips before the match's first frame
    EXPECT_EQ(recorded.dump("ceremony")["screen"], "results");

    Watch watch(recorded.bytes("out/match.replay"), dumpsAtMatchFrames(recorded, dumpNames()));
    EXPECT_EQ(watch.exitCode, 0) << watch.log;
    for (const std::string& name : dumpNames()) {
        const nlohmann::json played = watch.dump(name), original = recorded.dump(name);
        // The loop walks the keys of the original only, so a key that just the playback has would
        // slip through; the size comparison after it catches that. The flip and tick counters are
        // among the keys, so they must agree too.
        for (const auto& [key, value] : original.items()) EXPECT_EQ(played[key], value) << name << ": " << key;
        EXPECT_EQ(played.size(), original.size()) << name;
        // The pictures are compared as whole files, byte for byte, so a single differing pixel
        // fails the test even where the dumped state agrees.
        EXPECT_EQ(watch.bytes("out/" + name + ".png"), recorded.bytes("out/" + name + ".png")) << name << "'s screen";
    }
}

// The journal's one recorded key change that a frame's inputs hold at its flip: its frame and place.
struct KeyChange { size_t frame, entry; };
// Frames are searched in order, and the entries within a frame in order, so the result is the
// earliest press. An index of 1 marks the key going down; entries for its release are passed over.
KeyChange firstKeyDown(const ReplayFile& replay, uint8_t code) {
    for (size_t f = 0; f < replay.frames.size(); ++f)
        for (size_t e = 0; e < replay.frames[f].entries.size(); ++e) {
            const JournalEntry& entry = replay.frames[f].entries[e];
            if (entry.kind == JournalEntryKind::Key && entry.value == code && entry.index == 1) return {f, e};
        }
    ADD_FAILURE() << "no key " << int(code) << " pressed in the journal";
    // Frame 0, entry 0 is also a place a key could really be found at, so it is the failure
    // reported above that tells a missing key apart.
    return {0, 0};
}

TEST(Replay, OneChangedByteOfAKeyIsADesyncAtTheFirstCheckAfterIt) {
    FourPlayerMatch match;
    GameRun recorded(match.script.str());
    ASSERT_EQ(recorded.exitCode, 0) << recorded.log();
    const std::vector<uint8_t> original = recorded.bytes("out/match.replay");
    ReplayFile replay;
    std::string error;
    ASSERT_TRUE(decodeReplay(original.data(), original.size(), replay, error)) << error;

    // Player 1's Right arrow (0xCD) becomes his Left arrow (0xCB) where he first presses it.
    const KeyChange change = firstKeyDown(replay, 0xCD);
    // Only the key code is replaced; the entry keeps its kind, its index and its place in the
    // frame.
    replay.frames[change.frame].entries[change.entry].value = 0xCB;
    const std::vector<uint8_t> changed = encodeReplay(replay);
    // Fatal, because the loop below indexes both vectors by the original's size.
    ASSERT_EQ(changed.size(), original.size());
    size_t differing = 0;
    // Each comparison adds 0 or 1, so the sum is the number of differing bytes. A sum of 1 also
    // shows that decoding and encoding again reproduces the rest of the file exactly, so the
    // desync can come from this key alone.
    for (size_t i = 0; i < original.size(); ++i) differing += original[i] != changed[i];
    EXPECT_EQ(differing, 1u);

    Watch watch(changed, "");
    // Exit code 4 stands for a desync, apart from the 2 of a refused file. The empty script asks
    // for no dumps, as only the exit code and the log matter here.
    EXPECT_EQ(watch.exitCode, 4) << watch.log;
    // The state is checked every 40 frames: the first check after the key's frame tells.
    const size_t expected = (change.frame / 40 + 1) * 40;
    // With the press at frame 37, 37 / 40 + 1 is 1 and the check at 40 is expected. With the press
    // at frame 40 itself the result is 80, not 40. The word in brackets names the part of the
    // state that differed.
    EXPECT_NE(watch.log.find("replay desynced at frame " + std::to_string(expected) + " (players)"), std::string::npos)
        << watch.log;

    // The control: the untouched recording goes through the same command and must end with 0, so
    // the failure above is due to the changed byte and not to the way the replay is run.
    Watch unchanged(original, "");
    EXPECT_EQ(unchanged.exitCode, 0) << unchanged.log;
}

// A second match starts from what the first left: velocities, fire cooldowns, animation holds.
TEST(Replay, ASecondMatchPlaysBackFromWhatTheFirstLeft) {
    Script s;
    const int first = setUpMatch(s, {2, 3}, 1);
    s.keyDown(first + 20, 0xCD).keyDown(first + 20, 0x1F);
    s.keyDown(first + 50, 0x9D).keyDown(first + 50, 0x10);   // still firing and running when Escape comes
    s.key(first + 60, 0x01);
    s.click(first + 100, 5, 5);
    // The keys come up only after the click has ended the ceremony, so the first match never sees
    // them released, yet they are up again before the recording starts at first + 120.
    s.keyUp(first + 110, 0xCD).keyUp(first + 110, 0x1F).keyUp(first + 110, 0x9D).keyUp(first + 110, 0x10);
    // Only the second match is recorded. The playback never runs the first one, so whatever that
    // left behind has to come out of the replay file itself.
    s.record(first + 120, "second");
    const int second = setUpMatch(s, {1, 2}, 3, first + 130);
    s.keyDown(second + 10, 0xCB).keyUp(second + 30, 0xCB);
    // The dump at 15 falls while the key is held, from 10 to 30, and the one at 45 after its
    // release.
    s.dump(second + 2, "launched").dump(second + 15, "running").dump(second + 45, "later");
    s.key(second + 60, 0x01);
    s.click(second + 100, 5, 5);
    s.quit(second + 140);
    GameRun recorded(s.str());
    ASSERT_EQ(recorded.exitCode, 0) << recorded.log();
    const nlohmann::json launched = recorded.dump("launched");
    ASSERT_EQ(launched["screen"], "match");
    // The first match was on level 1, so level 3 shows that the dumps belong to the second. The
    // cooldown sum that follows must be above zero, or nothing would be left over for the replay
    // to carry.
    EXPECT_EQ(launched["levelNumber"], 3);
    // The first match's last shot is still cooling down when the second is launched.
    EXPECT_GT(int(recorded.dump("running")["playerFireCooldown"][1]) + int(launched["playerFireCooldown"][1]) +
                  int(launched["playerFireCooldown"][2]),
              0);

    Watch watch(recorded.bytes("out/second.replay"), dumpsAtMatchFrames(recorded, {"launched", "running", "later"}));
    EXPECT_EQ(watch.exitCode, 0) << watch.log;
    for (const std::string name : {"launched", "running", "later"}) {
        const nlohmann::json played = watch.dump(name), original = recorded.dump(name);
        for (const auto& [key, value] : original.items()) EXPECT_EQ(played[key], value) << name << ": " << key;
    }
}

TEST(Replay, TheHeaderRoundTrips) {
    // Values other than zero, at a different index in each array, so that a value that is lost or
    // lands in a neighbour's place shows up after the round trip. takeReplayValues below reads
    // them from these globals.
    killLimit = 9;
    playerVelX[1] = 3.25;
    playerFireCooldown[2] = 7;
    ropeKeyArmed[3] = 1;
    ReplayFile replay;
    replay.formatVersion = 1;
    replay.programVersion = TOMUVAKI_VERSION;
    // All four bytes differ and the top bit is set, so a wrong byte order or a sign extension
    // would change the number. The random state below is chosen the same way.
    replay.levelChecksum = 0x89ABCDEF;
    replay.values = takeReplayValues();
    replay.start.flips = 181;
    replay.start.clock = 104525;
    replay.start.randomState = 0xFEDCBA98;
    replay.start.idlePeeks = 12;
    replay.start.keyMatrix.assign(256, 0);
    replay.start.keyMatrix[0x1C] = 0x80;
    replay.start.sourceMatrix.assign(256, 0);
    replay.start.keyboardFlags = 0x17;
    // WM_MOUSEMOVE packs x into the low 16 bits and y into the high ones: 100 | (200 << 16) is
    // 13107300, the point (100, 200).
    replay.start.messages = {{WM_MOUSEMOVE, 0, 100 | (200 << 16)}};
    // The shift binds tighter than the or, so the second value is 16388 | 2 = 16390, which needs
    // more than one byte; the first is plain zero.
    replay.start.effects = {0, 4097 << 2 | 2};
    // Frame 0 is left as it was created, so a frame without entries has to survive the round trip
    // beside a filled one.
    replay.frames.resize(2);
    replay.frames[1].entries = {{JournalEntryKind::Ticks, 104530, 3}};
    replay.frames[1].checksum = {1, 2, 3, 4, 5, 6};
    const std::vector<uint8_t> bytes = encodeReplay(replay);
    ReplayFile read;
    std::string error;
    ASSERT_TRUE(decodeReplay(bytes.data(), bytes.size(), read, error)) << error;
    EXPECT_EQ(read, replay);

    // Put back, the values are the game's again.
    killLimit = 0;
    playerVelX[1] = 0;
    playerFireCooldown[2] = 0;
    ropeKeyArmed[3] = 0;
    // The values come from the decoded file, not from the original struct, so this closes the
    // whole path from the globals through the bytes and back.
    ASSERT_TRUE(putReplayValues(read.values, error)) << error;
    EXPECT_EQ(killLimit, 9);
    EXPECT_EQ(playerVelX[1], 3.25);
    EXPECT_EQ(playerFireCooldown[2], 7);
    EXPECT_EQ(ropeKeyArmed[3], 1);

    // Values laid out otherwise than this program's are refused, and nothing is put.
    std::vector<ReplayValue> renamed = read.values, shortened = read.values;
    // One list has a wrong name and the other a value one byte too short. Both faults sit behind
    // entries that are still good, which a function that checks while it writes would already have
    // put.
    renamed[3].name = "somethingElse";
    shortened[5].bytes.pop_back();
    // Both lists still carry 9 for killLimit, so a 0 afterwards shows that it was not written.
    killLimit = 0;
    EXPECT_FALSE(putReplayValues(renamed, error));
    EXPECT_FALSE(putReplayValues(shortened, error));
    EXPECT_EQ(killLimit, 0);
}

// A replay to spoil: a short recorded match.
std::vector<uint8_t> shortReplay() {
    Script s;
    const int start = setUpMatch(s.record(1, "short"), {1, 2}, 1);
    s.key(start + 10, 0x01).click(start + 60, 5, 5).quit(start + 100);
    GameRun run(s.str());
    // If the run fails, the vector returned may be empty; the size check in the calling test then
    // stops it before anything is cut.
    EXPECT_EQ(run.exitCode, 0) << run.log();
    return run.bytes("out/short.replay");
}

// Decodes a good replay, swaps its two versions and encodes it again. Everything else stays valid,
// so a refusal can only be about the version.
std::vector<uint8_t> withVersions(uint8_t format, const std::string& program, const std::vector<uint8_t>& good) {
    ReplayFile replay;
    std::string error;
    EXPECT_TRUE(decodeReplay(good.data(), good.size(), replay, error)) << error;
    replay.formatVersion = format;
    replay.programVersion = program;
    return encodeReplay(replay);
}

TEST(Replay, BadFilesAreOneClearLineAndExitTwo) {
    const std::vector<uint8_t> good = shortReplay();
    ASSERT_GT(good.size(), 100u);
    // n must not exceed the size of `good`, as the end iterator is not checked. The assertion
    // above covers the fixed cut of 8, and the others are derived from the size.
    auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(n)); };
    std::vector<uint8_t> trailing = good, hugeCount = cut(8);
    trailing.push_back(0);
    const std::string text = "this is a text file, not a replay\n";
    // The cases follow the reading of a file: a wrong start is not a replay, a right start that
    // ends early is cut short, and bytes left at the end are refused too. For 1000 bytes the cuts
    // would keep 8, 250, 500 and 999.
    const struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* says;
    } cases[] = {
        {"an empty file", {}, "not a replay file"},
        {"a text file", std::vector<uint8_t>(text.begin(), text.end()), "not a replay file"},
        {"a picture", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13}, "not a replay file"},
        {"only the magic", cut(8), "cut short"},
        {"cut in its values", cut(good.size() / 4), "cut short"},
        {"cut in the middle", cut(good.size() / 2), "cut short"},
        {"one byte short", cut(good.size() - 1), "cut short"},
        {"a byte after the journal", trailing, "goes on after its journal"},
        {"another format", withVersions(9, TOMUVAKI_VERSION, good), "format 9"},
        {"another program version", withVersions(1, "0.9", good), "recorded by tomuvaki 0.9; this is tomuvaki " TOMUVAKI_VERSION},
    };
    for (const Case& c : cases) {
        Watch watch(c.bytes, "");
        EXPECT_EQ(watch.exitCode, 2) << c.what << ": " << watch.log;
        // Counting newlines holds the program to a single line of output, with no usage text or
        // second message after it.
        EXPECT_EQ(std::count(watch.log.begin(), watch.log.end(), '\n'), 1) << c.what << ": " << watch.log;
        EXPECT_EQ(watch.log.rfind("tomuvaki: watched.replay: ", 0), 0u) << c.what << ": " << watch.log;
        EXPECT_NE(watch.log.find(c.says), std::string::npos) << c.what << ": " << watch.log;
    }
}

// The replay folder itself is an easy thing to pass by mistake; it is named as a folder.
TEST(Replay, AFolderOrAMissingFileIsRefused) {
    struct { const char* path; const char* says; } cases[] = {
        {".", "tomuvaki: .: is a folder, not a replay file\n"},
        {"no-such.replay", "tomuvaki: no-such.replay: no such replay file\n"},
    };
    for (const auto& c : cases) {
        // The path goes straight onto the command line, because Watch always writes a real file
        // and so cannot pass a folder or a missing name.
        GameRun run(CommandLine{std::string("--headless --replay ") + c.path});
        EXPECT_EQ(run.exitCode, 2) << c.path;
        EXPECT_EQ(run.log(), c.says);
    }
}

TEST(Replay, AReplayThatCannotBeWrittenLeavesTheMatchPlaying) {
    Script s;
    const int start = setUpMatch(s, {1, 2}, 1);
    s.dump(start + 30, "playing").key(start + 40, 0x01).click(start + 90, 5, 5).quit(start + 120);
    std::ofstream script(fs::temp_directory_path() / "tomuvaki-unwritable-script.txt");
    script << s.str();
    // Closed by hand so that the text is on disk before the program reads it; the stream itself
    // lives until the end of the test.
    script.close();
    // Nothing creates no-such-folder, so the replay cannot be opened for writing, while the dumps
    // still go to the ordinary output folder.
    GameRun run(CommandLine{"--headless --script '" + (fs::temp_directory_path() / "tomuvaki-unwritable-script.txt").string() +
                            "' --out out --record no-such-folder/match.replay --data '" TOMUVAKI_DATA_DIR "'"});
    fs::remove(fs::temp_directory_path() / "tomuvaki-unwritable-script.txt");
    const std::string log = run.log();
    EXPECT_EQ(run.exitCode, 0) << log;
    // The dump at start + 30 shows that the match ran on, and the exit code that the program ended
    // normally; the failed recording costs one line in the log.
    EXPECT_TRUE(run.hasDump("playing"));
    EXPECT_NE(log.find("the replay could not be written to no-such-folder/match.replay"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}


// A match against a computer player, recorded: the journal carries its keys, so the replay plays
// back as it was played (without --bots) and the computer player moves in it just the same.
TEST(Replay, AMatchWithAComputerPlayerPlaysBackAsItWasPlayed) {
    Script s;
    s.record(1, "match");
    const int start = setUpMatch(s, {4, 2}, 1);
    const std::vector<std::string> names = {"early", "later", "last"};
    s.dump(start + 40, names[0]).dump(start + 160, names[1]).dump(start + 300, names[2]);
    // No movement keys are scripted for anyone, so a change in player 2's position can only come
    // from the computer player.
    s.key(start + 320, 0x01).click(start + 460, 5, 5).quit(start + 500);
    GameRun recorded(s.str(), nullptr, "--bots 1");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.log();
    const nlohmann::json early = recorded.dump("early"), last = recorded.dump("last");
    EXPECT_NE(early["playerX"][2], last["playerX"][2]);   // the computer player did play

    Watch watch(recorded.bytes("out/match.replay"), dumpsAtMatchFrames(recorded, names));
    EXPECT_EQ(watch.exitCode, 0) << watch.log;
    for (const std::string& name : names)
        for (const char* key : {"playerX", "playerY", "playerHealth", "playerAimAngle", "playerWeaponSlot", "projectiles"})
            EXPECT_EQ(watch.dump(name)[key], recorded.dump(name)[key]) << name << ": " << key;
}

}  // namespace
