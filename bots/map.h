// What a computer player knows of the level's shape, and the ways over it. A person who has
// played a level knows it as it looked when the match began; so does the map, made from the level
// picture at the start. After that it learns only what its own viewport shows (craters made out of
// sight stay unknown until seen). Over the map lie the places a player can stand, a few columns
// apart, and the ways between them: walking, jumping, falling off an edge, climbing the rope and
// swinging on it.
#pragma once
#include <cstdint>
#include <vector>
#include "bots/brain.h"
#include "match/match.h"

constexpr int MAP_COLUMN = 20;      // places to stand are looked for every this many pixels across
constexpr int MAP_FLOORS = 12;      // at most this many places one above another in a column
constexpr int MAP_WAYS = 32;        // ways out of one place
constexpr int MAP_SWINGS = 12;      // swings out of one place
constexpr int NO_PLACE = -1;
constexpr double ROPE_WOUND_IN = 62;   // a rope no longer than this is wound in all the way
constexpr int LANDING_REACH = 40;       // the place under the feet is looked for this far down
constexpr double WAY_FOOTING = 2;       // how near a place on the way across is near enough
constexpr double TAKEOFF_SLACK = 4;     // a jump starts no further back than this from its place

// Off an edge, the ground may reach past the middle of the place a fall leads to, and turning back
// toward that before the feet are clear below the edge catches them on it: the run key is held on
// across, up to a column past the landing, till the box is half its height below where it stood.
// past: how far the box is across from the landing, drop: how far below where it stood; dir: the
// way across the fall goes.
constexpr bool notYetClearOfEdge(double past, double drop, double dir) {
    return drop < PLAYER_SIZE / 2 && past * dir < MAP_COLUMN;
}

// Ground under a player's box at (x, y) as solid(x, y) tells it: where the jump test looks, and
// a little around.
template <class Solid>
bool groundUnderBox(int x, int y, Solid solid) {
    for (const ScreenPoint& point : jumpGroundPoints)
        if (solid(x + point.x, y + point.y)) return true;
    for (int dy = 56; dy <= 66; dy += 2)
        for (int dx = 20; dx <= 50; dx += 10)
            if (solid(x + dx, y + dy)) return true;
    return false;
}

// Which way a facing (1 left, 2 right) points along x.
constexpr int facingSide(uint8_t facing) { return facing == 1 ? -1 : 1; }

// A swing is a rope shot low or far, wound in while running toward the hook and let go once the
// feet touch ground, as a flight by the movement's own rules showed it landing.
enum class Way : uint8_t { Walk, Fall, Jump, Rope, Swing };

// A way from one place to another, what it costs in frames and, for the rope and the swing, how
// it is shot and let go.
struct MapWay {
    int16_t to;
    Way way;
    uint8_t ropeFacing;     // 1 left, 2 right
    int16_t ropeAngle;
    int16_t cost;
    int16_t letGo = 0;      // a swing held this many frames, then let go of; 0: let go once it lands
};

// How the player the map is made for moves: what it walks in a frame, how high it jumps, how fast
// it winds the rope in (all at the reference frame time).
struct Walker {
    double step;
    double jumpSpeed;
    double windStep;
};

struct TerrainMap {
    int width = 0, height = 0, columns = 0;
    uint8_t air = 0;
    std::vector<uint8_t> pixels;        // the level picture as last seen, row by row
    std::vector<int16_t> floorY;        // per place (column × MAP_FLOORS + n): the ground's top row, or -1
    std::vector<float> respawnWeight;   // per place: how much of the level's open space a respawn lands there from
    std::vector<MapWay> ways;           // per place, MAP_WAYS of them
    std::vector<uint8_t> wayCount;
    std::vector<MapWay> swings;         // per place, MAP_SWINGS of them: flown once, on the level as it began
    std::vector<uint8_t> swingCount;
    int swingColumn = -1;               // the next column to fly them from; -1 till they are weighed
    std::vector<uint8_t> staleColumn;   // columns whose places or ways are to be worked out again
    int staleLeft = 0;                  // columns still stale
    int band = 0;                       // the next band of the view compared with the level
    int version = 0;                    // counts the changes to the ways
    Walker walker{};
};

// The map of the level picture as it is now, for a player who moves as walker says: its places
// at once, the ways between them as refreshMap works them out.
void buildMap(TerrainMap& m, const Walker& walker);
bool mapBuilt(const TerrainMap& m);
// The player moves otherwise now (an item changed his jump): the ways are worked out afresh over
// the next frames.
void changeWalker(TerrainMap& m, const Walker& walker);
// Compares a band of the rows in sight with the level picture; what changed is learnt, and the
// places and ways near it are marked to be worked out again. A whole view takes a few frames.
void learnFromSight(TerrainMap& m, const Sight& s);
// Works out again at most budget stale columns' places and ways; with none stale, flies the
// swings of as many columns, once.
void refreshMap(TerrainMap& m, int budget);
// Nothing left to work out or fly.
bool mapWorkedOut(const TerrainMap& m);
bool knownSolid(const TerrainMap& m, int x, int y);
// Ground the map knows of under the feet of a player's box at (x, y), where the jump test looks.
bool feetOnKnownGround(const TerrainMap& m, double x, double y);
constexpr int SWING_SETTLE_FRAMES = 80;   // let go, a swing comes to rest within this
// When a swing lets go of the rope: held letGo frames; or, with letGo 0, the feet on ground again
// after a while off it, wound in all the way for a while, or hanging too long.
bool swingLetsGo(int letGo, int frames, bool onGround, int framesInAir, int woundFrames);
// Where a swing shot from a box position and speed at an aim, let go as letGo says, lands, and in
// how many frames; NO_PLACE when it hooks nothing, falls out or comes to rest nowhere the map has
// a place. Let go, no key is held till it lands.
int swingLanding(const TerrainMap& m, double boxX, double boxY, double velX, double velY, int angle, uint8_t facing,
                 int letGo, int& frames);
// Where a swing let go of now comes to rest: the box at (boxX, boxY) moving at (velX, velY), on a
// rope of that length from a hook at (hookX, hookY) (the box's corner hanging there), running on
// toward facing as it lets go. NO_PLACE when it falls out or rests nowhere the map has a place.
int swingLetGoLanding(const TerrainMap& m, double boxX, double boxY, double velX, double velY, double hookX, double hookY,
                      double length, uint8_t facing);
// The aim and let-go whose swing from there lands on the place to: those given first, else the
// other aims a swing is looked for at, and for a swing held for a count of frames, the counts next
// to it too. False when none does.
bool swingAimTo(const TerrainMap& m, double boxX, double boxY, double velX, double velY, uint8_t facing, int to, int& angle,
                int& letGo);

int placeCount(const TerrainMap& m);
bool placeExists(const TerrainMap& m, int place);
// The player's box standing on a place: its top-left corner.
double placeBoxX(int place);
double placeBoxY(const TerrainMap& m, int place);
// Where across a player stands on a place, pushed out of a wall beside it as the game pushes
// him: where a jump from it starts.
double takeoffX(const TerrainMap& m, int place);
// The middle of the body of a player standing on a place.
double placeBodyX(int place);
double placeBodyY(const TerrainMap& m, int place);
// The place a player's box at (x, y) stands on or is about to land on, within reach pixels
// below its feet; NO_PLACE when there is none.
int placeUnder(const TerrainMap& m, double x, double y, int reach);
// The place nearest a box position among those with a cost below the limit; NO_PLACE if none.
int placeNearest(const TerrainMap& m, double x, double y, const std::vector<int32_t>& cost, int32_t limit);

// Ways found from one place to every place: the cheapest cost in frames (or UNREACHED) and the
// place each is reached from.
constexpr int32_t UNREACHED = INT32_MAX;
struct Routes {
    bool swings = true;                 // whether they take swings: asked of them, not found
    std::vector<int32_t> cost;
    std::vector<int16_t> from;          // the place before, NO_PLACE at the start
    std::vector<uint64_t> heap;
    std::vector<uint8_t> inPit;         // per place: whether it lies in a pit
    int pitsOfVersion = -1;             // the map's version the pits were found for
    std::vector<uint8_t> seen;          // for finding them
    std::vector<int16_t> queue;
};
// The routes leave out places in a pit, whose ways lead on to only a few places, most of them
// roofed over (a tunnel fallen into and never climbed out of), unless the start is in one itself.
void findRoutes(const TerrainMap& m, int start, Routes& r);
// The place a shot at a player's box at (x, y) is likely from: reached by the routes, other than
// the one the bot stands on (it has none from there), with open air on a straight line from the
// shooter's middle to his, from a little to reach pixels across from him, at his height or
// above. The cheapest of them by route, with standing below him counted as a longer way.
// NO_PLACE when there is none.
int firingPlace(const TerrainMap& m, const Routes& r, int here, double x, double y, double reach);
// The places from the start to goal, in order, the start first; empty when goal is unreached.
void routeTo(const Routes& r, int goal, std::vector<int16_t>& path);
// The way from one place straight to another, or null.
const MapWay* wayBetween(const TerrainMap& m, int from, int to);
// A way that did not work out costs more from now on (till the map works it out afresh).
void avoidWay(TerrainMap& m, int from, int to);
// A swing that no longer lands where it did (the ground has changed since it was flown) is no way.
void forgetSwing(TerrainMap& m, int from, int to);
