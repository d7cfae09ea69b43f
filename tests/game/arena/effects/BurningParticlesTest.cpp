/*
 * Tests how fire passes between units, when its spread area is on and which colour it takes. A
 * burn is applied to a unit, whose fire keeps its own copy of the data; units reached by the
 * fire's area catch the burn with one charge less. The tests place units at chosen distances, run
 * a few frames for the physics to report contacts, and compare the charges on both copies.
 */
#include "game/arena/effects/BurningParticles.h"
#include "engine/fx/ParticleSystemComponent.h"
#include "engine/physics/Collider2D.h"
#include "tests/game/arena/ArenaRig.h"

namespace {

using Json = nlohmann::ordered_json;

// Units carry a fire whose spread area is a circle of 60 around its place, 40 above the unit.
class Fire : public ArenaRig {
protected:
    static inline const char* FIRE = "Fx/Fire";

    void SetUp() override {
        ArenaRig::SetUp();
        const Json fire = {{"RedColor", Json::array({Json::array({0, 1, 0, 0, 1})})},
                           {"BlueColor", Json::array({Json::array({0, 0, 0, 1, 1})})},
                           {"spread", {{"radius", 60}, {"layer", "Enemy"}}}};
        BurningParticles::RegisterTemplate(FIRE, fire);
        // The item service names the fire template, so it is set up before the tests spawn their
        // units.
        auto items = std::make_shared<ItemService>();
        items->BurningParticles = FIRE;
        ItemService::SetInstance(items);
    }

    Unit* Make(zv::Vec2 at) {
        Unit* u = Spawn(DUMMY, at);
        u->InitCurrentStats();
        return u;
    }
    static BurningParticles& FireOf(Unit* u) { return *u->m_BurningParticles; }
    // A unit that is not burning gives -1, to tell it from one whose burn has 0 charges left.
    static int SpreadOf(Unit* u) { return u->BurningData ? u->BurningData->Spread : -1; }
};

} // namespace

// Units 70 apart are within reach of each other's fire and those 140 apart are not, so the burn
// can get from A to C only by way of B. The charges count down along the way: 2, 1, 0.
TEST_F(Fire, ABurnSpreadsOnceAUnitWithOneChargeLessEachTime) {
    // A's area holds B, B's holds A and C; D and F stand far away.
    Unit* a = Make({0, 0});
    Unit* b = Make({70, 0});
    Unit* c = Make({140, 0});
    Unit* d = Make({400, 0});
    Unit* f = Make({-400, 400});
    a->ApplyBurning(BurningData(1, 1, 10, 2, BurningType::ELEMENTAL));
    EXPECT_TRUE(FireOf(a).SpreadActive()) << "a burn with charges switches the area on";
    Frames(6);

    EXPECT_EQ(SpreadOf(b), 1) << "A passes its burn with one charge less";
    EXPECT_EQ(FireOf(a).BurningData->Spread, 0) << "and keeps none";
    EXPECT_EQ(SpreadOf(c), 0) << "B passes it on, to C rather than back to the burning A";
    EXPECT_EQ(FireOf(b).BurningData->Spread, 0);
    EXPECT_FALSE(FireOf(c).SpreadActive()) << "a burn without charges spreads no further";
    EXPECT_EQ(SpreadOf(d), -1);
    EXPECT_EQ(SpreadOf(a), 2) << "the unit's own burn keeps its charges";

    // A fire passes its burn on once: a unit walking into A's area later stays unlit.
    f->CachedTransform->SetPosition({-60, 0, 0});
    Frames(6);
    EXPECT_EQ(SpreadOf(f), -1);
}

// Init, the step that readies a unit at its spawn, sets the area from the run's own spread. In the
// second case it is therefore switched on again afterwards, while in the third it must stay on by
// itself.
TEST_F(Fire, OnlyAnAreaThatIsOnPassesTheBurn) {
    struct Case {
        const char* What;
        int RunSpread;
        bool Switch;
        bool Spreads;
    };
    const Case cases[] = {
        {"area off, whatever the charges", 0, false, false},
        {"area switched on", 0, true, true},
        {"the run's spread keeps the area through Init", 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_TRUE(Local->UpdateEffectValue(EffectKey::burning_spread, c.RunSpread));
        Unit* a = Make({0, 0});
        Unit* b = Make({70, 0});
        BurningParticles& fire = FireOf(a);
        if (c.Switch) fire.ActivateSpread();
        a->Init(); // the spawn: off unless the run spreads fire
        if (c.Switch && c.RunSpread == 0) fire.ActivateSpread();
        // The burn is given to the fire alone and not to the unit, so nothing but the area's
        // switch decides whether B catches it. From 3 charges B gets 2.
        fire.BurningData = BurningData(1, 1, 5, 3, BurningType::ELEMENTAL);
        Frames(4);
        EXPECT_EQ(SpreadOf(b) >= 0, c.Spreads);
        EXPECT_EQ(SpreadOf(b), c.Spreads ? 2 : -1);
        // Both units die so that the next case finds these places empty.
        a->Die(nullptr, {}, true);
        b->Die(nullptr, {}, true);
        EXPECT_FALSE(fire.SpreadActive()) << "a dying unit's fire stops spreading";
        // The effect's value adds up over calls, so the case takes away just what it added.
        ASSERT_TRUE(Local->UpdateEffectValue(EffectKey::burning_spread, -c.RunSpread));
    }
}

TEST_F(Fire, TheFireTakesTheColourOfTheBurnsKind) {
    Unit* u = Make({0, 0});
    BurningParticles& fire = FireOf(u);
    const zv::ParticleSystem& system = fire.Particle->System();
    u->ApplyBurning(BurningData(1, 1, 5, 0, BurningType::ELEMENTAL));
    EXPECT_TRUE(system.IsEmitting());
    EXPECT_EQ(system.Settings().ColorOverLifetime, fire.RedColor);
    u->ApplyBurning(BurningData(1, 3, 5, 0, BurningType::ENGINEERING)); // stronger: takes the kind
    EXPECT_EQ(system.Settings().ColorOverLifetime, fire.BlueColor);
    // Were both colours the same, the two checks above could not tell a change of kind from no
    // change.
    EXPECT_FALSE(fire.RedColor == fire.BlueColor);
}
