// A computer player's map of the level: the picture as it knows it, the places to stand on it,
// the ways between them, and the cheapest routes from where it stands.
#include "bots/map.h"
#include "game/pictures.h"
#include "match/match.h"
#include "weapons/weapons.h"
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

constexpr int HALF_BOX = PLAYER_SIZE / 2;
constexpr int FEET = 61;              // from the box's top to the ground it stands on
constexpr int BODY = 30;              // from the ground up to the body's middle
constexpr int HEAD_ROOM = 45;         // air a standing player needs above the ground at his middle,
constexpr int SIDE = 15;              // and this far to either side at his head and shoulders (the
constexpr int SIDE_SLOPE = 28;        // ground may rise toward his sides, as in a narrow pit)
constexpr int FEET_REACH = 15;        // the feet stand on ground this far to either side of the middle
constexpr int GROUND_DEPTH = 3;       // ground this thick at least: a speck thrown out by a blast is none
constexpr int JUMP_BOTTOM = 100;      // with the box's top this near the deadly bottom no jump starts,
constexpr int BOTTOM_MARGIN = JUMP_BOTTOM - FEET;   // so no place is this near it
constexpr int STEP_UP = 24;           // a rise walked over from one column to the next
constexpr int JUMP_COLUMNS = 7;       // how far across a jump is looked for,
constexpr int FALL_COLUMNS = 4;       // and a fall off an edge
constexpr int LONGEST_FLIGHT = 100;   // frames a jump may take to land
constexpr double FALLING_FASTEST = 15; // the game lets a fall get no faster
constexpr int DEADLY_DEPTH = 60;      // nothing holds a player up this near the level's bottom
constexpr int DEEPEST_PUSH = 18;      // pushed out further in a frame, a flight went through a ledge
                                      // by chance: where it lands is not counted on
constexpr int LEDGE_CLIMB = 25;       // a jump's feet this far below a ledge's top still catch on it
constexpr int LOOK_STEP = 5;          // pixels between the looks along a flight
constexpr int ROPE_SHORTEST = 60;     // wound in no shorter than this
constexpr int ROPE_CLIMB_FRAMES = 140;
constexpr int ROPE_HOLD_X = 25, ROPE_HOLD_Y = 30;   // where on the box the rope holds the player
constexpr int ROPE_BELOW_HOOK = 25;   // the rope lifts him onto ground no higher than this below the hook
constexpr double ROPE_SWING_SHIFT = 15;   // running on the wound rope moves him this far to one side
constexpr double ROPE_FALL_DROP = 0.8;    // of the way across he runs while falling, counted on
constexpr double ROPE_FALL_DROP_MOST = 300;   // let go to ground no further below than this
constexpr int ROPE_MIN_SHIFT = 40;    // a rope to a place nearer across than this is no way anywhere
constexpr int ROPE_EXTRA_FRAMES = 40; // aiming, swinging over and letting go
constexpr int ROPE_MARGIN = 10;       // the rope's flight ends this near the level's edge
constexpr int ROPE_ANGLES[] = {180, 160, 140, 120};
constexpr int STALE_REACH = 13;       // columns whose ways may lead to a column that changed
constexpr int RESPAWN_TOP = 75, RESPAWN_BOTTOM = 45;   // rows of the level a respawn looks for open space in
constexpr int VIEW_BANDS = 16;        // a view is compared with the level in this many bands
constexpr int AVOIDED_COST = 400;       // frames added to a way that did not work out
constexpr int MOST_COST = 30000;
constexpr int PIT_SHARE = 6;          // a place whose ways lead to fewer than this part of all places,
constexpr int PIT_ROOF = 200;         // most of them under ground this near above (a rope shot up
                                      // there lifts it nowhere), is in a pit
constexpr double FALL_GRAVITY = PLAYER_GRAVITY;
constexpr int SWING_ANGLES[] = {90, 100, 110, 120, 130, 140, 150, 160, 170};
constexpr int SWING_FRAMES = 200;         // hanging no longer than this, let go once it lands,
constexpr int SWING_HOLD_FRAMES = 400;    // and than this, let go after a count of frames
constexpr int SWING_HOLD_STEP = 20;       // the counts tried
constexpr int SWING_AIR_FRAMES = 8;       // ground touched after this long off it is a landing
constexpr int SWING_WOUND_FRAMES = 20;    // wound in all the way this long, it lets go
constexpr int SWING_STAND_FRAMES = 2;     // a box put on a place is pushed out of the ground in this
constexpr int SWING_SPREAD = 8;           // landing the same from this far to either side, it is no fluke
constexpr int SWING_LEAST_RISE = 60;      // a swing lifts the player at least this much: across or down,
                                          // walking and falling do as well without its risk;
constexpr int HELD_SWING_LEAST_RISE = 20; // one held for a count of frames, this much (it goes across
                                          // gaps and round walls onto ground a little higher)
constexpr int SWING_RISK_FRAMES = 100;    // it lands off its mark now and then: taken where it saves this much
constexpr double SWINGLESS_SHARE = 0.9;   // with this share of the places all reaching one another, no swings
constexpr int ROPE_STEPS = 999;           // the rope's flight
constexpr double ROPE_SLACK = 10;         // the rope is this much longer than its flight
constexpr double FASTEST_THROW = 18;      // faster across than this, running does not slow it
constexpr double ROPE_PULL_DAMPING = 1.1; // the speed a taut rope leaves him
constexpr int NEAR_EDGE = 3, RIGHT_EDGE = 73;   // the box's left and top stay this far inside the level,
                                                // its left this far from the right edge

enum : uint8_t { FRESH = 0, STALE_WAYS = 1, STALE_PLACES = 2 };

// The ways out of a place, its swings last: how many, and the i-th of them.
int waysOutOf(const TerrainMap& m, int place) { return m.wayCount[size_t(place)] + m.swingCount[size_t(place)]; }
template <typename Map>
auto& wayOutOf(Map& m, int place, int i) {
    const int ways = m.wayCount[size_t(place)];
    return i < ways ? m.ways[size_t(place) * MAP_WAYS + size_t(i)] : m.swings[size_t(place) * MAP_SWINGS + size_t(i - ways)];
}

template <typename Map, typename Visit>
void eachWay(Map& m, int place, Visit visit) {
    for (int i = 0; i < waysOutOf(m, place); ++i) visit(wayOutOf(m, place, i));
}

int existingPlaces(const TerrainMap& m) {
    return int(std::count_if(m.floorY.begin(), m.floorY.end(), [](int16_t y) { return y >= 0; }));
}

int middleOf(int column) { return column * MAP_COLUMN + MAP_COLUMN / 2; }
bool columnUsable(const TerrainMap& m, int c) {
    return c >= 0 && c < m.columns && middleOf(c) - HALF_BOX >= NEAR_EDGE && middleOf(c) - HALF_BOX <= m.width - RIGHT_EDGE;
}

bool solidAt(const TerrainMap& m, int x, int y) {
    if (x < 0 || y < 0 || x >= m.width || y >= m.height) return true;
    return m.pixels[size_t(y) * size_t(m.width) + size_t(x)] != m.air;
}

bool airColumn(const TerrainMap& m, int x, int top, int bottom) {
    for (int y = top; y <= bottom; ++y)
        if (solidAt(m, x, y)) return false;
    return true;
}

// Air along a straight line, looked at every few pixels.
bool airLine(const TerrainMap& m, double x0, double y0, double x1, double y1) {
    const int steps = std::max(1, int(std::hypot(x1 - x0, y1 - y0) / LOOK_STEP));
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        if (solidAt(m, int(x0 + (x1 - x0) * t), int(y0 + (y1 - y0) * t))) return false;
    }
    return true;
}

bool room(const TerrainMap& m, int x, int ground) {
    for (const int side : {x - SIDE, x + SIDE})
        for (int y = ground - HEAD_ROOM; y <= ground - SIDE_SLOPE; y += 3)
            if (solidAt(m, side, y)) return false;
    return true;
}

// The places of one column top down, and how much open space a respawn could drop onto each.
void findPlaces(TerrainMap& m, int c) {
    int16_t* floors = &m.floorY[size_t(c) * MAP_FLOORS];
    float* weights = &m.respawnWeight[size_t(c) * MAP_FLOORS];
    std::fill(floors, floors + MAP_FLOORS, int16_t(-1));
    std::fill(weights, weights + MAP_FLOORS, 0.0f);
    if (!columnUsable(m, c)) return;
    const int x = middleOf(c);
    int air = 0, open = 0, n = 0;
    for (int y = 0; y < m.height - BOTTOM_MARGIN && n < MAP_FLOORS; ++y) {
        if (!solidAt(m, x, y)) {
            ++air;
            if (y >= RESPAWN_TOP && y < m.height - RESPAWN_BOTTOM) ++open;
            continue;
        }
        if (air >= HEAD_ROOM && solidAt(m, x, y + GROUND_DEPTH) && room(m, x, y)) {
            floors[n] = int16_t(y);
            weights[n] = float(open);
            ++n;
        }
        air = open = 0;
    }
}

int16_t floorOf(const TerrainMap& m, int place) { return m.floorY[size_t(place)]; }

// One way to each place, the cheapest.
void addWay(TerrainMap& m, int from, const MapWay& w) {
    uint8_t& count = m.wayCount[size_t(from)];
    MapWay* ways = &m.ways[size_t(from) * MAP_WAYS];
    for (int i = 0; i < count; ++i)
        if (ways[i].to == w.to) {
            if (w.cost < ways[i].cost) ways[i] = w;
            return;
        }
    if (count < MAP_WAYS) ways[count++] = w;
}

// A player's box and speeds, moved frame by frame as the game moves him over the map's picture.
struct Body {
    double x, y, vx, vy;
};

// What the game's own probes read: outside the level nothing holds the player.
bool heldAt(const TerrainMap& m, int x, int y) {
    return x >= 0 && y >= 0 && x < m.width && y < m.height && m.pixels[size_t(y) * size_t(m.width) + size_t(x)] != m.air;
}

// Pushed out of whatever a collision probe touches, as the game pushes a player; how far it was
// pushed up or down at most.
int pushOut(const TerrainMap& m, Body& b) {
    int x = int(b.x), y = int(b.y), furthest = 0;
    for (const ProbePoint& probe : probePoints) {
        const int px = x + probe.x, py = y + probe.y;
        if (!heldAt(m, px, py)) continue;
        for (int i = 1; i <= probe.range; ++i) {
            if (heldAt(m, px + i * probe.stepX, py + i * probe.stepY)) continue;
            const int shift = i + probe.shift;
            b.x += shift * probe.stepX;
            b.y += shift * probe.stepY;
            x += shift * probe.stepX;
            y += shift * probe.stepY;
            furthest = std::max(furthest, std::abs(shift * probe.stepY));
            if (probe.bounces) {
                b.vx = -b.vx;
            } else {
                b.vx = 0;
                b.vy = 0;
            }
            break;
        }
    }
    return furthest;
}

// The level's edges hold the box in and stop it; whether it is so near the bottom that nothing
// holds it up, and it falls out.
bool keepInside(const TerrainMap& m, Body& b) {
    if (b.x < NEAR_EDGE) b.x = NEAR_EDGE, b.vx = 0;
    if (b.y < NEAR_EDGE) b.y = NEAR_EDGE, b.vy = 0;
    if (b.x > m.width - RIGHT_EDGE) b.x = m.width - RIGHT_EDGE, b.vx = 0;
    return b.y >= m.height - DEADLY_DEPTH;
}

bool jumpGround(const TerrainMap& m, const Body& b) {
    for (const ScreenPoint& point : jumpGroundPoints)
        if (heldAt(m, int(b.x) + point.x, int(b.y) + point.y)) return true;
    return false;
}

// Where a jump or a fall from a place lands, flown as a computer player flies it: the run key
// toward targetX till within WAY_FOOTING of it; on a jump the jump key held while it stands on the
// place it jumps from, not behind where the jump starts; on a fall the run key held on across
// till clear of the edge. NO_PLACE when it lands nowhere the map knows of, back where it started,
// or not within the frames a flight may take.
int flightLanding(const TerrainMap& m, int from, Way leap, double targetX, int& frames) {
    const double speed = m.walker.step * RUN_DAMPING, jump = m.walker.jumpSpeed;
    const double startX = takeoffX(m, from), startY = placeBoxY(m, from), dir = targetX > startX ? 1 : -1;
    Body b{startX, startY, 0, 0};
    bool flown = false, resting = false;   // resting: it fell no faster than a frame's gravity
    for (frames = 1; frames <= LONGEST_FLIGHT; ++frames) {
        // Up and away, the points the jump test looks at tell where it lands, and cost less.
        const bool onGround = flown ? jumpGround(m, b) : groundUnderBox(int(b.x), int(b.y), [&m](int x, int y) { return solidAt(m, x, y); });
        const int under = onGround ? placeUnder(m, b.x, b.y, LANDING_REACH) : NO_PLACE;
        // At rest on ground two frames running it has landed (at the top of a flight along a
        // wall it rests but one).
        const bool rests = onGround && b.vy >= 0 && b.vy <= FALL_GRAVITY;
        if (flown && onGround && (under == from || (rests && resting)))
            return under == from ? NO_PLACE : under;   // back where it started, it would only jump again
        resting = rests;
        const bool holdsJump = leap == Way::Jump && under == from && (b.x - startX) * dir >= -TAKEOFF_SLACK;
        const double dx = targetX - b.x;
        if (leap == Way::Fall && notYetClearOfEdge(b.x - targetX, b.y - startY, dir)) b.vx = dir * speed;
        else if (dx > WAY_FOOTING) b.vx = speed;
        else if (dx < -WAY_FOOTING) b.vx = -speed;
        b.vx /= RUN_DAMPING;
        b.x += b.vx;
        b.y += b.vy;
        if (keepInside(m, b)) return NO_PLACE;
        if (b.vy < FALLING_FASTEST) b.vy += FALL_GRAVITY;
        if (pushOut(m, b) > DEEPEST_PUSH) return NO_PLACE;
        keepInside(m, b);
        if (holdsJump && b.y < m.height - JUMP_BOTTOM && jumpGround(m, b)) b.vy = -jump;
        else flown = flown || !onGround;
    }
    return NO_PLACE;
}

// Into the next column at about the same height; or, where there is none, off the edge, landing
// a column or a few further on as the fall is flown.
void walkWays(TerrainMap& m, int c, int n, int ground) {
    const int from = c * MAP_FLOORS + n;
    const double walkFrames = MAP_COLUMN / m.walker.step;
    for (const int d : {-1, 1}) {
        const int next = c + d;
        if (!columnUsable(m, next)) continue;
        int walkTo = NO_PLACE;
        for (int k = 0; k < MAP_FLOORS && m.floorY[size_t(next) * MAP_FLOORS + k] >= 0; ++k)
            if (std::abs(m.floorY[size_t(next) * MAP_FLOORS + k] - ground) <= STEP_UP) walkTo = next * MAP_FLOORS + k;
        if (walkTo != NO_PLACE) {
            const int rise = std::max(0, ground - floorOf(m, walkTo));
            addWay(m, from, {int16_t(walkTo), Way::Walk, 0, 0, int16_t(walkFrames + rise / m.walker.step)});
            continue;
        }
        for (int k = 1; k <= FALL_COLUMNS && columnUsable(m, c + d * k); ++k) {
            const int column = c + d * k;
            int frames = 0;
            const int landing = flightLanding(m, from, Way::Fall, middleOf(column) - HALF_BOX, frames);
            if (landing != NO_PLACE && landing / MAP_FLOORS == column) addWay(m, from, {int16_t(landing), Way::Fall, 0, 0, int16_t(frames)});
        }
    }
}

// Whether a column has ground a jump from ground may land on, other than the place walked to:
// not higher than the jump lifts the feet, with the climb up a ledge's edge.
bool landingWithin(const TerrainMap& m, int column, int walkedTo, int ground) {
    const double v = m.walker.jumpSpeed, highest = v * v / (2 * FALL_GRAVITY) + LEDGE_CLIMB;
    for (int f = 0; f < MAP_FLOORS && m.floorY[size_t(column) * MAP_FLOORS + f] >= 0; ++f)
        if (column * MAP_FLOORS + f != walkedTo && ground - m.floorY[size_t(column) * MAP_FLOORS + f] <= highest) return true;
    return false;
}

// Jumps toward each column a few across on either side, each kept where it lands on a place in
// that very column: the run key is let go over the place it was aimed at, as the bot lets it go.
// Ground walked on straight from here needs no jump.
void jumpWays(TerrainMap& m, int c, int n, int ground) {
    const int from = c * MAP_FLOORS + n;
    for (const int d : {-1, 1}) {
        int walkedY = ground;
        bool walkable = true;
        for (int k = 1; k <= JUMP_COLUMNS; ++k) {
            const int next = c + d * k;
            if (!columnUsable(m, next)) break;
            int walkedOn = NO_PLACE;
            for (int f = 0; f < MAP_FLOORS && m.floorY[size_t(next) * MAP_FLOORS + f] >= 0; ++f)
                if (walkable && std::abs(m.floorY[size_t(next) * MAP_FLOORS + f] - walkedY) <= STEP_UP) walkedOn = next * MAP_FLOORS + f;
            walkable = walkedOn != NO_PLACE;
            if (walkable) walkedY = floorOf(m, walkedOn);
            if (!landingWithin(m, next, walkedOn, ground)) continue;
            int frames = 0;
            const int landing = flightLanding(m, from, Way::Jump, middleOf(next) - HALF_BOX, frames);
            if (landing == NO_PLACE || landing / MAP_FLOORS != next || landing == walkedOn) continue;
            addWay(m, from, {int16_t(landing), Way::Jump, 0, 0, int16_t(frames)});
        }
    }
}

// Where a rope shot from a place at an aim hooks, by the rope's own flight; false when it hooks
// nothing within reach of winding in.
// The rope shot from a box at (boxX, boxY) along an aim, as the rope flies: the first solid pixel
// on its line no further than longest allows, and the rope's length to it; false when it hooks
// nothing.
bool scanRope(const TerrainMap& m, double boxX, double boxY, int angle, uint8_t facing, double longest, double& pixelX,
              double& pixelY, double& length) {
    const AimPoint marker = aimPointOf(boxX, boxY, float(angle), facingSide(facing), 100);
    const double startX = boxX + ROPE_HOLD_X, startY = boxY + ROPE_HOLD_Y;
    const double dx = marker.x - startX, dy = marker.y - startY;
    const double steps = std::max(std::abs(std::trunc(dx)), std::abs(std::trunc(dy)));
    if (steps == 0) return false;
    const double stepX = dx / steps, stepY = dy / steps;
    const int last = int(std::min<double>(ROPE_STEPS, (longest - ROPE_SLACK) / std::hypot(stepX, stepY)));
    double x = startX, y = startY;
    for (int i = 1; i <= last; ++i) {
        const int ix = int(x), iy = int(y);
        x += stepX;
        y += stepY;
        if (solidAt(m, ix, iy)) {
            pixelX = ix;
            pixelY = iy;
            length = std::hypot(x - startX, y - startY) + ROPE_SLACK;
            return true;
        }
        if (y < ROPE_MARGIN || y > m.height - ROPE_MARGIN || x < ROPE_MARGIN || x > m.width - ROPE_MARGIN) return false;
    }
    return false;
}

// The hook of a rope shot standing on ground in a column, wound in from no further than a climb
// takes.
bool ropeHook(const TerrainMap& m, int c, int ground, int angle, uint8_t facing, double& hookX, double& hookY, double& length) {
    const double longest = ROPE_SHORTEST + ROPE_CLIMB_FRAMES * m.walker.windStep;
    return scanRope(m, middleOf(c) - HALF_BOX, ground - FEET, angle, facing, longest, hookX, hookY, length);
}

// How many frames a fall from rest takes to drop so far.
double fallFrames(double drop) { return (std::sqrt(1 + 8 * drop / FALL_GRAVITY) - 1) / 2; }

// The places the rope takes a player to. Wound in, he hangs under the hook, a little toward the
// side he runs to; ground his feet reach there lifts him onto it, and let go he falls from rest,
// steered across as far as he runs while he falls. Of these, the highest on either side of the
// hook: a rise or another way round where walking and jumping do not go.
void ropeWays(TerrainMap& m, int c, int n, int ground) {
    const int from = c * MAP_FLOORS + n;
    for (const int angle : ROPE_ANGLES)
        for (const uint8_t facing : {uint8_t(1), uint8_t(2)}) {
            if (angle == 180 && facing == 1) continue;   // straight up is the same either way
            double hookX, hookY, length;
            if (!ropeHook(m, c, ground, angle, facing, hookX, hookY, length)) continue;
            const double hangX = hookX - ROPE_HOLD_X, hangY = hookY + ROPE_SHORTEST - ROPE_HOLD_Y;   // the box
            const auto reachAcross = [&m](double fall) { return ROPE_SWING_SHIFT + FEET_REACH + ROPE_FALL_DROP * m.walker.step * fall; };
            const double reach = reachAcross(fallFrames(ROPE_FALL_DROP_MOST));
            int best[2] = {NO_PLACE, NO_PLACE}, bestY[2] = {INT32_MAX, INT32_MAX};
            double bestFall[2] = {0, 0};
            const int first = std::max(0, int(hangX + HALF_BOX - reach) / MAP_COLUMN);
            const int last = std::min(m.columns - 1, int(hangX + HALF_BOX + reach) / MAP_COLUMN);
            for (int next = first; next <= last; ++next) {
                if (std::abs(next - c) * MAP_COLUMN < ROPE_MIN_SHIFT) continue;
                const double across = std::abs(middleOf(next) - HALF_BOX - hangX);
                const int side = middleOf(next) > hookX;
                for (int f = 0; f < MAP_FLOORS; ++f) {
                    const int g = m.floorY[size_t(next) * MAP_FLOORS + f];
                    if (g < 0) break;
                    if (g < hookY + ROPE_BELOW_HOOK) continue;
                    // The first ground under the hook in this column is the one he comes down on.
                    const double drop = g - FEET - hangY;
                    const double fall = drop > 0 ? fallFrames(drop) : 0;
                    const bool reached = drop <= ROPE_FALL_DROP_MOST && across <= reachAcross(fall);
                    if (reached && g < bestY[side] && airLine(m, hookX, hookY + ROPE_SHORTEST, middleOf(next), g - BODY)) {
                        best[side] = next * MAP_FLOORS + f;
                        bestY[side] = g;
                        bestFall[side] = fall;
                    }
                    break;
                }
            }
            const double wind = std::max(0.0, length - ROPE_SHORTEST) / m.walker.windStep + ROPE_EXTRA_FRAMES;
            for (int side = 0; side < 2; ++side)
                if (best[side] != NO_PLACE)
                    addWay(m, from, {int16_t(best[side]), Way::Rope, facing, int16_t(angle), int16_t(wind + bestFall[side])});
        }
}

// A player's box on the rope or let go of it, moved as the movement moves it over the map's picture.
struct Flight {
    Body b;
    bool attached = false, out = false;
    double hookX = 0, hookY = 0, length = 0;
};

// The rope shot from the flying box along an aim.
void shootRope(const TerrainMap& m, Flight& f, int angle, uint8_t facing) {
    double pixelX = 0, pixelY = 0;
    f.attached = scanRope(m, f.b.x, f.b.y, angle, facing, std::numeric_limits<double>::infinity(), pixelX, pixelY, f.length);
    f.hookX = pixelX - ROPE_HOLD_X;
    f.hookY = pixelY - ROPE_HOLD_Y;
}

// One frame: the keys (running, winding in, letting go), the damping, the move, the rope's pull,
// gravity and the push out of the ground.
void flyFrame(const TerrainMap& m, Flight& f, int dir, bool windIn, bool letGo) {
    Body& b = f.b;
    const double run = m.walker.step * RUN_DAMPING;
    if (dir < 0 && b.vx > -FASTEST_THROW) b.vx = -run;
    if (dir > 0 && b.vx < FASTEST_THROW) b.vx = run;
    if (windIn && f.attached && f.length > ROPE_SHORTEST) f.length -= m.walker.windStep;
    b.vx /= RUN_DAMPING;
    b.x += b.vx;
    b.y += b.vy;
    f.out = keepInside(m, b) || f.out;
    if (f.attached) {
        const double dx = b.x - f.hookX, dy = b.y - f.hookY, d = std::sqrt(dx * dx + dy * dy);   // hypot is slow
        if (d > f.length) {
            b.vx /= ROPE_PULL_DAMPING;
            b.vy /= ROPE_PULL_DAMPING;
            b.x = f.hookX + (b.x - f.hookX) * f.length / d;
            b.y = f.hookY + (b.y - f.hookY) * f.length / d;
        }
    }
    if (letGo && f.attached) {
        f.attached = false;
        b.vy = 0;
    }
    if (b.vy < FALLING_FASTEST) b.vy += PLAYER_GRAVITY;
    if (!f.out) pushOut(m, b);
    f.out = keepInside(m, b) || f.out;
}

// A swing from a box: standing as a player stands there, the rope shot, and the frame it is shot
// in; false when it hooks nothing.
bool startSwingFlight(const TerrainMap& m, double boxX, double boxY, double velX, double velY, int angle, uint8_t facing,
                      Flight& f) {
    f = Flight{{boxX, boxY, velX, velY}};
    for (int frame = 0; frame < SWING_STAND_FRAMES; ++frame) flyFrame(m, f, 0, false, false);
    shootRope(m, f, angle, facing);
    if (!f.attached) return false;
    flyFrame(m, f, 0, false, false);
    return true;
}

// The swing let go of in this frame, running toward dir: the place it comes to rest on with no
// key held, frames counting on to then; NO_PLACE when it falls out or rests on none.
int letGoLanding(const TerrainMap& m, Flight f, int dir, int& frames) {
    flyFrame(m, f, dir, true, true);
    ++frames;
    for (int settle = 0; settle < SWING_SETTLE_FRAMES && !f.out; ++settle, ++frames) {
        if (f.b.vy <= PLAYER_GRAVITY && jumpGround(m, f.b)) return placeUnder(m, f.b.x, f.b.y, GROUND_DEPTH);
        flyFrame(m, f, 0, false, false);
    }
    return NO_PLACE;
}

// The same swing shot from a little to one side, held on: started when a let-go from the swing
// off the place is first checked, flown on to each next.
struct SideFlight {
    Flight f;
    int frames = 0;         // the frame it is at; 0 till started
    bool hooked = false;
};

// Whether the side flight, let go in the given frame, comes to rest on the place to.
bool sideLandsOn(const TerrainMap& m, SideFlight& side, double x, double y, int angle, uint8_t facing, int frames, int to) {
    const int dir = facingSide(facing);
    if (side.frames == 0) {
        side.hooked = startSwingFlight(m, x, y, 0, 0, angle, facing, side.f);
        side.frames = 1;
    }
    if (!side.hooked) return false;
    for (; side.frames < frames; ++side.frames) flyFrame(m, side.f, dir, true, false);
    return letGoLanding(m, side.f, dir, frames) == to;
}

// The swings up from a place that land on another the place's own ways do not lead to, the same
// from a little to either side. Each aim is flown once, held as long as a swing is: let go once it
// lands, and let go after each count of frames high enough above the place. Hanging still, it has
// nothing new to show.
void findSwings(TerrainMap& m, int place) {
    uint8_t& count = m.swingCount[size_t(place)];
    MapWay* swings = &m.swings[size_t(place) * MAP_SWINGS];
    count = 0;
    const double x = placeBoxX(place), y = placeBoxY(m, place);
    // The swing let go of from f: kept if it lands on a place the ways do not lead to, high enough,
    // the same from either side, and quicker than another swing there.
    const auto keep = [&](int angle, uint8_t facing, int letGo, int dir, const Flight& f, int frames, SideFlight (&sides)[2]) {
        const int to = letGoLanding(m, f, dir, frames);
        if (to == NO_PLACE || floorOf(m, to) > floorOf(m, place) - (letGo ? HELD_SWING_LEAST_RISE : SWING_LEAST_RISE)) return;
        const MapWay w{int16_t(to), Way::Swing, facing, int16_t(angle), int16_t(frames + ROPE_EXTRA_FRAMES + SWING_RISK_FRAMES),
                       int16_t(letGo)};
        int i = 0;
        while (i < count && swings[i].to != to) ++i;
        if ((i < count && swings[i].cost <= w.cost) || (i == count && (count == MAP_SWINGS || wayBetween(m, place, to)))) return;
        int spare = 0;
        const bool same = letGo ? sideLandsOn(m, sides[0], x - SWING_SPREAD, y, angle, facing, letGo, to) &&
                                      sideLandsOn(m, sides[1], x + SWING_SPREAD, y, angle, facing, letGo, to)
                                : swingLanding(m, x - SWING_SPREAD, y, 0, 0, angle, facing, 0, spare) == to &&
                                      swingLanding(m, x + SWING_SPREAD, y, 0, 0, angle, facing, 0, spare) == to;
        if (!same) return;
        swings[i] = w;
        if (i == count) ++count;
    };
    for (const int angle : SWING_ANGLES)
        for (const uint8_t facing : {uint8_t(1), uint8_t(2)}) {
            Flight f;
            if (!startSwingFlight(m, x, y, 0, 0, angle, facing, f)) continue;
            SideFlight sides[2];
            const int dir = facingSide(facing);
            int wound = 0, inAir = 0;
            bool landed = false;
            Body last{-1, -1, 0, 0};   // where it was at the last count of frames
            for (int frames = 1; frames <= SWING_HOLD_FRAMES && !f.out; ++frames) {
                wound = f.length <= ROPE_WOUND_IN ? wound + 1 : 0;
                const bool onGround = jumpGround(m, f.b);
                inAir += !onGround;
                if (!landed && swingLetsGo(0, frames, onGround, inAir, wound)) {
                    landed = true;
                    keep(angle, facing, 0, dir, f, frames, sides);
                    if (wound > SWING_WOUND_FRAMES) break;   // it hangs wound in: let go later, it falls the same
                }
                if (frames % SWING_HOLD_STEP == 0) {
                    const bool still = std::abs(f.b.x - last.x) < 1 && std::abs(f.b.y - last.y) < 1;
                    if (still && f.length <= ROPE_WOUND_IN) break;
                    // Let go while still too low, it cannot come to rest high enough.
                    if (!still && f.b.y < y - HELD_SWING_LEAST_RISE + FALLING_FASTEST) keep(angle, facing, frames, dir, f, frames, sides);
                    last = f.b;
                }
                flyFrame(m, f, dir, true, false);
            }
        }
}

void findWays(TerrainMap& m, int c) {
    ++m.version;
    for (int n = 0; n < MAP_FLOORS; ++n) {
        const int place = c * MAP_FLOORS + n;
        m.wayCount[size_t(place)] = 0;
        const int ground = m.floorY[size_t(place)];
        if (ground < 0) continue;
        walkWays(m, c, n, ground);
        ropeWays(m, c, n, ground);
        jumpWays(m, c, n, ground);
    }
}

// The most places that all reach one another by the ways (Tarjan's strongly connected parts, kept
// off the call stack).
int largestGroup(const TerrainMap& m) {
    const int places = placeCount(m);
    std::vector<int> index(size_t(places), -1), low(size_t(places), 0), stack, calls;
    std::vector<uint8_t> onStack(size_t(places), 0);
    std::vector<int> next(size_t(places), 0);   // the way out of each place looked at next
    int counter = 0, largest = 0;
    for (int root = 0; root < places; ++root) {
        if (!placeExists(m, root) || index[size_t(root)] >= 0) continue;
        calls.assign(1, root);
        index[size_t(root)] = low[size_t(root)] = counter++;
        stack.push_back(root);
        onStack[size_t(root)] = 1;
        while (!calls.empty()) {
            const int v = calls.back();
            if (next[size_t(v)] < waysOutOf(m, v)) {
                const int w = wayOutOf(m, v, next[size_t(v)]++).to;
                if (!placeExists(m, w)) continue;
                if (index[size_t(w)] < 0) {
                    index[size_t(w)] = low[size_t(w)] = counter++;
                    stack.push_back(w);
                    onStack[size_t(w)] = 1;
                    calls.push_back(w);
                } else if (onStack[size_t(w)]) {
                    low[size_t(v)] = std::min(low[size_t(v)], index[size_t(w)]);
                }
                continue;
            }
            calls.pop_back();
            if (!calls.empty()) low[size_t(calls.back())] = std::min(low[size_t(calls.back())], low[size_t(v)]);
            if (low[size_t(v)] != index[size_t(v)]) continue;
            int size = 0, w;
            do {
                w = stack.back();
                stack.pop_back();
                onStack[size_t(w)] = 0;
                ++size;
            } while (w != v);
            largest = std::max(largest, size);
        }
    }
    return largest;
}

// Once all the ways are worked out, the swings: flown only on a map whose ways leave many places
// out of one another's reach, a few columns at a time.
void flySwings(TerrainMap& m, int budget) {
    if (m.swingColumn < 0) {
        m.swingColumn = largestGroup(m) >= SWINGLESS_SHARE * existingPlaces(m) ? m.columns : 0;
        return;
    }
    for (; m.swingColumn < m.columns && budget > 0; ++m.swingColumn, --budget) {
        for (int n = 0; n < MAP_FLOORS; ++n)
            if (m.floorY[size_t(m.swingColumn) * MAP_FLOORS + n] >= 0) findSwings(m, m.swingColumn * MAP_FLOORS + n);
        ++m.version;
    }
}

void markStale(TerrainMap& m, int c, uint8_t what) {
    if (c < 0 || c >= m.columns) return;
    uint8_t& stale = m.staleColumn[size_t(c)];
    if (stale == FRESH) ++m.staleLeft;
    stale = std::max(stale, what);
}

}  // namespace

void buildMap(TerrainMap& m, const Walker& walker) {
    m.walker = walker;
    m.width = levelWidth;
    m.height = levelHeight;
    m.air = levelAirColour[levelNumber];
    m.columns = (m.width + MAP_COLUMN - 1) / MAP_COLUMN;
    m.pixels.assign(size_t(m.width) * size_t(m.height), m.air);
    const Surface* level = levelSurface;
    if (level && level->pixels && !level->lost) {
        const int w = std::min(m.width, level->width), h = std::min(m.height, level->height);
        for (int y = 0; y < h; ++y)
            std::copy_n(level->pixels + size_t(y) * size_t(level->pitch), w, &m.pixels[size_t(y) * size_t(m.width)]);
    }
    const size_t places = size_t(m.columns) * MAP_FLOORS;
    m.floorY.assign(places, -1);
    m.respawnWeight.assign(places, 0.0f);
    m.ways.assign(places * MAP_WAYS, MapWay{});
    m.wayCount.assign(places, 0);
    m.swings.assign(places * MAP_SWINGS, MapWay{});
    m.swingCount.assign(places, 0);
    m.swingColumn = -1;
    m.staleColumn.assign(size_t(m.columns), STALE_WAYS);   // the ways are worked out over the next frames
    m.staleLeft = m.columns;
    m.band = 0;
    for (int c = 0; c < m.columns; ++c) findPlaces(m, c);
}

bool mapBuilt(const TerrainMap& m) { return m.columns > 0; }

void changeWalker(TerrainMap& m, const Walker& walker) {
    m.walker = walker;
    for (int c = 0; c < m.columns; ++c) markStale(m, c, STALE_WAYS);
}

void learnFromSight(TerrainMap& m, const Sight& s) {
    const Surface* level = levelSurface;
    if (!mapBuilt(m) || !level || !level->pixels || level->lost) return;
    const int left = std::max(0, s.left), right = std::min({s.right, m.width, level->width});
    const int top = std::max(0, s.top), bottom = std::min({s.bottom, m.height, level->height});
    if (right <= left || bottom <= top) return;
    const int rows = (bottom - top + VIEW_BANDS - 1) / VIEW_BANDS;
    const int first = top + m.band * rows;
    m.band = (m.band + 1) % VIEW_BANDS;
    for (int y = first; y < std::min(bottom, first + rows); ++y) {
        const uint8_t* seen = level->pixels + size_t(y) * size_t(level->pitch) + left;
        uint8_t* known = &m.pixels[size_t(y) * size_t(m.width) + left];
        if (std::equal(seen, seen + (right - left), known)) continue;
        for (int x = 0; x < right - left; ++x) {
            if (seen[x] == known[x]) continue;
            if ((seen[x] == m.air) != (known[x] == m.air)) markStale(m, (left + x) / MAP_COLUMN, STALE_PLACES);
            known[x] = seen[x];
        }
    }
}

void refreshMap(TerrainMap& m, int budget) {
    if (m.staleLeft == 0) {
        flySwings(m, budget);
        return;
    }
    for (int c = 0; c < m.columns; ++c) {   // places first: they are cheap, and ways lead to them
        if (m.staleColumn[size_t(c)] != STALE_PLACES) continue;
        const std::vector<int16_t> before(m.floorY.begin() + c * MAP_FLOORS, m.floorY.begin() + (c + 1) * MAP_FLOORS);
        findPlaces(m, c);
        m.staleColumn[size_t(c)] = STALE_WAYS;
        if (!std::equal(before.begin(), before.end(), m.floorY.begin() + c * MAP_FLOORS))
            for (int near = c - STALE_REACH; near <= c + STALE_REACH; ++near) markStale(m, near, STALE_WAYS);
    }
    for (int c = 0; c < m.columns && budget > 0; ++c) {
        if (m.staleColumn[size_t(c)] == FRESH) continue;
        findWays(m, c);
        m.staleColumn[size_t(c)] = FRESH;
        --m.staleLeft;
        --budget;
    }
}

bool mapWorkedOut(const TerrainMap& m) { return m.staleLeft == 0 && m.swingColumn >= m.columns; }

bool knownSolid(const TerrainMap& m, int x, int y) { return solidAt(m, x, y); }

bool feetOnKnownGround(const TerrainMap& m, double boxX, double boxY) { return jumpGround(m, {boxX, boxY, 0, 0}); }

bool swingLetsGo(int letGo, int frames, bool onGround, int framesInAir, int woundFrames) {
    if (letGo > 0) return frames >= letGo;
    return (onGround && framesInAir >= SWING_AIR_FRAMES) || woundFrames > SWING_WOUND_FRAMES || frames >= SWING_FRAMES;
}

int swingLanding(const TerrainMap& m, double boxX, double boxY, double velX, double velY, int angle, uint8_t facing,
                 int letGo, int& frames) {
    Flight f;
    if (!startSwingFlight(m, boxX, boxY, velX, velY, angle, facing, f)) return NO_PLACE;
    const int dir = facingSide(facing);
    int wound = 0, inAir = 0;
    for (frames = 1; !f.out; ++frames) {
        wound = f.length <= ROPE_WOUND_IN ? wound + 1 : 0;
        const bool onGround = jumpGround(m, f.b);
        inAir += !onGround;
        if (swingLetsGo(letGo, frames, onGround, inAir, wound)) return letGoLanding(m, f, dir, frames);
        flyFrame(m, f, dir, true, false);
    }
    return NO_PLACE;
}

int swingLetGoLanding(const TerrainMap& m, double boxX, double boxY, double velX, double velY, double hookX, double hookY,
                      double length, uint8_t facing) {
    Flight f{{boxX, boxY, velX, velY}, true, false, hookX, hookY, length};
    int frames = 0;
    return letGoLanding(m, f, facingSide(facing), frames);
}

bool swingAimTo(const TerrainMap& m, double boxX, double boxY, double velX, double velY, uint8_t facing, int to, int& angle,
                int& letGo) {
    const int first = angle, held = letGo;
    const auto landsOn = [&](int tryAngle, int tryLetGo) {
        int frames = 0;
        if (swingLanding(m, boxX, boxY, velX, velY, tryAngle, facing, tryLetGo, frames) != to) return false;
        angle = tryAngle;
        letGo = tryLetGo;
        return true;
    };
    if (landsOn(first, held)) return true;
    for (const int other : SWING_ANGLES)
        if (other != first && landsOn(other, held)) return true;
    if (held == 0) return false;
    for (const int near : {held - SWING_HOLD_STEP, held + SWING_HOLD_STEP}) {
        if (near <= 0 || near > SWING_HOLD_FRAMES) continue;
        for (const int other : SWING_ANGLES)
            if (landsOn(other, near)) return true;
    }
    return false;
}

int placeCount(const TerrainMap& m) { return m.columns * MAP_FLOORS; }
bool placeExists(const TerrainMap& m, int place) {
    return place >= 0 && place < placeCount(m) && m.floorY[size_t(place)] >= 0;
}
double placeBoxX(int place) { return middleOf(place / MAP_FLOORS) - HALF_BOX; }
double placeBoxY(const TerrainMap& m, int place) { return m.floorY[size_t(place)] - FEET; }
double placeBodyX(int place) { return placeBoxX(place) + HALF_BOX; }
double placeBodyY(const TerrainMap& m, int place) { return m.floorY[size_t(place)] - BODY; }

double takeoffX(const TerrainMap& m, int place) {
    Body b{placeBoxX(place), placeBoxY(m, place), 0, 0};
    pushOut(m, b);
    return b.x;
}

int placeUnder(const TerrainMap& m, double x, double y, int reach) {
    const int c = int(x + HALF_BOX) / MAP_COLUMN, feet = int(y) + FEET;
    int best = NO_PLACE, bestY = feet + reach + 1;
    for (const int column : {c, c - 1, c + 1}) {
        if (column < 0 || column >= m.columns) continue;
        for (int n = 0; n < MAP_FLOORS; ++n) {
            const int g = m.floorY[size_t(column) * MAP_FLOORS + n];
            if (g < 0) break;
            if (g >= feet - STEP_UP && g < bestY) {
                best = column * MAP_FLOORS + n;
                bestY = g;
            }
        }
        if (best != NO_PLACE) return best;
    }
    return best;
}

int placeNearest(const TerrainMap& m, double x, double y, const std::vector<int32_t>& cost, int32_t limit) {
    int best = NO_PLACE;
    double nearest = 1e18;
    for (int place = 0; place < placeCount(m); ++place) {
        if (m.floorY[size_t(place)] < 0 || cost[size_t(place)] >= limit) continue;
        const double dx = placeBoxX(place) - x, dy = placeBoxY(m, place) - y, d = dx * dx + dy * dy;
        if (d < nearest) {
            nearest = d;
            best = place;
        }
    }
    return best;
}

namespace {

bool underRoof(const TerrainMap& m, int place) {
    const int x = middleOf(place / MAP_FLOORS), ground = floorOf(m, place);
    return !airColumn(m, x, std::max(0, ground - PIT_ROOF), ground - HEAD_ROOM);
}

enum : uint8_t { PIT_UNKNOWN = 0, IN_PIT = 1, OUT_OF_PIT = 2 };

// Whether the ways from a place lead to fewer than limit places (itself among them), most of
// them under a roof. A place known to lead to more settles it at once.
uint8_t pitOf(const TerrainMap& m, int place, int limit, Routes& r) {
    r.queue.assign(1, int16_t(place));
    r.seen[size_t(place)] = 1;
    bool out = false;
    for (size_t next = 0; next < r.queue.size() && int(r.queue.size()) < limit && !out; ++next) {
        eachWay(m, r.queue[next], [&](const MapWay& w) {
            const int to = w.to;
            if (int(r.queue.size()) >= limit || out || r.seen[size_t(to)] || !placeExists(m, to)) return;
            out = r.inPit[size_t(to)] == OUT_OF_PIT;
            r.seen[size_t(to)] = 1;
            r.queue.push_back(int16_t(to));
        });
    }
    int roofed = 0;
    for (const int16_t p : r.queue) {
        r.seen[size_t(p)] = 0;
        roofed += underRoof(m, p);
    }
    return !out && int(r.queue.size()) < limit && 2 * roofed > int(r.queue.size()) ? IN_PIT : OUT_OF_PIT;
}

void findPits(const TerrainMap& m, Routes& r) {
    if (r.pitsOfVersion == m.version && r.inPit.size() == size_t(placeCount(m))) return;
    r.pitsOfVersion = m.version;
    const size_t places = size_t(placeCount(m));
    r.inPit.assign(places, PIT_UNKNOWN);
    r.seen.assign(places, 0);
    const int limit = existingPlaces(m) / PIT_SHARE;
    for (size_t place = 0; place < places; ++place)
        if (m.floorY[place] >= 0) r.inPit[place] = pitOf(m, int(place), limit, r);
}

}  // namespace

void findRoutes(const TerrainMap& m, int start, Routes& r) {
    const size_t places = size_t(placeCount(m));
    r.cost.assign(places, UNREACHED);
    r.from.assign(places, NO_PLACE);
    r.heap.clear();
    if (!placeExists(m, start)) return;
    findPits(m, r);
    const bool pitsOpen = r.inPit[size_t(start)] == IN_PIT;
    // The heap holds the cost above the place, so one number orders both.
    const auto entry = [](int32_t cost, int place) { return uint64_t(cost) << 16 | uint64_t(place); };
    const auto later = std::greater<uint64_t>();
    r.cost[size_t(start)] = 0;
    r.heap.push_back(entry(0, start));
    while (!r.heap.empty()) {
        std::pop_heap(r.heap.begin(), r.heap.end(), later);
        const int32_t cost = int32_t(r.heap.back() >> 16);
        const int place = int(r.heap.back() & 0xFFFF);
        r.heap.pop_back();
        if (cost > r.cost[size_t(place)]) continue;
        eachWay(m, place, [&](const MapWay& w) {
            if (w.way == Way::Swing && !r.swings) return;
            const int32_t through = cost + std::max<int32_t>(1, w.cost);
            if (through >= r.cost[size_t(w.to)] || !placeExists(m, w.to) || (r.inPit[size_t(w.to)] == IN_PIT && !pitsOpen)) return;
            r.cost[size_t(w.to)] = through;
            r.from[size_t(w.to)] = int16_t(place);
            r.heap.push_back(entry(through, w.to));
            std::push_heap(r.heap.begin(), r.heap.end(), later);
        });
    }
}

int firingPlace(const TerrainMap& m, const Routes& r, int here, double x, double y, double reach) {
    constexpr double NEAREST = 40;        // across: nearer is standing on his head
    constexpr double HIGHEST = 200;       // no further above him than this (the view ends)
    constexpr double BELOW = 30;          // lower than this under him is no shot for most weapons
    constexpr double BELOW_COST = 3;      // frames a pixel of standing lower than him counts for
    constexpr double ACROSS_COST = 0.2;   // and a pixel further across than the nearest
    int best = NO_PLACE;
    double cheapest = 1e18;
    for (int place = 0; place < placeCount(m); ++place) {
        if (place == here || m.floorY[size_t(place)] < 0 || r.cost[size_t(place)] == UNREACHED) continue;
        const double px = placeBoxX(place), py = placeBoxY(m, place);
        const double across = std::abs(px - x), below = py - y;
        if (across < NEAREST || across > reach || below > BELOW || below < -HIGHEST) continue;
        const double cost = r.cost[size_t(place)] + BELOW_COST * std::max(0.0, below) + ACROSS_COST * (across - NEAREST);
        if (cost >= cheapest || !airLine(m, px + HALF_BOX, py + HALF_BOX, x + HALF_BOX, y + HALF_BOX)) continue;
        cheapest = cost;
        best = place;
    }
    return best;
}

void routeTo(const Routes& r, int goal, std::vector<int16_t>& path) {
    path.clear();
    if (goal < 0 || size_t(goal) >= r.cost.size() || r.cost[size_t(goal)] == UNREACHED) return;
    for (int place = goal; place != NO_PLACE; place = r.from[size_t(place)]) path.push_back(int16_t(place));
    std::reverse(path.begin(), path.end());
}

const MapWay* wayBetween(const TerrainMap& m, int from, int to) {
    const MapWay* found = nullptr;
    if (placeExists(m, from))
        eachWay(m, from, [&](const MapWay& w) {
            if (!found && w.to == to) found = &w;
        });
    return found;
}

void forgetSwing(TerrainMap& m, int from, int to) {
    if (!placeExists(m, from)) return;
    MapWay* swings = &m.swings[size_t(from) * MAP_SWINGS];
    uint8_t& count = m.swingCount[size_t(from)];
    const MapWay* kept = std::remove_if(swings, swings + count, [to](const MapWay& w) { return w.to == to; });
    count = uint8_t(kept - swings);
    ++m.version;
}

void avoidWay(TerrainMap& m, int from, int to) {
    if (!placeExists(m, from)) return;
    eachWay(m, from, [&](MapWay& w) {
        if (w.to == to) w.cost = int16_t(std::min(MOST_COST, w.cost + AVOIDED_COST));
    });
}
