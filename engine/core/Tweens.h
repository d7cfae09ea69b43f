#pragma once
#include "engine/core/Ease.h"
#include "engine/core/Math.h"
#include "engine/core/SlotPool.h"
#include "engine/core/Time.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zv {

// How a looping tween plays its loops after the first.
enum class LoopType {
    Restart,     // from the start value again
    Yoyo,        // back and forth: every second loop plays in reverse
    Incremental, // each loop goes on from where the last one ended
};

// The curve a path tween follows through its points.
enum class PathType { Linear, CatmullRom };

// A value naming one tween or sequence. It stays safe after the tween has ended: the
// settings then do nothing and the queries read "gone". A default handle names nothing.
//
// Settings are meant for the moment a tween is made, before its first update (and, for
// a tween that goes into a sequence, before it is appended). A callback must not replace
// the callbacks of its own tween while it runs.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::uint64_t id) : m_Id(id) {}

    std::uint64_t Id() const { return m_Id; }
    explicit operator bool() const { return m_Id != 0; }
    bool operator==(const Tween&) const = default;

    // Every tween starts with DEFAULT_EASE, except typewriter and shake (linear).
    Tween& SetEase(Ease ease);
    // Seconds before the tween starts; its start value is read when the delay is over.
    Tween& SetDelay(float seconds);
    // Number of plays, -1 for ever (0 counts as 1). A Yoyo of 2 goes there and back.
    // Sequences play once: loops set on one are ignored.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetTimeMode(TimeMode mode);
    // The key KillAll(owner) matches: the target object or component.
    Tween& SetOwner(const void* owner);
    // The end value given is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // After each update of the tween, with the linear progress of the current loop (0..1).
    Tween& OnUpdate(std::function<void(float progress)> fn);
    // When the last loop ends, or when the tween is completed early.
    Tween& OnComplete(std::function<void()> fn);
    // Once, whenever the tween ends for any reason (after OnComplete when it completed).
    Tween& OnKill(std::function<void()> fn);

    // True until the tween completes or is killed.
    bool IsActive() const;
    void Kill(bool complete = false);
    void Complete();

private:
    std::uint64_t m_Id = 0;
};

// A timeline of tweens and callbacks that plays once. Append tweens right after making
// them: a tween in a sequence is driven by the sequence (its own time mode is not used),
// and a tween that loops for ever plays one loop there.
class Sequence : public Tween {
public:
    using Tween::Tween;

    // At the current end of the sequence.
    Sequence& Append(Tween t);
    // At the start of the tween or callback added last (plays alongside it).
    Sequence& Join(Tween t);
    // At a given second of the sequence.
    Sequence& Insert(float atSeconds, Tween t);
    // Moves the end of the sequence on by the interval.
    Sequence& AppendInterval(float seconds);
    // Runs at the current end of the sequence.
    Sequence& AppendCallback(std::function<void()> fn);
    // Length of the timeline so far, in seconds (delay not included); 0 once gone.
    float Duration() const;
};

namespace detail {
// How each tweenable value type is laid out as float lanes.
template <class T> struct TweenLanes;
template <> struct TweenLanes<float> {
    static constexpr int DIM = 1;
    static void Write(float v, float* o) { o[0] = v; }
    static float Read(const float* v) { return v[0]; }
};
template <> struct TweenLanes<Vec2> {
    static constexpr int DIM = 2;
    static void Write(Vec2 v, float* o) { o[0] = v.x, o[1] = v.y; }
    static Vec2 Read(const float* v) { return {v[0], v[1]}; }
};
template <> struct TweenLanes<Vec3> {
    static constexpr int DIM = 3;
    static void Write(Vec3 v, float* o) { o[0] = v.x, o[1] = v.y, o[2] = v.z; }
    static Vec3 Read(const float* v) { return {v[0], v[1], v[2]}; }
};
template <> struct TweenLanes<Color> {
    static constexpr int DIM = 4;
    static void Write(Color v, float* o) { o[0] = v.r, o[1] = v.g, o[2] = v.b, o[3] = v.a; }
    static Color Read(const float* v) { return {v[0], v[1], v[2], v[3]}; }
};
} // namespace detail

// The tween manager: values driven from a start to an end over time through a getter and
// a setter, so it knows nothing of the objects it moves.
//
// A tween reads its start value from the getter when it starts (after its delay), and
// sets nothing before its first update. Each Update advances every tween by its clock's
// frame time; scaled tweens stand still at time scale 0 while real-time ones go on.
// However large the step, no completion is skipped and loops carry the overshoot.
//
// Callbacks may make, kill and complete tweens, themselves included; a tween made during
// Update first advances on the next Update. Records are pooled: in steady state Update
// allocates nothing (making a tween assigns its callbacks, paths and texts).
class Tweens {
public:
    static Tweens& Instance();

    // Any float, Vec2, Vec3 or Color, from its current value (read by get; zero without
    // one) to `to`. Every builder refuses a missing setter with a log line and returns a
    // handle that names nothing.
    template <class T>
    Tween To(std::type_identity_t<std::function<T()>> get, std::type_identity_t<std::function<void(T)>> set,
             T to, float duration) {
        using L = detail::TweenLanes<T>;
        if (!set) return Refuse("a tween needs a setter");
        float end[4] = {};
        L::Write(to, end);
        std::function<void(float*)> getLanes;
        if (get) getLanes = [g = std::move(get)](float* o) { L::Write(g(), o); };
        return MakeValues(
            L::DIM, std::move(getLanes), [s = std::move(set)](const float* v) { s(L::Read(v)); }, nullptr,
            end, duration);
    }
    // The same from a given start value.
    template <class T>
    Tween FromTo(std::type_identity_t<std::function<void(T)>> set, T from, T to, float duration) {
        using L = detail::TweenLanes<T>;
        if (!set) return Refuse("a tween needs a setter");
        float start[4] = {}, end[4] = {};
        L::Write(from, start);
        L::Write(to, end);
        return MakeValues(
            L::DIM, {}, [s = std::move(set)](const float* v) { s(L::Read(v)); }, start, end, duration);
    }

    // Convenience builders; each is To() with the right value type and settings.
    Tween Move(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration);
    Tween Scale(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration);
    Tween Scale(std::function<Vec3()> get, std::function<void(Vec3)> set, float uniform, float duration);
    // Rotation about z in degrees. With shortest, the turn goes the short way round
    // (350 to 10 turns by +20, not -340).
    Tween Rotate(std::function<float()> get, std::function<void(float)> set, float toDegrees, float duration,
                 bool shortest = false);
    Tween Fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float toAlpha,
               float duration);
    Tween Fill(std::function<float()> getAmount, std::function<void(float)> setAmount, float toAmount,
               float duration);
    Tween ColorTo(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration);
    // Through the points at a steady speed, starting from the current value (read by get;
    // without get the path starts at its first point). Catmull-Rom passes through every
    // point; resolution is the samples per segment used to measure its length.
    Tween Path(std::function<Vec3()> get, std::function<void(Vec3)> set, std::vector<Vec3> points,
               float duration, PathType type = PathType::CatmullRom, int resolution = 10);
    // Reveals text one character (UTF-8 code point) at a time, linearly, handing the
    // setter the shown prefix. The view stays valid only during the call.
    Tween Typewriter(std::function<void(std::string_view)> set, std::string text, float duration);
    // Shakes a position about its value at the start: about `vibrato` moves a second,
    // each up to `strength` away, turning by 180 +/- up to `randomness` degrees from the last
    // (randomness in degrees, 0..180), fading out when asked, ending where it started.
    // Draws from Random::Global().
    Tween Shake(std::function<Vec3()> get, std::function<void(Vec3)> set, float duration, float strength,
                int vibrato = 10, float randomness = 90, bool fadeOut = true);

    Sequence CreateSequence();

    // Ends the tween; with complete, it first jumps to its end (a tween that loops for
    // ever to the end of its current loop) and runs OnComplete. False when not running.
    bool Kill(Tween t, bool complete = false);
    bool Complete(Tween t) { return Kill(t, true); }
    // Kills (or completes) every tween carrying the owner; returns how many. Null matches nothing.
    int KillAll(const void* owner, bool complete = false);
    bool IsActive(Tween t) const;

    // Once per frame, from the main loop. Cost: one pass over the running tweens.
    void Update(float scaledDt, float unscaledDt);

    // Running tweens and sequences (tweens inside a sequence included).
    int Count() const { return m_LiveCount; }
    // Drops every tween without calling anything (tests, process reset).
    void Clear();

private:
    friend class Tween;
    friend class Sequence;

    using State = SlotState;
    enum class Kind : std::uint8_t { Values, Path, Text, Shake, Sequence };
    struct Entry {
        float Start = 0;
        std::uint64_t Child = 0;
        std::function<void()> Callback;
        bool Done = false;
    };
    struct Record {
        std::uint64_t Id = 0;
        std::uint32_t Generation = 0;
        State St = State::Free;
        Kind K = Kind::Values;
        TimeMode Mode = TimeMode::Scaled;
        Ease EaseType = DEFAULT_EASE;
        LoopType Loop = LoopType::Restart;
        bool Started = false;
        bool Relative = false;
        bool Shortest = false;
        bool HasFrom = false;
        int Loops = 1;
        std::int64_t CompletedLoops = 0;
        float Duration = 0;
        float DelayLeft = 0;
        float LoopTime = 0;
        const void* Owner = nullptr;
        std::uint64_t Parent = 0; // the sequence that drives it
        int Dim = 0;
        float From[4] = {};
        float To[4] = {};
        std::function<void(float*)> Get;
        std::function<void(const float*)> Set;
        std::function<void(float)> OnUpdate;
        std::function<void()> OnComplete;
        std::function<void()> OnKill;
        // Path and shake points, and the path's measured lengths.
        std::vector<Vec3> Points;
        std::vector<float> Lengths;
        PathType Path = PathType::CatmullRom;
        int Resolution = 10;
        float Strength = 0;
        float Randomness = 0;
        int Vibrato = 0;
        bool FadeOut = false;
        // Typewriter.
        std::string Text;
        std::vector<std::uint32_t> CharEnds;
        int Shown = -1;
        std::function<void(std::string_view)> SetText;
        // Sequence.
        std::vector<Entry> Entries;
        float SeqTime = 0;
        float SeqDuration = 0;
        float LastStart = 0;
    };

    // Keeps recycling of records away from any callback that may be running.
    struct Busy {
        explicit Busy(Tweens& t) : Owner(t) { ++Owner.m_Busy; }
        ~Busy() { --Owner.m_Busy; }
        Tweens& Owner;
    };

    static Tween Refuse(const char* why);
    Tween MakeValues(int dim, std::function<void(float*)> get, std::function<void(const float*)> set,
                     const float* from, const float* to, float duration);
    std::uint32_t Allocate(Kind kind, float duration);
    Record* Find(std::uint64_t id);
    const Record* Find(std::uint64_t id) const;
    static std::uint32_t SlotOf(std::uint64_t id) { return SlotPool<Record>::SlotOf(id); }
    bool Alive(std::uint32_t slot, std::uint64_t id) const {
        return m_Pool[slot].Id == id && m_Pool[slot].St == State::Live;
    }

    void Begin(Record& r);
    void Apply(Record& r, std::int64_t loop, float t);
    void Advance(std::uint32_t slot, float dt);
    void AdvanceSequence(std::uint32_t slot, float dt, bool toEnd);
    void Finish(std::uint32_t slot);
    bool End(std::uint32_t slot, bool complete);
    void CompleteRecord(std::uint32_t slot);
    void MarkDead(Record& r);
    void AddToSequence(std::uint64_t seq, float start, std::uint64_t child, std::function<void()> callback);
    Vec3 EvaluatePath(const Record& r, float t) const;
    Vec3 EvaluateShake(const Record& r, float t) const;
    static void Recycle(Record& r);
    void Compact();

    // Records stay in place while callbacks make new tweens; slots are recycled only when
    // no callback is running. The order is the creation order.
    SlotPool<Record> m_Pool;
    int m_LiveCount = 0;
    int m_Busy = 0;
    bool m_Updating = false;
    bool m_HasDead = false;
};

} // namespace zv
