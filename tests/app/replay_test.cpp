// Match replays: a recorded match played back shows the same state at the same match frames, a
// changed key is a desync at its frame, bad files are refused with one line, and the header
// round-trips.
#include "../support/game_run.h"
#include "../support/script.h"
#include "app/replay.h"
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A 4-player match on level 2: everyone runs, jumps, fires and ropes, then Escape ends it and a
// click in the corner ends the ceremony.
struct FourPlayerMatch {
    Script script;
    int start = 0;
    FourPlayerMatch() {
        script.record(1, "match");
        start = setUpMatch(script, {1, 2, 3, 4}, 2);
        const int s = start;
        script.keyDown(s + 20, 0xCD).keyDown(s + 20, 0x1F).keyDown(s + 20, 0x24).keyDown(s + 20, 0x4B);
        script.keyDown(s + 45, 0x36).keyUp(s + 47, 0x36).keyDown(s + 50, 0x0F).keyUp(s + 52, 0x0F);
        script.keyUp(s + 60, 0xCD).keyUp(s + 60, 0x1F).keyUp(s + 60, 0x24).keyUp(s + 60, 0x4B);
        script.keyDown(s + 70, 0x9D).keyDown(s + 70, 0x10).keyDown(s + 70, 0x16).keyDown(s + 70, 0x9C);
        script.keyUp(s + 72, 0x9D).keyUp(s + 72, 0x10).keyUp(s + 72, 0x16).keyUp(s + 72, 0x9C);
        script.keyDown(s + 90, 0xC8).keyUp(s + 110, 0xC8).key(s + 112, 0x34).key(s + 120, 0x1E);
        script.keyDown(s + 130, 0x9D).keyUp(s + 200, 0x9D);   // player 1 fires and fires
        script.keyDown(s + 150, 0x35).keyUp(s + 152, 0x35);   // and changes weapon
        for (int f : dumpFlips()) script.dump(s + f, "at" + std::to_string(f));
        script.key(s + 260, 0x01);                            // Escape: the ceremony
        script.dump(s + 330, "ceremony");
        script.click(s + 400, 5, 5);                          // the corner ends it
        script.quit(s + 450);
    }
    static std::vector<int> dumpFlips() { return {25, 55, 100, 160, 230}; }
};

// A replay watched headless with a script of dumps; the file is copied into the run's folder.
struct Watch {
    Watch(const fs::path& replay, const std::string& script) : folder(freshTestDirectory("tomuvaki-watch-")) {
        fs::copy_file(replay, folder / "watched.replay");
        std::ofstream(folder / "script.txt") << script;
        const std::string command = "cd '" + folder.string() + "' && SDL_AUDIODRIVER=dummy '" TOMUVAKI_BINARY
                                    "' --headless --replay watched.replay --script script.txt --out out --data '"
                                    TOMUVAKI_DATA_DIR "' > run.log 2>&1";
        const int status = std::system(command.c_str());
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(folder / "run.log");
        log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ~Watch() {
        if (::testing::Test::HasFailure()) {
            std::fprintf(stderr, "the watch is kept in %s\n", folder.c_str());
            return;
        }
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    std::vector<uint8_t> bytes(const std::string& file) const {
        std::ifstream in(folder / file, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    nlohmann::json dump(const std::string& name) const {
        std::ifstream in(folder / "out" / (name + ".json"));
        if (!in) {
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
    ASSERT_TRUE(fs::exists(recorded.directory / "out" / "match.replay")) << recorded.log();
    const nlohmann::json first = recorded.dump("at25");
    EXPECT_EQ(first["screen"], "match");
    EXPECT_EQ(first["playerCount"], 4);
    EXPECT_GT(int(first["matchFrame"]), 25);   // the launch is a few flips before the match's first frame
    EXPECT_EQ(recorded.dump("ceremony")["screen"], "results");

    Watch watch(recorded.directory / "out" / "match.replay", dumpsAtMatchFrames(recorded, dumpNames()));
    EXPECT_EQ(watch.exitCode, 0) << watch.log;
    for (const std::string& name : dumpNames()) {
        const nlohmann::json played = watch.dump(name), original = recorded.dump(name);
        for (const auto& [key, value] : original.items()) EXPECT_EQ(played[key], value) << name << ": " << key;
        EXPECT_EQ(played.size(), original.size()) << name;
        EXPECT_EQ(watch.bytes("out/" + name + ".png"), recorded.bytes("out/" + name + ".png")) << name << "'s screen";
    }
}

}  // namespace
