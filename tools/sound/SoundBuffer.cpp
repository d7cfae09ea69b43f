/*
 * Mixes synthesised voices into one float buffer and converts the result to 16-bit samples. Add
 * runs a tone sample by sample through oscillator, drive, low-pass, high-pass and envelope, then
 * sums it onto what the buffer already holds, so overlapping tones may pass full scale.
 * FinishEffect or Normalize therefore belongs after the last Add and before ToPcm16, which clips.
 */
#include "tools/sound/SoundBuffer.h"

#include <algorithm>
#include <cmath>

namespace zv::sound {

namespace {

constexpr double TWO_PI = 6.283185307179586;

// Band-limits the steps of square and saw waves, which would otherwise alias into
// a harsh fizz at high pitches.
double PolyBlep(double t, double dt) {
    // t is the phase since the step and dt the phase per sample, so only the samples next to the
    // step change. At t = 0 the result is -1, which lifts a saw from -1 to its midpoint 0. With dt
    // 0 neither branch runs, so nothing divides by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double OnePoleCoefficient(double hz) {
    return 1.0 - std::exp(-TWO_PI * std::min(hz, SAMPLE_RATE * 0.45) / SAMPLE_RATE);
}

} // namespace

// Holds at least one sample even for zero seconds, so the modulo by size in Add never divides by
// zero.
SoundBuffer::SoundBuffer(float seconds, bool wrap)
    : m_Samples(static_cast<std::size_t>(std::max(1L, std::lround(seconds * SAMPLE_RATE))), 0.0f),
      m_Wrap(wrap) {}

void SoundBuffer::Add(const Tone& tone, SoundRng& rng) {
    const long frames = std::lround(tone.seconds * SAMPLE_RATE);
    const long start = std::lround(tone.at * SAMPLE_RATE);
    const long size = static_cast<long>(m_Samples.size());
    if (frames <= 0 || (!m_Wrap && start >= size)) {
        return;
    }
    // Stays below frames so that the decay is at least one sample long and its division is valid.
    const long attack = std::min(frames - 1, std::lround(tone.attack * SAMPLE_RATE));
    // The log of the ratio makes the glide even in pitch: 440 to 880 Hz passes 622 Hz halfway, not
    // 660.
    const double glide = tone.endHz > 0.0f && tone.startHz > 0.0f ? std::log(tone.endHz / tone.startHz) : 0.0;
    const double cutoffGlide = tone.lowpassHz > 0.0f && tone.lowpassEndHz > 0.0f
                                   ? std::log(tone.lowpassEndHz / tone.lowpassHz)
                                   : 0.0;
    // Dividing by this keeps a full-scale input at full scale: with drive 1, 1.0 stays 1.0 while
    // 0.5 rises to about 0.79.
    const double driveNorm = tone.drive > 0.0f ? std::tanh(1.0 + tone.drive) : 1.0;
    const double highpassA = tone.highpassHz > 0.0f ? OnePoleCoefficient(tone.highpassHz) : 0.0;

    double phase = 0.0;
    // Drawn for every wave, not just noise, so changing a tone's wave to or from a pitched one
    // keeps this draw in place for later tones.
    double hold = rng.Signed();
    double low1 = 0.0, low2 = 0.0, highLow = 0.0;
    for (long i = 0; i < frames; ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(frames);
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        double hz = tone.startHz * std::exp(glide * u);
        if (tone.vibratoHz > 0.0f) {
            hz *= std::exp2(tone.vibratoSemitones / 12.0 * std::sin(TWO_PI * tone.vibratoHz * t));
        }
        const double dt = std::clamp(hz / SAMPLE_RATE, 0.0, 0.5);
        phase += dt;
        const bool wrapped = phase >= 1.0;
        phase -= std::floor(phase);

        double s = 0.0;
        switch (tone.wave) {
        case Wave::Sine:
            s = std::sin(TWO_PI * phase);
            break;
        case Wave::Triangle:
            s = 1.0 - 4.0 * std::abs(phase - 0.5);
            break;
        case Wave::Saw:
            s = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
            break;
        case Wave::Square: {
            const double duty = std::clamp(static_cast<double>(tone.duty), 0.05, 0.95);
            // The second correction belongs to the falling edge: the shifted phase is 0 where
            // phase equals duty.
            s = (phase < duty ? 1.0 : -1.0) + PolyBlep(phase, dt) -
                PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
            break;
        }
        case Wave::Noise:
            // Without a pitch each sample is a fresh draw; otherwise the value is held until the
            // phase wraps.
            if (hz <= 0.0 || wrapped) {
                hold = rng.Signed();
            }
            s = hold;
            break;
        }
        if (tone.drive > 0.0f) {
            s = std::tanh(s * (1.0 + tone.drive)) / driveNorm;
        }
        if (tone.lowpassHz > 0.0f) {
            const double a = OnePoleCoefficient(tone.lowpassHz * std::exp(cutoffGlide * u));
            low1 += a * (s - low1);
            low2 += a * (low1 - low2);
            s = low2;
        }
        if (highpassA > 0.0) {
            highLow += highpassA * (s - highLow);
            s -= highLow;
        }
        double env;
        if (i < attack) {
            env = static_cast<double>(i) / static_cast<double>(attack);
        } else {
            // Runs from 0 at the end of the attack towards 1; with curve 2 the level halfway is
            // 0.25.
            const double r = static_cast<double>(i - attack) / static_cast<double>(frames - attack);
            env = std::pow(1.0 - r, static_cast<double>(tone.curve));
        }
        long index = start + i;
        if (m_Wrap) {
            index %= size;
        } else if (index >= size) {
            break;
        }
        m_Samples[static_cast<std::size_t>(index)] += static_cast<float>(s * env * tone.volume);
    }
}

void SoundBuffer::FinishEffect(float peak) {
    // A 20 Hz high-pass takes out the offset that filtered noise and drive leave.
    const double a = OnePoleCoefficient(20.0);
    double low = 0.0;
    for (float& s : m_Samples) {
        low += a * (s - low);
        s = static_cast<float>(s - low);
    }
    // 220 samples, about 5 ms, or the whole buffer if shorter. The loop counts back from the end,
    // so the last sample becomes exactly 0.
    const std::size_t fade = std::min<std::size_t>(m_Samples.size(), SAMPLE_RATE / 200);
    for (std::size_t i = 0; i < fade; ++i) {
        m_Samples[m_Samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    // Comes last because the filter and the fade both change the peak.
    Normalize(peak);
}

void SoundBuffer::Normalize(float peak) {
    const float loudest = Peak();
    // Silence has no peak to scale by.
    if (loudest <= 0.0f) {
        return;
    }
    const float gain = peak / loudest;
    for (float& s : m_Samples) {
        s *= gain;
    }
}

float SoundBuffer::Peak() const {
    float loudest = 0.0f;
    for (float s : m_Samples) {
        loudest = std::max(loudest, std::abs(s));
    }
    return loudest;
}

std::vector<std::int16_t> SoundBuffer::ToPcm16() const {
    std::vector<std::int16_t> pcm(m_Samples.size());
    for (std::size_t i = 0; i < m_Samples.size(); ++i) {
        // Clamping first keeps the product within 16 bits; -1 and 1 map to -32767 and 32767.
        const float s = std::clamp(m_Samples[i], -1.0f, 1.0f);
        pcm[i] = static_cast<std::int16_t>(std::lrint(s * 32767.0f));
    }
    return pcm;
}

} // namespace zv::sound
