/*
 * Builds sounds as plain sample buffers, from raw sources through filters and envelopes to a
 * levelled result. Sources such as tone, noise and voice make a new Signal; filter, shape,
 * saturate and room rework one in place; mix layers one into another. Pitch, cutoff and loudness
 * are Curves, functions of the seconds since that signal's own start, so a part is shaped before
 * it is mixed in at an offset. Random is passed by reference and moves on with each draw, so
 * changing the order of draws changes the sound.
 */
#include "tools/wavegen/synth.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr double twoPi = 2 * std::numbers::pi;

// The step correction that keeps a saw or square edge from aliasing.
double blep(double phase, double step) {
    // Just after the wrap the correction climbs from -1 to 0 over one step. At phase 0 a raw saw
    // is -1, and subtracting -1 gives 0, the middle of the jump.
    if (phase < step) {
        double t = phase / step;
        return t + t - t * t - 1;
    }
    if (phase > 1 - step) {
        double t = (phase - 1) / step;
        return t * t + t + t + 1;
    }
    return 0;
}

double oscillator(Wave wave, double phase, double step) {
    switch (wave) {
        case Wave::sine:
            return std::sin(twoPi * phase);
        case Wave::triangle:
            // Runs from -1 at phase 0 up to 1 at 0.5 and back. It has no jump, so it needs no step
            // correction.
            return 1 - 4 * std::abs(phase - 0.5);
        case Wave::saw:
            return 2 * phase - 1 - blep(phase, step);
        case Wave::square: {
            // The square also jumps at phase 0.5. Shifting by half a cycle puts that fall where
            // blep expects a wrap, and it is subtracted because the jump goes down.
            double half = std::fmod(phase + 0.5, 1.0);
            return (phase < 0.5 ? 1 : -1) + blep(phase, step) - blep(half, step);
        }
    }
    return 0;
}

// A feedback comb with a damped loop, the body of the room.
struct Comb {
    std::vector<float> line;
    size_t at = 0;
    float damped = 0;
    float run(float in, float feedback, float damping) {
        float out = line[at];
        // A one-pole low-pass: with damping 0.3 it keeps 70 percent of the new sample and 30
        // percent of the last result, so echoes grow duller on each trip round.
        damped = out + damping * (damped - out);
        line[at] = in + damped * feedback;
        // The line needs at least one sample, or this divides by zero; room sees to that.
        at = (at + 1) % line.size();
        return out;
    }
};

struct AllPass {
    std::vector<float> line;
    size_t at = 0;
    float run(float in) {
        float delayed = line[at];
        float out = delayed - 0.6f * in;
        line[at] = in + 0.6f * delayed;
        at = (at + 1) % line.size();
        return out;
    }
};

}  // namespace

// The added constant gives seed 0 a non-zero state. From zero the shifts in uniform would never
// leave zero.
Random::Random(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}

double Random::uniform() {
    // xorshift64*, top 53 bits scaled to -1 .. 1.
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    uint64_t bits = (state * 0x2545F4914F6CDD1Dull) >> 11;
    // The 53 bits divided by 2^52 span 0 to just under 2, so -1 can come out but 1 cannot.
    return double(bits) / double(1ull << 52) - 1;
}

double Random::between(double low, double high) { return low + (uniform() + 1) / 2 * (high - low); }

// Rounds to the nearest sample: 0.001 s at 22050 Hz is 22.05, so 22. A negative time gives a
// negative count, which mix clamps to 0.
int sampleCount(double seconds, int rate) { return int(std::lround(seconds * rate)); }

Curve constant(double value) {
    return [value](double) { return value; };
}

Curve glide(double from, double to, double seconds) {
    // Moves by equal ratios, as pitch is heard: halfway from 100 to 400 is 200, where line gives
    // 250. Both ends must be above zero. Past the given time it holds the end value.
    return [=](double t) { return from * std::pow(to / from, std::clamp(t / seconds, 0.0, 1.0)); };
}

Curve line(double from, double to, double seconds) {
    return [=](double t) { return from + (to - from) * std::clamp(t / seconds, 0.0, 1.0); };
}

Curve percussive(double attack, double decay) {
    // After the attack the level falls to about 37 percent in each decay time. It never quite
    // reaches zero, so a cut tail may still need fadeEnds.
    return [=](double t) { return t < attack ? t / attack : std::exp(-(t - attack) / decay); };
}

Curve swell(double attack, double hold, double release) {
    return [=](double t) {
        if (t < attack) return t / attack;
        if (t < attack + hold) return 1.0;
        return std::max(0.0, 1 - (t - attack - hold) / release);
    };
}

Curve wobble(Curve centre, double depth, double hz) {
    // Depth is a share of the centre: 0.2 around 100 swings between 80 and 120.
    return [=](double t) { return centre(t) * (1 + depth * std::sin(twoPi * hz * t)); };
}

Curve product(Curve a, Curve b) {
    return [=](double t) { return a(t) * b(t); };
}

Curve flutter(double seconds, int rate, double hz, double depth, Random& random) {
    // Noise twice smoothed far below hearing, scaled so its swings reach about ±depth.
    auto slow = std::make_shared<Signal>(noise(seconds, rate, random));
    filter(*slow, rate, Pass::low, constant(hz));
    filter(*slow, rate, Pass::low, constant(hz));
    double highest = 1e-9;
    for (float s : *slow) highest = std::max(highest, double(std::abs(s)));
    return [=](double t) {
        // Times outside the buffer read its first or last sample, so the curve may be asked beyond
        // its length.
        size_t i = std::min(slow->size() - 1, size_t(std::max(0.0, t * rate)));
        return 1 + depth * (*slow)[i] / highest;
    };
}

Signal noise(double seconds, int rate, Random& random) {
    Signal out(sampleCount(seconds, rate));
    for (float& s : out) s = float(random.uniform());
    return out;
}

Signal tone(double seconds, int rate, const Curve& hz, Wave wave) {
    Signal out(sampleCount(seconds, rate));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        // Adding up phase step by step keeps the wave unbroken while the pitch moves. The cap
        // stays below half the sample rate and keeps blep's two edge zones from overlapping.
        double step = std::min(hz(double(i) / rate) / rate, 0.45);
        out[i] = float(oscillator(wave, phase, step));
        phase = std::fmod(phase + step, 1.0);
    }
    return out;
}

Signal fm(double seconds, int rate, const Curve& hz, double ratio, const Curve& index) {
    Signal out(sampleCount(seconds, rate));
    double carrier = 0, modulator = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate, f = hz(t);
        out[i] = float(std::sin(twoPi * carrier + index(t) * std::sin(twoPi * modulator)));
        carrier = std::fmod(carrier + f / rate, 1.0);
        // The modulator follows the carrier at a fixed ratio, so the timbre holds while the pitch
        // glides.
        modulator = std::fmod(modulator + f * ratio / rate, 1.0);
    }
    return out;
}

Signal ring(double seconds, int rate, std::initializer_list<Partial> partials) {
    Signal out(sampleCount(seconds, rate));
    for (const Partial& p : partials) {
        if (p.hz >= rate * 0.45) continue;  // above what this rate can hold
        for (size_t i = 0; i < out.size(); ++i) {
            double t = double(i) / rate;
            out[i] += float(p.gain * std::exp(-t / p.decay) * std::sin(twoPi * p.hz * t));
        }
    }
    // A partial may still sound when time runs out: decay 0.3 over 0.75 s leaves about 8 percent,
    // which would click without this fade.
    fadeEnds(out, rate, 0.0005, 0.005);
    return out;
}

Signal voice(double seconds, int rate, const Curve& pitch, const std::vector<Formant>& formants,
             double breath, Random& random) {
    // A throat never holds its pitch quite still: a slow random drift on top of the contour.
    double drift = 0, driftTarget = 0;
    // The lambda holds references to locals, so it must not outlive this call. Its counter relies
    // on tone asking for the pitch once per sample, in order.
    Curve wavering = [&, counter = 0](double t) mutable {
        if (counter++ % 200 == 0) driftTarget = random.uniform() * 0.015;
        // Closes 1 percent of the gap per sample, so about 87 percent of the way is covered before
        // the next target is drawn.
        drift += (driftTarget - drift) * 0.01;
        return pitch(t) * (1 + drift);
    };
    Signal throat = tone(seconds, rate, wavering, Wave::saw);
    Signal air = noise(seconds, rate, random);
    for (size_t i = 0; i < throat.size(); ++i) throat[i] += float(breath * air[i]);
    Signal out(throat.size());
    for (const Formant& f : formants) {
        // Each formant filters its own copy of the source and the results are added. Run one after
        // another, the bands would cut each other away.
        Signal part = throat;
        filter(part, rate, Pass::band, f.hz, f.q);
        mix(out, part, rate, 0, f.gain);
    }
    return out;
}

void filter(Signal& signal, int rate, Pass pass, const Curve& hz, double q) {
    // A state-variable filter in trapezoidal form: stays stable while its cutoff sweeps.
    double low = 0, band = 0, k = 1 / q;
    for (size_t i = 0; i < signal.size(); ++i) {
        // The tangent below runs off to infinity at half the sample rate, so the cutoff is held
        // short of it.
        double f = std::clamp(hz(double(i) / rate), 10.0, rate * 0.45);
        double g = std::tan(std::numbers::pi * f / rate);
        double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        double x = signal[i];
        double v3 = x - low;
        double v1 = a1 * band + a2 * v3;
        double v2 = low + a2 * band + a3 * v3;
        // Both states must be updated after v1 and v2, which are worked out from the old values.
        band = 2 * v1 - band;
        low = 2 * v2 - low;
        // Scaling the band by k gives gain 1 at its centre whatever the q: at q 5 the raw band
        // peaks at 5, and k is 0.2.
        double out = pass == Pass::low ? v2 : pass == Pass::band ? k * v1 : x - k * v1 - v2;
        signal[i] = float(out);
    }
}

void shape(Signal& signal, int rate, const Curve& gain) {
    for (size_t i = 0; i < signal.size(); ++i) signal[i] *= float(gain(double(i) / rate));
}

void saturate(Signal& signal, double drive) {
    double highest = peak(Sound{signal});
    if (highest == 0) return;
    // The peak stays where it was while quieter samples rise: with drive 1.5, a sample at half the
    // peak comes out at about 0.70 of it.
    for (float& s : signal) s = float(highest * std::tanh(drive * s / highest) / std::tanh(drive));
}

void room(Signal& signal, int rate, double size, double wet, int variant) {
    // Four damped combs into two all-passes; the variant shifts the lengths for a second ear.
    const double combMs[] = {29.7, 37.1, 41.1, 43.7};
    const double allPassMs[] = {5.0, 1.7};
    double stretch = size * (1 + 0.023 * variant);
    std::vector<Comb> combs;
    for (double ms : combMs) combs.push_back({Signal(std::max(1, sampleCount(ms * stretch / 1000, rate)))});
    std::vector<AllPass> allPasses;
    for (double ms : allPassMs) allPasses.push_back({Signal(std::max(1, sampleCount(ms / 1000, rate)))});
    // Feedback must stay below 1 for the echoes to die away. Size 1 gives 0.82; size 2 would give
    // 0.94 and is capped.
    float feedback = float(std::min(0.93, 0.7 + 0.12 * size));
    // The signal is not lengthened, so echoes past its end are lost. A caller who wants a tail
    // must leave silence for it.
    for (float& s : signal) {
        float sum = 0;
        for (Comb& c : combs) sum += c.run(s * 0.25f, feedback, 0.3f);
        for (AllPass& a : allPasses) sum = a.run(sum);
        s = float(s + wet * sum);
    }
}

Signal colouredNoise(double seconds, int rate, Random& random, Pass pass, const Curve& hz, double q,
                     const Curve& gain) {
    Signal out = noise(seconds, rate, random);
    filter(out, rate, pass, hz, q);
    // Shaping comes last so that the envelope also governs the filter's own ringing.
    shape(out, rate, gain);
    return out;
}

Signal burst(int rate, double seconds, double hz, double q, double decay, Random& random) {
    return colouredNoise(seconds, rate, random, Pass::band, constant(hz), q, percussive(0.0005, decay));
}

void mix(Signal& into, const Signal& part, int rate, double atSeconds, double gain) {
    size_t start = size_t(std::max(0, sampleCount(atSeconds, rate)));
    // The target grows to fit and is never cut, so late parts can leave it longer than planned;
    // callers resize it afterwards where length matters.
    if (into.size() < start + part.size()) into.resize(start + part.size());
    for (size_t i = 0; i < part.size(); ++i) into[start + i] += float(gain * part[i]);
}

double peak(const Sound& sound) {
    double highest = 0;
    for (const Signal& channel : sound)
        for (float s : channel) highest = std::max(highest, double(std::abs(s)));
    return highest;
}

void normalise(Sound& sound, double peakDb) {
    double highest = peak(sound);
    // Silence has no peak to scale from, and dividing by it would fill the sound with invalid
    // numbers.
    if (highest == 0) return;
    // One gain serves all channels, which keeps the balance between the ears. A peak of -6 dB is
    // about 0.5 of full scale.
    double gain = std::pow(10.0, peakDb / 20) / highest;
    for (Signal& channel : sound)
        for (float& s : channel) s = float(s * gain);
}

void fadeEnds(Signal& signal, int rate, double inSeconds, double outSeconds) {
    size_t in = size_t(sampleCount(inSeconds, rate)), out = size_t(sampleCount(outSeconds, rate));
    // The first sample becomes exactly 0, as does the last one below. A fade of zero length skips
    // its loop, so nothing is divided by zero.
    for (size_t i = 0; i < in && i < signal.size(); ++i) signal[i] *= float(double(i) / in);
    for (size_t i = 0; i < out && i < signal.size(); ++i)
        signal[signal.size() - 1 - i] *= float(double(i) / out);
}

Signal makeLoop(const Signal& signal, int rate, double loopSeconds) {
    size_t length = size_t(sampleCount(loopSeconds, rate));
    // The signal must be at least as long as the loop, and the surplus no longer than the loop
    // itself. With 4.6 s and a 4 s loop, the last 0.6 s is folded over the start.
    size_t fold = signal.size() - length;
    Signal out(signal.begin(), signal.begin() + long(length));
    // Equal power, since the two overlapping stretches are unrelated sound. At the start the
    // folded part has full weight, so the loop's first sample follows on from its last.
    for (size_t i = 0; i < fold; ++i) {
        double x = std::numbers::pi / 2 * double(i) / double(fold);
        out[i] = float(signal[i] * std::sin(x) + signal[length + i] * std::cos(x));
    }
    return out;
}
