// The computer players' senses and aim, shared by their files: what one viewport shows, and the
// flight of a shot worked out ahead by the game's own tables and steering.
#pragma once
#include <cstdint>

// The part of the level a player's camera shows, in level pixels, right and bottom exclusive.
struct Sight {
    int left, top, right, bottom;
};
Sight sightOf(int player);
// What a player whose box stood at (x, y) would see.
Sight sightFrom(double x, double y);
// Whether any of a box of w x h at (x, y) is in sight.
bool boxInSight(const Sight& sight, double x, double y, int w, int h);
// The level picture as the viewport shows it: outside the level is solid, what lies out of sight
// is taken for empty space.
bool solidInSight(const Sight& sight, int x, int y);
// Whether any of a projectile's terrain probes around (x, y) is solid, as solidInSight sees it.
bool probesSolidInSight(const Sight& sight, int x, int y);

// The way a shot of a weapon slot would go from where player p stands, aimed at angle with the
// facing given (1 left, 2 right), worked out frame by frame through what is in sight: the health
// one pull would take from the target player less what its burst would take from the shooter,
// weighed less by a bold shooter; 0 when it misses, hurts the shooter first or would take half
// his health.
double shotValue(const Sight& sight, int player, int slot, float angle, uint8_t facing, int target, bool bold);
// What a shot of a kind going off distance away from its shooter's middle takes from him.
double burstOnShooter(int kind, double distance);
// What one pull of a slot takes from an opponent at distance when it hits him: its damage and
// burst less its burst's share on the shooter.
double pullWorth(int player, int slot, double distance, bool bold);
// What a slot is worth per frame against an opponent at distance, when its shot hits him: its
// damage and burst less its burst's share on the shooter, over the wait between pulls.
double weaponPotential(int player, int slot, double distance, bool bold);
// The kind a weapon slot of player p shoots, and whether it has rounds.
int weaponKindOf(int player, int slot);
int32_t roundsOf(int player, int slot);
// How far across a slot's shot reaches over flat open ground, from where the player stands.
double weaponReach(int player, int slot);
