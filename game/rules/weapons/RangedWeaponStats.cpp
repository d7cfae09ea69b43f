/*
 * Writes the card texts of a ranged weapon, finds its projectile template and lists its fields.
 * The text methods compare this record with a template passed as the base type; bounce and pierce
 * need ranged fields, so they go through a cast with a fallback and share one formatter.
 */
#include "game/rules/weapons/RangedWeaponStats.h"

#include "engine/content/GraphReader.h"
#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "game/frame/TextService.h"
#include "game/rules/weapons/WeaponTexts.h"

namespace {

// A template of another type falls back to the record itself, so the values compare as equal.
const RangedWeaponStats& Ranged(const WeaponStats& stats, const RangedWeaponStats& self) {
    const auto* ranged = dynamic_cast<const RangedWeaponStats*>(&stats);
    return ranged ? *ranged : self;
}

} // namespace

zv::PrefabId RangedWeaponStats::ProjectileScene() const {
    // Tested before the cache, so an empty path yields none even when a scene has been set.
    if (ProjectileTemplatePath.empty()) return {};
    if (!_ProjectileScene) {
        _ProjectileScene = zv::Prefabs::Find(ProjectileTemplatePath);
        // A failed lookup leaves the cache empty, so the next call searches and logs again.
        if (!_ProjectileScene)
            zv::Log::ErrorF("ProjectileScene: no projectile template at {}", ProjectileTemplatePath);
    }
    return _ProjectileScene;
}

std::string RangedWeaponStats::GetDamageText(const WeaponStats& stats) {
    return GetDamageTextWithScalingStats(stats, NbProjectiles);
}

std::string RangedWeaponStats::GetCooldwonText(const RunData*, const WeaponStats& stats, float multiplier) {
    // Recoil goes out and back, hence twice; coolDown is in frames at 60 a second. With 0.1 s
    // recoil and 30 frames, 0.2 + 0.5 gives 0.7 s before the multiplier.
    const float d = (2.0f * RecoilDuration + static_cast<float>(coolDown) / 60.0f) * multiplier;
    const float t = (2.0f * stats.RecoilDuration + static_cast<float>(stats.coolDown) / 60.0f) * multiplier;
    return Colored(-d, -t, Decimals(d, 2)) + "s";
}

std::string RangedWeaponStats::ReductionText(std::string_view label, int count, int base_count,
                                             float reduction, float base_reduction) const {
    const std::string& damageLabel = zv::Localization::Translate(WeaponTexts::DamageStat);
    // The reduction is held as a fraction and shown as a percentage, 0.3 as 30. Its sign is turned
    // for the comparison because a smaller loss is better, while the count is compared as it
    // stands.
    return Label(label) + " : " +
           Fill("{0} (-{1}{2})",
                {Colored(static_cast<float>(count), static_cast<float>(base_count),
                         TextService::FormatNumber(count)),
                 Colored(-reduction, -base_reduction, TextService::FormatNumber(reduction * 100.0f)),
                 damageLabel}) +
           "\r\n";
}

std::string RangedWeaponStats::GetBouncingText(const WeaponStats& stats) {
    // No bounces means an empty text, whatever the template has.
    if (Bounce <= 0) return {};
    const RangedWeaponStats& t = Ranged(stats, *this);
    return ReductionText(WeaponTexts::Bounces, Bounce, t.Bounce, BounceDmgReduction, t.BounceDmgReduction);
}

std::string RangedWeaponStats::GetPiercingText(const WeaponStats& stats) {
    if (Piercing <= 0) return {};
    const RangedWeaponStats& t = Ranged(stats, *this);
    return ReductionText(WeaponTexts::Piercing, Piercing, t.Piercing, PiercingDmgReduction,
                         t.PiercingDmgReduction);
}

void RangedWeaponStats::Describe(zv::GraphReader& r) {
    WeaponStats::Describe(r);
    r.Field("NbProjectiles", NbProjectiles);
    r.Field("ProjectileSpread", ProjectileSpread);
    r.Field("Piercing", Piercing);
    r.Field("PiercingDmgReduction", PiercingDmgReduction);
    r.Field("Bounce", Bounce);
    r.Field("BounceDmgReduction", BounceDmgReduction);
    r.Field("ProjectileSpeed", ProjectileSpeed);
    r.Field("InCreaseProjectileSpeedWithRange", InCreaseProjectileSpeedWithRange);
    r.Field("ProjectileTemplatePath", ProjectileTemplatePath);
    r.Field("RangedShootingData", RangedShootingData);
}
