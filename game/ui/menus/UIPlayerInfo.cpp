/*
 * Runs the ready room on timers: Init resets the countdown and the join timer, and Update passes
 * each frame's time to the routine of the current game mode. Co-op adds participants to the roster
 * and fills a slot for them, and starts the run through CheckAllPlayerReady. Live only raises a
 * number, and starts when the countdown passes zero, or sooner when the local player is ready and
 * the count is full. Update does nothing until Init has set m_Running.
 */
#include "game/ui/menus/UIPlayerInfo.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/widgets/Text.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/ui/menus/UIChoicePage.h"
#include "game/ui/menus/UIPlayerItem.h"

namespace {

ServerGameConfig::GameMode Mode() {
    return ServerGameConfig::Instance()->mGameMode;
}

// Works on the owning object, so the whole widget disappears and not just one component; a null
// reference is skipped.
void SetShown(zv::Component* c, bool shown) {
    if (c) c->Owner().SetActive(shown);
}

} // namespace

void UIPlayerInfo::Init(::UIChoicePage* page) {
    UIChoicePage = page;
    const bool single = Mode() == ServerGameConfig::GameMode::Single;
    SetShown(NetWorkTime.Get(), !single);
    m_Running = !single;
    if (single) return;
    zv::Random& random = zv::Random::Global();
    ReadyTime = READY_SECONDS;
    PlayerNums = 0;
    InitPlayerTime = random.Range(1.0f, 5.0f);
    ShowCountdown();
    // The counter is hidden through its parent, so the panel around the number goes too; only Live
    // turns it back on below.
    zv::Transform* counter = TxtPlayerNums ? TxtPlayerNums->GetTransform().Parent() : nullptr;
    if (counter) counter->Owner().SetActive(false);
    IsReady = false;
    if (Mode() == ServerGameConfig::GameMode::Live) {
        // Live replaces the 1 to 5 second delay drawn above, so its first players arrive within a
        // second.
        InitPlayerTime = random.Range(0.0f, 1.0f);
        if (counter) counter->Owner().SetActive(true);
        ShowCounter();
    }
    for (const zv::Ref<UIPlayerItem>& slot : Players)
        SetShown(slot.Get(), false);
}

void UIPlayerInfo::InitPlayer(int index, const UserInfo& info) {
    if (Mode() == ServerGameConfig::GameMode::Single) return;
    // The roster and the slot list have separate sizes, so an index without a slot is ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= Players.size()) return;
    UIPlayerItem* slot = Players[static_cast<std::size_t>(index)].Get();
    if (!slot) return;
    slot->Owner().SetActive(true);
    slot->Init(info);
}

void UIPlayerInfo::SetPlayerReady() {
    if (!Players.empty())
        if (UIPlayerItem* local = Players.front().Get()) local->SetReady();
    // Set even when there is no slot to mark, because UpdateLive reads this flag and not the slot.
    IsReady = true;
}

// A slot that is null, hidden or not ready blocks the start, so the room waits until each entry of
// Players has been filled. With no entries at all the loop blocks nothing and the run starts at
// once.
void UIPlayerInfo::CheckAllPlayerReady() {
    for (const zv::Ref<UIPlayerItem>& slot : Players) {
        const UIPlayerItem* s = slot.Get();
        if (!s || !s->Owner().ActiveSelf() || !s->IsReady()) return;
    }
    // Zero ends the countdown: both update routines test for a value above zero, so the start is
    // not requested again on the next frame.
    ReadyTime = 0;
    if (::UIChoicePage* page = UIChoicePage.Get()) page->AutoGameStart();
}

void UIPlayerInfo::Update() {
    if (!m_Running) return;
    const float dt = zv::Time::DeltaTime();
    switch (Mode()) {
    case ServerGameConfig::GameMode::Cooperation:
        UpdateCooperation(dt);
        break;
    case ServerGameConfig::GameMode::Live:
        UpdateLive(dt);
        break;
    case ServerGameConfig::GameMode::Single:
        break;
    }
}

void UIPlayerInfo::UpdateCooperation(float dt) {
    if (ReadyTime > 0) {
        ReadyTime -= dt;
        ShowCountdown();
        // Reached once per countdown, since the next frame finds ReadyTime below zero and skips
        // the block.
        if (ReadyTime < 0)
            if (::UIChoicePage* page = UIChoicePage.Get()) page->AutoReady();
        CheckAllPlayerReady();
    }
    if (InitPlayerTime > 0) {
        InitPlayerTime -= dt;
        PlayerManager* roster = PlayerManager::Instance();
        // The timer is drawn again only while the roster has room; at four participants it stays
        // negative and joining ends.
        if (InitPlayerTime < 0 && roster->players.size() < LARGEST_ROSTER) {
            InitPlayerTime = zv::Random::Global().Range(1.0f, 5.0f);
            // Read before the roster grows, so the old size is the newcomer's index: with one
            // participant present, the next goes to slot 1.
            const int slot = static_cast<int>(roster->players.size());
            if (UserInfo* joined = roster->InitPlayer()) InitPlayer(slot, *joined);
        }
    }
}

void UIPlayerInfo::UpdateLive(float dt) {
    if (ReadyTime > 0) {
        ReadyTime -= dt;
        ShowCountdown();
        ::UIChoicePage* page = UIChoicePage.Get();
        if (ReadyTime < 0) {
            if (page) {
                page->AutoReady();
                page->AutoGameStart();
            }
        } else if (IsReady && PlayerNums >= PlayerMaxNums) {
            ReadyTime = 0;
            if (page) page->AutoGameStart();
        }
    }
    if (InitPlayerTime > 0) {
        InitPlayerTime -= dt;
        if (InitPlayerTime < 0 && PlayerNums < PlayerMaxNums) {
            zv::Random& random = zv::Random::Global();
            // The clamp keeps the last group within the maximum: 98 of 100 plus a draw of 4 shows
            // 100, not 102.
            PlayerNums = std::min(PlayerNums + random.Range(1, 5), PlayerMaxNums);
            InitPlayerTime = random.Range(0.0f, 0.5f);
            ShowCounter();
        }
    }
}

void UIPlayerInfo::ShowCountdown() {
    // The cast cuts off the fraction: 29.4 shows (29), and the slightly negative value of the last
    // frame shows (0).
    if (zv::Text* t = NetWorkTime.Get()) t->SetText(fmt::format("({0})", static_cast<int>(ReadyTime)));
}

void UIPlayerInfo::ShowCounter() {
    if (zv::Text* t = TxtPlayerNums.Get()) t->SetText(fmt::format("{}/{}", PlayerNums, PlayerMaxNums));
}

zv::UiBehaviour* UIPlayerInfo::CloneTo(zv::GameObject& dst) const {
    return CloneAs<UIPlayerInfo>(dst);
}

void UIPlayerInfo::CopySettings(const zv::UiBehaviour& from) {
    zv::UiBehaviour::CopySettings(from);
    // Assigning through the settings base copies only what the room is set up with; timers, counts
    // and the page reference are left alone. The cast is unchecked, so from has to be a
    // UIPlayerInfo.
    static_cast<UIPlayerInfoSettings&>(*this) = static_cast<const UIPlayerInfo&>(from);
}

bool UIPlayerInfo::SameSettings(const zv::UiBehaviour& other) const {
    const UIPlayerInfoSettings& mine = *this;
    const UIPlayerInfoSettings& theirs = static_cast<const UIPlayerInfo&>(other);
    return zv::UiBehaviour::SameSettings(other) && mine == theirs;
}

void UIPlayerInfo::RemapClone(const zv::UiCloneMap& map) {
    NetWorkTime = map.Map(NetWorkTime);
    TxtPlayerNums = map.Map(TxtPlayerNums);
    // Taken by reference, so that the mapped slot is written back into the list.
    for (zv::Ref<UIPlayerItem>& slot : Players)
        slot = map.Map(slot);
}
