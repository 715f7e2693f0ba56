// The gathering before an online match: joiners connect to the host, say their program version
// and how many players sit at them, and get seats in joining order (the host's first); the
// host starts the match when enough machines are in or when told to.
#pragma once
#include "net/protocol.h"
#include <memory>
#include <string>
#include <vector>

struct NetHost;

struct LobbyConfig {
    std::string version;             // this program's version, compared with the other side's
    int localPlayers = 1;            // players at this machine
    std::vector<uint8_t> settings;   // host: the settings record every machine plays with
    int waitFor = 0;                 // host: start as soon as this many machines are in (0: when told)
    uint32_t seed = 1;               // host: the random state every machine starts the match from
};

enum class LobbyState { Connecting, Waiting, Started, Failed };

// The input delay for a worst one-way time between two machines: a frame of 25 ms for every
// started 25 ms of it plus one for the frame in flight, held to 2..8.
int inputDelayFor(uint32_t oneWayMs);

class Lobby {
public:
    // The host listens on port (0: any free one, see port()); bindAddress narrows where.
    static std::unique_ptr<Lobby> host(uint16_t port, const LobbyConfig& config, std::string& error,
                                       const std::string& bindAddress = "");
    static std::unique_ptr<Lobby> join(const std::string& address, uint16_t port, const LobbyConfig& config,
                                       std::string& error);
    ~Lobby();

    // Handles what has arrived, waiting up to timeoutMs for the first event.
    void service(int timeoutMs);
    void start();                    // host: the roster is final, every machine is told

    LobbyState state() const { return state_; }
    bool isHost() const { return isHost_; }
    const Roster& roster() const { return roster_; }   // the recipient's view: you, players, delay
    const std::vector<uint8_t>& settings() const { return settings_; }
    const std::string& failure() const { return failure_; }
    uint32_t droppedPackets() const { return dropped_; }
    uint16_t port() const;
    uint32_t seed() const { return seed_; }   // the host's, once started
    // Once started: the transport, handed over with the peer of each machine in the roster's
    // order (-1 where this machine has no connection: itself, and a joiner's fellow joiners).
    NetHost* releaseTransport(std::vector<int>& peers);
    // Lines for the person running the host: who was refused and why.
    std::vector<std::string> takeNotes();

private:
    struct Machine {
        int peer = -1;            // transport peer; -1 for the host itself
        uint8_t players = 0;      // 0 until its hello was accepted
        uint32_t connectedAt = 0;
    };

    Lobby(NetHost* transport, bool isHost, const LobbyConfig& config);
    void handleConnect(int peer);
    void handleDisconnect(int peer);
    void handlePacket(int peer, std::span<const uint8_t> data);
    void hostReceives(size_t machine, const NetMessage& message);
    void joinerReceives(const NetMessage& message);
    void acceptHello(size_t machine, const Hello& hello);
    void refuse(size_t machine, RefusalReason reason, const std::string& joinerVersion);
    void dropSilentJoiners();
    void sendRosters(MessageKind kind);
    void send(int peer, const NetMessage& message);
    void fail(const std::string& why);
    size_t machineOfPeer(int peer) const;
    int joinedMachines() const;
    int seatsTaken() const;
    int currentInputDelay() const;

    NetHost* transport_;
    bool isHost_;
    LobbyConfig config_;
    LobbyState state_ = LobbyState::Connecting;
    std::vector<Machine> machines_;   // host: itself first, then connections in joining order
    Roster roster_;
    std::vector<uint8_t> settings_;
    std::string failure_;
    std::vector<std::string> notes_;
    uint32_t dropped_ = 0;
    uint32_t seed_ = 1;
};
