// Fuzz target for the online message decoder: any bytes at all must be decoded or refused without
// a fault, and what is accepted must encode back to exactly the bytes it came from.
#include "net/protocol.h"
#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> packet(data, size);
    const Decoded decoded = decodeMessage(packet);
    if (decoded.error != DecodeError::None) return 0;
    const std::vector<uint8_t> again = encodeMessage(decoded.message);
    if (!std::equal(again.begin(), again.end(), packet.begin(), packet.end())) std::abort();
    return 0;
}
