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

template <typename T>
constexpr ValueType typeOf() {
    if constexpr (std::is_same_v<T, int8_t>) return ValueType::Int8;
    else if constexpr (std::is_same_v<T, uint8_t>) return ValueType::Uint8;
    else if constexpr (std::is_same_v<T, int32_t>) return ValueType::Int32;
    else if constexpr (std::is_same_v<T, uint32_t>) return ValueType::Uint32;
    else if constexpr (std::is_same_v<T, float>) return ValueType::Float;
    else {
        static_assert(std::is_same_v<T, double>, "a registered value is a number of one of the six types");
        return ValueType::Double;
    }
}

using enum StatePart;

template <typename T>
constexpr RegisteredValue one(const char* name, T& value, StatePart part = None) {
    return {name, &value, typeOf<T>(), 0, sizeof value, part};
}

// A table shows its first `shown` entries (all by default); the checksum covers every slot.
template <typename T, size_t N>
constexpr RegisteredValue table(const char* name, T (&values)[N], StatePart part = None, int shown = int(N)) {
    return {name, values, typeOf<T>(), shown, sizeof values, part};
}

// Per-player tables show players 0 to 4; the slots beyond are room for the longer resets.
template <typename T, size_t N>
constexpr RegisteredValue players(const char* name, T (&values)[N], StatePart part = Players) {
    return table(name, values, part, MAX_PLAYERS + 1);
}

constexpr RegisteredValue registry[] = {
    // ---- platform
    one("displayWidth", displayWidth),
    one("displayHeight", displayHeight),
    one("lastPictureWidth", lastPictureWidth),
    one("lastPictureHeight", lastPictureHeight),
    table("keyState", keyState),

    // ---- settings and the shell
    one("screenWidth", screenWidth),
    one("screenHeight", screenHeight),
    one("killLimit", killLimit),
    one("timeLimitMinutes", timeLimitMinutes),
    one("rainEnabled", rainEnabled),
    one("healthMultiplier", healthMultiplier),
    one("itemAmount", itemAmount),
    one("wallsWear", wallsWear),
    one("surprisesEnabled", surprisesEnabled),
    one("gameSpeedSetting", gameSpeedSetting),
    players("keyUp", keyUp, None),
    players("keyDown", keyDown, None),
    players("keyLeft", keyLeft, None),
    players("keyRight", keyRight, None),
    players("keyJump", keyJump, None),
    players("keyWeaponChange", keyWeaponChange, None),
    players("keyFire", keyFire, None),
    players("keyRope", keyRope, None),
    players("keySpareA", keySpareA, None),
    players("keySpareB", keySpareB, None),
    one("menuActive", menuActive),
    one("appActive", appActive),
    one("mouseX", mouseX),
    one("mouseY", mouseY),
    one("clickLatch", clickLatch),
    one("clickTick", clickTick),
    one("quitRequested", quitRequested),
    one("quitReceived", quitReceived),
    one("leaveMenu", leaveMenu),
    one("firstEntry", firstEntry),

    // ---- the front end
    table("snowX", snowX),
    table("snowY", snowY),
    table("snowDriftX", snowDriftX),
    table("snowSpeed", snowSpeed),
    table("snowSize", snowSize),
    one("displayGaveUp", displayGaveUp),
    one("keysPlayer", keysPlayer),
    one("keyWaiting", keyWaiting),
    table("settingsRecord", settingsRecord),
    one("gallerySelection", gallerySelection),
    one("setupStage", setupStage),
    one("setupPlayer", setupPlayer),
    one("setupChosen", setupChosen),
    one("setupInFlight", setupInFlight),
    one("setupFlightCounter", setupFlightCounter),
    one("setupVelX", setupVelX),
    one("setupVelY", setupVelY),
    one("resultsPhase", resultsPhase),
    table("resultsRanking", resultsRank),   // the dump's name for resultsRank since it first had one
    one("walkerX", walkerX),
    one("walkerY", walkerY),
    one("walkerVelY", walkerVelY),
    one("walkerState", walkerState),
    table("spectatorX", spectatorX),
    table("spectatorY", spectatorY),
    table("spectatorCharacter", spectatorCharacter),
    table("spectatorFrame", spectatorFrame),
    table("spectatorNextChange", spectatorNextChange),
    table("thrownKind", thrownKind),
    table("thrownX", thrownX),
    table("thrownY", thrownY),
    table("thrownVelX", thrownVelX),
    table("thrownVelY", thrownVelY),

    // ---- the match: the player record and the rope
    players("playerCharacter", playerCharacter),
    players("playerX", playerX),
    players("playerY", playerY),
    players("playerVelX", playerVelX),
    players("playerVelY", playerVelY),
    players("playerHealth", playerHealth),
    players("playerKills", playerKills),
    players("playerDeathTimer", playerDeathTimer),
    players("playerFireCooldown", playerFireCooldown),
    players("playerPowerTimer", playerPowerTimer),
    players("playerJumpFactor", playerJumpFactor),
    players("playerAimAngle", playerAimAngle),
    players("playerFacing", playerFacing),
    players("playerWeaponSlot", playerWeaponSlot),
    table("playerAmmo", playerAmmo, Players, AMMO_BLOCK * MAX_PLAYERS + 1),
    players("playerFirePose", playerFirePose),
    players("playerAnimFrame", playerAnimFrame),
    players("playerAnimHold", playerAnimHold),
    players("playerStepDirection", playerStepDirection),
    players("playerStepX", playerStepX),
    players("aimMarkerX", aimMarkerX),
    players("aimMarkerY", aimMarkerY),
    players("cameraX", cameraX),
    players("cameraY", cameraY),
    players("otherPlayerA", otherPlayerA),
    players("otherPlayerB", otherPlayerB),
    players("otherPlayerC", otherPlayerC),
    players("ropeAttached", ropeAttached),
    players("ropeLength", ropeLength),
    players("ropeHookX", ropeHookX),
    players("ropeHookY", ropeHookY),
    players("ropeKeyArmed", ropeKeyArmed),
    players("ropeKeyWasUp", ropeKeyWasUp),
    players("weaponChangeHeld", weaponChangeHeld),
    players("weaponCyclePosition", weaponCyclePosition),
    one("playerCount", playerCount, Players),

    // ---- the match: the level
    one("levelNumber", levelNumber, Level),
    one("levelWidth", levelWidth, Level),
    one("levelHeight", levelHeight, Level),
    table("levelAirColour", levelAirColour, Level),

    // ---- the match: match-wide values, the frame's clocks and viewports, the ghost swarm
    one("speedFactor", speedFactor, Match),
    one("previousSpeedFactor", previousSpeedFactor, Match),
    one("matchEndTick", matchEndTick, Match),
    one("timingFrameCount", timingFrameCount, Match),
    one("frameTick", frameTick, Match),
    one("lastTimingTick", lastTimingTick, Match),
    one("lastPeriodicTick", lastPeriodicTick, Match),
    one("currentPlayer", currentPlayer, Match),
    one("viewportLeft", viewportLeft, Match),
    one("viewportTop", viewportTop, Match),
    one("viewportHeight", viewportHeight, Match),
    one("ghostTimer", ghostTimer, Match),
    table("ghostX", ghostX, Match),
    table("ghostY", ghostY, Match),
    table("ghostCharacter", ghostCharacter, Match),

    // ---- weapons: the tables a game-data reset fills
    table("characterRunSpeed", characterRunSpeed, Match),
    table("characterJumpStrength", characterJumpStrength, Match),
    table("characterBaseHealth", characterBaseHealth, Match),
    table("characterWeaponKind", characterWeaponKind, Match),
    table("characterAmmoIndex", characterAmmoIndex, Match),
    table("characterFireDelay", characterFireDelay, Match),
    table("kindLaunchSpeed", kindLaunchSpeed, Match),
    table("kindHitDamage", kindHitDamage, Match),
    one("matchGameSpeed", matchGameSpeed, Match),
    one("gameSpeedScale", gameSpeedScale, Match),

    // ---- weapons: the projectile pool and the items
    table("projectileKind", projectileKind, Pool),
    table("projectileX", projectileX, Pool),
    table("projectileY", projectileY, Pool),
    table("projectileVelX", projectileVelX, Pool),
    table("projectileVelY", projectileVelY, Pool),
    table("projectileFrame", projectileFrame, Pool),
    table("projectileOwner", projectileOwner, Pool),
    table("projectileTimer", projectileTimer, Pool),
    one("spawningProjectile", spawningProjectile, Pool),
    table("itemKind", itemKind, Items),
    table("itemX", itemX, Items),
    table("itemY", itemY, Items),
    table("itemVelX", itemVelX, Items),
    table("itemVelY", itemVelY, Items),
};

constexpr bool namesAreUnique() {
    for (size_t i = 0; i < std::size(registry); ++i)
        for (size_t j = i + 1; j < std::size(registry); ++j)
            if (std::string_view(registry[i].name) == registry[j].name) return false;
    return true;
}
static_assert(namesAreUnique(), "every registered name once");
static_assert(std::all_of(std::begin(registry), std::end(registry),
                          [](const RegisteredValue& v) { return v.entries * valueSize(v.type) <= v.bytes; }),
              "a table shows no more entries than it holds");

// The range of a whole-number type, and the reading of a word as one.
template <typename T>
bool readWhole(const std::string& word, unsigned char* bytes, std::string& why) {
    long long value = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    if (error == std::errc::invalid_argument || stop != end) {
        why = "\"" + word + "\" is not a whole number";
        return false;
    }
    if (error == std::errc::result_out_of_range || value < std::numeric_limits<T>::min() ||
        value > std::numeric_limits<T>::max()) {
        why = word + " is out of range (" + std::to_string(std::numeric_limits<T>::min()) + " to " +
              std::to_string(std::numeric_limits<T>::max()) + ")";
        return false;
    }
    const T narrowed = T(value);
    std::memcpy(bytes, &narrowed, sizeof narrowed);
    return true;
}

template <typename T>
bool readReal(const std::string& word, unsigned char* bytes, std::string& why) {
    double value = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    if (error == std::errc::invalid_argument || stop != end || std::isnan(value)) {
        why = "\"" + word + "\" is not a number";
        return false;
    }
    if (error == std::errc::result_out_of_range || std::fabs(value) > std::numeric_limits<T>::max()) {
        why = word + " is out of range of a " + (sizeof(T) == sizeof(float) ? "float" : "double");
        return false;
    }
    const T narrowed = T(value);
    std::memcpy(bytes, &narrowed, sizeof narrowed);
    return true;
}

bool readValue(ValueType type, const std::string& word, unsigned char* bytes, std::string& why) {
    switch (type) {
    case ValueType::Int8: return readWhole<int8_t>(word, bytes, why);
    case ValueType::Uint8: return readWhole<uint8_t>(word, bytes, why);
    case ValueType::Int32: return readWhole<int32_t>(word, bytes, why);
    case ValueType::Uint32: return readWhole<uint32_t>(word, bytes, why);
    case ValueType::Float: return readReal<float>(word, bytes, why);
    case ValueType::Double: return readReal<double>(word, bytes, why);
    }
    return false;
}

bool readIndex(const RegisteredValue& value, const std::string* word, int& index, std::string& why) {
    const std::string name = std::string("\"") + value.name + "\"";
    if (!value.entries) {
        if (word) why = name + " is one value: it takes no index";
        return !word;
    }
    if (!word) {
        why = name + " is a table: give an index from 0 to " + std::to_string(value.entries - 1);
        return false;
    }
    const char* end = word->data() + word->size();
    const auto [stop, error] = std::from_chars(word->data(), end, index);
    if (error != std::errc() || stop != end || index < 0 || index >= value.entries) {
        why = "index \"" + *word + "\" of " + name + " is not one of 0 to " + std::to_string(value.entries - 1);
        return false;
    }
    return true;
}

}  // namespace

std::span<const RegisteredValue> registeredValues() { return registry; }

const RegisteredValue* findRegisteredValue(std::string_view name) {
    const auto found = std::find_if(std::begin(registry), std::end(registry),
                                    [&](const RegisteredValue& v) { return name == v.name; });
    return found == std::end(registry) ? nullptr : found;
}

const char* valueTypeName(ValueType type) {
    static constexpr const char* names[] = {"int8", "uint8", "int32", "uint32", "float", "double"};
    return names[int(type)];
}

bool stageValue(const std::string& name, const std::string* index, const std::string& value, StagedValue& out,
                std::string& why) {
    out.value = findRegisteredValue(name);
    if (!out.value) {
        why = "no value is named \"" + name + "\"";
        return false;
    }
    if (!readIndex(*out.value, index, out.index, why)) return false;
    if (readValue(out.value->type, value, out.bytes, why)) return true;
    why = std::string("\"") + name + "\" (" + valueTypeName(out.value->type) + "): " + why;
    return false;
}

void writeStagedValue(const StagedValue& staged) {
    const size_t size = valueSize(staged.value->type);
    std::memcpy(static_cast<unsigned char*>(staged.value->address) + size_t(staged.index) * size, staged.bytes, size);
}
