#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Timers.h"

namespace zv {
class UiTransition;
}

// The full-screen curtain of scene switches. It closes and opens on real time, so a
// switch made while the game is paused (time scale 0) runs at its normal speed.
class Loading : public zv::Component {
public:
    static constexpr float CLOSE_SECONDS = 0.7f;
    static constexpr float OPEN_SECONDS = 0.3f;
    // Added to the closing fade's progress, so the curtain is shut a little before the
    // closing time is up.
    static constexpr float CLOSE_LEAD = 0.06f;

    // The live curtain, or nullptr.
    static Loading* Instance();
    // A curtain on its own topmost canvas that survives scene loads.
    static Loading* Create(std::string name = "Loading");

    // The curtain image; its factor runs from 0 (open) to 1 (closed).
    zv::Ref<zv::UiTransition> LoadingImage;

    // Closes the curtain (it catches every touch from now on), then runs action.
    void ShowLoadingPage(std::function<void()> action);
    // Opens the curtain; it lets touches through again once it is fully open.
    void HideLoadingPage();

    zv::TimerHandle LoadingTimer() const { return m_LoadingTimer; }
    bool IsFading() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetFactor(float factor);

    zv::TimerHandle m_LoadingTimer;
};
