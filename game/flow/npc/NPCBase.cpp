/*
 * Turns a JSON template into a rest-phase character and runs its visit to the arena. Registering
 * the template stores a builder that lays out the trigger circle, skin, tip mark and icon slots,
 * and hands their pointers to the component. The component starts out parked with its icon row at
 * scale zero, and Show drops it onto its place, where landing opens the trigger. From then on the
 * local player's entering and leaving raise the flow hooks and shrink or regrow the row, until
 * Hide stops the tweens and parks it again.
 */
#include "game/flow/npc/NPCBase.h"

#include <algorithm>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorComponent.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ArmatureComponent.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/arena/TriggerRelay.h"
#include "game/arena/UnitTemplate.h"
#include "game/arena/players/FirstPlayerController.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/match/GameManager.h"
#include "game/flow/npc/LevelNPC.h"
#include "game/flow/npc/NPCManager.h"
#include "game/flow/npc/ShopNPC.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/rules/cards/CardBase.h"

namespace {

using Json = nlohmann::ordered_json;

// An absent key gives the fallback silently; a value of the wrong kind gives it with a warning.
// Inside an object each axis falls back alone, so {"x": 5} over a zero fallback reads as (5, 0),
// and z is 0.
zv::Vec3 ReadPoint(const Json& s, std::string_view key, zv::Vec3 fallback, std::string_view where) {
    const auto it = s.find(key);
    if (it == s.end()) return fallback;
    if (!it->is_object()) {
        zv::Log::WarningF("{}: \"{}\" is not an object", where, key);
        return fallback;
    }
    return {UnitTemplate::Read<float>(*it, "x", fallback.x, where),
            UnitTemplate::Read<float>(*it, "y", fallback.y, where), 0};
}

zv::GameObject* Child(zv::Transform& parent, std::string name, zv::Vec3 at, float scale = 1) {
    zv::GameObject* obj = zv::GameObject::Create(std::move(name));
    obj->GetTransform().SetParent(&parent, false);
    obj->GetTransform().SetLocalPosition(at);
    obj->GetTransform().SetLocalScale({scale, scale, 1});
    return obj;
}

NPCType ReadType(const Json& s, std::string_view where) {
    const std::string name = UnitTemplate::Read<std::string>(s, "NPCType", "", where);
    if (name == "ShopNPC") return NPCType::ShopNPC;
    if (name == "LevelNPC") return NPCType::LevelNPC;
    zv::Log::ErrorF("{}: \"{}\" names no rest-phase character", where, name);
    return NPCType::None;
}

// One icon slot: the slot's place, the circling tier effect on it and the icon on that.
void BuildSlot(NPCBase::ItemVFX& slot, zv::Transform& parent, int index, const Json& s,
               const std::shared_ptr<zv::AnimatorController>& tiers, std::string_view where) {
    zv::GameObject* place = Child(parent, fmt::format("Item{}", index), ReadPoint(s, "at", {}, where));
    zv::GameObject* vfx = Child(place->GetTransform(), "VFX", NPCBase::ItemVFX::PATH_START);
    auto* glow = vfx->AddComponent<zv::SpriteRenderer>();
    glow->SetSortingLayerName("Player");
    glow->SetSortingOrder(4);
    const float glowScale = UnitTemplate::Read<float>(s, "glowScale", 1.0f, where);
    vfx->GetTransform().SetLocalScale({glowScale, glowScale, 1});
    if (tiers) slot.VFX = vfx->AddComponent<zv::AnimatorComponent>(tiers);
    // The icon hangs under the scaled effect, so the effect's scale is divided out: with iconScale
    // 1 and glowScale 2 the local scale is 0.5, which shows as 1 on the slot.
    const float iconScale = UnitTemplate::Read<float>(s, "iconScale", 1.0f, where) / glowScale;
    zv::GameObject* icon = Child(vfx->GetTransform(), "Icon", {}, iconScale);
    auto* renderer = icon->AddComponent<zv::SpriteRenderer>();
    renderer->SetSortingLayerName("Player");
    renderer->SetSortingOrder(5);
    slot.Renderer = renderer;
    // The effect is what the path tween moves; the icon is its child and rides along, while the
    // slot's place stays put.
    slot.m_VFXCacheTrans = &vfx->GetTransform();
}

void BuildKeeper(zv::GameObject& root, const Json& s, const std::string& where) {
    if (!s.is_object()) {
        zv::Log::ErrorF("{}: the keeper template is not an object", where);
        return;
    }
    const std::string layerName = UnitTemplate::Read<std::string>(s, "layer", "", where);
    const int layer = layerName.empty() ? 0 : zv::Physics2D::NameToLayer(layerName);
    // An unknown name comes back negative; it is warned about and then clamped to layer 0, the
    // same layer an empty name gets.
    if (layer < 0) zv::Log::WarningF("{}: unknown layer \"{}\"", where, layerName);
    root.SetLayer(std::max(layer, 0));
    const auto trigger = s.find("trigger");
    const float radius = trigger != s.end() && trigger->is_object()
                             ? UnitTemplate::Read<float>(*trigger, "radius", 100.0f, where)
                             : 100.0f;
    root.AddComponent<zv::CircleCollider2D>(radius)->SetIsTrigger(true);
    auto* relay = root.AddComponent<TriggerRelay>();

    zv::Transform& t = root.GetTransform();
    const float skinScale = UnitTemplate::Read<float>(s, "skinScale", 1.0f, where);
    zv::GameObject* skin = Child(t, "Skin", {}, skinScale);
    zv::GameObject* bones =
        Child(skin->GetTransform(), "BoneContainer", ReadPoint(s, "BoneContainer", {}, where));
    zv::GameObject* tip = Child(t, "BoneContainerTip", ReadPoint(s, "BoneContainerTip", {}, where));
    zv::GameObject* items = Child(t, "ItemsParent", ReadPoint(s, "ItemsParent", {}, where));

    NPCBase* npc = nullptr;
    const NPCType type = ReadType(s, where);
    if (type == NPCType::LevelNPC)
        npc = root.AddComponent<LevelNPC>();
    else
        npc = root.AddComponent<ShopNPC>();
    npc->NPCType = type;
    npc->SkinID = UnitTemplate::Read<int>(s, "SkinID", 0, where);
    const zv::Vec3 pos = ReadPoint(s, "Pos", {}, where);
    npc->Pos = {pos.x, pos.y};
    npc->BoneContainer = bones;
    npc->BoneContainerTip = tip;
    npc->TriggerRelay = relay;
    npc->ItemsParent = &items->GetTransform();

    std::shared_ptr<zv::AnimatorController> tiers;
    if (auto it = s.find("tierAnimator"); it != s.end()) tiers = zv::AnimatorController::FromJson(*it, where);
    const auto slots = s.find("ItemVFXes");
    const std::size_t authored = slots != s.end() && slots->is_array() ? slots->size() : 0;
    // A wrong count is only logged, and anything but an array counts as 0. The loop still builds
    // every slot the component has: with two authored, Item2 onward is made from an empty object,
    // at the origin with scales of 1. Authored entries past the last slot are ignored.
    if (authored != NPCBase::ITEM_SLOTS)
        zv::Log::ErrorF("{}: {} icon slots authored, {} wanted", where, authored, NPCBase::ITEM_SLOTS);
    for (std::size_t i = 0; i < npc->ItemVFXes.size(); ++i)
        BuildSlot(npc->ItemVFXes[i], *npc->ItemsParent, static_cast<int>(i),
                  i < authored ? (*slots)[i] : Json::object(), tiers, where);
}

} // namespace

// ---- the template ----

zv::PrefabId NPCBase::RegisterTemplate(std::string path, nlohmann::ordered_json settings) {
    // Copied before path is moved into the call below; the lambda keeps this copy as the label for
    // log lines when a keeper is built.
    const std::string where = path;
    return zv::Prefabs::Register(
        std::move(path), [where](zv::GameObject& root, const Json& s) { BuildKeeper(root, s, where); },
        std::move(settings));
}

// A path already registered is neither loaded nor replaced. False means the document is missing or
// no JSON object, and nothing was registered.
bool NPCBase::EnsureTemplate(std::string_view path) {
    if (zv::Prefabs::Find(path)) return true;
    std::optional<Json> doc = zv::Content::LoadJson(path);
    if (!doc || !doc->is_object()) {
        zv::Log::ErrorF("NPCBase: the keeper template \"{}\" is missing", path);
        return false;
    }
    RegisterTemplate(std::string(path), std::move(*doc));
    return true;
}

// ---- the icon slots ----

void NPCBase::ItemVFX::SetValue(int value) {
    m_Value = value;
    zv::AnimatorComponent* vfx = VFX.Get();
    if (!vfx) return;
    // Tiers the effect has no state for show its default one.
    zv::Animator& machine = vfx->GetAnimator();
    if (!machine.Play(fmt::format("{}{}", VALUE_STATE, value)) && machine.Controller())
        machine.Play(machine.Controller()->DefaultState);
    // The effect's picture is its state's first frame.
    if (zv::SpriteRenderer* glow = vfx->Owner().GetComponent<zv::SpriteRenderer>()) {
        const std::string* sprite = machine.CurrentSprite();
        if (!sprite || sprite->empty() || !glow->SetSprite(*sprite)) glow->ClearSprite();
    }
}

// Shows a card in the slot: its icon, its level as the tier, and the circling effect. A null card
// clears the icon and asks for tier 0, yet the effect still circles.
void NPCBase::ItemVFX::SetData(CardBase* card) {
    if (zv::SpriteRenderer* renderer = Renderer.Get()) {
        if (!card || card->IconPath.empty() || !renderer->SetSprite(card->IconPath)) renderer->ClearSprite();
    }
    SetValue(card ? card->Level() : 0);
    // One path tween per slot: a new card swaps picture and tier but lets a running circle go on
    // from where it is.
    if (m_IsPlaying || !m_VFXCacheTrans) return;
    zv::Ref<zv::GameObject> obj(&m_VFXCacheTrans->Owner());
    m_VFXCacheTrans->SetLocalPosition(PATH_START);
    m_PathTween = zv::Tweens::Instance()
                      .Path([obj] { return obj ? obj->GetTransform().LocalPosition() : zv::Vec3{}; },
                            [obj](zv::Vec3 v) {
                                if (obj) obj->GetTransform().SetLocalPosition(v);
                            },
                            {m_Path.begin(), m_Path.end()}, PATH_SECONDS, zv::PathType::CatmullRom, 10)
                      .SetEase(zv::Ease::Linear)
                      .SetLoops(-1, zv::LoopType::Incremental)
                      .SetOwner(m_VFXCacheTrans);
    m_IsPlaying = true;
}

// Clearing the handle and the flag together lets the next SetData start the circle anew from
// PATH_START; with the flag left set it would return early and the effect would stand still.
void NPCBase::ItemVFX::KillAllAniamtion() {
    zv::Tweens::Instance().Kill(m_PathTween);
    m_PathTween = {};
    m_IsPlaying = false;
}

bool NPCBase::ItemVFX::PathRunning() const {
    return zv::Tweens::Instance().IsActive(m_PathTween);
}

// ---- the keeper ----

void NPCBase::Awake() {
    Entity::Awake();
    // Hidden until the first landing: the row has no size and the body waits at PARKED.
    if (ItemsParent) ItemsParent->SetLocalScale({0, 0, 0});
    GetTransform().SetPosition(PARKED);
    // The local player may not exist yet; IsLocalPlayerBody looks again when a body touches the
    // trigger.
    if (GameManager* flow = GameManager::Instance()) m_LocalPlayer = flow->LocalPlayer();
    if (::TriggerRelay* relay = TriggerRelay.Get()) {
        zv::Ref<NPCBase> self(this);
        m_EnterToken = relay->AddTriggerEnterListener([self](zv::Collider2D* other) {
            if (NPCBase* npc = self.Get(); npc && npc->IsLocalPlayerBody(other)) npc->PlayerEnter(other);
        });
        m_ExitToken = relay->AddTriggerExitListener([self](zv::Collider2D* other) {
            if (NPCBase* npc = self.Get(); npc && npc->IsLocalPlayerBody(other)) npc->PlayerExit(other);
        });
    }
}

void NPCBase::Start() {
    CreateView();
}

void NPCBase::OnDestroy() {
    // Three kinds of owner to clear: the move tween belongs to this, the scale and spin tweens to
    // ItemsParent, and each path tween to its slot's effect transform.
    zv::Tweens& tweens = zv::Tweens::Instance();
    tweens.KillAll(this);
    tweens.KillAll(ItemsParent);
    for (ItemVFX& slot : ItemVFXes)
        slot.KillAllAniamtion();
}

// True only for a collider on the very object that carries the local player; one on a child object
// or on an AI player does not count.
bool NPCBase::IsLocalPlayerBody(const zv::Collider2D* other) {
    if (!other) return false;
    if (!m_LocalPlayer)
        if (GameManager* flow = GameManager::Instance()) m_LocalPlayer = flow->LocalPlayer();
    return m_LocalPlayer && &other->Owner() == &m_LocalPlayer->Owner();
}

void NPCBase::CreateView() {
    if (BoneContainer) {
        if (zv::ArmatureComponent* armature = ExtensionsStatic::CreateSkeletonAnimation(
                ARMATURE, BoneContainer, ARMATURE_SCALE, false, true, "Player", 0)) {
            m_Armature = &armature->GetArmature();
            if (!m_Armature->SetSlotDisplayIndex("Body", SkinID))
                zv::Log::WarningF("NPCBase: the armature {} has no skin {}", ARMATURE, SkinID);
        }
    }
    if (BoneContainerTip)
        if (zv::ArmatureComponent* tip = ExtensionsStatic::CreateSkeletonAnimation(
                TIP_ARMATURE, BoneContainerTip, TIP_SCALE, false, false, "Player", -1))
            tip->GetArmature().Play("Sprite", 0);
    // Made shown, so the first call hides it whatever its state.
    if (BoneContainerTip) BoneContainerTip->SetActive(true);
    SetTipPointState(false);
}

void NPCBase::SetTipPointState(bool value) {
    if (BoneContainerTip && BoneContainerTip->ActiveSelf() != value) BoneContainerTip->SetActive(value);
}

bool NPCBase::TipPointState() const {
    return BoneContainerTip && BoneContainerTip->ActiveSelf();
}

bool NPCBase::TriggerEnabled() const {
    const ::TriggerRelay* relay = TriggerRelay.Get();
    const zv::Collider2D* collider = relay ? relay->Collider() : nullptr;
    return collider && collider->Enabled();
}

bool NPCBase::ItemsSpinning() const {
    return zv::Tweens::Instance().IsActive(m_SpinTween);
}

// The returned length becomes the time of the drop in Show, so the body lands as the start
// animation ends. Without an armature or that animation the drop takes MISSING_SHOW_SECONDS.
float NPCBase::PlayShowAniamtion() {
    if (m_Armature && m_Armature->HasAnimation(NPCManager::NPCSTART)) {
        m_Armature->Play(NPCManager::NPCSTART, 1);
        return m_Armature->Duration(NPCManager::NPCSTART);
    }
    return MISSING_SHOW_SECONDS;
}

// Puts the keeper above its place and drops it there. It can be visited once the tween completes,
// not when this returns.
void NPCBase::Show(std::function<void()> showCallBack) {
    GetTransform().SetPosition({Pos.x, Pos.y + DROP_HEIGHT, 0});
    const float d = PlayShowAniamtion();
    // Shut during the fall, so that passing over the player opens no panel; the landing opens it
    // again.
    if (::TriggerRelay* relay = TriggerRelay.Get()) relay->SetColliderState(false);
    zv::Tweens& tweens = zv::Tweens::Instance();
    tweens.Kill(m_MoveTween);
    zv::Ref<NPCBase> self(this);
    m_MoveTween = tweens
                      .Move([self] { return self ? self->GetTransform().Position() : zv::Vec3{}; },
                            [self](zv::Vec3 v) {
                                if (self) self->GetTransform().SetPosition(v);
                            },
                            {Pos.x, Pos.y, 0}, d)
                      .SetOwner(this)
                      .OnComplete([self] {
                          NPCBase* npc = self.Get();
                          if (!npc) return;
                          if (npc->m_Armature) npc->m_Armature->Play("Idle", 0);
                          if (::TriggerRelay* relay = npc->TriggerRelay.Get()) relay->SetColliderState(true);
                          npc->ItemsAniamtion(1);
                          npc->SetTipPointState(true);
                      });
    // Runs at once, while the keeper is still in the air, not when it lands.
    if (showCallBack) showCallBack();
}

void NPCBase::Hide(std::function<void()> hideCallBack) {
    // A keeper still dropping in would land again after being parked.
    zv::Tweens& tweens = zv::Tweens::Instance();
    tweens.Kill(m_MoveTween);
    GetTransform().SetPosition(PARKED);
    // Zero here is what makes the next ItemsAniamtion(1) act, since that call returns early when
    // the scale already matches.
    if (ItemsParent) ItemsParent->SetLocalScale({0, 0, 0});
    for (ItemVFX& slot : ItemVFXes)
        slot.KillAllAniamtion();
    tweens.Kill(m_ScaleTween);
    tweens.Kill(m_SpinTween);
    tweens.KillAll(ItemsParent);
    // Parking is immediate, so the callback runs before Hide returns. The collider and the tip
    // mark are left as they were.
    if (hideCallBack) hideCallBack();
}

void NPCBase::PlayerEnter(zv::Collider2D* other) {
    (void)other;
    if (const auto& show = FlowHooks::Instance().ShowItems) show(NPCType);
    ItemsAniamtion(0);
}

void NPCBase::PlayerExit(zv::Collider2D* other) {
    (void)other;
    if (const auto& hide = FlowHooks::Instance().HideItems) hide();
    ItemsAniamtion(1);
}

// Tweens the icon row from its present scale to the wanted one. Both old tweens go first, so a
// player who turns back while the row is at 0.4 gets one new tween from 0.4 to 1, instead of two
// pulling against each other.
void NPCBase::ItemsAniamtion(float scaleValue) {
    zv::Tweens& tweens = zv::Tweens::Instance();
    tweens.Kill(m_ScaleTween);
    tweens.Kill(m_SpinTween);
    tweens.KillAll(ItemsParent);
    if (!ItemsParent) return;
    if (ItemsParent->LocalScale().x == scaleValue) return;
    zv::Ref<zv::GameObject> obj(&ItemsParent->Owner());
    m_ScaleTween = tweens
                       .Scale([obj] { return obj ? obj->GetTransform().LocalScale() : zv::Vec3{}; },
                              [obj](zv::Vec3 v) {
                                  if (obj) obj->GetTransform().SetLocalScale(v);
                              },
                              scaleValue, ITEMS_SCALE_SECONDS)
                       .SetOwner(ItemsParent);
    // Shrinking starts no spin; the old one is already killed, so the row keeps its angle while it
    // closes.
    if (scaleValue <= 0) return;
    // The spin starts from 0 toward 180. Incremental loops each carry on from the last end, 0 to
    // 180 and then 180 to 360, so the half turn repeats without a jump back.
    ItemsParent->SetLocalEulerAngles({0, 0, 0});
    m_SpinTween = tweens
                      .Rotate([obj] { return obj ? obj->GetTransform().LocalRotationZ() : 0.0f; },
                              [obj](float degrees) {
                                  if (obj) obj->GetTransform().SetLocalRotationZ(degrees);
                              },
                              180.0f, ITEMS_SPIN_SECONDS)
                      .SetEase(zv::Ease::Linear)
                      .SetLoops(-1, zv::LoopType::Incremental)
                      .SetOwner(ItemsParent);
}
