// Every global of the game that a run can look at or stage, listed once: the dump is written
// from it, a script's "set" writes through it, and the match state checksum hashes its match part.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

enum class ValueType : uint8_t { Int8, Uint8, Int32, Uint32, Float, Double };

// The parts of the match state that the checksum tells apart; None is not match state.
enum class StatePart : uint8_t { None, Players, Pool, Items, Level, Match, Random };
constexpr int STATE_PARTS = 6;   // Players .. Random

struct RegisteredValue {
    const char* name;      // the game's own name, and the dump's key
    void* address;
    ValueType type;
    int entries;           // 0: one value; otherwise a table dumped and set as entries 0 .. entries - 1
    size_t bytes;          // the whole object; a table may hold more slots than it shows
    StatePart part;
    int fields = 1;        // numbers in one entry: 4 in a table of rectangles (left, top, right, bottom)
};

std::span<const RegisteredValue> registeredValues();
const RegisteredValue* findRegisteredValue(std::string_view name);
constexpr size_t valueSize(ValueType type) {
    return type == ValueType::Int8 || type == ValueType::Uint8 ? 1 : type == ValueType::Double ? 8 : 4;
}
const char* valueTypeName(ValueType type);   // "int8", "uint8", "int32", "uint32", "float", "double"

// One value for one entry, read from a script's words and written later.
struct StagedValue {
    const RegisteredValue* value = nullptr;
    int index = 0;
    unsigned char bytes[8] = {};
};

// NAME VALUE or NAME INDEX VALUE: false with the reason when the name is unknown, the index is
// missing, extra or outside the table, or the value is no number of the type or out of its range.
// The index of a table of rectangles counts numbers, entry × 4 + field.
bool stageValue(const std::string& name, const std::string* index, const std::string& value, StagedValue& out,
                std::string& why);
void writeStagedValue(const StagedValue& staged);

// ---- the match state checksum: FNV-1a by part, so a difference can be told where it is
struct StateChecksum {
    uint32_t parts[STATE_PARTS] = {};           // indexed by part - 1
    uint32_t of(StatePart part) const { return parts[int(part) - 1]; }
    uint32_t combined() const;
    bool operator==(const StateChecksum&) const = default;
};
// The registered match values by part, the level picture's pixels and the random generator's state.
StateChecksum matchStateChecksum();
const char* statePartName(StatePart part);   // "players", "pool", "items", "level", "match", "random"
// The first part in which the two differ; None when they are equal.
StatePart firstDifferingPart(const StateChecksum& a, const StateChecksum& b);
// FNV-1a of the level picture's pixels row by row (without the rows' padding); 0 without a picture.
uint32_t levelPixelsChecksum();
