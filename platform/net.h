// The network transport: connections, channels and round trips between machines, knowing no game.
// One host per machine; the peers of a host are named by small numbers that stay valid until
// their disconnect event.
#pragma once
#include <cstdint>
#include <span>
#include <string>

struct NetHost;   // opened by netListen or netConnect, closed by netClose

enum class NetEventKind { None, Connected, Disconnected, Received };

struct NetEvent {
    NetEventKind kind = NetEventKind::None;
    int peer = -1;
    uint8_t channel = 0;
    std::span<const uint8_t> data;   // Received: valid until the next netService or netClose
};

constexpr int NET_CHANNELS = 2;
constexpr uint8_t NET_CHANNEL_CONTROL = 0;   // reliable, in order
constexpr uint8_t NET_CHANNEL_INPUT = 1;     // unreliable: a late packet is worth nothing

// A host that takes up to maxPeers connections on port of every local address
// (bindAddress narrows it, e.g. "127.0.0.1"). Null with error filled when it cannot be opened.
// A peer that has not answered for lostAfterMs is disconnected.
NetHost* netListen(uint16_t port, int maxPeers, uint32_t lostAfterMs, std::string& error,
                   const std::string& bindAddress = "");
// A host with one connection being made to address:port; its Connected or Disconnected event
// tells how it went.
NetHost* netConnect(const std::string& address, uint16_t port, uint32_t lostAfterMs, std::string& error);
// Sends what is queued and waits up to timeoutMs for one event; kind None when none came.
NetEvent netService(NetHost* host, int timeoutMs);
// Queues a packet; false when the peer is not connected or the packet cannot be made.
bool netSend(NetHost* host, int peer, uint8_t channel, std::span<const uint8_t> data, bool reliable);
void netFlush(NetHost* host);
uint32_t netRoundTripMs(const NetHost* host, int peer);   // the transport's smoothed measure
uint16_t netBoundPort(const NetHost* host);               // the port actually taken (0 asks for any)
uint64_t netBytesSent(const NetHost* host);               // every byte handed to the socket so far
// Asks the peer to go; its Disconnected event follows once the queued packets are out.
void netDisconnect(NetHost* host, int peer);
// Says goodbye to every peer, waiting at most lingerMs for the goodbyes to leave, and frees the host.
void netClose(NetHost* host, int lingerMs);
// Milliseconds of the network's own clock, for connection timeouts (never for the game's time).
uint32_t netTimeMs();
