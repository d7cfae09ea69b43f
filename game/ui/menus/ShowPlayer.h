#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Tweens.h"

namespace zv {
class ArmatureComponent;
class GameObject;
class SpriteRenderer;
class Transform;
} // namespace zv
class AppearanceData;
class WeaponBase;
class WeaponCard;

// The menus' live character preview: the characters' armature with the body of the selected
// character, the weapons it would start with, and its appearance pictures. It lives in the
// menu scene's world, where the main camera draws it into the set-up page's raw image.
class ShowPlayer : public zv::Component {
public:
    static constexpr std::string_view ARMATURE = "Character_001";
    static constexpr int ARMATURE_SCALE = 25;
    // Chance that showing a weapon also plays its little flourish.
    static constexpr float FLOURISH_CHANCE = 0.3f;
    static constexpr float FLOURISH_SECONDS = 0.08f;
    static constexpr int FLOURISH_LOOPS = 4;
    static constexpr float THRUST_REACH = 80.0f;

    // Weapon templates (paths of weapon object templates).
    std::string MeleeWeapon = "Prefabs/Weapons/MeleeWeapon";
    std::string RangedWeapon = "Prefabs/Weapons/RangedWeapon";
    zv::Transform* WeaponContainer = nullptr;
    // Sorting layer and order of the appearance pictures' renderers.
    std::string AppeareanceLayer = "Player";
    zv::Transform* AppeareanceParent = nullptr;
    zv::GameObject* BonesContainer = nullptr;

    zv::Ref<WeaponBase> m_RangedWeapon;
    zv::Ref<WeaponBase> m_MeleeWeapon;
    zv::Ref<zv::ArmatureComponent> m_Armature;
    // Index of the armature's "Body" slot, -1 when it has none.
    int m_Slot = -1;
    std::vector<WeaponCard*> m_Cards;
    std::map<std::string, zv::Ref<zv::SpriteRenderer>> m_AppeareanceSprites;
    std::vector<std::string> AniamtionNames{"Win_02_Hand", "Wait", "Idle", "Walk"};

    // A preview object with its containers (bones, weapons, appearance) under it, at the
    // given world position. The caller calls Init.
    static ShowPlayer* Create(zv::Vec3 position, zv::Transform* parent = nullptr);

    // Builds the armature in BonesContainer and plays "Idle"; false (logged) without data.
    bool Init();
    // The "Body" slot shows display index (a character card's ID picks its body).
    void UpdateSkin(int index);
    // Shows these weapons (none hides both weapon objects).
    void ShowWeapon(const std::vector<WeaponCard*>& weapons);
    void AddWeapon(WeaponCard* card);
    // An empty name plays a random one of AniamtionNames; the one playing already changes
    // nothing.
    void PlayAnimation(std::string_view name);
    void ShowAppeareance();
    void ClearAppeareances();
    void UpdatePlayerSkin(const AppearanceData& data);

    // What the preview shows, for the screens and their checks.
    std::string_view LastAnimation() const;
    int BodyIndex() const;
    WeaponBase* ShownWeapon() const;

protected:
    void OnDestroy() override;

private:
    WeaponBase* MakeWeapon(const std::string& path, std::string_view name);
    void Flourish(WeaponBase& weapon, WeaponCard& card);

    zv::Tween m_Flourish;
};
