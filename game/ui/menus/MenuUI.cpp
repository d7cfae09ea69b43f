#include "game/ui/menus/MenuUI.h"

#include <ctime>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/device/Device.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "game/adgate/Advertisement.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/EventHelper.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/Reporter.h"
#include "game/frame/SaveData.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/ui/menus/RealName.h"
#include "game/ui/menus/UIFeedBack.h"
#include "game/ui/menus/UIManagers.h"

namespace {

using GameMode = ServerGameConfig::GameMode;

void SetShown(zv::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

zv::GameObject* MatchingPanel(const zv::Ref<zv::Text>& text) {
    const zv::Text* t = text.Get();
    zv::Transform* parent = t ? t->GetTransform().Parent() : nullptr;
    return parent ? &parent->Owner() : nullptr;
}

std::string Matching(int seconds) {
    const std::string args[] = {std::to_string(seconds)};
    return ExtensionsStatic::GetTranslation("Txt_GameUI_Matching", args);
}

} // namespace

std::string MenuUI::TodayText() {
    const std::time_t now = static_cast<std::time_t>(zv::Device::UtcNowMs() / 1000);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16] = {};
    std::strftime(text, sizeof text, DATE_FORMAT, &local);
    return text;
}

void MenuUI::Setup() {
    UIMenuBase::Setup();
    zv::Ref<MenuUI> self(this);
    auto bind = [self](zv::Button* button, void (MenuUI::*fn)()) {
        if (!button) return;
        button->OnClick.Add([self, fn] {
            if (MenuUI* menu = self.Get()) (menu->*fn)();
        });
    };
    void (MenuUI::*modes[])() = {&MenuUI::OnClickStartGame, &MenuUI::OnClickStartNetWorkGame,
                                 &MenuUI::OnClickStartLiveGame};
    for (std::size_t i = 0; i < ModeBtns.size() && i < std::size(modes); ++i)
        if (zv::GameObject* b = ModeBtns[i].Get()) bind(b->GetComponent<zv::Button>(), modes[i]);
    bind(SettingBtn.Get(), &MenuUI::OnClickSetting);
    bind(FeedbackBtn.Get(), &MenuUI::OnClickOpenFeedBackPanel);
    if (zv::GameObject* holder = Feedback.Get()) UIFeedBack::CreateIn(holder->GetTransform());
    if (zv::GameObject* rank = RankBtn.Get())
        bind(rank->GetComponent<zv::Button>(), &MenuUI::OnClickOpenRankPanel);
}

void MenuUI::OnEnable() {
    UIMenuBase::OnEnable();
    if (m_Reward) return;
    zv::Ref<MenuUI> self(this);
    m_Reward = EventHelper::onWatchRewardAD.Add([self] {
        if (MenuUI* menu = self.Get()) menu->UpdateRewardText();
    });
}

void MenuUI::OnDisable() {
    if (m_Reward) EventHelper::onWatchRewardAD.Remove(m_Reward);
    m_Reward = {};
    UIMenuBase::OnDisable();
}

void MenuUI::OnDestroy() {
    zv::Timers::Instance().CancelAll(this);
    UIMenuBase::OnDestroy();
}

void MenuUI::Init() {
    UIMenuBase::Init();
    const ClientStaticConfig* config = ClientStaticConfig::Instance();
    SetShown(ADProgressObject.Get(), !config->MIPaySwitch);
    TodayFirstLogin();
    UpdateRewardText();
    for (std::size_t i = 0; i < config->OpenMode.size() && i < ModeBtns.size(); ++i)
        SetShown(ModeBtns[i].Get(), config->OpenMode[i] > 0);
    SetShown(Btns.Get(), true);
    SetShown(MatchingPanel(TxtMatching), false);
    PlayerManager::Instance()->InitMyPlayer();
    // Asked at every entry: a verified minor meets the over-time panel outside the hour.
    if (UIManagers* manager = UIManagers::Instance()) RealName::ShowIfNeeded(*manager);
}

void MenuUI::TodayFirstLogin() {
    const std::string stored = SaveData::GetText(SaveData::LAST_FIRST_LOGIN_TIME);
    const std::string today = TodayText();
    if (stored != today) {
        SaveData::SetText(SaveData::LAST_FIRST_LOGIN_TIME, today);
        SaveData::SetInt(SaveData::WATCH_REWARD_PROGRESS, 0);
    }
    Advertisement::NOAD =
        SaveData::GetInt(SaveData::WATCH_REWARD_PROGRESS) >= ClientStaticConfig::Instance()->PauseADNumber;
}

void MenuUI::UpdateRewardText() {
    if (zv::Text* t = ADProgress.Get())
        t->SetText(std::to_string(SaveData::GetInt(SaveData::WATCH_REWARD_PROGRESS)) + "/" +
                   std::to_string(ClientStaticConfig::Instance()->PauseADNumber));
}

void MenuUI::OnClickStartGame() {
    ServerGameConfig* run = ServerGameConfig::Instance();
    run->OpenManualAim = false;
    run->mOpenFriendHurt = false;
    run->mGameMode = GameMode::Single;
    Reporter::Event("GameClick", "Single");
    GeneratePage(true);
}

void MenuUI::OnClickStartNetWorkGame() {
    ServerGameConfig* run = ServerGameConfig::Instance();
    run->OpenManualAim = false;
    run->mOpenFriendHurt = false;
    run->mGameMode = GameMode::Cooperation;
    StartMatching();
    Reporter::Event("GameClick", "Cooperation");
}

void MenuUI::OnClickStartLiveGame() {
    ServerGameConfig* run = ServerGameConfig::Instance();
    run->OpenManualAim = true;
    run->mOpenFriendHurt = true;
    run->mGameMode = GameMode::Live;
    StartMatching();
    Reporter::Event("GameClick", "Live");
}

void MenuUI::StartMatching() {
    const float seconds = zv::Random::Global().Range(3.0f, 7.0f);
    zv::Timers& timers = zv::Timers::Instance();
    timers.Cancel(m_Matching);
    zv::Ref<MenuUI> self(this);
    zv::TimerDesc desc;
    desc.Duration = seconds;
    desc.Owner = this;
    desc.OnTick = [self](float elapsed) {
        if (MenuUI* menu = self.Get()) menu->ShowMatching(elapsed);
    };
    desc.OnComplete = [self] {
        if (MenuUI* menu = self.Get()) menu->GeneratePage(false);
    };
    m_Matching = timers.Start(std::move(desc));
    SetShown(Btns.Get(), false);
    SetShown(MatchingPanel(TxtMatching), true);
    ShowMatching(0);
}

void MenuUI::ShowMatching(float elapsed) {
    if (zv::Text* t = TxtMatching.Get()) t->SetText(Matching(static_cast<int>(elapsed)));
}

void MenuUI::GeneratePage(bool AddNavigation) {
    UIManagers* manager = UIManagers::Instance();
    if (!manager) return;
    manager->PushMenu<UIMenuBase>(MenuType::MenuChoicePage);
    if (ClientStaticConfig::Instance()->OpenLevelUp && AddNavigation)
        manager->AddOverlayMenu<UIMenuBase>(MenuType::MenuNavigation);
}

void MenuUI::OnClickSetting() {
    if (UIManagers* manager = UIManagers::Instance())
        manager->AddOverlayMenu<UIMenuBase>(MenuType::MenuSettings);
}

void MenuUI::OnClickOpenRankPanel() {
    if (UIManagers* manager = UIManagers::Instance())
        manager->AddOverlayMenu<UIMenuBase>(MenuType::MenuWeChatRank);
}

void MenuUI::OnClickOpenFeedBackPanel() {
    SetShown(Feedback.Get(), true);
    if (zv::GameObject* holder = Feedback.Get())
        if (UIFeedBack* form = holder->GetComponentInChildren<UIFeedBack>(true)) form->Open();
}

void MenuUI::OnClickPropLock() {
    // No screen of the game is of this kind yet; the manager says so in its log.
    if (UIManagers* manager = UIManagers::Instance()) manager->PushMenu<UIMenuBase>(MenuType::MenuPropLock);
}
