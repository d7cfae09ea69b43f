#pragma once
#include <cstdint>
#include <vector>

#include "tools/sound/SoundRng.h"

namespace zv::sound {

constexpr int SAMPLE_RATE = 44100;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One voice: an oscillator (or noise) with an optional exponential pitch glide, a
// soft drive, a swept 12 dB low-pass, a 6 dB high-pass and an attack/decay envelope
// that always ends at zero, so a tone never clicks when it stops.
struct Tone {
    Wave wave = Wave::Sine;
    float at = 0.0f;      // start, in seconds into the buffer
    float seconds = 0.1f; // length
    float startHz = 440.0f;
    float endHz = 0.0f; // 0: no glide. For noise the pitch is its sample-and-hold rate (0: white)
    float volume = 1.0f;
    float duty = 0.5f; // square only
    float attack = 0.003f;
    float curve = 2.0f;        // decay after the attack: 1 linear, larger is more percussive, below 1 held
    float lowpassHz = 0.0f;    // 0: open
    float lowpassEndHz = 0.0f; // 0: the cutoff stays put
    float highpassHz = 0.0f;   // 0: open
    float vibratoHz = 0.0f;
    float vibratoSemitones = 0.0f;
    float drive = 0.0f; // soft clipping before the filters, 0 clean
};

// A mono float buffer at SAMPLE_RATE that tones are mixed into. A wrapping buffer
// folds whatever runs past its end back onto its start: a loop rendered that way
// has no seam.
class SoundBuffer {
public:
    explicit SoundBuffer(float seconds, bool wrap = false);

    void Add(const Tone& tone, SoundRng& rng);

    // Effects: removes any DC offset, fades the last few milliseconds and scales the
    // loudest sample to `peak` (of full scale).
    void FinishEffect(float peak);
    // Scales the loudest sample to `peak`; nothing else, so loops stay seamless.
    void Normalize(float peak);

    float Peak() const;
    int Frames() const { return static_cast<int>(m_Samples.size()); }
    float Seconds() const { return static_cast<float>(m_Samples.size()) / SAMPLE_RATE; }
    const std::vector<float>& Samples() const { return m_Samples; }
    std::vector<std::int16_t> ToPcm16() const;

private:
    std::vector<float> m_Samples;
    bool m_Wrap;
};

} // namespace zv::sound
