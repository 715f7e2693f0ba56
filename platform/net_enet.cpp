// The transport on ENet: the one file that knows it.
#include "platform/net.h"
#include <enet/enet.h>
#include <cstdio>

// Turns ENet's hosts, peers and events into one handle, small peer numbers and one event per call.
// netListen and netConnect start the library, create an ENet host and wrap it; netService then has
// to be called regularly, since it moves the traffic and reports connections, losses and packets.
// A peer's number is its index in ENet's peer array. The handle owns the ENet host and the last
// received packet until netClose frees both.
struct NetHost {
    ENetHost* enet = nullptr;
    uint32_t lostAfterMs = 0;
    ENetPacket* held = nullptr;   // the packet the last Received event lends out
};

static bool startEnet(std::string& error) {
    // Runs on the first call only; a failed start is remembered, and later calls report it without
    // trying again.
    static const bool started = enet_initialize() == 0;
    if (!started) error = "the network library cannot be started";
    return started;
}

static void releaseHeld(NetHost* host) {
    if (host->held) enet_packet_destroy(host->held);
    host->held = nullptr;
}

static NetHost* wrap(ENetHost* enet, uint32_t lostAfterMs, std::string& error, const std::string& what) {
    if (!enet) {
        error = what;
        return nullptr;
    }
    return new NetHost{enet, lostAfterMs};
}

// The same limit for a peer that stops answering and for a connection never answered.
static void limitSilence(const NetHost* host, ENetPeer* peer) {
    // The zero keeps ENet's default retry limit. With the shortest and longest wait both set to
    // lostAfterMs, that limit cannot end a connection any earlier.
    enet_peer_timeout(peer, 0, host->lostAfterMs, host->lostAfterMs);
}

NetHost* netListen(uint16_t port, int maxPeers, uint32_t lostAfterMs, std::string& error,
                   const std::string& bindAddress) {
    if (!startEnet(error)) return nullptr;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    if (!bindAddress.empty() && enet_address_set_host(&address, bindAddress.c_str()) != 0) {
        error = "unknown address " + bindAddress;
        return nullptr;
    }
    // The two zeros leave the bandwidth unlimited in both directions.
    ENetHost* enet = enet_host_create(&address, size_t(maxPeers), NET_CHANNELS, 0, 0);
    return wrap(enet, lostAfterMs, error, "port " + std::to_string(port) + " cannot be opened (in use?)");
}

NetHost* netConnect(const std::string& addressText, uint16_t port, uint32_t lostAfterMs, std::string& error) {
    if (!startEnet(error)) return nullptr;
    ENetAddress address{};
    if (enet_address_set_host(&address, addressText.c_str()) != 0) {
        error = "unknown address " + addressText;
        return nullptr;
    }
    address.port = port;
    // Without a local address the host accepts no incoming connections; its single peer slot is
    // for the connection made below.
    NetHost* host = wrap(enet_host_create(nullptr, 1, NET_CHANNELS, 0, 0), lostAfterMs, error, "no network socket to be had");
    if (!host) return nullptr;
    ENetPeer* peer = enet_host_connect(host->enet, &address, NET_CHANNELS, 0);
    if (!peer) {
        error = "no connection can be started to " + addressText;
        // No peer is connected yet, so this frees the host without lingering.
        netClose(host, 0);
        return nullptr;
    }
    limitSilence(host, peer);
    return host;
}

static int peerIndex(const NetHost* host, const ENetPeer* peer) { return int(peer - host->enet->peers); }

// Refuses numbers outside the array, such as the -1 of an empty event, and peers still connecting
// or already told to go. After netDisconnect, netSend to that peer therefore gives false.
static ENetPeer* connectedPeer(const NetHost* host, int peer) {
    if (peer < 0 || size_t(peer) >= host->enet->peerCount) return nullptr;
    ENetPeer* p = &host->enet->peers[peer];
    return p->state == ENET_PEER_STATE_CONNECTED ? p : nullptr;
}

NetEvent netService(NetHost* host, int timeoutMs) {
    // Ends the life of the previous event's data, even when no new event comes.
    releaseHeld(host);
    ENetEvent event;
    NetEvent out;
    // Zero means nothing happened and a negative result means failure; the caller sees kind None
    // for both.
    if (enet_host_service(host->enet, &event, enet_uint32(timeoutMs < 0 ? 0 : timeoutMs)) <= 0) return out;
    out.peer = peerIndex(host, event.peer);
    switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:
        out.kind = NetEventKind::Connected;
        // An incoming peer first shows up here, so a listening host can set its limit no earlier.
        limitSilence(host, event.peer);
        break;
    case ENET_EVENT_TYPE_DISCONNECT: out.kind = NetEventKind::Disconnected; break;
    case ENET_EVENT_TYPE_RECEIVE:
        out.kind = NetEventKind::Received;
        out.channel = event.channelID;
        // ENet leaves a received packet to its receiver, so it is kept here while the event's span
        // points into it.
        host->held = event.packet;
        out.data = std::span<const uint8_t>(event.packet->data, event.packet->dataLength);
        break;
    default: break;
    }
    return out;
}

bool netSend(NetHost* host, int peer, uint8_t channel, std::span<const uint8_t> data, bool reliable) {
    ENetPeer* p = connectedPeer(host, peer);
    if (!p || channel >= NET_CHANNELS) return false;
    const enet_uint32 flags = reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED;
    ENetPacket* packet = enet_packet_create(data.data(), data.size(), flags);
    if (!packet) return false;
    // Once queued, the packet belongs to ENet; only a refused one is still ours to destroy.
    if (enet_peer_send(p, channel, packet) == 0) return true;
    enet_packet_destroy(packet);
    return false;
}

void netFlush(NetHost* host) { enet_host_flush(host->enet); }

uint32_t netRoundTripMs(const NetHost* host, int peer) {
    const ENetPeer* p = connectedPeer(host, peer);
    return p ? p->roundTripTime : 0;
}

uint16_t netBoundPort(const NetHost* host) { return host->enet->address.port; }
uint64_t netBytesSent(const NetHost* host) { return host->enet->totalSentData; }

void netDisconnect(NetHost* host, int peer) {
    if (ENetPeer* p = connectedPeer(host, peer)) enet_peer_disconnect_later(p, 0);
}

void netClose(NetHost* host, int lingerMs) {
    if (!host) return;
    releaseHeld(host);
    int connected = 0;
    for (size_t i = 0; i < host->enet->peerCount; ++i) {
        if (host->enet->peers[i].state == ENET_PEER_STATE_CONNECTED) {
            enet_peer_disconnect_later(&host->enet->peers[i], 0);   // after what is queued, which a plain disconnect would drop
            ++connected;
        }
    }
    // Long enough for the goodbyes to leave; what arrives meanwhile is thrown away.
    const enet_uint32 deadline = enet_time_get() + enet_uint32(lingerMs > 0 ? lingerMs : 0);
    ENetEvent event;
    // The signed difference stays right when the 32-bit clock wraps: a deadline of 5 at time
    // 4294967291 leaves 10 ms.
    for (int32_t left = int32_t(deadline - enet_time_get()); connected > 0 && left > 0;
         left = int32_t(deadline - enet_time_get())) {
        if (enet_host_service(host->enet, &event, enet_uint32(left)) <= 0) break;
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) --connected;
    }
    // With no linger time the loop never runs, and this is what sends the goodbyes.
    enet_host_flush(host->enet);
    enet_host_destroy(host->enet);
    delete host;
}

uint32_t netTimeMs() { return enet_time_get(); }
