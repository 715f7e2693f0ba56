// The lobby's handshake on both sides: hello, refusal or welcome, rosters, start.
#include "net/lobby.h"
#include "platform/net.h"
#include <algorithm>
#include <utility>

// Seats machines for an online match, with one class playing both host and joiner. Everything is
// driven by service, which must be called repeatedly: it turns transport events into handler
// calls, and on a waiting host also drops silent connections and refreshes the input delay. A
// joiner goes from Connecting to Waiting on a welcome and to Started on a start message. On the
// host, machines_ holds the host first, then seated machines in joining order, then connections
// without an accepted hello; machine numbers and seats follow from that order. Once started,
// releaseTransport passes the connection on.
constexpr int FRAME_MS = 25;
constexpr uint32_t HELLO_TIMEOUT_MS = 5000;   // a connection that says nothing is let go
constexpr int HOST_CONNECTIONS = MAX_JOINERS + 4;   // room to tell a few too many that the host is full
constexpr int CLOSE_LINGER_MS = 200;
constexpr uint32_t LOST_AFTER_MS = 5000;      // a machine silent this long has left

// For 60 ms this gives 84 / 25 = 3 whole frames plus one, so 4. At 0 ms the sum is 1 and is raised
// to the minimum.
int inputDelayFor(uint32_t oneWayMs) {
    const int frames = int((oneWayMs + FRAME_MS - 1) / FRAME_MS) + 1;
    return std::clamp(frames, MIN_INPUT_DELAY, MAX_INPUT_DELAY);
}

// Returns null when listening fails, with error handed to netListen to fill. The host enters
// itself as machine 0 with peer -1, as it has no connection to itself.
std::unique_ptr<Lobby> Lobby::host(uint16_t port, const LobbyConfig& config, std::string& error,
                                   const std::string& bindAddress) {
    NetHost* transport = netListen(port, HOST_CONNECTIONS, LOST_AFTER_MS, error, bindAddress);
    if (!transport) return nullptr;
    std::unique_ptr<Lobby> lobby(new Lobby(transport, true, config));
    lobby->machines_.push_back({-1, uint8_t(config.localPlayers), 0});
    lobby->settings_ = config.settings;
    lobby->state_ = LobbyState::Waiting;
    lobby->roster_.players = {uint8_t(config.localPlayers)};
    // The host already counts as one machine. The other automatic start sits in acceptHello, which
    // would need a joiner to get there.
    if (config.waitFor == 1) lobby->start();
    return lobby;
}

// The new lobby is still Connecting; its hello goes out only when service reports the connection.
std::unique_ptr<Lobby> Lobby::join(const std::string& address, uint16_t port, const LobbyConfig& config,
                                   std::string& error) {
    NetHost* transport = netConnect(address, port, LOST_AFTER_MS, error);
    if (!transport) return nullptr;
    return std::unique_ptr<Lobby>(new Lobby(transport, false, config));
}

Lobby::Lobby(NetHost* transport, bool isHost, const LobbyConfig& config)
    : transport_(transport), isHost_(isHost), config_(config), seed_(config.seed) {}

// After releaseTransport the pointer is null, so the connection handed over is not closed from
// here.
Lobby::~Lobby() { netClose(transport_, CLOSE_LINGER_MS); }

// The last use of the lobby's connection: service and port have no transport afterwards. Entry 0
// of machines_ is this machine on a host but the link to the host on a joiner, hence the two
// branches.
NetHost* Lobby::releaseTransport(std::vector<int>& peers) {
    peers.assign(roster_.players.size(), -1);
    if (isHost_)
        for (size_t m = 1; m < machines_.size() && m < peers.size(); ++m) peers[m] = machines_[m].peer;
    else if (!machines_.empty())
        peers[0] = machines_[0].peer;
    return std::exchange(transport_, nullptr);
}

uint16_t Lobby::port() const { return netBoundPort(transport_); }

// Empties the list as it returns it, so each note is handed out once.
std::vector<std::string> Lobby::takeNotes() { return std::exchange(notes_, {}); }

// Only the first wait may block; later calls pass 0 and drain what is already there. The flush
// comes last so that replies queued by the handlers go out in the same call.
void Lobby::service(int timeoutMs) {
    for (NetEvent event = netService(transport_, timeoutMs); event.kind != NetEventKind::None;
         event = netService(transport_, 0)) {
        if (event.kind == NetEventKind::Connected) handleConnect(event.peer);
        else if (event.kind == NetEventKind::Disconnected) handleDisconnect(event.peer);
        else handlePacket(event.peer, event.data);
    }
    if (isHost_ && state_ == LobbyState::Waiting) {
        dropSilentJoiners();
        // Round trips change while waiting. sendRosters stores the new delay in roster_, so
        // rosters go out again only when the delay differs.
        if (currentInputDelay() != roster_.inputDelay) sendRosters(MessageKind::Roster);
    }
    netFlush(transport_);
}

// ---- connections

void Lobby::handleConnect(int peer) {
    // A joiner keeps a single entry, the host, so that machineOfPeer recognises the packets that
    // follow.
    if (!isHost_) {
        machines_ = {{peer, 0, netTimeMs()}};
        send(peer, Hello{config_.version, uint8_t(config_.localPlayers)});
        return;
    }
    // Zero players marks a connection without an accepted hello. Appending keeps it behind the
    // seated machines, and the time stored starts its hello timeout.
    machines_.push_back({peer, 0, netTimeMs()});
}

// On a joiner, an empty machines_ means the connection never came about. A loss after the start
// leaves the state at Started.
void Lobby::handleDisconnect(int peer) {
    if (!isHost_) {
        if (state_ == LobbyState::Connecting || state_ == LobbyState::Waiting)
            fail(machines_.empty() ? "no connection to the host" : "the host closed the connection");
        machines_.clear();
        return;
    }
    const size_t machine = machineOfPeer(peer);
    if (machine == machines_.size()) return;   // one already refused
    // Read before the erase. Only the loss of a seated machine moves the seats of others, so only
    // then do new rosters go out.
    const bool hadSeats = machines_[machine].players != 0;
    machines_.erase(machines_.begin() + long(machine));
    if (hadSeats && state_ == LobbyState::Waiting) sendRosters(MessageKind::Roster);
}

// Walks backwards so an erase does not shift entries still to be visited, and stops before entry
// 0, the host. The unsigned subtraction stays right when the millisecond counter wraps.
void Lobby::dropSilentJoiners() {
    const uint32_t now = netTimeMs();
    for (size_t m = machines_.size(); m-- > 1;) {
        if (machines_[m].players != 0 || now - machines_[m].connectedAt < HELLO_TIMEOUT_MS) continue;
        netDisconnect(transport_, machines_[m].peer);
        machines_.erase(machines_.begin() + long(m));
    }
}

// Returns machines_.size() for an unknown peer; callers must test for that before indexing.
size_t Lobby::machineOfPeer(int peer) const {
    for (size_t m = 0; m < machines_.size(); ++m)
        if (machines_[m].peer == peer) return m;
    return machines_.size();
}

// Includes the host, so MAX_MACHINES and waitFor are compared with a count that has it in.
int Lobby::joinedMachines() const {
    return int(std::count_if(machines_.begin(), machines_.end(), [](const Machine& m) { return m.players != 0; }));
}

int Lobby::seatsTaken() const {
    int seats = 0;
    for (const Machine& m : machines_) seats += m.players;
    return seats;
}

// ---- packets

void Lobby::handlePacket(int peer, std::span<const uint8_t> data) {
    const size_t machine = machineOfPeer(peer);
    const Decoded decoded = decodeMessage(data);
    // Packets from a peer no longer listed, such as one just refused, are counted and ignored like
    // unreadable ones.
    if (machine == machines_.size() || decoded.error != DecodeError::None) {
        ++dropped_;
        return;
    }
    if (isHost_) hostReceives(machine, decoded.message);
    else joinerReceives(decoded.message);
}

void Lobby::hostReceives(size_t machine, const NetMessage& message) {
    const Hello* hello = std::get_if<Hello>(&message);
    if (!hello || machines_[machine].players != 0) {   // a hello, once: nothing else is expected yet
        ++dropped_;
        return;
    }
    acceptHello(machine, *hello);
}

// The version is checked first, so a different program hears that reason even when the host is
// also full. Each refusal erases the entry, after which the index no longer names this machine.
void Lobby::acceptHello(size_t machine, const Hello& hello) {
    if (hello.version != config_.version) return refuse(machine, RefusalReason::VersionMismatch, hello.version);
    if (state_ != LobbyState::Waiting) return refuse(machine, RefusalReason::MatchStarted, hello.version);
    if (joinedMachines() >= MAX_MACHINES) return refuse(machine, RefusalReason::Full, hello.version);
    if (seatsTaken() + hello.localPlayers > MAX_SEATS) return refuse(machine, RefusalReason::NoSeats, hello.version);
    // A copy, because the erase below shifts the vector under any reference.
    Machine joiner = machines_[machine];
    joiner.players = hello.localPlayers;
    machines_.erase(machines_.begin() + long(machine));
    // Joining order: after every machine already seated, before those still to say hello.
    const auto firstSilent = std::find_if(machines_.begin(), machines_.end(), [](const Machine& m) { return m.players == 0; });
    const auto placed = machines_.insert(firstSilent, joiner);
    const int number = int(placed - machines_.begin());
    // The newcomer is the last seated machine, so its seats end at the total. With 2 and 1 players
    // seated and 2 joining, the total is 5 and its first seat is 4.
    const int firstSeat = seatsTaken() - joiner.players + 1;
    // The welcome must precede the roster: a joiner drops rosters while it is still Connecting.
    send(joiner.peer, Welcome{uint8_t(number), uint8_t(firstSeat), joiner.players, settings_});
    sendRosters(MessageKind::Roster);
    if (config_.waitFor > 0 && joinedMachines() >= config_.waitFor) start();
}

// The texts are indexed by RefusalReason and must keep its order. The message is sent before the
// disconnect, and with the entry erased, the later disconnect event finds nothing to remove.
void Lobby::refuse(size_t machine, RefusalReason reason, const std::string& joinerVersion) {
    static const char* const why[] = {"", "another program version", "the host is full", "no seats left",
                                      "the match has begun"};
    notes_.push_back("refused a machine of version " + joinerVersion + " (this is version " + config_.version +
                     "): " + why[size_t(reason)]);
    send(machines_[machine].peer, Refusal{reason, config_.version, joinerVersion});
    netDisconnect(transport_, machines_[machine].peer);
    machines_.erase(machines_.begin() + long(machine));
}

void Lobby::joinerReceives(const NetMessage& message) {
    if (const Refusal* refusal = std::get_if<Refusal>(&message)) {
        // The second text is empty because a version mismatch gets its own message naming both
        // versions.
        static const char* const why[] = {"", "", "the host has no room for another machine",
                                          "the host has no seats left for the players here",
                                          "the match at the host has begun"};
        if (refusal->reason == RefusalReason::VersionMismatch)
            fail("the host runs version " + refusal->hostVersion + ", this is version " + config_.version);
        else
            fail(why[size_t(refusal->reason)]);
        return;
    }
    // A second welcome fails this test and ends up among the dropped packets below.
    if (const Welcome* welcome = std::get_if<Welcome>(&message); welcome && state_ == LobbyState::Connecting) {
        settings_ = welcome->settings;
        state_ = LobbyState::Waiting;
        return;
    }
    const Roster* roster = std::get_if<Roster>(&message);
    const Start* start = std::get_if<Start>(&message);
    // A start message carries a complete roster, so it passes the same checks and is stored the
    // same way.
    if (start) roster = start;
    // A roster must seat this machine with its own players.
    const bool fits = roster && roster->you >= 1 && roster->players[roster->you] == config_.localPlayers;
    // Anything that comes before the welcome or after the start is dropped, so a started match
    // keeps its roster.
    if (!fits || state_ != LobbyState::Waiting) {
        ++dropped_;
        return;
    }
    roster_ = *roster;
    if (start) {
        seed_ = start->seed;
        state_ = LobbyState::Started;
    }
}

// ---- sending

void Lobby::send(int peer, const NetMessage& message) {
    // Handshake messages are not repeated by the lobby, so they ask for reliable delivery.
    netSend(transport_, peer, NET_CHANNEL_CONTROL, encodeMessage(message), true);
}

// The worst one-way time between two machines: joiners reach each other through the host.
static uint32_t worstOneWayMs(const std::vector<uint32_t>& roundTrips) {
    // Sorted with the largest first, then half of the two worst round trips together, rounded up:
    // 40, 90 and 60 ms give (90 + 60 + 1) / 2 = 75. With one joiner the second is 0.
    std::vector<uint32_t> sorted = roundTrips;
    std::sort(sorted.rbegin(), sorted.rend());
    const uint32_t first = sorted.empty() ? 0 : sorted[0], second = sorted.size() < 2 ? 0 : sorted[1];
    return (first + second + 1) / 2;
}

int Lobby::currentInputDelay() const {
    std::vector<uint32_t> roundTrips;
    // The host has no round trip to itself, and silent connections must not raise the delay for
    // those who play.
    for (const Machine& m : machines_)
        if (m.players != 0 && m.peer >= 0) roundTrips.push_back(netRoundTripMs(transport_, m.peer));
    return inputDelayFor(worstOneWayMs(roundTrips));
}

// Rebuilds the host's own roster_ too, so it must run after every change of seated machines.
// Silent connections are left out and get nothing.
void Lobby::sendRosters(MessageKind kind) {
    Roster roster;
    std::vector<int> peers;
    for (const Machine& m : machines_) {
        if (m.players == 0) continue;
        roster.players.push_back(m.players);
        peers.push_back(m.peer);
    }
    roster.inputDelay = uint8_t(currentInputDelay());
    roster_ = roster;
    // Starts at 1 to skip the host. Recipients get the same roster apart from you, which tells
    // each its own position.
    for (size_t you = 1; you < peers.size(); ++you) {
        roster.you = uint8_t(you);
        Start start{roster};
        start.seed = seed_;
        if (kind == MessageKind::Start) send(peers[you], start);
        else send(peers[you], roster);
    }
}

// Does nothing on a joiner or when called again.
void Lobby::start() {
    if (!isHost_ || state_ != LobbyState::Waiting) return;
    sendRosters(MessageKind::Start);
    for (size_t m = machines_.size(); m-- > 1;)   // those still silent will not play
        if (machines_[m].players == 0) netDisconnect(transport_, machines_[m].peer);
    // Erased here, so their disconnect events later match no machine.
    std::erase_if(machines_, [](const Machine& m) { return m.players == 0; });
    state_ = LobbyState::Started;
}

// The first reason stays: the disconnect that follows a refusal must not replace it.
void Lobby::fail(const std::string& why) {
    if (state_ == LobbyState::Failed) return;
    failure_ = why;
    state_ = LobbyState::Failed;
}
