// The items of the game's content that place structures: bought before a wave, each puts its
// kind in the arena at the wave's first structure tick, built from the kind's own template.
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
