// Where an opponent out of sight may be, and the lookout that shows the most of it soonest.
#include "bots/search.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr int CELL = 40;                // the chance is summed over squares of this size
constexpr float EVERYWHERE = 0.1f;      // of the chance spread evenly, for an opponent who walks about
constexpr int32_t REGROW_FRAMES = 2000; // a place looked at holds the whole chance again after this long
constexpr double ARRIVAL_FRAMES = 200;  // added to every route's frames: a near lookout is not worth
                                        // infinitely more than one a little further
constexpr float NOTHING_LEFT = 1e-4f;
constexpr float NEAR_SEEN = 0.7f;       // of the chance lies near where he was last seen alive,
constexpr double SEEN_REACH = 100;      // as far from there at first as this,
constexpr double SEEN_SPREAD = 0.15;    // and further by this share of his run speed every frame

// The square a place's standing body is in.
int cellOf(const Search& s, const TerrainMap& m, int place) {
    const int cx = std::clamp(int(placeBodyX(place)) / CELL, 0, s.cellColumns - 1);
    const int cy = std::clamp(int(placeBodyY(m, place)) / CELL, 0, s.cellRows - 1);
    return cy * s.cellColumns + cx;
}

// The chance summed over the squares wholly in a sight, from the running sums: every place
// counted is one the sight would look at.
float chanceInSight(const Search& s, const Sight& sight) {
    const int stride = s.cellColumns + 1;
    const int x0 = std::clamp((sight.left + CELL - 1) / CELL, 0, s.cellColumns);
    const int x1 = std::clamp(sight.right / CELL, 0, s.cellColumns);
    const int y0 = std::clamp((sight.top + CELL - 1) / CELL, 0, s.cellRows);
    const int y1 = std::clamp(sight.bottom / CELL, 0, s.cellRows);
    if (x1 <= x0 || y1 <= y0) return 0;
    const auto at = [&](int x, int y) { return s.cells[size_t(y) * stride + x]; };
    return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0);
}

bool seenSinceAppeared(const Search& s) { return s.seenAt >= s.appeared; }

// How near a place is to where the opponent was last seen, for how far he may have gone since.
float nearSeen(const Search& s, const TerrainMap& m, int place, int32_t frame) {
    const double reach = SEEN_REACH + SEEN_SPREAD * s.seenSpeed * double(frame - s.seenAt);
    const double dx = placeBoxX(place) - s.seenX, dy = placeBoxY(m, place) - s.seenY;
    return float(std::exp(-(dx * dx + dy * dy) / (2 * reach * reach)));
}

// The chance the opponent stands on a place now. nearTotal is the nearness to where he was seen
// summed over all places, 0 to leave that out.
float chanceAt(const Search& s, const TerrainMap& m, int place, int32_t frame, float nearTotal) {
    const int32_t looked = s.lookedAt[size_t(place)];
    const float regrown = looked < s.appeared ? 1.0f : std::min(1.0f, float(frame - looked) / REGROW_FRAMES);
    if (nearTotal <= 0) return s.weight[size_t(place)] * regrown;
    const float near = nearSeen(s, m, place, frame) / nearTotal;
    return ((1 - NEAR_SEEN) * s.weight[size_t(place)] + NEAR_SEEN * near) * regrown;
}

}  // namespace

void startSearch(Search& s, const TerrainMap& m) {
    const size_t places = size_t(placeCount(m));
    s.lookedAt.assign(places, -REGROW_FRAMES);
    s.weight.assign(places, 0.0f);
    s.appeared = 0;
    double total = 0;
    int standing = 0;
    for (size_t p = 0; p < places; ++p) {
        total += m.respawnWeight[p];
        standing += m.floorY[p] >= 0;
    }
    for (size_t p = 0; p < places; ++p) {
        if (m.floorY[p] < 0) continue;
        const float landed = total > 0 ? float(m.respawnWeight[p] / total) : 0.0f;
        s.weight[p] = (1 - EVERYWHERE) * landed + EVERYWHERE / float(standing);
    }
    s.cellColumns = (m.width + CELL - 1) / CELL;
    s.cellRows = (m.height + CELL - 1) / CELL;
    s.cells.assign(size_t(s.cellColumns + 1) * size_t(s.cellRows + 1), 0.0f);
}

void noteLookedAt(Search& s, const TerrainMap& m, const Sight& sight, int32_t frame) {
    if (s.lookedAt.empty()) return;
    const int first = std::max(0, sight.left / MAP_COLUMN), last = std::min(m.columns - 1, sight.right / MAP_COLUMN);
    for (int c = first; c <= last; ++c)
        for (int n = 0; n < MAP_FLOORS; ++n) {
            const int place = c * MAP_FLOORS + n;
            if (!placeExists(m, place)) break;
            const double x = placeBodyX(place), y = placeBodyY(m, place);
            if (x >= sight.left && x < sight.right && y >= sight.top && y < sight.bottom) s.lookedAt[size_t(place)] = frame;
        }
}

void opponentMayBeAnywhere(Search& s, int32_t frame) { s.appeared = frame; }

void opponentSeen(Search& s, double x, double y, int32_t frame, double speed) {
    s.seenX = x;
    s.seenY = y;
    s.seenAt = frame;
    s.seenSpeed = speed;
}

int chooseLookout(Search& s, const TerrainMap& m, const Routes& r, int32_t frame, bool nearWhereSeen,
                  const std::function<bool(int)>& barred) {
    if (s.weight.empty() || r.cost.size() != s.weight.size()) return NO_PLACE;
    const int stride = s.cellColumns + 1;
    std::fill(s.cells.begin(), s.cells.end(), 0.0f);
    float nearTotal = 0;
    if (nearWhereSeen && seenSinceAppeared(s))
        for (int place = 0; place < placeCount(m); ++place)
            if (placeExists(m, place)) nearTotal += nearSeen(s, m, place, frame);
    for (int place = 0; place < placeCount(m); ++place) {
        if (!placeExists(m, place)) continue;
        const int cell = cellOf(s, m, place);
        s.cells[size_t(cell / s.cellColumns + 1) * stride + cell % s.cellColumns + 1] += chanceAt(s, m, place, frame, nearTotal);
    }
    for (int y = 1; y <= s.cellRows; ++y)      // running sums, so a sight's share is four looks
        for (int x = 1; x <= s.cellColumns; ++x)
            s.cells[size_t(y) * stride + x] += s.cells[size_t(y - 1) * stride + x] + s.cells[size_t(y) * stride + x - 1] -
                                               s.cells[size_t(y - 1) * stride + x - 1];
    int best = NO_PLACE;
    double bestScore = 0;
    for (int place = 0; place < placeCount(m); ++place) {
        if (r.cost[size_t(place)] == UNREACHED || !placeExists(m, place) || barred(place)) continue;
        const float chance = chanceInSight(s, sightFrom(placeBoxX(place), placeBoxY(m, place)));
        if (chance < NOTHING_LEFT) continue;
        const double score = chance / (r.cost[size_t(place)] + ARRIVAL_FRAMES);
        if (score > bestScore) {
            bestScore = score;
            best = place;
        }
    }
    return best;
}
