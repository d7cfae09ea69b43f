// The items of the game's content that place structures: bought before a wave, each puts its
// kind in the arena at the wave's first structure tick, built from the kind's own template.
#include <set>
#include <string>
#include <typeinfo>

#include "engine/core/Prefabs.h"
#include "game/arena/EntitySpawnerManager.h"
#include "game/arena/players/FirstPlayerController.h"
#include "game/arena/structures/LandMine.h"
#include "game/arena/structures/Turret.h"
#include "game/arena/structures/WanderingBot.h"
#include "game/rules/cards/PropCard.h"
#include "game/rules/effects/StructureEffect.h"
#include "game/rules/records/MonsterSettings.h"
#include "game/rules/weapons/RangedWeaponStats.h"
#include "tests/game/flow/FlowRig.h"

namespace {

class StructureItems : public FlowRig {
protected:
    // The item card named Txt_Item_Name_<name> and the structure kind it carries.
    std::pair<PropCard*, StructureEffect*> Item(const std::string& name) {
        for (const auto& prop : GameData::Instance()->AllProp)
            if (prop && prop->ItemName == "Txt_Item_Name_" + name)
                for (Effect* e : prop->Effects)
                    if (auto* s = dynamic_cast<StructureEffect*>(e)) return {prop.get(), s};
        return {nullptr, nullptr};
    }

    // The standing structures made from the template at path.
    static std::vector<Structure*> Standing(EntitySpawnerManager& spawner, std::string_view path) {
        std::vector<Structure*> out;
        const zv::PrefabId templ = zv::Prefabs::Find(path);
        for (std::size_t i = 0; i < spawner.StructuresList.size(); ++i)
            if (auto* s = dynamic_cast<Structure*>(spawner.StructuresList[i]))
                if (!s->IsDead && templ && s->OwnerTemplate == templ) out.push_back(s);
        return out;
    }
};

} // namespace

TEST_F(StructureItems, EachStructureItemBoughtPlacesItsKindAtTheFirstTickOfTheWave) {
    const struct {
        const char* Item;
        const char* Template;
        const std::type_info& Kind;
    } cases[] = {
        {"SentryKit", "Prefabs/Structures/Turret", typeid(Turret)},
        {"SeedPlanter", "Prefabs/Structures/Garden", typeid(Garden)},
        {"FlamespitterKit", "Prefabs/Structures/FlameTurret", typeid(FlameTurret)},
        {"PatrolBot", "Prefabs/Structures/WanderingBot", typeid(WanderingBot)},
        {"MineSatchel", "Prefabs/Structures/LandMine", typeid(LandMine)},
    };
    for (const auto& c : cases) {
        const auto [card, kind] = Item(c.Item);
        ASSERT_TRUE(card && kind) << c.Item;
        EXPECT_EQ(kind->TemplatePath, c.Template) << c.Item;
        Local->AddItem(card);
    }
    LoadLevel();
    ASSERT_TRUE(UntilState(MatchState::Playing));
    ASSERT_NE(Parts.Spawner, nullptr);
    // The structure timer fires once a second; its first tick places every kind.
    Frames(90);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.Item);
        const std::vector<Structure*> made = Standing(*Parts.Spawner, c.Template);
        ASSERT_FALSE(made.empty());
        Structure* s = made.front();
        EXPECT_EQ(typeid(*s), c.Kind);
        ASSERT_TRUE(s->WeaponsStats);
        EXPECT_GT(s->WeaponsStats->damage, 0);
    }

    // The flame turret's shots deal 1 and always burn, by the burning effect its kind names.
    Structure* flame = Standing(*Parts.Spawner, "Prefabs/Structures/FlameTurret").front();
    ASSERT_EQ(flame->Effects.size(), 1u);
    EXPECT_EQ(flame->WeaponsStats->damage, 1);
    EXPECT_FLOAT_EQ(flame->WeaponsStats->BurningData.Chance, 1.0f);
    EXPECT_GE(flame->WeaponsStats->BurningData.Damage, 3.0f);
    EXPECT_EQ(flame->WeaponsStats->BurningData.Duration, 3);

    // The bot circles the local player at its own distance.
    auto* bot =
        static_cast<WanderingBot*>(Standing(*Parts.Spawner, "Prefabs/Structures/WanderingBot").front());
    const zv::Vec2 player = GameManager::Instance()->LocalPlayer()->GetTransform().Position().XY();
    const zv::Vec2 at = bot->GetTransform().Position().XY();
    EXPECT_NEAR((at - player).Length(), bot->m_Distance, 1.0f);
    EXPECT_GE(bot->m_Distance, 100.0f);
    EXPECT_LE(bot->m_Distance, 200.0f);
}

// Over a wave of the content's monsters the kinds do what they are for: the flame turret's
// shots set monsters burning, and a mine that a monster stepped on and off goes off.
TEST_F(StructureItems, TheFlameTurretBurnsAndTheMinesGoOffUnderTheContentsMonsters) {
    for (const char* name : {"FlamespitterKit", "MineSatchel"}) {
        const auto [card, kind] = Item(name);
        ASSERT_TRUE(card && kind) << name;
        Local->AddItem(card);
    }
    RecordReleases = false;
    // Every kind has been seen before: no first-sighting focus stops the game.
    for (const MonsterSettings& m : GameData::Instance()->AllMonsters)
        zv::Store::Instance().SetInt(m.Settings.TemplatePath, 1);
    LoadLevel();
    ASSERT_TRUE(UntilState(MatchState::Playing));
    EntitySpawnerManager& spawner = *Parts.Spawner;
    bool burned = false;
    int minesGoneOff = 0;
    std::vector<Unit*> enemies;
    std::set<const LandMine*> before;
    // A mine dies only by going off here (the cap is far); the spawner takes a dead one back.
    for (int i = 0; i < 60 * 10; ++i) {
        Frame();
        // The wave's end takes every structure down: that is no mine going off.
        if (GameManager::GetMatchState() != MatchState::Playing) break;
        spawner.GetllAllEnemies(enemies);
        for (const Unit* u : enemies)
            burned = burned || (u && u->BurningData && u->BurningData->Duration > 0);
        std::set<const LandMine*> standing;
        for (std::size_t s = 0; s < spawner.StructuresList.size(); ++s)
            if (auto* mine = dynamic_cast<LandMine*>(spawner.StructuresList[s]); mine && !mine->IsDead)
                standing.insert(mine);
        for (const LandMine* mine : before)
            minesGoneOff += standing.count(mine) == 0 ? 1 : 0;
        before = std::move(standing);
    }
    EXPECT_TRUE(burned);
    EXPECT_GT(minesGoneOff, 0);
}
