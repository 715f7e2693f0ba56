// The scripted runner: the script format and its errors, and a whole headless run with a dump.
#include "../support/game_run.h"
#include "../support/script.h"
#include "app/runner.h"
#include "platform/backend.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <cstdlib>
#include <sstream>

namespace {

// The name passed here is what the parser puts before the line number in its errors, and the tests
// below look for it.
bool parses(const std::string& script, std::string& error) {
    std::istringstream in(script);
    return parseScript(in, "test.script", error);
}

TEST(ScriptFormat, EveryCommandAndComments) {
    std::string error;
    // One script holds all the accepted forms: blank lines, trailing comments, several events at
    // one flip, hex with either case of x, leading zeros, and step given twice. The axis values
    // -32768 and 32767 are the two ends of a signed 16-bit number.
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
                       "at 9 pad 1 attach\n"
                       "at 9 pad 4 button dpright down\n"
                       "at 9 pad 2 axis lefty -32768\n"
                       "at 9 pad 3 axis righttrigger 32767\n"
                       "at 9 pad 3 axis leftx -0x10\n"
                       "at 9 pad 1 detach\n"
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
        {"at 1 pad\n", "test.script:1:"},
        {"at 1 pad 0 attach\n", "test.script:1:"},
        {"at 1 pad 5 attach\n", "test.script:1:"},
        {"at 1 pad 1 plug\n", "test.script:1:"},
        {"at 1 pad 1 attach now\n", "test.script:1:"},
        {"at 1 pad 1 button z down\n", "test.script:1:"},
        {"at 1 pad 1 button a pressed\n", "test.script:1:"},
        {"at 1 pad 1 button a\n", "test.script:1:"},
        {"at 1 pad 1 axis rightx 0\n", "test.script:1:"},
        {"at 1 pad 1 axis leftx 32768\n", "test.script:1:"},
        {"at 1 pad 1 axis leftx -32769\n", "test.script:1:"},
        {"at 1 pad 1 axis leftx --5\n", "test.script:1:"},
        {"at 1 pad 1 axis leftx\n", "test.script:1:"},
    };
    for (const auto& [script, prefix] : cases) {
        std::string error;
        EXPECT_FALSE(parses(script, error)) << script;
        // rfind with position 0 can match only at the start, so this is a prefix test. The wording
        // after the line number is left free.
        EXPECT_EQ(error.rfind(prefix, 0), 0u) << script << " -> " << error;
    }
}

// A program that does not end after the quit message is stopped with exit code 3.
TEST(FrameLimit, ProgramThatIgnoresTheQuitMessageIsStopped) {
    // EXPECT_EXIT runs the block in a child process, so neither the exit nor the runner's state
    // touches the other tests. The limit is relative to flipCount because earlier flips in the
    // process count too. The final exit(0) is reached only if the runner never steps in, and then
    // fails the test.
    EXPECT_EXIT(
        {
            setFrameLimit(flipCount() + 5);
            startRunner();
            for (int i = 0; i < 600; ++i) backendPresent(nullptr, nullptr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "did not end");
}

TEST(HeadlessRun, FramesEndsTheProgramWithExitCodeZero) {
    // Here the program does obey the quit at the limit, so it ends with 0 and not with the 3 of
    // the test above.
    GameRun run(CommandLine{"--headless --frames 200"});
    EXPECT_EQ(run.exitCode, 0) << run.log();
}

TEST(HeadlessRun, ScriptedRunWritesItsDump) {
    Script s;
    // The input comes several flips before the dump, which gives the menu time to read it, and
    // quit comes after the dump so that the file gets written.
    s.mouse(2, 100, 50).keyDown(4, 0x2A).dump(10, "shot").quit(12);
    GameRun run(s.str());
    ASSERT_EQ(run.exitCode, 0) << run.log();
    const std::vector<uint8_t> png = run.bytes("out/shot.png");
    // The PNG signature takes 8 bytes, the first chunk's length and type 8 more, and width and
    // height 4 each: 24 bytes in all. Fatal, since the reads below index into them.
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    // PNG stores its numbers with the highest byte first. A width of 640 is the bytes 0, 0, 2,
    // 128, and 2 << 8 | 128 gives 640 again.
    auto bigEndian = [&](int at) { return png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]; };
    EXPECT_EQ(bigEndian(16), 640);   // the menu's whole screen
    EXPECT_EQ(bigEndian(20), 480);
    const nlohmann::json state = run.dump("shot");
    EXPECT_EQ(state["flip"], 10);
    // The headless clock starts at 100000 and moves 25 ms for each flip, so flip 10 reads 100250
    // however fast the machine is.
    EXPECT_EQ(state["tick"], 100000 + 10 * 25);
    EXPECT_TRUE(state["screen"].is_string());
    EXPECT_TRUE(state["effectsPlaying"].is_array());
    ASSERT_EQ(state["keyState"].size(), 256u);
    EXPECT_EQ(state["mouseX"], 100);
    EXPECT_EQ(state["mouseY"], 50);
    EXPECT_EQ(state["displayWidth"], 640);
    EXPECT_EQ(state["appActive"], 1);
    EXPECT_EQ(state["keyState"][0x2A], 1);   // the menu read the keyboard after the key went down
    // A key that was never pressed, so the 1 above is not just what all the entries hold.
    EXPECT_EQ(state["keyState"][0x36], 0);
}

// An inactive program waits for a message: the events after the focus loss come at once, and a
// dump among them shows the waiting program.
TEST(HeadlessRun, FocusReachesTheWindowProcedure) {
    Script s;
    // The dump asked for at 5 is taken while the program waits, so it still shows flip 3. Once
    // focus is back, flips are counted again, and the dump at 8 shows flip 8.
    s.focus(3, false).dump(5, "away").focus(6, true).dump(8, "back").quit(9);
    GameRun run(s.str());
    ASSERT_EQ(run.exitCode, 0) << run.log();
    const nlohmann::json away = run.dump("away"), back = run.dump("back");
    EXPECT_EQ(away["appActive"], 0);
    EXPECT_EQ(away["flip"], 3);   // no flip while it waited
    EXPECT_EQ(back["appActive"], 1);
    EXPECT_EQ(back["flip"], 8);
}

TEST(HeadlessRun, ScriptWithoutQuitEndsTwoThousandFlipsAfterItsLastEvent) {
    Script s;
    s.dump(3, "only");
    GameRun run(s.str());
    // The missing quit is not an error: the run still ends with 0 and only mentions it in the log.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.log().find("no quit"), std::string::npos) << run.log();
    EXPECT_TRUE(run.hasDump("only"));
}

TEST(HeadlessRun, StepChangesTheClock) {
    Script s;
    s.step(10).dump(4, "a").quit(5);
    GameRun run(s.str());
    ASSERT_EQ(run.exitCode, 0) << run.log();
    // Four flips of 10 ms give 100040; with the usual 25 ms it would be 100100.
    EXPECT_EQ(run.dump("a")["tick"], 100000 + 4 * 10);
}

TEST(HeadlessRun, BadScriptAndBadOptionsExitWithTwo) {
    GameRun run("at 1 click\nat 2 explode\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.log().find("script.txt:2:"), std::string::npos) << run.log();
    // An unknown option, a missing value, a word for a number, a zero step, two modes that exclude
    // each other, and numbers just outside their range.
    for (const char* options : {"--frobnicate", "--frames", "--frames ten", "--step 0", "--window --headless",
                                "--bots 5", "--bots -1", "--bot-skill 0", "--bot-skill 4", "--bot-skill kova"}) {
        GameRun bad(CommandLine{options});
        EXPECT_EQ(bad.exitCode, 2) << options;
        EXPECT_NE(bad.log().find("usage:"), std::string::npos) << options;
    }
}

// --help names every option with its meaning and ends at once; --version prints the version.
TEST(HeadlessRun, HelpAndVersionPrintAndEndWithZero) {
    GameRun help(CommandLine{"--help"});
    EXPECT_EQ(help.exitCode, 0);
    const std::string text = help.log();
    EXPECT_EQ(text.rfind("usage: tomuvaki [--window] [--headless] [--frames N]", 0), 0u) << text;
    for (const char* option : {"--window ", "--headless ", "--frames N ", "--script FILE ", "--out DIR ", "--step MS ",
                               "--data DIR ", "--scale MODE ", "--host [PORT] ", "--join ADDRESS[:PORT] ", "--players N ",
                               "--wait-for N ", "--help ", "--version "}) {
        // The newline and the two spaces tie the match to the start of a row in the option list,
        // so a mention in the usage line at the top is not enough.
        const size_t at = text.find(std::string("\n  ") + option);
        ASSERT_NE(at, std::string::npos) << option;
        // `at` is the newline before the row, so the row starts at at + 1 and runs to the next
        // newline. With newlines at 100 and 160 that is 59 characters from 101.
        const std::string row = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
        // The row must be over ten characters longer than the option, so a bare option with no
        // explanation fails.
        EXPECT_GT(row.size(), std::string(option).size() + 10) << "no meaning given: " << row;
    }
    // conf.dat serves as the sign that the game was started, so its absence shows that the help
    // ended the program first.
    EXPECT_FALSE(std::filesystem::exists(help.directory / "conf.dat"));   // the game never started
    GameRun version(CommandLine{"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.log(), "tomuvaki 1.1\n");
}

// A script that is a folder or cannot be opened is refused before the game starts, by its name.
TEST(HeadlessRun, AScriptThatIsAFolderOrMissingExitsWithTwo) {
    struct Case {
        const char* options;
        const char* line;
    };
    const Case cases[] = {
        {"--script .", "tomuvaki: .: is a folder, not a script file\n"},
        {"--script /", "tomuvaki: /: is a folder, not a script file\n"},
        {"--script no-such-script.txt", "tomuvaki: no-such-script.txt: cannot be read\n"},
    };
    for (const Case& c : cases) {
        GameRun run(CommandLine{c.options});
        EXPECT_EQ(run.exitCode, 2) << c.options;
        // The whole log is compared, so no usage text or other line may come with the message.
        EXPECT_EQ(run.log(), c.line) << c.options;
        EXPECT_FALSE(std::filesystem::exists(run.directory / "conf.dat")) << c.options;   // the game never started
    }
}

}  // namespace
