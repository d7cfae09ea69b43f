#include "game/arena/projectiles/EnemyProjectile.h"

#include "game/arena/HitBox.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/rules/run/RunData.h"

void EnemyProjectile::Awake() {
    Projectile::Awake();
    // At creation, so that a shot hitting in its first physics step already answers.
    if (HitBox* box = GetHitBox()) box->OnHitSomeThins = [this](Unit* hit) { OnHitBoxHitSomething(hit); };
}

void EnemyProjectile::SetDamage(int value, float accuracy, float crit_chance, float crit_damage,
                                const ::BurningData* burningData, bool is_healing) {
    const RunData* run = RunData::Instance();
    // The shots scale with the monsters' health, as they always have, not with their damage.
    const float e = run ? run->GetAllStat(EffectKey::enemy_health) : 0.0f;
    const float endless = run ? run->GetEndLessFactor(-1) : 0.0f;
    const int scaled = ExtensionsStatic::FloatToInt((e * 0.01f + 1.0f + endless) * static_cast<float>(value));
    Projectile::SetDamage(scaled, accuracy, crit_chance, crit_damage, burningData, is_healing);
}

void EnemyProjectile::OnHitBoxHitSomething(Unit* thing_hit) {
    (void)thing_hit;
    SetTobeDisabled();
}
