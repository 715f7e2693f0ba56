// conf.dat: the 80-byte record, round trips, short and odd files, and writes that fail.
#include "helpers.h"
#include "game/settings.h"
#include "frontend/frontend.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sys/resource.h>

namespace fs = std::filesystem;

// Checks how the game's settings travel between global variables and the 80-byte record in
// conf.dat. Tests set the globals, write the file and compare its bytes, or plant bytes, read the
// file and compare the globals. A closing test feeds the same kind of record in from a host,
// without a file. The globals and settingsRecord outlive a test, so the fixture resets them.
// defaultFile() resets the settings too, so a value that a test wants in force must be set after
// calling it.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        setDefaultSettings();
        // A write gives back the reserved bytes of the last file read, so bytes left by an earlier
        // test would break the zeros expected from a default file.
        std::memset(settingsRecord, 0, sizeof settingsRecord);
    }
    void TearDown() override { setDefaultSettings(); }
    // Opening the stream truncates an existing file, so a short vector fully replaces a longer
    // file. The stream closes on return, so the bytes are in place before the caller reads the
    // settings.
    static void writeBytes(const std::vector<uint8_t>& bytes, const char* name = SETTINGS_FILE_NAME) {
        std::ofstream out(name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // A file that cannot be opened comes back as an empty vector, not as an error.
    static std::vector<uint8_t> readBytes(const char* name = SETTINGS_FILE_NAME) {
        std::ifstream in(name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A full file as the defaults write it.
    static std::vector<uint8_t> defaultFile() {
        setDefaultSettings();
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function must
        // return a vector.
        EXPECT_EQ(writeSettingsFile(SETTINGS_FILE_NAME), 0);
        return readBytes();
    }
    // Every name in the working folder, sorted.
    static std::vector<std::string> folderNames() {
        std::vector<std::string> names;
        // directory_iterator promises no order, hence the sort before the names are compared with
        // a fixed list.
        for (const fs::directory_entry& e : fs::directory_iterator(".")) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    ScratchDirectory scratch;
};

TEST_F(SettingsFile, TheDefaultsWriteTheirBytes) {
    ASSERT_EQ(writeSettingsFile(SETTINGS_FILE_NAME), 0);
    const std::vector<uint8_t> bytes = readBytes();
    ASSERT_EQ(bytes.size(), 80u);
    // In order: display code 2 (640 x 480), a reserved 0, kill limit 50, time limit 5, items 2,
    // health 2, rain off, walls wear on, surprises off, speed 0.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10), (std::vector<uint8_t>{2, 0, 50, 5, 2, 2, 0, 1, 0, 0}));
    // Player 1's block in the file's order: up, down, left, right, fire, jump, weapon change, rope, spares.
    const std::vector<uint8_t> player1(bytes.begin() + 10, bytes.begin() + 20);
    EXPECT_EQ(player1, (std::vector<uint8_t>{keyUp[1], keyDown[1], keyLeft[1], keyRight[1], keyFire[1], keyJump[1],
                                             keyWeaponChange[1], keyRope[1], keySpareA[1], keySpareB[1]}));
    // The comparison above takes its expected values from the key tables themselves, so it would
    // pass with any defaults. This pins one default key to a fixed number.
    EXPECT_EQ(bytes[10], 0xC8);
    EXPECT_EQ(bytes[51], 2);   // the computer players' skill: "normaali"
    // Byte 50 belongs in this loop although it holds a setting: the default scale, sharp, is
    // stored as 0.
    for (int i = 50; i < 80; ++i) {
        if (i == 51) continue;
        EXPECT_EQ(bytes[i], 0) << i;
    }
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"conf.dat"}));   // no temporary file left
}

TEST_F(SettingsFile, EverySettingAndKeyRoundTrips) {
    screenWidth = 1024;
    screenHeight = 768;
    killLimit = 35;
    timeLimitMinutes = 17;
    itemAmount = 4;
    healthMultiplier = 5;
    rainEnabled = 1;
    wallsWear = 0;
    surprisesEnabled = 1;
    gameSpeedSetting = 9;
    uint8_t* const tables[] = {keyUp, keyDown, keyLeft, keyRight, keyJump, keyWeaponChange, keyFire, keyRope, keySpareA, keySpareB};
    // Gives every table and player a different non-zero byte, so two swapped tables or players
    // would show. Rope is table 7, so player 2 gets 100 + 70 + 2 = 172; the largest for player 4
    // is 194, which still fits a byte.
    for (int t = 0; t < 10; ++t)
        for (int p = 1; p <= MAX_PLAYERS; ++p) tables[t][p] = uint8_t(100 + 10 * t + p);
    ASSERT_EQ(writeSettingsFile(SETTINGS_FILE_NAME), 0);
    // Puts the defaults back so that the values checked below can come only from the file. Each
    // setting above was chosen to differ from its default.
    setDefaultSettings();
    ASSERT_EQ(readSettingsFile(SETTINGS_FILE_NAME), 0);
    EXPECT_EQ(screenWidth, 1024);
    EXPECT_EQ(screenHeight, 768);
    EXPECT_EQ(killLimit, 35);
    EXPECT_EQ(timeLimitMinutes, 17);
    EXPECT_EQ(itemAmount, 4);
    EXPECT_EQ(healthMultiplier, 5);
    EXPECT_EQ(rainEnabled, 1);
    EXPECT_EQ(wallsWear, 0);
    EXPECT_EQ(surprisesEnabled, 1);
    EXPECT_EQ(gameSpeedSetting, 9);
    for (int t = 0; t < 10; ++t)
        for (int p = 1; p <= MAX_PLAYERS; ++p) EXPECT_EQ(tables[t][p], 100 + 10 * t + p) << t << " " << p;
}

TEST_F(SettingsFile, ReservedBytesOfAReadFileAreWrittenBack) {
    std::vector<uint8_t> bytes = defaultFile();
    // The largest value is 79 * 3 = 237, so nothing wraps and each byte stays distinct.
    for (int i = 50; i < 80; ++i) bytes[i] = uint8_t(i * 3);
    bytes[1] = 77;   // reserved too, but always written as 0
    writeBytes(bytes);
    ASSERT_EQ(readSettingsFile(SETTINGS_FILE_NAME), 0);
    ASSERT_EQ(writeSettingsFile(SETTINGS_FILE_NAME), 0);
    const std::vector<uint8_t> again = readBytes();
    // Starts at 52 because bytes 50 and 51 are written from live settings, not carried over from
    // the file.
    for (int i = 52; i < 80; ++i) EXPECT_EQ(again[i], uint8_t(i * 3)) << i;
    EXPECT_EQ(again[50], 0);   // the display scale's byte: 150 is no scale, so sharp stayed and is written
    EXPECT_EQ(again[51], 2);   // the skill's: 153 is no skill, so "normaali" stayed and is written
    EXPECT_EQ(again[1], 0);
}

TEST_F(SettingsFile, TheDisplayScaleKeepsItsByte) {
    const struct { ScaleMode mode; uint8_t byte; } modes[] = {
        {ScaleMode::Sharp, 0}, {ScaleMode::Integer, 1}, {ScaleMode::Nearest, 2}};
    for (const auto& m : modes) {
        displayScale = m.mode;
        ASSERT_EQ(writeSettingsFile(SETTINGS_FILE_NAME), 0);
        EXPECT_EQ(readBytes()[50], m.byte);
        // Puts a different mode in force before reading, so a read that ignored byte 50 would fail
        // the check.
        displayScale = ScaleMode::Integer == m.mode ? ScaleMode::Nearest : ScaleMode::Integer;
        ASSERT_EQ(readSettingsFile(SETTINGS_FILE_NAME), 0);
        EXPECT_EQ(displayScale, m.mode) << int(m.byte);
    }
}

TEST_F(SettingsFile, AnOldFileGivesTheSharpScaleAndABadByteKeepsTheScaleInForce) {
    std::vector<uint8_t> bytes = defaultFile();
    bytes[50] = 0;   // as every file before the scale was kept
    writeBytes(bytes);
    // Set after defaultFile(), which would reset it. A 0 byte is a valid scale and must replace
    // this one.
    displayScale = ScaleMode::Nearest;
    ASSERT_EQ(readSettingsFile(SETTINGS_FILE_NAME), 0);
    EXPECT_EQ(displayScale, ScaleMode::Sharp);
    for (uint8_t bad : {3, 255}) {
        bytes[50] = bad;
        writeBytes(bytes);
        // Integer is not the default, so a read that fell back to sharp on a bad byte would show.
        displayScale = ScaleMode::Integer;
        ASSERT_EQ(readSettingsFile(SETTINGS_FILE_NAME), 0);
        EXPECT_EQ(displayScale, ScaleMode::Integer) << int(bad);
    }
    // Leaves offsets 0 to 49, one byte short of the scale. Integer is still in force from the loop
    // above.
    bytes.resize(50);   // a short file does not reach the byte
    writeBytes(bytes);
    ASSERT_EQ(readSettingsFile(SETTINGS_FILE_NAME), 0);
    EXPECT_EQ(displayScale, ScaleMode::Integer);
}

// The computer players' skill in byte 51: the menu's three values are taken, anything else
// (the 0 of a file from before there were computer players among them) keeps the skill in force.
TEST_F(SettingsFile, TheComputerPlayersSkillRoundTrips) {
    // With skill 2 in force, bytes 1 to 3 are taken as they are, while 0, 4 and 255 leave the 2
    // standing.
    const struct { uint8_t byte; int32_t skill; } cases[] = {{0, 2}, {1, 1}, {2, 2}, {3, 3}, {4, 2}, {255, 2}};
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = defaultFile();
        bytes[51] = c.byte;
        writeBytes(bytes);
        botSkill = 2;
        ASSERT_EQ(readSettingsFile(SETTINGS_FILE_NAME), 0);
        EXPECT_EQ(botSkill, c.skill) << int(c.byte);
    }
    botSkill = 3;
    ASSERT_EQ(writeSettingsFile(SETTINGS_FILE_NAME), 0);
    botSkill = 1;
    ASSERT_EQ(readSettingsFile(SETTINGS_FILE_NAME), 0);
    EXPECT_EQ(botSkill, 3);
}

// A file of another size, or a folder in its place, is still read as far as it goes, and said in one line.
TEST_F(SettingsFile, AFileOfAnotherSizeOrAFolderIsSaidInOneLine) {
    const std::vector<uint8_t> full = defaultFile();
    struct { const char* what; size_t size; const char* says; } cases[] = {
        {"whole", 80, ""},
        {"empty", 0, "tomuvaki: conf.dat is cut short (0 of 80 bytes); the settings it does not reach are left as they were\n"},
        {"short", 30, "tomuvaki: conf.dat is cut short (30 of 80 bytes); the settings it does not reach are left as they were\n"},
        {"long", 81, "tomuvaki: conf.dat is longer than 80 bytes; the rest is ignored\n"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = full;
        // Cuts the file for the smaller sizes; for 81 it adds one 0x2A byte past the record's end.
        bytes.resize(c.size, 0x2A);
        writeBytes(bytes);
        ::testing::internal::CaptureStderr();
        ASSERT_EQ(readSettingsFile(SETTINGS_FILE_NAME), 0) << c.what;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.says) << c.what;
    }
    // The file must go first, since a directory cannot be created over it.
    fs::remove(SETTINGS_FILE_NAME);
    fs::create_directory(SETTINGS_FILE_NAME);
    ::testing::internal::CaptureStderr();
    readSettingsFile(SETTINGS_FILE_NAME);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "tomuvaki: conf.dat cannot be read; the settings are left as they were\n");
    fs::remove(SETTINGS_FILE_NAME);
}

TEST_F(SettingsFile, AMissingFileChangesNothingAndCreatesNothing) {
    killLimit = 15;
    // A missing file gives -1, while an empty or short one counts as read and gives 0.
    EXPECT_EQ(readSettingsFile(SETTINGS_FILE_NAME), -1);
    EXPECT_EQ(killLimit, 15);
    EXPECT_FALSE(fs::exists(SETTINGS_FILE_NAME));
}

TEST_F(SettingsFile, UnknownDisplayCodesKeepTheSize) {
    for (uint8_t code : {0, 5, 255}) {
        std::vector<uint8_t> bytes = defaultFile();
        // 800 x 600 is not the default size, so falling back to 640 x 480 on an unknown code would
        // be noticed.
        screenWidth = 800;
        screenHeight = 600;
        bytes[0] = code;
        writeBytes(bytes);
        ASSERT_EQ(readSettingsFile(SETTINGS_FILE_NAME), 0);
        EXPECT_EQ(screenWidth, 800) << int(code);
        EXPECT_EQ(screenHeight, 600) << int(code);
    }
}

TEST_F(SettingsFile, DisplayCodesGiveTheFourSizes) {
    const struct {
        int code, width, height;
    } sizes[] = {{1, 512, 384}, {2, 640, 480}, {3, 800, 600}, {4, 1024, 768}};
    for (const auto& size : sizes) {
        std::vector<uint8_t> bytes = defaultFile();
        bytes[0] = uint8_t(size.code);
        writeBytes(bytes);
        ASSERT_EQ(readSettingsFile(SETTINGS_FILE_NAME), 0);
        EXPECT_EQ(screenWidth, size.width);
        EXPECT_EQ(screenHeight, size.height);
        // displaySizeCode() must turn the size back into the code it came from, or a write after a
        // read would change byte 0.
        EXPECT_EQ(displaySizeCode(), size.code);
    }
}

TEST_F(SettingsFile, ASwitchIsOnOnlyForExactlyOne) {
    std::vector<uint8_t> bytes = defaultFile();
    bytes[6] = 2;
    // Wall wear is on by default, so the 0 expected below shows that a 2 turns the switch off
    // rather than leaving it as it was.
    bytes[7] = 2;
    bytes[8] = 1;
    writeBytes(bytes);
    ASSERT_EQ(readSettingsFile(SETTINGS_FILE_NAME), 0);
    EXPECT_EQ(rainEnabled, 0);
    EXPECT_EQ(wallsWear, 0);
    EXPECT_EQ(surprisesEnabled, 1);
    ASSERT_EQ(writeSettingsFile(SETTINGS_FILE_NAME), 0);
    // The write stores the switch as it was understood, 0, and not the 2 that was read.
    EXPECT_EQ(readBytes()[7], 0);
}

// Values the menu could never make are held to the menu's ranges.
TEST_F(SettingsFile, OutOfRangeValuesAreHeldToTheMenusRanges) {
    struct Case {
        int offset;
        uint8_t byte;
        int32_t* setting;
        int32_t expected;
    };
    // The ranges held here are kill limit 0 to 50, time limit 0 to 20, items 1 to 4, health 1 to 5
    // and speed up to 10. A byte outside goes to the nearest end: 255 becomes 50, and 0 items
    // become 1.
    const Case cases[] = {
        {2, 255, &killLimit, 50},
        {2, 47, &killLimit, 47},   // off the steps of 5, yet in range: kept
        {2, 0, &killLimit, 0},
        {3, 21, &timeLimitMinutes, 20},
        {3, 0, &timeLimitMinutes, 0},
        {4, 0, &itemAmount, 1},
        {4, 9, &itemAmount, 4},
        {5, 0, &healthMultiplier, 1},
        {5, 200, &healthMultiplier, 5},
        {9, 11, &gameSpeedSetting, 10},
        {9, 10, &gameSpeedSetting, 10},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = defaultFile();
        bytes[size_t(c.offset)] = c.byte;
        writeBytes(bytes);
        ASSERT_EQ(readSettingsFile(SETTINGS_FILE_NAME), 0);
        EXPECT_EQ(*c.setting, c.expected) << "offset " << c.offset << " byte " << int(c.byte);
    }
}

TEST_F(SettingsFile, AShortFileChangesOnlyWhatItHolds) {
    setDefaultSettings();
    const uint8_t defaultUp1 = keyUp[1], defaultRope4 = keyRope[4];
    // Three bytes hold display code 3, the reserved byte and kill limit 20. Offsets past the end
    // must not be read as zeros: that would turn wall wear off and hold items to 1 instead of
    // keeping 2.
    writeBytes({3, 0, 20});
    ASSERT_EQ(readSettingsFile(SETTINGS_FILE_NAME), 0);
    EXPECT_EQ(screenWidth, 800);
    EXPECT_EQ(killLimit, 20);
    EXPECT_EQ(timeLimitMinutes, 5);
    EXPECT_EQ(itemAmount, 2);
    EXPECT_EQ(healthMultiplier, 2);
    EXPECT_EQ(wallsWear, 1);
    EXPECT_EQ(keyUp[1], defaultUp1);
    EXPECT_EQ(keyRope[4], defaultRope4);
}

TEST_F(SettingsFile, ZeroKeysOfAShortFileKeepTheBindingsInForce) {
    setDefaultSettings();
    const uint8_t defaultDown1 = keyDown[1];
    std::vector<uint8_t> bytes = defaultFile();
    // Thirteen bytes end inside player 1's key block, after up, down and left.
    bytes.resize(13);
    bytes[10] = 0x2A;   // player 1 up: a real key, taken
    bytes[11] = 0;      // player 1 down: a zero, taken for missing
    writeBytes(bytes);
    ASSERT_EQ(readSettingsFile(SETTINGS_FILE_NAME), 0);
    EXPECT_EQ(keyUp[1], 0x2A);
    EXPECT_EQ(keyDown[1], defaultDown1);
}

// The counterpart of the short file: when all 80 bytes are present, a zero key is taken as it
// stands and clears the binding.
TEST_F(SettingsFile, AFullFileMayLeaveAPlayerWithoutKeys) {
    std::vector<uint8_t> bytes = defaultFile();
    for (int i = 40; i < 50; ++i) bytes[size_t(i)] = 0;   // player 4, as an older game wrote him
    writeBytes(bytes);
    ASSERT_EQ(readSettingsFile(SETTINGS_FILE_NAME), 0);
    EXPECT_EQ(keyUp[4], 0);
    EXPECT_EQ(keyFire[4], 0);
}

TEST_F(SettingsFile, AnEmptyFileChangesNothing) {
    // Zero is a valid kill limit, so a missing byte taken for 0 would replace this 25.
    killLimit = 25;
    writeBytes({});
    ASSERT_EQ(readSettingsFile(SETTINGS_FILE_NAME), 0);
    EXPECT_EQ(killLimit, 25);
    EXPECT_EQ(itemAmount, 2);
    EXPECT_EQ(healthMultiplier, 2);
}

// A write that stops half way (here at a file size limit of 40 bytes) keeps the old file.
TEST_F(SettingsFile, AFailedWriteLeavesTheOldFileWhole) {
    const std::vector<uint8_t> before = defaultFile();
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process. Ignored, it lets the write past the limit
    // fail with an error that the code can handle.
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; the hard one stays, so an ordinary user may raise it again
    // afterwards.
    small.rlim_cur = 40;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    killLimit = 5;
    // The result is kept and checked only after the limit and the signal are restored, because the
    // limit holds for every file this process writes, not just conf.dat.
    const int result = writeSettingsFile(SETTINGS_FILE_NAME);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(readBytes(), before);
    EXPECT_EQ(killLimit, 5);   // the settings stay in force for the run
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"conf.dat"}));
}

// A folder in the file's place cannot be replaced: it stays, and no temporary file is left.
TEST_F(SettingsFile, ARenameThatFailsLeavesNoTemporaryFile) {
    fs::create_directories("conf.dat/inside");
    EXPECT_EQ(writeSettingsFile(SETTINGS_FILE_NAME), -1);
    EXPECT_TRUE(fs::is_directory("conf.dat/inside"));
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"conf.dat"}));
}

// Links planted where a temporary file might go, and conf.dat itself a link: nothing is written
// through any of them, and conf.dat ends as a regular file of its own.
TEST_F(SettingsFile, PlantedLinksAreNeverFollowed) {
    std::ofstream("victim") << "keep me";
    fs::create_symlink("victim", "conf.dat.tmp");
    fs::create_symlink("made-through-a-link", "conf.dat.new");   // dangling: following would create it
    // A rename onto a link replaces the link itself, whereas opening it for writing would
    // overwrite victim.
    fs::create_symlink("victim", SETTINGS_FILE_NAME);
    killLimit = 35;
    ASSERT_EQ(writeSettingsFile(SETTINGS_FILE_NAME), 0);
    std::ifstream victim("victim");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), std::istreambuf_iterator<char>()), "keep me");
    EXPECT_FALSE(fs::exists("made-through-a-link"));
    EXPECT_TRUE(fs::is_symlink("conf.dat.tmp"));
    EXPECT_EQ(fs::read_symlink("conf.dat.tmp"), "victim");
    // Needed beside the next check, because is_regular_file follows links and would also be true
    // of a link to victim.
    EXPECT_FALSE(fs::is_symlink(SETTINGS_FILE_NAME));
    ASSERT_TRUE(fs::is_regular_file(SETTINGS_FILE_NAME));
    const std::vector<uint8_t> bytes = readBytes();
    ASSERT_EQ(bytes.size(), size_t(SETTINGS_RECORD_SIZE));
    EXPECT_EQ(bytes[2], 35);
    EXPECT_EQ(fs::status(SETTINGS_FILE_NAME).permissions() & fs::perms::owner_write, fs::perms::owner_write);
    // The two planted links keep their names, and no further temporary file remains beside them.
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"conf.dat", "conf.dat.new", "conf.dat.tmp", "victim"}));
}

TEST_F(SettingsFile, AnUnwritablePlaceIsSilentlySkipped) {
    EXPECT_EQ(writeSettingsFile("no-such-folder/conf.dat"), -1);
    EXPECT_FALSE(fs::exists("no-such-folder"));
}

TEST_F(SettingsFile, AReadOnlyFolderKeepsTheOldFileAndTheSettings) {
    const std::vector<uint8_t> before = defaultFile();
    // Comes after defaultFile(), which still needs to write here. Without the folder's write
    // permission no file can be created, renamed or removed in it.
    fs::permissions(scratch.path, fs::perms::owner_read | fs::perms::owner_exec);
    // Tries a real write, since root is not bound by permission bits and the test would then prove
    // nothing.
    const bool stillWritable = std::ofstream("probe").good();
    std::error_code ignored;
    // The error_code overload does not throw when the probe cannot be removed.
    fs::remove("probe", ignored);
    if (stillWritable) {
        // GTEST_SKIP returns from the test at once, so the permissions must be restored before it.
        fs::permissions(scratch.path, fs::perms::owner_all);
        GTEST_SKIP() << "permissions do not bind this user (root)";
    }
    killLimit = 10;
    EXPECT_EQ(writeSettingsFile(SETTINGS_FILE_NAME), -1);
    fs::permissions(scratch.path, fs::perms::owner_all);
    EXPECT_EQ(readBytes(), before);
    EXPECT_EQ(killLimit, 10);
}

TEST_F(SettingsFile, AHostsRecordBringsItsSettingsAndItsKeys) {
    std::vector<uint8_t> host = currentSettingsRecord();
    ASSERT_EQ(host.size(), 80u);
    host[0] = 4, host[2] = 99, host[3] = 7, host[7] = 0, host[9] = 3;   // 1024 x 768, kill limit past 50
    host[10] = 0x10;                                                    // player 1's up key
    // The host's record is held to the same ranges as a file: the 99 in byte 2 becomes a kill
    // limit of 50.
    ASSERT_TRUE(applyHostSettings(host));
    EXPECT_EQ(screenWidth, 1024);
    EXPECT_EQ(screenHeight, 768);
    EXPECT_EQ(killLimit, 50);
    EXPECT_EQ(timeLimitMinutes, 7);
    EXPECT_EQ(wallsWear, 0);
    EXPECT_EQ(gameSpeedSetting, 3);
    EXPECT_EQ(keyUp[1], 0x10);

    setDefaultSettings();
    // Unlike a file, a record of the wrong size is refused whole. The filler 3 would set the time
    // limit to 3 if even part of it were applied, so the default 5 shows that it was not.
    for (size_t size : {0, 79, 81}) {
        EXPECT_FALSE(applyHostSettings(std::vector<uint8_t>(size, 3))) << size;
        EXPECT_EQ(timeLimitMinutes, 5) << size;
    }
}
