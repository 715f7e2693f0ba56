// The one list of the game's registered globals, and a script's "set" through it. It lives in
// app/, the one folder that may read every layer, so no layer below has to know of it.
#include "app/registry.h"
#include "app/app.h"
#include "frontend/frontend.h"
#include "game/settings.h"
#include "match/match.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "weapons/weapons.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {

// Turns a variable's C++ type into its ValueType tag at compile time. The tag therefore always
// agrees with the declaration, which matters because reading a word and writing it back later go
// by the tag alone.
template <typename T>
constexpr ValueType typeOf() {
    if constexpr (std::is_same_v<T, int8_t>) return ValueType::Int8;
    else if constexpr (std::is_same_v<T, uint8_t>) return ValueType::Uint8;
    else if constexpr (std::is_same_v<T, int32_t>) return ValueType::Int32;
    else if constexpr (std::is_same_v<T, uint32_t>) return ValueType::Uint32;
    else if constexpr (std::is_same_v<T, float>) return ValueType::Float;
    else {
        // The condition depends on T, so it fails only when this branch is instantiated.
        // Registering a bool or an int16_t, for example, stops the build here.
        static_assert(std::is_same_v<T, double>, "a registered value is a number of one of the six types");
        return ValueType::Double;
    }
}

using enum StatePart;

// The entry count of 0 marks a single value, which is how readIndex knows to refuse an index. With
// no part given, the value is not match state.
template <typename T>
constexpr RegisteredValue one(const char* name, T& value, StatePart part = None) {
    return {name, &value, typeOf<T>(), 0, sizeof value, part};
}

// A table shows its first `shown` entries (all by default); the checksum covers every slot.
template <typename T, size_t N>
constexpr RegisteredValue table(const char* name, T (&values)[N], StatePart part = None, int shown = int(N)) {
    // The shown count limits which indexes a script may use, while bytes keeps the size of the
    // whole array whatever that count is.
    return {name, values, typeOf<T>(), shown, sizeof values, part};
}

// Rectangles of the sprite sheets: four whole numbers an entry.
template <size_t N>
constexpr RegisteredValue rects(const char* name, Rect (&values)[N], StatePart part) {
    // The rectangles are addressed as one flat run of int32 numbers, so Rect must hold nothing
    // else and have no padding. Number 9, for example, is field 1 of entry 2 and lies 36 bytes
    // from the start.
    static_assert(sizeof(Rect) == 4 * sizeof(int32_t) && std::is_same_v<decltype(Rect::left), int32_t>);
    return {name, values, ValueType::Int32, int(N), sizeof values, part, 4};
}

// Per-player tables show players 0 to 4; the slots beyond are room for the longer resets.
template <typename T, size_t N>
constexpr RegisteredValue players(const char* name, T (&values)[N], StatePart part = Players) {
    // An array with fewer than MAX_PLAYERS + 1 slots does not build: the size check after the
    // registry refuses it.
    return table(name, values, part, MAX_PLAYERS + 1);
}

// Each value under the name it has in the code, spelt once.
#define ONE(v, ...) one(#v, v __VA_OPT__(, ) __VA_ARGS__)
// The comma appears only when more arguments follow, so TABLE(snowX) becomes table("snowX", snowX)
// and takes the default part and count.
#define TABLE(v, ...) table(#v, v __VA_OPT__(, ) __VA_ARGS__)
#define PLAYERS(v, ...) players(#v, v __VA_OPT__(, ) __VA_ARGS__)
// The part has no default here, so each table of rectangles must name one.
#define RECTS(v, part) rects(#v, v, part)

// Entries hold addresses, not copies, so a reader sees the current value of the variable. The name
// is taken from the variable itself, so renaming a variable also changes the name a script must
// use, unless the entry spells its name out as resultsRanking does.
constexpr RegisteredValue registry[] = {
    // ---- platform
    ONE(displayWidth),
    ONE(displayHeight),
    ONE(lastPictureWidth),
    ONE(lastPictureHeight),
    TABLE(keyState),

    // ---- settings and the shell
    ONE(screenWidth),
    ONE(screenHeight),
    ONE(killLimit),
    ONE(timeLimitMinutes),
    ONE(rainEnabled),
    ONE(healthMultiplier),
    ONE(itemAmount),
    ONE(wallsWear),
    ONE(surprisesEnabled),
    ONE(gameSpeedSetting),
    ONE(botSkill),
    PLAYERS(keyUp, None),
    PLAYERS(keyDown, None),
    PLAYERS(keyLeft, None),
    PLAYERS(keyRight, None),
    PLAYERS(keyJump, None),
    PLAYERS(keyWeaponChange, None),
    PLAYERS(keyFire, None),
    PLAYERS(keyRope, None),
    PLAYERS(keySpareA, None),
    PLAYERS(keySpareB, None),
    ONE(menuActive),
    PLAYERS(playerIsComputer, None),
    ONE(appActive),
    ONE(mouseX),
    ONE(mouseY),
    ONE(clickLatch),
    ONE(rightClickLatch),
    ONE(clickTick),
    ONE(quitRequested),
    ONE(quitReceived),
    ONE(leaveMenu),
    ONE(firstEntry),

    // ---- the front end
    TABLE(snowX),
    TABLE(snowY),
    TABLE(snowDriftX),
    TABLE(snowSpeed),
    TABLE(snowSize),
    ONE(displayGaveUp),
    ONE(keysPlayer),
    ONE(keyWaiting),
    TABLE(settingsRecord),
    ONE(gallerySelection),
    ONE(setupStage),
    ONE(setupPlayer),
    ONE(setupChosen),
    ONE(setupChosenByComputer),
    ONE(setupInFlight),
    ONE(setupFlightCounter),
    ONE(setupVelX),
    ONE(setupVelY),
    ONE(resultsPhase),
    table("resultsRanking", resultsRank),   // the dump's name for resultsRank since it first had one
    ONE(walkerX),
    ONE(walkerY),
    ONE(walkerVelY),
    ONE(walkerState),
    TABLE(spectatorX),
    TABLE(spectatorY),
    TABLE(spectatorCharacter),
    TABLE(spectatorFrame),
    TABLE(spectatorNextChange),
    TABLE(thrownKind),
    TABLE(thrownX),
    TABLE(thrownY),
    TABLE(thrownVelX),
    TABLE(thrownVelY),

    // ---- the match: the player record and the rope
    PLAYERS(playerCharacter),
    PLAYERS(playerX),
    PLAYERS(playerY),
    PLAYERS(playerVelX),
    PLAYERS(playerVelY),
    PLAYERS(playerHealth),
    PLAYERS(playerKills),
    PLAYERS(playerDeathTimer),
    PLAYERS(playerFireCooldown),
    PLAYERS(playerPowerTimer),
    PLAYERS(playerJumpFactor),
    PLAYERS(playerAimAngle),
    PLAYERS(playerFacing),
    PLAYERS(playerWeaponSlot),
    TABLE(playerAmmo, Players, AMMO_BLOCK * MAX_PLAYERS + 1),
    PLAYERS(playerFirePose),
    PLAYERS(playerAnimFrame),
    PLAYERS(playerAnimHold),
    PLAYERS(playerStepDirection),
    PLAYERS(playerStepX),
    PLAYERS(aimMarkerX),
    PLAYERS(aimMarkerY),
    PLAYERS(cameraX),
    PLAYERS(cameraY),
    PLAYERS(otherPlayerA),
    PLAYERS(otherPlayerB),
    PLAYERS(otherPlayerC),
    PLAYERS(ropeAttached),
    PLAYERS(ropeLength),
    PLAYERS(ropeHookX),
    PLAYERS(ropeHookY),
    PLAYERS(ropeKeyArmed),
    PLAYERS(ropeKeyWasUp),
    PLAYERS(weaponChangeHeld),
    PLAYERS(weaponCyclePosition),
    ONE(playerCount, Players),

    // ---- the match: the level
    ONE(levelNumber, Level),
    ONE(levelWidth, Level),
    ONE(levelHeight, Level),
    TABLE(levelAirColour, Level),

    // ---- the match: match-wide values, the frame's clocks and viewports, the ghost swarm
    ONE(speedFactor, Match),
    ONE(previousSpeedFactor, Match),
    ONE(matchEndTick, Match),
    ONE(timingFrameCount, Match),
    ONE(frameTick, Match),
    ONE(lastTimingTick, Match),
    ONE(lastPeriodicTick, Match),
    ONE(currentPlayer, Match),
    ONE(viewportLeft, Match),
    ONE(viewportTop, Match),
    ONE(viewportHeight, Match),
    ONE(ghostTimer, Match),
    TABLE(ghostX, Match),
    TABLE(ghostY, Match),
    TABLE(ghostCharacter, Match),

    // ---- weapons: the tables a game-data reset fills
    TABLE(characterRunSpeed, Match),
    TABLE(characterJumpStrength, Match),
    TABLE(characterBaseHealth, Match),
    TABLE(characterWeaponKind, Match),
    TABLE(characterAmmoIndex, Match),
    TABLE(characterFireDelay, Match),
    TABLE(kindLaunchSpeed, Match),
    TABLE(kindHitDamage, Match),
    RECTS(spriteCell, Match),
    RECTS(ghostCell, Match),
    ONE(matchGameSpeed, Match),
    ONE(gameSpeedScale, Match),

    // ---- weapons: the projectile pool and the items
    TABLE(projectileKind, Pool),
    TABLE(projectileX, Pool),
    TABLE(projectileY, Pool),
    TABLE(projectileVelX, Pool),
    TABLE(projectileVelY, Pool),
    TABLE(projectileFrame, Pool),
    TABLE(projectileOwner, Pool),
    TABLE(projectileTimer, Pool),
    ONE(spawningProjectile, Pool),
    TABLE(itemKind, Items),
    TABLE(itemX, Items),
    TABLE(itemY, Items),
    TABLE(itemVelX, Items),
    TABLE(itemVelY, Items),
};

#undef ONE
#undef TABLE
#undef PLAYERS
#undef RECTS

// Compares every pair once. findRegisteredValue returns the first match, so a second entry of the
// same name could never be reached.
constexpr bool namesAreUnique() {
    // One side is made a string_view so that the characters are compared; two plain char pointers
    // would compare addresses.
    for (size_t i = 0; i < std::size(registry); ++i)
        for (size_t j = i + 1; j < std::size(registry); ++j)
            if (std::string_view(registry[i].name) == registry[j].name) return false;
    return true;
}
static_assert(namesAreUnique(), "every registered name once");
// writeStagedValue relies on this: an index below entries × fields then stays inside the object. A
// table of 3 rectangles shows 3 × 4 numbers of 4 bytes, exactly its 48 bytes.
static_assert(std::all_of(std::begin(registry), std::end(registry),
                          [](const RegisteredValue& v) { return v.entries * v.fields * valueSize(v.type) <= v.bytes; }),
              "a table shows no more entries than it holds");

// The range of a whole-number type, and the reading of a word as one.
template <typename T>
bool readWhole(const std::string& word, unsigned char* bytes, std::string& why) {
    // long long holds the full range of all four whole-number types, so a word is read first and
    // checked against T afterwards. "300" for a uint8 is read as 300 and refused, not wrapped to
    // 44, and "-1" for a uint32 is refused in the same way.
    long long value = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    // The whole word must be used up, so "12x" and "1.5" fail here, as does an empty word.
    if (error == std::errc::invalid_argument || stop != end) {
        why = "\"" + word + "\" is not a whole number";
        return false;
    }
    // A number too long even for long long leaves value at 0, which would pass the comparisons, so
    // the error code has to be tested as well.
    if (error == std::errc::result_out_of_range || value < std::numeric_limits<T>::min() ||
        value > std::numeric_limits<T>::max()) {
        why = word + " is out of range (" + std::to_string(std::numeric_limits<T>::min()) + " to " +
              std::to_string(std::numeric_limits<T>::max()) + ")";
        return false;
    }
    // Only the first sizeof(T) bytes are filled. The copy needs no alignment from the buffer.
    const T narrowed = T(value);
    std::memcpy(bytes, &narrowed, sizeof narrowed);
    return true;
}

// Reads floats and doubles alike through a double, so that a number too large for a float is
// noticed before it is narrowed.
template <typename T>
bool readReal(const std::string& word, unsigned char* bytes, std::string& why) {
    double value = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    // from_chars accepts "nan", and every comparison with NaN is false, so it would slip through
    // the range test below if it were not caught here.
    if (error == std::errc::invalid_argument || stop != end || std::isnan(value)) {
        why = "\"" + word + "\" is not a number";
        return false;
    }
    // "1e39" fits a double but exceeds the largest float, about 3.4e38, so it is refused for a
    // float only. "inf" is refused for both types.
    if (error == std::errc::result_out_of_range || std::fabs(value) > std::numeric_limits<T>::max()) {
        why = word + " is out of range of a " + (sizeof(T) == sizeof(float) ? "float" : "double");
        return false;
    }
    // Narrowing to float rounds, so "0.1" is stored as the nearest float.
    const T narrowed = T(value);
    std::memcpy(bytes, &narrowed, sizeof narrowed);
    return true;
}

// Goes from the run-time tag back to the C++ type, the reverse of typeOf. A new ValueType needs a
// case here as well as a branch there.
bool readValue(ValueType type, const std::string& word, unsigned char* bytes, std::string& why) {
    switch (type) {
    case ValueType::Int8: return readWhole<int8_t>(word, bytes, why);
    case ValueType::Uint8: return readWhole<uint8_t>(word, bytes, why);
    case ValueType::Int32: return readWhole<int32_t>(word, bytes, why);
    case ValueType::Uint32: return readWhole<uint32_t>(word, bytes, why);
    case ValueType::Float: return readReal<float>(word, bytes, why);
    case ValueType::Double: return readReal<double>(word, bytes, why);
    }
    // Reached only with a tag outside the enumeration; why is then left as it was.
    return false;
}

// A null word means that no index was given. For a single value index is not written, so the
// caller's StagedValue must still hold its default 0, which writeStagedValue adds to the address.
bool readIndex(const RegisteredValue& value, const std::string* word, int& index, std::string& why) {
    const std::string name = std::string("\"") + value.name + "\"";
    if (!value.entries) {
        if (word) why = name + " is one value: it takes no index";
        return !word;
    }
    // Counts numbers, not entries: a table of 3 rectangles ends at index 11.
    const std::string last = std::to_string(value.entries * value.fields - 1);
    if (!word) {
        why = name + " is a table: give an index from 0 to " + last;
        return false;
    }
    const char* end = word->data() + word->size();
    const auto [stop, error] = std::from_chars(word->data(), end, index);
    // A negative index parses without error, so both ends of the range are tested.
    if (error != std::errc() || stop != end || index < 0 || index >= value.entries * value.fields) {
        why = "index \"" + *word + "\" of " + name + " is not one of 0 to " + last;
        return false;
    }
    return true;
}

}  // namespace

// The registry lives as long as the program, so the span and pointers into it stay valid.
std::span<const RegisteredValue> registeredValues() { return registry; }

// Searches from the front for an exact, case-sensitive match and gives null for an unknown name.
const RegisteredValue* findRegisteredValue(std::string_view name) {
    const auto found = std::find_if(std::begin(registry), std::end(registry),
                                    [&](const RegisteredValue& v) { return name == v.name; });
    return found == std::end(registry) ? nullptr : found;
}

const char* valueTypeName(ValueType type) {
    // Indexed by the enumerator's number, so the order must follow ValueType.
    static constexpr const char* names[] = {"int8", "uint8", "int32", "uint32", "float", "double"};
    return names[int(type)];
}

// Works in the order name, index, value, because the entry found decides which indexes are allowed
// and how the value is read. No game variable is changed here. After a failure out may be partly
// filled, so it is usable only when the result is true.
bool stageValue(const std::string& name, const std::string* index, const std::string& value, StagedValue& out,
                std::string& why) {
    out.value = findRegisteredValue(name);
    if (!out.value) {
        why = "no value is named \"" + name + "\"";
        return false;
    }
    if (!readIndex(*out.value, index, out.index, why)) return false;
    if (readValue(out.value->type, value, out.bytes, why)) return true;
    // The value readers know only the word, so the name and type are put in front: "mouseX"
    // (int32): "abc" is not a whole number. Messages from readIndex already carry the name.
    why = std::string("\"") + name + "\" (" + valueTypeName(out.value->type) + "): " + why;
    return false;
}

// Expects an entry that stageValue has accepted: neither the pointer nor the index is checked
// again.
void writeStagedValue(const StagedValue& staged) {
    const size_t size = valueSize(staged.value->type);
    // The index is scaled by the size of one number, so index 3 of a float table writes 4 bytes at
    // offset 12. Bytes of the buffer beyond that size are ignored.
    std::memcpy(static_cast<unsigned char*>(staged.value->address) + size_t(staged.index) * size, staged.bytes, size);
}
