// The synthesis toolkit every wave is made from: noise, oscillators, envelopes, filters, rooms
// and mixing. Everything works on float samples in -1 .. 1 at the wave's own rate.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

using Signal = std::vector<float>;
using Sound = std::vector<Signal>;  // one signal per channel
using Curve = std::function<double(double seconds)>;

// Our own generator, so that every build writes the same bytes.
struct Random {
    explicit Random(uint64_t seed);
    double uniform();  // -1 .. 1
    double between(double low, double high);
    uint64_t state;
};

int sampleCount(double seconds, int rate);

// Curves of time, for pitches, cutoffs and gains.
Curve constant(double value);
Curve glide(double from, double to, double seconds);      // exponential, then holds `to`
Curve line(double from, double to, double seconds);       // linear, then holds `to`
Curve percussive(double attack, double decay);            // linear rise, exponential fall
Curve swell(double attack, double hold, double release);  // rise, hold at 1, linear fall
Curve wobble(Curve centre, double depth, double hz);      // centre × (1 + depth · sin)
Curve product(Curve a, Curve b);
// A slow random wandering around 1, for the rolling of thunder or the swell of a crowd.
Curve flutter(double seconds, int rate, double hz, double depth, Random& random);

// Sources.
enum class Wave { sine, triangle, saw, square };
Signal noise(double seconds, int rate, Random& random);
Signal tone(double seconds, int rate, const Curve& hz, Wave wave = Wave::sine);
Signal fm(double seconds, int rate, const Curve& hz, double ratio, const Curve& index);

struct Partial {
    double hz, gain, decay;  // decay: seconds to fall by 1/e
};
Signal ring(double seconds, int rate, std::initializer_list<Partial> partials);

// A voice: a buzzing throat with breath, shaped by three formants that may move.
struct Formant {
    Curve hz;
    double q, gain;
};
Signal voice(double seconds, int rate, const Curve& pitch, const std::vector<Formant>& formants,
             double breath, Random& random);

// Shaping.
enum class Pass { low, band, high };
void filter(Signal& signal, int rate, Pass pass, const Curve& hz, double q = 0.707);
void shape(Signal& signal, int rate, const Curve& gain);
// Rounds the loudest moments off softly, so a blast stays dense instead of one spike.
void saturate(Signal& signal, double drive);
void room(Signal& signal, int rate, double size, double wet, int variant = 0);

// Noise through a filter under an envelope: the stuff of roars, rushes, swishes and splats.
Signal colouredNoise(double seconds, int rate, Random& random, Pass pass, const Curve& hz, double q,
                     const Curve& gain);
// A short burst of band-passed noise: the grain of cracks, clicks, stones and claps.
Signal burst(int rate, double seconds, double hz, double q, double decay, Random& random);

// Mixing and finishing.
void mix(Signal& into, const Signal& part, int rate, double atSeconds = 0, double gain = 1);
double peak(const Sound& sound);
void normalise(Sound& sound, double peakDb);
void fadeEnds(Signal& signal, int rate, double inSeconds, double outSeconds);
// Folds the part beyond loopSeconds back over the start, so that the end runs on into the start.
Signal makeLoop(const Signal& signal, int rate, double loopSeconds);
