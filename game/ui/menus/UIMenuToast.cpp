/*
 * Runs a toast from pop-in to close. Setup collects one item per toast kind with its rest
 * position; ShowToast resets the screen through Init, stores the callbacks and shows the item that
 * typeId selects. From there a button, the AutoClose timer or FloatAway ends the toast, and each
 * path leads to UIResponse_Close, which destroys a free-standing copy or removes the shared screen
 * from the manager. Waits and tweens use real time, so a toast also finishes while the game is
 * paused.
 */
#include "game/ui/menus/UIMenuToast.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/assets/UiAssetContext.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "game/ui/menus/UIToastItem.h"

namespace {
// Scales from the current size. The tween is owned by t, so KillAll on the same transform stops
// it.
zv::Tween ScaleTo(zv::Transform* t, float to, zv::Ease ease) {
    return zv::Tweens::Instance()
        .Scale([t] { return t->LocalScale(); }, [t](zv::Vec3 s) { t->SetLocalScale(s); }, to,
               UIMenuToast::POP_SECONDS)
        .SetEase(ease)
        .SetTimeMode(zv::TimeMode::Real)
        .SetOwner(t);
}
} // namespace

void UIMenuToast::Setup() {
    UIMenuBase::Setup();
    zv::GameObject& root = Owner();
    canvasGroup = root.GetComponent<zv::CanvasGroup>();
    if (zv::GameObject* backdrop = zv::UiAssetContext::FindPath(root, BACKDROP)) bg = backdrop;
    for (int i = 0; i < KIND_COUNT; ++i) {
        const auto index = static_cast<std::size_t>(i);
        zv::GameObject* obj = zv::UiAssetContext::FindPath(root, OBJECT_NAMES[index]);
        // A kind without an object in the asset leaves its slot empty, and Current() then returns
        // null for it.
        if (!obj) continue;
        UIToastItem* item = obj->GetComponent<UIToastItem>();
        if (!item) item = obj->AddComponent<UIToastItem>();
        // A text already set on the item is kept; otherwise one is looked up among its children.
        if (!item->text) item->text = obj->GetComponentInChildren<zv::Text>(true);
        toastObjs[index] = item;
        if (zv::RectTransform* rect = zv::RectTransform::Of(*obj))
            toastObjPos[index] = rect->AnchoredPosition();
        // Bound once: a second set of listeners would answer one press twice.
        if (m_ButtonsBound) continue;
        for (zv::Transform* child : obj->GetTransform().Children()) {
            auto* button = child->Owner().GetComponent<zv::Button>();
            if (!button) continue;
            if (child->Owner().Name() == OK_BUTTON)
                button->OnClick.Add([this, i] { onClickOK(i); });
            else if (child->Owner().Name() == CANCEL_BUTTON)
                button->OnClick.Add([this, i] { onClickClose(i); });
        }
    }
    // Set after the loop, since the flag covers all kinds: setting it inside would leave the later
    // items without listeners.
    m_ButtonsBound = true;
}

// Runs twice for an overlay toast, once from AddOverlayMenu and again from ShowToast, so it has to
// be repeatable.
void UIMenuToast::Init() {
    if (zv::CanvasGroup* group = canvasGroup.Get()) {
        zv::Tweens& tweens = zv::Tweens::Instance();
        // Also stops the fade-out of an earlier FloatAway, which would otherwise work against this
        // fade-in.
        tweens.KillAll(group, true);
        group->SetAlpha(0);
        tweens
            .Fade([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, 1.0f,
                  FADE_IN_SECONDS)
            .SetTimeMode(zv::TimeMode::Real)
            .SetOwner(group);
    }
    okCall = {};
    cancelCall = {};
    closeCall = {};
    isClose = false;
    stopAutoClose = {};
    if (zv::GameObject* backdrop = bg.Get()) backdrop->SetActive(false);
    // An earlier toast's auto-close or close must not end this one.
    StopAllRoutines();
}

// Null for a typeId outside the item range as well as for an empty slot, so callers need a single
// check.
UIToastItem* UIMenuToast::Current() const {
    const int i = static_cast<int>(typeId);
    if (i < 0 || i >= KIND_COUNT) return nullptr;
    return toastObjs[static_cast<std::size_t>(i)].Get();
}

void UIMenuToast::ShowToast(ToastType type, bool createUI, std::string_view tips, float autoTime,
                            std::function<void()> ok, std::function<void()> cancel,
                            std::function<void()> close) {
    CreateUI = createUI;
    // Must come before the callbacks are stored, because Init empties them.
    Init();
    typeId = type;
    okCall = std::move(ok);
    cancelCall = std::move(cancel);
    closeCall = std::move(close);
    for (auto& item : toastObjs)
        if (UIToastItem* it = item.Get()) it->Owner().SetActive(false);
    UIToastItem* item = Current();
    if (item) {
        item->Owner().SetActive(true);
        zv::Transform* t = &item->Owner().GetTransform();
        // The rise in FloatAway is owned by this transform. It is killed before the rest position
        // is restored, or it would carry the item off again.
        zv::Tweens::Instance().KillAll(t, true);
        if (zv::RectTransform* rect = zv::RectTransform::Of(item->Owner()))
            rect->SetAnchoredPosition(toastObjPos[static_cast<std::size_t>(typeId)]);
        t->SetLocalScale({0, 0, 0});
        ScaleTo(t, 1.0f, zv::Ease::OutBack);
        item->SetText(tips);
    }
    // Zero or a negative time means no timer: the toast then waits for a button, except Tips2,
    // which floats away by itself.
    if (autoTime > 0) stopAutoClose = StartRoutine(AutoClose(autoTime));
    if (typeId == ToastType::Tips3) {
        if (zv::GameObject* backdrop = bg.Get()) backdrop->SetActive(true);
    } else if (typeId == ToastType::Tips2) {
        StartRoutine(FloatAway());
    }
}

void UIMenuToast::onClickOK(int) {
    if (isClose) return;
    // Set before the callback, so a second press on either button during the callback or the
    // shrink is ignored.
    isClose = true;
    if (okCall) okCall();
    // Left running, the timer would call cancelCall after an OK and close the screen a second
    // time.
    if (stopAutoClose) StopRoutine(stopAutoClose);
    stopAutoClose = {};
    StartRoutine(CloseRoutine());
}

// The same sequence as onClickOK, with cancelCall in place of okCall.
void UIMenuToast::onClickClose(int) {
    if (isClose) return;
    isClose = true;
    if (cancelCall) cancelCall();
    if (stopAutoClose) StopRoutine(stopAutoClose);
    stopAutoClose = {};
    StartRoutine(CloseRoutine());
}

// Starts the shrink and returns at once; the routines that call it wait POP_SECONDS themselves
// before closing.
void UIMenuToast::PopOut() {
    UIToastItem* item = Current();
    if (!item) return;
    zv::Transform* t = &item->Owner().GetTransform();
    zv::Tweens::Instance().KillAll(t, true);
    ScaleTo(t, 0.0f, zv::Ease::InBack);
}

zv::Routine UIMenuToast::CloseRoutine() {
    PopOut();
    co_await zv::WaitForSecondsRealtime(POP_SECONDS);
    UIResponse_Close();
}

// Running out counts as a cancel. With autoTime 2, cancelCall runs after 2 seconds and the screen
// closes POP_SECONDS later, once the shrink has played.
zv::Routine UIMenuToast::AutoClose(float autoTime) {
    co_await zv::WaitForSecondsRealtime(autoTime);
    if (cancelCall) cancelCall();
    PopOut();
    co_await zv::WaitForSecondsRealtime(POP_SECONDS);
    UIResponse_Close();
}

// Holds the toast for FLOAT_DELAY, then fades the whole screen while the item rises, both over
// FLOAT_SECONDS. This also ends as a cancel, but without the shrink.
zv::Routine UIMenuToast::FloatAway() {
    co_await zv::WaitForSecondsRealtime(FLOAT_DELAY);
    zv::Tweens& tweens = zv::Tweens::Instance();
    if (zv::CanvasGroup* group = canvasGroup.Get()) {
        tweens
            .Fade([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, 0.0f,
                  FLOAT_SECONDS)
            .SetEase(zv::Ease::InQuad)
            .SetTimeMode(zv::TimeMode::Real)
            .SetOwner(group);
    }
    if (UIToastItem* item = Current()) {
        if (zv::RectTransform* rect = zv::RectTransform::Of(item->Owner())) {
            // Copied into the setter, since this block ends before the tween does. Only y moves:
            // from a rest of (0, 40) it runs from 40 to 40 + FLOAT_RISE.
            const zv::Vec2 rest = toastObjPos[static_cast<std::size_t>(typeId)];
            tweens
                .FromTo<float>(
                    [rect, rest](float y) {
                        rect->SetAnchoredPosition({rest.x, y});
                    },
                    rest.y, rest.y + FLOAT_RISE, FLOAT_SECONDS)
                .SetEase(zv::Ease::InQuad)
                .SetTimeMode(zv::TimeMode::Real)
                .SetOwner(&item->Owner().GetTransform());
        }
    }
    co_await zv::WaitForSecondsRealtime(FLOAT_SECONDS);
    if (cancelCall) cancelCall();
    UIResponse_Close();
}

void UIMenuToast::UIResponse_Close() {
    // Copied first because closing can end this object or reset its callbacks. The copy is called
    // last, when the toast has already been taken down.
    std::function<void()> close = closeCall;
    if (CreateUI)
        zv::GameObject::Destroy(&Owner());
    else
        UIMenuBase::UIResponse_Close();
    if (close) close();
}
