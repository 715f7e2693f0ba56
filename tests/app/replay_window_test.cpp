// A match played through the SDL backend (the dummy video driver, synthetic SDL events put into
// SDL's queue) is kept in the replay folder, and plays back headless as it was played.
#include "../support/directories.h"
#include "../support/script.h"
#include "app/app.h"
#include "app/replay.h"
#include "app/runner.h"
#include "frontend/frontend.h"
#include "platform/backends.h"
#include "platform/bitmap.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// SDL scancodes (USB usage numbers) of the keys played with.
constexpr int SDL_RIGHT = 79, SDL_LEFT_CTRL_OF_PLAYER_ONE = 228, SDL_ESCAPE = 41, SDL_S = 22;

// The match frames the window run is dumped at; the last one is in the ceremony.
const uint32_t dumpFrames[] = {15, 50, 90, 140};

// Plays one 2-player match through the menus by what the screen shows, so the real clock's pace
// does not matter: each screen gets its click when it has stood a few flips.
struct WindowPlayer {
    bool matchSeen = false;
    bool quitSent = false;
    uint32_t screenSince = 0;
    std::string lastScreen;

    void click(int x, int y) {
        pushSdlTestEvent(SdlTestEvent::MouseMove, x, y);
        pushSdlTestEvent(SdlTestEvent::LeftButton, x, y);
    }
    void click(const Rect& r) { click((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    void key(int scancode, bool down) { pushSdlTestEvent(down ? SdlTestEvent::KeyDown : SdlTestEvent::KeyUp, scancode); }

    void playMatch(uint32_t m) {
        if (m == 5) key(SDL_RIGHT, true), key(SDL_S, true);
        if (m == 40) key(SDL_RIGHT, false), key(SDL_S, false);
        if (m == 45) key(SDL_LEFT_CTRL_OF_PLAYER_ONE, true);
        if (m == 70) key(SDL_LEFT_CTRL_OF_PLAYER_ONE, false);
        if (m == 100) key(SDL_ESCAPE, true);
        if (m == 104) key(SDL_ESCAPE, false);
    }

    void afterFlip(uint32_t flips) {
        const std::string screen = currentScreenName();
        if (screen != lastScreen) {
            lastScreen = screen;
            screenSince = flips;
        }
        const uint32_t m = matchFrame();
        for (uint32_t f : dumpFrames)
            if (m == f) writeDump("at" + std::to_string(f));
        if (screen == "match") {
            matchSeen = true;
            playMatch(m);
            return;
        }
        const uint32_t standing = flips - screenSince;
        if (standing < 10 || standing % 10 != 0) return;
        if (screen == "main-menu" && !matchSeen) click(mainMenuRegion[REGION_SETUP]);
        if (screen == "main-menu" && matchSeen && !quitSent) quitSent = pushSdlTestEvent(SdlTestEvent::Quit);
        if (screen == "setup-count") click(choiceOf(playerCountChoices, 2));
        if (screen == "setup-character") click(setupPortrait[1 + setupPlayer % 3].hotspot);
        if (screen == "setup-level") click(choiceOf(levelChoices, 1));
        if (screen == "results" && m > dumpFrames[3]) click(5, 5);
    }
};
WindowPlayer player;

std::vector<fs::path> replaysIn(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(folder)) found.push_back(e.path().filename());
    std::sort(found.begin(), found.end());
    return found;
}

TEST(WindowReplay, AMatchPlayedThroughSdlPlaysBackHeadlessAsItWasPlayed) {
    ScratchDirectory scratch;
    const fs::path data = scratch.path / "data", folder = data / "tomuvaki" / "replays";
    fs::create_directories(folder);
    // Fifty older replays of ours, and files of others that must stay.
    for (int day = 1; day <= 50; ++day) {
        char name[40];
        std::snprintf(name, sizeof name, "2020-%02d-%02d_120000.replay", 1 + (day - 1) / 28, 1 + (day - 1) % 28);
        std::ofstream(folder / name) << "old";
    }
    std::ofstream(folder / "notes.txt") << "mine";
    std::ofstream(folder / "2019-01-01_120000.replay.keep") << "mine";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    installEmbeddedResources();
    setDataDirectory(TOMUVAKI_DATA_DIR);
    BackendOptions options;
    options.kind = BackendKind::Sdl;
    options.windowed = true;
    ASSERT_TRUE(startBackend(options));
    setDumpDirectory((scratch.path / "out").string());
    setRecordEveryMatch(true);
    setFlipHook([](uint32_t flips) { player.afterFlip(flips); });
    const int exitCode = WinMain(nullptr, nullptr, "", 1);
    finishReplays();
    setFlipHook(nullptr);
    stopBackend();
    ASSERT_EQ(exitCode, 0);
    ASSERT_TRUE(player.matchSeen);

    // The newest fifty of ours are kept: the oldest went, the others' files stay.
    const std::vector<fs::path> kept = replaysIn(folder);
    ASSERT_EQ(kept.size(), 52u);
    EXPECT_EQ(kept[0], "2019-01-01_120000.replay.keep");
    EXPECT_EQ(kept[1], "2020-01-02_120000.replay");   // 2020-01-01 was the oldest
    EXPECT_EQ(kept[51], "notes.txt");
    const fs::path replay = folder / kept[50];
    EXPECT_GT(kept[50].string(), "2026");

    std::string script;
    for (uint32_t f : dumpFrames) script += "at " + std::to_string(f) + " dump at" + std::to_string(f) + "\n";
    std::ofstream(scratch.path / "watch.txt") << script;
    const std::string command = "cd '" + scratch.path.string() + "' && '" TOMUVAKI_BINARY "' --headless --replay '" +
                                replay.string() + "' --script watch.txt --out played --data '" TOMUVAKI_DATA_DIR
                                "' > watch.log 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream logIn(scratch.path / "watch.log");
    const std::string log((std::istreambuf_iterator<char>(logIn)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << log;

    for (uint32_t f : dumpFrames) {
        const std::string name = "at" + std::to_string(f);
        std::ifstream originalIn(scratch.path / "out" / (name + ".json")), playedIn(scratch.path / "played" / (name + ".json"));
        ASSERT_TRUE(originalIn && playedIn) << name;
        const nlohmann::json original = nlohmann::json::parse(originalIn), played = nlohmann::json::parse(playedIn);
        EXPECT_EQ(original["matchFrame"], f);
        // The window's sound plays on the device's own clock, so which effects still sound is
        // not a part of the journal; everything else is.
        for (const auto& [key, value] : original.items()) {
            if (key == "effectsPlaying") continue;
            EXPECT_EQ(played[key], value) << name << ": " << key;
        }
    }
    std::ifstream ceremony(scratch.path / "played" / "at140.json");
    EXPECT_EQ(nlohmann::json::parse(ceremony)["screen"], "results");
}

}  // namespace
