// Fuzz target: the replay reader on any bytes. What it accepts is written again and read back the same.
#include "app/replay.h"
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReplayFile replay;
    std::string error;
    if (!decodeReplay(data, size, replay, error)) {
        if (error.empty()) std::abort();   // every refusal says why
        return 0;
    }
    const std::vector<uint8_t> again = encodeReplay(replay);
    ReplayFile reread;
    if (!decodeReplay(again.data(), again.size(), reread, error) || !(reread == replay)) std::abort();
    return 0;
}
