// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/clips.h"

#include <algorithm>
#include <cmath>

namespace clips {

using namespace synth;

namespace {

// ---- Card and control sounds: shaped noise and short tones.

// Noise through a filter whose frequency glides from hzFrom to hzTo (exponentially) over the
// burst, shaped by env(t, length), added at `start`.
template <class Env>
void noiseBurst(Buffer& b, double start, double length, Biquad::Kind kind, double hzFrom, double hzTo, double q,
                Env env, double gain, double pan, uint64_t seed) {
    Noise noise(seed);
    Biquad f;
    // Each burst makes its own Noise from the caller's seed. stereoBurst passes seed and seed + 1,
    // so the two sides are not copies of each other.
    size_t first = size_t(start * b.rate), count = size_t(length * b.rate);
    // Start and length are truncated to whole frames. At 22050 Hz, turn's slap (start 0.029,
    // length 0.03) begins at frame 639 and runs 661 frames.
    for (size_t k = 0; k < count; ++k) {
        double t = double(k) / b.rate, u = t / length;
        // The filter is reset every frame to hzFrom·(hzTo/hzFrom)^u. So u = 0 gives hzFrom, and
        // the sweep bends toward hzTo. turn's 1800→4800 Hz sweep passes about 2939 Hz halfway, the
        // geometric mean. hzFrom must be nonzero.
        f.set(kind, b.rate, hzFrom * std::pow(hzTo / hzFrom, u), q);
        // env is given the time since this burst began, not since the clip began, so every
        // envelope is written from zero.
        b.add(first + k, f.run(noise.next()) * env(t, length) * gain, pan);
    }
}

// The same burst on both sides, panned apart, with its own noise on each for a little width.
template <class Env>
void stereoBurst(Buffer& b, double spread, double start, double length, Biquad::Kind kind, double hzFrom, double hzTo,
                 double q, Env env, double gain, uint64_t seed) {
    // Both sides share every setting except the sign of the pan and the seed.
    noiseBurst(b, start, length, kind, hzFrom, hzTo, q, env, gain, -spread, seed);
    noiseBurst(b, start, length, kind, hzFrom, hzTo, q, env, gain, spread, seed + 1);
}

// Decays with time constant tau after an attack of `attack` seconds.
auto decay(double tau, double attack = 0.0006) {
    // The level ramps linearly to 1 over `attack` seconds, then falls by e^-1 (about 0.37) every
    // tau seconds. The ignored second argument lets it fill the Env slot, which is called as
    // env(t, length).
    return [tau, attack](double t, double) { return std::min(1.0, t / attack) * std::exp(-t / tau); };
}
// Swells and fades over the whole burst.
double swell(double t, double length) { return std::pow(std::sin(M_PI * t / length), 2); }

template <class F>
void tone(Buffer& b, double start, double length, F&& sample) {
    size_t first = size_t(start * b.rate), count = size_t(length * b.rate);
    // Each sample is added at pan 0.0, and `sample` gets time from the tone's own start.
    for (size_t k = 0; k < count; ++k) b.add(first + k, sample(double(k) / b.rate), 0.0);
}

// Every clip ends the same way: rumble removed, no click at either end, its peak set.
Buffer finish(Buffer b, double peakDb, double fadeOut) {
    // The order matters: filtering and fading come before normalise, so the peak set last is the
    // peak that is kept.
    b.highPass(25);
    b.fadeEdges(0.0015, fadeOut);
    // Tunes are set to -1.5 dB. Card and button sounds sit lower, between -7 and -10 dB.
    b.normalise(peakDb);
    return b;
}

Buffer turn() {
    // The rate, channel count and seconds match this clip's entry in all().
    Buffer b(22050, 2, 0.06);
    // The card's edge sweeping over the cloth, then its face slapping down.
    stereoBurst(b, 0.35, 0.0, 0.034, Biquad::BandPass, 1800, 4800, 0.9, swell, 0.55, 11);
    // The slap starts at 0.029 s, while the sweep runs to 0.034 s, so the two overlap by 5 ms. The
    // slap ends at 0.059 s, inside the 0.06 s buffer.
    stereoBurst(b, 0.35, 0.029, 0.03, Biquad::LowPass, 2600, 2200, 0.7, decay(0.0055), 0.9, 13);
    return finish(std::move(b), -9, 0.008);
}

Buffer fis() {
    Buffer b(22050, 2, 0.07);
    stereoBurst(b, 0.3, 0.0, 0.07, Biquad::BandPass, 1250, 900, 0.8, decay(0.012, 0.0008), 1.0, 21);
    stereoBurst(b, 0.3, 0.0, 0.02, Biquad::HighPass, 4200, 4200, 0.7, decay(0.004), 0.25, 23);
    // A 150 Hz thump under the noise, with a 1 ms rise and an 18 ms decay.
    tone(b, 0.0, 0.06, [](double t) { return std::sin(TAU * 150 * t) * std::exp(-t / 0.018) * std::min(1.0, t / 0.001) * 0.22; });
    return finish(std::move(b), -8, 0.012);
}

Buffer fis2() {
    Buffer b(22050, 2, 0.04);
    stereoBurst(b, 0.25, 0.0, 0.04, Biquad::BandPass, 1700, 1300, 0.9, decay(0.007), 1.0, 31);
    stereoBurst(b, 0.25, 0.0, 0.04, Biquad::LowPass, 900, 900, 0.7, decay(0.01), 0.45, 33);
    return finish(std::move(b), -10, 0.008);
}

Buffer clickCard() {
    Buffer b(22050, 2, 0.04);
    stereoBurst(b, 0.3, 0.0, 0.03, Biquad::HighPass, 2600, 2600, 0.7, decay(0.003, 0.0003), 1.0, 41);
    stereoBurst(b, 0.3, 0.0, 0.04, Biquad::BandPass, 1200, 1100, 1.0, decay(0.009), 0.35, 43);
    // A 2100 Hz tick with no attack ramp. Only finish's 1.5 ms fade-in softens its start.
    tone(b, 0.0, 0.03, [](double t) { return std::sin(TAU * 2100 * t) * std::exp(-t / 0.005) * 0.25; });
    return finish(std::move(b), -9, 0.008);
}

Buffer shuffle() {
    Buffer b(22050, 2, 0.38);
    // A separate noise source supplies each flick's pitch, loudness and spacing. It is apart from
    // the flicks' own noise seeds (60 + i).
    Noise jitter(50);
    // The riffle: the two halves' corners flicking past the thumbs, faster and faster.
    double t = 0.02, gap = 0.0125;
    // The loop stops when the next start time reaches 0.3 s, not after a fixed count. i only
    // alternates the pan and picks seeds.
    for (int i = 0; t < 0.3; ++i) {
        double hz = 2200 + 2000 * jitter.uniform(), amp = 0.55 + 0.45 * jitter.uniform();
        noiseBurst(b, t, 0.02, Biquad::BandPass, hz, hz, 1.5, decay(0.0025, 0.0003), amp, i % 2 ? 0.35 : -0.35, 60 + i);
        // The step is the current gap scaled by 0.85 + 0.3·uniform(), so the flicks are not evenly
        // spaced.
        t += gap * (0.85 + 0.3 * jitter.uniform());
        // The gap shrinks 3.5% per flick and floors at 6.8 ms. From 12.5 ms, 12.5·0.965^n reaches
        // 6.8 at about n = 17.
        gap = std::max(0.0068, gap * 0.965);
    }
    // The hiss of the cards sliding, and the two halves settling into one.
    auto bed = [](double u, double) { return std::pow(std::sin(M_PI * std::min(1.0, u / 0.3)), 2); };
    stereoBurst(b, 0.1, 0.02, 0.3, Biquad::BandPass, 2000, 3200, 0.6, bed, 0.11, 51);
    // The settle runs from 0.305 to 0.375 s, just inside the 0.38 s buffer.
    noiseBurst(b, 0.305, 0.07, Biquad::LowPass, 1800, 900, 0.8, decay(0.016, 0.002), 0.9, 0.0, 53);
    return finish(std::move(b), -7, 0.02);
}

Buffer up() {
    Buffer b(22050, 2, 0.14);
    // This equals the buffer's length, so u runs from 0 to just under 1 across its frames.
    const double length = 0.14;
    Noise l(71), r(72);
    Biquad fl, fr;
    for (size_t i = 0; i < b.frames(); ++i) {
        double t = double(i) / b.rate, u = t / length;
        // The band centre climbs a full decade, from 500 Hz toward 5000 Hz.
        double hz = 500 * std::pow(10.0, u);
        fl.set(Biquad::BandPass, b.rate, hz, 1.6);
        // The right filter sits 3% higher than the left, which widens the image.
        fr.set(Biquad::BandPass, b.rate, hz * 1.03, 1.6);
        // The envelope is zero at both ends. It peaks at u = 0.9/1.6 ≈ 0.56, where it is about
        // 0.87.
        double env = std::pow(u, 0.9) * std::pow(1 - u, 0.7) * 2.6;
        // The phase is 400t + 900t²/0.14, so the tone's frequency rises from 400 Hz to about 2200
        // Hz at the end.
        double glide = 0.08 * std::sin(TAU * (400 * t + 900 * t * u)) * env;
        // The pan runs from -0.45 to 0.45. At the start the left side is scaled by 1.45 and the
        // right by 0.55.
        double pan = -0.45 + 0.9 * u;
        b.addLR(i, (fl.run(l.next()) * env + glide) * (1 - pan) * 0.7, (fr.run(r.next()) * env + glide) * (1 + pan) * 0.7);
    }
    return finish(std::move(b), -10, 0.01);
}

Buffer err() {
    Buffer b(22050, 2, 0.11);
    // "Uh-uh": two low buzzy notes, the second lower.
    const double notes[2][3] = {{0.0, 0.046, 196}, {0.055, 0.052, 147}};
    for (const auto& n : notes) {
        // The phase and filter are fresh for each note, so the second note does not inherit the
        // first's state.
        double phase = 0;
        Biquad lp(Biquad::LowPass, b.rate, 950, 0.8);
        tone(b, n[0], n[1], [&](double t) {
            // d is the fraction of a cycle advanced per frame. 196 Hz at 22050 Hz gives about
            // 0.0089.
            double d = n[2] / b.rate;
            double v = lp.run(0.6 * square(phase, d) + 0.4 * saw(phase, d));
            phase = std::fmod(phase + d, 1.0);
            // The release begins 12 ms before the note's length runs out.
            return v * adsr(t, 0.004, 1.0, 1.0, n[1] - 0.012, 0.012);
        });
    }
    return finish(std::move(b), -8, 0.01);
}

Buffer buton() {
    // This clip is mono at 44100 Hz, unlike the other clips.
    Buffer b(44100, 1, 0.22);
    // A woody "tock": two damped partials and a short tick, in a small room.
    tone(b, 0.0, 0.15, [](double t) {
        double attack = std::min(1.0, t / 0.0004);
        // The second partial's phase is (640 − 800t)·t, so its frequency falls from 640 Hz by 1600
        // Hz per second.
        return attack * (std::sin(TAU * 1250 * t) * std::exp(-t / 0.010) +
                         0.6 * std::sin(TAU * (640 - 800 * t) * t) * std::exp(-t / 0.022));
    });
    noiseBurst(b, 0.0, 0.02, Biquad::HighPass, 3000, 3000, 0.7, decay(0.0015, 0.0002), 0.4, 0.0, 81);
    reverb(b, 0.08, 0.6, 0.4);
    return finish(std::move(b), -8, 0.04);
}

Buffer butonel() {
    Buffer b(44100, 1, 0.22);
    // A softer, higher "pip": a falling pop under a glassy tick.
    double phase = 0;
    tone(b, 0.0, 0.12, [&phase](double t) {
        // Phase is accumulated per sample, so the pitch glides from 900 Hz down to 500 Hz. The
        // divisor must match the buffer's 44100 Hz rate.
        phase += (500 + 400 * std::exp(-t / 0.006)) / 44100;
        double attack = std::min(1.0, t / 0.0006);
        return attack * (std::sin(TAU * phase) * std::exp(-t / 0.014) +
                         0.3 * std::sin(TAU * 2700 * t) * std::exp(-t / 0.006));
    });
    noiseBurst(b, 0.0, 0.03, Biquad::BandPass, 3800, 3800, 3.0, decay(0.003, 0.0002), 0.5, 0.0, 91);
    reverb(b, 0.06, 0.55, 0.4);
    return finish(std::move(b), -9, 0.04);
}

// ---- Tunes. Scores are written in beats; `at` turns a beat into seconds.

struct Tempo {
    double beat;  // seconds
    // At 140 beats a minute a beat is about 0.4286 s, so beat 5 falls at about 2.14 s.
    double at(double beats) const { return beats * beat; }
};

struct Part {
    // beat and length are in beats. pitch is a note number, and the ±12 shifts below move it by
    // 12.
    double beat, length, pitch;
};

Buffer intro() {
    Buffer b(22050, 2, 3.45);
    const Tempo tp{60.0 / 140};
    // F major: a rising call over F and B-flat, a turn through C7, home to F.
    const Part melody[] = {{0, 0.5, 72}, {0.5, 0.5, 77}, {1, 1, 81},     {2, 0.5, 82},  {2.5, 0.5, 81},
                           {3, 0.5, 79}, {3.5, 0.5, 77}, {4, 0.5, 76},   {4.5, 0.5, 79}, {5, 2.6, 77}};
    for (const Part& p : melody) {
        bell(b, {tp.at(p.beat), tp.at(p.length), p.pitch, 0.85, 0.1}, 1.1);
        epiano(b, {tp.at(p.beat), tp.at(p.length), p.pitch - 12, 0.35, -0.15});
    }
    // A harp rippling through the chords.
    const double harp[] = {53, 57, 60, 65, 58, 62, 65, 70, 60, 64};
    // Harp notes fall every half beat, panning from -0.4 to 0.32.
    for (int i = 0; i < 10; ++i) pluck(b, {tp.at(i * 0.5), tp.at(1.5), harp[i], 0.45, -0.4 + 0.08 * i}, 100 + i);
    const double home[] = {53, 57, 60, 65, 69, 72};
    // The home chord is strummed: each note starts 35 ms after the one before.
    for (int i = 0; i < 6; ++i) pluck(b, {tp.at(5) + i * 0.035, tp.at(3), home[i], 0.5, -0.3 + 0.12 * i}, 120 + i);
    const Part chords[] = {{0, 2, 53}, {0, 2, 57}, {0, 2, 60}, {2, 2, 53}, {2, 2, 58}, {2, 2, 62},
                           {4, 1, 52}, {4, 1, 55}, {4, 1, 58}, {4, 1, 60}, {5, 2.4, 53}, {5, 2.4, 57},
                           {5, 2.4, 60}, {5, 2.4, 65}};
    for (const Part& p : chords) pad(b, {tp.at(p.beat), tp.at(p.length), p.pitch, 0.5, 0.0});
    const Part low[] = {{0, 1.8, 41}, {2, 1.8, 34}, {4, 0.9, 36}, {5, 2.4, 29}, {5, 2.4, 41}};
    for (const Part& p : low) bass(b, {tp.at(p.beat), tp.at(p.length), p.pitch, 0.7, 0.0});
    shimmer(b, tp.at(5), 0.25, 1.6, 130);
    reverb(b, 0.25);
    return finish(std::move(b), -1.5, 0.4);
}

Buffer youwin() {
    Buffer b(22050, 2, 0.62);
    // Ta-ta-ta-taaa: a brass pickup into a C major chord.
    const double pickup[3][2] = {{0.0, 67}, {0.075, 72}, {0.15, 76}};
    // The three pickup notes are 75 ms apart and last 58 ms each.
    for (const auto& p : pickup) brass(b, {p[0], 0.058, p[1], 0.8, 0.0});
    const double chord[4] = {72, 76, 79, 84};
    // The chord lands at 0.225 s, one step after the third pickup, with its four notes spread from
    // -0.3 to 0.3.
    for (int i = 0; i < 4; ++i) brass(b, {0.225, 0.27, chord[i], 0.75, -0.3 + 0.2 * i});
    kick(b, 0.225, 0.6);
    shimmer(b, 0.225, 0.5, 0.39, 140);
    reverb(b, 0.15);
    return finish(std::move(b), -1.5, 0.08);
}

Buffer win1() {
    Buffer b(22050, 2, 5.63);
    const Tempo tp{60.0 / 128};
    // A bouncy tune in G, three bars: call, climb, and home.
    const Part melody[] = {{0, 0.5, 74}, {0.5, 0.5, 79}, {1, 0.5, 83},   {1.5, 0.5, 81}, {2, 0.5, 79},
                           {2.5, 0.5, 76}, {3, 1, 74},   {4, 0.5, 76},   {4.5, 0.5, 78}, {5, 0.5, 79},
                           {5.5, 0.5, 81}, {6, 0.5, 83}, {6.5, 0.5, 84}, {7, 0.5, 83},   {7.5, 0.5, 81},
                           {8, 0.5, 83}, {8.5, 0.5, 81}, {9, 2.6, 79}};
    for (const Part& p : melody) {
        bell(b, {tp.at(p.beat), tp.at(p.length) * 0.9, p.pitch, 0.8, 0.15}, 1.2);
        // Beats are multiples of 0.5, so 200 + beat·2 gives every note its own seed.
        pluck(b, {tp.at(p.beat), tp.at(p.length), p.pitch - 12, 0.35, -0.2}, 200 + uint64_t(p.beat * 2));
    }
    // Off-beat piano chords.
    const double chordAt[9][4] = {{55, 59, 62, 0}, {55, 59, 62, 0}, {55, 60, 64, 0}, {54, 57, 62, 0}, {55, 60, 64, 0},
                                  {54, 57, 62, 0}, {55, 59, 64, 0}, {54, 57, 62, 0}, {55, 59, 64, 0}};
    for (int beat = 0; beat < 9; ++beat)
        for (int k = 0; k < 3; ++k) epiano(b, {tp.at(beat + 0.5), tp.at(0.3), chordAt[beat][k], 0.5, 0.25});
    for (double p : {55.0, 59.0, 62.0, 67.0}) epiano(b, {tp.at(9), tp.at(2.5), p, 0.55, 0.2});
    const double bassLine[10] = {43, 50, 48, 50, 48, 50, 52, 50, 52, 43};
    for (int beat = 0; beat < 10; ++beat)
        bass(b, {tp.at(beat), tp.at(beat == 9 ? 2.6 : 0.8), bassLine[beat], 0.8, 0.0});
    for (int beat = 0; beat <= 9; ++beat) {
        // Kicks fall on even beats and on the last beat 9, which is louder. Claps take the odd
        // beats 1 to 7.
        if (beat % 2 == 0 || beat == 9) kick(b, tp.at(beat), beat == 9 ? 0.8 : 0.6);
        if (beat % 2 == 1 && beat < 9) clap(b, tp.at(beat), 0.35, 300 + beat);
    }
    // Eighteen hats on every half beat up to beat 8.5, louder on the off-beats.
    for (int e = 0; e < 18; ++e) hat(b, tp.at(e * 0.5), e % 2 ? 0.5 : 0.3, 0.3, 400 + e);
    // A harp sweep up into the last chord.
    const double sweep[] = {55, 59, 62, 67, 71, 74};
    for (int i = 0; i < 6; ++i) pluck(b, {tp.at(9) + i * 0.05, tp.at(2.4), sweep[i], 0.45, -0.4 + 0.16 * i}, 500 + i);
    shimmer(b, tp.at(9), 0.3, 1.8, 510);
    reverb(b, 0.2);
    return finish(std::move(b), -1.5, 0.5);
}

Buffer win2() {
    Buffer b(22050, 2, 2.90);
    const Tempo tp{60.0 / 186};
    // A little waltz in D: oom-pah-pah under a turning melody.
    const Part melody[] = {{0, 1, 74}, {1, 0.5, 78},   {1.5, 0.5, 81}, {2, 1, 86},     {3, 1, 85},
                           {4, 0.5, 83}, {4.5, 0.5, 81}, {5, 0.5, 79},   {5.5, 0.5, 76}, {6, 2.8, 74}};
    for (const Part& p : melody) bell(b, {tp.at(p.beat), tp.at(p.length), p.pitch, 0.85, 0.1}, 1.0);
    for (double p : {78.0, 81.0}) bell(b, {tp.at(6), tp.at(2.8), p, 0.5, -0.1}, 0.8);
    const double root[3] = {50, 45, 38};
    const double chord[3][4] = {{54, 57, 62, 0}, {55, 57, 61, 64}, {54, 57, 62, 66}};
    for (int bar = 0; bar < 3; ++bar) {
        pluck(b, {tp.at(bar * 3), tp.at(bar == 2 ? 2.8 : 0.9), root[bar], 0.8, 0.0}, 600 + bar, 0.994);
        // Bar 1's chord has four notes. Bar 0 uses three, leaving its trailing 0 unread.
        int notes = bar == 1 ? 4 : 3;
        // Bars 0 and 1 play the chord on beats 2 and 3 after the root. Bar 2 holds a pad instead.
        if (bar < 2)
            for (int beat = 1; beat <= 2; ++beat)
                for (int k = 0; k < notes; ++k)
                    epiano(b, {tp.at(bar * 3 + beat), tp.at(0.45), chord[bar][k], 0.45, 0.25});
        else
            for (int k = 0; k < 4; ++k) pad(b, {tp.at(6), tp.at(2.6), chord[2][k], 0.6, 0.0});
    }
    shimmer(b, tp.at(6), 0.3, 1.0, 620);
    reverb(b, 0.28);
    return finish(std::move(b), -1.5, 0.45);
}

Buffer win3() {
    Buffer b(22050, 2, 2.87);
    // The tempo comes from the clip's length: 8 beats in 2.87 s, so a beat is 0.35875 s.
    const Tempo tp{2.87 / 8};
    // Pulsing eighths in A: A, D, E, then a held A.
    const double chords[4][3] = {{57, 61, 64}, {57, 62, 66}, {56, 59, 64}, {57, 61, 64}};
    const double roots[4] = {45, 50, 40, 45};
    for (int e = 0; e < 12; ++e) {
        // Eighths 0–3 use chord 0, 4–7 chord 1 and 8–11 chord 2. The held chord below is written
        // out on its own.
        int c = e / 4;
        // On-beat eighths are louder (0.6) than off-beat ones (0.4).
        for (double p : chords[c]) epiano(b, {tp.at(e * 0.5), tp.at(0.3), p, e % 2 ? 0.4 : 0.6, 0.2});
        bass(b, {tp.at(e * 0.5), tp.at(0.35), roots[c], e % 2 ? 0.6 : 0.85, 0.0});
    }
    for (double p : {57.0, 61.0, 64.0, 69.0}) pad(b, {tp.at(6), tp.at(1.8), p, 0.7, 0.0});
    bass(b, {tp.at(6), tp.at(1.8), 33, 0.9, 0.0});
    const Part melody[] = {{0, 0.5, 76},   {0.5, 0.5, 81}, {1, 0.5, 85}, {1.5, 0.5, 88}, {2, 0.5, 86},
                           {2.5, 0.5, 85}, {3, 0.5, 83},   {3.5, 0.5, 81}, {4, 0.5, 83}, {4.5, 0.5, 85},
                           {5, 0.5, 86},   {5.5, 0.5, 83}, {6, 1.8, 81}};
    for (const Part& p : melody) {
        // The lead is cut to 85% of each note for separation, and a quiet bell doubles it an
        // octave up.
        squareLead(b, {tp.at(p.beat), tp.at(p.length) * 0.85, p.pitch, 0.8, -0.1});
        bell(b, {tp.at(p.beat), tp.at(p.length), p.pitch + 12, 0.25, 0.3}, 0.7);
    }
    for (int beat = 0; beat <= 6; ++beat) {
        kick(b, tp.at(beat), beat == 6 ? 0.85 : 0.65);
        if (beat % 2 == 1) clap(b, tp.at(beat), 0.4, 700 + beat);
        // Hats fall on the off-beats 0.5 to 5.5.
        if (beat < 6) hat(b, tp.at(beat + 0.5), 0.5, -0.3, 720 + beat);
    }
    shimmer(b, tp.at(6), 0.5, 0.9, 730);
    reverb(b, 0.18);
    return finish(std::move(b), -1.5, 0.4);
}

}  // namespace

const std::vector<ClipSpec>& all() {
    // The list is built once, on the first call. Each entry's rate, channels and seconds repeat
    // the Buffer its function builds.
    static const std::vector<ClipSpec> list = {
        {"intro", 22050, 2, 3.45, intro},   {"youwin", 22050, 2, 0.62, youwin},
        {"win1", 22050, 2, 5.63, win1},     {"win2", 22050, 2, 2.90, win2},
        {"win3", 22050, 2, 2.87, win3},     {"shuffle", 22050, 2, 0.38, shuffle},
        {"turn", 22050, 2, 0.06, turn},     {"fis", 22050, 2, 0.07, fis},
        {"fis2", 22050, 2, 0.04, fis2},     {"click_card", 22050, 2, 0.04, clickCard},
        {"up", 22050, 2, 0.14, up},         {"err", 22050, 2, 0.11, err},
        {"Buton", 44100, 1, 0.22, buton},   {"butonel", 44100, 1, 0.22, butonel},
    };
    return list;
}

}  // namespace clips
