// The runner's state dump: every registered value under its own name (a table as an array indexed
// like the table, entry 0 included), then the run's own values and a few derived from the state.
#pragma once
#include <nlohmann/json.hpp>

void dumpGameState(nlohmann::json& out);
