// The mixer's voices: each holds one wave converted to the device format, a play position and flags.
#pragma once
#include "platform/sound.h"

constexpr int MIXER_RATE = 44100;        // stereo, signed 16-bit
constexpr int MIXER_DEVICE_FRAMES = 512; // small, so a shot is heard within 25 ms

bool openMixer();
void closeMixer();
bool mixerOpen();
EffectBuffer* makeVoice(const WaveData& wave);       // null when the wave's format cannot be played
EffectBuffer* duplicateVoice(const EffectBuffer* voice);
void freeVoice(EffectBuffer* voice);
bool voicePlaying(const EffectBuffer* voice);
bool playVoice(EffectBuffer* voice, bool looping);   // from where it stands
void stopVoice(EffectBuffer* voice);
void rewindVoice(EffectBuffer* voice);
// A voice's position and flags as one number, for a journal's start.
uint64_t voiceState(const EffectBuffer* voice);
void setVoiceState(EffectBuffer* voice, uint64_t state);
