/*
 * Ties kind names to C++ types and runs the key check over lists of effects. Register fills three
 * registries, one for each base type: Effect, WeaponStats and UpgradeData. CheckKeys works on
 * effects that already exist and leaves the check itself to each object's virtual method.
 */
#include "game/rules/EffectKinds.h"

#include <fmt/format.h>

#include "engine/content/KindRegistry.h"
#include "game/rules/AlienEyesEffect.h"
#include "game/rules/BurnChanceEffect.h"
#include "game/rules/BurningEffect.h"
#include "game/rules/ChanceStatDamageEffect.h"
#include "game/rules/ClassBonusEffect.h"
#include "game/rules/ConvertStatEffect.h"
#include "game/rules/GainStatEveryKilledEnemiesEffect.h"
#include "game/rules/GainStatForEveryStatEffect.h"
#include "game/rules/HealingEffect.h"
#include "game/rules/HpCapEffect.h"
#include "game/rules/ItemExplodingEffect.h"
#include "game/rules/MeleeWeaponStats.h"
#include "game/rules/MixEffect.h"
#include "game/rules/PacifistEffect.h"
#include "game/rules/ProjectilesOnHitEffect.h"
#include "game/rules/RangedWeaponStats.h"
#include "game/rules/RemoveSpeedEffect.h"
#include "game/rules/SlowInZoneEffect.h"
#include "game/rules/StartingItemEffect.h"
#include "game/rules/StatGainsModificationEffect.h"
#include "game/rules/StatWithMaxEffect.h"
#include "game/rules/TierEffect.h"
#include "game/rules/TurretEffect.h"
#include "game/rules/WeaponBonusEffect.h"
#include "game/rules/WeaponStackEffect.h"
#include "game/rules/WeaponUpgradeData.h"

// The names are string literals, separate from the class names: renaming a class leaves its kind
// name as it was, and changing a literal changes the name the kind is found by. A new kind needs
// its header above and a line here, under the registry of its base.
void EffectKinds::Register() {
    using R = zv::KindRegistry<Effect>;
    // The base class is registered as a kind of its own, beside the classes derived from it.
    R::Register<Effect>("Effect");
    R::Register<NullEffect>("NullEffect");
    // This type, like NullEffect and StatEffect, has no include under its own name here; its
    // definition arrives through another header, so take care when removing an include that seems
    // unused.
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

    zv::KindRegistry<WeaponStats>::Register<RangedWeaponStats>("RangedWeaponStats");
    zv::KindRegistry<WeaponStats>::Register<MeleeWeaponStats>("MeleeWeaponStats");
    // UpgradeData is both the base that selects the registry and a kind within it.
    zv::KindRegistry<UpgradeData>::Register<UpgradeData>("UpgradeData");
    zv::KindRegistry<UpgradeData>::Register<WeaponUpgradeData>("WeaponUpgradeData");
}

// Each effect is told its place as where/index: the third entry of "items/4" gets "items/4/2".
// Null entries are skipped but still counted, so the index matches the position in the list. The
// path is a temporary string, valid only during the call, and an override must copy it to keep it.
void EffectKinds::CheckKeys(const std::vector<std::unique_ptr<Effect>>& effects, std::string_view where) {
    for (std::size_t i = 0; i < effects.size(); ++i)
        if (effects[i]) effects[i]->CheckKeys(fmt::format("{}/{}", where, i));
}
