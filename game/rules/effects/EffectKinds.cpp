/*
 * Ties the kind names written in content to C++ classes, and checks effects once they are loaded.
 * Register fills one registry per base class, for effects, weapon stats and upgrades, and has to
 * run before content naming these kinds is read. CheckKeys then walks a finished list and lets
 * each effect check its own keys, passing along a text that says where the effect came from.
 */
#include "game/rules/effects/EffectKinds.h"

#include <fmt/format.h>

#include "engine/content/KindRegistry.h"
#include "game/rules/cards/WeaponUpgradeData.h"
#include "game/rules/effects/AlienEyesEffect.h"
#include "game/rules/effects/BurnChanceEffect.h"
#include "game/rules/effects/BurningEffect.h"
#include "game/rules/effects/ChanceStatDamageEffect.h"
#include "game/rules/effects/ClassBonusEffect.h"
#include "game/rules/effects/ConvertStatEffect.h"
#include "game/rules/effects/GainStatEveryKilledEnemiesEffect.h"
#include "game/rules/effects/GainStatForEveryStatEffect.h"
#include "game/rules/effects/HealingEffect.h"
#include "game/rules/effects/HpCapEffect.h"
#include "game/rules/effects/ItemExplodingEffect.h"
#include "game/rules/effects/MixEffect.h"
#include "game/rules/effects/PacifistEffect.h"
#include "game/rules/effects/ProjectilesOnHitEffect.h"
#include "game/rules/effects/RemoveSpeedEffect.h"
#include "game/rules/effects/SlowInZoneEffect.h"
#include "game/rules/effects/StartingItemEffect.h"
#include "game/rules/effects/StatGainsModificationEffect.h"
#include "game/rules/effects/StatWithMaxEffect.h"
#include "game/rules/effects/TierEffect.h"
#include "game/rules/effects/TurretEffect.h"
#include "game/rules/effects/WeaponBonusEffect.h"
#include "game/rules/effects/WeaponStackEffect.h"
#include "game/rules/weapons/MeleeWeaponStats.h"
#include "game/rules/weapons/RangedWeaponStats.h"

// Each string is what content spells after $kind, so it is part of the data format: a class can be
// renamed freely, but changing its string would orphan the documents that use it. A new effect
// class needs a line here before content can name it.
void EffectKinds::Register() {
    using R = zv::KindRegistry<Effect>;
    R::Register<Effect>("Effect");
    R::Register<NullEffect>("NullEffect");
    R::Register<ExplodingEffect>("ExplodingEffect");
    R::Register<BurningEffect>("BurningEffect");
    R::Register<SlowInZoneEffect>("SlowInZoneEffect");
    R::Register<ProjectilesOnHitEffect>("ProjectilesOnHitEffect");
    R::Register<GainStatEveryKilledEnemiesEffect>("GainStatEveryKilledEnemiesEffect");
    R::Register<WeaponStackEffect>("WeaponStackEffect");
    R::Register<ItemExplodingEffect>("ItemExplodingEffect");
    R::Register<ProjectileEffect>("ProjectileEffect");
    R::Register<AlienEyesEffect>("AlienEyesEffect");
    R::Register<StatEffect>("StatEffect");
    R::Register<StatWithMaxEffect>("StatWithMaxEffect");
    R::Register<ConvertStatEffect>("ConvertStatEffect");
    R::Register<ChanceStatDamageEffect>("ChanceStatDamageEffect");
    R::Register<GainStatForEveryStatEffect>("GainStatForEveryStatEffect");
    R::Register<ClassBonusEffect>("ClassBonusEffect");
    R::Register<StructureEffect>("StructureEffect");
    R::Register<TurretEffect>("TurretEffect");
    R::Register<StartingItemEffect>("StartingItemEffect");
    R::Register<StatGainsModificationEffect>("StatGainsModificationEffect");
    R::Register<ReplaceEffect>("ReplaceEffect");
    R::Register<TierEffect>("TierEffect");
    R::Register<RemoveSpeedEffect>("RemoveSpeedEffect");
    R::Register<HpCapEffect>("HpCapEffect");
    R::Register<HealingEffect>("HealingEffect");
    R::Register<BurnChanceEffect>("BurnChanceEffect");
    R::Register<PacifistEffect>("PacifistEffect");
    R::Register<MixEffect>("MixEffect");
    R::Register<WeaponBonusEffect>("WeaponBonusEffect");

    // These go to other KindRegistry instantiations than R, chosen by base type, so a weapon-stat
    // kind is not registered as an Effect.
    zv::KindRegistry<WeaponStats>::Register<RangedWeaponStats>("RangedWeaponStats");
    zv::KindRegistry<WeaponStats>::Register<MeleeWeaponStats>("MeleeWeaponStats");
    // UpgradeData is both the base and a kind of its own, so content can name the plain form as
    // well as the derived one.
    zv::KindRegistry<UpgradeData>::Register<UpgradeData>("UpgradeData");
    zv::KindRegistry<UpgradeData>::Register<WeaponUpgradeData>("WeaponUpgradeData");
}

void EffectKinds::CheckKeys(const std::vector<std::unique_ptr<Effect>>& effects, std::string_view where) {
    // The index counts empty entries too, so the number in the text matches the place in the
    // loaded list: with "items/3" as where and a null at 0, the effect after it is reported as
    // "items/3/1".
    for (std::size_t i = 0; i < effects.size(); ++i)
        if (effects[i]) effects[i]->CheckKeys(fmt::format("{}/{}", where, i));
}
