// The scripted runner: the script format and its errors, and a whole headless run with a dump.
#include "app/runner.h"
#include "platform/backend.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// Checks the script parser inside the test process and the finished program from outside it. The
// parser tests go through parses, which gives every text the name test.script so that error
// prefixes are known in advance. The others call runGame, which starts the binary through the
// shell in a fresh folder and waits for it to end; they then judge the run by its exit code, its
// log.txt and the PNG and JSON files it dumped. Each of those tests deletes the folder itself once
// it has read what it needs.
bool parses(const std::string& script, std::string& error) {
    std::istringstream in(script);
    return parseScript(in, "test.script", error);
}

TEST(ScriptFormat, EveryCommandAndComments) {
    std::string error;
    // Only acceptance is checked here, not the values read. The lines cover several events on one
    // flip, a step between events, both cases of the hex prefix, and numbers with leading zeros.
    EXPECT_TRUE(parses("# a comment\n"
                       "\n"
                       "step 40\n"
                       "at 0 mouse 320 240   # trailing comment\n"
                       "at 3 click\n"
                       "at 3 rclick\n"
                       "at 4 key 0x1C down\n"
                       "at 4 key 0X2a up\n"
                       "at 04 key 010 up\n"
                       "at 5 key 28 up\n"
                       "at 6 focus 0\n"
                       "at 7 focus 1\n"
                       "at 8 dump first\n"
                       "step 25\n"
                       "at 9 quit\n",
                       error))
        << error;
}

TEST(ScriptFormat, BadLinesNameTheirLineNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"jump 3\n", "test.script:1:"},
        {"\n\nat 3 dance\n", "test.script:3:"},
        {"at x click\n", "test.script:1:"},
        {"at -1 click\n", "test.script:1:"},
        {"at 3\n", "test.script:1:"},
        {"at 3 click now\n", "test.script:1:"},
        {"at 1 mouse 10\n", "test.script:1:"},
        {"at 1 mouse 10 y\n", "test.script:1:"},
        {"at 1 key 0x100 down\n", "test.script:1:"},
        {"at 1 key 0 down\n", "test.script:1:"},
        {"at 1 key 30 pressed\n", "test.script:1:"},
        {"at 1 focus 2\n", "test.script:1:"},
        {"at 1 dump\n", "test.script:1:"},
        {"at 1 dump a/b\n", "test.script:1:"},
        {"at 1 quit 0\n", "test.script:1:"},
        {"# fine\nstep\n", "test.script:2:"},
        {"step 0\n", "test.script:1:"},
        {"step fast\n", "test.script:1:"},
        {"at +1 click\n", "test.script:1:"},
        {"at 1 key 0x down\n", "test.script:1:"},
        {"at 1 key 1e down\n", "test.script:1:"},
    };
    for (const auto& [script, prefix] : cases) {
        std::string error;
        EXPECT_FALSE(parses(script, error)) << script;
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for a prefix.
        EXPECT_EQ(error.rfind(prefix, 0), 0u) << script << " -> " << error;
    }
}

// A program that does not end after the quit message is stopped with exit code 3.
TEST(FrameLimit, ProgramThatIgnoresTheQuitMessageIsStopped) {
    // The block runs in a child process, so the frame limit and the exit do not touch the other
    // tests. The limit is counted from flipCount() because flips may already have happened. If
    // nothing stops the loop, its 600 flips end in exit code 0 and the expectation fails instead
    // of hanging.
    EXPECT_EXIT(
        {
            setFrameLimit(flipCount() + 5);
            startRunner();
            for (int i = 0; i < 600; ++i) backendPresent(nullptr, nullptr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "did not end");
}

// The folder outlives the run so that the caller can read its log and dumps; the caller removes
// it.
struct GameRun {
    int exitCode;
    fs::path folder;
};

// Runs the game in a folder of its own (it may write its settings file there).
GameRun runGame(const std::string& name, const std::string& script, const std::string& options = "") {
    fs::path folder = fs::temp_directory_path() / ("tomuvaki_run_" + name + "_" + std::to_string(::getpid()));
    // The name holds only the run's name and the process id, so a second run of the same name, as
    // in the loops over options, would otherwise find the files of the one before.
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "run.script") << script;
    // TOMUVAKI_BINARY has to be a string literal, as it is joined to its neighbours at compile
    // time. An empty script leaves out --script and --out, so the options under test reach the
    // program alone. Both output streams go to log.txt, where the tests look for messages.
    std::string command = "cd '" + folder.string() + "' && SDL_AUDIODRIVER=dummy '" TOMUVAKI_BINARY "' " + options +
                          (script.empty() ? "" : " --script run.script --out out") + " > log.txt 2>&1";
    int status = std::system(command.c_str());
    // A program killed by a signal has no exit code and gives -1, which none of the expected codes
    // equals.
    return GameRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, folder};
}

std::string readText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(HeadlessRun, FramesEndsTheProgramWithExitCodeZero) {
    GameRun run = runGame("frames", "", "--headless --frames 200");
    EXPECT_EQ(run.exitCode, 0) << readText(run.folder / "log.txt");
    fs::remove_all(run.folder);
}

TEST(HeadlessRun, ScriptedRunWritesItsDump) {
    // The key goes down at flip 4 and the dump comes at flip 10, which leaves the menu flips in
    // between to read the keyboard.
    GameRun run = runGame("dump", "at 2 mouse 100 50\nat 4 key 0x2A down\nat 10 dump shot\nat 12 quit\n");
    ASSERT_EQ(run.exitCode, 0) << readText(run.folder / "log.txt");
    ASSERT_TRUE(fs::exists(run.folder / "out" / "shot.png"));
    std::ifstream png(run.folder / "out" / "shot.png", std::ios::binary);
    // A PNG starts with an 8-byte signature, then the length and type of its first chunk, 4 bytes
    // each. The width therefore lies at 16 and the height at 20, and 24 bytes hold both.
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), 24);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header) + 1, 3), "PNG");
    auto bigEndian = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
    EXPECT_EQ(bigEndian(16), 640);   // the menu's whole screen
    EXPECT_EQ(bigEndian(20), 480);
    nlohmann::json state = nlohmann::json::parse(readText(run.folder / "out" / "shot.json"));
    EXPECT_EQ(state["flip"], 10);
    // The headless clock starts at 100000 and moves 25 ms a flip unless the script says otherwise,
    // so flip 10 is at 100250.
    EXPECT_EQ(state["tick"], 100000 + 10 * 25);
    EXPECT_TRUE(state["screen"].is_string());
    EXPECT_TRUE(state["effectsPlaying"].is_array());
    // The size is asserted first because the entries are read by index further down.
    ASSERT_EQ(state["keyState"].size(), 256u);
    EXPECT_EQ(state["mouseX"], 100);
    EXPECT_EQ(state["mouseY"], 50);
    EXPECT_EQ(state["displayWidth"], 640);
    EXPECT_EQ(state["appActive"], 1);
    EXPECT_EQ(state["keyState"][0x2A], 1);   // the menu read the keyboard after the key went down
    EXPECT_EQ(state["keyState"][0x36], 0);
    fs::remove_all(run.folder);
}

// An inactive program waits for a message: the events after the focus loss come at once, and a
// dump among them shows the waiting program.
TEST(HeadlessRun, FocusReachesTheWindowProcedure) {
    // The focus goes at flip 3, so the dump written for flip 5 and the focus event for flip 6 are
    // both handled while the count still stands at 3. Flips then resume, and the second dump waits
    // for the real flip 8.
    GameRun run = runGame("focus", "at 3 focus 0\nat 5 dump away\nat 6 focus 1\nat 8 dump back\nat 9 quit\n");
    ASSERT_EQ(run.exitCode, 0) << readText(run.folder / "log.txt");
    nlohmann::json away = nlohmann::json::parse(readText(run.folder / "out" / "away.json"));
    nlohmann::json back = nlohmann::json::parse(readText(run.folder / "out" / "back.json"));
    EXPECT_EQ(away["appActive"], 0);
    EXPECT_EQ(away["flip"], 3);   // no flip while it waited
    EXPECT_EQ(back["appActive"], 1);
    EXPECT_EQ(back["flip"], 8);
    fs::remove_all(run.folder);
}

TEST(HeadlessRun, ScriptWithoutQuitEndsTwoThousandFlipsAfterItsLastEvent) {
    GameRun run = runGame("noquit", "at 3 dump only\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(readText(run.folder / "log.txt").find("no quit"), std::string::npos) << readText(run.folder / "log.txt");
    EXPECT_TRUE(fs::exists(run.folder / "out" / "only.json"));
    fs::remove_all(run.folder);
}

TEST(HeadlessRun, StepChangesTheClock) {
    GameRun run = runGame("step", "step 10\nat 4 dump a\nat 5 quit\n");
    ASSERT_EQ(run.exitCode, 0) << readText(run.folder / "log.txt");
    nlohmann::json state = nlohmann::json::parse(readText(run.folder / "out" / "a.json"));
    // Four flips of 10 ms give 100040; at the default step it would be 100100.
    EXPECT_EQ(state["tick"], 100000 + 4 * 10);
    fs::remove_all(run.folder);
}

TEST(HeadlessRun, BadScriptAndBadOptionsExitWithTwo) {
    // The first line is valid, so the reported number must be that of the second. The message
    // names the script as it was given on the command line.
    GameRun run = runGame("bad", "at 1 click\nat 2 explode\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(readText(run.folder / "log.txt").find("run.script:2:"), std::string::npos);
    fs::remove_all(run.folder);
    // In order: an unknown option, a missing value, a value that is no number, a step of zero, and
    // two options that exclude each other.
    for (const char* options : {"--frobnicate", "--frames", "--frames ten", "--step 0", "--window --headless"}) {
        GameRun bad = runGame("option", "", options);
        EXPECT_EQ(bad.exitCode, 2) << options;
        EXPECT_NE(readText(bad.folder / "log.txt").find("usage:"), std::string::npos) << options;
        fs::remove_all(bad.folder);
    }
}

// --help names every option with its meaning and ends at once; --version prints the version.
TEST(HeadlessRun, HelpAndVersionPrintAndEndWithZero) {
    GameRun help = runGame("help", "", "--help");
    EXPECT_EQ(help.exitCode, 0);
    const std::string text = readText(help.folder / "log.txt");
    EXPECT_EQ(text.rfind("usage: tomuvaki [--window] [--headless] [--frames N]", 0), 0u) << text;
    // The space after each name makes it match as a whole word, and the line break and indent
    // searched for below keep the usage line at the top from counting as a row.
    for (const char* option : {"--window ", "--headless ", "--frames N ", "--script FILE ", "--out DIR ", "--step MS ",
                               "--data DIR ", "--help ", "--version "}) {
        const size_t at = text.find(std::string("\n  ") + option);
        ASSERT_NE(at, std::string::npos) << option;
        // at is the line break before the row, so the row starts one further on and runs up to the
        // next break.
        const std::string row = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
        // The indent counts too: for "--help ", 7 characters long, the row needs at least 18,
        // which leaves 9 for padding and meaning.
        EXPECT_GT(row.size(), std::string(option).size() + 10) << "no meaning given: " << row;
    }
    EXPECT_FALSE(fs::exists(help.folder / "conf.dat"));   // the game never started
    fs::remove_all(help.folder);
    GameRun version = runGame("version", "", "--version");
    EXPECT_EQ(version.exitCode, 0);
    // The whole log is compared, so nothing else may be printed on either stream.
    EXPECT_EQ(readText(version.folder / "log.txt"), "tomuvaki 1.1\n");
    fs::remove_all(version.folder);
}

// A script that is a folder or cannot be opened is refused before the game starts, by its name.
TEST(HeadlessRun, AScriptThatIsAFolderOrMissingExitsWithTwo) {
    struct Case {
        const char* options;
        const char* line;
    };
    // The program runs inside its own folder, so "." is a folder that surely exists. The log must
    // equal the one line exactly: unlike a bad option, a bad script file brings no usage text.
    const Case cases[] = {
        {"--script .", "tomuvaki: .: is a folder, not a script file\n"},
        {"--script /", "tomuvaki: /: is a folder, not a script file\n"},
        {"--script no-such-script.txt", "tomuvaki: no-such-script.txt: cannot be read\n"},
    };
    for (const Case& c : cases) {
        GameRun run = runGame("scriptfile", "", c.options);
        EXPECT_EQ(run.exitCode, 2) << c.options;
        EXPECT_EQ(readText(run.folder / "log.txt"), c.line) << c.options;
        EXPECT_FALSE(fs::exists(run.folder / "conf.dat")) << c.options;   // the game never started
        fs::remove_all(run.folder);
    }
}

}  // namespace
