// The sound effects. Each recipe mixes a few tones; variants of one sound draw their
// small pitch and timing differences from the source seeded by their own path.
#include <cmath>

#include "tools/sound/SoundCatalogue.h"

namespace zv::sound {

namespace {

using Maker = std::function<SoundBuffer(SoundRng&)>;

// Used by recipes that name no peak of their own. The others pass 0.5 to 0.75, so no effect asks
// for more than this.
constexpr float EFFECT_PEAK = 0.8f;

// Equal temperament around note 69 at 440 Hz: 12 more doubles the frequency, so 81 gives 880 Hz
// and 57 gives 220 Hz. The recipes rely on this to write intervals as sums: 7 more is a fifth, 12
// more an octave.
float Note(float midi) {
    return 440.0f * std::exp2((midi - 69.0f) / 12.0f);
}

// Renders the tones into one buffer of the given length. The tones share one random source and are
// added in list order, so moving or inserting a tone can change what the later ones draw. In each
// recipe here the length reaches past the end of the last tone (at plus seconds); keep that when
// lengthening a tone, or its end has no room.
SoundBuffer Mix(float seconds, const std::vector<Tone>& tones, SoundRng& rng, float peak = EFFECT_PEAK) {
    SoundBuffer buffer(seconds);
    for (const Tone& tone : tones) {
        buffer.Add(tone, rng);
    }
    // Runs once after all tones are in, because the peak concerns their sum, not a single tone.
    buffer.FinishEffect(peak);
    return buffer;
}

// Stores the maker without calling it, so filling the catalogue renders nothing. A path is also
// what seeds the sound's random source, so renaming a sound changes its small differences as well.
void Add(std::vector<SoundEntry>& out, std::string path, std::string playedBy, Maker make) {
    out.push_back(SoundEntry{std::move(path), std::move(playedBy), false, std::move(make)});
}

using VariantMaker = std::function<SoundBuffer(SoundRng&, int)>;

// `base`_1 .. `base`_count from one recipe. The seeded source gives each variant its
// own small differences; a recipe that picks among a few fixed pitches takes the
// variant number (0 first) instead, so no two variants can come out the same.
void AddVariants(std::vector<SoundEntry>& out, const std::string& base, int count,
                 const std::string& playedBy, const VariantMaker& make) {
    for (int i = 0; i < count; ++i) {
        // Names count from 1 while the recipe's number counts from 0: a count of 2 gives _1 with
        // variant 0 and _2 with variant 1. Both captures are copies, since the stored function
        // outlives this loop and the caller's argument.
        Add(out, base + "_" + std::to_string(i + 1), playedBy,
            [make, i](SoundRng& rng) { return make(rng, i); });
    }
}

void AddVariants(std::vector<SoundEntry>& out, const std::string& base, int count,
                 const std::string& playedBy, const Maker& make) {
    // Wraps a recipe that has no use for the number. Which overload a call reaches follows from
    // the lambda's parameters, as std::function only accepts a callable with a matching signature.
    // The explicit VariantMaker sends this call to the other overload instead of back to this one.
    AddVariants(out, base, count, playedBy, VariantMaker([make](SoundRng& rng, int) { return make(rng); }));
}

// A short tonal blip, the building block of pickups and interface sounds.
Tone Blip(float at, float hz, float seconds, float volume, Wave wave = Wave::Square, float duty = 0.25f) {
    // Holds one pitch, as no end frequency is set. Callers choose start, pitch, length, volume,
    // wave and duty; the attack, curve and low-pass are shared, so a change to them is heard in
    // coins, boxes, level-ups, the shop, the interface and the mine at once. Designated
    // initialisers must follow the order in which Tone declares its fields, so a field added out
    // of order will not compile.
    return Tone{.wave = wave,
                .at = at,
                .seconds = seconds,
                .startHz = hz,
                .volume = volume,
                .duty = duty,
                .attack = 0.002f,
                .curve = 1.6f,
                .lowpassHz = 5000.0f};
}

// Recipes with variants draw one factor v first and use it for several tones, so a variant shifts
// as a whole and its parts keep their relation. Single sounds go through Add, carry no number in
// their path and use fixed pitches.
void AddWeapons(std::vector<SoundEntry>& out) {
    // Three layers start together: a noise burst whose low-pass closes from 7000 to 900 Hz, a
    // short square that falls quickly, and a low sine that outlasts both.
    AddVariants(out, "Sounds/Weapons/Pistol", 2, "ranged attack of guns (pistol): ShootingSoundPaths",
                [](SoundRng& rng) {
                    // At 0.92 the square falls from 828 to about 147 Hz, at 1.08 from 972 to about
                    // 173 Hz. The sine's end of 60 Hz is not scaled, so all variants settle on the
                    // same low pitch.
                    const float v = rng.Range(0.92f, 1.08f);
                    // The sine ends at 0.2 s, which leaves 0.02 s of the buffer behind it.
                    return Mix(0.22f,
                               {{.wave = Wave::Noise,
                                 .seconds = 0.12f,
                                 .startHz = 0.0f,
                                 .volume = 0.9f,
                                 .attack = 0.001f,
                                 .curve = 3.0f,
                                 .lowpassHz = 7000.0f,
                                 .lowpassEndHz = 900.0f,
                                 .highpassHz = 300.0f},
                                {.wave = Wave::Square,
                                 .seconds = 0.09f,
                                 .startHz = 900.0f * v,
                                 .endHz = 160.0f * v,
                                 .volume = 0.45f,
                                 .attack = 0.001f,
                                 .curve = 2.5f,
                                 .lowpassHz = 3000.0f},
                                {.wave = Wave::Sine,
                                 .seconds = 0.2f,
                                 .startHz = 140.0f * v,
                                 .endHz = 60.0f,
                                 .volume = 0.5f,
                                 .attack = 0.001f,
                                 .curve = 3.0f}},
                               rng);
                });
    // A wavering triangle and a very short noise click start together, and a softer noise follows
    // 0.02 s later. That second noise has the slower attack, so it swells behind the click instead
    // of doubling it.
    AddVariants(out, "Sounds/Weapons/Crossbow", 2,
                "ranged attack of precise weapons (crossbow): ShootingSoundPaths", [](SoundRng& rng) {
                    // A narrow range: the triangle starts between about 310 and 350 Hz. Both of
                    // its ends are scaled, so the size of the fall is the same in each variant.
                    const float v = rng.Range(0.94f, 1.06f);
                    // The late noise runs from 0.02 to 0.24 s and is the last to end. The
                    // triangle's vibrato at 35 Hz fits seven swings into its 0.2 s, which is heard
                    // as a rattle more than as a melody.
                    return Mix(0.3f,
                               {{.wave = Wave::Triangle,
                                 .seconds = 0.2f,
                                 .startHz = 330.0f * v,
                                 .endHz = 200.0f * v,
                                 .volume = 0.7f,
                                 .attack = 0.001f,
                                 .curve = 2.0f,
                                 .vibratoHz = 35.0f,
                                 .vibratoSemitones = 0.4f},
                                {.wave = Wave::Noise,
                                 .seconds = 0.04f,
                                 .startHz = 0.0f,
                                 .volume = 0.5f,
                                 .attack = 0.001f,
                                 .curve = 3.0f,
                                 .lowpassHz = 5000.0f,
                                 .highpassHz = 1500.0f},
                                {.wave = Wave::Noise,
                                 .at = 0.02f,
                                 .seconds = 0.22f,
                                 .startHz = 0.0f,
                                 .volume = 0.35f,
                                 .attack = 0.02f,
                                 .curve = 2.0f,
                                 .lowpassHz = 2500.0f,
                                 .lowpassEndHz = 800.0f,
                                 .highpassHz = 500.0f}},
                               rng);
                });
    // The pitch climbs here where the pistol and the crossbow fall, which keeps the staff apart
    // from them by ear.
    AddVariants(out, "Sounds/Weapons/Staff", 2,
                "ranged attack of ethereal weapons (staff, orb): ShootingSoundPaths", [](SoundRng& rng) {
                    // v scales both pitched tones at both ends: at 1.1 the sine runs from 572 to
                    // 1375 Hz and the triangle from 1144 to 2750 Hz.
                    const float v = rng.Range(0.9f, 1.1f);
                    // The triangle's 1040 to 2500 Hz is twice the sine's 520 to 1250 Hz at either
                    // end, so it reads as an overtone of the sine. Change one pair of frequencies
                    // and the other has to follow to keep the octave.
                    return Mix(0.35f,
                               {{.wave = Wave::Sine,
                                 .seconds = 0.32f,
                                 .startHz = 520.0f * v,
                                 .endHz = 1250.0f * v,
                                 .volume = 0.6f,
                                 .attack = 0.01f,
                                 .curve = 1.8f,
                                 .vibratoHz = 14.0f,
                                 .vibratoSemitones = 0.6f},
                                {.wave = Wave::Triangle,
                                 .seconds = 0.28f,
                                 .startHz = 1040.0f * v,
                                 .endHz = 2500.0f * v,
                                 .volume = 0.25f,
                                 .attack = 0.01f,
                                 .curve = 2.2f},
                                {.wave = Wave::Noise,
                                 .seconds = 0.2f,
                                 .startHz = 0.0f,
                                 .volume = 0.15f,
                                 .attack = 0.01f,
                                 .curve = 2.0f,
                                 .lowpassHz = 6000.0f,
                                 .highpassHz = 2500.0f}},
                               rng);
                });
    // Noise leads here, with the slowest attack of the three layers, so the sound opens as a rush
    // rather than a crack.
    AddVariants(out, "Sounds/Weapons/Wand", 2,
                "ranged attack of elemental weapons (fire wand): ShootingSoundPaths", [](SoundRng& rng) {
                    // Only starting values are scaled: the main noise's low-pass opens between
                    // 1980 and 2420 Hz and the sine starts between 198 and 242 Hz. The ends at
                    // 350, 700 and 110 Hz are fixed, so the variants differ at the front and meet
                    // at the back.
                    const float v = rng.Range(0.9f, 1.1f);
                    // The main noise lasts 0.42 s of the 0.45 s and outlasts the other two, which
                    // end at 0.3 and 0.25 s. At v = 1 the sine drops exactly one octave, from 220
                    // to 110 Hz.
                    return Mix(0.45f,
                               {{.wave = Wave::Noise,
                                 .seconds = 0.42f,
                                 .startHz = 0.0f,
                                 .volume = 0.9f,
                                 .attack = 0.03f,
                                 .curve = 1.6f,
                                 .lowpassHz = 2200.0f * v,
                                 .lowpassEndHz = 350.0f,
                                 .highpassHz = 120.0f},
                                {.wave = Wave::Noise,
                                 .seconds = 0.3f,
                                 .startHz = 2500.0f * v,
                                 .endHz = 700.0f,
                                 .volume = 0.2f,
                                 .attack = 0.01f,
                                 .curve = 2.0f,
                                 .lowpassHz = 4000.0f},
                                {.wave = Wave::Sine,
                                 .seconds = 0.25f,
                                 .startHz = 220.0f * v,
                                 .endHz = 110.0f,
                                 .volume = 0.35f,
                                 .attack = 0.01f,
                                 .curve = 2.0f}},
                               rng);
                });
    // There is one file and no drawn factor, so its pitches are the same at each rendering; what
    // the random source can still affect is the noise.
    Add(out, "Sounds/Weapons/Launcher",
        "ranged attack of explosive weapons (grenade launcher): ShootingSoundPaths", [](SoundRng& rng) {
            // The sine thump carries the sound from 130 down to 45 Hz and is the one layer with
            // drive. The quiet square comes in at 0.05 s and is over at 0.11 s, a small mechanical
            // detail inside the thump, which runs on to 0.3 s.
            return Mix(0.4f,
                       {{.wave = Wave::Sine,
                         .seconds = 0.3f,
                         .startHz = 130.0f,
                         .endHz = 45.0f,
                         .volume = 0.9f,
                         .attack = 0.002f,
                         .curve = 2.2f,
                         .drive = 1.0f},
                        {.wave = Wave::Noise,
                         .seconds = 0.18f,
                         .startHz = 0.0f,
                         .volume = 0.6f,
                         .attack = 0.001f,
                         .curve = 2.5f,
                         .lowpassHz = 1800.0f,
                         .lowpassEndHz = 300.0f},
                        {.wave = Wave::Square,
                         .at = 0.05f,
                         .seconds = 0.06f,
                         .startHz = 700.0f,
                         .endHz = 500.0f,
                         .volume = 0.12f,
                         .duty = 0.3f,
                         .curve = 2.0f,
                         .lowpassHz = 2500.0f}},
                       rng);
        });
    Add(out, "Sounds/Weapons/Syringe", "ranged attack of medical weapons (syringe dart): ShootingSoundPaths",
        [](SoundRng& rng) {
            // The noise puff runs from 0 to 0.09 s, and the rising sine from 0.01 s for 0.08 s, so
            // both stop at the same moment. A change to one length needs the matching change in
            // the other, and the remaining 0.11 s of the buffer is tail.
            return Mix(0.2f,
                       {{.wave = Wave::Noise,
                         .seconds = 0.09f,
                         .startHz = 0.0f,
                         .volume = 0.7f,
                         .attack = 0.002f,
                         .curve = 2.5f,
                         .lowpassHz = 4500.0f,
                         .lowpassEndHz = 2000.0f,
                         .highpassHz = 1200.0f},
                        {.wave = Wave::Sine,
                         .at = 0.01f,
                         .seconds = 0.08f,
                         .startHz = 1500.0f,
                         .endHz = 2600.0f,
                         .volume = 0.35f,
                         .curve = 2.0f}},
                       rng);
        });
    Add(out, "Sounds/Weapons/Turret", "turret shot (the turret's weapon stats: ShootingSoundPaths)",
        [](SoundRng& rng) {
            // The square starts at 1300 Hz, above the pistol's 900 Hz, and uses a thinner duty of
            // 0.125, so a turret can be told from a gun. Its noise is given a pitch of its own,
            // falling from 9000 to 2000 Hz, where most noise tones here leave startHz at 0. Both
            // layers are over by 0.1 s, half the buffer.
            return Mix(0.2f,
                       {{.wave = Wave::Square,
                         .seconds = 0.1f,
                         .startHz = 1300.0f,
                         .endHz = 300.0f,
                         .volume = 0.5f,
                         .duty = 0.125f,
                         .attack = 0.001f,
                         .curve = 2.0f,
                         .lowpassHz = 4000.0f},
                        {.wave = Wave::Noise,
                         .seconds = 0.07f,
                         .startHz = 9000.0f,
                         .endHz = 2000.0f,
                         .volume = 0.45f,
                         .attack = 0.001f,
                         .curve = 3.0f,
                         .lowpassHz = 6000.0f,
                         .highpassHz = 600.0f}},
                       rng);
        });
    // A sine with a deep, fast vibrato of one semitone at 28 Hz gives the wet sound, and the noise
    // under it is kept below 1500 Hz so that it does not resemble a gun's crack.
    AddVariants(out, "Sounds/Weapons/MonsterShot", 2, "ranged monster attack (spit): ShootingSoundPaths",
                [](SoundRng& rng) {
                    // Wider than the pistol's 0.92 to 1.08. The sine starts between about 370 and
                    // 470 Hz and, as both ends are scaled, falls to a third of its start in each
                    // variant.
                    const float v = rng.Range(0.88f, 1.12f);
                    return Mix(0.25f,
                               {{.wave = Wave::Sine,
                                 .seconds = 0.16f,
                                 .startHz = 420.0f * v,
                                 .endHz = 140.0f * v,
                                 .volume = 0.7f,
                                 .attack = 0.004f,
                                 .curve = 1.5f,
                                 .vibratoHz = 28.0f,
                                 .vibratoSemitones = 1.0f},
                                {.wave = Wave::Noise,
                                 .seconds = 0.12f,
                                 .startHz = 0.0f,
                                 .volume = 0.35f,
                                 .attack = 0.004f,
                                 .curve = 2.0f,
                                 .lowpassHz = 1500.0f,
                                 .highpassHz = 200.0f}},
                               rng);
                });

    // Noise alone, with no pitched tone, so v has nothing to tune but the filter. The low-pass
    // opens as the sweep goes on, which gives the sense of something passing by.
    AddVariants(out, "Sounds/Weapons/Swing", 3,
                "melee sweep of light weapons (sword, club, wrench): ShootingSoundPaths", [](SoundRng& rng) {
                    // At 0.85 the low-pass runs from 595 to 3230 Hz, at 1.15 from 805 to 4370 Hz.
                    // The fixed high-pass at 350 Hz must stay below the lowest start, 595 Hz, or
                    // the opening of the sound would be filtered away.
                    const float v = rng.Range(0.85f, 1.15f);
                    return Mix(0.26f,
                               {{.wave = Wave::Noise,
                                 .seconds = 0.22f,
                                 .startHz = 0.0f,
                                 .volume = 1.0f,
                                 .attack = 0.06f,
                                 .curve = 1.8f,
                                 .lowpassHz = 700.0f * v,
                                 .lowpassEndHz = 3800.0f * v,
                                 .highpassHz = 350.0f}},
                               rng, 0.7f);
                });
    // Follows the light swing but slower and darker: the attack is twice as long, 0.12 against
    // 0.06, the filter stays lower, and a quiet sine near 95 Hz adds weight.
    AddVariants(out, "Sounds/Weapons/SwingHeavy", 2,
                "melee sweep of heavy and blunt weapons (greatsword, hammer): ShootingSoundPaths",
                [](SoundRng& rng) {
                    // The lowest start of the low-pass is 380 * 0.88, about 334 Hz, still well
                    // above the high-pass at 150 Hz.
                    const float v = rng.Range(0.88f, 1.12f);
                    // The sine runs from 0.05 to 0.35 s and so lies inside the noise, which ends
                    // at 0.36 s; neither its start nor its end stands out alone.
                    return Mix(0.4f,
                               {{.wave = Wave::Noise,
                                 .seconds = 0.36f,
                                 .startHz = 0.0f,
                                 .volume = 1.0f,
                                 .attack = 0.12f,
                                 .curve = 1.6f,
                                 .lowpassHz = 380.0f * v,
                                 .lowpassEndHz = 1700.0f * v,
                                 .highpassHz = 150.0f},
                                {.wave = Wave::Sine,
                                 .at = 0.05f,
                                 .seconds = 0.3f,
                                 .startHz = 95.0f * v,
                                 .endHz = 60.0f,
                                 .volume = 0.3f,
                                 .attack = 0.08f,
                                 .curve = 1.5f}},
                               rng, 0.75f);
                });
    // Shorter and brighter than a swing: 0.12 s of noise against 0.22 s, with the low-pass opening
    // towards 6500 Hz instead of 3800 Hz.
    AddVariants(out, "Sounds/Weapons/Thrust", 2,
                "melee thrust of spears and blades (stab): ShootingSoundPaths", [](SoundRng& rng) {
                    // The low-pass starts at 1800 Hz or more, above the high-pass at 900 Hz, and
                    // the triangle lies between 1710 and 2090 Hz.
                    const float v = rng.Range(0.9f, 1.1f);
                    // The faint triangle sounds from 0.03 to 0.11 s, inside the noise. It names no
                    // end pitch, so it adds a steady metallic ring where the noise sweeps.
                    return Mix(0.16f,
                               {{.wave = Wave::Noise,
                                 .seconds = 0.12f,
                                 .startHz = 0.0f,
                                 .volume = 1.0f,
                                 .attack = 0.02f,
                                 .curve = 2.0f,
                                 .lowpassHz = 2000.0f * v,
                                 .lowpassEndHz = 6500.0f * v,
                                 .highpassHz = 900.0f},
                                {.wave = Wave::Triangle,
                                 .at = 0.03f,
                                 .seconds = 0.08f,
                                 .startHz = 1900.0f * v,
                                 .volume = 0.12f,
                                 .attack = 0.002f,
                                 .curve = 3.0f}},
                               rng, 0.7f);
                });
    // Two events in a row: a soft rush of air, then the blow. The sine starts at 0.02 s, after the
    // noise has begun, and lasts until 0.12 s, past the noise's end at 0.08 s.
    AddVariants(out, "Sounds/Weapons/Punch", 2, "melee attack of unarmed weapons (glove): ShootingSoundPaths",
                [](SoundRng& rng) {
                    // The sine starts between 144 and 176 Hz and drops to a fixed 60 Hz. It is
                    // also the louder layer, 0.8 against 0.6, so the blow outweighs the air.
                    const float v = rng.Range(0.9f, 1.1f);
                    return Mix(0.14f,
                               {{.wave = Wave::Noise,
                                 .seconds = 0.08f,
                                 .startHz = 0.0f,
                                 .volume = 0.6f,
                                 .attack = 0.015f,
                                 .curve = 2.0f,
                                 .lowpassHz = 1400.0f * v,
                                 .highpassHz = 200.0f},
                                {.wave = Wave::Sine,
                                 .at = 0.02f,
                                 .seconds = 0.1f,
                                 .startHz = 160.0f * v,
                                 .endHz = 60.0f,
                                 .volume = 0.8f,
                                 .attack = 0.002f,
                                 .curve = 2.5f}},
                               rng);
                });
}

void AddHits(std::vector<SoundEntry>& out) {
    // Three variants here, where the other hits have two. Noise and square both stop at 0.07 s,
    // half of the buffer.
    AddVariants(out, "Sounds/Hits/Hurt", 3, "AudioManager hurt_sounds: a monster takes a hit",
                [](SoundRng& rng) {
                    // One of the wider ranges: the square starts between 238 and 322 Hz and ends
                    // between about 110 and 150 Hz, while the noise's closing point of 700 Hz
                    // stays put.
                    const float v = rng.Range(0.85f, 1.15f);
                    return Mix(0.14f,
                               {{.wave = Wave::Noise,
                                 .seconds = 0.07f,
                                 .startHz = 0.0f,
                                 .volume = 0.8f,
                                 .attack = 0.001f,
                                 .curve = 2.5f,
                                 .lowpassHz = 3200.0f * v,
                                 .lowpassEndHz = 700.0f,
                                 .highpassHz = 150.0f},
                                {.wave = Wave::Square,
                                 .seconds = 0.07f,
                                 .startHz = 280.0f * v,
                                 .endHz = 130.0f * v,
                                 .volume = 0.4f,
                                 .duty = 0.4f,
                                 .attack = 0.001f,
                                 .curve = 2.0f,
                                 .lowpassHz = 1800.0f}},
                               rng, 0.75f);
                });
    // Lower and longer than a monster's hurt sound, 0.22 s against 0.07 s, so a hit on the player
    // stands out from hits on monsters.
    AddVariants(out, "Sounds/Hits/PlayerHurt", 2,
                "AudioManager player_hurt_sounds: a player character takes a hit", [](SoundRng& rng) {
                    const float v = rng.Range(0.92f, 1.08f);
                    // The squares at 200 and 212 Hz lie about a semitone apart and rub against
                    // each other: at v = 1 they beat 12 times a second at the start and 5 times at
                    // the end, 90 against 85 Hz. v multiplies both, so the interval stays the same
                    // in each variant. Setting them to the same pitch would remove the roughness.
                    return Mix(0.3f,
                               {{.wave = Wave::Square,
                                 .seconds = 0.22f,
                                 .startHz = 200.0f * v,
                                 .endHz = 85.0f * v,
                                 .volume = 0.5f,
                                 .duty = 0.5f,
                                 .attack = 0.002f,
                                 .curve = 1.6f,
                                 .lowpassHz = 1600.0f,
                                 .vibratoHz = 30.0f,
                                 .vibratoSemitones = 0.8f},
                                {.wave = Wave::Square,
                                 .seconds = 0.2f,
                                 .startHz = 212.0f * v,
                                 .endHz = 90.0f * v,
                                 .volume = 0.3f,
                                 .duty = 0.25f,
                                 .attack = 0.002f,
                                 .curve = 1.8f,
                                 .lowpassHz = 1400.0f},
                                {.wave = Wave::Noise,
                                 .seconds = 0.1f,
                                 .startHz = 0.0f,
                                 .volume = 0.6f,
                                 .attack = 0.001f,
                                 .curve = 2.5f,
                                 .lowpassHz = 2500.0f,
                                 .lowpassEndHz = 500.0f}},
                               rng);
                });
    // A hard hit of noise and a falling square, over within 0.08 s, with two bell-like sines that
    // ring on to 0.35 and 0.28 s.
    AddVariants(out, "Sounds/Hits/Crit", 2, "AudioManager crit_sounds: a critical hit", [](SoundRng& rng) {
        // Kept under a semitone either way, since the two ringing sines make the variants easy to
        // compare by pitch.
        const float v = rng.Range(0.95f, 1.05f);
        // 1760 and 2637 Hz are the notes 93 and 100, a fifth apart. v scales both, so the interval
        // is kept. The upper one is softer and shorter, so the lower one is what remains at the
        // end.
        return Mix(0.4f,
                   {{.wave = Wave::Noise,
                     .seconds = 0.08f,
                     .startHz = 0.0f,
                     .volume = 0.8f,
                     .attack = 0.001f,
                     .curve = 2.5f,
                     .lowpassHz = 6000.0f,
                     .lowpassEndHz = 1200.0f,
                     .highpassHz = 300.0f},
                    {.wave = Wave::Sine,
                     .seconds = 0.35f,
                     .startHz = 1760.0f * v,
                     .volume = 0.35f,
                     .attack = 0.001f,
                     .curve = 3.0f},
                    {.wave = Wave::Sine,
                     .seconds = 0.28f,
                     .startHz = 2637.0f * v,
                     .volume = 0.22f,
                     .attack = 0.001f,
                     .curve = 3.5f},
                    {.wave = Wave::Square,
                     .seconds = 0.08f,
                     .startHz = 400.0f * v,
                     .endHz = 150.0f,
                     .volume = 0.35f,
                     .attack = 0.001f,
                     .curve = 2.0f,
                     .lowpassHz = 2000.0f}},
                   rng);
    });
    // Two layers of noise and no tone. The bands meet at 4000 Hz: the first is held between 400
    // and 4000 Hz, the second between 4000 and 9000 Hz, a body below and a sizzle above.
    AddVariants(out, "Sounds/Hits/Burn", 2,
                "AudioManager burn_sounds: a burning tick (also its custom hit sound)", [](SoundRng& rng) {
                    // Only the first layer follows v, starting between 2720 and 3680 Hz and ending
                    // at 700 Hz; the sizzle has no pitch to vary.
                    const float v = rng.Range(0.85f, 1.15f);
                    return Mix(0.26f,
                               {{.wave = Wave::Noise,
                                 .seconds = 0.24f,
                                 .startHz = 3200.0f * v,
                                 .endHz = 700.0f,
                                 .volume = 0.7f,
                                 .attack = 0.01f,
                                 .curve = 1.8f,
                                 .lowpassHz = 4000.0f,
                                 .highpassHz = 400.0f},
                                {.wave = Wave::Noise,
                                 .seconds = 0.18f,
                                 .startHz = 0.0f,
                                 .volume = 0.3f,
                                 .attack = 0.02f,
                                 .curve = 2.0f,
                                 .lowpassHz = 9000.0f,
                                 .highpassHz = 4000.0f}},
                               rng, 0.65f);
                });
    // Both layers rise, the filter from 1200 to 5500 Hz and the sine from 700 to 1500 Hz, the
    // opposite of the falling hurt sounds, so a miss does not sound like a hit.
    AddVariants(out, "Sounds/Hits/Dodge", 2, "AudioManager dodge_sounds: a dodged or blocked hit",
                [](SoundRng& rng) {
                    // At 0.9 the low-pass starts at 1080 Hz, still above the high-pass at 700 Hz.
                    // All the moving frequencies are scaled, so a variant is the same gesture a
                    // little higher or lower.
                    const float v = rng.Range(0.9f, 1.1f);
                    return Mix(0.16f,
                               {{.wave = Wave::Noise,
                                 .seconds = 0.13f,
                                 .startHz = 0.0f,
                                 .volume = 0.8f,
                                 .attack = 0.03f,
                                 .curve = 1.8f,
                                 .lowpassHz = 1200.0f * v,
                                 .lowpassEndHz = 5500.0f * v,
                                 .highpassHz = 700.0f},
                                {.wave = Wave::Sine,
                                 .seconds = 0.09f,
                                 .startHz = 700.0f * v,
                                 .endHz = 1500.0f * v,
                                 .volume = 0.25f,
                                 .attack = 0.01f,
                                 .curve = 2.0f}},
                               rng, 0.7f);
                });
}

// Sounds that belong to a unit's life: steps, healing, birth, death and the special acts of
// monsters and bosses. Lengths run from 0.08 s for a step to 1.6 s for a boss's arrival.
void AddUnits(std::vector<SoundEntry>& out) {
    // A step is short, dull and quiet: the noise is cut near 600 Hz and the peak is 0.6, because
    // it repeats for as long as the character walks.
    AddVariants(out, "Sounds/Units/Step", 3, "player character StepSounds: a footstep", [](SoundRng& rng) {
        // The noise's low-pass lies between 510 and 690 Hz and the sine's start between 102 and
        // 138 Hz; its end at 70 Hz is fixed and remains below all of them.
        const float v = rng.Range(0.85f, 1.15f);
        return Mix(0.08f,
                   {{.wave = Wave::Noise,
                     .seconds = 0.05f,
                     .startHz = 0.0f,
                     .volume = 0.7f,
                     .attack = 0.002f,
                     .curve = 2.5f,
                     .lowpassHz = 600.0f * v,
                     .highpassHz = 80.0f},
                    {.wave = Wave::Sine,
                     .seconds = 0.06f,
                     .startHz = 120.0f * v,
                     .endHz = 70.0f,
                     .volume = 0.6f,
                     .attack = 0.002f,
                     .curve = 2.5f}},
                   rng, 0.6f);
    });
    AddVariants(out, "Sounds/Units/AlienEyes", 2, "player character AlienSounds: the alien eyes volley",
                [](SoundRng& rng) {
                    const float v = rng.Range(0.9f, 1.1f);
                    // The square lies about a fifth above the sine, 1420 over 950 Hz at the start
                    // and 720 over 480 Hz at the end. Both carry the same vibrato of 18 Hz and 1.2
                    // semitones, so the pair wobbles as one voice; giving them different rates
                    // would pull the fifth apart.
                    return Mix(0.5f,
                               {{.wave = Wave::Sine,
                                 .seconds = 0.45f,
                                 .startHz = 950.0f * v,
                                 .endHz = 480.0f * v,
                                 .volume = 0.6f,
                                 .attack = 0.02f,
                                 .curve = 1.5f,
                                 .vibratoHz = 18.0f,
                                 .vibratoSemitones = 1.2f},
                                {.wave = Wave::Square,
                                 .seconds = 0.4f,
                                 .startHz = 1420.0f * v,
                                 .endHz = 720.0f * v,
                                 .volume = 0.15f,
                                 .duty = 0.125f,
                                 .attack = 0.02f,
                                 .curve = 1.8f,
                                 .lowpassHz = 3000.0f,
                                 .vibratoHz = 18.0f,
                                 .vibratoSemitones = 1.2f}},
                               rng);
                });
    AddVariants(out, "Sounds/Units/HpRegen", 2,
                "player character HpRegenSounds: health regenerated or healed",
                [](SoundRng& rng, int variant) {
                    // Variant 0 starts at note 76, about 659 Hz, and variant 1 a semitone higher
                    // at 77. The number decides, so the two files differ whatever the random
                    // source gives.
                    const float base = 76.0f + static_cast<float>(variant);
                    std::vector<Tone> tones;
                    // Semitones above the base: a major triad. Variant 0 plays 76, 80 and 83.
                    const float steps[] = {0.0f, 4.0f, 7.0f};
                    for (int i = 0; i < 3; ++i) {
                        // The notes start 0.06 s apart but last 0.22 s, so from 0.12 to 0.22 s all
                        // three sine notes sound together as a chord. The last one ends at 0.34 s
                        // of the buffer's 0.4 s.
                        tones.push_back({.wave = Wave::Sine,
                                         .at = 0.06f * static_cast<float>(i),
                                         .seconds = 0.22f,
                                         .startHz = Note(base + steps[i]),
                                         .volume = 0.5f,
                                         .attack = 0.004f,
                                         .curve = 2.2f});
                        // A soft copy one octave up, 12 semitones, shorter than the note it
                        // brightens.
                        tones.push_back({.wave = Wave::Triangle,
                                         .at = 0.06f * static_cast<float>(i),
                                         .seconds = 0.15f,
                                         .startHz = Note(base + steps[i] + 12.0f),
                                         .volume = 0.12f,
                                         .attack = 0.004f,
                                         .curve = 2.5f});
                    }
                    return Mix(0.4f, tones, rng, 0.65f);
                });
    Add(out, "Sounds/Units/BirthBegin", "birth marker BirthBeiginSound: an entity is about to appear",
        [](SoundRng& rng) {
            // The first half of a pair: the pitch rises here from 300 to 720 Hz, and BirthEnd
            // answers with a fall from 560 to 170 Hz. The rise leaves the ear waiting and the fall
            // resolves it, so a change of direction in one should be matched in the other.
            return Mix(0.24f,
                       {{.wave = Wave::Triangle,
                         .seconds = 0.22f,
                         .startHz = 300.0f,
                         .endHz = 720.0f,
                         .volume = 0.7f,
                         .attack = 0.03f,
                         .curve = 1.2f,
                         .vibratoHz = 24.0f,
                         .vibratoSemitones = 0.5f}},
                       rng, 0.55f);
        });
    Add(out, "Sounds/Units/BirthEnd", "birth marker BirthEndSound: the entity is made", [](SoundRng& rng) {
        // The quick attack and the noise click of 0.04 s mark the exact moment of arrival, which
        // the slow attack of BirthBegin avoids doing.
        return Mix(0.14f,
                   {{.wave = Wave::Sine,
                     .seconds = 0.11f,
                     .startHz = 560.0f,
                     .endHz = 170.0f,
                     .volume = 0.8f,
                     .attack = 0.002f,
                     .curve = 2.0f},
                    {.wave = Wave::Noise,
                     .seconds = 0.04f,
                     .startHz = 0.0f,
                     .volume = 0.35f,
                     .attack = 0.001f,
                     .curve = 2.5f,
                     .lowpassHz = 2500.0f,
                     .highpassHz = 300.0f}},
                   rng, 0.6f);
    });
    AddVariants(out, "Sounds/Units/MonsterDeath", 2, "a monster dies", [](SoundRng& rng) {
        // The square starts between 357 and 483 Hz and the noise between 1530 and 2070 Hz. Both
        // end on fixed values, 75 and 300 Hz, so a higher variant falls further.
        const float v = rng.Range(0.85f, 1.15f);
        // The low-pass of the square closes from 2000 to 400 Hz as the pitch drops, so the sound
        // gets darker as well as lower. Both layers begin at 0 and are gone by 0.24 s of 0.3 s.
        return Mix(0.3f,
                   {{.wave = Wave::Square,
                     .seconds = 0.24f,
                     .startHz = 420.0f * v,
                     .endHz = 75.0f,
                     .volume = 0.5f,
                     .duty = 0.5f,
                     .attack = 0.002f,
                     .curve = 1.6f,
                     .lowpassHz = 2000.0f,
                     .lowpassEndHz = 400.0f},
                    {.wave = Wave::Noise,
                     .seconds = 0.2f,
                     .startHz = 1800.0f * v,
                     .endHz = 300.0f,
                     .volume = 0.45f,
                     .attack = 0.002f,
                     .curve = 2.0f,
                     .lowpassHz = 2500.0f}},
                   rng, 0.75f);
    });
    Add(out, "Sounds/Units/PlayerDeath", "the local player character dies", [](SoundRng& rng) {
        // The square falls two octaves, from note 69 (440 Hz) to note 45 (110 Hz), and the
        // triangle from 57 to 33, one octave below it at both ends. They share a length and an
        // attack so that they read as one voice. At 1.1 s it is far longer than a monster's 0.3 s.
        return Mix(1.1f,
                   {{.wave = Wave::Square,
                     .seconds = 1.0f,
                     .startHz = Note(69.0f),
                     .endHz = Note(45.0f),
                     .volume = 0.45f,
                     .duty = 0.5f,
                     .attack = 0.005f,
                     .curve = 1.3f,
                     .lowpassHz = 2200.0f,
                     .lowpassEndHz = 500.0f,
                     .vibratoHz = 7.0f,
                     .vibratoSemitones = 0.5f},
                    {.wave = Wave::Triangle,
                     .seconds = 1.0f,
                     .startHz = Note(57.0f),
                     .endHz = Note(33.0f),
                     .volume = 0.5f,
                     .attack = 0.005f,
                     .curve = 1.3f},
                    {.wave = Wave::Noise,
                     .seconds = 0.3f,
                     .startHz = 0.0f,
                     .volume = 0.5f,
                     .attack = 0.002f,
                     .curve = 2.0f,
                     .lowpassHz = 1500.0f,
                     .lowpassEndHz = 200.0f}},
                   rng);
    });
    Add(out, "Sounds/Units/SpeedBoost", "pursuer monster SpeedBoostSound: it speeds up", [](SoundRng& rng) {
        // A single square that climbs from 280 to 1300 Hz, more than two octaves in 0.22 s. The
        // steep rise does all the work, so no noise or second layer is needed.
        return Mix(0.25f,
                   {{.wave = Wave::Square,
                     .seconds = 0.22f,
                     .startHz = 280.0f,
                     .endHz = 1300.0f,
                     .volume = 0.5f,
                     .duty = 0.25f,
                     .attack = 0.005f,
                     .curve = 1.4f,
                     .lowpassHz = 3500.0f}},
                   rng, 0.6f);
    });
    Add(out, "Sounds/Units/EnemyHeal", "healer monster HealSound: it heals a monster in its zone",
        [](SoundRng& rng) {
            // Two notes a fifth apart, 72 (523 Hz) and 79 (784 Hz). The second enters at 0.12 s,
            // before the first ends at 0.18 s, so they overlap. It ends at 0.38 s, just inside the
            // buffer of 0.4 s.
            return Mix(0.4f,
                       {{.wave = Wave::Sine,
                         .seconds = 0.18f,
                         .startHz = Note(72.0f),
                         .volume = 0.6f,
                         .attack = 0.01f,
                         .curve = 1.5f,
                         .vibratoHz = 9.0f,
                         .vibratoSemitones = 0.3f},
                        {.wave = Wave::Sine,
                         .at = 0.12f,
                         .seconds = 0.26f,
                         .startHz = Note(79.0f),
                         .volume = 0.6f,
                         .attack = 0.01f,
                         .curve = 1.8f,
                         .vibratoHz = 9.0f,
                         .vibratoSemitones = 0.3f}},
                       rng, 0.6f);
        });
    Add(out, "Sounds/Units/EnemyBuff", "buffer monster BoostSound: it boosts a monster in its zone",
        [](SoundRng& rng) {
            // Both saws glide up by seven semitones, from 48 to 55 and from 55 to 62, so they stay
            // a fifth apart while they rise. The low-pass opens along with them from 500 to 2400
            // Hz. The saw's growl keeps this apart from the healer's clean sines.
            return Mix(0.4f,
                       {{.wave = Wave::Saw,
                         .seconds = 0.36f,
                         .startHz = Note(48.0f),
                         .endHz = Note(55.0f),
                         .volume = 0.45f,
                         .attack = 0.02f,
                         .curve = 1.4f,
                         .lowpassHz = 500.0f,
                         .lowpassEndHz = 2400.0f},
                        {.wave = Wave::Saw,
                         .seconds = 0.36f,
                         .startHz = Note(55.0f),
                         .endHz = Note(62.0f),
                         .volume = 0.3f,
                         .attack = 0.02f,
                         .curve = 1.4f,
                         .lowpassHz = 500.0f,
                         .lowpassEndHz = 2400.0f}},
                       rng, 0.65f);
        });
    Add(out, "Sounds/Units/BossPhase", "boss ChangeStateSound: a boss enters a new phase", [](SoundRng& rng) {
        // The saws at 110 and 116 Hz are a little under a semitone apart and beat about 6 times a
        // second, slowing to 3 as they reach 68 and 71 Hz. Only the first has vibrato and drive,
        // so the second stays the steadier of the two. Slightly different lengths, 0.95, 0.9 and
        // 0.8 s, let the layers drop out one by one.
        return Mix(1.0f,
                   {{.wave = Wave::Saw,
                     .seconds = 0.95f,
                     .startHz = 110.0f,
                     .endHz = 68.0f,
                     .volume = 0.6f,
                     .attack = 0.06f,
                     .curve = 1.4f,
                     .lowpassHz = 1200.0f,
                     .lowpassEndHz = 350.0f,
                     .vibratoHz = 6.0f,
                     .vibratoSemitones = 0.8f,
                     .drive = 1.5f},
                    {.wave = Wave::Saw,
                     .seconds = 0.9f,
                     .startHz = 116.0f,
                     .endHz = 71.0f,
                     .volume = 0.4f,
                     .attack = 0.06f,
                     .curve = 1.4f,
                     .lowpassHz = 900.0f,
                     .lowpassEndHz = 300.0f},
                    {.wave = Wave::Noise,
                     .seconds = 0.8f,
                     .startHz = 0.0f,
                     .volume = 0.5f,
                     .attack = 0.08f,
                     .curve = 1.6f,
                     .lowpassHz = 700.0f,
                     .lowpassEndHz = 200.0f}},
                   rng);
    });
    // Told in two parts: a boom with a held saw on note 45, then from 0.6 s a lower pair that
    // lasts to the end.
    Add(out, "Sounds/Units/BossArrive", "a boss arrives in the arena", [](SoundRng& rng) {
        // The first saw runs from 0.05 to 0.65 s and so overlaps the pair by 0.05 s, which hides
        // the change. The pair is note 44, a semitone below the first, with note 51 a fifth above
        // it. Both end at 1.55 s, so a change to their start or length has to fit the buffer's 1.6
        // s.
        return Mix(1.6f,
                   {{.wave = Wave::Sine,
                     .seconds = 0.8f,
                     .startHz = 90.0f,
                     .endHz = 32.0f,
                     .volume = 0.9f,
                     .attack = 0.003f,
                     .curve = 2.0f,
                     .drive = 0.8f},
                    {.wave = Wave::Saw,
                     .at = 0.05f,
                     .seconds = 0.6f,
                     .startHz = Note(45.0f),
                     .volume = 0.35f,
                     .attack = 0.04f,
                     .curve = 0.8f,
                     .lowpassHz = 1400.0f},
                    {.wave = Wave::Saw,
                     .at = 0.6f,
                     .seconds = 0.95f,
                     .startHz = Note(44.0f),
                     .volume = 0.35f,
                     .attack = 0.04f,
                     .curve = 1.2f,
                     .lowpassHz = 1400.0f,
                     .lowpassEndHz = 400.0f,
                     .vibratoHz = 5.0f,
                     .vibratoSemitones = 0.2f},
                    {.wave = Wave::Saw,
                     .at = 0.6f,
                     .seconds = 0.95f,
                     .startHz = Note(51.0f),
                     .volume = 0.25f,
                     .attack = 0.04f,
                     .curve = 1.2f,
                     .lowpassHz = 1400.0f,
                     .lowpassEndHz = 400.0f}},
                   rng);
    });
}

// Blasts, mines and the bot's beam: effects that come from things in the arena rather than from a
// unit's body or a weapon.
void AddWorld(std::vector<SoundEntry>& out) {
    AddVariants(out, "Sounds/Explosions/Explosion", 3, "explosion ExplosionSounds: a blast goes off",
                [](SoundRng& rng) {
                    // v moves the points where the layers start: the low-pass between 2720 and
                    // 3680 Hz and the sine between about 72 and 98 Hz. The ends at 180, 400 and 34
                    // Hz are fixed, so the rumble dies away alike in each variant.
                    const float v = rng.Range(0.85f, 1.15f);
                    // The layers end in turn, the pitched noise at 0.4 s, the sine at 0.55 s and
                    // the broad noise at 0.95 s, so the blast goes from crack to thump to rumble.
                    return Mix(1.0f,
                               {{.wave = Wave::Noise,
                                 .seconds = 0.95f,
                                 .startHz = 0.0f,
                                 .volume = 0.9f,
                                 .attack = 0.002f,
                                 .curve = 2.6f,
                                 .lowpassHz = 3200.0f * v,
                                 .lowpassEndHz = 180.0f},
                                {.wave = Wave::Noise,
                                 .seconds = 0.4f,
                                 .startHz = 3000.0f * v,
                                 .endHz = 400.0f,
                                 .volume = 0.3f,
                                 .attack = 0.002f,
                                 .curve = 2.5f,
                                 .lowpassHz = 3000.0f},
                                {.wave = Wave::Sine,
                                 .seconds = 0.55f,
                                 .startHz = 85.0f * v,
                                 .endHz = 34.0f,
                                 .volume = 0.9f,
                                 .attack = 0.002f,
                                 .curve = 2.2f,
                                 .drive = 1.2f}},
                               rng);
                });
    AddVariants(out, "Sounds/Structures/MinePress", 2, "land mine PressedSounds: something steps on a mine",
                [](SoundRng& rng) {
                    // One draw for both beeps, so they come out at the same pitch and are heard as
                    // a repeated signal. A draw for each would turn them into a small melody.
                    const float v = rng.Range(0.95f, 1.05f);
                    // The click of the plate ends at 0.02 s. The beeps follow from 0.03 to 0.1 s
                    // and from 0.12 to 0.19 s, with 0.02 s of silence between them that keeps them
                    // countable.
                    return Mix(0.22f,
                               {{.wave = Wave::Noise,
                                 .seconds = 0.02f,
                                 .startHz = 0.0f,
                                 .volume = 0.6f,
                                 .attack = 0.001f,
                                 .curve = 3.0f,
                                 .lowpassHz = 6000.0f,
                                 .highpassHz = 1500.0f},
                                Blip(0.03f, 1760.0f * v, 0.07f, 0.35f),
                                Blip(0.12f, 1760.0f * v, 0.07f, 0.35f)},
                               rng, 0.65f);
                });
    Add(out, "Sounds/Structures/BotSlow", "wandering bot SlowSound: its beam slows a monster",
        [](SoundRng& rng) {
            // The square runs one octave below the sine at both ends, 650 to 140 Hz under 1300 to
            // 280 Hz. Only the sine has the wide vibrato of 1.5 semitones, so it shakes against a
            // steady lower voice while both slide down.
            return Mix(0.3f,
                       {{.wave = Wave::Sine,
                         .seconds = 0.28f,
                         .startHz = 1300.0f,
                         .endHz = 280.0f,
                         .volume = 0.6f,
                         .attack = 0.004f,
                         .curve = 1.5f,
                         .vibratoHz = 32.0f,
                         .vibratoSemitones = 1.5f},
                        {.wave = Wave::Square,
                         .seconds = 0.2f,
                         .startHz = 650.0f,
                         .endHz = 140.0f,
                         .volume = 0.15f,
                         .duty = 0.125f,
                         .attack = 0.004f,
                         .curve = 1.8f,
                         .lowpassHz = 2500.0f}},
                       rng, 0.6f);
        });
}

// The melodic sounds of the file. Several recipes build their notes in a loop, where the last note
// often gets a longer length; a change in the number of notes must also change the index that is
// tested for it.
void AddPickupsAndFlow(std::vector<SoundEntry>& out) {
    AddVariants(out, "Sounds/Pickups/Coin", 3, "pickup GoldPickClip: a coin is collected",
                [](SoundRng& rng, int variant) {
                    // Whole-tone steps: the variants start on notes 81, 83 and 85, that is 880 to
                    // about 1109 Hz.
                    const float base = 81.0f + static_cast<float>(variant) * 2.0f;
                    // The second note lies five semitones above the first and starts at 0.045 s, a
                    // moment before the first ends at 0.05 s, so there is no gap. In variant 0
                    // that is 880 Hz, then about 1175 Hz. It ends at 0.195 s, so the buffer of 0.2
                    // s leaves little room for a longer note.
                    return Mix(
                        0.2f,
                        {Blip(0.0f, Note(base), 0.05f, 0.5f), Blip(0.045f, Note(base + 5.0f), 0.15f, 0.5f)},
                        rng, 0.6f);
                });
    AddVariants(out, "Sounds/Pickups/Food", 2, "pickup FruitPickClips: food is eaten", [](SoundRng& rng) {
        std::vector<Tone> tones;
        for (int i = 0; i < 2; ++i) {
            // Each pass draws twice, first the delay and then the noise's start pitch further
            // down; swapping the two would change both results. The first bite starts by 0.02 s
            // and ends by 0.1 s, the second starts at 0.11 s or later, so the bites stay separate
            // whatever is drawn.
            const float at = 0.11f * static_cast<float>(i) + rng.Range(0.0f, 0.02f);
            tones.push_back({.wave = Wave::Noise,
                             .at = at,
                             .seconds = 0.08f,
                             .startHz = rng.Range(2500.0f, 4000.0f),
                             .endHz = 900.0f,
                             .volume = 0.7f,
                             .attack = 0.003f,
                             .curve = 2.0f,
                             .lowpassHz = 3500.0f,
                             .highpassHz = 300.0f});
        }
        // The swallow after the bites: the second bite is over by 0.21 s at the latest, and this
        // rising sine of seven semitones begins at 0.22 s. It ends at 0.34 s of 0.36 s.
        tones.push_back({.wave = Wave::Sine,
                         .at = 0.22f,
                         .seconds = 0.12f,
                         .startHz = Note(76.0f),
                         .endHz = Note(83.0f),
                         .volume = 0.3f,
                         .attack = 0.005f,
                         .curve = 2.0f});
        return Mix(0.36f, tones, rng, 0.65f);
    });
    Add(out, "Sounds/Pickups/Box", "pickup BoxPickClip: a box, legendary box or diamond is collected",
        [](SoundRng& rng) {
            std::vector<Tone> tones;
            // A major chord spread upwards, with its lowest note repeated an octave higher at the
            // end.
            const float notes[] = {72.0f, 76.0f, 79.0f, 84.0f};
            for (int i = 0; i < 4; ++i) {
                const float at = 0.06f * static_cast<float>(i);
                // Notes follow every 0.06 s but last 0.25 s, so they pile up into a full chord
                // instead of replacing one another.
                tones.push_back(Blip(at, Note(notes[i]), 0.25f, 0.35f, Wave::Square, 0.5f));
                // The sine doubles each note an octave higher and rings longer than the blip, 0.35
                // against 0.25 s. The last one ends at 0.18 + 0.35 = 0.53 s, within the buffer of
                // 0.6 s.
                tones.push_back({.wave = Wave::Sine,
                                 .at = at,
                                 .seconds = 0.35f,
                                 .startHz = Note(notes[i] + 12.0f),
                                 .volume = 0.15f,
                                 .attack = 0.003f,
                                 .curve = 2.5f});
            }
            return Mix(0.6f, tones, rng, 0.65f);
        });

    Add(out, "Sounds/Flow/LevelUp", "run flow LevelupClip: the local player levels up", [](SoundRng& rng) {
        std::vector<Tone> tones;
        // The notes of a major chord climbing from 67 to 83, more than an octave.
        const float notes[] = {67.0f, 71.0f, 74.0f, 79.0f, 83.0f};
        for (int i = 0; i < 5; ++i) {
            const float at = 0.07f * static_cast<float>(i);
            // The first four blips are short and only slightly longer than their spacing of 0.07
            // s; the fifth, at index 4, is held as the goal of the run.
            tones.push_back(Blip(at, Note(notes[i]), i == 4 ? 0.45f : 0.12f, 0.4f, Wave::Square, 0.25f));
            // One octave below each blip, for body. The last one ends at 0.28 + 0.5 = 0.78 s.
            tones.push_back({.wave = Wave::Triangle,
                             .at = at,
                             .seconds = i == 4 ? 0.5f : 0.14f,
                             .startHz = Note(notes[i] - 12.0f),
                             .volume = 0.3f,
                             .attack = 0.003f,
                             .curve = 1.8f});
        }
        // back() is the triangle of the last note, because each pass pushes its blip first and its
        // triangle second. Adding a tone between the loop and these two lines, or swapping the
        // pushes, would move the vibrato to the wrong tone.
        tones.back().vibratoHz = 6.0f;
        tones.back().vibratoSemitones = 0.25f;
        return Mix(0.85f, tones, rng, 0.7f);
    });
    Add(out, "Sounds/Flow/Tick", "wave panel TickSounds: each of the last seconds of a wave",
        [](SoundRng& rng) {
            // Uses fixed pitches and a single file, so the ticks of a countdown keep one pitch and
            // none seems to mean something else. The sine lasts 0.06 s and the click of noise
            // 0.015 s, short enough to leave clear silence between seconds.
            return Mix(0.09f,
                       {{.wave = Wave::Sine,
                         .seconds = 0.06f,
                         .startHz = 1250.0f,
                         .endHz = 1150.0f,
                         .volume = 0.7f,
                         .attack = 0.001f,
                         .curve = 3.0f},
                        {.wave = Wave::Noise,
                         .seconds = 0.015f,
                         .startHz = 0.0f,
                         .volume = 0.25f,
                         .attack = 0.001f,
                         .curve = 3.0f,
                         .lowpassHz = 8000.0f,
                         .highpassHz = 2500.0f}},
                       rng, 0.6f);
        });
    Add(out, "Sounds/Flow/WaveStart", "a wave's play begins (its entry cutscene)", [](SoundRng& rng) {
        std::vector<Tone> tones;
        // A fifth up, 62 to 69: a short call and a held answer.
        const float notes[] = {62.0f, 69.0f};
        for (int i = 0; i < 2; ++i) {
            const float at = 0.18f * static_cast<float>(i);
            // The first note ends at 0.16 s and the second starts at 0.18 s, so the gap of 0.02 s
            // separates them like two strokes. The second lasts until 0.68 s of the buffer's 0.72
            // s.
            const float seconds = i == 0 ? 0.16f : 0.5f;
            tones.push_back({.wave = Wave::Saw,
                             .at = at,
                             .seconds = seconds,
                             .startHz = Note(notes[i]),
                             .volume = 0.35f,
                             .attack = 0.01f,
                             .curve = 1.2f,
                             .lowpassHz = 2600.0f,
                             .lowpassEndHz = 900.0f});
            // Doubles the saw one octave lower with the same start and length, so the two sound as
            // one instrument.
            tones.push_back({.wave = Wave::Square,
                             .at = at,
                             .seconds = seconds,
                             .startHz = Note(notes[i] - 12.0f),
                             .volume = 0.25f,
                             .duty = 0.5f,
                             .attack = 0.01f,
                             .curve = 1.2f,
                             .lowpassHz = 1500.0f});
        }
        // A falling thump placed at 0.18 s, exactly where the second note begins, to give it
        // weight. If the spacing of the notes changes, this start has to change with it.
        tones.push_back({.wave = Wave::Sine,
                         .at = 0.18f,
                         .seconds = 0.4f,
                         .startHz = 110.0f,
                         .endHz = 40.0f,
                         .volume = 0.6f,
                         .attack = 0.002f,
                         .curve = 2.5f});
        return Mix(0.72f, tones, rng, 0.7f);
    });
    AddVariants(out, "Sounds/Flow/WaveEnd", 2, "wave service EndWaveSounds: a wave is completed",
                [](SoundRng& rng, int variant) {
                    // Raises the whole tune by 0 or 2 semitones: variant 0 plays 72, 79, 77, 84
                    // and variant 1 plays 74, 81, 79, 86. The same lift goes into the bass, so the
                    // harmony is kept.
                    const float lift = static_cast<float>(variant) * 2.0f;
                    std::vector<Tone> tones;
                    const float notes[] = {72.0f, 79.0f, 77.0f, 84.0f};
                    const float times[] = {0.0f, 0.1f, 0.2f, 0.3f};
                    for (int i = 0; i < 4; ++i) {
                        // The first three blips last 0.12 s at a spacing of 0.1 s and so touch;
                        // the fourth is held for 0.5 s.
                        tones.push_back(Blip(times[i], Note(notes[i] + lift), i == 3 ? 0.5f : 0.12f, 0.4f,
                                             Wave::Square, 0.5f));
                        // The bass follows two octaves below the tune. Its last note is slightly
                        // longer than the blip, ending at 0.3 + 0.55 = 0.85 s of 0.9 s, so the low
                        // voice closes the phrase.
                        tones.push_back({.wave = Wave::Triangle,
                                         .at = times[i],
                                         .seconds = i == 3 ? 0.55f : 0.12f,
                                         .startHz = Note(notes[i] + lift - 24.0f),
                                         .volume = 0.35f,
                                         .attack = 0.003f,
                                         .curve = 1.5f});
                    }
                    return Mix(0.9f, tones, rng, 0.7f);
                });
    AddVariants(out, "Sounds/Flow/RunWon", 2, "wave service RunWonSounds: the run is won",
                [](SoundRng& rng, int variant) {
                    // The key is note 67 for variant 0 and 69 for variant 1; all other pitches are
                    // built on it, so a variant changes the key and nothing else.
                    const float key = 67.0f + static_cast<float>(variant) * 2.0f;
                    std::vector<Tone> tones;
                    // Three repeated notes, then the major chord upwards to the octave. For
                    // variant 0 that is 67, 67, 67, 71, 74, 79.
                    const float steps[] = {0.0f, 0.0f, 0.0f, 4.0f, 7.0f, 12.0f};
                    // The first four notes come 0.12 s apart and the last three 0.24 s apart, so
                    // the fanfare broadens as it climbs. The two arrays are read with the same
                    // index and must keep the same length.
                    const float times[] = {0.0f, 0.12f, 0.24f, 0.36f, 0.6f, 0.84f};
                    for (int i = 0; i < 6; ++i) {
                        const float seconds = i == 5 ? 1.0f : 0.2f;
                        // The final note alone is held for a second, decays on a gentler curve and
                        // has its vibrato switched on; for the others the rate is 0, so the depth
                        // of 0.2 has no swing to apply to.
                        tones.push_back({.wave = Wave::Square,
                                         .at = times[i],
                                         .seconds = seconds,
                                         .startHz = Note(key + steps[i]),
                                         .volume = 0.35f,
                                         .duty = 0.25f,
                                         .attack = 0.004f,
                                         .curve = i == 5 ? 1.2f : 1.6f,
                                         .lowpassHz = 4000.0f,
                                         .vibratoHz = i == 5 ? 6.0f : 0.0f,
                                         .vibratoSemitones = 0.2f});
                        // The bass moves with the melody two octaves below it and takes the same
                        // length, so it holds under the final note as well.
                        tones.push_back({.wave = Wave::Triangle,
                                         .at = times[i],
                                         .seconds = seconds,
                                         .startHz = Note(key + steps[i] - 24.0f),
                                         .volume = 0.4f,
                                         .attack = 0.004f,
                                         .curve = 1.4f});
                    }
                    // Fills in the final chord. At 0.84 s, where the last melody note starts, the
                    // notes 4 and 7 semitones above the key join the octave on top: 71 and 74
                    // under 79 in variant 0. The start is written out, so it must follow the last
                    // entry of times. All of them end at 1.84 s of 1.9 s.
                    for (float harmony : {4.0f, 7.0f}) {
                        tones.push_back({.wave = Wave::Square,
                                         .at = 0.84f,
                                         .seconds = 1.0f,
                                         .startHz = Note(key + harmony),
                                         .volume = 0.2f,
                                         .duty = 0.5f,
                                         .attack = 0.004f,
                                         .curve = 1.2f,
                                         .lowpassHz = 3000.0f});
                    }
                    return Mix(1.9f, tones, rng, 0.75f);
                });
    AddVariants(out, "Sounds/Flow/RunLost", 2, "wave service RunLostSounds: the run is lost",
                [](SoundRng& rng, int variant) {
                    // Variant 1 lies lower, not higher, as in the winning tune: the keys are 64
                    // and 62.
                    const float key = 64.0f - static_cast<float>(variant) * 2.0f;
                    std::vector<Tone> tones;
                    // Two semitone steps down and then a larger drop. For variant 0 that is 64,
                    // 63, 62, 59, about 330 down to 247 Hz.
                    const float steps[] = {0.0f, -1.0f, -2.0f, -5.0f};
                    const float times[] = {0.0f, 0.3f, 0.6f, 0.9f};
                    for (int i = 0; i < 4; ++i) {
                        // At 0.28 s the first three notes end just before the next starts 0.3 s
                        // after them, so they sound detached and slow. The last is held to 1.8 s
                        // of the buffer's 1.85 s.
                        const float seconds = i == 3 ? 0.9f : 0.28f;
                        // Only the last note gets an end pitch, one semitone lower, so the tune
                        // sags as it dies: in variant 0 from note 59 to 58. The vibrato is on all
                        // four.
                        tones.push_back({.wave = Wave::Square,
                                         .at = times[i],
                                         .seconds = seconds,
                                         .startHz = Note(key + steps[i]),
                                         .endHz = i == 3 ? Note(key + steps[i] - 1.0f) : 0.0f,
                                         .volume = 0.35f,
                                         .duty = 0.5f,
                                         .attack = 0.005f,
                                         .curve = 1.3f,
                                         .lowpassHz = 1800.0f,
                                         .vibratoHz = 5.0f,
                                         .vibratoSemitones = 0.25f});
                        // One octave below the melody. It names no end pitch, so under the final
                        // note it holds still while the square slides away from it, which adds to
                        // the sour ending.
                        tones.push_back({.wave = Wave::Triangle,
                                         .at = times[i],
                                         .seconds = seconds,
                                         .startHz = Note(key + steps[i] - 12.0f),
                                         .volume = 0.45f,
                                         .attack = 0.005f,
                                         .curve = 1.3f});
                    }
                    return Mix(1.85f, tones, rng, 0.75f);
                });
    Add(out, "Sounds/Flow/Revive", "a player is revived after the revive offer", [](SoundRng& rng) {
        std::vector<Tone> tones;
        for (int i = 0; i < 8; ++i) {
            const float at = 0.07f * static_cast<float>(i);
            // Two climbs of four notes in steps of four semitones, the second one octave higher:
            // 72, 76, 80, 84 and then 84, 88, 92, 96. Index 3 and index 4 both give 84, so the top
            // of the first climb is repeated as the start of the second. The last note ends at
            // 0.49 + 0.3 = 0.79 s.
            tones.push_back(
                {.wave = Wave::Sine,
                 .at = at,
                 .seconds = 0.3f,
                 .startHz = Note(72.0f + static_cast<float>(i % 4) * 4.0f + (i >= 4 ? 12.0f : 0.0f)),
                 .volume = 0.35f,
                 .attack = 0.005f,
                 .curve = 2.0f});
        }
        // A slow glide of one octave from note 48 to 60 beneath the climb. It starts at 0 and
        // lasts 0.9 s, longer than the notes above, and so ties them together.
        tones.push_back({.wave = Wave::Triangle,
                         .seconds = 0.9f,
                         .startHz = Note(48.0f),
                         .endHz = Note(60.0f),
                         .volume = 0.4f,
                         .attack = 0.1f,
                         .curve = 1.2f});
        // A breath of noise that brightens as the low-pass opens from 3000 to 9000 Hz. The
        // high-pass at 2500 Hz stays under that start and keeps the noise clear of the low glide.
        tones.push_back({.wave = Wave::Noise,
                         .seconds = 0.8f,
                         .startHz = 0.0f,
                         .volume = 0.15f,
                         .attack = 0.3f,
                         .curve = 1.5f,
                         .lowpassHz = 3000.0f,
                         .lowpassEndHz = 9000.0f,
                         .highpassHz = 2500.0f});
        return Mix(1.0f, tones, rng, 0.7f);
    });
    Add(out, "Sounds/Flow/Portal", "the rest phase's portal takes the players to the next wave",
        [](SoundRng& rng) {
            // Sine and triangle both climb two octaves, 220 to 880 Hz and 330 to 1320 Hz, a fifth
            // apart at the start and at the end. Their vibrato rates differ, 8 and 11 Hz, so they
            // drift against each other and the sound swirls. The noise opens with them from 600 to
            // 5000 Hz, above its high-pass at 300 Hz.
            return Mix(1.3f,
                       {{.wave = Wave::Sine,
                         .seconds = 1.2f,
                         .startHz = 220.0f,
                         .endHz = 880.0f,
                         .volume = 0.5f,
                         .attack = 0.15f,
                         .curve = 1.3f,
                         .vibratoHz = 8.0f,
                         .vibratoSemitones = 1.5f},
                        {.wave = Wave::Triangle,
                         .seconds = 1.2f,
                         .startHz = 330.0f,
                         .endHz = 1320.0f,
                         .volume = 0.3f,
                         .attack = 0.2f,
                         .curve = 1.5f,
                         .vibratoHz = 11.0f,
                         .vibratoSemitones = 1.0f},
                        {.wave = Wave::Noise,
                         .seconds = 1.2f,
                         .startHz = 0.0f,
                         .volume = 0.35f,
                         .attack = 0.3f,
                         .curve = 1.4f,
                         .lowpassHz = 600.0f,
                         .lowpassEndHz = 5000.0f,
                         .highpassHz = 300.0f}},
                       rng, 0.7f);
        });
}

// Short answers to a player's choice. Apart from Combine, which takes the default, the recipes
// name peaks of 0.5 to 0.65, so menus stay quieter than play.
void AddShopAndInterface(std::vector<SoundEntry>& out) {
    Add(out, "Sounds/Shop/Buy", "AudioManager BuySound: an item or weapon is bought in the shop",
        [](SoundRng& rng) {
            // A till in three moves: a click with note 88, note 93 at 0.06 s as the first blip
            // ends, and at 0.12 s two sines four semitones apart, 96 and 100, that ring out. The
            // longer sine ends at 0.48 s, which nearly fills the buffer of 0.5 s.
            return Mix(0.5f,
                       {{.wave = Wave::Noise,
                         .seconds = 0.03f,
                         .startHz = 0.0f,
                         .volume = 0.4f,
                         .attack = 0.001f,
                         .curve = 3.0f,
                         .lowpassHz = 7000.0f,
                         .highpassHz = 2000.0f},
                        Blip(0.0f, Note(88.0f), 0.06f, 0.4f),
                        Blip(0.06f, Note(93.0f), 0.08f, 0.4f),
                        {.wave = Wave::Sine,
                         .at = 0.12f,
                         .seconds = 0.36f,
                         .startHz = Note(96.0f),
                         .volume = 0.35f,
                         .attack = 0.002f,
                         .curve = 3.0f},
                        {.wave = Wave::Sine,
                         .at = 0.12f,
                         .seconds = 0.3f,
                         .startHz = Note(100.0f),
                         .volume = 0.2f,
                         .attack = 0.002f,
                         .curve = 3.0f}},
                       rng, 0.65f);
        });
    Add(out, "Sounds/Shop/Reroll", "shop: the offers are rerolled", [](SoundRng& rng) {
        std::vector<Tone> tones;
        for (int i = 0; i < 5; ++i) {
            const float at = 0.045f * static_cast<float>(i);
            // One burst of noise for each note, at the same start, as if a card were turned. It
            // lasts 0.035 s, less than the spacing of 0.045 s, so the five turns can be told
            // apart.
            tones.push_back({.wave = Wave::Noise,
                             .at = at,
                             .seconds = 0.035f,
                             .startHz = 0.0f,
                             .volume = 0.35f,
                             .attack = 0.002f,
                             .curve = 2.5f,
                             .lowpassHz = 5000.0f,
                             .highpassHz = 1500.0f});
            // Steps of three semitones from 72: 72, 75, 78, 81, 84, one octave in all. Equal steps
            // favour no key, so the run suggests shuffling rather than a result.
            tones.push_back(
                Blip(at, Note(72.0f + static_cast<float>(i) * 3.0f), 0.04f, 0.3f, Wave::Square, 0.5f));
        }
        return Mix(0.3f, tones, rng, 0.6f);
    });
    Add(out, "Sounds/Shop/Recycle", "shop: an owned item or weapon is recycled for materials",
        [](SoundRng& rng) {
            std::vector<Tone> tones;
            for (int i = 0; i < 3; ++i) {
                // Falls by five semitones each time: 84, 79, 74. The blips last as long as their
                // spacing, 0.06 s, so they join without a gap.
                tones.push_back(Blip(0.06f * static_cast<float>(i),
                                     Note(84.0f - static_cast<float>(i) * 5.0f), 0.06f, 0.35f));
            }
            // The crushing noise enters at 0.16 s, under the end of the third blip, and stops at
            // 0.3 s.
            tones.push_back({.wave = Wave::Noise,
                             .at = 0.16f,
                             .seconds = 0.14f,
                             .startHz = 2000.0f,
                             .endHz = 500.0f,
                             .volume = 0.5f,
                             .attack = 0.004f,
                             .curve = 2.0f,
                             .lowpassHz = 3000.0f,
                             .highpassHz = 200.0f});
            // The payment: it starts at 0.3 s, the moment the noise ends, and at note 88 lies
            // above all three falling notes. It is over at 0.42 s of 0.45 s.
            tones.push_back(Blip(0.3f, Note(88.0f), 0.12f, 0.3f));
            return Mix(0.45f, tones, rng, 0.6f);
        });
    Add(out, "Sounds/UI/Click", "interface sound player (UISFX) click: buttons with ButtonClickSound Click",
        [](SoundRng& rng) {
            // Among the shortest sounds, 0.045 s of tone, since it must not lag behind quick
            // clicks. The triangle at 2800 Hz is twice the sine's starting pitch and gone after
            // 0.03 s, leaving just an edge on the front.
            return Mix(0.06f,
                       {{.wave = Wave::Sine,
                         .seconds = 0.045f,
                         .startHz = 1400.0f,
                         .endHz = 1000.0f,
                         .volume = 0.7f,
                         .attack = 0.001f,
                         .curve = 2.5f},
                        {.wave = Wave::Triangle,
                         .seconds = 0.03f,
                         .startHz = 2800.0f,
                         .volume = 0.2f,
                         .attack = 0.001f,
                         .curve = 3.0f}},
                       rng, 0.55f);
        });
    Add(out, "Sounds/UI/Close", "interface sound player (UISFX) close: buttons with ButtonClickSound Close",
        [](SoundRng& rng) {
            // Lower and about twice as long as Click, with a fall of almost an octave from 950 to
            // 480 Hz, so closing differs from pressing. The triangle runs at exactly twice the
            // sine's pitch at both ends.
            return Mix(0.11f,
                       {{.wave = Wave::Sine,
                         .seconds = 0.1f,
                         .startHz = 950.0f,
                         .endHz = 480.0f,
                         .volume = 0.7f,
                         .attack = 0.002f,
                         .curve = 2.0f},
                        {.wave = Wave::Triangle,
                         .seconds = 0.06f,
                         .startHz = 1900.0f,
                         .endHz = 960.0f,
                         .volume = 0.15f,
                         .attack = 0.002f,
                         .curve = 2.5f}},
                       rng, 0.55f);
        });
    Add(out, "Sounds/UI/Confirm",
        "interface sound player (UISFX) Other: a choice is confirmed (start, unlock)", [](SoundRng& rng) {
            // A fifth upwards, 79 to 86. The second note starts at 0.07 s, where the first one
            // stops, and ends at 0.21 s of the buffer's 0.22 s.
            return Mix(0.22f,
                       {Blip(0.0f, Note(79.0f), 0.07f, 0.4f, Wave::Square, 0.5f),
                        Blip(0.07f, Note(86.0f), 0.14f, 0.4f, Wave::Square, 0.5f)},
                       rng, 0.55f);
        });
    Add(out, "Sounds/UI/Error",
        "interface sound player (UISFX) Other: a refused action (not enough gold or diamonds)",
        [](SoundRng& rng) {
            // Two low buzzes, 196 and then 185 Hz, one semitone down. The pause from 0.1 to 0.13 s
            // keeps them apart, and the falling step with no glide makes the refusal plain beside
            // the rising fifth of Confirm.
            return Mix(0.26f,
                       {{.wave = Wave::Square,
                         .seconds = 0.1f,
                         .startHz = 196.0f,
                         .volume = 0.4f,
                         .duty = 0.5f,
                         .attack = 0.003f,
                         .curve = 1.2f,
                         .lowpassHz = 1500.0f},
                        {.wave = Wave::Square,
                         .at = 0.13f,
                         .seconds = 0.12f,
                         .startHz = 185.0f,
                         .volume = 0.4f,
                         .duty = 0.5f,
                         .attack = 0.003f,
                         .curve = 1.2f,
                         .lowpassHz = 1500.0f}},
                       rng, 0.55f);
        });
    Add(out, "Sounds/UI/TipPositive",
        "floating texts PosSounds: a positive end-of-wave harvest and every stat gain", [](SoundRng& rng) {
            // Notes 86 and 93, a fifth up, as in Confirm but higher, softer and on a triangle
            // instead of a square. The second enters at 0.05 s, 0.01 s before the first ends. The
            // peak of 0.5, shared with HarvestNegative, is the lowest used here.
            return Mix(0.2f,
                       {Blip(0.0f, Note(86.0f), 0.06f, 0.35f, Wave::Triangle),
                        Blip(0.05f, Note(93.0f), 0.12f, 0.3f, Wave::Triangle)},
                       rng, 0.5f);
        });
    Add(out, "Sounds/UI/HarvestNegative",
        "floating texts HarvestNegSounds: an end-of-wave harvest of 0 or less", [](SoundRng& rng) {
            // The counterpart to TipPositive: the same triangle wave and peak, but one tone
            // sliding down from 330 to 196 Hz, about nine semitones.
            return Mix(0.24f,
                       {{.wave = Wave::Triangle,
                         .seconds = 0.2f,
                         .startHz = 330.0f,
                         .endHz = 196.0f,
                         .volume = 0.5f,
                         .attack = 0.003f,
                         .curve = 1.6f,
                         .lowpassHz = 2400.0f}},
                       rng, 0.5f);
        });
    Add(out, "Sounds/UI/Reward",
        "interface sound player (UISFX) Other: a reward is granted (lottery, advert reward)",
        [](SoundRng& rng) {
            std::vector<Tone> tones;
            // A major chord climbing to its octave, whose last step, 91 to 96, is played twice
            // like a flourish.
            const float notes[] = {84.0f, 88.0f, 91.0f, 96.0f, 91.0f, 96.0f};
            for (int i = 0; i < 6; ++i) {
                // The notes start 0.05 s apart and last 0.3 s, so between 0.25 and 0.3 s all six
                // sound at once. The last one ends at 0.55 s of 0.65 s.
                tones.push_back({.wave = Wave::Sine,
                                 .at = 0.05f * static_cast<float>(i),
                                 .seconds = 0.3f,
                                 .startHz = Note(notes[i]),
                                 .volume = 0.35f,
                                 .attack = 0.002f,
                                 .curve = 2.5f});
            }
            // A thin shimmer above 5000 Hz, higher than the notes' own pitches, which reach about
            // 2093 Hz, so it adds sparkle without covering them.
            tones.push_back({.wave = Wave::Noise,
                             .seconds = 0.5f,
                             .startHz = 0.0f,
                             .volume = 0.12f,
                             .attack = 0.05f,
                             .curve = 1.8f,
                             .lowpassHz = 12000.0f,
                             .highpassHz = 5000.0f});
            return Mix(0.65f, tones, rng, 0.6f);
        });
    AddVariants(out, "Sounds/UI/LotteryCoin", 3,
                "diamond lottery CoinClips: one plays when the lottery opens (a shower of coins)",
                [](SoundRng& rng, int variant) {
                    std::vector<Tone> tones;
                    const float base = 86.0f + static_cast<float>(variant) * 2.0f;
                    for (int i = 0; i < 7; ++i) {
                        // The spacing is 0.055 s and the drawn delay at most 0.02 s, so two coins
                        // start at least 0.035 s apart and keep their order. The last one starts
                        // by 0.35 s and ends by 0.44 s of the buffer's 0.55 s.
                        const float at = 0.055f * static_cast<float>(i) + rng.Range(0.0f, 0.02f);
                        // Scatters the pitches without a draw: for i from 0 to 6 it gives 0, 5,
                        // 10, 3, 8, 1, 6, all different and jumping about within an octave. In
                        // variant 0, with base 86, the coins ring at 86, 91, 96, 89, 94, 87 and
                        // 92. Variants lift the whole pattern by two semitones.
                        const float step = static_cast<float>((i * 5) % 12);
                        tones.push_back(Blip(at, Note(base + step), 0.09f, 0.32f, Wave::Square, 0.125f));
                    }
                    return Mix(0.55f, tones, rng, 0.55f);
                });
    Add(out, "Sounds/UI/PassClaim", "level pass LevelUp: the rewards of the levels reached are claimed",
        [](SoundRng& rng) {
            std::vector<Tone> tones;
            // A major chord from 79 up to 91, one octave, played 0.07 s apart.
            const float notes[] = {79.0f, 83.0f, 86.0f, 91.0f};
            for (int i = 0; i < 4; ++i)
                tones.push_back({.wave = Wave::Triangle,
                                 .at = 0.07f * static_cast<float>(i),
                                 .seconds = 0.24f,
                                 .startHz = Note(notes[i]),
                                 .volume = 0.4f,
                                 .attack = 0.004f,
                                 .curve = 2.0f});
            // Comes in at 0.28 s, which is 4 * 0.07, so it falls on the beat where a fifth note of
            // the loop would be. Note 98 is a fifth above the loop's last note. It ends at 0.68 s
            // of the buffer's 0.72 s.
            tones.push_back({.wave = Wave::Sine,
                             .at = 0.28f,
                             .seconds = 0.4f,
                             .startHz = Note(98.0f),
                             .volume = 0.3f,
                             .attack = 0.01f,
                             .curve = 2.2f});
            return Mix(0.72f, tones, rng, 0.6f);
        });
    // Two copies of a weapon become one of the next tier: a metal clank, then a rising chime.
    Add(out, "Sounds/Shop/Combine", "UIWarehouse CombineSounds: two copies of a weapon are combined",
        [](SoundRng& rng) {
            // The clank is noise with note 57 (220 Hz), over by 0.08 s. The chime follows on notes
            // 81, 86 and 93 at 0.09, 0.17 and 0.25 s; each of the blips lasts 0.1 s and so runs
            // 0.02 s into the next note. The last note is a sine held until 0.67 s.
            return Mix(0.7f,
                       {{.wave = Wave::Noise,
                         .seconds = 0.06f,
                         .startHz = 0.0f,
                         .volume = 0.5f,
                         .attack = 0.001f,
                         .curve = 3.0f,
                         .lowpassHz = 5000.0f,
                         .highpassHz = 900.0f},
                        Blip(0.0f, Note(57.0f), 0.08f, 0.35f, Wave::Square, 0.4f),
                        Blip(0.09f, Note(81.0f), 0.1f, 0.3f, Wave::Triangle),
                        Blip(0.17f, Note(86.0f), 0.1f, 0.3f, Wave::Triangle),
                        {.wave = Wave::Sine,
                         .at = 0.25f,
                         .seconds = 0.42f,
                         .startHz = Note(93.0f),
                         .volume = 0.35f,
                         .attack = 0.004f,
                         .curve = 2.4f,
                         .vibratoHz = 6.0f,
                         .vibratoSemitones = 0.15f}},
                       rng);
        });
}

} // namespace

// Appends to the list without clearing it, so other recipes may already be in there. The order of
// these calls sets the order of the entries, but not how they sound, as the source for each sound
// depends on its own path. A new group of recipes is heard of only once it is called here.
void AddEffectRecipes(std::vector<SoundEntry>& out) {
    AddWeapons(out);
    AddHits(out);
    AddUnits(out);
    AddWorld(out);
    AddPickupsAndFlow(out);
    AddShopAndInterface(out);
}

} // namespace zv::sound
