// How well the computer players play: whole matches on the headless backend, in this process,
// at the default settings and 25 ms a frame, with a computer player as player 1 against an idle
// player, a player pressing random keys, or another computer player. Prints one line of figures.
//
//   botreport --level 1|2|3 --against idle|random|easy|normal|hard [--skill 1|2|3] [--matches N]
//             [--minutes M] [--first K] [--character C] [--other-character C] [--each 1]
//             [--pictures DIR]
// Matches are numbered from K; match m seeds the game's generator from m, and its characters are
// each against each in turn (both the same against a computer player) unless given.
#include "app/app.h"
#include "app/pictures.h"
#include "bots/bot.h"
#include "bots/brain.h"
#include "game/actions.h"
#include "game/settings.h"
#include "match/match.h"
#include "platform/backend.h"
#include "platform/bitmap.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/messages.h"
#include "weapons/weapons.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int FRAMES_PER_MINUTE = 60000 / 25;
constexpr int BOT = 1, OTHER = 2;
constexpr int PICTURE_EVERY = 100;

enum class Opponent { Idle, Random, Bot };

struct Options {
    int level = 1;
    Opponent against = Opponent::Idle;
    int otherSkill = BOT_SKILL_EASY;
    int skill = BOT_SKILL_HARD;
    int matches = 50;
    int minutes = 3;
    int first = 0;
    int character = 0, otherCharacter = 0;   // 0: each match its own, in turn
    std::string pictures;                    // where to write the screen every 100 frames
    bool each = false;                       // a line for every match too
};

[[noreturn]] void usage(const char* why) {
    std::fprintf(stderr, "botreport: %s\nusage: botreport --level 1|2|3 --against idle|random|easy|normal|hard "
                         "[--skill 1|2|3] [--matches N] [--minutes M] [--first K] [--character C] "
                         "[--other-character C] [--each 1] [--pictures DIR]\n", why);
    std::exit(2);
}

int number(const char* text, int low, int high) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!*text || *end || value < low || value > high) usage("a number is out of its range");
    return int(value);
}

Options readOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) usage("an option wants a value");
        const char* value = argv[++i];
        const std::string text = value;
        if (option == "--level") o.level = number(value, 1, 3);
        else if (option == "--skill") o.skill = number(value, BOT_SKILL_EASY, BOT_SKILL_HARD);
        else if (option == "--matches") o.matches = number(value, 1, 100000);
        else if (option == "--minutes") o.minutes = number(value, 1, 60);
        else if (option == "--first") o.first = number(value, 0, 1000000);
        else if (option == "--character") o.character = number(value, 1, CHARACTER_COUNT);
        else if (option == "--other-character") o.otherCharacter = number(value, 1, CHARACTER_COUNT);
        else if (option == "--pictures") o.pictures = text;
        else if (option == "--each") o.each = text == "1";
        else if (option == "--against") {
            if (text == "idle") o.against = Opponent::Idle;
            else if (text == "random") o.against = Opponent::Random;
            else if (text == "easy") o.against = Opponent::Bot, o.otherSkill = BOT_SKILL_EASY;
            else if (text == "normal") o.against = Opponent::Bot, o.otherSkill = BOT_SKILL_NORMAL;
            else if (text == "hard") o.against = Opponent::Bot, o.otherSkill = BOT_SKILL_HARD;
            else usage("--against wants idle, random, easy, normal or hard");
        } else usage("unknown option");
    }
    return o;
}

// The player who presses random keys: each action changes now and then, held for a while.
struct RandomPresser {
    uint32_t state;
    bool held[PLAYER_ACTIONS] = {};
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    void press(uint8_t keys[256]) {
        for (int a = 0; a < PLAYER_ACTIONS; ++a) {
            if (next() % 8 == 0) held[a] = !held[a];
            if (held[a]) holdAction(keys, OTHER, PlayerAction(a));
        }
    }
};

int roundsLeft(int p) {
    int rounds = 0;
    for (int slot = 1; slot <= WEAPON_SLOTS; ++slot) rounds += roundsOf(p, slot);
    return rounds;
}

bool launch(const Options& o, int match) {
    releaseModeSurfaces();
    screenWidth = 640;
    screenHeight = 480;
    killLimit = 0;            // the report ends the match itself
    timeLimitMinutes = 0;
    resetGameData();
    levelNumber = uint8_t(o.level);
    setUpDisplay(nullptr, 1, screenWidth, screenHeight, matchPictures(levelNumber));
    if (!levelSurface || !backBuffer) return false;
    seedRandom(uint32_t(7919 * match + 17));   // after the display's set-up, which seeds it from the clock
    menuActive = 0;
    matchGameSpeed = gameSpeedSetting;
    computeSpeedTables();
    playerCount = 2;
    playerCharacter[BOT] = uint8_t(o.character ? o.character : 1 + match % CHARACTER_COUNT);
    // Two computer players of the same character, so that the skill alone tells them apart; an
    // idle or random player is each character against each.
    const int otherInTurn = o.against == Opponent::Bot ? playerCharacter[BOT] : 1 + (match / CHARACTER_COUNT) % CHARACTER_COUNT;
    playerCharacter[OTHER] = uint8_t(o.otherCharacter ? o.otherCharacter : otherInTurn);
    for (int p = 1; p <= MAX_PLAYERS; ++p) playerHealth[p] = fullHealthOf(p);
    stopComputerPlayers();
    const uint32_t tick = getTickCount() + uint32_t(match);   // the clock alone is the same for the nth match of every run
    startComputerPlayer(BOT, tick, o.skill);
    if (o.against == Opponent::Bot) startComputerPlayer(OTHER, tick, o.otherSkill);
    return true;
}

// How the opponent went out of the computer player's view: not yet seen since the match began,
// killed (he reappears anywhere), or walked or was left out of it alive.
enum class Lost { NeverSeen, Killed, Alive };
constexpr int LOST_WAYS = 3;

struct Tally {
    int kills[3] = {}, falls[3] = {}, ownGoals[3] = {};   // own goals: killed by one's own shot
    int wins = 0, losses = 0;
    long frames = 0;
    double decisionSeconds = 0, slowestDecision = 0;
    long decisions = 0;
    long slowerThan[2] = {};   // frames whose decision per computer player took more than 20 and 50 us
    long framesInSight = 0;     // the opponent alive in the computer player's viewport
    // Frames out of that viewport (alive or not), and how often seen again, by how he went out of it.
    long lostBy[LOST_WAYS] = {}, foundBy[LOST_WAYS] = {};
    long shots = 0, shotsThatHurt = 0;   // trigger pulls, and those the opponent lost health after
    long roundsPickedUp = 0;    // times its rounds went up but for a respawn
    long noticed = 0, noticedOnRope = 0, noticedWithShot = 0;   // frames it had noticed an opponent
    long dryInSight = 0;        // the opponent in sight and the weapon in hand without rounds
    long unarmedInSight = 0;    // ... and no rounds in any weapon
    int deathsByOpponent = 0, deathsByNobody = 0;
};

// Where the figures of one match stand from frame to frame.
struct Watch {
    int32_t kills[3] = {};
    int32_t rounds = 0;          // the computer player's rounds in all its weapons
    int32_t otherHealth = 0;
    bool botDead = false;
    int lastShot = -1000000;     // frame of the latest trigger pull not yet seen to hurt
    long lostFor = 0;            // frames since the opponent was last in sight
    Lost lostHow = Lost::NeverSeen;
};
constexpr int HURT_WITHIN = 100;   // frames after a pull that a loss of health is put down to it
constexpr int GLIMPSE_FRAMES = 40; // out of view for less than this, the opponent was not lost

// The tallies a frame adds, from how it left the players against how the frame before did.
void countFrame(int frame, Watch& w, Tally& t) {
    const bool otherAlive = playerDeathTimer[OTHER] == 0;
    const bool inSight = otherAlive && boxInSight(sightOf(BOT), playerX[OTHER], playerY[OTHER], PLAYER_SIZE, PLAYER_SIZE);
    const int32_t rounds = roundsLeft(BOT);
    const bool botAlive = playerDeathTimer[BOT] == 0;
    const bool fellOut = playerKills[BOT] < w.kills[BOT] && botAlive;
    if (botAlive && !w.botDead && rounds < w.rounds) {
        ++t.shots;
        w.lastShot = frame;
    }
    if (botAlive && !w.botDead && !fellOut && rounds > w.rounds) ++t.roundsPickedUp;
    if (otherAlive && playerHealth[OTHER] < w.otherHealth && frame - w.lastShot <= HURT_WITHIN) {
        ++t.shotsThatHurt;
        w.lastShot = -1000000;
    }
    if (!botAlive && !w.botDead && playerKills[BOT] >= w.kills[BOT]) {
        if (playerKills[OTHER] > w.kills[OTHER]) ++t.deathsByOpponent;
        else ++t.deathsByNobody;
    }
    for (int p = BOT; p <= OTHER; ++p) {
        if (playerKills[p] > w.kills[p]) t.kills[p] += playerKills[p] - w.kills[p];
        if (playerKills[p] < w.kills[p] && playerDeathTimer[p] == 0) ++t.falls[p];
        if (playerKills[p] < w.kills[p] && playerDeathTimer[p] != 0) ++t.ownGoals[p];
        w.kills[p] = playerKills[p];
    }
    const BotFightState fight = botFightState(BOT);
    if (fight.opponentNoticed) {
        ++t.noticed;
        t.noticedOnRope += fight.onRope;
        t.noticedWithShot += fight.shotFound;
    }
    if (inSight && w.lostFor >= GLIMPSE_FRAMES) {   // out of view for a moment at its edge is not lost
        t.lostBy[int(w.lostHow)] += w.lostFor;
        ++t.foundBy[int(w.lostHow)];
    }
    if (inSight) w.lostHow = Lost::Alive;
    if (!otherAlive && w.lostHow == Lost::Alive) w.lostHow = Lost::Killed;
    w.lostFor = inSight ? 0 : w.lostFor + 1;
    if (inSight) {
        ++t.framesInSight;
        if (botAlive && roundsOf(BOT, playerWeaponSlot[BOT]) <= 0) ++t.dryInSight;
        if (botAlive && rounds <= 0) ++t.unarmedInSight;
    }
    w.rounds = rounds;
    w.otherHealth = playerHealth[OTHER];
    w.botDead = !botAlive;
}

void playMatch(const Options& o, int match, Tally& t) {
    static uint8_t held[256];
    RandomPresser presser{uint32_t(2654435761u * (match + 1))};
    Watch watch;
    watch.rounds = roundsLeft(BOT);
    watch.otherHealth = playerHealth[OTHER];
    for (int frame = 0; frame < o.minutes * FRAMES_PER_MINUTE; ++frame) {
        uint8_t keys[256] = {};
        const auto start = std::chrono::steady_clock::now();
        computerPlayerKeys(keys);
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const int bots = o.against == Opponent::Bot ? 2 : 1;
        t.decisionSeconds += spent;
        t.decisions += bots;
        t.slowestDecision = std::max(t.slowestDecision, spent / bots);
        static constexpr double limits[2] = {20e-6, 50e-6};
        for (int i = 0; i < 2; ++i)
            if (spent / bots > limits[i]) ++t.slowerThan[i];
        if (o.against == Opponent::Random) presser.press(keys);
        for (int code = 1; code < 256; ++code)
            if (keys[code] != held[code]) setKeyMatrix(code, keys[code] != 0);
        std::memcpy(held, keys, sizeof held);
        runControls();
        runFrame();
        countFrame(frame, watch, t);
        ++t.frames;
        if (!o.pictures.empty() && frame % PICTURE_EVERY == 0) {
            writeScreenshot(o.pictures + "/m" + std::to_string(match) + "_" + std::to_string(frame) + ".png");
            std::printf("frame %d bot %.0f %.0f h%d k%d  other %.0f %.0f h%d k%d\n", frame, playerX[BOT], playerY[BOT],
                        playerHealth[BOT], playerKills[BOT], playerX[OTHER], playerY[OTHER], playerHealth[OTHER],
                        playerKills[OTHER]);
        }
    }
    t.lostBy[int(watch.lostHow)] += watch.lostFor;   // a search the match's end cut off counts, though it found nothing
    if (playerKills[BOT] > playerKills[OTHER]) ++t.wins;
    if (playerKills[BOT] < playerKills[OTHER]) ++t.losses;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = readOptions(argc, argv);
    installEmbeddedResources();
    setDataDirectory(TOMUVAKI_DATA_DIR);
    firstEntry = 0;
    setDefaultSettings();
    createKeyboard(nullptr);
    setKeyboardActive(true);
    acquireKeyboard();
    Tally t;
    int fewestKills = 1 << 30;
    for (int m = o.first; m < o.first + o.matches; ++m) {
        if (!launch(o, m)) {
            std::fprintf(stderr, "botreport: no level picture (build the assets first)\n");
            return 1;
        }
        const int before = t.kills[BOT];
        playMatch(o, m, t);
        fewestKills = std::min(fewestKills, t.kills[BOT] - before);
        if (o.each)
            std::printf("match %d: characters %d and %d, score %d to %d, rounds left %d\n", m, playerCharacter[BOT],
                        playerCharacter[OTHER], playerKills[BOT], playerKills[OTHER], roundsLeft(BOT));
    }
    static const char* const against[] = {"idle", "random", "bot"};
    const double minutes = double(t.frames) / FRAMES_PER_MINUTE;
    std::printf("level %d skill %d against %s%s: matches %d, kills per match %.2f (fewest %d), "
                "opponent's kills per match %.2f, wins %d, losses %d, falls per minute %.3f, killed by its own shots %d, "
                "decision %.2f us mean, %.1f us slowest (over 20 us in %ld frames of %ld, over 50 us in %ld), "
                "opponent in sight %.0f %% of the time\n",
                o.level, o.skill, against[int(o.against)],
                o.against == Opponent::Bot ? (" skill " + std::to_string(o.otherSkill)).c_str() : "", o.matches,
                double(t.kills[BOT]) / o.matches, fewestKills, double(t.kills[OTHER]) / o.matches, t.wins, t.losses,
                t.falls[BOT] / minutes, t.ownGoals[BOT], 1e6 * t.decisionSeconds / double(t.decisions), 1e6 * t.slowestDecision, t.slowerThan[0], t.frames, t.slowerThan[1],
                100.0 * double(t.framesInSight) / double(t.frames));
    long framesLost = 0, timesFound = 0;
    for (int how = 0; how < LOST_WAYS; ++how) {
        framesLost += t.lostBy[how];
        timesFound += t.foundBy[how];
    }
    const auto share = [](long part, long whole) { return whole ? 100.0 * double(part) / double(whole) : 0.0; };
    std::printf("  where the time goes: opponent in sight %ld frames, %.0f per kill, out of sight %.0f frames for each time "
                "seen again (%ld times); shots %ld (%.1f per kill), "
                "%.0f %% followed by damage to the opponent; in sight with the weapon in hand dry %.1f %%, with no "
                "rounds at all %.1f %%, rounds picked up %.1f times a match; opponent noticed %ld frames, %.0f %% of them on the "
                "rope, %.0f %% with a shot found; deaths: %d by the opponent, %d by its own shots, %d falls, %d by nobody's\n",
                t.framesInSight, t.kills[BOT] ? double(t.framesInSight) / t.kills[BOT] : double(t.framesInSight),
                double(framesLost) / double(std::max(1L, timesFound)), timesFound,
                t.shots, t.kills[BOT] ? double(t.shots) / t.kills[BOT] : double(t.shots), share(t.shotsThatHurt, t.shots),
                share(t.dryInSight, t.framesInSight), share(t.unarmedInSight, t.framesInSight), double(t.roundsPickedUp) / o.matches, t.noticed, share(t.noticedOnRope, t.noticed),
                share(t.noticedWithShot, t.noticed), t.deathsByOpponent,
                t.ownGoals[BOT], t.falls[BOT], t.deathsByNobody);
    const auto perFind = [&](Lost how) { return double(t.lostBy[int(how)]) / double(std::max(1L, t.foundBy[int(how)])); };
    std::printf("  out of sight: at the start %.0f frames till first seen (%ld times), after his death %.0f (%ld), "
                "lost alive %.0f (%ld)\n",
                perFind(Lost::NeverSeen), t.foundBy[int(Lost::NeverSeen)], perFind(Lost::Killed), t.foundBy[int(Lost::Killed)],
                perFind(Lost::Alive), t.foundBy[int(Lost::Alive)]);
    return 0;
}
