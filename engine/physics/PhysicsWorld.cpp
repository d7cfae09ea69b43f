/*
 * Runs a Box2D world in metres behind an interface that takes positions and sizes in game units
 * and angles in degrees, and turns overlaps into queued enter and exit events. Bodies and
 * colliders live in reusable slots named by an index and a serial, so an id kept after its object
 * is destroyed no longer matches. Overlaps come from two sources: Box2D sensor contacts, and query
 * triggers that have no fixture and are tested by hand at the start of Simulate. Both feed one
 * queue, and DeliverEvents later calls the handlers, when the Box2D step is over and they may
 * create, move or destroy things. The pair table remembers who was told of an enter, so that an
 * exit goes to those colliders and no others.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include <box2d/b2_timer.h>
#include <box2d/box2d.h>

#include "engine/core/Log.h"

// Box2D times the phases of each step and every island of it for its profile (b2Profile),
// reading the clock each time: with a hundred monsters, each its own island, those reads
// were a tenth of a whole run's time. Nothing reads the profile, so Box2D's timer is this one,
// which reads no clock: the library calls its timer through the dynamic symbol table, and
// these definitions, linked with the world, take its place.
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
// With a constant zero, the times Box2D stores in its profile are zero too, so a cost has to be
// measured around the step and not read from the library.
float b2Timer::GetMilliseconds() const {
    return 0.0f;
}

namespace zv {
namespace {

constexpr float TO_M = 1.0f / PhysicsWorld::UNITS_PER_METRE;
constexpr float TO_U = PhysicsWorld::UNITS_PER_METRE;
// Marks a collider that belongs to no body. Code that indexes Bodies with a collider's Body must
// rule this value out first, either by comparing with it or by checking Query.
constexpr std::uint32_t NONE = 0xFFFFFFFFu;
// Box2D needs a little size to build a box; below this a side is clamped (circles may be tinier).
constexpr float MIN_EXTENT_M = 0.0025f;
constexpr float MIN_RADIUS_M = 0.0001f;
// Convex pieces smaller than this (units squared), or with corners closer than this
// distance, would be welded into a broken shape by Box2D and are dropped.
constexpr float MIN_PIECE_AREA = 0.5f;
constexpr float MIN_PIECE_EDGE = 0.2f;

b2Vec2 ToB2(Vec2 v) {
    return {v.x * TO_M, v.y * TO_M};
}
Vec2 ToUnits(b2Vec2 v) {
    return {v.x * TO_U, v.y * TO_U};
}
float ToRad(float deg) {
    return deg * DEG2RAD;
}

// Builds one key for a pair whichever way round it is given: serials 7 and 3 both ways give 3 in
// the high half and 7 in the low half. Live serials start at 1, so a key is never 0, the value the
// pair table uses for an empty place.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

enum class ShapeKind : std::uint8_t { Circle, Box, Polygon };

// What the world remembers of a pair of colliders that touch or were told they touch.
struct PairState {
    std::uint16_t Touching = 0;        // Box2D contacts touching (a polygon may bring several)
    // Written once per step, at the first change of the pair, so that several begins and ends
    // inside one step can be reduced to a single before and after comparison.
    std::uint16_t TouchingAtStart = 0; // Touching when the current step began
    std::uint32_t Stamp = 0;           // the step that last changed Touching
    // Pairs with a query trigger have no Box2D contact, so their Touching stays 0 and these bits
    // alone keep their entry in the table between enter and exit.
    std::uint8_t Told = 0;             // bit 0: the older collider got the enter; bit 1: the newer
};

// Open addressing with linear probing and backward-shift removal: no allocation once grown.
// Pointers it hands out are valid until the next Get or Erase.
class PairTable {
public:
    PairTable() { Resize(256); }

    // The search ends at the key or at the first empty place. It must meet an empty place because
    // Get keeps the table at most half full, and Erase leaves no gap inside a run of entries.
    PairState* Find(std::uint64_t key) {
        for (std::size_t i = Home(key);; i = (i + 1) & m_Mask) {
            if (m_Keys[i] == key) return &m_Values[i];
            if (m_Keys[i] == 0) return nullptr;
        }
    }
    PairState& Get(std::uint64_t key) {
        // Growing comes before the home is computed, because it changes the mask. With 256 places
        // and 128 pairs held, (128 + 1) * 2 = 258 exceeds 256, so the call moves to 512 places,
        // even when the key turns out to be present. This is why a reference from an earlier Get
        // can't be kept across another one.
        if ((m_Count + 1) * 2 > m_Keys.size()) Resize(m_Keys.size() * 2);
        std::size_t i = Home(key);
        for (; m_Keys[i] != 0; i = (i + 1) & m_Mask)
            if (m_Keys[i] == key) return m_Values[i];
        m_Keys[i] = key;
        m_Values[i] = PairState{};
        ++m_Count;
        return m_Values[i];
    }
    void Erase(std::uint64_t key) {
        std::size_t i = Home(key);
        for (; m_Keys[i] != key; i = (i + 1) & m_Mask)
            if (m_Keys[i] == 0) return;
        m_Keys[i] = 0;
        --m_Count;
        // Closes the hole by pulling later entries of the run back, since Find would stop at it
        // and miss them. In a table of 8 with the hole at 7, an entry at 0 whose home is 7 moves
        // into the hole, while one whose home is 0 stays, as it would not be found before its
        // home. Each move opens a new hole, and the walk goes on from there until an empty place.
        for (std::size_t j = (i + 1) & m_Mask; m_Keys[j] != 0; j = (j + 1) & m_Mask) {
            std::size_t h = Home(m_Keys[j]);
            // The entry at j may move into the hole at i unless its home lies in (i, j].
            bool stays = i <= j ? (i < h && h <= j) : (i < h || h <= j);
            if (stays) continue;
            m_Keys[i] = m_Keys[j];
            m_Values[i] = m_Values[j];
            m_Keys[j] = 0;
            i = j;
        }
    }
    std::size_t Size() const { return m_Count; }

private:
    // The older serial sits in the high half of the key and the mask keeps low bits only, so the
    // shifts and the multiplication first spread the high bits downwards. Without them, pairs that
    // share the newer serial would all get the same home.
    std::size_t Home(std::uint64_t k) const {
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdULL;
        k ^= k >> 33;
        return static_cast<std::size_t>(k) & m_Mask;
    }
    // The capacity must be a power of two, as the mask is capacity - 1. After the swaps the local
    // vectors hold the old table, and its entries are placed again one by one because their homes
    // depend on the mask.
    void Resize(std::size_t capacity) {
        std::vector<std::uint64_t> keys(capacity, 0);
        std::vector<PairState> values(capacity);
        std::swap(keys, m_Keys);
        std::swap(values, m_Values);
        m_Mask = capacity - 1;
        m_Count = 0;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == 0) continue;
            std::size_t j = Home(keys[i]);
            while (m_Keys[j] != 0)
                j = (j + 1) & m_Mask;
            m_Keys[j] = keys[i];
            m_Values[j] = values[i];
            ++m_Count;
        }
    }

    std::vector<std::uint64_t> m_Keys;
    std::vector<PairState> m_Values;
    std::size_t m_Mask = 0;
    std::size_t m_Count = 0;
};

// An event waiting for delivery. The user values are copied when the event is queued, so an exit
// can still say who left after that collider has been destroyed and its slot reused.
struct QueuedEvent {
    TriggerPhase Phase;
    ColliderId A; // the older collider (lower serial)
    ColliderId B;
    std::uintptr_t UserA;
    std::uintptr_t UserB;
};

// A place for one body. Serial 0 means the place is free; Enabled repeats the flag given to Box2D
// so that overlap code can test it cheaply, and both must change together. Colliders holds slot
// indices, not pointers, because the collider vector may move when it grows.
struct BodySlot {
    b2Body* Body = nullptr;
    std::uint32_t Serial = 0;
    bool Enabled = true;
    std::vector<std::uint32_t> Colliders;
};

// What a query trigger owns in place of a body: its shape, its place in the world in metres, and
// who it overlapped after the last update. Overlaps must stay sorted by serial, since the merge in
// UpdateQueries and the binary search in RemoveFromQueries both depend on it.
struct QueryState {
    b2CircleShape Circle;
    b2PolygonShape Box;
    b2Transform Xf;
    float Rotation = 0;               // degrees, as last set
    std::vector<ColliderId> Overlaps; // sorted by serial
    // Room for a crowd from the start: the step copies its scratch list in, so a busy trigger
    // allocates only when it meets more at once than it ever did.
    QueryState() { Overlaps.reserve(8); }
    const b2Shape* Shape(ShapeKind k) const {
        return k == ShapeKind::Circle ? static_cast<const b2Shape*>(&Circle) : &Box;
    }
};

// The shape of a collider that only query triggers meet, in its body's frame.
struct OwnShape {
    b2CircleShape Circle;
    b2PolygonShape Box;
};

// Holds the settings as the caller gave them, in game units, apart from the Box2D objects made
// from them. Fixtures can therefore be destroyed and built again when a collider is switched off
// and on or changes its shape. A collider on a body uses either Fixtures or Own; a query trigger
// uses Query.
struct ColliderSlot {
    std::uint32_t Serial = 0;
    std::uint32_t Body = NONE; // NONE for a query trigger
    ShapeKind Kind = ShapeKind::Circle;
    bool Trigger = false;
    bool Enabled = true;
    bool AfterBodies = false;
    bool QueriesOnly = false;
    int Layer = 0;
    std::uintptr_t User = 0;
    float Density = 1, Friction = 0, Restitution = 0;
    float Radius = 0;
    Vec2 Offset;
    Vec2 Size;
    std::vector<Vec2> Points; // polygon outline, body frame, without the offset
    std::vector<b2Fixture*> Fixtures;
    std::shared_ptr<TriggerHandler> Handler;
    std::unique_ptr<QueryState> Query;
    std::unique_ptr<OwnShape> Own;   // the shape while QueriesOnly
    // Lets RemoveFromQueries return at once for a collider no query trigger holds. It has to
    // change together with the Overlaps lists, or a destroyed collider would be left in one.
    std::uint32_t QueryOverlaps = 0; // query triggers overlapping this collider now
};

} // namespace

struct PhysicsWorld::Impl : b2ContactListener, b2ContactFilter {
    b2World World{b2Vec2(0, 0)};
    PhysicsLayers LayerTable;
    std::vector<BodySlot> Bodies;
    std::vector<std::uint32_t> FreeBodies;
    std::vector<ColliderSlot> Colliders;
    std::vector<std::uint32_t> FreeColliders;
    std::vector<std::uint32_t> QueryList; // query trigger slots
    // Bodies and colliders draw from this one counter. A lower serial therefore means an older
    // object, which fixes the order of a pair, and 0 is left free to mean no object.
    std::uint32_t NextSerial = 1;
    PairTable Pairs;
    struct Changed {
        std::uint64_t Key;
        ColliderId A, B;
    };
    std::vector<Changed> ChangedPairs;
    std::uint32_t StepStamp = 0;
    // Tells Contact whether a callback comes from World.Step, where changes are collected and
    // compared at the end, or from a call that destroys or switches off something between steps,
    // where an exit is queued at once.
    bool InStep = false;
    // While a shape is rebuilt its contacts end now and begin at the next step; counting
    // both into that step keeps what stays inside from leaving and entering again.
    bool Reshaping = false;
    std::vector<QueuedEvent> Queue;
    std::vector<QueuedEvent> AfterBodiesQueue; // the step's events of AfterBodies query triggers
    bool Delivering = false;
    int VelocityIterations = 8;
    int PositionIterations = 3;
    std::vector<ColliderId> Scratch;
    std::vector<std::vector<Vec2>> Pieces;

    Impl() {
        World.SetContactListener(this);
        World.SetContactFilter(this);
        // Every body is driven every frame; a sleeping pair would miss its contacts.
        World.SetAllowSleeping(false);
        Bodies.reserve(64);
        Colliders.reserve(128);
        Queue.reserve(256);
        AfterBodiesQueue.reserve(64);
        ChangedPairs.reserve(256);
    }
    ~Impl() override {
        // World is declared first and so is destroyed last, after the slot vectors the callbacks
        // read. It is detached here, while those vectors still exist.
        World.SetContactListener(nullptr);
        World.SetContactFilter(nullptr);
    }

    // ---- lookups
    BodySlot* BodyOf(BodyId id) {
        if (id.Index >= Bodies.size() || id.Serial == 0) return nullptr;
        BodySlot& b = Bodies[id.Index];
        return b.Serial == id.Serial ? &b : nullptr;
    }
    const BodySlot* BodyOf(BodyId id) const { return const_cast<Impl*>(this)->BodyOf(id); }
    ColliderSlot* ColliderOf(ColliderId id) {
        if (id.Index >= Colliders.size() || id.Serial == 0) return nullptr;
        ColliderSlot& c = Colliders[id.Index];
        return c.Serial == id.Serial ? &c : nullptr;
    }
    const ColliderSlot* ColliderOf(ColliderId id) const { return const_cast<Impl*>(this)->ColliderOf(id); }
    ColliderId IdOf(std::uint32_t index) const { return {index, Colliders[index].Serial}; }

    // Whether the collider may still receive an enter. Asked at delivery and not when the event is
    // queued, because a handler that ran earlier may have switched off the collider or its body.
    bool Active(ColliderId id) const {
        const ColliderSlot* c = ColliderOf(id);
        if (!c || !c->Enabled) return false;
        return c->Body == NONE || Bodies[c->Body].Enabled;
    }

    void QueueEvent(TriggerPhase phase, ColliderId a, ColliderId b) { QueueEvent(Queue, phase, a, b); }
    void QueueEvent(std::vector<QueuedEvent>& into, TriggerPhase phase, ColliderId a, ColliderId b) {
        // The older collider becomes A. Deliver depends on this order, as bit 0 of Told stands for
        // A and bit 1 for B.
        if (a.Serial > b.Serial) std::swap(a, b);
        const ColliderSlot* ca = ColliderOf(a);
        const ColliderSlot* cb = ColliderOf(b);
        into.push_back({phase, a, b, ca ? ca->User : 0, cb ? cb->User : 0});
    }

    // ---- Box2D contacts
    void Contact(b2Contact* contact, int delta) {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        // Two solid fixtures push each other apart but raise no events; at least one side must be
        // a sensor.
        if (!fa->IsSensor() && !fb->IsSensor()) return;
        // The fixture stores its slot index plus one, undone here. The slot's serial must still be
        // set at this point, which is why Destroy ends the fixtures' contacts before it clears the
        // serial.
        ColliderId a = IdOf(static_cast<std::uint32_t>(fa->GetUserData().pointer - 1));
        ColliderId b = IdOf(static_cast<std::uint32_t>(fb->GetUserData().pointer - 1));
        if (a.Serial > b.Serial) std::swap(a, b);
        const std::uint64_t key = PairKey(a.Serial, b.Serial);
        PairState& st = Pairs.Get(key);
        if (InStep || Reshaping) {
            // Simulate raises StepStamp just before the step, so a change made while reshaping is
            // filed under the number the coming step will have. The ends of the old fixtures and
            // the begins of the new ones then share a single TouchingAtStart.
            const std::uint32_t stamp = InStep ? StepStamp : StepStamp + 1;
            if (st.Stamp != stamp) {
                st.Stamp = stamp;
                st.TouchingAtStart = st.Touching;
                ChangedPairs.push_back({key, a, b});
            }
            st.Touching =
                static_cast<std::uint16_t>(delta > 0 ? st.Touching + 1 : std::max(0, st.Touching - 1));
            return;
        }
        // Outside a step only ends arrive: a fixture or body destroyed or switched off.
        if (delta > 0 || st.Touching == 0) return;
        if (--st.Touching == 0) {
            QueueEvent(TriggerPhase::Exit, a, b);
            // Nobody has been told of this pair, so there is nothing to remember. If its enter is
            // still waiting in the queue, Deliver makes a fresh entry from it, and the exit queued
            // behind it removes that entry again.
            if (st.Told == 0) Pairs.Erase(key);
        }
    }
    void BeginContact(b2Contact* contact) override { Contact(contact, +1); }
    void EndContact(b2Contact* contact) override { Contact(contact, -1); }

    // Reduces the changes of a step to at most one event per pair. A count that went 0, 1, 0 gives
    // nothing, 2 to 1 gives nothing, and 0 to 2 gives one enter. The entry may already be gone if
    // an exit outside the step erased it, hence the null check. An entry that was told about must
    // stay, as Deliver reads Told for the exit.
    void FlushChangedPairs() {
        for (const Changed& ch : ChangedPairs) {
            PairState* st = Pairs.Find(ch.Key);
            if (!st) continue;
            const bool before = st->TouchingAtStart > 0, after = st->Touching > 0;
            const bool forget = st->Touching == 0 && st->Told == 0;
            if (before != after) QueueEvent(after ? TriggerPhase::Enter : TriggerPhase::Exit, ch.A, ch.B);
            if (forget) Pairs.Erase(ch.Key);
        }
        ChangedPairs.clear();
    }

    // Box2D's own filter knows 16 layers only: pairs are filtered here by the layer table's
    // masks, and every fixture keeps Box2D's default filter data.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        // Reads the layer from the slot and not from the fixture, so changing a collider's layer
        // or the table takes effect as soon as Box2D asks again; Refilter is what makes it ask
        // about contacts that already exist.
        const ColliderSlot& ca = Colliders[a->GetUserData().pointer - 1];
        const ColliderSlot& cb = Colliders[b->GetUserData().pointer - 1];
        return (LayerTable.MaskOf(ca.Layer) & PhysicsLayers::CategoryOf(cb.Layer)) != 0;
    }

    // ---- fixtures

    // Box2D looks for new pairs of a body at the next step only when told so; a transform
    // set to itself is the public way to tell it, and refreshes the shapes' bounds.
    static void Resync(b2Body* body) { body->SetTransform(body->GetPosition(), body->GetAngle()); }

    // Takes the full size in game units and passes half sizes in metres. The sign of a size is
    // ignored, so a box mirrored by a negative scale keeps its extent, and a side of 0 becomes the
    // minimum.
    static void SetBoxShape(b2PolygonShape& s, Vec2 size, Vec2 offset, float radians = 0) {
        const float hx = std::max(std::fabs(size.x) * 0.5f * TO_M, MIN_EXTENT_M);
        const float hy = std::max(std::fabs(size.y) * 0.5f * TO_M, MIN_EXTENT_M);
        s.SetAsBox(hx, hy, ToB2(offset), radians);
    }

    // Builds what represents the collider from its stored settings. It appends to Fixtures, so a
    // rebuild has to call DestroyFixtures first or the old shapes would remain. It needs a
    // collider on a body, and callers check Enabled, because a disabled collider is meant to have
    // no fixtures.
    void CreateFixtures(std::uint32_t index) {
        ColliderSlot& c = Colliders[index];
        if (c.QueriesOnly) return UpdateOwnShape(c);
        b2Body* body = Bodies[c.Body].Body;
        b2FixtureDef fd;
        fd.density = c.Density;
        fd.friction = c.Friction;
        fd.restitution = c.Restitution;
        fd.isSensor = c.Trigger;
        // One is added so that slot 0 differs from a pointer value that was never set. Polygon
        // pieces all carry the same value, which is how their contacts lead back to one collider.
        fd.userData.pointer = static_cast<std::uintptr_t>(index) + 1;
        switch (c.Kind) {
        case ShapeKind::Circle: {
            b2CircleShape s;
            s.m_radius = std::max(c.Radius * TO_M, MIN_RADIUS_M);
            s.m_p = ToB2(c.Offset);
            fd.shape = &s;
            c.Fixtures.push_back(body->CreateFixture(&fd));
            break;
        }
        case ShapeKind::Box: {
            b2PolygonShape s;
            SetBoxShape(s, c.Size, c.Offset);
            fd.shape = &s;
            c.Fixtures.push_back(body->CreateFixture(&fd));
            break;
        }
        case ShapeKind::Polygon: {
            PolygonGeometry::Decompose(c.Points, b2_maxPolygonVertices, MIN_PIECE_AREA, Pieces);
            // Each convex piece becomes its own fixture. The corner distance is checked between
            // all corners of the piece, not just neighbours, and a single close pair drops the
            // whole piece while the others are kept. The array has room for b2_maxPolygonVertices
            // corners, the limit handed to Decompose.
            for (const auto& piece : Pieces) {
                b2Vec2 v[b2_maxPolygonVertices];
                bool usable = true;
                for (std::size_t i = 0; i < piece.size(); ++i) {
                    v[i] = ToB2(piece[i] + c.Offset);
                    for (std::size_t j = 0; j < i; ++j)
                        if ((piece[i] - piece[j]).Length() < MIN_PIECE_EDGE) usable = false;
                }
                if (!usable) continue;
                b2PolygonShape s;
                s.Set(v, static_cast<int32>(piece.size()));
                fd.shape = &s;
                c.Fixtures.push_back(body->CreateFixture(&fd));
            }
            if (c.Fixtures.empty()) Log::Warning("Physics: a polygon collider has no usable area");
            break;
        }
        }
    }

    // Refreshes the shape that replaces fixtures for a collider only query triggers meet. There is
    // no contact to restart and no mass to update: the next UpdateQueries simply reads the new
    // shape.
    static void UpdateOwnShape(ColliderSlot& c) {
        if (!c.Own) c.Own = std::make_unique<OwnShape>();
        if (c.Kind == ShapeKind::Circle) {
            c.Own->Circle.m_radius = std::max(c.Radius * TO_M, MIN_RADIUS_M);
            c.Own->Circle.m_p = ToB2(c.Offset);
        } else {
            SetBoxShape(c.Own->Box, c.Size, c.Offset);
        }
    }

    void DestroyFixtures(std::uint32_t index) {
        ColliderSlot& c = Colliders[index];
        if (c.Body == NONE) return;
        b2Body* body = Bodies[c.Body].Body;
        // DestroyFixture ends the fixture's contacts here and now; Contact() queues the exits.
        for (b2Fixture* f : c.Fixtures)
            body->DestroyFixture(f);
        Colliders[index].Fixtures.clear();
    }

    // ---- query triggers
    void RemoveFromQueries(std::uint32_t index) {
        ColliderSlot& c = Colliders[index];
        if (c.QueryOverlaps == 0) return;
        const ColliderId id = IdOf(index);
        for (std::uint32_t qi : QueryList) {
            auto& list = Colliders[qi].Query->Overlaps;
            auto it = std::lower_bound(list.begin(), list.end(), id,
                                       [](ColliderId x, ColliderId y) { return x.Serial < y.Serial; });
            if (it == list.end() || *it != id) continue;
            list.erase(it);
            QueueEvent(TriggerPhase::Exit, IdOf(qi), id);
            if (--Colliders[index].QueryOverlaps == 0) break;
        }
    }

    // The reverse of RemoveFromQueries: the trigger itself goes away, so its whole list is left.
    // It must run while the trigger's serial is still set, because the exits are queued under its
    // id.
    void DropQueryOverlaps(std::uint32_t qi) {
        auto& list = Colliders[qi].Query->Overlaps;
        for (ColliderId other : list) {
            if (ColliderSlot* o = ColliderOf(other); o && o->QueryOverlaps > 0) --o->QueryOverlaps;
            QueueEvent(TriggerPhase::Exit, IdOf(qi), other);
        }
        list.clear();
    }

    // The shape is centred on the trigger's own transform and no offset is applied. The circle
    // test in Candidate relies on that, as it takes the transform's position for the centre.
    void UpdateQueryShape(ColliderSlot& c) {
        QueryState& q = *c.Query;
        if (c.Kind == ShapeKind::Circle)
            q.Circle.m_radius = std::max(c.Radius * TO_M, MIN_RADIUS_M);
        else
            SetBoxShape(q.Box, c.Size, {});
    }

    // Query triggers find their candidates in a grid of our own, rebuilt every step from the
    // colliders some query trigger can meet: cheaper than a Box2D tree query per trigger.
    struct GridEntry {
        b2AABB Box;
        const b2Shape* Shape;
        const b2Transform* Xf; // the body's
        b2Vec2 Centre;         // circles: the centre in the world
        float Radius;          // circles: the radius; negative for other shapes
        std::uint32_t Collider;
        std::uint32_t Layer;
    };
    static constexpr float CELL_M = 64.0f * TO_M;
    static constexpr int MAX_CELLS_PER_ENTRY = 16; // bigger shapes go to the list every trigger checks
    // The lists hold an entry's index with its layer in the top bits, so that a trigger
    // skips what its layer cannot meet without reading the entry.
    static constexpr std::uint32_t LAYER_SHIFT = 27;
    static constexpr std::uint32_t ENTRY_BITS = (1u << LAYER_SHIFT) - 1;
    // A trigger whose layers have no more entries than this walks them rather than its cells.
    static constexpr std::uint32_t FEW_ENTRIES = 8;
    // Up to this many triggers that would look in the cells walk their layers instead.
    static constexpr std::size_t CELL_USERS = 8;
    std::vector<std::uint8_t> CellWalkers; // by QueryList's order: WalksCells this step
    std::vector<GridEntry> Entries;
    std::vector<std::uint32_t> BigEntries;
    std::vector<std::uint32_t> CellStart, CellCursor, CellItems;
    std::vector<std::uint64_t> Refs; // bucket << 32 | item, while building
    std::array<std::uint32_t, PhysicsLayers::MAX_LAYERS + 1> LayerStart{};
    std::vector<std::uint32_t> LayerItems; // the entries by layer
    std::uint32_t BucketMask = 0;

    // Layers run from 0 to 31 and fit in the five bits above bit 27, leaving 27 bits for the
    // entry. Entry 5 on layer 3 becomes 3 << 27 | 5; shifting right by 27 gives the 3 back, and
    // ENTRY_BITS gives the 5.
    static std::uint32_t Item(std::uint32_t entry, std::uint32_t layer) {
        return entry | layer << LAYER_SHIFT;
    }
    static bool Meets(std::uint32_t mask, std::uint32_t item) {
        return ((mask >> (item >> LAYER_SHIFT)) & 1u) != 0;
    }

    // Rounds down and not towards zero, so cells have the same width on both sides of the origin.
    // With cells of 64 units, 70 falls in cell 1 and -10 in cell -1; a plain cast would put -10
    // into cell 0 along with 10.
    static int CellOf(float metres) { return static_cast<int>(std::floor(metres / CELL_M)); }
    // The grid has no borders: any cell is hashed into a fixed number of buckets. Distant cells
    // may share one, which costs a few extra bounds tests but no wrong hits, since Candidate
    // checks the real shapes.
    std::uint32_t Bucket(int cx, int cy) const {
        return (static_cast<std::uint32_t>(cx) * 73856093u ^ static_cast<std::uint32_t>(cy) * 19349663u) &
               BucketMask;
    }

    void AddEntry(const b2Shape* shape, const b2Transform& xf, std::uint32_t collider, int layer) {
        GridEntry& e = Entries.emplace_back();
        e.Shape = shape;
        e.Xf = &xf;
        e.Radius = -1;
        if (shape->GetType() == b2Shape::e_circle) {
            const auto* circle = static_cast<const b2CircleShape*>(shape);
            e.Centre = b2Mul(xf, circle->m_p);
            e.Radius = circle->m_radius;
            const b2Vec2 r(e.Radius, e.Radius);
            e.Box.lowerBound = e.Centre - r;
            e.Box.upperBound = e.Centre + r;
        } else {
            shape->ComputeAABB(&e.Box, xf, 0);
        }
        e.Collider = collider;
        e.Layer = static_cast<std::uint32_t>(layer);
    }

    // The entries, and the lists of them by layer.
    void BuildEntries(std::uint32_t wanted) {
        Entries.clear();
        for (const BodySlot& b : Bodies) {
            if (b.Serial == 0 || !b.Enabled) continue;
            const b2Transform& xf = b.Body->GetTransform();
            for (std::uint32_t ci : b.Colliders) {
                const ColliderSlot& c = Colliders[ci];
                if ((PhysicsLayers::CategoryOf(c.Layer) & wanted) == 0) continue;
                if (c.QueriesOnly) {
                    // A disabled collider has no fixtures to list, but its own shape stays
                    // allocated, so here the flag has to be checked.
                    if (!c.Enabled || !c.Own) continue;
                    AddEntry(c.Kind == ShapeKind::Circle ? static_cast<const b2Shape*>(&c.Own->Circle)
                                                         : &c.Own->Box,
                             xf, ci, c.Layer);
                    continue;
                }
                for (const b2Fixture* f : c.Fixtures)
                    AddEntry(f->GetShape(), xf, ci, c.Layer);
            }
        }
        // A counting sort by layer. Entries on layers 0, 2, 0 give counts of 2, 0, 1 and then
        // starts of 0, 2, 2, 3, so LayerItems becomes 0, 2, 1. The entries of layer l are those
        // from LayerStart[l] up to LayerStart[l + 1], and an empty layer has equal ends. Counts go
        // one place higher so that the running sum turns them into starts.
        LayerStart.fill(0);
        for (const GridEntry& e : Entries)
            ++LayerStart[e.Layer + 1];
        for (std::size_t l = 0; l < PhysicsLayers::MAX_LAYERS; ++l)
            LayerStart[l + 1] += LayerStart[l];
        std::array<std::uint32_t, PhysicsLayers::MAX_LAYERS> cursor;
        std::copy(LayerStart.begin(), LayerStart.end() - 1, cursor.begin());
        LayerItems.resize(Entries.size());
        for (std::uint32_t i = 0; i < Entries.size(); ++i)
            LayerItems[cursor[Entries[i].Layer]++] = i;
    }

    // The cells over the entries.
    void BuildCells() {
        BigEntries.clear();
        Refs.clear();
        std::size_t refs = 0;
        for (const GridEntry& e : Entries) {
            const int w = CellOf(e.Box.upperBound.x) - CellOf(e.Box.lowerBound.x) + 1;
            const int h = CellOf(e.Box.upperBound.y) - CellOf(e.Box.lowerBound.y) + 1;
            refs += static_cast<std::size_t>(w * h <= MAX_CELLS_PER_ENTRY ? w * h : 0);
        }
        // Keeps at least two buckets per reference so that few cells share one, and a power of two
        // because Bucket uses a mask. For 100 references, 64 doubles to 128 and then to 256.
        std::uint32_t buckets = 64;
        while (buckets < refs * 2)
            buckets *= 2;
        BucketMask = buckets - 1;
        CellStart.assign(buckets + 1, 0);
        for (std::uint32_t i = 0; i < Entries.size(); ++i) {
            const GridEntry& e = Entries[i];
            const int x0 = CellOf(e.Box.lowerBound.x), x1 = CellOf(e.Box.upperBound.x);
            const int y0 = CellOf(e.Box.lowerBound.y), y1 = CellOf(e.Box.upperBound.y);
            if ((x1 - x0 + 1) * (y1 - y0 + 1) > MAX_CELLS_PER_ENTRY) {
                BigEntries.push_back(Item(i, e.Layer));
                continue;
            }
            for (int cy = y0; cy <= y1; ++cy)
                for (int cx = x0; cx <= x1; ++cx) {
                    const std::uint32_t bucket = Bucket(cx, cy);
                    Refs.push_back(static_cast<std::uint64_t>(bucket) << 32 | Item(i, e.Layer));
                    ++CellStart[bucket + 1];
                }
        }
        for (std::uint32_t b = 0; b < buckets; ++b)
            CellStart[b + 1] += CellStart[b];
        CellCursor.assign(CellStart.begin(), CellStart.end() - 1);
        CellItems.resize(Refs.size());
        // The high half of a reference selects the bucket, and the cast drops it, leaving the
        // packed entry and layer. The cursors are a copy, so CellStart still marks where the
        // buckets begin.
        for (std::uint64_t r : Refs)
            CellItems[CellCursor[r >> 32]++] = static_cast<std::uint32_t>(r);
    }

    // One collider can be found several times: through several polygon pieces, or through a shape
    // that lies in several cells. Sorting by serial brings the copies together for unique, and it
    // is also the order the merge needs.
    static void SortUnique(std::vector<ColliderId>& v) {
        std::sort(v.begin(), v.end(), [](ColliderId a, ColliderId b) { return a.Serial < b.Serial; });
        v.erase(std::unique(v.begin(), v.end()), v.end());
    }

    // An entry on a layer the trigger meets.
    void Candidate(const GridEntry& e, const b2AABB& box, const b2Shape* shape, const b2Transform& xf,
                   bool circle) {
        // The bounds are compared first, as that is far cheaper than the shape test and rejects
        // what merely shares a bucket or a layer.
        if (!b2TestOverlap(box, e.Box)) return;
        bool hit;
        if (circle && e.Radius >= 0) {
            // Two circles need no general shape test: comparing the squared distance with the
            // squared sum of radii avoids the square root. Radii 3 and 2 with centres 5 apart give
            // 25 < 25, so circles that just touch do not count as overlapping.
            const float r = shape->m_radius + e.Radius;
            hit = b2DistanceSquared(xf.p, e.Centre) < r * r;
        } else {
            hit = b2TestOverlap(shape, 0, e.Shape, 0, xf, *e.Xf);
        }
        if (hit) Scratch.push_back({e.Collider, Colliders[e.Collider].Serial});
    }

    // Whether the query trigger would look in the cells rather than walk its layers' entries.
    bool WalksCells(const ColliderSlot& c) const {
        const QueryState& q = *c.Query;
        b2AABB box;
        q.Shape(c.Kind)->ComputeAABB(&box, q.Xf, 0);
        const int w = CellOf(box.upperBound.x) - CellOf(box.lowerBound.x) + 1;
        const int h = CellOf(box.upperBound.y) - CellOf(box.lowerBound.y) + 1;
        if (w * h > MAX_CELLS_PER_ENTRY) return false;
        std::uint32_t few = 0;
        for (std::uint32_t m = LayerTable.MaskOf(c.Layer); m != 0 && few <= FEW_ENTRIES; m &= m - 1) {
            const auto l = static_cast<std::size_t>(std::countr_zero(m));
            few += LayerStart[l + 1] - LayerStart[l];
        }
        return few > FEW_ENTRIES;
    }

    // Finds what each enabled query trigger overlaps now and queues the differences from last
    // time. The phases depend on each other: the union of layers decides which entries are built,
    // the entries decide who would use the cells, and that number decides whether the cells are
    // built at all. No handler runs in here, so slots and bodies hold still while entries point at
    // them.
    void UpdateQueries() {
        if (QueryList.empty()) return;
        std::uint32_t wanted = 0;
        for (std::uint32_t qi : QueryList)
            if (Colliders[qi].Enabled) wanted |= LayerTable.MaskOf(Colliders[qi].Layer);
        BuildEntries(wanted);
        // A trigger whose layers hold a handful of entries, or as big as many cells (a zone,
        // a weapon's range), checks every entry on its layers; the others look in the cells,
        // which are built only when enough triggers need them to repay their making.
        std::size_t cellUsers = 0;
        CellWalkers.resize(QueryList.size());
        for (std::size_t i = 0; i < QueryList.size(); ++i) {
            const ColliderSlot& c = Colliders[QueryList[i]];
            CellWalkers[i] = c.Enabled && WalksCells(c);
            cellUsers += CellWalkers[i];
        }
        // Nine such triggers are needed before the grid is built. With eight or fewer they walk
        // their layers instead, which gives the same overlaps because both ways end in Candidate.
        const bool cells = cellUsers > CELL_USERS;
        if (cells) BuildCells();
        for (std::size_t t = 0; t < QueryList.size(); ++t) {
            const std::uint32_t qi = QueryList[t];
            ColliderSlot& c = Colliders[qi];
            // Its list needs no clearing, as switching a trigger off has already emptied it and
            // queued the exits.
            if (!c.Enabled) continue;
            QueryState& q = *c.Query;
            const b2Shape* shape = q.Shape(c.Kind);
            const bool circle = c.Kind == ShapeKind::Circle;
            const std::uint32_t mask = LayerTable.MaskOf(c.Layer);
            b2AABB box;
            shape->ComputeAABB(&box, q.Xf, 0);
            Scratch.clear();
            const int x0 = CellOf(box.lowerBound.x), x1 = CellOf(box.upperBound.x);
            const int y0 = CellOf(box.lowerBound.y), y1 = CellOf(box.upperBound.y);
            if (!cells || !CellWalkers[t]) {
                for (std::uint32_t m = mask; m != 0; m &= m - 1) {
                    const auto l = static_cast<std::size_t>(std::countr_zero(m));
                    for (std::uint32_t k = LayerStart[l]; k < LayerStart[l + 1]; ++k)
                        Candidate(Entries[LayerItems[k]], box, shape, q.Xf, circle);
                }
            } else {
                for (int cy = y0; cy <= y1; ++cy)
                    for (int cx = x0; cx <= x1; ++cx) {
                        const std::uint32_t b = Bucket(cx, cy);
                        for (std::uint32_t k = CellStart[b]; k < CellStart[b + 1]; ++k)
                            if (Meets(mask, CellItems[k]))
                                Candidate(Entries[CellItems[k] & ENTRY_BITS], box, shape, q.Xf, circle);
                    }
                for (std::uint32_t item : BigEntries)
                    if (Meets(mask, item)) Candidate(Entries[item & ENTRY_BITS], box, shape, q.Xf, circle);
            }
            if (Scratch.size() > 1) SortUnique(Scratch);
            // Merge the sorted lists: new only is an enter, old only an exit.
            const ColliderId self = IdOf(qi);
            std::vector<QueuedEvent>& into = c.AfterBodies ? AfterBodiesQueue : Queue;
            std::size_t i = 0, j = 0;
            const auto& now = Scratch;
            const auto& was = q.Overlaps;
            // Walks both lists by serial. If the trigger held 3, 5, 9 and now finds 3, 7, 9, then
            // 3 matches, 5 is lower than 7 and exits, 7 is lower than 9 and enters, and 9 matches.
            // Both lists must be sorted and free of doubles, or a collider that stayed would be
            // reported as leaving and entering.
            while (i < now.size() || j < was.size()) {
                if (j == was.size() || (i < now.size() && now[i].Serial < was[j].Serial)) {
                    ++Colliders[now[i].Index].QueryOverlaps;
                    QueueEvent(into, TriggerPhase::Enter, self, now[i++]);
                } else if (i == now.size() || was[j].Serial < now[i].Serial) {
                    if (ColliderSlot* o = ColliderOf(was[j]); o && o->QueryOverlaps > 0) --o->QueryOverlaps;
                    QueueEvent(into, TriggerPhase::Exit, self, was[j++]);
                } else {
                    ++i;
                    ++j;
                }
            }
            // Copied, not swapped: the scratch list keeps its room and each trigger its own.
            // A trigger whose crowd grows takes twice the room it needs, so that a wave's
            // changing crowds stop allocating soon after they first gather.
            if (q.Overlaps.capacity() < Scratch.size()) q.Overlaps.reserve(2 * Scratch.size());
            q.Overlaps.assign(Scratch.begin(), Scratch.end());
        }
    }

    // ---- delivery
    void Call(ColliderId self, ColliderId other, std::uintptr_t otherUser, TriggerPhase phase) {
        ColliderSlot* c = ColliderOf(self);
        if (!c || !c->Handler) return;
        // A copy keeps the handler alive if it destroys its own collider.
        std::shared_ptr<TriggerHandler> h = c->Handler;
        if (*h) (*h)(TriggerEvent{phase, self, other, otherUser});
    }

    // Calls the handlers of both sides and keeps Told in step with who has heard what. An enter is
    // dropped if either side is gone or switched off by now, and also if the pair is already told.
    // An exit reaches just the sides whose bit is set, so a handler does not get an exit for an
    // enter it never had.
    void Deliver(const QueuedEvent& e) {
        const std::uint64_t key = PairKey(e.A.Serial, e.B.Serial);
        if (e.Phase == TriggerPhase::Enter) {
            if (!Active(e.A) || !Active(e.B)) return;
            {
                PairState& st = Pairs.Get(key);
                if (st.Told != 0) return; // already told: the pair never left
                // Set before the call, so that if the handler ends the pair, the exit queued
                // behind this event finds the bit. The reference ends with this block because the
                // handler may reach the table and move its entries; the second bit is therefore
                // set through a new Get.
                st.Told = 1;
            }
            Call(e.A, e.B, e.UserB, TriggerPhase::Enter);
            // The first handler may have destroyed the second collider.
            if (!ColliderOf(e.B)) return;
            Pairs.Get(key).Told |= 2;
            Call(e.B, e.A, e.UserA, TriggerPhase::Enter);
            return;
        }
        PairState* st = Pairs.Find(key);
        if (!st || st->Told == 0) return;
        // Told is copied and cleared, and the entry possibly erased, before any handler runs, as
        // st must not be used after that. If the pair still touches, the entry stays for its
        // contact count.
        const std::uint8_t told = st->Told;
        st->Told = 0;
        if (st->Touching == 0) Pairs.Erase(key);
        if (told & 1) Call(e.A, e.B, e.UserB, TriggerPhase::Exit);
        if (told & 2) Call(e.B, e.A, e.UserA, TriggerPhase::Exit);
    }

    // A handler that calls DeliverEvents returns here at once, and what it queued is handled by
    // the loop already running. The size is read again on each round, so an exit caused by a
    // handler goes out in the same delivery, after the events that were already waiting.
    void DeliverAll() {
        if (Delivering) return;
        Delivering = true;
        for (std::size_t i = 0; i < Queue.size(); ++i) {
            const QueuedEvent e = Queue[i]; // handlers may grow the queue
            Deliver(e);
        }
        Queue.clear();
        Delivering = false;
    }

    // ---- slots
    std::uint32_t NewCollider(const ColliderDef& def, ShapeKind kind, std::uint32_t body) {
        std::uint32_t index;
        if (!FreeColliders.empty()) {
            index = FreeColliders.back();
            FreeColliders.pop_back();
        } else {
            index = static_cast<std::uint32_t>(Colliders.size());
            Colliders.emplace_back();
        }
        ColliderSlot& c = Colliders[index];
        c.Serial = NextSerial++;
        c.Body = body;
        c.Kind = kind;
        c.Trigger = def.IsTrigger;
        c.Enabled = def.Enabled;
        // Options that don't apply are dropped quietly: AfterBodies counts for query triggers
        // alone, and QueriesOnly for circles and boxes on a body. A layer that doesn't exist
        // becomes 0, with a warning.
        c.AfterBodies = def.AfterBodies && body == NONE;
        c.QueriesOnly = def.QueriesOnly && body != NONE && kind != ShapeKind::Polygon;
        c.Own.reset();
        c.Layer = def.Layer >= 0 && def.Layer < LayerTable.Count() ? def.Layer : 0;
        if (c.Layer != def.Layer) Log::WarningF("Physics: layer {} does not exist, using 0", def.Layer);
        c.User = def.UserData;
        c.Density = def.Density;
        c.Friction = def.Friction;
        c.Restitution = def.Restitution;
        c.Radius = 0;
        c.Offset = {};
        c.Size = {};
        c.Points.clear();
        c.Fixtures.clear();
        c.Handler.reset();
        c.Query.reset();
        c.QueryOverlaps = 0;
        if (body != NONE) Bodies[body].Colliders.push_back(index);
        return index;
    }

    ColliderId FinishBodyCollider(std::uint32_t index) {
        ColliderSlot& c = Colliders[index];
        if (c.Enabled) CreateFixtures(index);
        return IdOf(index);
    }

    // Exits are queued while the serial still names the collider; clearing it then makes outside
    // ids stale. The slot is offered for reuse last, when nothing in the lists refers to it any
    // more. The settings left in it are reset by NewCollider.
    void Destroy(std::uint32_t index) {
        ColliderSlot& c = Colliders[index];
        if (c.Query) {
            DropQueryOverlaps(index);
            std::erase(QueryList, index);
        } else {
            DestroyFixtures(index);
            RemoveFromQueries(index);
            std::erase(Bodies[c.Body].Colliders, index);
        }
        ColliderSlot& slot = Colliders[index];
        slot.Serial = 0;
        slot.Handler.reset();
        slot.Query.reset();
        slot.Own.reset();
        slot.Points.clear();
        FreeColliders.push_back(index);
    }

    // Makes Box2D ask ShouldCollide again for existing contacts and look for new pairs, after the
    // layer table changed. Colliders without fixtures are skipped, as query triggers and their
    // targets have their masks read anew each step.
    void RefilterAll() {
        for (std::uint32_t i = 0; i < Colliders.size(); ++i) {
            ColliderSlot& c = Colliders[i];
            if (c.Serial == 0 || c.Fixtures.empty()) continue;
            for (b2Fixture* f : c.Fixtures)
                f->Refilter();
            Resync(Bodies[c.Body].Body);
        }
    }
};

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : m_Impl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetLayers(const PhysicsLayers& layers) {
    m_Impl->LayerTable = layers;
    // Colliders on layers the new table lacks move to layer 0. This must come before the refilter,
    // which reads the layers.
    for (ColliderSlot& c : m_Impl->Colliders)
        if (c.Serial != 0 && c.Layer >= layers.Count()) c.Layer = 0;
    m_Impl->RefilterAll();
}
const PhysicsLayers& PhysicsWorld::Layers() const {
    return m_Impl->LayerTable;
}

void PhysicsWorld::Step(float dt) {
    Simulate(dt);
    DeliverEvents();
}

// Advances the world and queues events without calling any handler, so it may run several times
// before one DeliverEvents. The queue ends up with exits from calls made between steps, then query
// triggers, then Box2D contacts, and last the triggers marked AfterBodies.
void PhysicsWorld::Simulate(float dt) {
    Impl& w = *m_Impl;
    if (w.Delivering) {
        Log::Error("Physics: Simulate called from a trigger handler");
        return;
    }
    // Query triggers see the same positions as Box2D's contact update, which runs first in Step.
    w.UpdateQueries();
    // Must rise exactly once per step and before it, since pairs changed by a reshape since the
    // last step are already marked with this number.
    ++w.StepStamp;
    w.InStep = true;
    w.World.Step(dt, w.VelocityIterations, w.PositionIterations);
    w.InStep = false;
    w.FlushChangedPairs();
    w.Queue.insert(w.Queue.end(), w.AfterBodiesQueue.begin(), w.AfterBodiesQueue.end());
    w.AfterBodiesQueue.clear();
}

void PhysicsWorld::DeliverEvents() {
    m_Impl->DeliverAll();
}
std::size_t PhysicsWorld::PendingEvents() const {
    return m_Impl->Queue.size();
}

void PhysicsWorld::SetIterations(int velocityIterations, int positionIterations) {
    // At least one round of each is kept, so 0 or a negative number acts as 1.
    m_Impl->VelocityIterations = std::max(1, velocityIterations);
    m_Impl->PositionIterations = std::max(1, positionIterations);
}

// ---- bodies

BodyId PhysicsWorld::CreateBody(const BodyDef& def) {
    Impl& w = *m_Impl;
    b2BodyDef bd;
    bd.type = def.Type == BodyType::Static      ? b2_staticBody
              : def.Type == BodyType::Kinematic ? b2_kinematicBody
                                                : b2_dynamicBody;
    bd.position = ToB2(def.Position);
    bd.angle = ToRad(def.Rotation);
    bd.fixedRotation = def.FixedRotation;
    bd.enabled = def.Enabled;
    bd.userData.pointer = def.UserData;
    std::uint32_t index;
    if (!w.FreeBodies.empty()) {
        index = w.FreeBodies.back();
        w.FreeBodies.pop_back();
    } else {
        index = static_cast<std::uint32_t>(w.Bodies.size());
        w.Bodies.emplace_back();
    }
    BodySlot& b = w.Bodies[index];
    b.Body = w.World.CreateBody(&bd);
    b.Serial = w.NextSerial++;
    b.Enabled = def.Enabled;
    b.Colliders.clear();
    return {index, b.Serial};
}

void PhysicsWorld::DestroyBody(BodyId id) {
    Impl& w = *m_Impl;
    BodySlot* b = w.BodyOf(id);
    if (!b) return;
    // Colliders go first, one at a time from the back, so that exits are queued under serials that
    // are still valid. Destroy removes the index from this same list, which is what ends the loop.
    // Handlers run later, at delivery, when the body no longer exists.
    while (!w.Bodies[id.Index].Colliders.empty())
        w.Destroy(w.Bodies[id.Index].Colliders.back());
    BodySlot& slot = w.Bodies[id.Index];
    w.World.DestroyBody(slot.Body);
    slot.Body = nullptr;
    slot.Serial = 0;
    w.FreeBodies.push_back(id.Index);
}

bool PhysicsWorld::IsAlive(BodyId id) const {
    return m_Impl->BodyOf(id) != nullptr;
}

void PhysicsWorld::SetBodyEnabled(BodyId id, bool enabled) {
    Impl& w = *m_Impl;
    BodySlot* b = w.BodyOf(id);
    if (!b || b->Enabled == enabled) return;
    b->Enabled = enabled;
    // Switching off ends the body's contacts here and now (exits are queued).
    b->Body->SetEnabled(enabled);
    // Box2D ends the contacts, but the overlaps with query triggers are our own and must be left
    // here. Nothing similar is needed when switching on: the next step finds the overlaps and
    // queues the enters.
    if (!enabled)
        for (std::uint32_t ci : w.Bodies[id.Index].Colliders)
            w.RemoveFromQueries(ci);
}

bool PhysicsWorld::IsBodyEnabled(BodyId id) const {
    const BodySlot* b = m_Impl->BodyOf(id);
    return b && b->Enabled;
}

BodyType PhysicsWorld::GetBodyType(BodyId id) const {
    const BodySlot* b = m_Impl->BodyOf(id);
    // A dead id gives Static too, so this result alone does not show that the body exists.
    if (!b) return BodyType::Static;
    switch (b->Body->GetType()) {
    case b2_staticBody:
        return BodyType::Static;
    case b2_kinematicBody:
        return BodyType::Kinematic;
    default:
        return BodyType::Dynamic;
    }
}

void PhysicsWorld::SetBodyType(BodyId id, BodyType type) {
    BodySlot* b = m_Impl->BodyOf(id);
    if (!b) return;
    b->Body->SetType(type == BodyType::Static      ? b2_staticBody
                     : type == BodyType::Kinematic ? b2_kinematicBody
                                                   : b2_dynamicBody);
}

void PhysicsWorld::SetFixedRotation(BodyId id, bool fixed) {
    if (BodySlot* b = m_Impl->BodyOf(id)) b->Body->SetFixedRotation(fixed);
}

Vec2 PhysicsWorld::Position(BodyId id) const {
    const BodySlot* b = m_Impl->BodyOf(id);
    return b ? ToUnits(b->Body->GetPosition()) : Vec2{};
}

void PhysicsWorld::SetPosition(BodyId id, Vec2 position) {
    if (BodySlot* b = m_Impl->BodyOf(id)) b->Body->SetTransform(ToB2(position), b->Body->GetAngle());
}

float PhysicsWorld::Rotation(BodyId id) const {
    const BodySlot* b = m_Impl->BodyOf(id);
    return b ? b->Body->GetAngle() * RAD2DEG : 0.0f;
}

void PhysicsWorld::SetRotation(BodyId id, float degrees) {
    if (BodySlot* b = m_Impl->BodyOf(id)) b->Body->SetTransform(b->Body->GetPosition(), ToRad(degrees));
}

Vec2 PhysicsWorld::Velocity(BodyId id) const {
    const BodySlot* b = m_Impl->BodyOf(id);
    return b ? ToUnits(b->Body->GetLinearVelocity()) : Vec2{};
}

void PhysicsWorld::SetVelocity(BodyId id, Vec2 velocity) {
    if (BodySlot* b = m_Impl->BodyOf(id)) b->Body->SetLinearVelocity(ToB2(velocity));
}

std::uintptr_t PhysicsWorld::BodyUserData(BodyId id) const {
    const BodySlot* b = m_Impl->BodyOf(id);
    return b ? b->Body->GetUserData().pointer : 0;
}

void PhysicsWorld::SetBodyUserData(BodyId id, std::uintptr_t data) {
    if (BodySlot* b = m_Impl->BodyOf(id)) b->Body->GetUserData().pointer = data;
}

// ---- colliders

ColliderId PhysicsWorld::AddCircle(BodyId body, float radius, Vec2 offset, const ColliderDef& def) {
    Impl& w = *m_Impl;
    if (!w.BodyOf(body)) return {};
    // The same order holds for the three kinds of body colliders: take the slot, store the
    // geometry, then finish, because the fixtures are made from the stored values. A dead body
    // gives an empty id before any slot is used.
    std::uint32_t i = w.NewCollider(def, ShapeKind::Circle, body.Index);
    w.Colliders[i].Radius = radius;
    w.Colliders[i].Offset = offset;
    return w.FinishBodyCollider(i);
}

ColliderId PhysicsWorld::AddBox(BodyId body, Vec2 size, Vec2 offset, const ColliderDef& def) {
    Impl& w = *m_Impl;
    if (!w.BodyOf(body)) return {};
    std::uint32_t i = w.NewCollider(def, ShapeKind::Box, body.Index);
    w.Colliders[i].Size = size;
    w.Colliders[i].Offset = offset;
    return w.FinishBodyCollider(i);
}

ColliderId PhysicsWorld::AddPolygon(BodyId body, std::span<const Vec2> points, Vec2 offset,
                                    const ColliderDef& def) {
    Impl& w = *m_Impl;
    if (!w.BodyOf(body)) return {};
    if (points.size() < 3) {
        Log::Error("Physics: a polygon collider needs at least three points");
        return {};
    }
    std::uint32_t i = w.NewCollider(def, ShapeKind::Polygon, body.Index);
    w.Colliders[i].Points.assign(points.begin(), points.end());
    w.Colliders[i].Offset = offset;
    return w.FinishBodyCollider(i);
}

// Creates a trigger without a body. It is a trigger whatever the definition says, and being in
// QueryList is what makes UpdateQueries visit it. Its first enters are queued by the next
// Simulate, not here.
ColliderId PhysicsWorld::AddQueryCircle(Vec2 position, float radius, const ColliderDef& def) {
    Impl& w = *m_Impl;
    std::uint32_t i = w.NewCollider(def, ShapeKind::Circle, NONE);
    ColliderSlot& c = w.Colliders[i];
    c.Trigger = true;
    c.Radius = radius;
    c.Query = std::make_unique<QueryState>();
    c.Query->Xf.Set(ToB2(position), 0);
    w.UpdateQueryShape(c);
    w.QueryList.push_back(i);
    return w.IdOf(i);
}

ColliderId PhysicsWorld::AddQueryBox(Vec2 position, Vec2 size, float rotationDegrees,
                                     const ColliderDef& def) {
    Impl& w = *m_Impl;
    std::uint32_t i = w.NewCollider(def, ShapeKind::Box, NONE);
    ColliderSlot& c = w.Colliders[i];
    c.Trigger = true;
    c.Size = size;
    c.Query = std::make_unique<QueryState>();
    c.Query->Xf.Set(ToB2(position), ToRad(rotationDegrees));
    c.Query->Rotation = rotationDegrees;
    w.UpdateQueryShape(c);
    w.QueryList.push_back(i);
    return w.IdOf(i);
}

// Stores the new place and nothing more; enters and exits follow at the next Simulate. A jump
// between two steps is not swept, so colliders passed on the way are not reported.
void PhysicsWorld::SetQueryTransform(ColliderId id, Vec2 position, float rotationDegrees) {
    ColliderSlot* c = m_Impl->ColliderOf(id);
    if (!c || !c->Query) return;
    QueryState& q = *c->Query;
    q.Xf.p = ToB2(position);
    // Most projectiles keep their angle: spare the sine and cosine.
    if (rotationDegrees != q.Rotation) {
        q.Rotation = rotationDegrees;
        q.Xf.q.Set(ToRad(rotationDegrees));
    }
}

bool PhysicsWorld::IsQueryTrigger(ColliderId id) const {
    const ColliderSlot* c = m_Impl->ColliderOf(id);
    return c && c->Query;
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
    if (m_Impl->ColliderOf(id)) m_Impl->Destroy(id.Index);
}

bool PhysicsWorld::IsAlive(ColliderId id) const {
    return m_Impl->ColliderOf(id) != nullptr;
}

// Edits the shape of the living fixture, so its contacts go on and a collider that stays inside a
// trigger causes no exit and enter. Box2D does not notice such an edit by itself: the mass has to
// be computed again and the bounds refreshed. A disabled collider just stores the radius, and the
// fixture is made from it when it is switched on.
void PhysicsWorld::SetCircleRadius(ColliderId id, float radius) {
    Impl& w = *m_Impl;
    ColliderSlot* c = w.ColliderOf(id);
    if (!c || c->Kind != ShapeKind::Circle) return;
    c->Radius = radius;
    if (c->Query) return w.UpdateQueryShape(*c);
    if (c->QueriesOnly) return Impl::UpdateOwnShape(*c);
    for (b2Fixture* f : c->Fixtures)
        static_cast<b2CircleShape*>(f->GetShape())->m_radius = std::max(radius * TO_M, MIN_RADIUS_M);
    if (!c->Fixtures.empty()) {
        b2Body* body = w.Bodies[c->Body].Body;
        body->ResetMassData();
        Impl::Resync(body);
    }
}

// Works like SetCircleRadius, with one difference for query boxes: their offset is ignored,
// because their place comes from SetQueryTransform.
void PhysicsWorld::SetBoxSize(ColliderId id, Vec2 size, Vec2 offset) {
    Impl& w = *m_Impl;
    ColliderSlot* c = w.ColliderOf(id);
    if (!c || c->Kind != ShapeKind::Box) return;
    c->Size = size;
    if (c->Query) return w.UpdateQueryShape(*c);
    c->Offset = offset;
    if (c->QueriesOnly) return Impl::UpdateOwnShape(*c);
    for (b2Fixture* f : c->Fixtures)
        Impl::SetBoxShape(*static_cast<b2PolygonShape*>(f->GetShape()), size, offset);
    if (!c->Fixtures.empty()) {
        b2Body* body = w.Bodies[c->Body].Body;
        body->ResetMassData();
        Impl::Resync(body);
    }
}

void PhysicsWorld::SetOffset(ColliderId id, Vec2 offset) {
    Impl& w = *m_Impl;
    ColliderSlot* c = w.ColliderOf(id);
    if (!c || c->Query) return;
    switch (c->Kind) {
    case ShapeKind::Circle:
        c->Offset = offset;
        if (c->QueriesOnly) Impl::UpdateOwnShape(*c);
        for (b2Fixture* f : c->Fixtures)
            static_cast<b2CircleShape*>(f->GetShape())->m_p = ToB2(offset);
        if (!c->Fixtures.empty()) {
            w.Bodies[c->Body].Body->ResetMassData();
            Impl::Resync(w.Bodies[c->Body].Body);
        }
        break;
    case ShapeKind::Box:
        SetBoxSize(id, c->Size, offset);
        break;
    case ShapeKind::Polygon: {
        std::vector<Vec2> pts = c->Points;
        // The offset is stored first, as the rebuild in SetPolygonPoints adds it to each point. A
        // polygon can't be shifted in place like a circle, because its pieces are separate
        // fixtures.
        c->Offset = offset;
        SetPolygonPoints(id, pts);
        break;
    }
    }
}

Vec2 PhysicsWorld::Offset(ColliderId id) const {
    const ColliderSlot* c = m_Impl->ColliderOf(id);
    return c ? c->Offset : Vec2{};
}

// Replaces the outline by destroying and rebuilding the fixtures. With Reshaping set, the ended
// contacts are counted into the next step instead of queuing exits: a count of 2 falls to 0 here,
// rises again when the new pieces touch, and no event results. If they no longer touch, that step
// queues the exit. Fewer than three points leave the old outline in place.
void PhysicsWorld::SetPolygonPoints(ColliderId id, std::span<const Vec2> points) {
    Impl& w = *m_Impl;
    ColliderSlot* c = w.ColliderOf(id);
    if (!c || c->Kind != ShapeKind::Polygon || points.size() < 3) return;
    // Copied before anything is changed, so a span over the collider's own stored outline can be
    // read in full.
    std::vector<Vec2> pts(points.begin(), points.end());
    w.Reshaping = true;
    w.DestroyFixtures(id.Index);
    w.Reshaping = false;
    w.Colliders[id.Index].Points = std::move(pts);
    if (w.Colliders[id.Index].Enabled) w.CreateFixtures(id.Index);
}

// Switching off queues the exits at once, from contacts and from query triggers alike; switching
// on waits for the next step to find the overlaps.
void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
    Impl& w = *m_Impl;
    ColliderSlot* c = w.ColliderOf(id);
    if (!c || c->Enabled == enabled) return;
    c->Enabled = enabled;
    if (c->Query) {
        if (!enabled) w.DropQueryOverlaps(id.Index);
        return;
    }
    if (enabled) {
        w.CreateFixtures(id.Index);
    } else {
        w.DestroyFixtures(id.Index);
        w.RemoveFromQueries(id.Index);
    }
}

bool PhysicsWorld::IsColliderEnabled(ColliderId id) const {
    const ColliderSlot* c = m_Impl->ColliderOf(id);
    return c && c->Enabled;
}

void PhysicsWorld::SetTrigger(ColliderId id, bool trigger) {
    Impl& w = *m_Impl;
    ColliderSlot* c = w.ColliderOf(id);
    if (!c || c->Query || c->Trigger == trigger) return;
    // A contact keeps its touching state across a sensor flag change and would never begin;
    // new fixtures start the pairs afresh.
    w.DestroyFixtures(id.Index);
    w.Colliders[id.Index].Trigger = trigger;
    if (w.Colliders[id.Index].Enabled) w.CreateFixtures(id.Index);
}

// Moves a collider between Box2D fixtures and a shape of its own. Contacts end with the fixtures,
// but overlaps with query triggers are left alone: the next step finds the same collider through
// its other shape, so they see neither an exit nor an enter.
void PhysicsWorld::SetQueriesOnly(ColliderId id, bool queriesOnly) {
    Impl& w = *m_Impl;
    ColliderSlot* c = w.ColliderOf(id);
    if (!c || c->Query || c->Kind == ShapeKind::Polygon || c->QueriesOnly == queriesOnly) return;
    w.DestroyFixtures(id.Index);
    ColliderSlot& slot = w.Colliders[id.Index];
    slot.QueriesOnly = queriesOnly;
    if (!queriesOnly) slot.Own.reset();
    if (slot.Enabled) w.CreateFixtures(id.Index);
}

bool PhysicsWorld::IsQueriesOnly(ColliderId id) const {
    const ColliderSlot* c = m_Impl->ColliderOf(id);
    return c && c->QueriesOnly;
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
    const ColliderSlot* c = m_Impl->ColliderOf(id);
    return c && c->Trigger;
}

// A layer that doesn't exist leaves the collider where it was, whereas creation falls back to 0.
// Without fixtures, storing the number is enough, as UpdateQueries reads it at each step.
void PhysicsWorld::SetLayer(ColliderId id, int layer) {
    Impl& w = *m_Impl;
    ColliderSlot* c = w.ColliderOf(id);
    if (!c) return;
    if (layer < 0 || layer >= w.LayerTable.Count()) {
        Log::WarningF("Physics: layer {} does not exist", layer);
        return;
    }
    if (c->Layer == layer) return;
    c->Layer = layer;
    if (c->Fixtures.empty()) return;
    for (b2Fixture* f : c->Fixtures)
        f->Refilter();
    Impl::Resync(w.Bodies[c->Body].Body);
}

int PhysicsWorld::Layer(ColliderId id) const {
    const ColliderSlot* c = m_Impl->ColliderOf(id);
    return c ? c->Layer : -1;
}

std::uintptr_t PhysicsWorld::ColliderUserData(ColliderId id) const {
    const ColliderSlot* c = m_Impl->ColliderOf(id);
    return c ? c->User : 0;
}

void PhysicsWorld::SetColliderUserData(ColliderId id, std::uintptr_t data) {
    if (ColliderSlot* c = m_Impl->ColliderOf(id)) c->User = data;
}

BodyId PhysicsWorld::ColliderBody(ColliderId id) const {
    const ColliderSlot* c = m_Impl->ColliderOf(id);
    if (!c || c->Body == NONE) return {};
    return {c->Body, m_Impl->Bodies[c->Body].Serial};
}

void PhysicsWorld::SetTriggerHandler(ColliderId id, TriggerHandler handler) {
    ColliderSlot* c = m_Impl->ColliderOf(id);
    if (!c) return;
    // The handler sits behind a shared pointer so that one that replaces or clears itself while
    // running is kept alive by the copy held in Call. An empty function counts as having no
    // handler.
    if (handler)
        c->Handler = std::make_shared<TriggerHandler>(std::move(handler));
    else
        c->Handler.reset();
}

float PhysicsWorld::CircleRadius(ColliderId id) const {
    const ColliderSlot* c = m_Impl->ColliderOf(id);
    return c && c->Kind == ShapeKind::Circle ? c->Radius : 0.0f;
}

Vec2 PhysicsWorld::BoxSize(ColliderId id) const {
    const ColliderSlot* c = m_Impl->ColliderOf(id);
    return c && c->Kind == ShapeKind::Box ? c->Size : Vec2{};
}

// Computed from the stored settings and not from fixtures, so it also works for a disabled
// collider and for one that only queries meet. The same minimum sizes apply as for the real
// shapes. The result is the lower corner followed by width and height, in world units, and an
// empty rectangle for a dead id.
Rect PhysicsWorld::Bounds(ColliderId id) const {
    const Impl& w = *m_Impl;
    const ColliderSlot* c = w.ColliderOf(id);
    if (!c) return {};
    if (c->Kind == ShapeKind::Polygon) {
        std::vector<Vec2> outline;
        Outline(id, outline);
        return PolygonGeometry::Bounds(outline);
    }
    b2AABB box;
    if (c->Query) {
        c->Query->Shape(c->Kind)->ComputeAABB(&box, c->Query->Xf, 0);
    } else {
        const b2Body* body = w.Bodies[c->Body].Body;
        b2CircleShape circle;
        b2PolygonShape poly;
        const b2Shape* shape = &circle;
        if (c->Kind == ShapeKind::Circle) {
            circle.m_radius = std::max(c->Radius * TO_M, MIN_RADIUS_M);
            circle.m_p = ToB2(c->Offset);
        } else {
            Impl::SetBoxShape(poly, c->Size, c->Offset);
            shape = &poly;
        }
        shape->ComputeAABB(&box, body->GetTransform(), 0);
    }
    const Vec2 lo = ToUnits(box.lowerBound), hi = ToUnits(box.upperBound);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Gives the corners in world units, in order around the shape. An unrotated box of 4 by 2 at the
// origin gives (-2, -1), (2, -1), (2, 1), (-2, 1). A circle or a dead id leaves the list empty.
// Polygons use the outline as it was given, not the convex pieces made from it.
void PhysicsWorld::Outline(ColliderId id, std::vector<Vec2>& out) const {
    out.clear();
    const Impl& w = *m_Impl;
    const ColliderSlot* c = w.ColliderOf(id);
    if (!c || c->Kind == ShapeKind::Circle) return;
    b2Transform xf = c->Query ? c->Query->Xf : w.Bodies[c->Body].Body->GetTransform();
    auto add = [&](Vec2 local) { out.push_back(ToUnits(b2Mul(xf, ToB2(local)))); };
    if (c->Kind == ShapeKind::Box) {
        const Vec2 h = c->Size * 0.5f;
        const Vec2 o = c->Query ? Vec2{} : c->Offset;
        add(o + Vec2{-h.x, -h.y});
        add(o + Vec2{h.x, -h.y});
        add(o + Vec2{h.x, h.y});
        add(o + Vec2{-h.x, h.y});
    } else {
        for (const Vec2& p : c->Points)
            add(p + c->Offset);
    }
}

// ---- queries

namespace {

// The layer is checked against the range first, because shifting a 32-bit value by 32 or more is
// undefined.
bool Passes(const ColliderSlot& c, const b2Fixture* f, const QueryFilter& filter) {
    if (!filter.IncludeTriggers && f->IsSensor()) return false;
    return c.Layer >= 0 && c.Layer < 32 && (filter.LayerMask & (1u << c.Layer)) != 0;
}

// Box2D calls this for fixtures whose stored bounds meet the search box. Those bounds are wider
// than the shape, so the exact test is still needed. Returning true carries on the search. Query
// triggers and colliders that only they meet have no fixtures, so they are not found this way.
struct ShapeQuery : b2QueryCallback {
    const std::vector<ColliderSlot>* Colliders = nullptr;
    const QueryFilter* Filter = nullptr;
    const b2Shape* Shape = nullptr; // null: a point test
    b2Transform Xf;
    b2Vec2 Point;
    std::vector<ColliderId>* Out = nullptr;
    bool ReportFixture(b2Fixture* f) override {
        const auto index = static_cast<std::uint32_t>(f->GetUserData().pointer - 1);
        const ColliderSlot& c = (*Colliders)[index];
        if (!Passes(c, f, *Filter)) return true;
        const bool hit = Shape ? b2TestOverlap(Shape, 0, f->GetShape(), 0, Xf, f->GetBody()->GetTransform())
                               : f->TestPoint(Point);
        if (hit) Out->push_back({index, c.Serial});
        return true;
    }
};

// The return value steers Box2D: -1 ignores the fixture, 1 goes on with the full ray, and a
// fraction shortens the ray to that point. For the nearest hit the ray is cut at each find, so
// farther fixtures drop out. Fixtures do not arrive in order of distance, which is why the best
// one is still compared.
struct RayQuery : b2RayCastCallback {
    const std::vector<ColliderSlot>* Colliders = nullptr;
    const QueryFilter* Filter = nullptr;
    bool All = false;
    std::vector<RaycastHit>* Hits = nullptr;
    RaycastHit Best;
    float BestFraction = 2;
    float Length = 0;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        const auto index = static_cast<std::uint32_t>(f->GetUserData().pointer - 1);
        const ColliderSlot& c = (*Colliders)[index];
        if (!Passes(c, f, *Filter)) return -1;
        // The fraction runs along the whole ray, so 0.25 on a length of 100 is a distance of 25
        // units. The normal has length one and is not scaled like the point.
        RaycastHit h{{index, c.Serial}, ToUnits(point), {normal.x, normal.y}, fraction * Length};
        if (All) {
            Hits->push_back(h);
            return 1;
        }
        if (fraction < BestFraction) {
            BestFraction = fraction;
            Best = h;
        }
        return fraction;
    }
};

} // namespace

std::size_t PhysicsWorld::OverlapPoint(Vec2 point, std::vector<ColliderId>& out,
                                       const QueryFilter& filter) const {
    out.clear();
    ShapeQuery q;
    q.Colliders = &m_Impl->Colliders;
    q.Filter = &filter;
    q.Point = ToB2(point);
    q.Out = &out;
    b2AABB box;
    // The tree is searched with a box, so the point gets a tiny one; TestPoint then decides on the
    // exact position.
    box.lowerBound = q.Point - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = q.Point + b2Vec2(1e-4f, 1e-4f);
    m_Impl->World.QueryAABB(&q, box);
    Impl::SortUnique(out);
    return out.size();
}

std::size_t PhysicsWorld::OverlapCircle(Vec2 centre, float radius, std::vector<ColliderId>& out,
                                        const QueryFilter& filter) const {
    out.clear();
    b2CircleShape circle;
    circle.m_radius = std::max(radius * TO_M, MIN_RADIUS_M);
    ShapeQuery q;
    q.Colliders = &m_Impl->Colliders;
    q.Filter = &filter;
    q.Shape = &circle;
    q.Xf.Set(ToB2(centre), 0);
    q.Out = &out;
    b2AABB box;
    circle.ComputeAABB(&box, q.Xf, 0);
    m_Impl->World.QueryAABB(&q, box);
    Impl::SortUnique(out);
    return out.size();
}

std::size_t PhysicsWorld::OverlapBox(Vec2 centre, Vec2 size, float rotationDegrees,
                                     std::vector<ColliderId>& out, const QueryFilter& filter) const {
    out.clear();
    b2PolygonShape poly;
    Impl::SetBoxShape(poly, size, {});
    ShapeQuery q;
    q.Colliders = &m_Impl->Colliders;
    q.Filter = &filter;
    q.Shape = &poly;
    q.Xf.Set(ToB2(centre), ToRad(rotationDegrees));
    q.Out = &out;
    b2AABB box;
    poly.ComputeAABB(&box, q.Xf, 0);
    m_Impl->World.QueryAABB(&q, box);
    Impl::SortUnique(out);
    return out.size();
}

bool PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float maxDistance, RaycastHit& hit,
                           const QueryFilter& filter) const {
    const Vec2 dir = direction.Normalized();
    // A zero direction gives no ray. Writing the test as !(maxDistance > 0) also rejects a
    // distance that is not a number, which maxDistance <= 0 would let through.
    if (dir.SqrLength() == 0 || !(maxDistance > 0)) return false;
    RayQuery q;
    q.Colliders = &m_Impl->Colliders;
    q.Filter = &filter;
    q.Length = maxDistance;
    m_Impl->World.RayCast(&q, ToB2(origin), ToB2(origin + dir * maxDistance));
    // BestFraction starts at 2, above any fraction on the ray, so a value over 1 means nothing was
    // hit. In that case the caller's hit is left as it was.
    if (q.BestFraction > 1) return false;
    hit = q.Best;
    return true;
}

std::size_t PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float maxDistance,
                                     std::vector<RaycastHit>& hits, const QueryFilter& filter) const {
    hits.clear();
    const Vec2 dir = direction.Normalized();
    if (dir.SqrLength() == 0 || !(maxDistance > 0)) return 0;
    RayQuery q;
    q.Colliders = &m_Impl->Colliders;
    q.Filter = &filter;
    q.All = true;
    q.Hits = &hits;
    q.Length = maxDistance;
    m_Impl->World.RayCast(&q, ToB2(origin), ToB2(origin + dir * maxDistance));
    // One hit per collider (a polygon in pieces may report several): keep the nearest.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.Collider.Serial != b.Collider.Serial ? a.Collider.Serial < b.Collider.Serial
                                                      : a.Distance < b.Distance;
    });
    // unique keeps the first of each run, which the sort made the nearest. Hits (7 at 30), (7 at
    // 12), (3 at 20) sort to 3 at 20, 7 at 12, 7 at 30; the last is dropped, and the sort by
    // distance gives 7 at 12, then 3 at 20. Being stable, it leaves equal distances in order of
    // serial.
    hits.erase(std::unique(hits.begin(), hits.end(),
                           [](const RaycastHit& a, const RaycastHit& b) { return a.Collider == b.Collider; }),
               hits.end());
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.Distance < b.Distance; });
    return hits.size();
}

// Measures against the same outline that Outline returns. A circle has none, so for a circle, as
// for a dead id, an empty list is passed on.
BorderDistance PhysicsWorld::DistanceToBorder(ColliderId collider, Vec2 point) const {
    std::vector<Vec2> outline;
    Outline(collider, outline);
    return PolygonGeometry::DistanceToBorder(outline, point);
}

// Counts by walking all collider slots and the whole contact list, so its cost grows with the
// world. Contacts include pairs of solid shapes and pairs whose bounds meet without touching,
// while query overlaps are counted apart because Box2D does not know them.
PhysicsStats PhysicsWorld::Stats() const {
    const Impl& w = *m_Impl;
    PhysicsStats s;
    s.Bodies = w.World.GetBodyCount();
    for (const ColliderSlot& c : w.Colliders) {
        if (c.Serial == 0) continue;
        ++s.Colliders;
        if (c.Query) s.QueryOverlaps += static_cast<int>(c.Query->Overlaps.size());
    }
    for (const b2Contact* c = w.World.GetContactList(); c; c = c->GetNext()) {
        ++s.Contacts;
        if (c->IsTouching()) ++s.TouchingContacts;
    }
    return s;
}

} // namespace zv
