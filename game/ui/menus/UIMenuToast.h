#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/ui/menus/UIMenuBase.h"

namespace zv {
class CanvasGroup;
class GameObject;
class Routine;
} // namespace zv
class UIToastItem;

// The kind of a toast, and the index of its object on the toast screen.
enum class ToastType : int {
    Tips1 = 0, // a message box: closes after its time, or by its buttons
    Tips2 = 1, // a floating line that rises and fades
    Tips3 = 2, // a question over the backdrop, answered by OK or cancel
};

// The toast screen: three toast objects, one per kind, and the modal backdrop. The shared
// screen is an overlay of the screen manager; a copy made for CreateToast destroys itself
// when it closes. All its timing runs on real time, so toasts work while the game is paused.
class UIMenuToast : public UIMenuBase {
public:
    static constexpr int KIND_COUNT = 3;
    static constexpr float FADE_IN_SECONDS = 0.15f;
    static constexpr float POP_SECONDS = 0.25f;
    static constexpr float FLOAT_DELAY = 1.0f;
    static constexpr float FLOAT_SECONDS = 2.0f;
    static constexpr float FLOAT_RISE = 150.0f;

    zv::Ref<zv::CanvasGroup> canvasGroup;
    zv::Ref<zv::GameObject> bg;
    std::array<zv::Ref<UIToastItem>, KIND_COUNT> toastObjs;
    ToastType typeId = ToastType::Tips1;
    std::function<void()> okCall, cancelCall, closeCall;
    bool isClose = false;
    zv::RoutineId stopAutoClose;
    std::array<zv::Vec2, KIND_COUNT> toastObjPos{};
    bool CreateUI = false;

    void Setup() override;
    void Init() override;
    void Cleanup() override {}
    void UIResponse_Close() override;

    void ShowToast(ToastType typeId, bool CreateUI, std::string_view tips, float autoTime,
                   std::function<void()> okCall, std::function<void()> cancelCall,
                   std::function<void()> closeCall);
    void onClickOK(int typeId);
    void onClickClose(int typeId);

    // The names of the toast objects and their buttons on the screen asset.
    static constexpr std::array<std::string_view, KIND_COUNT> OBJECT_NAMES{"Tips1", "Tips2", "Tips3"};
    static constexpr std::string_view OK_BUTTON = "OK";
    static constexpr std::string_view CANCEL_BUTTON = "Cancel";
    static constexpr std::string_view BACKDROP = "bg";

private:
    UIToastItem* Current() const;
    void PopOut();
    zv::Routine CloseRoutine();
    zv::Routine AutoClose(float autoTime);
    zv::Routine FloatAway();

    bool m_ButtonsBound = false;
};
