#pragma once
#include <array>
#include <functional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Ref.h"
#include "engine/core/Tweens.h"
#include "game/arena/Entity.h"
#include "game/arena/OwnedListeners.h"
#include "game/flow/npc/NPCType.h"

namespace zv {
class AnimatorComponent;
class Armature;
class ArmatureComponent;
class Collider2D;
class GameObject;
class SpriteRenderer;
class Transform;
} // namespace zv

class CardBase;
class PlayerController;
class TriggerRelay;

// A rest-phase character standing in the arena: it drops in when the rest phase opens, shows
// its four offers as small icons circling above it, marks itself with a tip until the player
// has dealt with it, opens its offers in the hub while the player stands in its area, and is
// parked out of sight when the player leaves for the next wave. The shop keeper and the
// level keeper are its two kinds.
class NPCBase : public Entity {
public:
    // The armature every keeper wears (its slot "Body" shows display SkinID) and the tip
    // mark's, with the scales they are built at.
    static constexpr std::string_view ARMATURE = "Character_001";
    static constexpr std::string_view TIP_ARMATURE = "GanTanHao";
    static constexpr int ARMATURE_SCALE = 25;
    static constexpr int TIP_SCALE = 100;
    // How long the drop takes when the armature has no arrival animation.
    static constexpr float MISSING_SHOW_SECONDS = 0.6f;
    // Where the keeper drops from, above its place, and where it is parked.
    static constexpr float DROP_HEIGHT = 120;
    static constexpr zv::Vec3 PARKED{0, 10000, 0};
    static constexpr float ITEMS_SCALE_SECONDS = 0.3f;
    // Half a turn per this many seconds, for ever.
    static constexpr float ITEMS_SPIN_SECONDS = 3;
    static constexpr int ITEM_SLOTS = 4;

    // One icon slot: the card's icon on a tier effect that circles its place.
    struct ItemVFX {
        static constexpr float PATH_SECONDS = 2;
        static constexpr zv::Vec3 PATH_START{-40, 0, 0};
        // The tier effect's state machine shows the state "Value_<tier>".
        static constexpr std::string_view VALUE_STATE = "Value_";

        zv::Ref<zv::SpriteRenderer> Renderer;
        zv::Ref<zv::AnimatorComponent> VFX;
        zv::Transform* m_VFXCacheTrans = nullptr;
        bool m_IsPlaying = false;
        std::array<zv::Vec3, 4> m_Path{{{0, -20, 0}, {40, 0, 0}, {0, 20, 0}, {-40, 0, 0}}};

        // Shows the card's icon and tier; a slot not yet circling starts from (-40, 0).
        void SetData(CardBase* card);
        void KillAllAniamtion();
        // The tier the state machine was last given.
        int Value() const { return m_Value; }
        bool PathRunning() const;

    private:
        void SetValue(int value);
        zv::Tween m_PathTween;
        int m_Value = 0;
    };

    // Authored on the template.
    ::NPCType NPCType = ::NPCType::None;
    int SkinID = 0;
    zv::GameObject* BoneContainer = nullptr;
    zv::GameObject* BoneContainerTip = nullptr;
    zv::Vec2 Pos;
    zv::Ref<::TriggerRelay> TriggerRelay;
    zv::Transform* ItemsParent = nullptr;
    std::array<ItemVFX, ITEM_SLOTS> ItemVFXes;

    zv::Armature* m_Armature = nullptr;
    PlayerController* m_LocalPlayer = nullptr;

    // Registers a keeper template authored as JSON (see content/README.md) under path, and the
    // template at a content path when it is not registered yet (false, with a log line, when
    // the document is missing).
    static zv::PrefabId RegisterTemplate(std::string path, nlohmann::ordered_json settings);
    static bool EnsureTemplate(std::string_view path);

    virtual void PlayerEnter(zv::Collider2D* other);
    virtual void PlayerExit(zv::Collider2D* other);
    // Drops in from above its place; showCallBack runs at once, not on arrival.
    virtual void Show(std::function<void()> showCallBack);
    virtual void Hide(std::function<void()> hideCallBack);
    // The arrival animation's length (played once), or 0.6 s without one.
    virtual float PlayShowAniamtion();
    // Grows (spinning) or shrinks the icons; already at that size, they only stop spinning.
    virtual void ItemsAniamtion(float scaleValue);

    void SetTipPointState(bool value);
    bool TipPointState() const;
    // The area trigger takes touches (it is off while the keeper drops in).
    bool TriggerEnabled() const;
    bool ItemsSpinning() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void CreateView();

private:
    // Only the local player's own body opens a keeper: not its hurt box, not an AI player.
    bool IsLocalPlayerBody(const zv::Collider2D* other);

    zv::Tween m_MoveTween;
    zv::Tween m_ScaleTween;
    zv::Tween m_SpinTween;
    ListenerToken m_EnterToken;
    ListenerToken m_ExitToken;
};
