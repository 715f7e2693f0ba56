// The computer players' map in a small level: a floor, walkers that move as the characters do,
// and the map with all its ways worked out, as a computer player has it after its first frames.
#pragma once
#include "bot_fixture.h"
#include "bots/map.h"

constexpr int FLOOR_Y = 700;
constexpr double BOX_ON_FLOOR = FLOOR_Y - 61;   // a standing player's box top on the floor

// Walkers as the characters move at the reference frame time: a step a frame, the jump's speed,
// the rope wound in a frame.
constexpr Walker GOOD_JUMPER = {3.57, 14.28, 3.75};
constexpr Walker POOR_JUMPER = {2.43, 9.18, 2.55};

class MapFixture : public BotFixture {
protected:
    TerrainMap map;

    int placeAt(double boxX, double boxY) const { return placeUnder(map, boxX, boxY, 10); }

    void makeMap(const Walker& walker) {
        buildMap(map, walker);
        while (!mapWorkedOut(map)) refreshMap(map, map.columns);
    }
};
