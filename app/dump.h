// The runner's state dump, gathered here where every subsystem can be read: each part adds its
// own values, and a table goes in as an array indexed like the table.
#pragma once
#include <nlohmann/json.hpp>

void dumpGameState(nlohmann::json& out);      // the run's own values, then every part below
void dumpPlatformState(nlohmann::json& out);
void dumpFrontendState(nlohmann::json& out);
void dumpMatchState(nlohmann::json& out);
void dumpWeaponsState(nlohmann::json& out);

// Entries 0 to last, entry 0 included, so a reader indexes the array as the game indexes the table.
template <typename T>
nlohmann::json dumpTable(const T* values, int last) {
    nlohmann::json array = nlohmann::json::array();
    for (int i = 0; i <= last; ++i) array.push_back(values[i]);
    return array;
}
