// Looking for an opponent out of sight: the lookout shows what has not been looked at yet, first
// about where he was last seen alive, and places ruled out make way for the next best rather than
// for none.
#include "map_fixture.h"
#include "bots/search.h"

namespace {

class SearchTest : public MapFixture {
protected:
    Routes routes;
    Search search;

    // A floor across the level, looked at from its left end at frame 1; routes from there.
    void SetUp() override {
        MapFixture::SetUp();
        floorAt(FLOOR_Y);
        makeMap(GOOD_JUMPER);
        const int here = placeAt(100, BOX_ON_FLOOR);
        ASSERT_NE(here, NO_PLACE);
        findRoutes(map, here, routes);
        startSearch(search, map);
        noteLookedAt(search, map, sightFrom(100, BOX_ON_FLOOR), 1);
    }

    int lookout(const std::function<bool(int)>& barred) { return chooseLookout(search, map, routes, 2, true, barred); }
};

TEST_F(SearchTest, ALookoutRuledOutMakesWayForAnother) {
    const int first = lookout([](int) { return false; });
    ASSERT_NE(first, NO_PLACE);
    EXPECT_GT(placeBoxX(first), 330) << "it shows what the start did not";
    const double firstX = placeBoxX(first);
    const auto nearFirst = [&](int place) { return std::abs(placeBoxX(place) - firstX) < 80; };
    const int second = lookout(nearFirst);
    ASSERT_NE(second, NO_PLACE);
    EXPECT_GE(std::abs(placeBoxX(second) - firstX), 80);
    EXPECT_EQ(lookout([](int) { return true; }), NO_PLACE);
}

constexpr double HALF_SIGHT = 160;   // across from a lookout's box to the edges of what it shows

// He was seen at the level's far end (on the floor, at frame 1): a lookout that shows that end comes
// first, unless he has appeared anew since or the bot looks about for something else.
TEST_F(SearchTest, LooksFirstWhereTheOpponentWasSeen) {
    struct Case { const char* what; bool nearWhereSeen; bool appearedSince; bool showsThere; };
    const Case cases[] = {{"seen there", true, false, true},
                          {"looking for something else", false, false, false},
                          {"appeared anew since", true, true, false}};
    constexpr double SEEN_X = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startSearch(search, map);
        noteLookedAt(search, map, sightFrom(100, BOX_ON_FLOOR), 1);
        opponentSeen(search, SEEN_X, BOX_ON_FLOOR, 1, 1.2);
        if (c.appearedSince) opponentMayBeAnywhere(search, 2);
        const int place = chooseLookout(search, map, routes, 3, c.nearWhereSeen, [](int) { return false; });
        ASSERT_NE(place, NO_PLACE);
        EXPECT_EQ(std::abs(placeBoxX(place) - SEEN_X) < HALF_SIGHT, c.showsThere) << "lookout at " << placeBoxX(place);
    }
}

// Seen at the right edge of a sight as he walked out of it, he is looked for just beyond that edge
// rather than in the nearer stretch that has not been looked at.
TEST_F(SearchTest, LooksJustBeyondWhereHeWasLastSeen) {
    constexpr double SIGHT_X = 700, SEEN_X = 820;
    noteLookedAt(search, map, sightFrom(SIGHT_X, BOX_ON_FLOOR), 100);
    opponentSeen(search, SEEN_X, BOX_ON_FLOOR, 100, 1.2);
    const int place = chooseLookout(search, map, routes, 150, true, [](int) { return false; });
    ASSERT_NE(place, NO_PLACE);
    const double x = placeBoxX(place);
    EXPECT_GT(x, SIGHT_X) << "it shows past the right edge of the sight he went out of";
    EXPECT_LT(x, SEEN_X + 2 * HALF_SIGHT);
}

}  // namespace
