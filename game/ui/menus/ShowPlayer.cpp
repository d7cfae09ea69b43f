/*
 * Builds a character preview from an armature, at most two weapon objects and one sprite renderer
 * for each appearance position. Create makes the containers, and Init must then build the
 * armature, without which skin and animation calls do nothing. ShowWeapon keeps the cards in
 * m_Cards, which PlayAnimation later reads to bring weapons back. Weapons and renderers are made
 * on first use and reused, and the flourish tweens are owned by the preview so that they can be
 * killed together.
 */
#include "game/ui/menus/ShowPlayer.h"

#include "engine/anim/ArmatureComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystemComponent.h"
#include "engine/render/SpriteRenderer.h"
#include "game/arena/weapons/WeaponBase.h"
#include "game/arena/weapons/WeaponTemplate.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/rules/cards/AppearanceData.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/run/RunData.h"

namespace {

bool IsMelee(const WeaponCard& card) {
    // An attack type other than these two counts as ranged wherever a weapon object is picked.
    return card.AttackType == AttackType::THRUST || card.AttackType == AttackType::SWEEP;
}

void Hide(const zv::Ref<WeaponBase>& weapon) {
    if (WeaponBase* w = weapon.Get()) w->DisableWeapon();
}

zv::Transform* Child(zv::Transform& parent, const char* name) {
    zv::Transform& t = zv::GameObject::Create(name)->GetTransform();
    t.SetParent(&parent, false);
    return &t;
}

} // namespace

ShowPlayer* ShowPlayer::Create(zv::Vec3 position, zv::Transform* parent) {
    zv::GameObject* root = zv::GameObject::Create("ShowPlayer");
    if (parent) root->GetTransform().SetParent(parent, false);
    root->GetTransform().SetPosition(position);
    auto* preview = root->AddComponent<ShowPlayer>();
    preview->BonesContainer = &Child(root->GetTransform(), "Bones")->Owner();
    preview->WeaponContainer = Child(root->GetTransform(), "Weapons");
    preview->AppeareanceParent = Child(root->GetTransform(), "Appeareance");
    return preview;
}

bool ShowPlayer::Init() {
    // A repeated Init keeps the armature and just restarts Idle and looks the slot up again.
    if (!m_Armature) {
        zv::ArmatureComponent* made = ExtensionsStatic::CreateSkeletonAnimation(
            ARMATURE, BonesContainer, ARMATURE_SCALE, false, true, "Player", 0);
        if (!made) {
            zv::Log::ErrorF("ShowPlayer: the armature {} could not be built", ARMATURE);
            return false;
        }
        m_Armature = made;
    }
    zv::Armature& armature = m_Armature->GetArmature();
    armature.Play("Idle");
    m_Slot = armature.FindSlot("Body");
    return true;
}

void ShowPlayer::UpdateSkin(int index) {
    if (zv::ArmatureComponent* a = m_Armature.Get(); a && m_Slot >= 0)
        a->GetArmature().SetSlotDisplayIndex(m_Slot, index);
}

WeaponBase* ShowPlayer::MakeWeapon(const std::string& path, std::string_view name) {
    if (path.empty()) return nullptr;
    WeaponTemplate::Ensure(path);
    zv::GameObject* made = zv::Prefabs::Instantiate(path, WeaponContainer);
    WeaponBase* weapon = made ? made->GetComponent<WeaponBase>() : nullptr;
    if (!weapon) {
        // An instance without a WeaponBase is destroyed, or it would stay as a stray child of
        // WeaponContainer.
        zv::Log::ErrorF("ShowPlayer: the {} template {} makes no weapon", name, path);
        if (made) zv::GameObject::Destroy(made);
        return nullptr;
    }
    weapon->DisableWeapon();
    return weapon;
}

void ShowPlayer::ShowWeapon(const std::vector<WeaponCard*>& weapons) {
    // Copies the pointers, not the cards: PlayAnimation reads them later, so the cards must stay
    // alive until the next ShowWeapon.
    m_Cards = weapons;
    // Tries the templates again just when neither weapon exists; if one was made, a missing other
    // stays missing.
    if (!m_MeleeWeapon && !m_RangedWeapon) {
        m_MeleeWeapon = MakeWeapon(MeleeWeapon, "melee");
        m_RangedWeapon = MakeWeapon(RangedWeapon, "ranged");
    }
    if (m_Cards.empty()) {
        Hide(m_MeleeWeapon);
        Hide(m_RangedWeapon);
        return;
    }
    // Runs backwards so that the first card is applied last and wins: with a sweep card before a
    // ranged one, the ranged weapon is enabled first, then hidden again in favour of the melee
    // one.
    for (auto it = m_Cards.rbegin(); it != m_Cards.rend(); ++it)
        AddWeapon(*it);
}

void ShowPlayer::AddWeapon(WeaponCard* card) {
    if (!card) return;
    const bool melee = IsMelee(*card);
    // The other kind is hidden even if this card's own weapon was never made, so the preview may
    // end up empty-handed.
    Hide(melee ? m_RangedWeapon : m_MeleeWeapon);
    WeaponBase* used = (melee ? m_MeleeWeapon : m_RangedWeapon).Get();
    if (used) {
        used->WeaponEnable(nullptr, card);
        // The preview stands still: no muzzle fire or trails around the menus.
        std::vector<zv::ParticleSystemComponent*> particles;
        used->Owner().GetComponentsInChildren<zv::ParticleSystemComponent>(particles, true);
        for (zv::ParticleSystemComponent* p : particles)
            p->Owner().SetActive(false);
        if (zv::Random::Global().Value() < FLOURISH_CHANCE) Flourish(*used, *card);
    }
    if (zv::ArmatureComponent* a = m_Armature.Get()) a->GetArmature().Play("Idle");
}

void ShowPlayer::Flourish(WeaponBase& weapon, WeaponCard& card) {
    zv::Transform& t = weapon.GetTransform();
    // Starts from the rest pose, since an earlier flourish may have stopped halfway; a card that
    // is neither ranged nor a thrust gets this reset and no tween.
    t.SetLocalRotationZ(0);
    t.SetLocalPosition({0, 0, 0});
    zv::Tweens& tweens = zv::Tweens::Instance();
    tweens.KillAll(this);
    zv::Ref<WeaponBase> target(&weapon);
    if (card.IsRangedWeapon()) {
        m_Flourish = tweens
                         .Rotate([target] { return target ? target->GetTransform().LocalRotationZ() : 0.0f; },
                                 [target](float z) {
                                     if (target) target->GetTransform().SetLocalRotationZ(z);
                                 },
                                 180.0f, FLOURISH_SECONDS)
                         .SetEase(zv::Ease::InCubic)
                         .SetLoops(FLOURISH_LOOPS, zv::LoopType::Incremental)
                         .SetOwner(this);
    } else if (card.AttackType == AttackType::THRUST) {
        m_Flourish =
            tweens
                .Move([target] { return target ? target->GetTransform().LocalPosition() : zv::Vec3{}; },
                      [target](zv::Vec3 p) {
                          if (target) target->GetTransform().SetLocalPosition(p);
                      },
                      {THRUST_REACH, 0, 0}, FLOURISH_SECONDS)
                .SetEase(zv::Ease::Linear)
                .SetLoops(FLOURISH_LOOPS, zv::LoopType::Yoyo)
                .SetOwner(this);
    }
}

void ShowPlayer::PlayAnimation(std::string_view name) {
    zv::ArmatureComponent* a = m_Armature.Get();
    if (!a) return;
    std::string pick(name);
    if (pick.empty() && !AniamtionNames.empty())
        pick = ExtensionsStatic::GetRandomElementList(AniamtionNames);
    zv::Armature& armature = a->GetArmature();
    // Asking for the clip played last changes nothing, neither the animation nor the weapons.
    if (pick == armature.LastAnimationName()) return;
    // The match is case-sensitive and finds Hand at any place: "LeftHandWave" hides the weapons,
    // "handstand" does not.
    if (pick.find("Hand") != std::string::npos || pick == "Wait") {
        Hide(m_MeleeWeapon);
        Hide(m_RangedWeapon);
    } else {
        for (auto it = m_Cards.rbegin(); it != m_Cards.rend(); ++it) {
            if (!*it) continue;
            const zv::Ref<WeaponBase>& shown = IsMelee(**it) ? m_MeleeWeapon : m_RangedWeapon;
            if (WeaponBase* w = shown.Get()) w->Owner().SetActive(true);
        }
    }
    armature.Play(pick);
}

void ShowPlayer::ShowAppeareance() {
    // Renderers outlive a change of appearance, so a position absent from the new list would
    // otherwise keep its old sprite.
    ClearAppeareances();
    RunData* run = RunData::Instance();
    if (!run) return;
    // Applied from last to first, so of two entries with the same Position the earlier one stays
    // visible.
    for (auto it = run->AppearanceData.rbegin(); it != run->AppearanceData.rend(); ++it)
        if (*it) UpdatePlayerSkin(**it);
}

void ShowPlayer::ClearAppeareances() {
    for (auto& [position, renderer] : m_AppeareanceSprites)
        if (zv::SpriteRenderer* r = renderer.Get()) r->ClearSprite();
}

void ShowPlayer::UpdatePlayerSkin(const AppearanceData& data) {
    zv::Ref<zv::SpriteRenderer>& slot = m_AppeareanceSprites[data.Position];
    if (!slot) {
        zv::GameObject* made = zv::GameObject::Create(data.Position);
        made->GetTransform().SetParent(AppeareanceParent, false);
        auto* renderer = made->AddComponent<zv::SpriteRenderer>();
        renderer->SetSortingLayerName(AppeareanceLayer);
        slot = renderer;
    }
    zv::SpriteRenderer* r = slot.Get();
    // A sprite that cannot be set clears the renderer, which could otherwise still show the former
    // one.
    if (!r->SetSprite(data.SpritePath)) r->ClearSprite();
    r->SetSortingOrder(data.Depth);
}

std::string_view ShowPlayer::LastAnimation() const {
    const zv::ArmatureComponent* a = m_Armature.Get();
    return a ? std::string_view(a->GetArmature().LastAnimationName()) : std::string_view();
}

int ShowPlayer::BodyIndex() const {
    const zv::ArmatureComponent* a = m_Armature.Get();
    return a ? a->GetArmature().SlotDisplayIndex("Body") : -1;
}

WeaponBase* ShowPlayer::ShownWeapon() const {
    // Melee is asked first, so it is the answer if both are active.
    for (const zv::Ref<WeaponBase>* w : {&m_MeleeWeapon, &m_RangedWeapon})
        if (WeaponBase* weapon = w->Get(); weapon && weapon->Owner().ActiveSelf()) return weapon;
    return nullptr;
}

void ShowPlayer::OnDestroy() {
    // The preview is the owner key of its tweens, so they are killed before that pointer goes
    // stale.
    zv::Tweens::Instance().KillAll(this);
}
