#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/widgets/Text.h"
#include "game/ui/menus/UIPlayerItem.h"

class UIChoicePage;
class UserInfo;

// What the ready room is set up with.
struct UIPlayerInfoSettings {
    zv::Ref<zv::Text> NetWorkTime;
    std::vector<zv::Ref<UIPlayerItem>> Players;
    // Its parent is the Live counter's panel.
    zv::Ref<zv::Text> TxtPlayerNums;
    int PlayerMaxNums = 100;

    bool operator==(const UIPlayerInfoSettings&) const = default;
};

// The ready room of the set-up page in Co-op and Live: nothing goes over a network. In Co-op
// simulated teammates join the roster at random intervals; in Live a count of joined players
// climbs to a maximum; in both a countdown marks the local player ready and starts the run.
class UIPlayerInfo : public zv::UiBehaviour, public UIPlayerInfoSettings {
public:
    static constexpr float READY_SECONDS = 30.0f;
    static constexpr int LARGEST_ROSTER = 4;

    float ReadyTime = 0;
    float InitPlayerTime = 0;
    zv::Ref<::UIChoicePage> UIChoicePage;
    int PlayerNums = 0;
    bool IsReady = false;

    void Init(::UIChoicePage* page);
    // Outside Single: shows slot index filled from the participant.
    void InitPlayer(int index, const UserInfo& info);
    void SetPlayerReady();
    bool IsPlayerReady() const { return IsReady; }
    // Every slot ready: the page's automatic start, and the countdown stops.
    void CheckAllPlayerReady();

    unsigned Hooks() const override { return zv::HookUpdate; }
    void Update() override;

    UiBehaviour* CloneTo(zv::GameObject& dst) const override;
    bool SameSettings(const zv::UiBehaviour& other) const override;
    void RemapClone(const zv::UiCloneMap& map) override;

protected:
    void CopySettings(const zv::UiBehaviour& from) override;

private:
    void UpdateCooperation(float dt);
    void UpdateLive(float dt);
    void ShowCountdown();
    void ShowCounter();
    bool m_Running = false;
};
