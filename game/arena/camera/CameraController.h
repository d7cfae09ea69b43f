#pragma once
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/frame/SingletonComponent.h"

namespace zv {
class CameraFollow;
class CanvasGroup;
class GameObject;
class Text;
} // namespace zv

class UnitStats;

// The arena's follow camera. It follows the point the run flow gives it; when a unit kind
// shows up for the first time on this device it stops the game, glides to the newcomer while
// zooming in, shows the unit's page for ten seconds and glides back before the game runs on.
// The focus runs on the real clock, whatever the time scale.
class CameraController : public SingletonComponent<CameraController> {
public:
    static constexpr float FOCUS_SECONDS = 0.7f;
    static constexpr float PAGE_SECONDS = 10;
    static constexpr float PAGE_SCALE_SECONDS = 0.3f;
    static constexpr float RETURN_SECONDS = 1;

    enum class FocusState { Following, Focusing, ShowingPage, Returning };

    zv::Ref<zv::CameraFollow> VirtualCamera;
    // Orthographic size while focused on a new unit.
    int MinOrthographicSize = 400;
    // The unit page: its group, its panel (scaled in when shown), the description and the
    // whole seconds left. Any of them may be missing; the focus runs the same.
    zv::Ref<zv::CanvasGroup> CanvasGroup;
    zv::Ref<zv::GameObject> Content;
    zv::Ref<zv::Text> Infor;
    zv::Ref<zv::Text> CountDown;
    // Seconds of real time; the engine's real clock unless replaced (tests, replays).
    std::function<double()> RealClock;

    CameraController();

    // The registered controller, else the first one a scene search finds.
    static CameraController* Instance();

    // The run flow and the screens set the game's time scale through here (pause, revive
    // offer, their ends). While a focus holds time still, the scale asked for is kept and put
    // in force when the focus ends, so a pause opened during the page stays paused.
    static void SetGameTimeScale(float scale);

    // Follows target (none: stops following) and takes the current size as the follow size.
    void SetFollow(zv::GameObject* target);
    // The camera rig back to (0, 0, -10).
    void ResetPosiont();
    // First sighting of a unit kind at pos: time stops and the focus begins. During another
    // focus it waits until that one has ended.
    void FocusNewUnit(zv::Vec2 pos, UnitStats* stats);
    void ShowStatsPage(UnitStats* stats);
    // Ends the page: glide back, then time runs again at the scale it had.
    void CancleCameraFocus();
    void HideStatsPage();

    FocusState State() const { return m_State; }
    bool IsFocusing() const { return m_State != FocusState::Following; }
    std::size_t PendingFocusCount() const { return m_Pending.size(); }
    float FirstOrthographicSize() const { return m_FirstOrthographicSize; }
    // The scale that comes back when the running focus ends.
    float ResumeTimeScale() const { return m_ResumeTimeScale; }

    unsigned Hooks() const override { return zv::HookUpdate; }

protected:
    void OnSingletonAwake() override;
    void Start() override;
    void OnSingletonDestroy() override;
    // Every frame, at any time scale: advances the focus on the real clock.
    void Update() override;

private:
    struct PendingFocus {
        zv::Vec2 Position;
        UnitStats* Stats = nullptr;
    };

    double Now() const;
    void BeginFocus(zv::Vec2 pos, UnitStats* stats, double at);
    // One step of the focus at real time now; true when it ended a phase.
    bool Advance(double now);
    void SetOrthographicSize(float size);
    void SetFollowPosition(zv::Vec2 world);
    void SetFollowLocalPosition(zv::Vec2 local);
    void ShowCountDown(int seconds);
    void EndFocus(double at);

    float m_FirstOrthographicSize = 0;
    float m_OrthographicSizeOffset = 0;
    zv::Ref<zv::GameObject> m_FollowTrans;

    FocusState m_State = FocusState::Following;
    double m_PhaseStart = 0;
    zv::Vec2 m_GlideFrom;
    zv::Vec2 m_GlideTo;
    UnitStats* m_FocusStats = nullptr;
    int m_ShownSeconds = -1;
    float m_ResumeTimeScale = 1;
    std::vector<PendingFocus> m_Pending;
};
