// TEMPORARY: the resource table hook and the random generator, until the platform layer lands.
// Its owner deletes this file.
#include "platform/bitmap.h"
#include "platform/messages.h"
#include "app/app.h"
#include <nlohmann/json.hpp>

void installResources(const Resource*, int) {}
static uint32_t randomState;
void seedRandom(uint32_t seed) { randomState = seed; }
int crtRand() { randomState = randomState * 214013u + 2531011u; return int((randomState >> 16) & 0x7FFF); }
int randomInt(int n) { return crtRand() % n; }
unsigned randomUnsigned(unsigned n) { return unsigned(crtRand()) % n; }
void dumpGameState(nlohmann::json&) {}
void dumpPlatformState(nlohmann::json&) {}
