// The match state checksum: every match value counts, in its own part and no other; two equal
// runs agree; and every global the match and the weapons define is registered or said not to be state.
#include "../support/game_run.h"
#include "../support/match_fixture.h"
#include "../support/script.h"
#include "app/registry.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<StatePart> differingParts(const StateChecksum& a, const StateChecksum& b) {
    std::vector<StatePart> parts;
    for (int p = 1; p <= STATE_PARTS; ++p)
        if (a.of(StatePart(p)) != b.of(StatePart(p))) parts.push_back(StatePart(p));
    return parts;
}

class Checksum : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        fillLevel(0, 600, FIXTURE_W, FIXTURE_H);
        place(7, 33, 400.5, 300.25, 1.5, -2);
        itemKind[3] = 12;
        for (int i = 0; i < 12; ++i) runFrame();   // a little of a match, so the values are live
    }
};

// A change of the first or the last byte of any match value changes its own part and the
// combined checksum, and no other part; put back, the checksum is what it was.
TEST_F(Checksum, EveryMatchValueCountsInItsOwnPart) {
    const StateChecksum before = matchStateChecksum();
    EXPECT_EQ(matchStateChecksum(), before);
    for (const RegisteredValue& v : registeredValues()) {
        if (v.part == StatePart::None) continue;
        auto* bytes = static_cast<unsigned char*>(v.address);
        for (size_t at : {size_t(0), v.bytes - 1}) {
            bytes[at] ^= 0x21;
            const StateChecksum changed = matchStateChecksum();
            bytes[at] ^= 0x21;
            EXPECT_EQ(differingParts(before, changed), std::vector<StatePart>{v.part}) << v.name << " byte " << at;
            EXPECT_NE(changed.combined(), before.combined()) << v.name << " byte " << at;
        }
    }
    EXPECT_EQ(matchStateChecksum(), before);
}

TEST_F(Checksum, SettingsAndTheShellAreNotMatchState) {
    const StateChecksum before = matchStateChecksum();
    for (const char* name : {"killLimit", "keyFire", "mouseX", "snowX", "spectatorX", "keyState"}) {
        const RegisteredValue* v = findRegisteredValue(name);
        ASSERT_NE(v, nullptr) << name;
        static_cast<unsigned char*>(v->address)[0] ^= 0x21;
        EXPECT_EQ(matchStateChecksum(), before) << name;
        static_cast<unsigned char*>(v->address)[0] ^= 0x21;
    }
}

TEST_F(Checksum, TheLevelPictureAndTheGeneratorHaveTheirParts) {
    const StateChecksum start = matchStateChecksum();
    levelSurface->pixels[(FIXTURE_H - 1) * levelSurface->pitch + FIXTURE_W - 1] ^= 3;   // the last pixel
    const StateChecksum cratered = matchStateChecksum();
    EXPECT_EQ(differingParts(start, cratered), std::vector<StatePart>{StatePart::Level});
    EXPECT_EQ(firstDifferingPart(start, cratered), StatePart::Level);
    crtRand();
    const StateChecksum drawn = matchStateChecksum();
    EXPECT_EQ(differingParts(cratered, drawn), std::vector<StatePart>{StatePart::Random});
    EXPECT_EQ(firstDifferingPart(cratered, drawn), StatePart::Random);
    EXPECT_EQ(firstDifferingPart(drawn, drawn), StatePart::None);
    EXPECT_EQ(levelSurface->lockCount, 0);
}

TEST(ChecksumParts, AreNamedForAReport) {
    const std::pair<StatePart, const char*> names[] = {
        {StatePart::Players, "players"}, {StatePart::Pool, "pool"},   {StatePart::Items, "items"},
        {StatePart::Level, "level"},     {StatePart::Match, "match"}, {StatePart::Random, "random"}};
    for (const auto& [part, name] : names) EXPECT_STREQ(statePartName(part), name);
}

// Two runs of one script agree at every dump; a run with one value staged differs in its part.
TEST(ChecksumRuns, EqualRunsAgreeAndAStagedValueShows) {
    Script s;
    const int first = setUpMatch(s, {4, 5, 3}, 3);
    s.keyDown(first + 10, 0x10).keyUp(first + 40, 0x10);   // player 2 fires
    s.dump(first + 30, "firing").dump(first + 80, "after").quit(first + 81);
    Script staged = s;
    staged.set(first + 50, "playerKills", 3, "9");
    GameRun one(s.str()), two(s.str()), three(staged.str());
    ASSERT_EQ(one.exitCode, 0) << one.log();
    ASSERT_EQ(two.exitCode, 0) << two.log();
    ASSERT_EQ(three.exitCode, 0) << three.log();
    for (const char* name : {"firing", "after"}) EXPECT_EQ(one.dump(name)["stateChecksum"], two.dump(name)["stateChecksum"]) << name;
    EXPECT_EQ(one.dump("firing")["stateChecksum"], three.dump("firing")["stateChecksum"]);
    const nlohmann::json plain = one.dump("after")["stateChecksum"], changed = three.dump("after")["stateChecksum"];
    EXPECT_NE(plain["players"], changed["players"]);
    EXPECT_NE(plain["combined"], changed["combined"]);
    for (const char* part : {"pool", "items", "level", "match", "random"}) EXPECT_EQ(plain[part], changed[part]) << part;
}

// ---- every global of the match and the weapons, read from their object files

// Writable globals of the match and the weapons that are no part of the state a match is in.
const std::set<std::string> notMatchState = {
    "endOfMatchTests",                                // the shell's hook, handed over once at start-up
    "lockedSurface", "lockedMemory", "lockedPitch",   // a pixel lock, held only within a pass
    "levelMemory", "levelPitch",                      // the level picture's lock through the projectile update
    "turnPlayer",                                     // whose turn of the controls pass runs, 0 between passes
};

// Name and size of every object in a writable section of one object file.
std::map<std::string, size_t> writableObjects(const std::string& objectFile) {
    std::map<std::string, size_t> objects;
    FILE* pipe = popen(("objdump -t -C '" + objectFile + "'").c_str(), "r");
    if (!pipe) return objects;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        // "0000000000000000 g     O .bss\t0000000000000078 playerX"
        const std::string line(buffer, std::strcspn(buffer, "\n"));
        const size_t tab = line.find('\t');
        if (line.size() < 26 || tab == std::string::npos || line[23] != 'O') continue;
        const std::string section = line.substr(25, tab - 25);
        const bool writable = (section.rfind(".bss", 0) == 0 || section.rfind(".data", 0) == 0 ||
                               section.rfind(".tbss", 0) == 0 || section.rfind(".tdata", 0) == 0) &&
                              section.rfind(".data.rel.ro", 0) != 0;
        std::string name = line.substr(tab + 1);
        const size_t size = std::stoul(name.substr(0, name.find(' ')), nullptr, 16);
        name = name.substr(name.find(' ') + 1);
        if (name.rfind(".hidden ", 0) == 0) name = name.substr(8);
        if (!writable || name.rfind("DW.ref.", 0) == 0 || name.rfind("guard variable", 0) == 0) continue;
        objects[name] = size;
    }
    pclose(pipe);
    return objects;
}

TEST(ChecksumCoverage, EveryGlobalOfTheMatchAndTheWeaponsIsRegistered) {
#ifdef TOMUVAKI_SANITIZED
    GTEST_SKIP() << "the sanitizers pad every global and add their own, so the object files show another layout";
#endif
    std::ifstream list(TOMUVAKI_CORE_OBJECTS);
    ASSERT_TRUE(list) << TOMUVAKI_CORE_OBJECTS;
    std::map<std::string, size_t> globals;
    for (std::string path; std::getline(list, path);) {
        const size_t folder = path.find("tomuvaki_core.dir/");
        if (folder == std::string::npos) continue;
        const std::string inside = path.substr(folder + std::string("tomuvaki_core.dir/").size());
        if (inside.rfind("match/", 0) != 0 && inside.rfind("weapons/", 0) != 0) continue;
        for (const auto& [name, size] : writableObjects(path)) globals[name] = size;
    }
    // The reading works: the state's own tables are among what it found, at their sizes.
    ASSERT_EQ(globals.count("playerX"), 1u) << "no globals read from the object files (is objdump there?)";
    EXPECT_EQ(globals["playerX"], 120u);
    EXPECT_EQ(globals["projectileKind"], 500u);
    for (const auto& [name, size] : globals) {
        if (notMatchState.count(name)) continue;
        const RegisteredValue* v = findRegisteredValue(name);
        if (!v) {
            ADD_FAILURE() << name << " is defined in match/ or weapons/ but neither registered nor said not to be match state";
            continue;
        }
        EXPECT_NE(v->part, StatePart::None) << name;
        EXPECT_EQ(v->bytes, size) << name << ": the registry covers only part of it";
    }
    for (const std::string& name : notMatchState) EXPECT_EQ(globals.count(name), 1u) << name << " is gone: drop it from the list";
}

}  // namespace
