// The computer players' map: it learns craters it sees and not those out of sight, finds places
// to stand, and routes over gaps, up ledges and out of pits by the ways a player has.
#include "map_fixture.h"
#include "game/actions.h"

namespace {

constexpr uint8_t AIR = 0;

class TerrainMapTest : public MapFixture {
protected:
    // The ways a route from one box position to another takes; empty when there is none.
    std::vector<Way> routeWays(double fromX, double fromY, double toX, double toY, bool swings = true) {
        Routes routes;
        routes.swings = swings;
        findRoutes(map, placeAt(fromX, fromY), routes);
        std::vector<int16_t> path;
        routeTo(routes, placeAt(toX, toY), path);
        std::vector<Way> ways;
        for (size_t i = 0; i + 1 < path.size(); ++i) ways.push_back(wayBetween(map, path[i], path[i + 1])->way);
        return ways;
    }

    static bool takes(const std::vector<Way>& ways, Way way) {
        return std::find(ways.begin(), ways.end(), way) != ways.end();
    }

    // Whether a route from one box position to another goes, and goes by a swing.
    void expectSwungTo(const Walker& walker, double fromX, double fromY, double toX, double toY, bool reached,
                       bool swings = true) {
        makeMap(walker);
        ASSERT_NE(placeAt(toX, toY), NO_PLACE);
        const std::vector<Way> ways = routeWays(fromX, fromY, toX, toY, swings);
        EXPECT_EQ(!ways.empty(), reached);
        EXPECT_EQ(takes(ways, Way::Swing), reached);
    }

    int landingOf(int from, const MapWay& way);
};

TEST_F(TerrainMapTest, LearnsACraterInSightAndNotOneOutOfIt) {
    floorAt(FLOOR_Y);
    makeMap(GOOD_JUMPER);
    place(1, 200, BOX_ON_FLOOR);
    const Sight sight = sightOf(1);
    ASSERT_LT(sight.right, 900);
    fillLevel(220, FLOOR_Y, 300, FLOOR_Y + 60, AIR);    // a crater under the bot's feet, in sight
    fillLevel(900, FLOOR_Y, 1000, FLOOR_Y + 60, AIR);   // and one far out of sight
    EXPECT_TRUE(knownSolid(map, 250, FLOOR_Y + 10)) << "known before it was looked at";
    for (int frame = 0; frame < 16; ++frame) learnFromSight(map, sight);   // the whole view, band by band
    refreshMap(map, 1000);
    EXPECT_FALSE(knownSolid(map, 250, FLOOR_Y + 10));
    EXPECT_TRUE(knownSolid(map, 950, FLOOR_Y + 10));
    // The places follow: the floor in the crater is lower now, the one out of sight is as it was.
    const int inCrater = placeUnder(map, 225, BOX_ON_FLOOR, 100);
    ASSERT_NE(inCrater, NO_PLACE);
    EXPECT_EQ(placeBoxY(map, inCrater), FLOOR_Y + 60 - 61);
    const int beyond = placeUnder(map, 915, BOX_ON_FLOOR, 100);
    ASSERT_NE(beyond, NO_PLACE);
    EXPECT_EQ(placeBoxY(map, beyond), BOX_ON_FLOOR);
}

TEST_F(TerrainMapTest, NoPlaceWithoutHeadRoomOrOnASpeck) {
    floorAt(FLOOR_Y);
    fillLevel(300, FLOOR_Y - 40, 500, FLOOR_Y - 30);   // a slab too low to stand under
    fillLevel(700, FLOOR_Y - 200, 702, FLOOR_Y - 198); // a speck in the air
    makeMap(GOOD_JUMPER);
    EXPECT_NE(placeAt(100, BOX_ON_FLOOR), NO_PLACE);
    EXPECT_EQ(placeAt(365, BOX_ON_FLOOR), NO_PLACE);
    EXPECT_EQ(placeUnder(map, 666, FLOOR_Y - 200 - 61, 20), NO_PLACE);
}

// Routes from the left floor to places across a gap, up a ledge and into a closed room, for a
// player who jumps well and one who hardly jumps.
TEST_F(TerrainMapTest, RoutesByTheWaysAPlayerHas) {
    struct Case {
        const char* what;
        Walker walker;
        double toX, toY;
        bool reached;
        Way by;
    };
    const Case cases[] = {
        {"across a gap", GOOD_JUMPER, 600, BOX_ON_FLOOR, true, Way::Jump},
        {"across a gap", POOR_JUMPER, 600, BOX_ON_FLOOR, true, Way::Jump},
        {"up the ledge", GOOD_JUMPER, 1000, FLOOR_Y - 130 - 61, true, Way::Jump},
        {"up the ledge", POOR_JUMPER, 1000, FLOOR_Y - 130 - 61, false, Way::Walk},
        {"into the closed room", GOOD_JUMPER, 220, 300 - 61, false, Way::Walk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.walker.jumpSpeed > 10 ? ", jumping well" : ", hardly jumping"));
        fillLevel(0, 0, FIXTURE_W, FIXTURE_H, AIR);
        fillLevel(0, FLOOR_Y, 500, FIXTURE_H);              // the left floor, down to the bottom
        fillLevel(560, FLOOR_Y, 900, FIXTURE_H);            // beyond a gap down to the deadly bottom
        fillLevel(900, FLOOR_Y - 130, FIXTURE_W, FIXTURE_H);   // a ledge 130 high
        fillLevel(150, 200, 350, 220);                      // a closed room high above the floor
        fillLevel(150, 300, 350, 320);
        fillLevel(150, 200, 170, 320);
        fillLevel(330, 200, 350, 320);
        makeMap(c.walker);
        ASSERT_NE(placeAt(c.toX, c.toY), NO_PLACE);
        const std::vector<Way> ways = routeWays(100, BOX_ON_FLOOR, c.toX, c.toY);
        EXPECT_EQ(!ways.empty(), c.reached);
        if (c.reached) {
            EXPECT_TRUE(takes(ways, c.by));
        }
        EXPECT_FALSE(takes(ways, Way::Fall)) << "nothing to land on in the gap";
    }
}

// Each jump the map offers from a floor toward a ledge or across a gap, under a roof that cuts
// the jump short (or across a wide gap under none), flown by the game itself with the keys a
// computer player presses on it: the jump key while it stands where the jump starts, not behind
// that, and the run key toward the place it leads to till within two pixels. It lands on that
// place, every one of them.
TEST_F(TerrainMapTest, JumpsLandWhereTheyLeadUnderALowRoof) {
    constexpr int ROOF_Y = FLOOR_Y - 90;
    struct Case { const char* what; int character; Walker walker; int ledge; int gap; bool roof; };
    const Case cases[] = {
        {"across a gap", 2, GOOD_JUMPER, 0, 60, true},
        {"up a ledge", 2, GOOD_JUMPER, 40, 0, true},
        {"across a gap, hardly jumping", 4, POOR_JUMPER, 0, 40, true},
        {"across a wide gap", 2, GOOD_JUMPER, 0, 110, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fillLevel(0, 0, FIXTURE_W, FIXTURE_H, AIR);
        if (c.roof) fillLevel(0, ROOF_Y - 20, FIXTURE_W, ROOF_Y);
        fillLevel(0, FLOOR_Y, 400, FIXTURE_H);
        fillLevel(400 + c.gap, FLOOR_Y - c.ledge, FIXTURE_W, FIXTURE_H);
        if (c.gap) fillLevel(400, FLOOR_Y + 100, 400 + c.gap, FIXTURE_H);   // the pit's floor
        playerCharacter[1] = uint8_t(c.character);
        makeMap(c.walker);
        int jumps = 0;
        for (int column = 10; column < 20; ++column) {
            const int from = placeAt(column * MAP_COLUMN + 10 - 35, BOX_ON_FLOOR);
            ASSERT_NE(from, NO_PLACE);
            for (int i = 0; i < map.wayCount[size_t(from)]; ++i) {
                const MapWay& way = map.ways[size_t(from) * MAP_WAYS + size_t(i)];
                if (way.way != Way::Jump) continue;
                jumps += placeBodyX(way.to) > 400 + c.gap;   // over the gap, or up onto the ledge
                SCOPED_TRACE("from column " + std::to_string(column) + " to " + std::to_string(way.to / MAP_FLOORS));
                EXPECT_EQ(landingOf(from, way), way.to);
            }
        }
        EXPECT_GT(jumps, 0);
    }
}

// Off a high step and off a thin shelf's tip, the falls the map offers walked off by the game
// with the keys a computer player presses on them: the run key held on across till clear of the
// edge, then toward the place the fall leads to. Each lands on that place, and some land three
// columns out or further (steered there in the air).
TEST_F(TerrainMapTest, FallsLandWhereTheyLead) {
    constexpr int HIGH_Y = FLOOR_Y - 150;
    struct Case { const char* what; int bottom; };
    const Case cases[] = {{"off a high step", FIXTURE_H}, {"off a shelf's tip", HIGH_Y + 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fillLevel(0, 0, FIXTURE_W, FIXTURE_H, AIR);
        floorAt(FLOOR_Y);
        fillLevel(0, HIGH_Y, 421, c.bottom);   // the last place on it is column 20's
        playerCharacter[1] = 2;
        makeMap(GOOD_JUMPER);
        const int edge = placeAt(20 * MAP_COLUMN + 10 - 35, HIGH_Y - 61);
        ASSERT_NE(edge, NO_PLACE);
        int furthest = 0;
        for (int i = 0; i < map.wayCount[size_t(edge)]; ++i) {
            const MapWay& way = map.ways[size_t(edge) * MAP_WAYS + size_t(i)];
            if (way.way != Way::Fall) continue;
            const int columns = way.to / MAP_FLOORS - 20;
            SCOPED_TRACE("to " + std::to_string(columns) + " columns out");
            EXPECT_EQ(landingOf(edge, way), way.to);
            furthest = std::max(furthest, columns);
        }
        EXPECT_GE(furthest, 3);
    }
}

// The place a player standing on one place lands on, flying a jump or walking off a fall as a
// computer player does; NO_PLACE if he is not at rest within 150 frames.
int TerrainMapTest::landingOf(int from, const MapWay& way) {
    const double startX = takeoffX(map, from), startY = placeBoxY(map, from), targetX = placeBoxX(way.to);
    const double dir = targetX > startX ? 1 : -1;
    place(1, startX, startY);
    place(2, 1100, 40);
    bool flown = false;
    int restFrames = 0;
    for (int frame = 0; frame < 150; ++frame) {
        uint8_t keys[256] = {};
        const double dx = targetX - playerX[1];
        const bool clearing = way.way == Way::Fall && notYetClearOfEdge(playerX[1] - targetX, playerY[1] - startY, dir);
        if (clearing ? dir > 0 : dx > 2) holdAction(keys, 1, ACTION_RIGHT);
        if (clearing ? dir < 0 : dx < -2) holdAction(keys, 1, ACTION_LEFT);
        const bool onGround = groundUnderBox(int(playerX[1]), int(playerY[1]), [this](int x, int y) { return knownSolid(map, x, y); });
        const int under = onGround ? placeUnder(map, playerX[1], playerY[1], LANDING_REACH) : NO_PLACE;
        if (way.way == Way::Jump && under == from && (playerX[1] - startX) * dir >= -TAKEOFF_SLACK) holdAction(keys, 1, ACTION_JUMP);
        for (int code = 1; code < 256; ++code) setKeyMatrix(code, keys[code] != 0);
        runControls();
        runFrame();
        flown = flown || !onGround;
        restFrames = onGround && playerVelY[1] >= 0 && playerVelY[1] <= 0.5 ? restFrames + 1 : 0;
        if (flown && restFrames >= 2) return placeUnder(map, playerX[1], playerY[1], LANDING_REACH);
    }
    return NO_PLACE;
}

// The walled pit of the climbing test: a player who hardly jumps gets out by the rope, hooked on
// the slab above the right rim; one who jumps well jumps out.
TEST_F(TerrainMapTest, OutOfAWalledPit) {
    constexpr int RIM_Y = FLOOR_Y - 150;
    for (const auto& [walker, by] : {std::pair{POOR_JUMPER, Way::Rope}, std::pair{GOOD_JUMPER, Way::Jump}}) {
        SCOPED_TRACE(int(by));
        fillLevel(0, 0, FIXTURE_W, FIXTURE_H, AIR);
        floorAt(FLOOR_Y);
        fillLevel(0, RIM_Y, 400, FLOOR_Y);
        fillLevel(660, RIM_Y, FIXTURE_W, FLOOR_Y);
        fillLevel(600, RIM_Y - 110, 900, RIM_Y - 80);
        makeMap(walker);
        const std::vector<Way> ways = routeWays(500, BOX_ON_FLOOR, 700, RIM_Y - 61);
        ASSERT_FALSE(ways.empty());
        EXPECT_TRUE(takes(ways, by));
        EXPECT_FALSE(takes(ways, Way::Rope) && by == Way::Jump) << "no rope where a jump does";
    }
}

// A slab over the floor holds a rope, and a ledge too high to jump onto stands beside it. Wound
// in, the player hangs under the slab: the rope takes him onto the ledge where his feet reach its
// edge there, or where the fall from there, steered across, lands on it; not onto ground higher
// than he hangs and out of his feet's reach.
TEST_F(TerrainMapTest, RopesLeadOnlyWhereTheWoundRopeTakesThePlayer) {
    struct Case {
        const char* what;
        int ledgeLeft, ledgeTop;
        bool roped;
    };
    const Case cases[] = {
        {"its edge under his feet", 560, FLOOR_Y - 160, true},
        {"lower, a short fall across", 600, FLOOR_Y - 100, true},
        {"higher than he hangs, out of reach", 620, FLOOR_Y - 160, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fillLevel(0, 0, FIXTURE_W, FIXTURE_H, AIR);
        floorAt(FLOOR_Y);
        fillLevel(380, FLOOR_Y - 250, 560, FLOOR_Y - 220);         // the slab
        fillLevel(c.ledgeLeft, c.ledgeTop, FIXTURE_W, FIXTURE_H);   // the ledge
        makeMap(POOR_JUMPER);
        bool roped = false;
        for (int from = 0; from < placeCount(map); ++from) {
            if (!placeExists(map, from) || placeBoxY(map, from) != BOX_ON_FLOOR) continue;
            for (int to = 0; to < placeCount(map); ++to) {
                const MapWay* w = wayBetween(map, from, to);
                roped = roped || (w && w->way == Way::Rope && placeBoxY(map, to) == c.ledgeTop - 61);
            }
        }
        EXPECT_EQ(roped, c.roped);
    }
}

// A cave under a high floor, fallen into down a shaft, too deep to jump or rope out of and
// roofed over but for the shaft: routes from the floor leave it out, though it is next to where
// they start; from inside it they go about in it.
TEST_F(TerrainMapTest, RoutesKeepOutOfACaveWithNoWayOut) {
    constexpr int HIGH_FLOOR = 520, CAVE_ROOF = 620, CAVE_FLOOR = 760;
    fillLevel(0, 0, FIXTURE_W, FIXTURE_H, AIR);
    fillLevel(0, HIGH_FLOOR, FIXTURE_W, FIXTURE_H);
    fillLevel(500, HIGH_FLOOR, 560, CAVE_ROOF, AIR);    // the shaft
    fillLevel(500, CAVE_ROOF, 640, CAVE_FLOOR, AIR);    // the cave
    makeMap(GOOD_JUMPER);
    const double onHigh = HIGH_FLOOR - 61, inCave = CAVE_FLOOR - 61;
    ASSERT_NE(placeAt(495, inCave), NO_PLACE);   // under the shaft
    ASSERT_NE(placeAt(555, inCave), NO_PLACE);   // under the roof
    EXPECT_FALSE(routeWays(400, onHigh, 100, onHigh).empty());
    EXPECT_TRUE(routeWays(400, onHigh, 495, inCave).empty()) << "fallen in, it never gets out";
    EXPECT_TRUE(routeWays(100, onHigh, 555, inCave).empty());
    EXPECT_FALSE(routeWays(495, inCave, 555, inCave).empty()) << "in the cave it still walks about";
}

// An opponent on a ledge 100 high, out of any line from the floor below: the place to shoot at
// him from is up on the ledge, at his height and within the reach given, for a player who jumps
// up there; there is none for one who cannot get up (onto a ledge 130 high), nor when a wall too
// high to jump stands between them on flat ground.
TEST_F(TerrainMapTest, APlaceToShootFromAtTheOpponentsHeight) {
    constexpr double OPPONENT_X = 1100;
    struct Case {
        const char* what;
        Walker walker;
        int ledge;          // how high the ground under the opponent stands above the floor
        bool wall;
        double reach;
        bool found;
    };
    const Case cases[] = {
        {"up on the ledge", GOOD_JUMPER, 100, false, 260, true},
        {"up on the ledge, near him", GOOD_JUMPER, 100, false, 100, true},
        {"the ledge out of reach", POOR_JUMPER, 130, false, 260, false},
        {"behind a wall", GOOD_JUMPER, 0, true, 260, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fillLevel(0, 0, FIXTURE_W, FIXTURE_H, AIR);
        floorAt(FLOOR_Y);
        if (c.ledge) fillLevel(900, FLOOR_Y - c.ledge, FIXTURE_W, FIXTURE_H);
        if (c.wall) fillLevel(1000, FLOOR_Y - 300, 1020, FLOOR_Y);
        makeMap(c.walker);
        const double opponentY = FLOOR_Y - c.ledge - 61;
        const int here = placeAt(100, BOX_ON_FLOOR);
        ASSERT_NE(here, NO_PLACE);
        Routes routes;
        findRoutes(map, here, routes);
        const int place = firingPlace(map, routes, here, OPPONENT_X, opponentY, c.reach);
        ASSERT_EQ(place != NO_PLACE, c.found);
        if (!c.found) continue;
        EXPECT_EQ(placeBoxY(map, place), opponentY);
        const double across = std::abs(placeBoxX(place) - OPPONENT_X);
        EXPECT_GE(across, 40);
        EXPECT_LE(across, c.reach);
        // The nearest such place along the way: no further onto the ledge than the reach needs.
        EXPECT_GE(across, c.reach - 40);
    }
}

// Two caps over a gap with nothing under them, the right one 100 higher, a head on it to hook: the
// rope shot low across, wound in running toward it, swings the player over onto the right cap,
// where no climb or jump goes. Without the head the rope hooks the cap's side, and the swing
// leaves the player hanging under it; routes asked to keep off swings (in a fight) find no way.
TEST_F(TerrainMapTest, ASwingOverAGapOntoAHigherCap) {
    constexpr int LEFT_CAP = 300, RIGHT_CAP = 200;
    struct Case {
        const char* what;
        Walker walker;
        bool head;
        bool swings;
        bool reached;
    };
    const Case cases[] = {
        {"jumping well", GOOD_JUMPER, true, true, true},
        {"hardly jumping", POOR_JUMPER, true, true, true},
        {"nothing above the cap to hook", GOOD_JUMPER, false, true, false},
        {"keeping off swings", GOOD_JUMPER, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        capsOverAir(LEFT_CAP, 650, RIGHT_CAP, 850, c.head);
        expectSwungTo(c.walker, 335, LEFT_CAP - 61, 795, RIGHT_CAP - 61, c.reached, c.swings);
    }
}

// A block across a wide gap, 60 higher than the cap the player stands on, with a head on its far
// end: the rope shot level hooks the head's face, and wound in he is dragged off the cap, across
// and up onto the block. For the player who winds in slowly that takes longer than a swing let go
// on landing may hang on, and let go then he drops into the gap: held on for a count of frames, he
// lets go on the block. Without the head there is nothing to hook.
TEST_F(TerrainMapTest, ASwingHeldOnLongerOntoABlockFarAcross) {
    constexpr int CAP = 500, BLOCK = 440;
    struct Case {
        const char* what;
        Walker walker;
        bool head;
        bool reached;
    };
    const Case cases[] = {
        {"winding in slowly", POOR_JUMPER, true, true},
        {"winding in fast", GOOD_JUMPER, true, true},
        {"nothing to hook", POOR_JUMPER, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        capsOverAir(CAP, 800, BLOCK, 950, c.head);
        expectSwungTo(c.walker, 215, CAP - 61, 895, BLOCK - 61, c.reached);
    }
}

// Ground near the deadly bottom is stood on as long as a jump still starts there.
TEST_F(TerrainMapTest, PlacesNearTheBottomWhereAJumpStillStarts) {
    struct Case {
        int aboveBottom;    // the ground's top, up from the level's bottom
        bool place;
    };
    const Case cases[] = {{150, true}, {60, true}, {45, true}, {30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aboveBottom);
        fillLevel(0, 0, FIXTURE_W, FIXTURE_H, AIR);
        floorAt(FIXTURE_H - c.aboveBottom);
        makeMap(GOOD_JUMPER);
        EXPECT_EQ(placeAt(500, FIXTURE_H - c.aboveBottom - 61) != NO_PLACE, c.place);
    }
}

}  // namespace
