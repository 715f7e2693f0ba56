// Every wave the game holds, made by name at the rate and channels of its table entry.
#pragma once
#include "platform/sound.h"
#include "tools/wavegen/synth.h"

Sound synthesise(const EffectInfo& effect);
