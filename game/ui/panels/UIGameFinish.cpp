/*
 * Fills the end-of-run page and carries out its buttons. OnEnable does the one-time work of
 * placing the stats panel and hooking the buttons; Start then calls ShowPage, which reads the
 * result from the static state of GameManager and RunData, draws it, reports it and requests the
 * advert. The menu, new-game and retry buttons end in Load, which prefers the FlowHooks override
 * to the scene manager. Retry differs from the others by a static flag that has to be set before
 * the scene changes.
 */
#include "game/ui/panels/UIGameFinish.h"

#include <fmt/format.h>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/assets/UiKinds.h"
#include "engine/ui/assets/UiScreenAsset.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "game/adgate/Advertisement.h"
#include "game/ads/AdMgrHelper.h"
#include "game/ads/channels/DYMgr.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/match/GameManager.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/GameText.h"
#include "game/frame/Reporter.h"
#include "game/frame/ServerGameConfig.h"
#include "game/frame/startup/SceneMgr.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/cards/DifficultyCard.h"
#include "game/rules/run/RunData.h"
#include "game/ui/panels/CardArmature.h"
#include "game/ui/panels/UIPlayerAttributes.h"
#include "game/ui/panels/UISettlement.h"

namespace {

using Json = zv::UiAssetContext::Json;

std::string_view ModeName(ServerGameConfig::GameMode mode) {
    switch (mode) {
    case ServerGameConfig::GameMode::Single:
        return "Single";
    case ServerGameConfig::GameMode::Cooperation:
        return "Cooperation";
    case ServerGameConfig::GameMode::Live:
        return "Live";
    }
    // Reached only by a value outside the three cases, which is then labelled like a Single run.
    return "Single";
}

} // namespace

void UIGameFinish::RegisterKinds() {
    UISettlement::RegisterKind();
    // Keeps a repeated call from registering the kind twice.
    if (zv::UiKinds::Has("UIGameFinish")) return;
    zv::UiKinds::Register("UIGameFinish", [](zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
        // The strings are the field names looked up in the screen asset's JSON, so renaming one
        // here means renaming it in the assets too.
        auto* page = o.AddComponent<UIGameFinish>();
        ctx.RefTo(f, "TitleText", page->TitleText);
        ctx.RefTo(f, "BtnReTry", page->BtnReTry);
        ctx.RefTo(f, "ShowPlayer", page->ShowPlayer);
        ctx.Read(f, "ScaleFactor", page->ScaleFactor);
        ctx.RefTo(f, "AttributesPage", page->AttributesPage);
        ctx.RefTo(f, "AttributesHolder", page->AttributesHolder);
        ctx.RefTo(f, "DYShareBtn", page->DYShareBtn);
        ctx.RefTo(f, "BackMenuButton", page->BackMenuButton);
        ctx.RefTo(f, "NewGameButton", page->NewGameButton);
        return true;
    });
}

void UIGameFinish::OnEnable() {
    zv::UiBehaviour::OnEnable();
    // OnEnable runs again each time the page is reactivated. Without this flag the buttons would
    // collect a second set of handlers, and one click would then load a scene twice.
    if (m_Made) return;
    m_Made = true;
    if (zv::GameObject* share = DYShareBtn.Get()) share->SetActive(false);
    // The stats panel is the shared one, built into its place once.
    if (!AttributesPage)
        if (zv::GameObject* holder = AttributesHolder.Get()) {
            // The loader must be in place before the next line asks for a screen asset.
            zv::UiScreenAsset::EnsureLoader();
            auto asset = zv::Content::Load<zv::UiScreenAsset>(ATTRIBUTES_SCREEN);
            // A missing asset or panel leaves AttributesPage empty; ShowPage then skips the stats
            // and still shows the rest.
            zv::GameObject* panel = asset ? asset->Instantiate(&holder->GetTransform()) : nullptr;
            if (panel)
                AttributesPage = zv::Ref<UIPlayerAttributes>(panel->GetComponent<UIPlayerAttributes>());
        }
    zv::Ref<UIGameFinish> self(this);
    // Turns a member function into a click handler. It holds a Ref instead of a bare this, so a
    // click that comes after the page is gone does nothing.
    auto on = [self](void (UIGameFinish::*fn)()) {
        return [self, fn] {
            if (UIGameFinish* p = self.Get()) (p->*fn)();
        };
    };
    if (zv::Button* b = BackMenuButton.Get()) b->OnClick.Add(on(&UIGameFinish::BackMenu));
    if (zv::Button* b = NewGameButton.Get()) b->OnClick.Add(on(&UIGameFinish::NewGame));
    if (zv::GameObject* retry = BtnReTry.Get())
        if (auto* b = retry->GetComponent<zv::Button>()) b->OnClick.Add(on(&UIGameFinish::ReTry));
    if (zv::GameObject* share = DYShareBtn.Get())
        if (auto* b = share->GetComponent<zv::Button>()) b->OnClick.Add(on(&UIGameFinish::UIResponse_Share));
}

void UIGameFinish::Start() {
    zv::UiBehaviour::Start();
    ShowPage();
}

// GameWave counts from 0, so it is shown plus one: a loss at GameWave 4 with a MaxWave of 20 ends
// in "5/20 ". Without a difficulty card the total comes from RunData::NumberofWaves.
std::string UIGameFinish::Title(bool win) {
    const DifficultyCard* difficulty = RunData::Difficulty;
    const std::string& name =
        zv::Localization::Translate(difficulty ? std::string_view(difficulty->ItemName) : std::string_view());
    if (win) return fmt::format("{0} - {1}", GameText::GameWin(), name);
    return fmt::format("{0} - {1} {2}/{3} ", GameText::GameFail(), name, RunData::GameWave + 1,
                       difficulty ? difficulty->MaxWave : RunData::NumberofWaves);
}

// Only the first part varies. UIMenuPause::ModeLabel builds the same text, so both pages report a
// mode under one label; change them together.
std::string UIGameFinish::ModeLabel() {
    return std::string(ModeName(ServerGameConfig::Instance()->mGameMode)) + "_" + "Normal" + "_" + "Normal";
}

// A second call would keep the armature and its pose, because of the m_Armature test, but would
// report the result and request the advert again.
void UIGameFinish::ShowPage() {
    const bool single = ServerGameConfig::Instance()->mGameMode == ServerGameConfig::GameMode::Single;
    if (zv::GameObject* retry = BtnReTry.Get()) retry->SetActive(single);
    const bool win = GameManager::GameIsWin;
    if (zv::GameObject* holder = ShowPlayer.Get(); holder && !m_Armature) {
        const RunData* run = RunData::Instance();
        // Body 0 stands in when there is no run or no character, so the page still gets a figure.
        const int body = run && run->CurrentCharacter ? run->CurrentCharacter->ID : 0;
        m_Armature = zv::Ref<zv::Component>(CardArmature::Make(holder, ScaleFactor, body));
        CardArmature::Play(m_Armature.Get(), win ? "Win_Hand" : "Failed_Hand");
    }
    if (zv::Text* title = TitleText.Get()) {
        // Only a loss changes the colour; a win keeps the one authored in the screen.
        if (!win) title->SetColor(FAIL_COLOR);
        title->SetText(Title(win));
    }
    Reporter::Event(win ? "GameWin" : "GameFail", ModeLabel());
    if (UIPlayerAttributes* stats = AttributesPage.Get()) stats->ShowPage(true);
    // The advert switch is read inside the callback, so its value counts at the time the gate runs
    // it, not when the page is shown.
    StartRoutine(
        Advertisement::PlayAD([] { AdMgrHelper::ShowAD(ClientStaticConfig::Instance()->EnableEndGameAD); }));
}

// The hook replaces the scene manager completely when set. With neither present the call does
// nothing.
void UIGameFinish::Load(std::string_view scene) {
    if (const auto& load = FlowHooks::Instance().LoadLevel) {
        load(scene);
        return;
    }
    if (SceneMgr* scenes = SceneMgr::Instance()) scenes->LoadLevel(scene);
}

zv::Routine UIGameFinish::BackToMenu() {
    co_await Advertisement::PlayAD(
        [] { AdMgrHelper::ShowAD(ClientStaticConfig::Instance()->EnableBackToGameloginAD); });
    // The way back does not wait on the advert gate: with forced adverts paused it would never open.
    Load("Menu");
}

void UIGameFinish::BackMenu() {
    StartRoutine(BackToMenu());
}

// Goes to the menu without asking for an advert, and unlike ReTry leaves GameIsRetry as it is.
void UIGameFinish::NewGame() {
    Load("Menu");
}

void UIGameFinish::ReTry() {
    // Set before the load, because the next scene can only learn from this static that it is a
    // retry.
    GameManager::GameIsRetry = true;
    Load("GameLevel");
}

void UIGameFinish::UIResponse_Share() {
    DYMgr::StarkShare(true);
}

zv::UiBehaviour* UIGameFinish::CloneTo(zv::GameObject& dst) const {
    return CloneAs<UIGameFinish>(dst);
}

void UIGameFinish::CopySettings(const zv::UiBehaviour& from) {
    zv::UiBehaviour::CopySettings(from);
    // m_Made and m_Armature are not settings, so a clone hooks its own buttons and makes its own
    // armature. A stats panel already built is part of the settings, so the clone does not build
    // another.
    static_cast<UIGameFinishSettings&>(*this) = static_cast<const UIGameFinish&>(from);
}

bool UIGameFinish::SameSettings(const zv::UiBehaviour& other) const {
    if (!zv::UiBehaviour::SameSettings(other)) return false;
    const UIGameFinishSettings& mine = *this;
    // The cast is unchecked: other must be a UIGameFinish.
    return mine == static_cast<const UIGameFinish&>(other);
}

namespace {
zv::Ref<zv::GameObject> MapObject(const zv::UiCloneMap& map, const zv::Ref<zv::GameObject>& obj) {
    zv::GameObject* o = obj.Get();
    // An empty reference has nothing to look up in the map and is handed back unchanged.
    return o ? zv::Ref<zv::GameObject>(map.Map(o)) : obj;
}
} // namespace

// Each Ref in UIGameFinishSettings needs its line here. One left out would keep pointing into the
// page the clone was made from.
void UIGameFinish::RemapClone(const zv::UiCloneMap& map) {
    TitleText = map.Map(TitleText);
    BtnReTry = MapObject(map, BtnReTry);
    ShowPlayer = MapObject(map, ShowPlayer);
    AttributesPage = map.Map(AttributesPage);
    AttributesHolder = MapObject(map, AttributesHolder);
    DYShareBtn = MapObject(map, DYShareBtn);
    BackMenuButton = map.Map(BackMenuButton);
    NewGameButton = map.Map(NewGameButton);
}
