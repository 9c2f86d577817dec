// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/synth.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace synth {

// ---- Buffer

Buffer::Buffer(int rate_, int channels_, double seconds) : rate(rate_), channels(channels_) {
    // The length is rounded to the nearest whole frame, so 0.5 s at 22050 Hz gives exactly 11025
    // frames. Samples start at silence, and ch[1] is sized only when the buffer is stereo.
    size_t n = size_t(std::lround(seconds * rate));
    ch[0].assign(n, 0.0f);
    if (channels == 2) ch[1].assign(n, 0.0f);
}

void Buffer::add(size_t i, double v, double pan) {
    // Writes past the end are dropped, so an instrument can render a note whose tail runs beyond
    // the clip.
    if (i >= frames()) return;
    if (channels == 1) {
        ch[0][i] += float(v);
        return;
    }
    // The angle goes from 0 at pan -1 (all left) through π/4 at the centre to π/2 at +1 (all
    // right). Multiplying by √2 gives gain 1 on each side at the centre, which matches addLR. It
    // also keeps cos² + sin² and so total power constant across pan positions.
    double a = (std::clamp(pan, -1.0, 1.0) + 1) * M_PI / 4;
    ch[0][i] += float(v * std::cos(a) * M_SQRT2);
    ch[1][i] += float(v * std::sin(a) * M_SQRT2);
}

void Buffer::mix(const Buffer& other, double gain) {
    // Only the overlapping frames are mixed. A mono source feeds the same value to both sides, and
    // addLR averages them back if this buffer is mono.
    for (size_t i = 0; i < std::min(frames(), other.frames()); ++i) {
        double l = other.ch[0][i], r = other.channels == 2 ? other.ch[1][i] : l;
        addLR(i, l * gain, r * gain);
    }
}

// Gives the largest absolute sample over all channels, or 0 for silence or an empty buffer.
double Buffer::peak() const {
    double p = 0;
    for (int c = 0; c < channels; ++c)
        for (float v : ch[c]) p = std::max(p, double(std::fabs(v)));
    return p;
}

void Buffer::scale(double gain) {
    for (int c = 0; c < channels; ++c)
        for (float& v : ch[c]) v = float(v * gain);
}

void Buffer::fadeEdges(double inSeconds, double outSeconds) {
    // Fade lengths are truncated to whole frames: 0.01 s at 22050 Hz is 220 frames. A raised
    // cosine goes from 0 at the outermost frame towards 1, so the first and last samples become 0.
    // A zero length leaves that end untouched.
    size_t n = frames(), in = size_t(inSeconds * rate), out = size_t(outSeconds * rate);
    for (int c = 0; c < channels; ++c) {
        for (size_t i = 0; i < in && i < n; ++i) ch[c][i] *= float(0.5 - 0.5 * std::cos(M_PI * double(i) / in));
        for (size_t i = 0; i < out && i < n; ++i) ch[c][n - 1 - i] *= float(0.5 - 0.5 * std::cos(M_PI * double(i) / out));
    }
}

void Buffer::normalise(double dbfs) {
    double p = peak();
    // A silent buffer is left as it is rather than dividing by zero. For example, a peak of 0.5 at
    // -6 dBFS gives a gain of 10^(-0.3)/0.5 ≈ 1.002, which puts the peak at about 0.501.
    if (p > 0) scale(std::pow(10.0, dbfs / 20) / p);
}

void Buffer::highPass(double hz) {
    for (int c = 0; c < channels; ++c) {
        // Each channel gets a fresh filter so the left channel's history never feeds the right. A
        // Q of 1/√2 gives a flat passband.
        Biquad f(Biquad::HighPass, rate, hz, M_SQRT1_2);
        for (float& v : ch[c]) v = float(f.run(v));
    }
}

// ---- WAVE output

namespace {

// RIFF fields are little-endian: low byte first. put32 writes the low 16 bits, then the high 16
// bits.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
// Copies exactly four characters with no terminator, matching RIFF's four-byte chunk IDs.
void putTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

void writeWav(const std::string& path, const Buffer& b) {
    const uint32_t dataBytes = uint32_t(b.frames() * b.channels * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size counts everything after this field: 4 bytes of "WAVE", 24 bytes of fmt chunk
    // and 8 bytes of data header (36 in all), plus the samples.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    // The fmt body is 16 bytes: format, channels, rate, byte rate, block align and bits per
    // sample, in that order.
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, uint32_t(b.channels));
    put32(out, uint32_t(b.rate));
    // Both values follow from 16-bit samples: 44100 Hz stereo gives 176400 bytes per second and 4
    // bytes per frame.
    put32(out, uint32_t(b.rate * b.channels * 2));
    put16(out, uint32_t(b.channels * 2));
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    // Samples are interleaved frame by frame, left before right.
    for (size_t i = 0; i < b.frames(); ++i)
        for (int c = 0; c < b.channels; ++c) {
            // Clamping first keeps loud samples from wrapping around. ±1.0 maps to ±32767, so
            // -32768 is never written.
            long v = std::lround(std::clamp(double(b.ch[c][i]), -1.0, 1.0) * 32767);
            put16(out, uint32_t(int16_t(v)) & 0xFFFF);
        }
    // The whole file is built in memory first. A failed open or a short write throws, and the
    // unique_ptr closes the file on both paths.
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f || std::fwrite(out.data(), 1, out.size(), f.get()) != out.size())
        throw std::runtime_error("cannot write " + path);
}

// ---- Building blocks

double Noise::next() {
    // One xorshift step per call, so two generators with the same seed give the same sequence.
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    // The top 53 bits are scaled into [0, 2) and shifted down by 1, giving a value in [-1, 1).
    return double(s_ >> 11) * (2.0 / 9007199254740992.0) - 1.0;
}

void Biquad::set(Kind kind, double rate, double hz, double q, double gainDb) {
    // The cutoff is clamped to between 10 Hz and 0.45 × rate, which keeps the coefficients away
    // from 0 Hz and half the sample rate. At 22050 Hz, a request for 12000 Hz becomes 9922.5 Hz.
    hz = std::clamp(hz, 10.0, rate * 0.45);
    double w0 = TAU * hz / rate, cw = std::cos(w0), alpha = std::sin(w0) / (2 * q);
    double b0, b1, b2, a0, a1, a2;
    switch (kind) {
    case LowPass:
        b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
        break;
    case HighPass:
        b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
        break;
    case BandPass:
        b0 = alpha, b1 = 0, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
        break;
    // Peak uses the peaking-EQ form. Here A is the amplitude ratio from gainDb/40, which boosts or
    // cuts around hz.
    default: {
        double A = std::pow(10.0, gainDb / 40);
        b0 = 1 + alpha * A, b1 = -2 * cw, b2 = 1 - alpha * A, a0 = 1 + alpha / A, a1 = -2 * cw, a2 = 1 - alpha / A;
        break;
    }
    }
    // Dividing by a0 lets run() leave out the a0 term. set() keeps the past samples, so brass and
    // bass can move the cutoff every frame without restarting the filter.
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
}

double Biquad::run(double x) {
    // Direct form I, using the last two inputs and outputs. A default-constructed filter has b0 =
    // 1 and passes input unchanged.
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
}

double adsr(double t, double attack, double decay, double sustain, double hold, double release) {
    // held(u) is the level if the note were never released: 0 before the start, a raised-cosine
    // rise to 1 over attack, then an exponential fall towards sustain with time constant decay.
    auto held = [&](double u) {
        if (u < 0) return 0.0;
        if (u < attack) return 0.5 - 0.5 * std::cos(M_PI * u / attack);
        return sustain + (1 - sustain) * std::exp(-(u - attack) / decay);
    };
    // The release starts from the level reached at hold, not from sustain, so a note cut off
    // during its attack releases from wherever it was. The cosine tail reaches 0 exactly release
    // seconds later.
    if (t < hold) return held(t);
    double r = t - hold;
    if (r >= release) return 0.0;
    return held(hold) * (0.5 + 0.5 * std::cos(M_PI * r / release));
}

namespace {

// t is the phase in [0, 1) and dt the phase step per frame. Within one step after the wrap it
// returns 2t − t² − 1 (t rescaled to [0, 1)). Within one step before the wrap it returns t² + 2t +
// 1 (t rescaled to [-1, 0)). Anywhere else it returns 0.
double blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// Runs body(i, t) for every frame of a note from start for `seconds`.
template <class F>
void render(Buffer& b, double start, double seconds, F&& body) {
    // The note start is clamped at 0 and truncated to a frame. Frames past the buffer end are
    // skipped, so a late note is cut short. body receives t counted from the note's own start.
    size_t first = size_t(std::max(0.0, start) * b.rate);
    size_t count = size_t(seconds * b.rate);
    for (size_t k = 0; k < count && first + k < b.frames(); ++k) body(first + k, double(k) / b.rate);
}

}  // namespace

// The plain ramp from -1 to 1 drops at the wrap; subtracting blep rounds that drop off over one
// step.
double saw(double phase, double dphase) { return 2 * phase - 1 - blep(phase, dphase); }

double square(double phase, double dphase) {
    // A rising edge at phase 0 adds a blep. The falling edge at 0.5 subtracts one, evaluated at
    // the phase moved by half a period.
    return (phase < 0.5 ? 1.0 : -1.0) + blep(phase, dphase) - blep(std::fmod(phase + 0.5, 1.0), dphase);
}

// ---- Instruments

void bell(Buffer& b, const Note& n, double brightness) {
    // tau shortens as pitch rises: 0.9 s at 440 Hz, and about 0.73 s at 880 Hz (0.9 × 0.5^0.3).
    const double f = midiHz(n.pitch), tau = 0.9 * std::pow(440.0 / f, 0.3);
    const double release = 0.3;
    render(b, n.start, n.length + release, [&](size_t i, double t) {
        double env = adsr(t, 0.002, tau, 0.0, n.length, release);
        // The FM index decays with a 0.16 s time constant, so the attack is bright and the tone
        // then grows purer. The non-integer ratio of 3.5 makes partials that are not harmonics of
        // f.
        double index = 1.3 * brightness * std::exp(-t / 0.16);
        double v = std::sin(TAU * f * t + index * std::sin(TAU * 3.5 * f * t));
        v += 0.18 * std::sin(TAU * 2 * f * t) * std::exp(-t / 0.25);
        b.add(i, v * env * n.velocity * 0.5, n.pan);
    });
}

void epiano(Buffer& b, const Note& n) {
    const double f = midiHz(n.pitch), release = 0.15;
    render(b, n.start, n.length + release, [&](size_t i, double t) {
        double env = adsr(t, 0.003, 1.1, 0.0, n.length, release);
        // Velocity raises the starting index from 0.6 up to 1.7, so harder notes are brighter. The
        // 7× tine term fades with a time constant of about 40 ms.
        double index = (0.6 + 1.1 * n.velocity) * std::exp(-t / 0.45);
        double tine = 0.5 * std::exp(-t / 0.04) * std::sin(TAU * 7 * f * t);
        double v = std::sin(TAU * f * t + index * std::sin(TAU * f * t) + tine);
        b.add(i, v * env * n.velocity * 0.45, n.pan);
    });
}

void pluck(Buffer& b, const Note& n, uint64_t seed, double damping) {
    // The loop length is one period in samples: at 22050 Hz, 440 Hz gives 50.11 samples and a
    // delay of 49.61.
    const double period = b.rate / midiHz(n.pitch);
    const double delay = period - 0.5;  // the two-point average adds half a sample
    std::vector<double> y;
    const double release = 0.08, total = n.length + release;
    y.reserve(size_t(total * b.rate) + 1);
    Noise noise(seed);
    Biquad tone(Biquad::LowPass, b.rate, std::min(7000.0, midiHz(n.pitch) * 8), 0.7);
    // Returns the output k samples back, linearly interpolated between stored samples, or 0 while
    // the history is still shorter than k. The fractional read keeps the pitch from snapping to
    // whole samples.
    auto past = [&y](double k) {
        double pos = double(y.size()) - k;
        if (pos < 0) return 0.0;
        size_t i0 = size_t(pos);
        double frac = pos - i0;
        double a = y[i0], c = i0 + 1 < y.size() ? y[i0 + 1] : a;
        return a + (c - a) * frac;
    };
    render(b, n.start, total, [&](size_t i, double t) {
        // Low-passed noise excites the loop for the first period only. After that the loop feeds
        // on itself, and a damping below 1 loses energy on every pass.
        double excite = t * b.rate < period ? tone.run(noise.next()) : 0.0;
        double v = excite + damping * 0.5 * (past(delay) + past(delay + 1));
        y.push_back(v);
        // A decay of 1e9 with sustain 1 keeps the envelope flat until release, leaving the decay
        // to the loop's own losses.
        double env = adsr(t, 0.001, 1e9, 1.0, n.length, release);
        b.add(i, v * env * n.velocity * 0.6, n.pan);
    });
}

void pad(Buffer& b, const Note& n) {
    const double f = midiHz(n.pitch), release = 0.4;
    // The detune values are in semitones (±7 cents). Different starting phases keep the three saws
    // from lining up.
    const double detune[3] = {-0.07, 0.0, 0.07};
    double phase[3] = {0.1, 0.5, 0.8};
    Biquad lp(Biquad::LowPass, b.rate, 1700, 0.7);
    render(b, n.start, n.length + release, [&](size_t i, double t) {
        double v = 0;
        for (int k = 0; k < 3; ++k) {
            double fk = f * std::pow(2.0, detune[k] / 12), d = fk / b.rate;
            v += saw(phase[k], d);
            phase[k] = std::fmod(phase[k] + d, 1.0);
        }
        double env = adsr(t, 0.09, 1.0, 1.0, n.length, release);
        // Dividing by 3 keeps the sum of three saws near [-1, 1] before the 1700 Hz low-pass.
        b.add(i, lp.run(v / 3) * env * n.velocity * 0.3, n.pan);
    });
}

void brass(Buffer& b, const Note& n) {
    const double f = midiHz(n.pitch), release = 0.09;
    double phase[2] = {0.0, 0.37};
    Biquad lp;
    render(b, n.start, n.length + release, [&](size_t i, double t) {
        // Vibrato of ±0.4 % at 5.5 Hz starts only after 0.15 s.
        double vib = t > 0.15 ? 1 + 0.004 * std::sin(TAU * 5.5 * t) : 1.0;
        double v = 0;
        for (int k = 0; k < 2; ++k) {
            double fk = f * vib * (k ? 1.0023 : 0.9977), d = fk / b.rate;
            v += saw(phase[k], d);
            phase[k] = std::fmod(phase[k] + d, 1.0);
        }
        // A second envelope drives the cutoff: 3700 Hz at the attack peak, 500 + 3200 × 0.45 =
        // 1940 Hz on sustain, and down to 500 Hz by the end of the release.
        double filt = adsr(t, 0.03, 0.15, 0.45, n.length, release);
        lp.set(Biquad::LowPass, b.rate, 500 + 3200 * filt, 0.9);
        double env = adsr(t, 0.018, 0.3, 0.85, n.length, release);
        b.add(i, lp.run(v / 2) * env * n.velocity * 0.5, n.pan);
    });
}

void bass(Buffer& b, const Note& n) {
    const double f = midiHz(n.pitch), release = 0.07;
    double phase = 0;
    Biquad lp;
    render(b, n.start, n.length + release, [&](size_t i, double t) {
        double d = f / b.rate;
        // The cutoff falls from 1950 Hz at the onset towards 450 Hz with a 60 ms time constant.
        // The plain sine keeps a steady fundamental underneath.
        lp.set(Biquad::LowPass, b.rate, 450 + 1500 * std::exp(-t / 0.06), 0.8);
        double v = 0.7 * std::sin(TAU * phase) + 0.4 * lp.run(saw(phase, d));
        phase = std::fmod(phase + d, 1.0);
        double env = adsr(t, 0.004, 0.35, 0.55, n.length, release);
        b.add(i, v * env * n.velocity * 0.55, n.pan);
    });
}

void squareLead(Buffer& b, const Note& n) {
    const double f = midiHz(n.pitch), release = 0.06;
    double phase = 0;
    Biquad lp(Biquad::LowPass, b.rate, 2600, 0.7);
    render(b, n.start, n.length + release, [&](size_t i, double t) {
        // The vibrato depth ramps in over 0.2 s (t × 5 reaches 1), then holds at ±0.3 % at 6 Hz.
        double vib = 1 + 0.003 * std::sin(TAU * 6 * t) * std::min(1.0, t * 5);
        double d = f * vib / b.rate;
        double v = lp.run(0.6 * square(phase, d) + 0.4 * saw(phase, d));
        phase = std::fmod(phase + d, 1.0);
        double env = adsr(t, 0.005, 0.2, 0.7, n.length, release);
        b.add(i, v * env * n.velocity * 0.3, n.pan);
    });
}

void kick(Buffer& b, double start, double velocity) {
    double phase = 0;
    // The fixed seed gives every kick the same click.
    Noise click(7);
    Biquad lp(Biquad::LowPass, b.rate, 3000, 0.7);
    render(b, start, 0.35, [&](size_t i, double t) {
        // The pitch falls from 141 Hz towards 46 Hz with a 28 ms time constant. The phase is
        // accumulated rather than taken as f × t, which keeps the wave continuous while f sweeps.
        double f = 46 + 95 * std::exp(-t / 0.028);
        phase += f / b.rate;
        // A 2 ms linear ramp avoids a step at the onset.
        double body = std::sin(TAU * phase) * std::exp(-t / 0.15) * (t < 0.002 ? t / 0.002 : 1.0);
        double c = lp.run(click.next()) * std::exp(-t / 0.003) * 0.4;
        b.add(i, (body + c) * velocity * 0.8, 0.0);
    });
}

void hat(Buffer& b, double start, double velocity, double pan, uint64_t seed) {
    Noise noise(seed);
    Biquad hp(Biquad::HighPass, b.rate, 6500, 0.7);
    render(b, start, 0.12, [&](size_t i, double t) {
        double env = std::exp(-t / 0.025) * std::min(1.0, t / 0.0008);
        b.add(i, hp.run(noise.next()) * env * velocity * 0.35, pan);
    });
}

void clap(Buffer& b, double start, double velocity, uint64_t seed) {
    Noise noise(seed);
    Biquad bp(Biquad::BandPass, b.rate, 1400, 1.1);
    render(b, start, 0.25, [&](size_t i, double t) {
        double env = 0;
        // Three bursts 11 ms apart: those at 0 and 0.011 decay in 6 ms, and the one at 0.022 gets
        // a 75 ms tail. At each frame the loudest burst wins.
        for (double burst : {0.0, 0.011, 0.022}) {
            double u = t - burst;
            if (u >= 0) env = std::max(env, std::exp(-u / (burst < 0.02 ? 0.006 : 0.075)) * std::min(1.0, u / 0.0008));
        }
        b.add(i, bp.run(noise.next()) * env * velocity * 0.9, 0.0);
    });
}

void shimmer(Buffer& b, double start, double velocity, double length, uint64_t seed) {
    // Seeds seed and seed + 1 make the two sides differ. In a mono buffer, addLR takes their mean.
    Noise l(seed), r(seed + 1);
    Biquad hl(Biquad::HighPass, b.rate, 5200, 0.7), hr(Biquad::HighPass, b.rate, 5200, 0.7);
    render(b, start, length, [&](size_t i, double t) {
        // The decay time constant is length/3.5: for a 0.7 s length it is 0.2 s, so the level is
        // about 3 % (e^-3.5) at the end.
        double env = std::min(1.0, t / 0.004) * std::exp(-t / (length / 3.5));
        b.addLR(i, hl.run(l.next()) * env * velocity * 0.3, hr.run(r.next()) * env * velocity * 0.3);
    });
}

// ---- Reverb

namespace {

class Comb {
public:
    Comb(size_t n, double feedback, double damp) : buf_(n, 0.0), fb_(feedback), damp_(damp) {}
    // A feedback comb with a one-pole low-pass in the loop. A damp nearer 1 darkens each repeat
    // more, and the buffer length sets the echo spacing.
    double run(double x) {
        double out = buf_[i_];
        store_ = out * (1 - damp_) + store_ * damp_;
        buf_[i_] = x + store_ * fb_;
        i_ = (i_ + 1) % buf_.size();
        return out;
    }

private:
    std::vector<double> buf_;
    double fb_, damp_, store_ = 0;
    size_t i_ = 0;
};

class AllPass {
public:
    explicit AllPass(size_t n) : buf_(n, 0.0) {}
    // Fixed gain 0.5. Each all-pass smears the summed comb echoes into a denser tail.
    double run(double x) {
        double b = buf_[i_];
        double out = b - x;
        buf_[i_] = x + b * 0.5;
        i_ = (i_ + 1) % buf_.size();
        return out;
    }

private:
    std::vector<double> buf_;
    size_t i_ = 0;
};

}  // namespace

void reverb(Buffer& b, double wet, double roomSize, double damping) {
    const size_t combs[4] = {1116, 1188, 1277, 1356}, allpasses[2] = {556, 441};
    // The delay lengths are counted at 44100 Hz, and k rescales them to the buffer's rate: at
    // 22050 Hz, 1116 becomes 558.
    const double k = b.rate / 44100.0;
    // The mono input is captured before any channel changes. Otherwise the second channel's reverb
    // would read samples that already hold the first channel's tail.
    std::vector<float> in(b.frames());
    for (size_t i = 0; i < b.frames(); ++i)
        in[i] = b.channels == 2 ? (b.ch[0][i] + b.ch[1][i]) / 2 : b.ch[0][i];
    for (int c = 0; c < b.channels; ++c) {
        // The right side's delays are 23 samples longer (before scaling) so the two tails differ.
        const size_t spread = c ? 23 : 0;
        std::vector<Comb> cs;
        for (size_t n : combs) cs.emplace_back(size_t((n + spread) * k), roomSize, damping);
        std::vector<AllPass> as;
        for (size_t n : allpasses) as.emplace_back(size_t((n + spread) * k));
        for (size_t i = 0; i < b.frames(); ++i) {
            // The input is cut to 0.06 and the tail scaled by wet × 4, then added on top of the
            // dry signal.
            double x = in[i] * 0.06, sum = 0;
            for (Comb& comb : cs) sum += comb.run(x);
            for (AllPass& ap : as) sum = ap.run(sum);
            b.ch[c][i] += float(sum * wet * 4);
        }
    }
}

}  // namespace synth
