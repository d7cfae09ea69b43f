/*
 * Runs the camera's visit to a new unit as a small state machine on the real clock. FocusNewUnit
 * either queues the request or lets BeginFocus stop the game; Update then drives Advance through
 * the glide out, the page and the glide back, and EndFocus restores the time scale and starts the
 * next queued visit. When a phase runs out, m_PhaseStart moves on by that phase's nominal length,
 * so late frames add no drift. SetFollow has to come before the first focus, because it supplies
 * the object that is moved and the size the zoom starts from.
 */
#include "game/arena/camera/CameraController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/CameraFollow.h"
#include "engine/text/Localization.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/widgets/Text.h"
#include "game/arena/ArenaHooks.h"
#include "game/rules/records/UnitStats.h"

namespace {

float Fraction(double elapsed, float duration) {
    // Progress of a phase, held within 0 and 1: 0.35 s into a 0.7 s glide gives 0.5, and a late
    // frame gives 1 rather than overshooting the target.
    return static_cast<float>(std::clamp(elapsed / static_cast<double>(duration), 0.0, 1.0));
}

zv::Vec2 Lerp(zv::Vec2 a, zv::Vec2 b, float t) {
    return a + (b - a) * t;
}

float SaneScale(float scale) {
    // NaN, infinity and negative values become 0, so a bad scale leaves the game stopped when the
    // focus ends.
    return std::isfinite(scale) && scale > 0 ? scale : 0.0f;
}

} // namespace

CameraController::CameraController() : RealClock([] { return zv::Time::RealtimeSinceStartup(); }) {
    m_Pending.reserve(4);
}

CameraController* CameraController::Instance() {
    if (CameraController* c = SingletonComponent<CameraController>::Instance()) return c;
    return zv::FindObjectOfType<CameraController>();
}

void CameraController::SetGameTimeScale(float scale) {
    // Uses the registered controller without the scene search of Instance(); with none registered
    // the scale takes effect at once.
    CameraController* c = SingletonComponent<CameraController>::Instance();
    if (c && c->IsFocusing())
        c->m_ResumeTimeScale = SaneScale(scale);
    else
        zv::Time::SetTimeScale(scale);
}

void CameraController::OnSingletonAwake() {
    ArenaHooks::Instance().FocusNewUnit = [](zv::Vec2 position, UnitStats* stats) {
        // The hook looks the controller up on each call instead of capturing this one, so it holds
        // no pointer that could go stale.
        if (CameraController* c = SingletonComponent<CameraController>::Instance())
            c->FocusNewUnit(position, stats);
    };
}

void CameraController::Start() {
    HideStatsPage();
}

void CameraController::OnSingletonDestroy() {
    // A game scene left in the middle of a focus must not leave the game stopped.
    if (IsFocusing()) zv::Time::SetTimeScale(m_ResumeTimeScale);
    m_State = FocusState::Following;
    m_Pending.clear();
    ArenaHooks::Instance().FocusNewUnit = nullptr;
}

double CameraController::Now() const {
    return RealClock ? RealClock() : zv::Time::RealtimeSinceStartup();
}

void CameraController::SetFollow(zv::GameObject* target) {
    // Stored before the camera check, so the glide still has something to move when no camera is
    // set.
    m_FollowTrans = target;
    zv::CameraFollow* camera = VirtualCamera.Get();
    if (!camera) return;
    camera->SetTarget(target);
    // The focus moves the followed point while the game stands still.
    camera->SetSmoothingTimeMode(zv::TimeMode::Real);
    // The size read here is the one the return zooms back to, so call this while the camera is at
    // its resting size. With a size of 640 and a minimum of 400 the offset is 240.
    m_FirstOrthographicSize = camera->OrthographicSize();
    m_OrthographicSizeOffset = m_FirstOrthographicSize - static_cast<float>(MinOrthographicSize);
}

void CameraController::ResetPosiont() {
    if (zv::CameraFollow* camera = VirtualCamera.Get()) camera->GetTransform().SetPosition({0, 0, -10});
}

void CameraController::FocusNewUnit(zv::Vec2 pos, UnitStats* stats) {
    if (IsFocusing()) {
        // The stats are kept as a plain pointer, so they must stay alive until their page has been
        // shown.
        m_Pending.push_back({pos, stats});
        return;
    }
    BeginFocus(pos, stats, Now());
}

void CameraController::BeginFocus(zv::Vec2 pos, UnitStats* stats, double at) {
    // Read before time is stopped; the other way round the focus would remember 0 and the game
    // would never resume.
    m_ResumeTimeScale = zv::Time::TimeScale();
    zv::Time::SetTimeScale(0);
    m_State = FocusState::Focusing;
    // The caller gives the start time, because a queued focus begins when the previous one ended,
    // which may lie before the current frame.
    m_PhaseStart = at;
    m_FocusStats = stats;
    m_GlideTo = pos;
    // Without a followed object both ends of the glide are the same point, and the phase merely
    // runs out its time.
    m_GlideFrom = m_FollowTrans ? m_FollowTrans->GetTransform().Position().XY() : pos;
}

void CameraController::ShowStatsPage(UnitStats* stats) {
    if (zv::CanvasGroup* page = CanvasGroup.Get()) {
        page->SetBlocksRaycasts(true);
        page->SetInteractable(true);
        page->SetAlpha(1);
    }
    if (zv::GameObject* content = Content.Get()) content->GetTransform().SetLocalScale({0, 0, 1});
    if (zv::Text* text = Infor.Get())
        text->SetText(stats ? zv::Localization::Translate(stats->UnitInformation) : std::string());
    // No real countdown value is -1, so the first one is sure to be written.
    m_ShownSeconds = -1;
    m_State = FocusState::ShowingPage;
    // Right for a direct call; Advance overwrites it with the exact end of the glide.
    m_PhaseStart = Now();
}

void CameraController::CancleCameraFocus() {
    if (!IsFocusing()) return;
    HideStatsPage();
    m_State = FocusState::Returning;
    m_PhaseStart = Now();
    // The way back is measured in local coordinates, since it ends at the followed object's local
    // origin, its resting place under its parent.
    m_GlideFrom = m_FollowTrans ? m_FollowTrans->GetTransform().LocalPosition().XY() : zv::Vec2{};
}

void CameraController::HideStatsPage() {
    if (zv::CanvasGroup* page = CanvasGroup.Get()) {
        page->SetBlocksRaycasts(false);
        page->SetInteractable(false);
        page->SetAlpha(0);
    }
    m_ShownSeconds = -1;
}

void CameraController::Update() {
    if (m_State == FocusState::Following) return;
    // A scale set around this class while the focus holds is the one to come back to.
    if (const float scale = zv::Time::TimeScale(); scale != 0) {
        // Zero is taken as this class's own stop. Any other value is remembered for the end of the
        // focus, and time is stopped again.
        m_ResumeTimeScale = scale;
        zv::Time::SetTimeScale(0);
    }
    // A long frame may end several steps at once; each next one starts when the last ended.
    const double now = Now();
    // A frame arriving 12 s after the start passes the glide's end at 0.7, the page's at 10.7 and
    // the return's at 11.7; a queued focus would then already be 0.3 s into its glide.
    while (m_State != FocusState::Following && Advance(now)) {
    }
}

bool CameraController::Advance(double now) {
    const double elapsed = now - m_PhaseStart;
    switch (m_State) {
    case FocusState::Focusing: {
        const float p = Fraction(elapsed, FOCUS_SECONDS);
        SetFollowPosition(Lerp(m_GlideFrom, m_GlideTo, p));
        // At p = 1 this is exactly MinOrthographicSize, where the return phase picks the zoom up
        // again.
        SetOrthographicSize(m_FirstOrthographicSize - p * m_OrthographicSizeOffset);
        if (p < 1) return false;
        // The page's span counts from the glide's end, not from the frame that saw it.
        const double at = m_PhaseStart + FOCUS_SECONDS;
        ShowStatsPage(m_FocusStats);
        // Has to follow ShowStatsPage, which sets the start to the current time.
        m_PhaseStart = at;
        return true;
    }
    case FocusState::ShowingPage: {
        if (zv::GameObject* content = Content.Get()) {
            const float s = Fraction(elapsed, PAGE_SCALE_SECONDS);
            content->GetTransform().SetLocalScale({s, s, 1});
        }
        if (elapsed < PAGE_SECONDS) {
            // The fraction is cut off, so 0.5 s into the page shows 9 and the last second shows 0.
            // At exactly 0 elapsed nothing is written, which keeps a 10 from flashing up.
            if (elapsed > 0) ShowCountDown(static_cast<int>(static_cast<double>(PAGE_SECONDS) - elapsed));
            return false;
        }
        const double at = m_PhaseStart + PAGE_SECONDS;
        CancleCameraFocus();
        // Replaces the current time that CancleCameraFocus has just stored, as a page closed by
        // its own timer ends on schedule.
        m_PhaseStart = at;
        return true;
    }
    case FocusState::Returning: {
        const float p = Fraction(elapsed, RETURN_SECONDS);
        SetFollowLocalPosition(Lerp(m_GlideFrom, {}, p));
        SetOrthographicSize(static_cast<float>(MinOrthographicSize) + p * m_OrthographicSizeOffset);
        if (p < 1) return false;
        EndFocus(m_PhaseStart + RETURN_SECONDS);
        return true;
    }
    case FocusState::Following:
        break;
    }
    return false;
}

void CameraController::EndFocus(double at) {
    // The state changes first, so from here on SetGameTimeScale acts directly again instead of
    // storing its value.
    m_State = FocusState::Following;
    m_FocusStats = nullptr;
    zv::Time::SetTimeScale(m_ResumeTimeScale);
    if (m_Pending.empty()) return;
    // A kind first seen during the focus gets its own now, from the scale just restored.
    const PendingFocus next = m_Pending.front();
    // Requests are served in order of arrival, one per finished focus; next is a copy, so erasing
    // the entry does not affect it.
    m_Pending.erase(m_Pending.begin());
    BeginFocus(next.Position, next.Stats, at);
}

void CameraController::SetOrthographicSize(float size) {
    if (zv::CameraFollow* camera = VirtualCamera.Get()) camera->SetOrthographicSize(size);
}

void CameraController::SetFollowPosition(zv::Vec2 world) {
    if (zv::GameObject* follow = m_FollowTrans.Get()) {
        zv::Transform& t = follow->GetTransform();
        // Only x and y move; the object keeps its depth.
        t.SetPosition({world, t.Position().z});
    }
}

void CameraController::SetFollowLocalPosition(zv::Vec2 local) {
    if (zv::GameObject* follow = m_FollowTrans.Get()) {
        zv::Transform& t = follow->GetTransform();
        t.SetLocalPosition({local, t.LocalPosition().z});
    }
}

void CameraController::ShowCountDown(int seconds) {
    // Runs every frame of the page, but the text is touched only when the whole second changes.
    if (seconds == m_ShownSeconds) return;
    m_ShownSeconds = seconds;
    if (zv::Text* text = CountDown.Get()) text->SetText(std::to_string(seconds));
}
