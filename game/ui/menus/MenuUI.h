#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Timers.h"
#include "game/ui/menus/UIMenuBase.h"

namespace zv {
class Button;
class GameObject;
class Text;
} // namespace zv

// The main menu: the mode of the next run (Single, Co-op, Live), the day's rewarded-advert
// count against the limit where forced adverts pause, a short simulated matching wait for
// the two multiplayer modes, and the settings, rank and feedback panels.
class MenuUI : public UIMenuBase {
public:
    // The day as stored under "LastFirstLoginTime".
    static constexpr const char* DATE_FORMAT = "%Y-%m-%d";

    // The feedback form, shown on demand (its panel is added to the screen by its own code).
    zv::Ref<zv::GameObject> Feedback;
    zv::Ref<zv::Text> ADProgress;
    zv::Ref<zv::GameObject> ADProgressObject;
    zv::Ref<zv::GameObject> Btns;
    // Matched by index with the configuration's OpenMode: 0 Single, 1 Co-op, 2 Live.
    std::vector<zv::Ref<zv::GameObject>> ModeBtns;
    zv::Ref<zv::GameObject> RealName;
    zv::Ref<zv::Text> TxtMatching;
    zv::Ref<zv::GameObject> RankBtn;
    zv::Ref<zv::Button> SettingBtn;
    zv::Ref<zv::Button> FeedbackBtn;

    void Setup() override;
    void Init() override;
    void TodayFirstLogin();
    void UpdateRewardText();
    void OnClickStartGame();
    void OnClickStartNetWorkGame();
    void OnClickStartLiveGame();
    void GeneratePage(bool AddNavigation);
    void OnClickSetting();
    void OnClickOpenRankPanel();
    void OnClickOpenFeedBackPanel();
    void OnClickPropLock();

    // Today's local date as "yyyy-MM-dd", from the device clock (which tests may set).
    static std::string TodayText();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StartMatching();
    void ShowMatching(float elapsed);

    zv::Subscription m_Reward;
    zv::TimerHandle m_Matching;
};
