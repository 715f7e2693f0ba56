// Looking for an opponent out of sight. Every place to stand has a chance of holding him: after
// he (re)appears, as much as a respawn drops players there (the level's shape tells that, not the
// game's generator); a place that has been in sight since holds him no longer, and its chance
// comes back slowly, as a moving opponent may have walked there since. The bot makes for the
// lookout that shows the most of that chance for the frames it takes to get there.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>
#include "bots/map.h"

struct Search {
    std::vector<int32_t> lookedAt;      // per place: the frame it was last in sight
    std::vector<float> weight;          // per place: its share of where the opponent may be
    std::vector<float> cells;           // scratch: the chance summed over squares of the level
    int cellColumns = 0, cellRows = 0;
    int32_t appeared = 0;               // since then the opponent may be anywhere a respawn puts him
};

void startSearch(Search& s, const TerrainMap& m);
// Places whose standing box is in sight are looked at now.
void noteLookedAt(Search& s, const TerrainMap& m, const Sight& sight, int32_t frame);
// The opponent may be anywhere from that frame on (he reappears after a death).
void opponentMayBeAnywhere(Search& s, int32_t frame);
// The chance an opponent stands on a place now.
float chanceAt(const Search& s, int place, int32_t frame);
// The best place to look from among those the routes reach and barred does not rule out, or
// NO_PLACE when nothing is left to find.
int chooseLookout(Search& s, const TerrainMap& m, const Routes& r, int32_t frame, const std::function<bool(int)>& barred);
