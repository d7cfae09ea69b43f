// The battle music: chiptune loops of bass, lead, arpeggio and drums on a sixteenth
// grid. Each track is rendered into a wrapping buffer, so the tails of the last bar
// sound over the first and the loop has no seam.
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/sound/SoundCatalogue.h"

namespace zv::sound {

namespace {

// Every song ends up normalized with this one value, so the volumes in RenderSong only set the
// balance between voices.
constexpr float MUSIC_PEAK = 0.8f;

// One track as plain data. RenderSong reads everything it needs from here, apart from the lead
// melody, which MakeMotif draws from the random generator.
struct Song {
    const char* path;
    const char* playedBy;
    // Quarter notes per minute: 128 makes a sixteenth 60 / 128 / 4 = 0.117 s, so 32 bars last
    // exactly 60 s.
    float bpm;
    int bars; // a multiple of 8: four sections of two-bar phrases
    int root; // MIDI note of the key's bass root
    bool minor;
    // Counted from 0, so 0 is the tonic chord and 5 the sixth degree. The four chords pass twice
    // in each eight-bar section.
    std::array<int, 4> progression; // scale degree of the chord of each bar, repeating
    // A figure indexes a four-entry table in RenderSong, so nothing above 3 may appear here.
    std::array<int, 8> bassLine;    // per eighth: 0 root, 1 fifth, 2 octave, 3 third, -1 rest
    std::array<int, 16> kick;       // per sixteenth: 1 hit
    Wave leadWave;
    float leadDuty;
};

// Equal temperament tuned to note 69 = 440 Hz. Twelve semitones double the frequency, so note 45
// gives 440 / 4 = 110 Hz.
float Hz(int midi) {
    return 440.0f * std::exp2((static_cast<float>(midi) - 69.0f) / 12.0f);
}

// MIDI note of a scale degree (which may run past an octave either way) above `root`.
int DegreeNote(int root, bool minor, int degree) {
    static constexpr int MAJOR[7] = {0, 2, 4, 5, 7, 9, 11};
    static constexpr int MINOR[7] = {0, 2, 3, 5, 7, 8, 10};
    // Integer division truncates toward zero, so negative degrees need their own formula to round
    // down. Degree -1 gives octave -1 and step 6, and -7 gives octave -1 and step 0; step
    // therefore stays within 0 to 6 and is a valid table index.
    const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    const int step = degree - octave * 7;
    return root + octave * 12 + (minor ? MINOR[step] : MAJOR[step]);
}

struct MotifNote {
    int step;   // sixteenth within the two-bar phrase
    int length; // in sixteenths
    // Kept relative to the chord, so one motif follows the progression without being drawn again.
    // MakeMotif keeps it between -2 and 9.
    int degree; // scale steps above the bar's chord root
};

// A two-bar phrase: a rhythm of eighths and quarters landing mostly on chord tones,
// with passing notes between them. Ends on a long chord tone so phrases breathe.
std::vector<MotifNote> MakeMotif(SoundRng& rng) {
    static constexpr int CHORD_TONES[4] = {0, 2, 4, 7};
    std::vector<MotifNote> motif;
    int step = 0;
    int degree = CHORD_TONES[rng.Index(4)];
    // Stops at 28 of the phrase's 32 sixteenths, which leaves the last quarter free for the
    // closing note.
    while (step < 28) {
        const int pick = rng.Index(10);
        // Of the ten picks, five give an eighth, three a quarter and two a sixteenth. The cap
        // keeps a note from running into the closing one: a quarter picked at step 26 is cut to 2.
        const int length = std::min(pick < 5 ? 2 : (pick < 8 ? 4 : 1), 28 - step);
        // One outcome in eight leaves a rest. The step and the degree still move on below, so the
        // rhythm keeps its place on the grid.
        if (rng.Index(8) != 0) {
            motif.push_back({step, length, degree});
        }
        step += length;
        const int move = rng.Index(5) - 2;
        // A move of 0 is turned into +2, so the line repeats a pitch only when the clamp holds it
        // at a limit or a chord tone happens to match.
        degree = std::clamp(degree + (move == 0 ? 2 : move), -2, 9);
        // The step has already advanced, so this concerns the next note: if it starts on a beat,
        // two times in three it jumps back to a chord tone, which keeps the walk from drifting
        // away from the harmony.
        if (step % 4 == 0 && rng.Index(3) != 0) {
            degree = CHORD_TONES[rng.Index(4)];
        }
    }
    // Index(3) leaves out the last chord tone, so a phrase closes on the root, third or fifth and
    // not on the upper octave.
    motif.push_back({28, 4, CHORD_TONES[rng.Index(3)]});
    return motif;
}

// Mixes all voices bar by bar into one looping buffer. Every start time is computed from the bar
// and step numbers rather than summed up, so rounding errors don't build up over the song.
SoundBuffer RenderSong(const Song& song, SoundRng& rng) {
    const float sixteenth = 60.0f / song.bpm / 4.0f;
    const int steps = song.bars * 16;
    SoundBuffer buffer(sixteenth * static_cast<float>(steps), true);
    // Both motifs are drawn before any Add call, which also receives rng. Changing the drums or
    // the bass therefore leaves the melodies as they were.
    const std::array<std::vector<MotifNote>, 2> motifs = {MakeMotif(rng), MakeMotif(rng)};

    for (int bar = 0; bar < song.bars; ++bar) {
        // Sections 0, 2 and 3 share the first motif and section 1 has the second; hats, arpeggio
        // and harmony set the rest apart. A 40-bar song returns to section 0 for its last eight
        // bars, then loops into section 0 again.
        const int section = (bar / 8) % 4; // A B A' C
        const int chord = song.progression[static_cast<std::size_t>(bar % 4)];
        const float barStart = sixteenth * 16.0f * static_cast<float>(bar);
        // The last bar of each section: from step 12 on the kick drops out and the snare plays
        // every sixteenth.
        const bool fillBar = bar % 8 == 7;

        // Drums.
        for (int s = 0; s < 16; ++s) {
            const float at = barStart + sixteenth * static_cast<float>(s);
            if (song.kick[static_cast<std::size_t>(s)] != 0 && !(fillBar && s >= 12)) {
                buffer.Add({.wave = Wave::Sine,
                            .at = at,
                            .seconds = 0.2f,
                            .startHz = 150.0f,
                            .endHz = 42.0f,
                            .volume = 0.8f,
                            .attack = 0.001f,
                            .curve = 2.5f,
                            .drive = 0.6f},
                           rng);
            }
            const bool snare = s == 4 || s == 12 || (fillBar && s >= 13);
            if (snare) {
                // The fill grows from 0.6 at step 13 to 0.8 at step 15; the regular backbeats stay
                // at 0.7.
                const float accent = fillBar && s >= 13 ? 0.6f + 0.1f * static_cast<float>(s - 13) : 0.7f;
                buffer.Add({.wave = Wave::Noise,
                            .at = at,
                            .seconds = 0.16f,
                            .startHz = 0.0f,
                            .volume = accent,
                            .attack = 0.001f,
                            .curve = 3.0f,
                            .lowpassHz = 6500.0f,
                            .highpassHz = 900.0f},
                           rng);
                // A short falling tone under the noise gives the snare its body, scaled by the
                // same accent.
                buffer.Add({.wave = Wave::Triangle,
                            .at = at,
                            .seconds = 0.07f,
                            .startHz = 230.0f,
                            .endHz = 160.0f,
                            .volume = accent * 0.6f,
                            .attack = 0.001f,
                            .curve = 2.5f},
                           rng);
            }
            // Hats play on every eighth outside section 0, louder between the beats, with a longer
            // one at step 14. Section 0 has only the hits between the beats, so it sounds sparser.
            if (s % 2 == 0 && section != 0) {
                const bool open = s == 14;
                buffer.Add({.wave = Wave::Noise,
                            .at = at,
                            .seconds = open ? 0.12f : 0.035f,
                            .startHz = 0.0f,
                            .volume = s % 4 == 2 ? 0.22f : 0.14f,
                            .attack = 0.001f,
                            .curve = open ? 2.0f : 4.0f,
                            .lowpassHz = 12000.0f,
                            .highpassHz = 7000.0f},
                           rng);
            } else if (s % 4 == 2 && section == 0) {
                buffer.Add({.wave = Wave::Noise,
                            .at = at,
                            .seconds = 0.03f,
                            .startHz = 0.0f,
                            .volume = 0.12f,
                            .attack = 0.001f,
                            .curve = 4.0f,
                            .lowpassHz = 12000.0f,
                            .highpassHz = 7000.0f},
                           rng);
            }
        }

        // Bass, on eighths.
        for (int e = 0; e < 8; ++e) {
            const int figure = song.bassLine[static_cast<std::size_t>(e)];
            if (figure < 0) {
                continue;
            }
            // Root, fifth, octave and third, in scale steps above the chord root.
            static constexpr int OFFSETS[4] = {0, 4, 7, 2};
            // The offset is added in scale steps before conversion, so intervals stay in key. With
            // root 45 in minor and chord 5, figure 0 gives note 53 and figure 1 gives degree 9,
            // note 60.
            const int bassNote = DegreeNote(song.root, song.minor, chord + OFFSETS[figure]);
            buffer.Add({.wave = Wave::Square,
                        .at = barStart + sixteenth * 2.0f * static_cast<float>(e),
                        .seconds = sixteenth * 1.8f,
                        .startHz = Hz(bassNote),
                        .volume = 0.45f,
                        .duty = 0.5f,
                        .attack = 0.003f,
                        .curve = 1.2f,
                        .lowpassHz = 1100.0f,
                        .lowpassEndHz = 500.0f},
                       rng);
        }

        // Arpeggio of the chord in the busier sections.
        if (section == 1 || section == 3) {
            static constexpr int ARP[4] = {0, 2, 4, 7};
            for (int s = 0; s < 16; ++s) {
                // Three octaves above the bass and one above the lead's register. Root 45 on chord
                // 0 climbs 81, 84, 88, 93 in each beat.
                const int note = DegreeNote(song.root, song.minor, chord + ARP[s % 4]) + 36;
                buffer.Add({.wave = Wave::Triangle,
                            .at = barStart + sixteenth * static_cast<float>(s),
                            .seconds = sixteenth * 0.9f,
                            .startHz = Hz(note),
                            .volume = 0.1f,
                            .attack = 0.002f,
                            .curve = 1.5f,
                            .lowpassHz = 4500.0f},
                           rng);
            }
        }

        // Lead: the section's motif over this bar's chord, with a soft echo.
        const std::vector<MotifNote>& motif = motifs[section == 1 ? 1 : 0];
        // Even bars play the first half of the phrase and odd bars the second. Sections start on
        // even bars, so each opens with the start of its motif.
        const int half = bar % 2;
        const bool harmony = section == 3;
        for (const MotifNote& n : motif) {
            // A note belongs to the bar it starts in. One that begins at step 14 and lasts 4 rings
            // on into the next bar at its original pitch.
            if (n.step / 16 != half) {
                continue;
            }
            const int note = DegreeNote(song.root, song.minor, chord + n.degree) + 24;
            const float at = barStart + sixteenth * static_cast<float>(n.step % 16);
            const float seconds = sixteenth * static_cast<float>(n.length) * 0.95f;
            Tone lead{.wave = song.leadWave,
                      .at = at,
                      .seconds = seconds,
                      .startHz = Hz(note),
                      .volume = 0.3f,
                      .duty = song.leadDuty,
                      .attack = 0.004f,
                      .curve = 0.9f,
                      .lowpassHz = 3800.0f,
                      .vibratoHz = n.length >= 4 ? 5.5f : 0.0f,
                      .vibratoSemitones = 0.15f};
            buffer.Add(lead, rng);
            // The harmony lies two scale steps below the lead, so it is a major or minor third as
            // the key demands: under note 69 in the first song's tonic chord it plays 65.
            if (harmony) {
                Tone third = lead;
                third.startHz = Hz(DegreeNote(song.root, song.minor, chord + n.degree - 2) + 24);
                third.volume = 0.14f;
                buffer.Add(third, rng);
            }
            // The same tone is reused as the echo, three sixteenths later, quieter and duller.
            // This must follow the harmony copy, which would otherwise inherit the delay and the
            // darker filter.
            lead.at += sixteenth * 3.0f;
            lead.volume = 0.1f;
            lead.lowpassHz = 2200.0f;
            buffer.Add(lead, rng);
        }
    }
    // Has to come last, since the peak is known only once all voices are summed.
    buffer.Normalize(MUSIC_PEAK);
    return buffer;
}

} // namespace

// Only registers the songs; the rendering waits until an entry's callback is run with a generator.
void AddMusicTracks(std::vector<SoundEntry>& out) {
    // Must stay static: the callbacks below hold references to these elements and can run after
    // this function has returned.
    static const Song SONGS[] = {
        {"Music/Battle_01",
         "battle music (a difficulty map's BGMPaths): driving minor loop",
         128.0f,
         32,
         45,
         true,
         {0, 5, 2, 6},
         {0, 0, 2, 0, 1, 0, 2, 1},
         {1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0},
         Wave::Square,
         0.25f},
        {"Music/Battle_02",
         "battle music (a difficulty map's BGMPaths): fast minor loop",
         144.0f,
         40,
         38,
         true,
         {0, 3, 6, 2},
         {0, 2, 0, 2, 1, 2, 0, 3},
         {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0},
         Wave::Square,
         0.5f},
        {"Music/Battle_03",
         "battle music (a difficulty map's BGMPaths): heavy loop for later waves",
         112.0f,
         32,
         40,
         true,
         {0, 6, 5, 6},
         {0, -1, 0, 2, 0, 1, -1, 1},
         {1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0},
         Wave::Saw,
         0.5f},
    };
    for (const Song& song : SONGS) {
        out.push_back(SoundEntry{song.path, song.playedBy, true,
                                 [&song](SoundRng& rng) { return RenderSong(song, rng); }});
    }
}

} // namespace zv::sound
