// What every subsystem's part of the state dump shares: a table as an array indexed like the table.
#pragma once
#include <nlohmann/json.hpp>

// Entries 0 to last, entry 0 included, so a reader indexes the array as the game indexes the table.
template <typename T>
nlohmann::json dumpTable(const T* values, int last) {
    nlohmann::json array = nlohmann::json::array();
    for (int i = 0; i <= last; ++i) array.push_back(values[i]);
    return array;
}
