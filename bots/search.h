// Looking for an opponent out of sight. Every place to stand has a chance of holding him: after
// he (re)appears, as much as a respawn drops players there (the level's shape tells that, not the
// game's generator); a place that has been in sight since holds him no longer, and its chance
// comes back slowly, as a moving opponent may have walked there since. Once he has been seen
// alive, most of the chance lies about where he was seen, the further out the longer ago that was.
// The bot makes for the lookout that shows the most of that chance for the frames it takes to get
// there.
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
    double seenX = 0, seenY = 0;        // where he was last seen (his box), and when: much of the
    int32_t seenAt = -1;                // chance lies near there for a while, the nearer the sooner
    double seenSpeed = 0;               // his run speed, pixels a frame
};

void startSearch(Search& s, const TerrainMap& m);
// Places whose standing box is in sight are looked at now.
void noteLookedAt(Search& s, const TerrainMap& m, const Sight& sight, int32_t frame);
// The opponent may be anywhere from that frame on (he reappears after a death).
void opponentMayBeAnywhere(Search& s, int32_t frame);
// The opponent, who runs at speed, was seen with his box at (x, y) at that frame.
void opponentSeen(Search& s, double x, double y, int32_t frame, double speed);
// The best place to look from among those the routes reach and barred does not rule out, or
// NO_PLACE when nothing is left to find. Unless nearWhereSeen, the opponent is looked for as though
// he had not been seen since he appeared (a bot without rounds looks about for them, not for him).
int chooseLookout(Search& s, const TerrainMap& m, const Routes& r, int32_t frame, bool nearWhereSeen,
                  const std::function<bool(int)>& barred);
