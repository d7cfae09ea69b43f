/*
 * Turns pointer drags and the movement keys into one vector, MoveInput. A press places the stick
 * and takes over from the keys, drags set the vector, and a release zeroes it and sends the stick
 * home; Update lets the keys write only while nothing holds the stick. Start arms a first-play
 * hint that the next match state change shows, and the first press or key move clears its stored
 * flag.
 */
#include "game/ui/hud/UIJoystick.h"

#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/store/Store.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/assets/UiScreenAsset.h"
#include "engine/ui/widgets/Text.h"
#include "game/frame/EventHelper.h"
#include "game/ui/hud/HudScene.h"

namespace PlayerUIInput {

namespace {

zv::Ref<UIJoystick> s_Current;

constexpr zv::Color YELLOW{1, 0.92f, 0.016f, 1};

// Tells a fresh press from a key that is merely still down, which the axis value alone can't;
// Update needs the difference to lift the key suppression.
bool MoveKeyWentDown() {
    using zv::Key;
    for (Key k : {Key::W, Key::A, Key::S, Key::D, Key::Up, Key::Down, Key::Left, Key::Right})
        if (zv::Input::GetKeyDown(k)) return true;
    return false;
}

} // namespace

UIJoystick* UIJoystick::Current() {
    return s_Current.Get();
}

UIJoystick* UIJoystick::Create(const zv::UiScreenAsset& asset) {
    zv::UiCanvas* canvas = zv::UiCanvas::Create("JoystickCanvas");
    canvas->SetSortOrder(SORT_ORDER);
    zv::GameObject* root = asset.Instantiate(&canvas->GetTransform());
    UIJoystick* stick = root ? root->GetComponentInChildren<UIJoystick>(true) : nullptr;
    if (!stick) {
        zv::Log::ErrorF("UIJoystick: the asset {} holds no stick", asset.Name());
        // The canvas exists before the asset is checked, so a failed build has to take it down
        // again with whatever was instantiated under it.
        zv::GameObject::Destroy(&canvas->Owner());
        return nullptr;
    }
    return stick;
}

UIJoystick* UIJoystick::CreateFromContent() {
    zv::UiScreenAsset::EnsureLoader();
    auto asset = zv::Content::Load<zv::UiScreenAsset>(ASSET_KEY);
    if (!asset) {
        zv::Log::ErrorF("UIJoystick: no stick asset at {}", ASSET_KEY);
        return nullptr;
    }
    return Create(*asset);
}

void UIJoystick::Awake() {
    zv::UiBehaviour::Awake();
    s_Current = this;
    HudScene::InstallHooks();
}

void UIJoystick::Start() {
    if (zv::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(0);
    if (zv::Text* tip = MoveTip.Get()) tip->SetAlpha(0);
    // Release puts the base back here, so the position is read before a press can move it.
    if (zv::RectTransform* base = containerRect.Get()) m_FirstPos = base->AnchoredPosition();
    // A missing key counts as 1, so a store that was never written to still gets the hint.
    if (zv::Store::Instance().GetInt(FIRST_PLAY_KEY, 1) == 1)
        m_HintSub = EventHelper::onMatchStateChange.Add([this](MatchState, bool) { ShowFirstPlayHint(); });
}

void UIJoystick::OnDestroy() {
    EventHelper::onMatchStateChange.Remove(m_HintSub);
    // The tween's callbacks hold a raw pointer to the tip's transform, so they must not outlive
    // the stick.
    m_Hint.Kill();
    // A newer stick may already have taken the slot in its Awake; then the slot is left alone.
    if (s_Current.Get() == this) s_Current.Reset();
}

void UIJoystick::ShowFirstPlayHint() {
    // Unsubscribed first, so later state changes don't start the hint again.
    EventHelper::onMatchStateChange.Remove(m_HintSub);
    if (zv::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(1);
    zv::Text* tip = MoveTip.Get();
    if (!tip) return;
    tip->SetColor(YELLOW);
    zv::Transform* t = &tip->GetTransform();
    m_Hint = zv::Tweens::Instance()
                 .Scale([t] { return t->LocalScale(); }, [t](zv::Vec3 s) { t->SetLocalScale(s); }, HINT_SCALE,
                        HINT_SECONDS)
                 .SetEase(zv::Ease::Linear)
                 .SetLoops(HINT_LOOPS, zv::LoopType::Yoyo)
                 .SetTimeMode(zv::TimeMode::Scaled)
                 .SetOwner(t);
}

void UIJoystick::MarkTouched() {
    zv::Store::Instance().SetInt(FIRST_PLAY_KEY, 0);
    if (zv::Text* tip = MoveTip.Get()) tip->SetText("");
}

void UIJoystick::OnPointerDown(zv::PointerEventData& eventData) {
    m_Held = true;
    m_KeysFeeding = false;
    // Drops what the keys had fed in, so a press without a drag gives no movement.
    MoveInput = {};
    if (zv::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(1);
    if (zv::RectTransform* base = containerRect.Get()) {
        zv::Vec2 local;
        // A local position is relative to the parent, so the point is converted in the parent's
        // rectangle. If that fails, the stick shows where it already stands.
        const zv::RectTransform* parent = base->ParentRect();
        if (parent && parent->ScreenPointToLocal(eventData.Position, local))
            base->SetLocalPosition({local, 0});
    }
    MarkTouched();
}

// The output is the pointer's offset as a share of the base's size, times DRAG_SCALE: 40 to the
// right on a base 200 wide gives 40 / 200 * 2.5 = 0.5, before magnitudeMultiplier.
void UIJoystick::OnDrag(zv::PointerEventData& eventData) {
    zv::RectTransform* base = containerRect.Get();
    if (!base || !m_Held) return;
    zv::Vec2 local;
    if (!base->ScreenPointToLocal(eventData.Position, local)) return;
    const zv::Vec2 size = base->Size();
    // Written as negated tests so that NaN is turned away along with zero and negative sizes,
    // ahead of the division.
    if (!(size.x > 0) || !(size.y > 0)) return;
    const zv::Vec2 scaled{local.x / size.x * DRAG_SCALE, local.y / size.y * DRAG_SCALE};
    // Inversion changes the output only; the handle below turns with the drag as made.
    MoveInput =
        zv::Vec2{invertXOutputValue ? -scaled.x : scaled.x, invertYOutputValue ? -scaled.y : scaled.y} *
        magnitudeMultiplier;
    // The exact centre has no direction, so the handle keeps its last angle there. A drag straight
    // right gives -90 degrees, a clockwise quarter turn from up.
    if (zv::RectTransform* knob = handleRect.Get(); knob && (scaled.x != 0 || scaled.y != 0)) {
        // Up along the drag: the angle from +y, counter-clockwise.
        const float degrees = std::atan2(-scaled.x, scaled.y) / zv::DEG2RAD;
        knob->GetTransform().SetLocalRotationZ(degrees);
    }
}

void UIJoystick::OnPointerUp(zv::PointerEventData&) {
    Release();
}

void UIJoystick::OnPointerUp() {
    Release();
    // Without this, a key still down would feed MoveInput again on the next Update.
    m_KeysSuppressed = true;
}

void UIJoystick::Release() {
    m_Held = false;
    m_KeysFeeding = false;
    MoveInput = {};
    if (zv::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(0);
    if (zv::RectTransform* base = containerRect.Get()) base->SetAnchoredPosition(m_FirstPos);
}

void UIJoystick::Update() {
    if (m_Held) return;
    const zv::Vec2 keys = zv::Input::MoveAxis();
    const bool none = keys.x == 0 && keys.y == 0;
    // A key held through the release stays ignored until the axis reads zero or a movement key
    // goes down anew.
    if (m_KeysSuppressed && (none || MoveKeyWentDown())) m_KeysSuppressed = false;
    if (none || m_KeysSuppressed) {
        // Zeroed once, on the frame the keys stop feeding; later idle frames don't touch
        // MoveInput.
        if (m_KeysFeeding) MoveInput = {};
        m_KeysFeeding = false;
        return;
    }
    if (!m_KeysFeeding) {
        // The keys never show the stick, not even the one the first-play hint put up.
        if (zv::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(0);
        // Reached when a key move starts, not on each frame of it; the check spares a store write
        // once the flag is 0.
        if (zv::Store::Instance().GetInt(FIRST_PLAY_KEY, 1) != 0) MarkTouched();
    }
    m_KeysFeeding = true;
    MoveInput = keys;
}

zv::UiBehaviour* UIJoystick::CloneTo(zv::GameObject& dst) const {
    return CloneAs<UIJoystick>(dst);
}

void UIJoystick::CopySettings(const zv::UiBehaviour& from) {
    zv::UiBehaviour::CopySettings(from);
    // Assigns just the settings base, so the held state, output and hint are not carried over. The
    // cast requires from to be a UIJoystick.
    static_cast<UIJoystickSettings&>(*this) = static_cast<const UIJoystick&>(from);
}

bool UIJoystick::SameSettings(const zv::UiBehaviour& other) const {
    if (!zv::UiBehaviour::SameSettings(other)) return false;
    const UIJoystickSettings& mine = *this;
    const UIJoystickSettings& theirs = static_cast<const UIJoystick&>(other);
    return mine == theirs;
}

// Copied references still point at the source's objects; the map exchanges them for the clone's,
// or the clone would move and fade the original's parts.
void UIJoystick::RemapClone(const zv::UiCloneMap& map) {
    containerRect = map.Map(containerRect);
    handleRect = map.Map(handleRect);
    MoveTip = map.Map(MoveTip);
    canvasGroup = map.Map(canvasGroup);
}

} // namespace PlayerUIInput
