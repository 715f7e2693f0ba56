// The scripted headless runner. A script is one command per line, '#' starts a comment:
//   step MS                  the clock advances MS per flip from now on
//   at N mouse X Y           the mouse moves to (X, Y) once N flips have completed
//   at N click | rclick      a left or right press at the mouse position
//   at N key CODE down|up    a key by DirectInput scan code (0x.. or decimal)
//   at N focus 0|1           the program loses or gains the foreground
//   at N dump NAME           after flip N: NAME.png (the screen) and NAME.json (the state)
//   at N record NAME         the next match launched after flip N is recorded to NAME.replay in the dump folder
//   at N set NAME [INDEX] V  after flip N: a registered value (a table's entry INDEX) becomes V
//   at N quit                the quit message, as closing the window gives
//   at N pad K attach|detach                 script pad K (1..4) is plugged in or pulled out
//   at N pad K button NAME down|up           a, b, x, y, start, back, leftshoulder, ... dpright
//   at N pad K axis leftx|lefty|righttrigger VALUE    -32768..32767
#include "app/runner.h"
#include "app/app.h"
#include "app/dump.h"
#include "app/registry.h"
#include "app/replay.h"
#include "platform/backend.h"
#include "platform/journal.h"
#include "platform/messages.h"
#include "platform/pads.h"
#include <nlohmann/json.hpp>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

enum class EventKind { Step, Mouse, Click, RightClick, Key, Focus, Dump, Record, Set, Quit, PadAttach, PadDetach, PadButton, PadAxis };

struct ScriptEvent {
    uint32_t flip = 0;
    EventKind kind = EventKind::Step;
    int a = 0, b = 0;       // step: ms; mouse: x, y; key: code, down; focus: gained; pad: K, down or value
    int c = 0;              // pad: the button or axis
    std::string name;       // dump, record
    StagedValue staged;     // set
};

constexpr uint32_t FLIPS_TO_END_AFTER_QUIT = 500;
constexpr uint32_t FLIPS_AFTER_SCRIPT_END = 2000;

// Sorted by flip; the events before `nextEvent` are delivered. Events go out only in that order
// (the due ones after a flip, the next ones while the program waits), so they are a prefix.
static std::vector<ScriptEvent> events;
static size_t nextEvent;
static uint32_t frameLimit;
static uint32_t quitFlip;          // the flip at which the quit message went out, 0 = not yet
static uint32_t scriptEndFlip;     // the flip at which the last event was delivered
static std::string dumpDirectory = ".";
static int lastMouseX, lastMouseY;
// The slot each script pad took when it was attached (0 while it is not), as a device's pad takes one.
static int scriptPadSlot[PAD_SLOTS + 1];

static bool readNumber(const std::string& word, long low, long high, int& out) {
    if (word.empty()) return false;
    const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    const char* digits = word.c_str() + (hex ? 2 : 0);
    if (!std::isxdigit(static_cast<unsigned char>(*digits))) return false;   // no sign, no blank
    char* end = nullptr;
    long value = std::strtol(digits, &end, hex ? 16 : 10);
    if (*end || value < low || value > high) return false;
    out = int(value);
    return true;
}

static bool readSigned(const std::string& word, long low, long high, int& out) {
    const bool negative = !word.empty() && word[0] == '-';
    if (!readNumber(negative ? word.substr(1) : word, 0, std::max(-low, high), out)) return false;
    if (negative) out = -out;
    return out >= low && out <= high;
}

template <typename Entry, size_t N>
static bool readName(const std::string& word, const Entry (&names)[N], int& out) {
    for (size_t i = 0; i < N; ++i)
        if (word == names[i].name) {
            out = int(i);
            return true;
        }
    return false;
}

// "pad K ..." after "at N": sets the kind and returns whether the words are well formed.
static bool parsePad(const std::vector<std::string>& w, ScriptEvent& e) {
    if (w.size() < 5 || !readNumber(w[3], 1, PAD_SLOTS, e.a)) return false;
    const std::string& what = w[4];
    if (what == "attach" || what == "detach") {
        e.kind = what == "attach" ? EventKind::PadAttach : EventKind::PadDetach;
        return w.size() == 5;
    }
    if (w.size() != 7) return false;
    if (what == "button") {
        e.kind = EventKind::PadButton;
        e.b = w[6] == "down";
        return readName(w[5], padButtonNames, e.c) && (w[6] == "down" || w[6] == "up");
    }
    e.kind = EventKind::PadAxis;
    return what == "axis" && readName(w[5], padAxisNames, e.c) && readSigned(w[6], PAD_AXIS_MIN, PAD_AXIS_MAX, e.b);
}

// One command's words after "at N": the kind and its values, or a reason it is malformed.
static bool parseTimed(const std::vector<std::string>& w, ScriptEvent& e, std::string& why) {
    const std::string& command = w[2];
    size_t expected = 3;
    bool ok = true;
    if (command == "mouse") {
        e.kind = EventKind::Mouse;
        expected = 5;
        ok = w.size() == 5 && readNumber(w[3], 0, 65535, e.a) && readNumber(w[4], 0, 65535, e.b);
    } else if (command == "click") {
        e.kind = EventKind::Click;
    } else if (command == "rclick") {
        e.kind = EventKind::RightClick;
    } else if (command == "key") {
        e.kind = EventKind::Key;
        expected = 5;
        ok = w.size() == 5 && readNumber(w[3], 1, 255, e.a) && (w[4] == "down" || w[4] == "up");
        if (ok) e.b = w[4] == "down";
    } else if (command == "focus") {
        e.kind = EventKind::Focus;
        expected = 4;
        ok = w.size() == 4 && readNumber(w[3], 0, 1, e.a);
    } else if (command == "dump" || command == "record") {
        e.kind = command == "dump" ? EventKind::Dump : EventKind::Record;
        expected = 4;
        ok = w.size() == 4 && w[3].find('/') == std::string::npos;
        if (ok) e.name = w[3];
    } else if (command == "set") {
        e.kind = EventKind::Set;
        if (w.size() != 5 && w.size() != 6) {
            why = "\"set\" wants a name, an index for a table, and a value";
            return false;
        }
        return stageValue(w[3], w.size() == 6 ? &w[4] : nullptr, w.back(), e.staged, why);
    } else if (command == "quit") {
        e.kind = EventKind::Quit;
    } else if (command == "pad") {
        ok = parsePad(w, e);
        expected = w.size();
    } else {
        why = "unknown command \"" + command + "\"";
        return false;
    }
    if (!ok || w.size() != expected) {
        why = "malformed \"" + command + "\" command";
        return false;
    }
    return true;
}

static bool parseLine(const std::string& text, uint32_t& currentFlip, std::string& why) {
    std::istringstream words(text.substr(0, text.find('#')));
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) return true;
    ScriptEvent e;
    e.flip = currentFlip;
    if (w[0] == "step") {
        if (w.size() != 2 || !readNumber(w[1], 1, 60000, e.a)) {
            why = "\"step\" wants one number of milliseconds from 1 to 60000";
            return false;
        }
    } else if (w[0] == "at") {
        int flip = 0;
        if (w.size() < 3 || !readNumber(w[1], 0, 100000000, flip)) {
            why = "\"at\" wants a flip number and a command";
            return false;
        }
        e.flip = currentFlip = uint32_t(flip);
        if (!parseTimed(w, e, why)) return false;
    } else {
        why = "unknown command \"" + w[0] + "\"";
        return false;
    }
    events.push_back(e);
    return true;
}

bool parseScript(std::istream& in, const std::string& name, std::string& error) {
    events.clear();
    nextEvent = 0;
    uint32_t currentFlip = 0;   // a step takes effect where the line before it stands
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        std::string why;
        if (!parseLine(line, currentFlip, why)) {
            error = name + ":" + std::to_string(lineNumber) + ": " + why;
            events.clear();
            return false;
        }
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& x, const ScriptEvent& y) { return x.flip < y.flip; });
    return true;
}

// A folder opens as a stream on this system and reads as nothing, so it is refused by name.
bool loadScript(const std::string& path, std::string& error) {
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        error = path + ": is a folder, not a script file";
        return false;
    }
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    if (!parseScript(in, path, error)) return false;
    if (in.bad()) {
        error = path + ": cannot be read to its end";
        events.clear();
        return false;
    }
    return true;
}

void setFrameLimit(uint32_t frames) { frameLimit = frames; }
void setDumpDirectory(const std::string& directory) { dumpDirectory = directory; }

void writeDump(const std::string& name) {
    std::error_code ignored;
    std::filesystem::create_directories(dumpDirectory, ignored);
    const std::string base = (std::filesystem::path(dumpDirectory) / name).string();
    if (!writeScreenshot(base + ".png"))
        std::fprintf(stderr, "tomuvaki: dump %s: no screen to write to %s.png\n", name.c_str(), base.c_str());
    nlohmann::json state;
    dumpGameState(state);
    std::ofstream out(base + ".json");
    out << state.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    if (!out) std::fprintf(stderr, "tomuvaki: dump %s: cannot write %s.json\n", name.c_str(), base.c_str());
}

static void postQuit() {
    postInputMessage(WM_QUIT, 0, 0);
    if (!quitFlip) quitFlip = std::max<uint32_t>(flipCount(), 1);
}

// Script pads reach the pad slots as a device's do.
static void deliverPad(const ScriptEvent& e) {
    int& slot = scriptPadSlot[e.a];
    switch (e.kind) {
    case EventKind::PadAttach:
        if (!slot) slot = connectPad("Testiohjain " + std::to_string(e.a));
        break;
    case EventKind::PadDetach:
        disconnectPad(slot);
        slot = 0;
        break;
    case EventKind::PadButton: setPadButton(slot, padButtonNames[e.c].button, e.b != 0); break;
    default: setPadAxis(slot, padAxisNames[e.c].axis, e.b); break;
    }
}

static void deliver(const ScriptEvent& e) {
    const intptr_t point = intptr_t(uint32_t(lastMouseX) | (uint32_t(lastMouseY) << 16));
    switch (e.kind) {
    case EventKind::Step: setTickStep(e.a); break;
    case EventKind::Mouse:
        lastMouseX = e.a;
        lastMouseY = e.b;
        postInputMessage(WM_MOUSEMOVE, 0, intptr_t(uint32_t(e.a) | (uint32_t(e.b) << 16)));
        break;
    case EventKind::Click: postInputMessage(WM_LBUTTONDOWN, 1, point); break;
    case EventKind::RightClick: postInputMessage(WM_RBUTTONDOWN, 2, point); break;
    case EventKind::Key: setKeyMatrix(e.a, e.b != 0); break;
    case EventKind::Focus:
        keyboardFocusChanged(e.a != 0);
        postInputMessage(WM_ACTIVATEAPP, uintptr_t(e.a), 0);
        break;
    case EventKind::Dump: writeDump(e.name); break;
    case EventKind::Record: {
        std::error_code ignored;
        std::filesystem::create_directories(dumpDirectory, ignored);
        recordNextMatchTo((std::filesystem::path(dumpDirectory) / (e.name + ".replay")).string());
        break;
    }
    case EventKind::Set: writeStagedValue(e.staged); break;
    case EventKind::Quit: postQuit(); break;
    default: deliverPad(e); break;
    }
}

static bool allDelivered() { return nextEvent == events.size(); }

static void deliverDue(uint32_t flips) {
    while (nextEvent < events.size() && events[nextEvent].flip <= flips) deliver(events[nextEvent++]);
}

static void afterFlip(uint32_t flips) {
    deliverDue(flips);
    if (frameLimit && flips == frameLimit) postQuit();
    // Without a frame count the run ends some time after its last event (at once with no script).
    if (!frameLimit && !quitFlip && allDelivered()) {
        if (!scriptEndFlip) scriptEndFlip = flips;
        if (flips >= scriptEndFlip + FLIPS_AFTER_SCRIPT_END) {
            std::fprintf(stderr, "tomuvaki: no quit in the script; ending %u flips after its last event\n",
                         FLIPS_AFTER_SCRIPT_END);
            postQuit();
        }
    }
    if (quitFlip && flips >= quitFlip + FLIPS_TO_END_AFTER_QUIT) {
        std::fprintf(stderr, "tomuvaki: the program did not end within %u flips of the quit message\n",
                     FLIPS_TO_END_AFTER_QUIT);
        std::exit(3);
    }
}

// The program waits for a message: the events come at once, whatever their flips, in script
// order, until one of them is a message (a key alone does not wake a waiting program).
static bool postsMessage(EventKind kind) {
    return kind == EventKind::Mouse || kind == EventKind::Click || kind == EventKind::RightClick ||
           kind == EventKind::Focus || kind == EventKind::Quit;
}

static bool deliverUntilMessage() {
    while (nextEvent < events.size()) {
        const ScriptEvent& e = events[nextEvent++];
        deliver(e);
        if (postsMessage(e.kind)) return true;
    }
    return false;
}

void startRunner() {
    setFlipHook(afterFlip);
    setWaitHook(deliverUntilMessage);
    deliverDue(0);
}

bool scriptOnlyDumps() {
    return std::all_of(events.begin(), events.end(), [](const ScriptEvent& e) { return e.kind == EventKind::Dump; });
}

// Watching a replay, the journal is the only input; the script's flips count from the match launch.
static uint32_t watchedLaunchFlip;

static void afterWatchedFlip(uint32_t flips) { deliverDue(flips - watchedLaunchFlip); }

void startDumpRunner(uint32_t launchFlip) {
    watchedLaunchFlip = launchFlip;
    setFlipHook(afterWatchedFlip);
    setWaitHook(nullptr);
}

void finishRunner() {
    const size_t left = events.size() - nextEvent;
    if (left) std::fprintf(stderr, "tomuvaki: the program ended with %zu script events not delivered\n", left);
}
