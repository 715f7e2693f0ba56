// The fuse and impact recipes, row by row: what each kind spawns, what it becomes, whether it
// stops and whether it steps back, checked on the pool after one projectile update.
#include "../support/match_fixture.h"
#include <cmath>
#include <set>
#include <string>
#include <utility>

namespace {

// Checks the recipes from two sides. For each row, expected() turns the actions into an Outcome,
// the engine runs the same recipe on a projectile in the last pool slot for one update, and the
// children and the parent are compared with that Outcome. This shows that the engine follows its
// table but not that the table is right, so the RecipeTables tests compare the rows, put into
// words by describe(), with a list written by hand. Other tests pin down single weapons, total
// piece counts, slot reuse and craters. Tests that run several cases clear the pool and repaint
// the level where a previous case would disturb the next.
constexpr int SLOT = PROJECTILE_SLOTS;   // the last slot: children land below it and do not move yet
constexpr double X0 = 300, Y0 = 200, VX = 3, VY = 2;

// What one update may do to a projectile, held as limits because many recipes draw at random. A
// child kind found in most but not in fewest may be absent, and finalKinds holds two kinds when
// chance decides what the projectile turns into.
struct Outcome {
    std::map<int, int> fewest, most;   // children of each kind
    int ownerless = 0;
    std::set<int> finalKinds;
    bool stepsBack = false, stops = false, resetsFrame = false, bounces = false;
};

// Works through the actions without touching the pool. The last Become or Free wins, and
// timerAfter is the timer's value when the recipe runs, which matters only for actions that ask
// whether it has run out.
Outcome expected(const Recipe& recipe, int kind, int timerAfter) {
    Outcome o;
    int finalKind = kind;
    bool mayBecome = false;
    int mayBecomeKind = 0;
    for (const RecipeAction& a : recipe.actions) {
        switch (a.act) {
        case RecipeAct::Spawn:
        case RecipeAct::SpawnOwnerless:
        case RecipeAct::SpawnUnlessOneIn:
            // Without a second kind the count is exact, unless the spawn can fail altogether. With
            // a second kind each piece may be either, so both get the full count as their upper
            // limit and no lower one: 14 pieces of 3 or 5 become 3x0-14 and 5x0-14.
            if (a.otherKind == 0) {
                if (a.act != RecipeAct::SpawnUnlessOneIn) o.fewest[a.kind] += a.count;
                o.most[a.kind] += a.count;
            } else {
                o.most[a.kind] += a.count;
                o.most[a.otherKind] += a.count;
            }
            // Ownerless pieces are also counted under their kind above, so this number is a share
            // of the total and not an addition to it.
            if (a.act == RecipeAct::SpawnOwnerless) o.ownerless += a.count;
            break;
        case RecipeAct::Become: finalKind = a.kind; break;
        case RecipeAct::Free: finalKind = 0; break;
        // Adds a second possible end and keeps the normal one. Kind 20 may therefore stay 20 or
        // become 106 when it hits something.
        case RecipeAct::BecomeOneIn: mayBecome = true; mayBecomeKind = a.kind; break;
        // Kind 25 shows the difference: it stays 25 while its timer runs and becomes 106 once the
        // timer is at 0.
        case RecipeAct::BecomeWhenTimerOut: if (timerAfter == 0) finalKind = a.kind; break;
        case RecipeAct::StepBack: o.stepsBack = true; break;
        case RecipeAct::Stop: o.stops = true; break;
        case RecipeAct::ResetFrame: o.resetsFrame = true; break;
        case RecipeAct::Bounce: o.bounces = true; break;
        // Other actions leave no mark in an Outcome, so neither the engine tests nor the written
        // table notice them through this function.
        default: break;
        }
    }
    o.finalKinds.insert(finalKind);
    if (mayBecome) o.finalKinds.insert(mayBecomeKind);
    return o;
}


// A row in words, for the table written out below.
std::string describe(const Outcome& o) {
    std::string text;
    // Going through most is enough, since a kind with a lower limit has an upper one too. The map
    // is sorted by kind, so the text does not depend on the order of the actions in the recipe.
    for (const auto& [kind, most] : o.most) {
        const int fewest = o.fewest.count(kind) ? o.fewest.at(kind) : 0;
        // Equal limits give one number, as in 18x14; otherwise both are shown, as in 33x0-1.
        text += std::to_string(kind) + "x" + (fewest == most ? "" : std::to_string(fewest) + "-") + std::to_string(most) + " ";
    }
    if (o.ownerless) text += "ownerless " + std::to_string(o.ownerless) + " ";
    text += "->";
    for (int k : o.finalKinds) text += " " + std::to_string(k);
    if (o.stepsBack) text += ", back";
    if (o.stops) text += ", stop";
    if (o.resetsFrame) text += ", frame";
    if (o.bounces) text += ", bounce";
    return text;
}

class Recipes : public MatchFixture {
protected:
    // Looks at the slots below the parent in both directions: nothing may appear that the recipe
    // does not allow, and nothing it requires may be missing. Ownerless pieces are counted apart,
    // which also shows that the rest did get an owner.
    void checkChildren(const Outcome& o) {
        const auto children = kindsIn(1, SLOT - 1);
        for (const auto& [kind, count] : children) {
            EXPECT_TRUE(o.most.count(kind)) << "unexpected child kind " << kind;
            EXPECT_GE(count, o.fewest.count(kind) ? o.fewest.at(kind) : 0) << "kind " << kind;
            EXPECT_LE(count, o.most.count(kind) ? o.most.at(kind) : 0) << "kind " << kind;
        }
        // The loop above only sees kinds that are present, so a required kind with no pieces at
        // all has to be caught here.
        for (const auto& [kind, count] : o.fewest)
            if (count > 0) {
                EXPECT_TRUE(children.count(kind)) << "missing child kind " << kind;
            }
        int ownerless = 0;
        for (int i = 1; i < SLOT; ++i) ownerless += projectileKind[i] != 0 && projectileOwner[i] == 0;
        EXPECT_EQ(ownerless, o.ownerless);
    }
    void checkPosition(const Outcome& o) {
        // Stepping back returns the projectile to about where it was before this frame's move.
        const double x = projectileX[SLOT], y = projectileY[SLOT];
        if (o.stepsBack) {
            EXPECT_NEAR(x, X0, 1.01);
            EXPECT_NEAR(y, Y0, 1.01);
        } else {
            // Without a step back the position must be exactly one move further on, at (303, 202).
            // This also shows that the recipe runs after the move.
            EXPECT_DOUBLE_EQ(x, X0 + VX);
            EXPECT_DOUBLE_EQ(y, Y0 + VY);
        }
    }
};

TEST_F(Recipes, EveryFuseDoesWhatItsRowSays) {
    for (const KindInfo& row : projectileKinds)
        if (row.onFuse) {
            const int kind = row.kind;
            SCOPED_TRACE("fuse of kind " + std::to_string(kind));
            clearProjectiles();
            // A timer of 1 runs out in this very update, which is why the outcome is worked out
            // for a timer of 0. Frame 2 makes a reset to 1 visible.
            place(SLOT, kind, X0, Y0, VX, VY, 1, 1, 2);
            updateProjectiles();
            const Outcome o = expected(*row.onFuse, kind, 0);
            checkChildren(o);
            EXPECT_TRUE(o.finalKinds.count(projectileKind[SLOT])) << "became " << int(projectileKind[SLOT]);
            checkPosition(o);
            if (o.stops) {
                EXPECT_EQ(projectileVelX[SLOT], 0);
                EXPECT_EQ(projectileVelY[SLOT], 0);
            } else {
                EXPECT_EQ(projectileVelX[SLOT], VX);
            }
            EXPECT_EQ(projectileFrame[SLOT], o.resetsFrame ? 1 : 2);
        }
}

TEST_F(Recipes, EveryImpactDoesWhatItsRowSays) {
    // The long timer is still running at the impact and the short one has just run out, so both
    // branches of BecomeWhenTimerOut are tried.
    for (const int timer : {1000, 1})
        for (const KindInfo& row : projectileKinds)
            if (row.onImpact) {
                const int kind = row.kind;
                if (row.onFuse && timer == 1) continue;   // its fuse goes first
                SCOPED_TRACE("impact of kind " + std::to_string(kind) + " timer " + std::to_string(timer));
                clearProjectiles();
                // Craters from the previous kind would change what this one hits, so the level is
                // emptied and the block of ground painted anew each time.
                fillRect(levelSurface, 0, 0, FIXTURE_W, FIXTURE_H, 0);
                fillLevel(305, 205, 330, 230);
                place(SLOT, kind, X0, Y0, VX, VY, 1, timer, 2);
                updateProjectiles();
                // The timer counts down before the impact is handled: 1000 has become 999 and 1
                // has become 0.
                const Outcome o = expected(*row.onImpact, kind, timer - 1);
                checkChildren(o);
                const int now = projectileKind[SLOT];
                EXPECT_TRUE(o.finalKinds.count(now)) << "became " << now;
                checkPosition(o);
                const double speed = std::hypot(projectileVelX[SLOT], projectileVelY[SLOT]);
                // The question is put to the kind it has become, not the one that was placed. A
                // projectile that keeps moving is checked for speed only if its recipe bounces it;
                // that speed is fixed, while the direction is left open.
                if (keepsMovingAfterImpact(now)) {
                    if (o.bounces) {
                        EXPECT_NEAR(speed, gameSpeedScale * 9, 1e-5);
                    }
                } else {
                    EXPECT_EQ(speed, 0);
                }
                // Kind 9 may show any of three frames after an impact; the others start again at 1
                // although they were placed with 2.
                if (kind == 9)
                    EXPECT_TRUE(projectileFrame[SLOT] >= 1 && projectileFrame[SLOT] <= 3);
                else
                    EXPECT_EQ(projectileFrame[SLOT], 1);
            }
}

// Spot checks of the table itself against the weapons as players know them.
TEST_F(Recipes, NukeThrowsFirestormsFireballsAndABlackHole) {
    fillLevel(305, 205, 330, 230);
    place(SLOT, 6, X0, Y0, VX, VY);
    updateProjectiles();
    auto c = kindsIn(1, SLOT - 1);
    EXPECT_EQ(c[33], 4);
    // Each of these pieces may be either kind, so only their sum is certain.
    EXPECT_EQ(c[3] + c[5], 14);
    EXPECT_EQ(c[52], 1);
    EXPECT_EQ(projectileKind[SLOT], 103);
}

TEST_F(Recipes, SickleBurstsInTheAirIntoFragmentsThatFlyItsWay) {
    // The sickle flies to the right at 30, and its fragments must go the same way whatever their
    // own scatter. That works only if they take on the parent's speed, for which
    // spawningProjectile has to name its slot.
    place(SLOT, 1, X0, Y0, 30, 0, 1, 1);
    updateProjectiles();
    EXPECT_EQ(projectileKind[SLOT], 101);
    EXPECT_EQ(spawningProjectile, SLOT);
    int fragments = 0;
    for (int i = 1; i < SLOT; ++i)
        if (projectileKind[i] == 18) {
            ++fragments;
            EXPECT_GT(projectileVelX[i], 0) << "fragment " << i << " flies against the sickle";
        }
    EXPECT_EQ(fragments, 14);
    EXPECT_EQ(projectileVelX[SLOT], 30);   // the puff drifts on
}

TEST_F(Recipes, FirestormUsuallyCarriesOn) {
    int carriedOn = 0, runs = 150;
    for (int run = 0; run < runs; ++run) {
        clearProjectiles();
        place(SLOT, 33, X0, Y0, 0, 0, 1, 1);
        updateProjectiles();
        const auto c = kindsIn(1, SLOT);
        EXPECT_EQ(c.count(18) ? c.at(18) : 0, 49);
        // The old firestorm is always gone. If there is a successor, it sits in a lower slot,
        // which is the first free one.
        EXPECT_EQ(projectileKind[SLOT], 0);
        carriedOn += c.count(33) ? c.at(33) : 0;
    }
    // At 14 in 15 about 140 of the 150 runs carry on. A run of 150 without a single end has a
    // chance of only a few in a hundred thousand, and the lower limit of 120 is well below the
    // average.
    EXPECT_LT(carriedOn, runs);        // sometimes it ends
    EXPECT_GT(carriedOn, runs * 4 / 5);  // 14 times in 15
}

TEST_F(Recipes, FirestormIsFreedBeforeItsSuccessorIsSpawned) {
    // With the pool below full, the successor takes the lowest free slot: the firestorm's own.
    for (int i = 1; i < 100; ++i) place(i, 106, 300, 300, 0, 0, 0, 0, 4);
    for (int i = 101; i <= PROJECTILE_SLOTS; ++i) place(i, 106, 300, 300, 0, 0, 0, 0, 4);
    // One time in fifteen no successor comes, so the seed is fixed to keep the outcome of this
    // test the same in each run.
    seedRandom(7);
    place(100, 33, X0, Y0, 0, 0, 1, 1);
    updateProjectiles();
    // Everything was full but the firestorm's slot: the fragments found no room, the successor did.
    EXPECT_EQ(projectileKind[100], 33);
    // The old timer had run out, so the full new one proves that this is the successor and not the
    // firestorm left in place.
    EXPECT_EQ(projectileTimer[100], framesAtSpeed(15));
}

TEST_F(Recipes, HandGrenadeAndDaylightCutTheirCraterEvenWithWallsThatDoNotWear) {
    for (int kind : {26, 22}) {
        fillRect(levelSurface, 0, 0, FIXTURE_W, FIXTURE_H, GROUND);
        fillRect(levelSurface, 280, 180, 330, 230, 0);   // a pocket of air for the grenade
        wallsWear = 0;
        clearProjectiles();
        place(SLOT, kind, X0, Y0, 0, 0, 1, 1);
        updateProjectiles();
        // The pocket ends before column 330 and row 230, so this point at (330, 230) was ground
        // just outside its corner and must have been cut away. The next point, (340, 242), lies
        // beyond the crater and must remain.
        EXPECT_EQ(pixelAt(levelSurface, 300 - 10 + 40, 200 - 10 + 40), 0) << "kind " << kind;
        EXPECT_EQ(pixelAt(levelSurface, 300 + 40, 200 + 42), GROUND) << "kind " << kind;
    }
}

// The weapons as players know them: how many pieces each throws and what is left of it.
TEST_F(Recipes, PiecesThrownAndWhatIsLeft) {
    // Counts pieces of whatever kind, which pins down what the limits per kind leave open: a mixed
    // batch has a fixed total even though its split is random. For the fuse of kind 26 that is 9 +
    // 6 + 69 + 5 = 89.
    struct Case { bool fuse; int kind, pieces, left; };
    const Case cases[] = {
        {true, 3, 14, 106},  {true, 5, 14, 106},  {true, 1, 14, 101},  {true, 8, 119, 106}, {true, 9, 4, 106},
        {true, 29, 79, 106}, {true, 54, 0, 106},  {true, 53, 24, 106}, {true, 28, 119, 106}, {true, 40, 54, 106},
        {true, 17, 0, 105},  {true, 30, 32, 0},   {true, 46, 23, 106}, {true, 32, 4, 104},  {true, 26, 89, 106},
        {true, 22, 39, 106}, {false, 2, 19, 102}, {false, 1, 19, 101}, {false, 6, 19, 103}, {false, 90, 0, 0},
        {false, 49, 32, 0},  {false, 48, 15, 0},  {false, 27, 8, 106}, {false, 41, 0, 103}, {false, 43, 19, 106},
        {false, 44, 15, 106}, {false, 8, 119, 106}, {false, 29, 39, 104}, {false, 24, 4, 24}, {false, 4, 0, 104},
        {false, 9, 3, 9},    {false, 18, 0, 101}, {false, 10, 7, 106}, {false, 16, 0, 101}, {false, 53, 0, 53},
        {false, 3, 17, 106}, {false, 5, 14, 106}, {false, 15, 0, 0},   {false, 13, 0, 103}, {false, 12, 0, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.fuse ? "fuse of kind " : "impact of kind ") + std::to_string(c.kind));
        clearProjectiles();
        fillRect(levelSurface, 0, 0, FIXTURE_W, FIXTURE_H, 0);
        if (!c.fuse) fillLevel(305, 205, 330, 230);
        // A timer of 1 sets off the fuse in the air. With 1000 the fuse stays out of the way and
        // the block of ground triggers the impact.
        place(SLOT, c.kind, X0, Y0, VX, VY, 1, c.fuse ? 1 : 1000);
        updateProjectiles();
        int pieces = 0;
        for (int i = 1; i < SLOT; ++i) pieces += projectileKind[i] != 0;
        EXPECT_EQ(pieces, c.pieces);
        EXPECT_EQ(projectileKind[SLOT], c.left);
    }
}

TEST_F(Recipes, FirestormFallsThroughTheGroundDiggingATunnel) {
    fillRect(levelSurface, 0, 0, FIXTURE_W, FIXTURE_H, GROUND);
    // The long timer keeps the fuse from ending the firestorm during the six frames.
    place(SLOT, 33, 250, 150, 0, 3, 1, 1000);
    for (int frame = 0; frame < 6; ++frame) updateProjectiles();
    EXPECT_EQ(projectileKind[SLOT], 33);
    EXPECT_GT(projectileVelY[SLOT], 3);
    // Six frames at a steady 3 would only reach 150 + 18 = 168, so passing 170 shows that it
    // speeds up while digging.
    EXPECT_GT(projectileY[SLOT], 170);
    // The tunnel runs right of the projectile's x of 250: column 255 is dug out along the way,
    // while column 245 stays solid.
    for (int y = 155; y < int(projectileY[SLOT]); y += 4) EXPECT_EQ(pixelAt(levelSurface, 255, y), 0) << y;
    EXPECT_EQ(pixelAt(levelSurface, 245, 160), GROUND);
}

TEST(RecipeTables, EveryFuseKindHasItsRecipeAndOnlyThose) {
    const std::set<int> fuseKinds = {1, 3, 5, 8, 9, 17, 22, 26, 28, 29, 30, 32, 33, 40, 46, 53, 54};
    // Starts at 1 because kind 0 marks an empty slot.
    for (int kind = 1; kind < KIND_ENTRIES; ++kind)
        EXPECT_EQ(kindInfo(kind).onFuse != nullptr, fuseKinds.count(kind) == 1) << kind;
}

TEST(RecipeTables, CraterKinds) {
    const std::set<int> craterKinds = {1, 2, 3, 5, 6, 7, 8, 9, 10, 16, 33, 46};
    // A kind that cuts a crater gives its own number and the others give 0, including the empty
    // kind 0.
    for (int kind = 0; kind < KIND_ENTRIES; ++kind)
        EXPECT_EQ(craterKindOf(kind), craterKinds.count(kind) ? kind : 0) << kind;
}

TEST(RecipeTables, KindsThatStopWhereTheyLand) {
    // They lie and wait for their fuse; impacts stop them.
    for (int kind : {17, 22, 26, 28, 30, 32, 40, 53, 54}) {
        EXPECT_FALSE(keepsMovingAfterImpact(kind)) << kind;
        EXPECT_TRUE(kindInfo(kind).onFuse) << kind;
    }
    // Kinds 9, 33 and 46 have a fuse as well but do not lie still, so having a fuse does not mean
    // that a kind stops where it lands.
    for (int kind : {20, 23, 24, 25, 34, 50, 51, 52, 9, 33, 46}) EXPECT_TRUE(keepsMovingAfterImpact(kind)) << kind;
}

// The rows written out, so that a wrong row fails here even where the engine follows it
// faithfully: children by kind (fewest-most), those without owner, what the kind becomes, and
// whether it steps back, stops, resets its frame or bounces.
TEST(RecipeTables, EveryRowSaysWhatItShould) {
    // The texts must match what describe() writes, to the letter: children sorted by kind, then
    // the kinds it may end as, then the flags in fixed order. "18x49 33x0-1 -> 0" means 49 of kind
    // 18, perhaps one of kind 33, and the projectile freed.
    const std::pair<int, const char*> fuses[] = {
        {1, "18x14 -> 101, frame"},
        {3, "13x14 -> 106, stop, frame"},
        {5, "13x14 -> 106, stop, frame"},
        {8, "16x119 -> 106"},
        {9, "1x2 5x2 -> 106"},
        {17, "-> 105"},
        {22, "19x39 -> 106"},
        {26, "1x0-9 3x6 5x0-9 13x69 106x5 -> 106"},
        {28, "14x119 -> 106"},
        {29, "19x0-79 21x0-79 -> 106"},
        {30, "51x21 107x11 -> 0, back"},
        {32, "20x4 -> 104"},
        {33, "18x49 33x0-1 -> 0"},
        {40, "1x24 3x0-15 5x0-15 46x15 -> 106"},
        {46, "1x9 3x0-14 5x0-14 -> 106"},
        {53, "54x24 -> 106"},
        {54, "-> 106"},
    };
    struct ImpactRow {
        int kind;
        const char* running;
        const char* runOut = nullptr;   // once the timer has run out, when that differs
    };
    const ImpactRow impacts[] = {
        {1, "18x19 -> 101, back"},
        {2, "11x0-19 12x0-19 -> 102, back"},
        {3, "13x17 -> 106, back"},
        {4, "-> 104"},
        {5, "12x0-14 13x0-14 -> 106, back"},
        {6, "3x0-14 5x0-14 33x4 52x1 -> 103"},
        {8, "16x119 -> 106"},
        {9, "13x3 -> 9"},
        {10, "5x7 -> 106"},
        {11, "-> 101, back"},
        {12, "-> 101, back"},
        {13, "-> 103, back"},
        {14, "-> 0"},
        {15, "-> 0"},
        {16, "-> 101, back"},
        {17, "-> 17"},
        {18, "-> 101"},
        {19, "-> 104"},
        {20, "-> 20 106, back, bounce"},
        {21, "-> 104"},
        {23, "-> 23, back, bounce", "-> 106, back, bounce"},
        {24, "13x4 -> 24, back, bounce", "13x4 -> 106, back, bounce"},
        {25, "-> 25, back, bounce", "-> 106, back, bounce"},
        {27, "5x3 106x5 -> 106"},
        {29, "19x39 -> 104"},
        {34, "-> 34, back, bounce", "-> 106, back, bounce"},
        {41, "-> 103"},
        {42, "-> 103"},
        {43, "1x7 3x0-12 5x0-12 -> 106"},
        {44, "13x15 -> 106"},
        {45, "-> 103"},
        {48, "15x15 ownerless 11 -> 0, back"},
        {49, "17x17 105x15 -> 0, back"},
        {50, "-> 50, back, bounce", "-> 106, back, bounce"},
        {51, "-> 51, back, bounce", "-> 106, back, bounce"},
        {52, "-> 52, back, bounce", "-> 106, back, bounce"},
        {53, "-> 53, back"},
        {54, "-> 54, back"},
        {90, "-> 0"},
        {91, "-> 0"},
    };
    int fuseRows = 0, impactRows = 0;
    for (const KindInfo& row : projectileKinds) {
        fuseRows += row.onFuse != nullptr;
        impactRows += row.onImpact != nullptr;
    }
    // The loops below only visit kinds listed here. Comparing the number of rows makes a recipe
    // added to the table fail until its line is written out as well.
    EXPECT_EQ(fuseRows, int(std::size(fuses)));
    EXPECT_EQ(impactRows, int(std::size(impacts)));
    for (const auto& [kind, text] : fuses) {
        const Recipe* recipe = kindInfo(kind).onFuse;
        // Stops here when the recipe is missing, because the next line dereferences the pointer.
        ASSERT_NE(recipe, nullptr) << "fuse of kind " << kind;
        EXPECT_EQ(describe(expected(*recipe, kind, 0)), text) << "fuse of kind " << kind;
    }
    for (const ImpactRow& row : impacts) {
        const Recipe* recipe = kindInfo(row.kind).onImpact;
        ASSERT_NE(recipe, nullptr) << "impact of kind " << row.kind;
        // Any timer above 0 would do, since the outcome only asks whether it has reached 0.
        EXPECT_EQ(describe(expected(*recipe, row.kind, 999)), row.running) << "impact of kind " << row.kind;
        // Rows without a second text must read the same with the timer run out, so a timer
        // condition added to one of them by mistake shows up here.
        EXPECT_EQ(describe(expected(*recipe, row.kind, 0)), row.runOut ? row.runOut : row.running)
            << "impact of kind " << row.kind << ", timer run out";
    }
}

}  // namespace
