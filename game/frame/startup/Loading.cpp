/*
 * Drives a curtain image's factor with one timer at a time: ShowLoadingPage raises it and then
 * runs the caller's action, HideLoadingPage lowers it again. Both share m_LoadingTimer and cancel
 * what it holds before starting anew. The first instance to wake is the one Instance() returns
 * until it is destroyed.
 */
#include "game/frame/startup/Loading.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/effects/UiTransition.h"

namespace {
zv::Ref<Loading> s_Instance;
// The curtain's colour: the game's dark backdrop.
constexpr zv::Color CURTAIN_COLOR{0.06f, 0.07f, 0.11f, 1};
} // namespace

Loading* Loading::Instance() {
    return s_Instance.Get();
}

Loading* Loading::Create(std::string name) {
    zv::UiTransition* curtain = zv::UiTransition::Create(std::move(name));
    curtain->SetColor(CURTAIN_COLOR);
    curtain->SetFactor(0);
    curtain->SetRaycastTarget(false);
    // The component goes on the topmost object, so the canvas above the image survives a scene
    // load along with it.
    zv::GameObject* root = &curtain->Owner();
    while (root->GetTransform().Parent())
        root = &root->GetTransform().Parent()->Owner();
    zv::DontDestroyOnLoad(root);
    auto* loading = root->AddComponent<Loading>();
    // Set after the component is added, so code running before this sees an empty reference;
    // SetFactor and both fades allow for that.
    loading->LoadingImage = curtain;
    return loading;
}

void Loading::Awake() {
    if (!s_Instance) s_Instance = this;
}

void Loading::OnDestroy() {
    // The timer callbacks capture this, so none may be left running once the component is gone.
    zv::Timers::Instance().CancelAll(this);
    if (s_Instance.Get() == this) s_Instance.Reset();
}

bool Loading::IsFading() const {
    return zv::Timers::Instance().IsActive(m_LoadingTimer);
}

void Loading::SetFactor(float factor) {
    if (zv::UiTransition* image = LoadingImage.Get()) image->SetFactor(factor);
}

void Loading::ShowLoadingPage(std::function<void()> action) {
    if (zv::UiTransition* image = LoadingImage.Get()) image->SetRaycastTarget(true);
    // A fade still running would fight this one over the curtain.
    zv::Timers::Instance().Cancel(m_LoadingTimer);
    zv::TimerDesc desc;
    desc.Duration = CLOSE_SECONDS;
    desc.Mode = zv::TimeMode::Real;
    desc.Owner = this;
    // Half way, at 0.35 s, the factor is 0.5 + 0.06 = 0.56; it reaches 1 at about 0.66 s, before
    // the action runs at 0.7 s.
    desc.OnTick = [this](float elapsed) { SetFactor(elapsed / CLOSE_SECONDS + CLOSE_LEAD); };
    desc.OnComplete = std::move(action);
    m_LoadingTimer = zv::Timers::Instance().Start(std::move(desc));
}

void Loading::HideLoadingPage() {
    zv::Timers::Instance().Cancel(m_LoadingTimer);
    zv::TimerDesc desc;
    desc.Duration = OPEN_SECONDS;
    desc.Mode = zv::TimeMode::Real;
    desc.Owner = this;
    // The fade starts from fully closed whatever the factor was before: 0.15 s in, it is 0.5.
    desc.OnTick = [this](float elapsed) { SetFactor(1.0f - elapsed / OPEN_SECONDS); };
    desc.OnComplete = [this] {
        SetFactor(0);
        if (zv::UiTransition* image = LoadingImage.Get()) image->SetRaycastTarget(false);
    };
    m_LoadingTimer = zv::Timers::Instance().Start(std::move(desc));
}
