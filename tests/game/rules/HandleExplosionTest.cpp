// The item explosions of a run: one blast at most, with every entry's damage and the first
// entry's look and hit values, caused by the participant's body.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "game/rules/effects/ItemExplodingEffect.h"
#include "game/rules/weapons/WeaponService.h"
#include "tests/game/rules/RunFixture.h"

namespace {

// The arguments of one Explode call. The defaults for healing and ignored differ from the expected
// false and 0, so an unset field could not pass unnoticed.
struct Blast {
    const ExplodingEffect* effect = nullptr;
    zv::Vec2 pos;
    int damage = 0;
    float accuracy = 0, critChance = 0, critDamage = 0;
    bool healing = true;
    std::size_t ignored = 99;
};

class HandleExplosion : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        WeaponService::Arena().Explode = [this](Unit* u, const ExplodingEffect& e, zv::Vec2 p, int d, float a,
                                                float cc, float cd, const BurningData*, bool h,
                                                std::span<Unit* const> ignored) {
            (void)u;
            Blasts.push_back({&e, p, d, a, cc, cd, h, ignored.size()});
        };
        // The rules know the body only as the arena gives it: here, by whose run was asked.
        WeaponService::Arena().PlayerBody = [this](const RunData& run) -> Unit* {
            BodyOf = &run;
            return nullptr;
        };
    }
    void TearDown() override {
        // The hooks capture this fixture, so they are emptied before it is destroyed; a later call
        // would otherwise reach a dead object.
        WeaponService::Arena() = {};
        RunFixture::TearDown();
    }

    // Adds one explosion entry to the run. The returned reference survives further calls: when the
    // vector grows it moves the unique_ptrs, not the entries they own.
    ItemExplodingEffect& Entry(float chance, int damage, float accuracy) {
        auto e = std::make_unique<ItemExplodingEffect>();
        e->Key = "explode_on_consumable";
        e->Chance = chance;
        e->WeaponStats = std::make_unique<WeaponStats>();
        e->WeaponStats->damage = damage;
        e->WeaponStats->accuracy = accuracy;
        e->WeaponStats->critChance = 0.25f;
        m_Entries.push_back(std::move(e));
        // Applied only once m_Entries owns it, since e is empty after the move.
        m_Entries.back()->Apply(*Local);
        return *m_Entries.back();
    }

    std::vector<Blast> Blasts;
    const RunData* BodyOf = nullptr;

private:
    std::vector<std::unique_ptr<ItemExplodingEffect>> m_Entries;
};

TEST_F(HandleExplosion, EntriesAddTheirChancesAndDamagesIntoOneBlastWithTheFirstEntrysLook) {
    ItemExplodingEffect& first = Entry(0.3f, 10, 0.9f);
    Entry(0.8f, 6, 0.5f);
    Local->Effects.SetInt(EffectKey::explosion_damage, 50);
    // The chances add up to 1.1, so every draw is within them and 20 calls must give exactly 20
    // blasts. A chance of 0.8 alone would miss now and then.
    for (int i = 0; i < 20; ++i)
        Local->HandleExplosion("explode_on_consumable", {3, 4});
    ASSERT_EQ(Blasts.size(), 20u);
    const Blast& b = Blasts.front();
    EXPECT_EQ(BodyOf, Local);
    EXPECT_EQ(b.effect, &first);
    EXPECT_EQ(b.pos, (zv::Vec2{3, 4}));
    // Each entry gets the explosion bonus: 15 + 9.
    EXPECT_EQ(b.damage, 24);
    EXPECT_FLOAT_EQ(b.accuracy, 0.9f);
    EXPECT_FLOAT_EQ(b.critChance, 0.25f);
    EXPECT_FALSE(b.healing);
    EXPECT_EQ(b.ignored, 0u);
}

TEST_F(HandleExplosion, ABlastHappensOnlyWhenTheDrawIsWithinTheSummedChance) {
    Entry(0.2f, 10, 1);
    Entry(0.2f, 10, 1);
    zv::Random::Global().Seed(7);
    const int tries = 2000;
    for (int i = 0; i < tries; ++i)
        Local->HandleExplosion(EffectKey::explode_on_consumable, {});
    // The two chances of 0.2 sum to 0.4, about 800 blasts in 2000 tries. One standard deviation is
    // near 0.011, so 0.05 is a wide margin, and the fixed seed makes the count repeatable.
    EXPECT_NEAR(static_cast<double>(Blasts.size()) / tries, 0.4, 0.05);
}

TEST_F(HandleExplosion, AnEmptyListOrAnUnknownKeyBlastsNothing) {
    // No entry was added here, so the known key has an empty list, while the next call names a
    // list that does not exist.
    Local->HandleExplosion(EffectKey::explode_on_consumable, {});
    Local->HandleExplosion("no_such_list", {});
    EXPECT_TRUE(Blasts.empty());
}

} // namespace
