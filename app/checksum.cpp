// The match state checksum: FNV-1a over the bytes of every registered match value, part by part,
// with the level picture's pixels and the random generator's state.
#include "app/registry.h"
#include "game/pictures.h"
#include "platform/display.h"
#include "platform/messages.h"

namespace {

struct Fnv1a {
    uint32_t hash = 2166136261u;
    void add(const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 16777619u;
    }
};

// The pixels row by row, without the padding at the end of each row; false without a picture.
bool addLevelPixels(Fnv1a& fnv) {
    uint8_t* memory = nullptr;
    int pitch = 0;
    if (!levelSurface || lockSurface(levelSurface, true, &memory, &pitch) < 0) return false;
    for (int y = 0; y < levelSurface->height; ++y) fnv.add(memory + size_t(y) * size_t(pitch), size_t(levelSurface->width));
    unlockSurface(levelSurface);
    return true;
}

constexpr int partIndex(StatePart part) { return int(part) - 1; }

}  // namespace

uint32_t levelPixelsChecksum() {
    Fnv1a fnv;
    return addLevelPixels(fnv) ? fnv.hash : 0;
}

StateChecksum matchStateChecksum() {
    Fnv1a parts[STATE_PARTS];
    for (const RegisteredValue& v : registeredValues())
        if (v.part != StatePart::None) parts[partIndex(v.part)].add(v.address, v.bytes);
    addLevelPixels(parts[partIndex(StatePart::Level)]);
    const uint32_t random = randomGeneratorState();
    parts[partIndex(StatePart::Random)].add(&random, sizeof random);
    StateChecksum out;
    for (int i = 0; i < STATE_PARTS; ++i) out.parts[i] = parts[i].hash;
    return out;
}

uint32_t StateChecksum::combined() const {
    Fnv1a fnv;
    fnv.add(parts, sizeof parts);
    return fnv.hash;
}

const char* statePartName(StatePart part) {
    static constexpr const char* names[] = {"none", "players", "pool", "items", "level", "match", "random"};
    return names[int(part)];
}

StatePart firstDifferingPart(const StateChecksum& a, const StateChecksum& b) {
    for (int i = 0; i < STATE_PARTS; ++i)
        if (a.parts[i] != b.parts[i]) return StatePart(i + 1);
    return StatePart::None;
}
