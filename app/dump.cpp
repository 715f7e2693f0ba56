// The runner's state dump, written from the registry of values, with what only the run knows
// (its flips and clock, the screen, the sounds playing) and summaries of the match state.
#include "app/dump.h"
#include "app/app.h"
#include "app/registry.h"
#include "app/replay.h"
#include "frontend/frontend.h"
#include "platform/backend.h"
#include "platform/sound.h"
#include "weapons/weapons.h"
#include <string>

// Builds one JSON object from the live game: dumpGameState first copies each registered value,
// then adds figures worked out at the time of the call. entryOf turns one stored number into JSON
// by its type tag, and valueOf groups such numbers into arrays. The other helpers each return a
// finished value and leave the game state alone.
const char* currentScreenName() { return currentScreen; }

namespace {

// Number `index` of the value, counting every number of every entry.
nlohmann::json entryOf(const RegisteredValue& v, int index) {
    // The offset is in bytes: for a type of 4 bytes, index 3 is read 12 bytes past the address.
    const void* at = static_cast<const unsigned char*>(v.address) + size_t(index) * valueSize(v.type);
    switch (v.type) {
    case ValueType::Int8: return *static_cast<const int8_t*>(at);
    case ValueType::Uint8: return *static_cast<const uint8_t*>(at);
    case ValueType::Int32: return *static_cast<const int32_t*>(at);
    case ValueType::Uint32: return *static_cast<const uint32_t*>(at);
    case ValueType::Float: return *static_cast<const float*>(at);
    case ValueType::Double: return *static_cast<const double*>(at);
    }
    return nullptr;
}

// A rectangle's entry is an array of its four numbers.
nlohmann::json valueOf(const RegisteredValue& v) {
    // Zero entries marks a single value, which goes out bare instead of as an array of one.
    if (!v.entries) return entryOf(v, 0);
    nlohmann::json array = nlohmann::json::array();
    for (int i = 0; i < v.entries; ++i) {
        if (v.fields == 1) {
            array.push_back(entryOf(v, i));
            continue;
        }
        nlohmann::json entry = nlohmann::json::array();
        // Numbers lie entry after entry, so with four fields entry 2 takes indices 8 to 11.
        for (int f = 0; f < v.fields; ++f) entry.push_back(entryOf(v, i * v.fields + f));
        array.push_back(entry);
    }
    return array;
}

nlohmann::json effectsPlayingNow() {
    nlohmann::json names = nlohmann::json::array();
    // The handle pointer is tested before it is followed, since a row may have none.
    for (int i = 0; i < effectTableCount; ++i)
        if (effectTable[i].handle && effectPlaying(*effectTable[i].handle)) names.push_back(effectTable[i].name);
    return names;
}

nlohmann::json liveProjectilesByKind() {
    int counts[KIND_ENTRIES] = {};
    int live = 0;
    for (int i = 1; i <= PROJECTILE_SLOTS; ++i)
        if (projectileKind[i] > KIND_NONE) {
            ++counts[projectileKind[i]];
            ++live;
        }
    nlohmann::json byKind = nlohmann::json::object();
    // Kinds without a live projectile are left out, so a reader must take a missing key as zero.
    // Slots holding kinds 3, 3 and 7 give live 3, with 2 under "3" and 1 under "7".
    for (int k = 1; k < KIND_ENTRIES; ++k)
        if (counts[k]) byKind[std::to_string(k)] = counts[k];
    return {{"live", live}, {"byKind", byKind}};
}

nlohmann::json stateChecksum() {
    const StateChecksum sum = matchStateChecksum();
    nlohmann::json parts = {{"combined", sum.combined()}};
    // Starts at 1 because part 0 is StatePart::None, which has no hash.
    for (int p = 1; p <= STATE_PARTS; ++p) parts[statePartName(StatePart(p))] = sum.of(StatePart(p));
    return parts;
}

}  // namespace

void dumpGameState(nlohmann::json& out) {
    // Written first, so a fixed key below would replace a registered value of the same name.
    for (const RegisteredValue& v : registeredValues()) out[v.name] = valueOf(v);
    out["flip"] = flipCount();
    out["tick"] = backendClock();
    out["matchFrame"] = matchFrame();
    out["screen"] = currentScreenName();
    out["effectsPlaying"] = effectsPlayingNow();
    out["projectiles"] = liveProjectilesByKind();
    // 0 here means that the level picture is missing or could not be locked.
    out["levelChecksum"] = levelPixelsChecksum();
    out["stateChecksum"] = stateChecksum();
}
