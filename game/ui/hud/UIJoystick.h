#pragma once
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Tweens.h"
#include "engine/ui/UiBehaviour.h"

namespace zv {
class CanvasGroup;
class RectTransform;
class Text;
class UiScreenAsset;
} // namespace zv
enum class MatchState : int;

namespace PlayerUIInput {

// What the stick is set up with.
struct UIJoystickSettings {
    zv::Ref<zv::RectTransform> containerRect;
    zv::Ref<zv::RectTransform> handleRect;
    zv::Ref<zv::Text> MoveTip;
    zv::Ref<zv::CanvasGroup> canvasGroup;
    float joystickRange = 50;
    float magnitudeMultiplier = 1;
    bool invertXOutputValue = false;
    bool invertYOutputValue = false;

    bool operator==(const UIJoystickSettings&) const = default;
};

// The floating movement stick. Hidden until a finger (or the left button) presses its input
// area, it then shows under the pointer; dragging from there gives MoveInput, measured in
// the base's own rectangle so it reads the same at any window size. Lifting the pointer
// hides it and zeroes the output. The movement keys (WASD, arrows) feed the same output
// while the stick is not held, without showing it. A first play shows a pulsing hint until
// the first touch or key move, remembered under FIRST_PLAY_KEY.
class UIJoystick : public zv::UiBehaviour, public UIJoystickSettings {
public:
    static constexpr std::string_view FIRST_PLAY_KEY = "FirstPlayGame_InputCanvas";
    static constexpr std::string_view ASSET_KEY = "ui/Joystick.screen";
    // Under the HUD's screens, so their controls stay on top of the input area.
    static constexpr int SORT_ORDER = 50;
    static constexpr float DRAG_SCALE = 2.5f;
    static constexpr float HINT_SCALE = 1.3f;
    static constexpr float HINT_SECONDS = 0.9f;
    static constexpr int HINT_LOOPS = 10;

    zv::Vec2 MoveInput;

    // The live stick of the scene, or none.
    static UIJoystick* Current();
    // The stick's asset built on an overlay canvas of its own; nullptr with a log line when
    // the asset holds no stick.
    static UIJoystick* Create(const zv::UiScreenAsset& asset);
    static UIJoystick* CreateFromContent();

    unsigned EventMask() const override { return zv::UiOnPointerDown | zv::UiOnDrag | zv::UiOnPointerUp; }
    void OnPointerDown(zv::PointerEventData& eventData) override;
    void OnDrag(zv::PointerEventData& eventData) override;
    void OnPointerUp(zv::PointerEventData& eventData) override;
    // The release without a pointer (the local player's clean-up): output zero, keys
    // included, until a movement key is pressed again.
    void OnPointerUp();

    bool IsHeld() const { return m_Held; }
    bool HintRunning() const { return m_Hint.IsActive(); }
    zv::Vec2 FirstPos() const { return m_FirstPos; }

    unsigned Hooks() const override { return zv::HookUpdate; }
    UiBehaviour* CloneTo(zv::GameObject& dst) const override;
    bool SameSettings(const zv::UiBehaviour& other) const override;
    void RemapClone(const zv::UiCloneMap& map) override;

protected:
    void CopySettings(const zv::UiBehaviour& from) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Reads the movement keys while the stick is not held.
    void Update() override;

private:
    void ShowFirstPlayHint();
    void Release();
    void MarkTouched();

    zv::Vec2 m_FirstPos;
    bool m_Held = false;
    bool m_KeysFeeding = false;
    bool m_KeysSuppressed = false;
    zv::Subscription m_HintSub;
    zv::Tween m_Hint;
};

} // namespace PlayerUIInput
