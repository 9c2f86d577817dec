// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small synthesizer for the game's clips: stereo float buffers, a few instruments (FM bells and
// electric piano, plucked strings, pads, brass, bass, drums), shaped noise for the card sounds,
// filters, a room reverb, and 16-bit RIFF WAVE output.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr double TAU = 2 * M_PI;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
inline double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12); }

// A clip being built: one or two channels of samples in [-1, 1] at a fixed rate and length.
struct Buffer {
    Buffer(int rate, int channels, double seconds);
    int rate;
    int channels;
    std::vector<float> ch[2];  // ch[1] is empty for mono
    size_t frames() const { return ch[0].size(); }
    double seconds() const { return double(frames()) / rate; }

    // Adds a sample at frame i with equal-power panning (pan -1 left .. +1 right; mono ignores it).
    void add(size_t i, double v, double pan = 0);
    // Adds a left and a right sample at frame i (mono takes their mean).
    void addLR(size_t i, double l, double r) {
        if (i >= frames()) return;
        ch[0][i] += float(channels == 1 ? (l + r) / 2 : l);
        if (channels == 2) ch[1][i] += float(r);
    }
    void mix(const Buffer& other, double gain);
    double peak() const;
    void scale(double gain);
    // Smooth fades at both ends so the clip starts and stops without a click.
    void fadeEdges(double inSeconds, double outSeconds);
    // Scales so the highest sample is at `dbfs` (for example -1.5).
    void normalise(double dbfs);
    // Removes DC and rumble below ~25 Hz.
    void highPass(double hz);
};

// Writes 16-bit PCM RIFF WAVE. Throws std::runtime_error on failure.
void writeWav(const std::string& path, const Buffer& b);

// Deterministic white noise.
class Noise {
public:
    explicit Noise(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double next();  // [-1, 1)
    double uniform() { return (next() + 1) / 2; }

private:
    uint64_t s_;
};

// RBJ biquad filters.
class Biquad {
public:
    enum Kind { LowPass, HighPass, BandPass, Peak };
    Biquad() = default;
    Biquad(Kind kind, double rate, double hz, double q, double gainDb = 0) { set(kind, rate, hz, q, gainDb); }
    void set(Kind kind, double rate, double hz, double q, double gainDb = 0);
    double run(double x);

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Attack-decay-sustain-release envelope with smooth (raised-cosine) attack; `hold` is how long
// the note is held before its release starts.
double adsr(double t, double attack, double decay, double sustain, double hold, double release);

// Band-limited sawtooth and square (polyBLEP), phase in [0, 1).
double saw(double phase, double dphase);
double square(double phase, double dphase);

// Instruments: each adds one note into the buffer starting at `start` seconds.
struct Note {
    double start, length;  // seconds
    double pitch;          // MIDI note number
    double velocity;       // 0..1
    double pan;            // -1..1
};
void bell(Buffer& b, const Note& n, double brightness = 1.0);    // FM bell / celesta
void epiano(Buffer& b, const Note& n);                           // FM electric piano
void pluck(Buffer& b, const Note& n, uint64_t seed, double damping = 0.996);  // plucked string
void pad(Buffer& b, const Note& n);                              // soft detuned-saw pad
void brass(Buffer& b, const Note& n);                            // brass section
void bass(Buffer& b, const Note& n);                             // round electric bass
void squareLead(Buffer& b, const Note& n);                       // square-wave lead
void kick(Buffer& b, double start, double velocity);
void hat(Buffer& b, double start, double velocity, double pan, uint64_t seed);
void clap(Buffer& b, double start, double velocity, uint64_t seed);
void shimmer(Buffer& b, double start, double velocity, double length, uint64_t seed);

// Room reverb (parallel combs into all-passes, slightly different per side), mixed in at `wet`.
void reverb(Buffer& b, double wet, double roomSize = 0.78, double damping = 0.3);

}  // namespace synth
