#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Tweens.h"
#include "engine/ui/UiBehaviour.h"
#include "game/ui/panels/PauseFlow.h"

namespace zv {
class Button;
class RectTransform;
class Text;
class UiScreenAsset;
} // namespace zv
class ItemStatsPanel;
class UICardList;
class UIItemBase;
class UIKeyBinding;

// What the pause panel is set up with.
struct UIMenuPauseSettings {
    zv::Ref<zv::GameObject> Content;
    zv::Ref<zv::RectTransform> CardInforTransform;
    zv::Ref<zv::Text> TitleText;
    zv::Ref<zv::GameObject> BtnPause;
    zv::Ref<::ItemStatsPanel> ItemStatsPanel;
    zv::Ref<::UICardList> UICardList;
    // Esc on the pause button while closed, on the resume button while open.
    zv::Ref<UIKeyBinding> PauseKey;
    zv::Ref<UIKeyBinding> ResumeKey;
    zv::Ref<zv::Button> ResumeButton;
    zv::Ref<zv::Button> BackButton;
    zv::Ref<zv::Button> NewGameButton;

    bool operator==(const UIMenuPauseSettings&) const = default;
};

// The in-run pause panel: its button (Single runs only) stops the match and opens the panel
// with the run's difficulty as title, the owned cards and a detail that slides in for a
// clicked card; it resumes, goes back to the menu or starts the run anew. The panel moves
// in real time, as the game stands still while it is open.
class UIMenuPause : public zv::UiBehaviour, public UIMenuPauseSettings {
public:
    // Over the in-run screens of the screen manager (the HUD, the hub, the lottery).
    static constexpr int SORT_ORDER = 150;
    static constexpr float CLOSED_Y = 10000;
    static constexpr float DETAIL_SHOWN_X = -60;
    static constexpr float DETAIL_HIDDEN_X = 640;
    static constexpr float DETAIL_SLIDE_SECONDS = 0.3f;

    // The match flow's side of the panel; the game scene sets it when it starts.
    static void SetFlow(PauseFlow flow);
    static const PauseFlow& Flow();

    // The panel built from its asset on a canvas of its own over the in-run screens.
    // nullptr, with a log line, when the asset holds no pause panel.
    static UIMenuPause* Create(const zv::UiScreenAsset& asset);
    static UIMenuPause* CreateFromContent();

    // true pauses, false resumes. Nothing once the run is finished; a pause is refused while
    // the revive offer holds time or while already paused, and a resume needs a pause.
    void GamePause(bool pause);
    void BackMenu();
    void NewGame();
    void OnItemClick(UIItemBase* widget);
    void SetCardInforState(bool show);
    void ReStartGame();

    bool IsPaused() const { return m_Paused; }
    bool IsShowInfor() const { return m_IsShowInfor; }
    UIItemBase* ShownItem() const { return m_ItemBase.Get(); }
    // "Single_Normal_Normal" and the like.
    static std::string ModeLabel();
    // The current character's name key, "_" and the difficulty's level.
    static std::string CharacterLabel();

    unsigned Hooks() const override { return zv::HookUpdate; }
    UiBehaviour* CloneTo(zv::GameObject& dst) const override;
    bool SameSettings(const zv::UiBehaviour& other) const override;
    void RemapClone(const zv::UiCloneMap& map) override;

protected:
    void CopySettings(const zv::UiBehaviour& from) override;
    void Start() override;
    void OnDestroy() override;
    // A Single run that loses the window's focus while playing or shopping pauses.
    void Update() override;

private:
    void SetOpen(bool open);
    void SetCanvasOrder(int order);
    void QuestionClosed();

    bool m_IsShowInfor = false;
    bool m_Paused = false;
    zv::Ref<UIItemBase> m_ItemBase;
    zv::Subscription m_ItemClick;
    zv::Subscription m_Resume, m_Back, m_NewGame, m_Pause;
    zv::Tween m_Slide;
};
