// Looking for an opponent out of sight: the lookout shows what has not been looked at yet, and
// places ruled out make way for the next best rather than for none.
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

    int lookout(const std::function<bool(int)>& barred) { return chooseLookout(search, map, routes, 2, barred); }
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

}  // namespace
