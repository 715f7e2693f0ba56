// The gathering of an online match: the lobby behind the waiting screen, and the host's
// settings put in force on every machine.
#include "app/online.h"
#include "frontend/frontend.h"
#include "net/lobby.h"
#include "net/lockstep.h"
#include "platform/backend.h"
#include "platform/messages.h"
#include "platform/net.h"
#include <cstdio>
#include <cstdlib>
#include <memory>

// Brings the machines of an online match together and hands their connection to the lockstep.
// startOnlineMatch is the way in: gatherOnlineMatch opens a lobby as host or guest and runs the
// waiting screen, which works through serviceLobby. Once the lobby has started, its transport,
// roster and seed go to playOnline. setOnlineOptions must come first, and the failed flag keeps a
// failure for onlineFailed to report.
constexpr int FRAME_SERVICE_MS = 25;               // the waiting screen's network wait per frame
constexpr uint32_t HEADLESS_WAIT_LIMIT_MS = 60000; // a scripted host nobody joins gives up

static OnlineOptions options;
static std::unique_ptr<Lobby> lobby;
static bool failed;
static uint32_t waitStartedAt;

void setOnlineOptions(const OnlineOptions& given) { options = given; }
bool onlineRequested() { return options.role != OnlineOptions::None; }
bool onlineFailed() { return failed; }

bool parseHostAddress(const std::string& text, std::string& address, uint16_t& port, std::string& why) {
    const size_t colon = text.rfind(':');
    // Without a colon the position is npos and the whole text is the address; "host:7000" gives
    // "host" here and leaves "7000" for the port.
    address = text.substr(0, colon);
    port = DEFAULT_PORT;
    if (address.empty()) {
        why = "--join wants an address";
        return false;
    }
    if (colon == std::string::npos) return true;
    const std::string digits = text.substr(colon + 1);
    char* end = nullptr;
    const long value = std::strtol(digits.c_str(), &end, 10);
    if (digits.empty() || *end || value < 1 || value > 65535) {
        why = "the port in " + text + " is no number from 1 to 65535";
        return false;
    }
    port = uint16_t(value);
    return true;
}

static void printNotes() {
    for (const std::string& note : lobby->takeNotes()) std::fprintf(stderr, "tomuvaki: %s\n", note.c_str());
}

static void fillView(WaitingView& view) {
    const Roster& roster = lobby->roster();
    view.players.assign(roster.players.begin(), roster.players.end());
    view.you = roster.you;
    view.inputDelay = roster.inputDelay;
    view.hosting = lobby->isHost();
}

static bool serviceLobby(WaitingView& view, bool startAsked) {
    lobby->service(FRAME_SERVICE_MS);
    if (startAsked) lobby->start();
    printNotes();
    fillView(view);
    // Only a headless run gives up, and only while waiting; at a window the wait has no limit
    // here.
    if (backendKind() == BackendKind::Headless && lobby->state() == LobbyState::Waiting &&
        netTimeMs() - waitStartedAt > HEADLESS_WAIT_LIMIT_MS) {
        std::fprintf(stderr, "tomuvaki: nobody came in a minute; giving up\n");
        failed = true;
    }
    // True while the gathering is still under way; a start, a failure or the time limit makes it
    // false.
    return !failed && (lobby->state() == LobbyState::Connecting || lobby->state() == LobbyState::Waiting);
}

static std::string rosterLine(const Roster& roster) {
    std::string line = "tomuvaki: online match of " + std::to_string(roster.players.size()) + " machines, input delay " +
                       std::to_string(roster.inputDelay) + " frames, this machine's seats";
    // The next machine's first seat ends this one's range: if machine 0 has seats 1 and 2, machine
    // 1 begins at 3.
    for (int s = roster.firstSeat(roster.you); s < roster.firstSeat(roster.you + 1); ++s) line += " " + std::to_string(s);
    return line;
}

static bool gatherOnlineMatch() {
    LobbyConfig config{TOMUVAKI_VERSION, options.players, currentSettingsRecord(), options.waitFor, randomGeneratorState()};
    const uint16_t port = options.port ? options.port : DEFAULT_PORT;
    std::string error;
    lobby = options.role == OnlineOptions::Host ? Lobby::host(port, config, error)
                                                : Lobby::join(options.address, port, config, error);
    if (!lobby) {
        std::fprintf(stderr, "tomuvaki: %s\n", error.c_str());
        failed = true;
        return false;
    }
    waitStartedAt = netTimeMs();
    runWaitingScreen(serviceLobby);
    if (lobby->state() == LobbyState::Failed) {
        std::fprintf(stderr, "tomuvaki: cannot join: %s\n", lobby->failure().c_str());
        failed = true;
    }
    keepOwnKeyTables();
    // Only a guest takes over settings, since the host already has its own. A refusal leaves the
    // lobby in the Started state, which is why failed is tested as well below.
    if (lobby->state() == LobbyState::Started && !lobby->isHost() && !applyHostSettings(lobby->settings())) {
        std::fprintf(stderr, "tomuvaki: the host's settings are of another size; cannot play with it\n");
        failed = true;
    }
    if (!failed && lobby->state() == LobbyState::Started) {
        std::printf("%s\n", rosterLine(lobby->roster()).c_str());
        // Output to a pipe or file may be buffered, so the line is pushed out before the match
        // begins.
        std::fflush(stdout);
    }
    return !failed && lobby->state() == LobbyState::Started;
}

bool startOnlineMatch() {
    static bool tried;
    if (tried) return false;
    // Set before the gathering, so a failed attempt counts as the one try.
    tried = true;
    if (!gatherOnlineMatch()) return false;
    std::vector<int> peers;
    NetHost* transport = lobby->releaseTransport(peers);
    // A copy and not a reference, because the lobby is destroyed two lines below while the roster
    // is still needed.
    const Roster roster = lobby->roster();
    const uint32_t seed = lobby->seed();
    lobby.reset();
    playOnline(std::make_unique<Lockstep>(transport, roster, std::move(peers)), seed);
    return true;
}
