#include "tools/wavegen/sounds.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace {

constexpr double pi = std::numbers::pi;

// ---- finishing: every wave ends here

// Takes out any offset, softens the very edges against clicks, and sets the peak.
Sound finish(Signal signal, int rate, double peakDb, double fadeOut = 0.02) {
    filter(signal, rate, Pass::high, constant(25));
    fadeEnds(signal, rate, 0.001, fadeOut);
    Sound sound{signal};
    normalise(sound, peakDb);
    return sound;
}

// ---- building blocks shared by several sounds

// A rising sine that bursts and fades: the air in a bubble of slime.
Signal bubble(int rate, double hz, double seconds) {
    Signal out = tone(seconds, rate, glide(hz, hz * 2.2, seconds));
    shape(out, rate, percussive(0.002, seconds / 3));
    fadeEnds(out, rate, 0, seconds / 4);
    return out;
}

// A sine that drops fast: the push of air felt rather than heard.
Signal thump(int rate, double fromHz, double toHz, double decay) {
    double seconds = decay * 7;
    Signal out = tone(seconds, rate, glide(fromHz, toHz, decay * 2));
    shape(out, rate, percussive(0.002, decay));
    return out;
}

// An explosion: a sharp front, a roar of noise whose brightness closes, a thump, a low rumble
// that rolls on, and debris snapping in the first moments. The weights set how big it is.
struct Blast {
    double seconds, attack;
    double thumpFrom, thumpTo, thumpDecay, thumpGain;
    double roarFrom, roarTo, roarDecay;
    double rumbleHz, rumbleDecay, rumbleGain, rumbleRoll;
    int cracks;
    double crackSpread, crackGain;
    double roomSize, roomWet;
    uint64_t seed;
};

Signal blast(int rate, const Blast& b) {
    Random random(b.seed);
    Signal out(sampleCount(b.seconds, rate));

    Signal roar =
        colouredNoise(b.seconds, rate, random, Pass::low, glide(b.roarFrom, b.roarTo, b.roarDecay * 3), 0.9,
                      percussive(b.attack, b.roarDecay));
    mix(out, roar, rate, 0, 2.5);

    mix(out, thump(rate, b.thumpFrom, b.thumpTo, b.thumpDecay), rate, 0, b.thumpGain);

    Signal rumble = noise(b.seconds, rate, random);
    filter(rumble, rate, Pass::low, constant(b.rumbleHz));
    filter(rumble, rate, Pass::low, constant(b.rumbleHz));
    shape(rumble, rate,
          product(percussive(b.attack * 4 + 0.02, b.rumbleDecay),
                  flutter(b.seconds, rate, 5, b.rumbleRoll, random)));
    mix(out, rumble, rate, 0, b.rumbleGain * 4);

    mix(out, burst(rate, 0.04, 3000, 0.5, 0.006, random), rate, 0, b.crackGain * 2);
    for (int i = 0; i < b.cracks; ++i) {
        double early = (random.uniform() + 1) / 2;
        double at = b.crackSpread * early * early;
        Signal crack = burst(rate, 0.03, random.between(1200, 5000), random.between(0.8, 2.5),
                             random.between(0.002, 0.007), random);
        mix(out, crack, rate, at, b.crackGain * random.between(0.3, 1) * std::exp(-at / b.crackSpread));
    }
    out.resize(sampleCount(b.seconds, rate));
    saturate(out, 1.5);
    room(out, rate, b.roomSize, b.roomWet);
    return out;
}

// A cartoon hop: the feet pushing off, a round tone sliding up and a swish of air.
Signal whoop(int rate, double fromHz, double toHz, double seconds, uint64_t seed) {
    Random random(seed);
    Signal out = fm(seconds, rate, glide(fromHz, toHz, seconds * 0.6), 2, glide(1.2, 0.2, seconds * 0.5));
    shape(out, rate, percussive(0.012, seconds / 3.5));
    mix(out, thump(rate, 160, 90, 0.02), rate, 0, 0.6);
    Signal swish = colouredNoise(seconds, rate, random, Pass::band, glide(700, 2600, seconds * 0.5), 1.2,
                                 percussive(0.02, seconds / 5));
    mix(out, swish, rate, 0, 0.35);
    return out;
}

// A wet splat: noise closing fast, a resonant squelch and bubbles rising out of it.
Signal splat(int rate, double seconds, double squelchHz, int bubbles, uint64_t seed) {
    Random random(seed);
    Signal out =
        colouredNoise(seconds, rate, random, Pass::low, glide(3500, 300, 0.25), 2, percussive(0.003, 0.07));
    Signal squelch =
        colouredNoise(seconds, rate, random, Pass::band, glide(squelchHz, squelchHz * 0.3, seconds * 0.5), 8,
                      percussive(0.01, 0.12));
    mix(out, squelch, rate, 0, 1.6);
    for (int i = 0; i < bubbles; ++i)
        mix(out, bubble(rate, random.between(300, 900), random.between(0.03, 0.07)), rate,
            random.between(0.04, seconds * 0.75), random.between(0.15, 0.35));
    out.resize(sampleCount(seconds, rate));
    return out;
}

// The three formants of a held vowel, the higher ones narrower and softer.
std::vector<Formant> vowel(double f1, double f2, double f3) {
    return {{constant(f1), 5, 1.0}, {constant(f2), 7, 0.6}, {constant(f3), 9, 0.3}};
}

// ---- the explosions

Sound rajah1(int rate) {  // heavy: a full roar and a long chest thump
    Blast heavy{.seconds = 1.4, .attack = 0.002,
                .thumpFrom = 110, .thumpTo = 38, .thumpDecay = 0.28, .thumpGain = 1.0,
                .roarFrom = 4500, .roarTo = 180, .roarDecay = 0.3,
                .rumbleHz = 220, .rumbleDecay = 0.5, .rumbleGain = 0.8, .rumbleRoll = 0.5,
                .cracks = 10, .crackSpread = 0.25, .crackGain = 0.25,
                .roomSize = 1.0, .roomWet = 0.25, .seed = 101};
    return finish(blast(rate, heavy), rate, -1, 0.15);
}

Sound rajah2(int rate) {  // medium, with a sharp crack and flying debris
    Blast medium{.seconds = 0.8, .attack = 0.001,
                 .thumpFrom = 160, .thumpTo = 55, .thumpDecay = 0.09, .thumpGain = 0.6,
                 .roarFrom = 7000, .roarTo = 400, .roarDecay = 0.12,
                 .rumbleHz = 300, .rumbleDecay = 0.2, .rumbleGain = 0.4, .rumbleRoll = 0.4,
                 .cracks = 18, .crackSpread = 0.15, .crackGain = 0.55,
                 .roomSize = 0.7, .roomWet = 0.2, .seed = 102};
    return finish(blast(rate, medium), rate, -1.5, 0.1);
}

Sound rajah3(int rate) {  // deep and long, rolling on like thunder
    Blast deep{.seconds = 2.2, .attack = 0.01,
               .thumpFrom = 70, .thumpTo = 28, .thumpDecay = 0.6, .thumpGain = 1.0,
               .roarFrom = 1800, .roarTo = 90, .roarDecay = 0.55,
               .rumbleHz = 140, .rumbleDecay = 0.9, .rumbleGain = 1.0, .rumbleRoll = 0.8,
               .cracks = 4, .crackSpread = 0.3, .crackGain = 0.12,
               .roomSize = 1.3, .roomWet = 0.3, .seed = 103};
    return finish(blast(rate, deep), rate, -1, 0.3);
}

// ---- launches and shots

Sound sinko(int rate) {  // rocket: the bang of the tube, then the rush of the exhaust
    Random random(201);
    Signal out = thump(rate, 180, 60, 0.05);
    mix(out, burst(rate, 0.06, 1200, 0.7, 0.015, random), rate, 0, 0.7);
    Signal rush =
        colouredNoise(0.8, rate, random, Pass::band, glide(3000, 600, 0.7), 1.2, percussive(0.02, 0.22));
    mix(out, rush, rate, 0, 1.1);
    Signal exhaust = colouredNoise(0.8, rate, random, Pass::low, constant(900), 0.707,
                                   product(percussive(0.01, 0.3), flutter(0.8, rate, 30, 0.5, random)));
    mix(out, exhaust, rate, 0, 1.2);
    // the motor's howl, climbing as the rocket gets away
    Signal howl = tone(0.8, rate, glide(280, 900, 0.6), Wave::saw);
    filter(howl, rate, Pass::band, glide(600, 1800, 0.6), 2);
    shape(howl, rate, product(percussive(0.04, 0.2), flutter(0.8, rate, 40, 0.4, random)));
    mix(out, howl, rate, 0, 0.5);
    return finish(out, rate, -1.5, 0.1);
}

// The bang of one shot, the same in both ears; the room differs so the shot sounds wide.
Signal shotCore(int rate, Random& random) {
    Signal out = burst(rate, 0.05, 3000, 0.6, 0.006, random);
    Signal blastNoise =
        colouredNoise(0.15, rate, random, Pass::low, glide(4000, 500, 0.1), 0.707, percussive(0.0005, 0.035));
    mix(out, blastNoise, rate, 0, 1.2);
    mix(out, thump(rate, 150, 70, 0.03), rate, 0, 0.8);
    // the slide coming back
    mix(out, ring(0.05, rate, {{3200, 0.12, 0.008}, {5100, 0.08, 0.006}}), rate, 0.09);
    out.resize(sampleCount(0.6, rate));
    return out;
}

Sound pistooli(int rate) {  // gunshot in a room, stereo
    Random random(202);
    Signal core = shotCore(rate, random);
    Sound sound;
    for (int ear = 0; ear < 2; ++ear) {
        Signal channel = core;
        room(channel, rate, 0.9, 0.35, ear);
        filter(channel, rate, Pass::high, constant(25));
        fadeEnds(channel, rate, 0.001, 0.08);
        sound.push_back(channel);
    }
    normalise(sound, -1);
    return sound;
}

Sound kimptatti(int rate) {  // spring: a twanging boing that wobbles as it settles
    double seconds = 0.45;
    Curve pitch = [](double t) {
        return 190 * std::pow(2.0, t / 0.35) * (1 + 0.22 * std::sin(2 * pi * 15 * t) * std::exp(-t / 0.15));
    };
    Signal out = fm(seconds, rate, pitch, 1.5, glide(3, 0.2, 0.2));
    shape(out, rate, percussive(0.003, 0.13));
    return finish(out, rate, -2);
}

Sound paivas(int rate) {  // burst: a dull thump throwing out a spray of small pops
    Random random(203);
    double seconds = 0.5;
    Signal out;
    mix(out, thump(rate, 120, 50, 0.05), rate, 0, 0.6);
    Signal puff =
        colouredNoise(seconds, rate, random, Pass::band, glide(900, 400, 0.1), 0.8, percussive(0.002, 0.06));
    mix(out, puff, rate, 0, 1.5);
    for (int i = 0; i < 22; ++i) {
        double at = random.between(0.02, 0.3);
        mix(out, burst(rate, 0.02, random.between(1500, 4200), 1.2, 0.004, random), rate, at,
            random.between(0.6, 1.4) * std::exp(-at / 0.2));
    }
    out.resize(sampleCount(seconds, rate));
    room(out, rate, 0.5, 0.2);
    return finish(out, rate, -2);
}

Sound omppu(int rate) {  // soft pop, also the menu click
    Random random(204);
    double seconds = 0.12;
    Signal out = tone(seconds, rate, glide(320, 900, 0.025));
    shape(out, rate, percussive(0.002, 0.022));
    Signal air =
        colouredNoise(seconds, rate, random, Pass::low, constant(1500), 0.707, percussive(0.001, 0.008));
    mix(out, air, rate, 0, 0.3);
    return finish(out, rate, -5, 0.01);
}

Sound ohjus(int rate) {  // missile: a rising and passing whoosh over a jet's howl
    Random random(205);
    double seconds = 1.1;
    Curve centre = [](double t) {
        return t < 0.5 ? 500 * std::pow(7.0, t / 0.5) : 3500 * std::pow(1200.0 / 3500, (t - 0.5) / 0.6);
    };
    Curve loudness = [](double t) { return std::pow(std::sin(pi * std::min(1.0, t / 1.1)), 1.5); };
    Signal out = noise(seconds, rate, random);
    filter(out, rate, Pass::band, centre, 2);
    Signal wide = noise(seconds, rate, random);
    filter(wide, rate, Pass::band, product(centre, constant(0.6)), 0.8);
    mix(out, wide, rate, 0, 0.7);
    Signal howl = tone(seconds, rate, product(centre, constant(0.09)), Wave::saw);
    filter(howl, rate, Pass::low, constant(1500));
    shape(howl, rate, flutter(seconds, rate, 20, 0.3, random));
    mix(out, howl, rate, 0, 0.12);
    shape(out, rate, loudness);
    return finish(out, rate, -2);
}

Sound kana(int rate) {  // chicken: buk, buk, buk, bagawk
    Random random(206);
    // a rough, short "buk": the throat rattles at 65 Hz under the pitch
    auto cluck = [&](double fromHz, double f1) {
        Signal c = voice(0.08, rate, glide(fromHz, fromHz * 0.74, 0.05), vowel(f1, 1800, 3000), 0.15, random);
        shape(c, rate, product(percussive(0.004, 0.03), wobble(constant(1), 0.5, 65)));
        fadeEnds(c, rate, 0, 0.02);
        mix(c, burst(rate, 0.02, 2000, 1, 0.004, random), rate, 0, 0.6);   // the beak's knock
        return c;
    };
    Signal out;
    mix(out, cluck(700, 900), rate, 0, 1.6);
    mix(out, cluck(680, 850), rate, 0.1, 1.3);
    mix(out, cluck(720, 950), rate, 0.18, 1.45);
    Curve rise = [](double t) { return t < 0.06 ? 600 + t / 0.06 * 450 : 1050 - (t - 0.06) / 0.14 * 350; };
    Signal bagawk = voice(
        0.22, rate, rise,
        {{line(700, 1100, 0.06), 5, 1.0}, {constant(1900), 7, 0.6}, {constant(3100), 9, 0.35}}, 0.15, random);
    shape(bagawk, rate, product(swell(0.01, 0.1, 0.1), wobble(constant(1), 0.4, 70)));
    mix(out, bagawk, rate, 0.28, 1.1);
    return finish(out, rate, -2);
}

Sound konkkari(int rate) {  // minigun: a rattle of shots a twentieth apart over a spinning barrel
    Random random(207);
    double seconds = 0.65;
    Signal out(sampleCount(seconds, rate));
    for (int k = 0; k < 10; ++k) {
        double at = k * 0.05 + random.between(0, 0.003);
        double gain = k < 2 ? 1 : std::pow(0.8, k - 1);
        mix(out, burst(rate, 0.04, 2500, 0.7, 0.008, random), rate, at, gain);
        mix(out, burst(rate, 0.06, 800, 1.0, 0.02, random), rate, at, gain * 0.8);
        mix(out, thump(rate, 180, 80, 0.015), rate, at, gain * 0.6);
    }
    Signal motor = tone(seconds, rate, glide(150, 60, seconds), Wave::saw);
    filter(motor, rate, Pass::low, constant(800));
    shape(motor, rate, swell(0.01, 0.3, 0.3));
    mix(out, motor, rate, 0, 0.1);
    out.resize(sampleCount(seconds, rate));
    room(out, rate, 0.4, 0.15);
    return finish(out, rate, -1.5);
}

Sound karhunrauta(int rate) {  // bear trap: the trigger's tick, the jaws' snap and the steel ringing
    Random random(208);
    double seconds = 0.7;
    Signal out = burst(rate, 0.01, 6000, 0.8, 0.002, random);
    Signal snap = burst(rate, 0.04, 3500, 0.6, 0.006, random);
    mix(snap,
        ring(seconds, rate,
             {{420, 0.5, 0.04},
              {1130, 0.4, 0.07},
              {2210, 0.35, 0.1},
              {3670, 0.25, 0.12},
              {5150, 0.2, 0.08},
              {7420, 0.12, 0.05}}),
        rate, 0, 0.8);
    mix(snap, thump(rate, 120, 70, 0.04), rate, 0, 0.6);
    mix(out, snap, rate, 0.025);
    // the jaws bounce once against each other
    mix(out, ring(0.2, rate, {{1170, 0.3, 0.04}, {2290, 0.25, 0.05}, {3710, 0.15, 0.04}}), rate, 0.09, 0.5);
    out.resize(sampleCount(seconds, rate));
    room(out, rate, 0.5, 0.1);
    return finish(out, rate, -1.5, 0.05);
}

Sound pikkukimp(int rate) {  // small bounce: a light plink off the ground
    Random random(209);
    double seconds = 0.16;
    Signal out = tone(seconds, rate, glide(600, 1100, 0.04));
    shape(out, rate, percussive(0.001, 0.03));
    mix(out, ring(seconds, rate, {{1900, 0.3, 0.02}, {3100, 0.2, 0.015}}), rate);
    mix(out, burst(rate, 0.005, 4000, 1, 0.001, random), rate, 0, 0.4);
    return finish(out, rate, -4);
}

Sound mustauk(int rate) {  // black hole: a deep beating hum and air swirling down into it
    Random random(210);
    double seconds = 2.6;
    Curve sinking = glide(1, 0.85, seconds);
    // A buzzing drone under a slowly sweeping resonance: the hum carries on small speakers too.
    Signal out = tone(seconds, rate, product(constant(55), sinking), Wave::saw);
    filter(out, rate, Pass::low, wobble(constant(320), 0.5, 0.7), 4);
    mix(out, tone(seconds, rate, product(constant(41), sinking)), rate, 0, 0.8);
    mix(out, tone(seconds, rate, product(constant(41.7), sinking)), rate, 0, 0.8);
    Signal growl = fm(seconds, rate, glide(110, 55, seconds), 0.5,
                      product(constant(2), flutter(seconds, rate, 2, 0.5, random)));
    filter(growl, rate, Pass::low, constant(700));
    mix(out, growl, rate, 0, 0.6);
    Signal swirl = noise(seconds, rate, random);
    filter(swirl, rate, Pass::band, wobble(glide(900, 200, seconds), 0.4, 0.9), 4);
    mix(out, swirl, rate, 0, 1.5);
    // Each bounce of the hole plays it again if it has ended: short fades join the plays up.
    shape(out, rate, swell(0.15, 2.0, 0.45));
    return finish(out, rate, -2);
}

// One note of the jingle: a square's bite over a bell's shimmer.
Signal jingleNote(int rate, double hz, double seconds, double decay) {
    Signal out = tone(seconds, rate, wobble(constant(hz), 0.006, 6), Wave::square);
    filter(out, rate, Pass::low, constant(3500));
    mix(out, fm(seconds, rate, constant(hz), 2, glide(1.5, 0.3, seconds)), rate, 0, 0.5);
    shape(out, rate, percussive(0.005, decay));
    fadeEnds(out, rate, 0, seconds / 3);
    return out;
}

Sound bersots(int rate) {  // power-up: a quick rising arpeggio held on its top note
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    Signal out;
    for (int i = 0; i < 4; ++i) mix(out, jingleNote(rate, notes[i], 0.2, 0.09), rate, i * 0.075, 0.7);
    mix(out, jingleNote(rate, 1318.5, 0.7, 0.25), rate, 0.3);
    room(out, rate, 0.5, 0.2);
    return finish(out, rate, -3, 0.1);
}

Sound herats(int rate) {  // surprise: a whoop up into a "di-ding" and a scatter of sparkles
    Random random(211);
    double seconds = 1.1;
    Signal out = tone(0.3, rate, wobble(glide(250, 1400, 0.25), 0.03, 18), Wave::triangle);
    filter(out, rate, Pass::low, constant(5000));
    shape(out, rate, swell(0.02, 0.2, 0.08));
    auto bell = [&](double hz) {
        return ring(
            0.75, rate,
            {{hz, 0.5, 0.3}, {hz * 2.76, 0.25, 0.15}, {hz * 5.4, 0.12, 0.08}, {hz * 8.93, 0.06, 0.05}});
    };
    mix(out, bell(1568), rate, 0.25, 0.8);
    mix(out, bell(2093), rate, 0.37, 0.8);
    for (int i = 0; i < 20; ++i) {
        double at = random.between(0.3, 0.95);
        mix(out, ring(0.1, rate, {{random.between(3000, 8000), 0.1, 0.02}}), rate, at,
            std::exp(-(at - 0.3) / 0.3));
    }
    out.resize(sampleCount(seconds, rate));
    room(out, rate, 0.6, 0.2);
    return finish(out, rate, -2, 0.1);
}

Sound limasei(int rate) { return finish(splat(rate, 0.6, 1200, 6, 212), rate, -2, 0.05); }

// ---- the jumps

Sound hyppy1(int rate) { return finish(whoop(rate, 260, 620, 0.28, 301), rate, -6); }

Sound hyppy2(int rate) { return finish(whoop(rate, 330, 880, 0.22, 302), rate, -6); }

Sound kivimhyp(int rate) {  // stony: a heavy thud and a clatter of pebbles
    Random random(303);
    double seconds = 0.35;
    Signal out;
    mix(out, thump(rate, 90, 55, 0.05), rate, 0, 0.5);
    Signal grind =
        colouredNoise(seconds, rate, random, Pass::low, constant(400), 0.707, percussive(0.003, 0.04));
    mix(out, grind, rate, 0, 2);
    for (int i = 0; i < 14; ++i) {
        double early = (random.uniform() + 1) / 2, at = 0.25 * early * early;
        Signal stone = burst(rate, 0.03, random.between(900, 3500), random.between(3, 6),
                             random.between(0.004, 0.012), random);
        mix(out, stone, rate, at, random.between(0.5, 1.2) * std::exp(-at / 0.15));
    }
    out.resize(sampleCount(seconds, rate));
    room(out, rate, 0.3, 0.1);
    return finish(out, rate, -4);
}

Sound huustohyp(int rate) {  // big croak: a low throat pulsing in ribbits
    Random random(304);
    double seconds = 0.5;
    Signal out = voice(seconds, rate, glide(85, 70, 0.4), vowel(350, 900, 2100), 0.05, random);
    mix(out, tone(seconds, rate, glide(85, 70, 0.4)), rate, 0, 0.3);
    shape(out, rate, product(swell(0.02, 0.25, 0.2), wobble(constant(1), 0.7, 28)));
    return finish(out, rate, -3);
}

Sound mieshyp(int rate) {  // a soldier's hop: a boot's scuff and a short breathy "hup"
    Random random(305);
    Signal out = burst(rate, 0.05, 1500, 0.7, 0.02, random);
    Signal breath = burst(rate, 0.08, 1500, 1, 0.03, random);
    mix(out, breath, rate, 0.005, 0.5);
    Signal hup = voice(0.25, rate, glide(140, 115, 0.15), vowel(400, 900, 2400), 0.12, random);
    shape(hup, rate, percussive(0.015, 0.07));
    fadeEnds(hup, rate, 0, 0.05);
    mix(out, hup, rate, 0.03, 3);
    out.resize(sampleCount(0.32, rate));
    return finish(out, rate, -4);
}

Sound slodahyp(int rate) {  // slimy: a rising squelch with a bloop and a few bubbles
    Random random(306);
    double seconds = 0.4;
    Signal out =
        colouredNoise(seconds, rate, random, Pass::band, glide(250, 1800, 0.2), 6, percussive(0.01, 0.1));
    Signal bloop = tone(seconds, rate, wobble(glide(200, 700, 0.12), 0.1, 30));
    shape(bloop, rate, percussive(0.005, 0.06));
    mix(out, bloop, rate, 0, 0.6);
    for (int i = 0; i < 3; ++i)
        mix(out, bubble(rate, random.between(500, 900), 0.04), rate, random.between(0.08, 0.25), 0.25);
    out.resize(sampleCount(seconds, rate));
    return finish(out, rate, -4);
}

// ---- the crowd

// One cheer of one voice: "hurraa", from "u" into a long "a", the pitch rising then sinking.
Signal cheer(int rate, double seconds, double pitch, double throat, Random& random) {
    Curve contour = [=](double t) {
        double rise = std::min(1.0, t / (seconds * 0.3));
        double fall = std::max(0.0, t - seconds * 0.3) / seconds;
        return pitch * (0.85 + 0.4 * rise - 0.25 * fall);
    };
    std::vector<Formant> formants = {{line(350 * throat, 750 * throat, 0.12), 5, 1.0},
                                     {line(800 * throat, 1250 * throat, 0.12), 7, 0.6},
                                     {constant(2600 * throat), 9, 0.3}};
    Signal out = voice(seconds, rate, wobble(contour, 0.02, random.between(5, 7)), formants, 0.3, random);
    shape(out, rate, swell(0.05, seconds - 0.25, 0.2));
    return out;
}

Sound hurraa(int rate) {  // a cheering crowd, made to loop: voices, claps, whistles, murmur
    Random random(401);
    const double loop = 4.0, fold = 0.6, seconds = loop + fold;
    Signal out(sampleCount(seconds, rate));
    for (int v = 0; v < 36; ++v) {
        bool high = v % 3 == 0;
        double pitch = high ? random.between(210, 300) : random.between(105, 160);
        double throat = high ? 1.15 : random.between(0.95, 1.05);
        for (double t = random.between(-0.8, 0); t < seconds;) {
            double length = random.between(0.5, 1.3);
            Signal one = cheer(rate, length, pitch * random.between(0.95, 1.05), throat, random);
            size_t skip = size_t(sampleCount(std::max(0.0, -t), rate));
            if (skip < one.size()) {
                one.erase(one.begin(), one.begin() + long(skip));
                mix(out, one, rate, std::max(0.0, t), random.between(0.5, 1));
            }
            t += length + random.between(0.05, 0.4);
        }
    }
    for (int i = 0; i < 260; ++i)
        mix(out, burst(rate, 0.04, random.between(900, 2200), 1.2, 0.012, random), rate,
            random.between(0, seconds), random.between(0.3, 1.2));
    for (int i = 0; i < 2; ++i) {
        double at = random.between(0.3, 3.0);
        Signal whistle = tone(0.6, rate, wobble(line(2000, 2800, 0.3), 0.01, 6));
        shape(whistle, rate, swell(0.05, 0.4, 0.15));
        mix(out, whistle, rate, at, 0.12);
    }
    Signal murmur = colouredNoise(seconds, rate, random, Pass::band, constant(700), 0.7,
                                  flutter(seconds, rate, 1, 0.4, random));
    mix(out, murmur, rate, 0, 0.5);
    out.resize(sampleCount(seconds, rate));
    room(out, rate, 1.2, 0.3);
    filter(out, rate, Pass::high, constant(25));
    Sound sound{makeLoop(out, rate, loop)};
    normalise(sound, -3);
    return sound;
}

// ---- the waves no event plays

Sound paisei(int rate) { return finish(splat(rate, 0.35, 1800, 2, 501), rate, -3, 0.05); }

Sound miekuo(int rate) {  // a falling groan
    Random random(502);
    double seconds = 0.9;
    std::vector<Formant> sinking = {
        {line(550, 320, seconds), 5, 1.0}, {line(900, 700, seconds), 7, 0.6}, {constant(2400), 9, 0.3}};
    Signal out = voice(seconds, rate, glide(160, 70, 0.8), sinking, 0.2, random);
    shape(out, rate, swell(0.05, 0.5, 0.35));
    return finish(out, rate, -3);
}

}  // namespace

Sound synthesise(const EffectInfo& effect) {
    using Maker = Sound (*)(int rate);
    struct Named {
        const char* name;
        Maker make;
    };
    static const Named makers[] = {
        {"RAJAH1", rajah1},           {"RAJAH2", rajah2},       {"RAJAH3", rajah3},
        {"HERATS", herats},           {"OHJUS", ohjus},         {"KANA", kana},
        {"KIMPTATTI", kimptatti},     {"KONKKARI", konkkari},   {"SINKO", sinko},
        {"KARHUNRAUTA", karhunrauta}, {"HYPPY1", hyppy1},       {"PIKKUKIMP", pikkukimp},
        {"PAIVAS", paivas},           {"SLODAHYP", slodahyp},   {"OMPPU", omppu},
        {"MUSTAUK", mustauk},         {"BERSOTS", bersots},     {"LIMASEI", limasei},
        {"HURRAA", hurraa},           {"HUUSTOHYP", huustohyp}, {"MIESHYP", mieshyp},
        {"KIVIMHYP", kivimhyp},       {"PISTOOLI", pistooli},   {"PAISEI", paisei},
        {"MIEKUO", miekuo},           {"HYPPY2", hyppy2},
    };
    for (const Named& m : makers)
        if (std::string(m.name) == effect.name) return m.make(int(effect.rate));
    throw std::runtime_error(std::string("no sound is made for ") + effect.name);
}
