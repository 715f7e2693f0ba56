// The program's entry: picks the backend from the command line and runs the game.
#include "app/app.h"
#include "app/online.h"
#include "app/replay.h"
#include "app/runner.h"
#include "game/settings.h"
#include "platform/backend.h"
#include "platform/bitmap.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

// Turns the command line into one record, starts a backend to suit it and runs the game.
// readCommandLine looks each word up in optionTable, whose apply functions fill the record or set
// a global, then checks the combinations and picks the backend. main passes the record's parts on
// and goes either to watch, for a replay, or to WinMain, for the menus. A bad option or an
// unreadable file ends the program with status 2 before any backend is started.
struct CommandLine {
    BackendOptions backend;
    bool scaleGiven = false;
    bool headlessAsked = false;
    long frames = 0;
    std::string script, out = ".", data;
    std::string record, replay;
    OnlineOptions online;
};

// One row per option: its name, the value it wants (null for none), its meaning and what it does.
// The usage line, the help and the parser are all read from this table. An optional value is
// taken when the next word is not an option; apply then gets null without one.
struct OptionRow {
    const char* name;
    const char* value;
    const char* help;
    // A plain function pointer, so a row's lambda may capture nothing. The value points into argv
    // and stays valid for the whole run.
    void (*apply)(CommandLine& line, const char* value);
    bool valueOptional = false;
};

// Declared ahead because the table's lambdas call these functions, while the bodies of two of them
// read the table.
[[noreturn]] static void badCommandLine(const std::string& why);
[[noreturn]] static void printHelp();
[[noreturn]] static void printVersion();
static long numberOption(const char* option, const char* text, long low, long high);

// Gathers the known names while it searches, so that a failed search can list them all in the
// message. No return is needed at the end because badCommandLine does not come back.
static ScaleMode scaleOption(const char* text) {
    std::string known;
    for (const ScaleModeName& scale : scaleModeNames) {
        if (std::string(text) == scale.name) return scale.mode;
        known += known.empty() ? scale.name : std::string("|") + scale.name;
    }
    badCommandLine(std::string("--scale wants ") + known + ", not " + text);
}

// Giving the same role twice is accepted; only a change from one role to the other is refused,
// whichever came first.
static OnlineOptions::Role onlineRole(const CommandLine& line, OnlineOptions::Role wanted) {
    if (line.online.role != OnlineOptions::None && line.online.role != wanted)
        badCommandLine("--host and --join exclude each other");
    return wanted;
}

// The order of the rows is the order of the usage line and the help. Each apply runs as soon as
// its option is met, so --help ends the program before the words after it are looked at, and a
// repeated --out keeps the last folder.
static const OptionRow optionTable[] = {
    {"--window", nullptr, "play in a window instead of the full screen",
     [](CommandLine& line, const char*) { line.backend.windowed = true; }},
    {"--headless", nullptr, "run without display or sound, on a repeatable clock",
     [](CommandLine& line, const char*) { line.headlessAsked = true; }},
    {"--frames", "N", "end after N frames; runs headless",
     [](CommandLine& line, const char* v) { line.frames = numberOption("--frames", v, 1, 100000000); }},
    {"--script", "FILE", "play the commands of FILE (mouse, keys, dumps); runs headless",
     [](CommandLine& line, const char* v) { line.script = v; }},
    {"--out", "DIR", "write a script's dumps into DIR (default: the working folder)",
     [](CommandLine& line, const char* v) { line.out = v; }},
    {"--step", "MS", "advance the headless clock MS milliseconds a frame",
     [](CommandLine& line, const char* v) { line.backend.tickStep = int(numberOption("--step", v, 1, 60000)); }},
    {"--data", "DIR", "look for pictures and waves in DIR first",
     [](CommandLine& line, const char* v) { line.data = v; }},
    {"--scale", "MODE", "how the picture fills a larger screen: sharp (the default), integer or nearest",
     [](CommandLine& line, const char* v) {
         line.backend.scale = scaleOption(v);
         // Kept apart from the mode, which holds some value even when --scale is absent. Without
         // the flag, a default could not be told from a choice.
         line.scaleGiven = true;
     }},
    {"--record", "FILE", "write the next match's replay to FILE (a window keeps every match in the replay folder)",
     [](CommandLine& line, const char* v) { line.record = v; }},
    {"--replay", "FILE", "watch the replay FILE (Space pauses, Right arrow held plays 4x, Escape leaves)",
     [](CommandLine& line, const char* v) { line.replay = v; }},
    {"--host", "PORT", "host an online match, on UDP port PORT if given (else the game's own port)",
     [](CommandLine& line, const char* v) {
         line.online.role = onlineRole(line, OnlineOptions::Host);
         // Without a value the port stays 0, which gatherOnlineMatch replaces with DEFAULT_PORT.
         if (v) line.online.port = uint16_t(numberOption("--host", v, 1, 65535));
     },
     true},
    {"--join", "ADDRESS[:PORT]", "join the online match hosted at ADDRESS (at the game's own port unless given)",
     [](CommandLine& line, const char* v) {
         line.online.role = onlineRole(line, OnlineOptions::Join);
         std::string why;
         // Writes straight into the record, including DEFAULT_PORT when the address names no port.
         if (!parseHostAddress(v, line.online.address, line.online.port, why)) badCommandLine(why);
     }},
    {"--players", "N", "online: how many players sit at this machine (one unless given)",
     [](CommandLine& line, const char* v) { line.online.players = int(numberOption("--players", v, 1, 4)); }},
    {"--wait-for", "N", "host: start once N machines in all (this one included) are in",
     [](CommandLine& line, const char* v) { line.online.waitFor = int(numberOption("--wait-for", v, 1, 4)); }},
    {"--bots", "N", "the last N players of every match (0 to 4) are computer players",
     [](CommandLine&, const char* v) { computerPlayersAtEnd = int32_t(numberOption("--bots", v, 0, MAX_PLAYERS)); }},
    {"--bot-skill", "1|2|3", "the computer players' skill for this run: 1 helppo, 2 normaali, 3 kova",
     [](CommandLine&, const char* v) {
         botSkillForRun = int32_t(numberOption("--bot-skill", v, BOT_SKILL_EASY, BOT_SKILL_HARD));
     }},
    {"--help", nullptr, "print this help and end", [](CommandLine&, const char*) { printHelp(); }},
    {"--version", nullptr, "print the program's version and end", [](CommandLine&, const char*) { printVersion(); }},
};

// Gives "--window", "--frames N" or "--host [PORT]", the square brackets marking a value that may
// be left out.
static std::string optionWithValue(const OptionRow& row) {
    if (!row.value) return row.name;
    return std::string(row.name) + (row.valueOptional ? " [" + std::string(row.value) + "]" : " " + std::string(row.value));
}

// Every option in brackets, wrapped below 100 columns under the first.
static std::string usageLine() {
    const std::string start = "usage: tomuvaki", indent(start.size(), ' ');
    // usage collects the whole text, while line holds only the current row, to measure its length.
    std::string usage = start, line = start;
    for (const OptionRow& row : optionTable) {
        const std::string item = " [" + optionWithValue(row) + "]";
        // Tested before the item is added: a row of 95 columns and an item of 10 would make 105,
        // so the item opens a new row, while exactly 100 still fits.
        if (line.size() + item.size() > 100) {
            usage += "\n" + indent;
            line = indent;
        }
        usage += item;
        line += item;
    }
    return usage + "\n";
}

[[noreturn]] static void badCommandLine(const std::string& why) {
    std::fprintf(stderr, "tomuvaki: %s\n%s", why.c_str(), usageLine().c_str());
    // Status 2 keeps a bad command line apart from 1, a display that did not start, and from the
    // online codes 4 and 5.
    std::exit(2);
}

[[noreturn]] static void printHelp() {
    std::printf("%s\nTomuvaki, a split-screen action game for up to four players.\n\n", usageLine().c_str());
    // A first pass finds the widest option so that the second can pad the others to it and line up
    // the help texts.
    size_t width = 0;
    for (const OptionRow& row : optionTable) width = std::max(width, optionWithValue(row).size());
    for (const OptionRow& row : optionTable)
        std::printf("  %-*s  %s\n", int(width), optionWithValue(row).c_str(), row.help);
    std::exit(0);
}

[[noreturn]] static void printVersion() {
    std::printf("tomuvaki %s\n", TOMUVAKI_VERSION);
    std::exit(0);
}

static long numberOption(const char* option, const char* text, long low, long high) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // strtol stops at the first character it cannot use, so "12x" leaves end on the x and is
    // refused, as is empty text. A number too large for a long comes back as the largest long,
    // which lies above the upper limits used here.
    if (!*text || *end || value < low || value > high)
        badCommandLine(std::string(option) + " wants a whole number from " + std::to_string(low) + " to " +
                       std::to_string(high));
    return value;
}

// Only the whole name matches, so "--frames=5" is unknown; the value must be a word of its own.
static const OptionRow* findOption(const std::string& name) {
    for (const OptionRow& row : optionTable)
        if (name == row.name) return &row;
    return nullptr;
}

static CommandLine readCommandLine(int argc, char** argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const OptionRow* row = findOption(option);
        if (!row) badCommandLine("unknown option " + option);
        // Matters only where the value is optional: "--host 7000" takes the number, while "--host
        // --players 2" leaves the next word to be read as an option.
        const bool valueFollows = i + 1 < argc && argv[i + 1][0] != '-';
        // A required value is taken even if it starts with a dash: "--frames --window" hands
        // "--window" to numberOption, which refuses it.
        if (row->value && !row->valueOptional && i + 1 >= argc) badCommandLine(option + " wants a value");
        const bool takesValue = row->value && (!row->valueOptional || valueFollows);
        // The index moves on only when a value is taken, so the loop does not read that value as
        // an option.
        row->apply(line, takesValue ? argv[++i] : nullptr);
    }
    // These checks wait until all words are read, so the order of the options makes no difference.
    if (line.online.role != OnlineOptions::Host && line.online.waitFor)
        badCommandLine("--wait-for is for the host");
    // Compared with the default of 1, so an explicit "--players 1" passes offline too.
    if (line.online.role == OnlineOptions::None && line.online.players != 1)
        badCommandLine("--players is for --host or --join");
    if (!line.replay.empty() && (line.online.role != OnlineOptions::None || !line.record.empty() || line.frames))
        badCommandLine("--replay plays a recorded match; it takes no --host, --join, --record or --frames");
    // A script or a frame count runs on the repeatable clock of the headless backend.
    bool headless = line.headlessAsked || line.frames || !line.script.empty();
    if (headless && line.backend.windowed) badCommandLine("--window shows a window; it cannot run headless");
    line.backend.kind = headless ? BackendKind::Headless : BackendKind::Sdl;
    return line;
}

// For a file that cannot be used: the same status as badCommandLine, but no usage text, since the
// options themselves were well formed.
[[noreturn]] static void badFile(const std::string& why) {
    std::fprintf(stderr, "tomuvaki: %s\n", why.c_str());
    std::exit(2);
}

// --replay: the file is read whole before anything starts; a script may only dump, counting
// its flips from the match launch.
static int watch(const CommandLine& line, bool headless) {
    ReplayFile replay;
    std::string error;
    if (!readReplayFile(line.replay, replay, error)) badFile(error);
    if (!scriptOnlyDumps()) badFile(line.script + ": watching a replay, a script may only dump");
    if (!startBackend(line.backend)) {
        std::fprintf(stderr, "tomuvaki: the display cannot be started (try --headless)\n");
        return 1;
    }
    // Dumps are set up only for a headless run; in a window the replay plays without a runner, and
    // finishRunner is skipped below to match.
    if (headless) {
        setDumpDirectory(line.out);
        startDumpRunner(replay.start.flips);
    }
    if (line.scaleGiven) chooseDisplayScale(line.backend.scale);
    const int exitCode = watchReplay(replay, line.replay);
    if (headless) finishRunner();
    stopBackend();
    return exitCode;
}

int main(int argc, char** argv) {
    CommandLine line = readCommandLine(argc, argv);
    installEmbeddedResources();
    if (!line.data.empty()) setDataDirectory(line.data);
    if (!line.script.empty()) {
        std::string error;
        // Read before the backend starts, so a faulty script ends the program without a window
        // having opened.
        if (!loadScript(line.script, error)) badFile(error);
    }
    // The backend kind already sums up --headless, --frames and --script, so it is asked instead
    // of the single options.
    const bool scripted = line.backend.kind == BackendKind::Headless;
    if (!line.replay.empty()) return watch(line, scripted);
    if (!startBackend(line.backend)) {
        std::fprintf(stderr, "tomuvaki: the display cannot be started (try --headless)\n");
        return 1;
    }
    if (scripted) {
        // 0 when --frames was not given, as numberOption accepts nothing below 1.
        setFrameLimit(uint32_t(line.frames));
        setDumpDirectory(line.out);
        startRunner();
    }
    if (line.scaleGiven) chooseDisplayScale(line.backend.scale);
    // A window keeps every match; a headless run records only what it is asked to.
    setRecordEveryMatch(!scripted);
    if (!line.record.empty()) recordNextMatchTo(line.record);
    setOnlineOptions(line.online);
    // Gets an empty command line because the options have already been read; they reach the game
    // through the setters above and the globals.
    int exitCode = WinMain(nullptr, nullptr, "", 1);
    finishReplays();
    if (onlineFailed()) exitCode = ONLINE_FAILED_EXIT;
    // Tested last, so a desync decides the exit status even over a failed gathering, and either
    // one replaces what WinMain returned.
    if (onlineDesynced()) exitCode = ONLINE_DESYNC_EXIT;
    if (scripted) finishRunner();
    stopBackend();
    return exitCode;
}
