/*
 * Advances pooled records that carry values, paths, text, shakes and sequences from a start to an
 * end, and calls user callbacks along the way. A handle holds just an id; its settings look up the
 * record through Find and do nothing when it has ended. Update walks the records in creation order
 * and calls Advance, which waits out the delay, runs Begin once, then goes through Apply or
 * Finish, while a sequence passes time on to its children. Ended records are marked dead first and
 * recycled later by Compact, because a callback stored in the record may still be running; Busy
 * guards that.
 */
#include "engine/core/Tweens.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zv {

namespace {

// Turns NaN, infinity and negative times into 0, so later arithmetic on delays and durations needs
// no checks: -2 gives 0, 0.5 stays 0.5.
float SafeSeconds(float s) {
    return std::isfinite(s) && s > 0 ? s : 0.0f;
}

// f is not clamped, so a value outside 0..1 extrapolates beyond a or b.
Vec3 Mix(Vec3 a, Vec3 b, float f) {
    return a + (b - a) * f;
}

// Gives p1 at f = 0 and p2 at f = 1; p0 and p3 only shape the tangents there.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float f) {
    const float f2 = f * f, f3 = f2 * f;
    return (p1 * 2.0f + (p2 - p0) * f + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * f2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * f3) *
           0.5f;
}

// Turn from -> to the short way round, in degrees.
float ShortestTarget(float from, float to) {
    // fmod keeps the sign of its first argument and stays within 360 of zero, so one correction
    // below is enough. From 270 to 0: delta is -270, corrected to +90, and the target becomes 360.
    // The result may therefore lie outside 0..360, which keeps the interpolation running the right
    // way.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return from + delta;
}

} // namespace

// ---- handles ----------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    if (auto* r = Tweens::Instance().Find(m_Id)) r->EaseType = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    auto* r = Tweens::Instance().Find(m_Id);
    // Ignored once started, since Begin has by then read the start value.
    if (r && !r->Started) r->DelayLeft = SafeSeconds(seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    auto* r = Tweens::Instance().Find(m_Id);
    if (!r) return *this;
    // A sequence is driven by SeqTime, and AdvanceSequence never looks at Loops.
    if (r->K == Tweens::Kind::Sequence) {
        Log::Warning("Tween: a sequence plays once; its loops are ignored");
        return *this;
    }
    // Any negative count is stored as -1, which Advance reads as endless; 0 becomes 1, so Finish
    // can rely on a last loop index of Loops - 1.
    r->Loops = loops < 0 ? -1 : std::max(loops, 1);
    r->Loop = type;
    return *this;
}

Tween& Tween::SetTimeMode(TimeMode mode) {
    if (auto* r = Tweens::Instance().Find(m_Id)) r->Mode = mode;
    return *this;
}

Tween& Tween::SetOwner(const void* owner) {
    if (auto* r = Tweens::Instance().Find(m_Id)) r->Owner = owner;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    auto* r = Tweens::Instance().Find(m_Id);
    // Begin adds the start value into the end value once, so the flag has to be set before that.
    if (r && !r->Started) r->Relative = relative;
    return *this;
}

Tween& Tween::OnUpdate(std::function<void(float)> fn) {
    if (auto* r = Tweens::Instance().Find(m_Id)) r->OnUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto* r = Tweens::Instance().Find(m_Id)) r->OnComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
    if (auto* r = Tweens::Instance().Find(m_Id)) r->OnKill = std::move(fn);
    return *this;
}

bool Tween::IsActive() const {
    return Tweens::Instance().IsActive(*this);
}
void Tween::Kill(bool complete) {
    Tweens::Instance().Kill(*this, complete);
}
void Tween::Complete() {
    Tweens::Instance().Kill(*this, true);
}

Sequence& Sequence::Append(Tween t) {
    auto& tw = Tweens::Instance();
    // The current length is the start time of the new entry: appending tweens of 1 s and 2 s to an
    // empty sequence starts them at 0 and 1 and gives a length of 3.
    if (auto* r = tw.Find(Id())) tw.AddToSequence(Id(), r->SeqDuration, t.Id(), {});
    return *this;
}

Sequence& Sequence::Join(Tween t) {
    auto& tw = Tweens::Instance();
    // LastStart is 0 in a fresh sequence, so joining first is the same as appending first.
    if (auto* r = tw.Find(Id())) tw.AddToSequence(Id(), r->LastStart, t.Id(), {});
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween t) {
    // The inserted time also becomes LastStart, so a following Join lines up with this entry.
    Tweens::Instance().AddToSequence(Id(), SafeSeconds(atSeconds), t.Id(), {});
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto* r = Tweens::Instance().Find(Id());
    // Only the length grows; no entry is made and LastStart stays, so a Join after an interval
    // still lines up with the entry before it.
    if (r && !r->Started) r->SeqDuration += SafeSeconds(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    auto& tw = Tweens::Instance();
    // Child id 0 marks the entry as a callback, which has no length of its own.
    if (auto* r = tw.Find(Id())) tw.AddToSequence(Id(), r->SeqDuration, 0, std::move(fn));
    return *this;
}

float Sequence::Duration() const {
    const auto* r = Tweens::Instance().Find(Id());
    return r ? r->SeqDuration : 0.0f;
}

// ---- making tweens -----------------------------------------------------------------

Tweens& Tweens::Instance() {
    static Tweens tweens;
    return tweens;
}

std::uint32_t Tweens::Allocate(Kind kind, float duration) {
    // Kills outside Update leave dead records behind. Reusing them here, when no free slot is
    // left, avoids growing the pool, but only while no callback may be running from one of them.
    if (!m_Pool.HasFree() && m_HasDead && m_Busy == 0) Compact();
    const std::uint32_t slot = m_Pool.Acquire();
    Record& r = m_Pool[slot];
    r.K = kind;
    // Builders may pass any duration; from here on it is finite and not negative.
    r.Duration = SafeSeconds(duration);
    ++m_LiveCount;
    return slot;
}

Tween Tweens::Refuse(const char* why) {
    Log::WarningF("Tween: {}; nothing made", why);
    // The empty handle lets a caller go on chaining settings, each of which finds no record.
    return Tween();
}

// Common end of To and FromTo. A null from means the start is read by Begin through get; without a
// getter it stays at zero. The to array must hold dim values.
Tween Tweens::MakeValues(int dim, std::function<void(float*)> get, std::function<void(const float*)> set,
                         const float* from, const float* to, float duration) {
    Record& r = m_Pool[Allocate(Kind::Values, duration)];
    r.Dim = dim;
    r.Get = std::move(get);
    r.Set = std::move(set);
    r.HasFrom = from != nullptr;
    for (int i = 0; i < dim; ++i) {
        r.From[i] = from ? from[i] : 0.0f;
        r.To[i] = to[i];
    }
    return Tween(r.Id);
}

Tween Tweens::Move(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration) {
    return To<Vec3>(std::move(get), std::move(set), to, duration);
}

Tween Tweens::Scale(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration) {
    return To<Vec3>(std::move(get), std::move(set), to, duration);
}

Tween Tweens::Scale(std::function<Vec3()> get, std::function<void(Vec3)> set, float uniform, float duration) {
    return To<Vec3>(std::move(get), std::move(set), Vec3{uniform, uniform, uniform}, duration);
}

Tween Tweens::Rotate(std::function<float()> get, std::function<void(float)> set, float toDegrees,
                     float duration, bool shortest) {
    Tween t = To<float>(std::move(get), std::move(set), toDegrees, duration);
    // Only the wish is stored, as the start angle is not known until Begin runs.
    if (auto* r = Find(t.Id())) r->Shortest = shortest;
    return t;
}

Tween Tweens::Fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float toAlpha,
                   float duration) {
    return To<float>(std::move(getAlpha), std::move(setAlpha), toAlpha, duration);
}

Tween Tweens::Fill(std::function<float()> getAmount, std::function<void(float)> setAmount, float toAmount,
                   float duration) {
    return To<float>(std::move(getAmount), std::move(setAmount), toAmount, duration);
}

Tween Tweens::ColorTo(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration) {
    return To<Color>(std::move(get), std::move(set), to, duration);
}

Tween Tweens::Path(std::function<Vec3()> get, std::function<void(Vec3)> set, std::vector<Vec3> points,
                   float duration, PathType type, int resolution) {
    if (!set) return Refuse("a path tween needs a setter");
    Record& r = m_Pool[Allocate(Kind::Path, duration)];
    r.Dim = 3;
    if (get) r.Get = [g = std::move(get)](float* o) { detail::TweenLanes<Vec3>::Write(g(), o); };
    r.Set = [s = std::move(set)](const float* v) { s(detail::TweenLanes<Vec3>::Read(v)); };
    r.Points = std::move(points);
    r.Path = type;
    // A straight segment is measured exactly by one sample; a curve is measured by adding up short
    // chords, so more samples give a steadier speed.
    r.Resolution = type == PathType::Linear ? 1 : std::clamp(resolution, 1, 100);
    // Room for the start point and the length table, so starting allocates nothing.
    r.Points.reserve(r.Points.size() + 1);
    // With a getter, n given points become n segments, each with Resolution samples, plus the
    // leading 0: 3 points at resolution 10 need 31 lengths.
    r.Lengths.reserve(r.Points.size() * static_cast<std::size_t>(r.Resolution) + 1);
    return Tween(r.Id);
}

Tween Tweens::Typewriter(std::function<void(std::string_view)> set, std::string text, float duration) {
    if (!set) return Refuse("a typewriter needs a setter");
    Record& r = m_Pool[Allocate(Kind::Text, duration)];
    r.SetText = std::move(set);
    r.Text = std::move(text);
    r.EaseType = Ease::Linear;
    r.CharEnds.clear();
    // A code point starts at every byte that is not a UTF-8 continuation byte.
    for (std::size_t i = 1; i <= r.Text.size(); ++i) {
        // Each entry is the byte length of the prefix ending with that character. A two-byte
        // character followed by "!" gives 2 and 3, so a prefix never cuts a character in half.
        if (i == r.Text.size() || (static_cast<unsigned char>(r.Text[i]) & 0xC0u) != 0x80u)
            r.CharEnds.push_back(static_cast<std::uint32_t>(i));
    }
    return Tween(r.Id);
}

Tween Tweens::Shake(std::function<Vec3()> get, std::function<void(Vec3)> set, float duration, float strength,
                    int vibrato, float randomness, bool fadeOut) {
    if (!set) return Refuse("a shake needs a setter");
    Record& r = m_Pool[Allocate(Kind::Shake, duration)];
    r.Dim = 3;
    if (get) r.Get = [g = std::move(get)](float* o) { detail::TweenLanes<Vec3>::Write(g(), o); };
    r.Set = [s = std::move(set)](const float* v) { s(detail::TweenLanes<Vec3>::Read(v)); };
    r.EaseType = Ease::Linear;
    r.Strength = std::isfinite(strength) ? strength : 0.0f;
    r.Vibrato = std::max(vibrato, 1);
    r.Randomness = std::isfinite(randomness) ? std::clamp(randomness, 0.0f, 180.0f) : 0.0f;
    r.FadeOut = fadeOut;
    // Must match the count Begin computes, or starting would have to allocate. Vibrato 10 over 0.5
    // s gives 5 moves, plus the two rest points at the ends.
    const int moves = std::max(1, static_cast<int>(std::lround(static_cast<float>(r.Vibrato) * r.Duration)));
    r.Points.reserve(static_cast<std::size_t>(moves) + 2);
    return Tween(r.Id);
}

Sequence Tweens::CreateSequence() {
    // Duration stays 0 for a sequence; its length is kept in SeqDuration and grows with its
    // entries.
    Record& r = m_Pool[Allocate(Kind::Sequence, 0)];
    return Sequence(r.Id);
}

// Places a child tween, or a callback when child is 0, on the timeline. The child's length is
// taken at this moment, so a delay or loop count set on it afterwards does not move the end of the
// sequence.
void Tweens::AddToSequence(std::uint64_t seq, float start, std::uint64_t child,
                           std::function<void()> callback) {
    Record* s = Find(seq);
    if (!s || s->K != Kind::Sequence) return;
    if (s->Started) {
        Log::Warning("Tween: a sequence that has started takes no more entries");
        return;
    }
    float length = 0;
    if (child) {
        Record* c = Find(child);
        // A started child has already used up part of its time, and one with a parent would be
        // advanced by two sequences.
        if (!c || c == s || c->Parent != 0 || c->Started) {
            Log::Warning("Tween: only a new tween that is in no sequence can join one");
            return;
        }
        // From here on Update skips the child and only the sequence advances it.
        c->Parent = seq;
        if (c->K == Kind::Sequence) {
            length = c->DelayLeft + c->SeqDuration;
        } else {
            // An endless child would give the sequence no end.
            if (c->Loops < 0) c->Loops = 1;
            // A delay of 0.5 with two loops of 1 s takes up 2.5 s.
            length = c->DelayLeft + c->Duration * static_cast<float>(c->Loops);
        }
    }
    // Kept sorted by start so one forward walk plays them in time order; ties keep the
    // order they were added in.
    auto at = std::upper_bound(s->Entries.begin(), s->Entries.end(), start,
                               [](float v, const Entry& e) { return v < e.Start; });
    s->Entries.insert(at, Entry{start, child, std::move(callback), false});
    s->LastStart = start;
    // An entry inserted early may end before the current end, so the length never shrinks.
    s->SeqDuration = std::max(s->SeqDuration, start + length);
}

// ---- lookup, kill, complete -------------------------------------------------------

Tweens::Record* Tweens::Find(std::uint64_t id) {
    // Callers take null to mean that the tween is no longer running.
    return m_Pool.Find(id);
}

const Tweens::Record* Tweens::Find(std::uint64_t id) const {
    return const_cast<Tweens*>(this)->Find(id);
}

bool Tweens::IsActive(Tween t) const {
    return Find(t.Id()) != nullptr;
}

// Ends a record without calling anything. The slot is not reused before Compact or Clear recycles
// it.
void Tweens::MarkDead(Record& r) {
    // Callbacks stay until the slot is recycled: one of them may be running now.
    r.St = State::Dead;
    --m_LiveCount;
    m_HasDead = true;
}

bool Tweens::Kill(Tween t, bool complete) {
    if (!Find(t.Id())) return false;
    // End runs user callbacks, and a tween made in one could otherwise make Allocate recycle this
    // very record.
    Busy busy(*this);
    return End(SlotOf(t.Id()), complete);
}

// A tween of this owner inside another owner's sequence is ended by itself, and that sequence
// plays on without it. Children ended through their own sequence are not counted in the result.
int Tweens::KillAll(const void* owner, bool complete) {
    if (!owner) return 0;
    Busy busy(*this);
    int n = 0;
    // Taken once, so tweens made by callbacks during the pass are left alone.
    const std::size_t count = m_Pool.Order().size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t slot = m_Pool.Order()[i];
        const Record& r = m_Pool[slot];
        // Checked at each step, because an earlier callback may have ended this record already.
        if (r.St != State::Live || r.Owner != owner) continue;
        // A sequence of the same owner ends its own tweens.
        if (const Record* p = Find(r.Parent); p && p->Owner == owner) continue;
        if (End(slot, complete)) ++n;
    }
    return n;
}

bool Tweens::End(std::uint32_t slot, bool complete) {
    Record& r = m_Pool[slot];
    if (r.St != State::Live) return false;
    if (complete) {
        CompleteRecord(slot);
        return true;
    }
    // Marked dead before any callback runs, so a callback that kills the same tween again gets
    // false and OnKill is not run twice.
    MarkDead(r);
    if (r.K == Kind::Sequence) {
        // Children are killed, not completed, and their OnKill runs before that of the sequence.
        for (const Entry& e : r.Entries)
            if (e.Child && Find(e.Child)) End(SlotOf(e.Child), false);
    }
    if (r.OnKill) r.OnKill();
    return true;
}

void Tweens::CompleteRecord(std::uint32_t slot) {
    Record& r = m_Pool[slot];
    // Completing during the delay still has to read the start value and resolve relative and
    // shortest ends, or the final value would be wrong.
    if (!r.Started) {
        r.Started = true;
        r.DelayLeft = 0;
        Begin(r);
    }
    if (r.K == Kind::Sequence) {
        AdvanceSequence(slot, 0, true);
        return;
    }
    // Makes the loop in progress the last one: with 3 loops done, Loops becomes 4 and Finish
    // applies loop index 3 at its end. The cap keeps the 64-bit count within an int.
    if (r.Loops < 0) r.Loops = static_cast<int>(std::min<std::int64_t>(r.CompletedLoops + 1, 1 << 30));
    Finish(slot);
}

// ---- playing -----------------------------------------------------------------------

void Tweens::Begin(Record& r) {
    switch (r.K) {
    case Kind::Values:
        if (!r.HasFrom && r.Get) r.Get(r.From);
        // Relative wins over shortest: starting from 5, an end of 3 becomes 8, with no wrapping.
        if (r.Relative)
            for (int i = 0; i < r.Dim; ++i)
                r.To[i] += r.From[i];
        else if (r.Shortest)
            r.To[0] = ShortestTarget(r.From[0], r.To[0]);
        break;
    case Kind::Path: {
        if (r.Get) {
            float v[4] = {};
            r.Get(v);
            // The current value becomes the first point, so the given points follow it.
            r.Points.insert(r.Points.begin(), Vec3{v[0], v[1], v[2]});
        }
        // Each offset counts from the first point, not from the one before: starting at x = 1,
        // offsets 2 and 3 become 3 and 4. Without a getter the first given point is the base and
        // stays unchanged.
        if (r.Relative && r.Points.size() > 1)
            for (std::size_t i = 1; i < r.Points.size(); ++i)
                r.Points[i] += r.Points[0];
        // Sample the curve to measure it, so that t maps to distance travelled.
        r.Lengths.clear();
        // Lengths[k] is the distance covered at sample k. It never decreases, which the binary
        // search in EvaluatePath needs, and the leading 0 stands for the first point.
        r.Lengths.push_back(0);
        const std::size_t segments = r.Points.empty() ? 0 : r.Points.size() - 1;
        const int res = r.Resolution;
        Vec3 prev = r.Points.empty() ? Vec3{} : r.Points[0];
        for (std::size_t s = 0; s < segments; ++s) {
            for (int j = 1; j <= res; ++j) {
                const float f = static_cast<float>(j) / static_cast<float>(res);
                const std::size_t n = r.Points.size();
                // At both ends of the curve the missing neighbour is replaced by the end point
                // itself.
                Vec3 p = r.Path == PathType::Linear
                             ? Mix(r.Points[s], r.Points[s + 1], f)
                             : CatmullRom(r.Points[s == 0 ? 0 : s - 1], r.Points[s], r.Points[s + 1],
                                          r.Points[std::min(s + 2, n - 1)], f);
                r.Lengths.push_back(r.Lengths.back() + (p - prev).Length());
                prev = p;
            }
        }
        break;
    }
    case Kind::Text:
        // No real count equals -1, so the first Apply calls the setter even when no character is
        // shown yet.
        r.Shown = -1;
        break;
    case Kind::Shake: {
        if (r.Get) r.Get(r.From);
        // Waypoints as offsets from the start: rest, the moves, rest again.
        const int moves =
            std::max(1, static_cast<int>(std::lround(static_cast<float>(r.Vibrato) * r.Duration)));
        Random& rng = Random::Global();
        r.Points.clear();
        r.Points.push_back({});
        float angle = rng.Range(0.0f, 360.0f);
        for (int i = 0; i < moves; ++i) {
            // Each move swings to about the opposite side. With randomness 0 the shake goes back
            // and forth along one line.
            if (i > 0) angle += 180.0f + rng.Range(-r.Randomness, r.Randomness);
            // Fading over 4 moves scales the strength by 1, 0.75, 0.5 and 0.25.
            const float strength =
                r.FadeOut ? r.Strength * static_cast<float>(moves - i) / static_cast<float>(moves)
                          : r.Strength;
            const float a = angle * DEG2RAD;
            r.Points.push_back({std::cos(a) * strength, std::sin(a) * strength, 0.0f});
        }
        // The closing rest point brings the value back to where it began.
        r.Points.push_back({});
        break;
    }
    case Kind::Sequence:
        break;
    }
}

// Maps progress to distance, then distance to a segment and a position in it. On x = 0, 1, 4 with
// straight segments the lengths are 0, 1, 4; t = 0.5 gives d = 2, so j = 2, within = 1/3, u =
// 1.33, segment 1, and the result is x = 2.
Vec3 Tweens::EvaluatePath(const Record& r, float t) const {
    const std::size_t n = r.Points.size();
    if (n == 0) return {};
    // Eases that overshoot stop at the end points here instead of running past them.
    if (n == 1 || t <= 0) return r.Points.front();
    if (t >= 1) return r.Points.back();
    const float total = r.Lengths.back();
    // All points coincide, or the length is not a number; there is no distance to divide up.
    if (!(total > 0)) return r.Points.front();
    const float d = t * total;
    const auto it = std::lower_bound(r.Lengths.begin(), r.Lengths.end(), d);
    // At least 1, because the sample before j is read below.
    const std::size_t j =
        std::clamp<std::size_t>(static_cast<std::size_t>(it - r.Lengths.begin()), 1, r.Lengths.size() - 1);
    const float span = r.Lengths[j] - r.Lengths[j - 1];
    const float within = span > 0 ? (d - r.Lengths[j - 1]) / span : 0.0f;
    const float u = (static_cast<float>(j - 1) + within) / static_cast<float>(r.Resolution);
    // Rounding can bring u up to the last point; the cap keeps the segment valid and f then comes
    // out as 1.
    const std::size_t seg = std::min(static_cast<std::size_t>(u), n - 2);
    const float f = u - static_cast<float>(seg);
    if (r.Path == PathType::Linear) return Mix(r.Points[seg], r.Points[seg + 1], f);
    return CatmullRom(r.Points[seg == 0 ? 0 : seg - 1], r.Points[seg], r.Points[seg + 1],
                      r.Points[std::min(seg + 2, n - 1)], f);
}

// Gives every move the same share of the time: with 7 points, t = 0.25 gives s = 1.5, halfway
// between points 1 and 2.
Vec3 Tweens::EvaluateShake(const Record& r, float t) const {
    const std::size_t n = r.Points.size();
    if (n < 2) return {};
    t = Clamp01(t);
    const float s = t * static_cast<float>(n - 1);
    const std::size_t seg = std::min(static_cast<std::size_t>(s), n - 2);
    return Mix(r.Points[seg], r.Points[seg + 1], s - static_cast<float>(seg));
}

// Writes the value for one loop, counted from 0, at linear progress t. It calls the user's setter,
// so callers check Alive before touching the tween any further.
void Tweens::Apply(Record& r, std::int64_t loop, float t) {
    // Flipped before easing, so an odd loop retraces the same curve backwards.
    if (r.Loop == LoopType::Yoyo && (loop & 1)) t = 1.0f - t;
    const float e = ApplyEase(r.EaseType, t);
    const float inc = r.Loop == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
    switch (r.K) {
    case Kind::Values: {
        float v[4];
        // inc counts whole loops already travelled: from 0 to 10, loop 2 at half way gives 10 *
        // 2.5 = 25.
        for (int i = 0; i < r.Dim; ++i)
            v[i] = r.From[i] + (r.To[i] - r.From[i]) * (e + inc);
        if (r.Set) r.Set(v);
        break;
    }
    case Kind::Path: {
        if (r.Points.empty()) break;
        Vec3 p = EvaluatePath(r, e);
        // Shifts the whole path by its start-to-end offset per loop, so each loop begins where the
        // last one stopped.
        if (inc != 0) p += (r.Points.back() - r.Points.front()) * inc;
        const float v[3] = {p.x, p.y, p.z};
        if (r.Set) r.Set(v);
        break;
    }
    case Kind::Text: {
        const int total = static_cast<int>(r.CharEnds.size());
        // The small addition keeps a product such as 2.99999 from being cut to 2; the clamp holds
        // overshooting eases within the text.
        const int shown = std::clamp(static_cast<int>(e * static_cast<float>(total) + 1e-4f), 0, total);
        // The setter is called only when the number of shown characters changes.
        if (shown == r.Shown) break;
        r.Shown = shown;
        if (r.SetText)
            r.SetText(
                std::string_view(r.Text.data(), shown ? r.CharEnds[static_cast<std::size_t>(shown - 1)] : 0));
        break;
    }
    case Kind::Shake: {
        const Vec3 o = EvaluateShake(r, e);
        const float v[3] = {r.From[0] + o.x, r.From[1] + o.y, r.From[2] + o.z};
        if (r.Set) r.Set(v);
        break;
    }
    case Kind::Sequence:
        break;
    }
}

// Plays the end of the last loop and the closing callbacks. Loops must be positive: Advance checks
// this, and CompleteRecord replaces -1 first.
void Tweens::Finish(std::uint32_t slot) {
    Record& r = m_Pool[slot];
    const std::uint64_t id = r.Id;
    r.CompletedLoops = r.Loops;
    r.LoopTime = r.Duration;
    Apply(r, r.Loops - 1, 1.0f);
    // The setter may have killed or completed this tween; its closing callbacks have then already
    // been dealt with.
    if (!Alive(slot, id)) return;
    if (r.OnUpdate) r.OnUpdate(1.0f);
    if (!Alive(slot, id)) return;
    // Dead before OnComplete, so the tween already reads as ended there and cannot complete a
    // second time. The record itself stays valid, because Busy holds off recycling.
    MarkDead(r);
    if (r.OnComplete) r.OnComplete();
    if (r.OnKill) r.OnKill();
}

void Tweens::Advance(std::uint32_t slot, float dt) {
    Record& r = m_Pool[slot];
    const std::uint64_t id = r.Id;
    if (r.DelayLeft > 0) {
        if (dt < r.DelayLeft) {
            r.DelayLeft -= dt;
            return;
        }
        // The rest of the step is played: with 0.3 s of delay left, a step of 0.5 s plays 0.2 s.
        dt -= r.DelayLeft;
        r.DelayLeft = 0;
    }
    if (!r.Started) {
        // Set before Begin calls the user's getter, so nothing starts the record twice.
        r.Started = true;
        Begin(r);
    }
    if (r.K == Kind::Sequence) {
        AdvanceSequence(slot, dt, false);
        return;
    }
    if (r.Duration <= 0) {
        // All remaining loops end in this one update.
        if (r.Loops > 0) {
            Finish(slot);
            return;
        }
        // Loops for ever in no time: one loop per update.
        ++r.CompletedLoops;
        Apply(r, r.CompletedLoops - 1, 1.0f);
        if (Alive(slot, id) && r.OnUpdate) r.OnUpdate(1.0f);
        return;
    }
    r.LoopTime += dt;
    if (r.LoopTime >= r.Duration) {
        // A large step may pass several loops: at duration 1, a loop time of 2.25 passes 2 and
        // leaves 0.25. Passed loops are counted but not applied one by one.
        const double passed = std::floor(static_cast<double>(r.LoopTime) / r.Duration);
        if (r.Loops > 0 && static_cast<double>(r.CompletedLoops) + passed >= r.Loops) {
            Finish(slot);
            return;
        }
        r.CompletedLoops += static_cast<std::int64_t>(passed);
        r.LoopTime = static_cast<float>(static_cast<double>(r.LoopTime) - passed * r.Duration);
        // Rounding may leave the rest just outside the loop; resetting it keeps t below 1.
        if (r.LoopTime < 0 || r.LoopTime >= r.Duration) r.LoopTime = 0;
    }
    const float t = r.LoopTime / r.Duration;
    Apply(r, r.CompletedLoops, t);
    if (Alive(slot, id) && r.OnUpdate) r.OnUpdate(t);
}

// Moves the timeline from prev to now and plays what falls in between. With toEnd, each entry left
// is completed instead of advanced. An empty sequence ends on its first step.
void Tweens::AdvanceSequence(std::uint32_t slot, float dt, bool toEnd) {
    Record& r = m_Pool[slot];
    const std::uint64_t id = r.Id;
    const float prev = r.SeqTime;
    const float now = toEnd ? std::max(prev, r.SeqDuration) : prev + dt;
    r.SeqTime = now;
    // Entries are not added once the sequence has started, so the walk is stable.
    for (std::size_t i = 0; i < r.Entries.size(); ++i) {
        Entry& e = r.Entries[i];
        if (e.Done) continue;
        // Entries are sorted by start, so no later one is due either.
        if (e.Start > now) break;
        if (e.Child) {
            if (Find(e.Child)) {
                const std::uint32_t cs = SlotOf(e.Child);
                if (toEnd)
                    End(cs, true);
                else
                    Advance(cs, now - std::max(prev, e.Start));
            }
            // Also covers a child that was killed from elsewhere; one still running stays open for
            // the next step.
            if (!Find(e.Child)) e.Done = true;
        } else {
            // Set before the call, so a callback that completes its own sequence is not run again
            // by the nested walk.
            e.Done = true;
            if (e.Callback) e.Callback();
        }
        // A child or callback may have ended the sequence, in which case its remaining entries
        // must not play.
        if (!Alive(slot, id)) return;
    }
    if (now < r.SeqDuration) {
        if (r.OnUpdate) r.OnUpdate(r.SeqDuration > 0 ? now / r.SeqDuration : 1.0f);
        return;
    }
    // At the end: finish whatever rounding left a hair short, in time order.
    for (std::size_t i = 0; i < r.Entries.size(); ++i) {
        Entry& e = r.Entries[i];
        if (e.Done) continue;
        e.Done = true;
        if (e.Child) {
            if (Find(e.Child)) End(SlotOf(e.Child), true);
        } else if (e.Callback) {
            e.Callback();
        }
        if (!Alive(slot, id)) return;
    }
    if (r.OnUpdate) r.OnUpdate(1.0f);
    if (!Alive(slot, id)) return;
    // Closes in the same order as Finish; time past the end is dropped.
    MarkDead(r);
    if (r.OnComplete) r.OnComplete();
    if (r.OnKill) r.OnKill();
}

void Tweens::Update(float scaledDt, float unscaledDt) {
    // A nested pass would advance tweens a second time within one frame.
    if (m_Updating) {
        Log::Warning("Tweens::Update called from a tween callback; ignored");
        return;
    }
    m_Updating = true;
    {
        // The inner block ends this guard before the check for Compact below, which needs the
        // count back at zero.
        Busy busy(*this);
        // Tweens made by callbacks land past n and wait for the next update.
        const std::size_t n = m_Pool.Order().size();
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t slot = m_Pool.Order()[i];
            const Record& r = m_Pool[slot];
            // Children are advanced by their sequence, on the sequence's clock.
            if (r.St != State::Live || r.Parent != 0) continue;
            const float dt = r.Mode == TimeMode::Real ? unscaledDt : scaledDt;
            // A stopped clock skips the tween entirely, so neither its setter nor OnUpdate runs; a
            // NaN step is skipped as well.
            if (!(dt > 0)) continue;
            Advance(slot, dt);
        }
    }
    m_Updating = false;
    // The count is still above zero when Update was called from a callback of a Kill outside any
    // update; the dead records then wait for a later pass.
    if (m_HasDead && m_Busy == 0) Compact();
}

// ---- recycling ---------------------------------------------------------------------

void Tweens::Recycle(Record& r) {
    // Must outlive the reset, so that ids from earlier uses of the slot do not match its next
    // tween.
    const std::uint32_t generation = r.Generation;
    // Keep the buffers' capacity for the next tween in this slot.
    std::vector<Vec3> points = std::move(r.Points);
    std::vector<float> lengths = std::move(r.Lengths);
    std::vector<std::uint32_t> ends = std::move(r.CharEnds);
    std::vector<Entry> entries = std::move(r.Entries);
    std::string text = std::move(r.Text);
    points.clear();
    lengths.clear();
    ends.clear();
    entries.clear();
    text.clear();
    // Resets every setting and destroys the stored callbacks along with whatever they captured.
    r = Record{};
    r.Generation = generation;
    r.Points = std::move(points);
    r.Lengths = std::move(lengths);
    r.CharEnds = std::move(ends);
    r.Entries = std::move(entries);
    r.Text = std::move(text);
}

// Call only while m_Busy is 0, as both callers check; recycling destroys callbacks.
void Tweens::Compact() {
    m_Pool.Compact(Recycle);
    m_HasDead = false;
}

// Neither branch runs OnComplete or OnKill.
void Tweens::Clear() {
    if (m_Busy > 0) {
        // Callbacks are running: end everything now, recycle once they are done.
        for (std::uint32_t slot : m_Pool.Order())
            if (m_Pool[slot].St == State::Live) MarkDead(m_Pool[slot]);
        return;
    }
    // Generations survive so handles from before the clear never match a new tween.
    m_Pool.FreeAll(Recycle);
    m_LiveCount = 0;
    m_HasDead = false;
}

} // namespace zv
