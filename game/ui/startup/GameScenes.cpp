/*
 * Builds the game's scenes in code and tells the engine how to make the components that screen
 * assets name. Register stores the hooks and hands one builder per scene to the scene manager; a
 * builder then runs when its scene is wanted. Services that outlive a scene are looked up before
 * they are made, so entering a scene again reuses them, while canvases and scene scripts are made
 * afresh. The consent and end pages come from screen assets, and both builders handle an asset
 * that does not load.
 */
#include "game/ui/startup/GameScenes.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/text/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/assets/UiBinder.h"
#include "engine/ui/assets/UiKinds.h"
#include "engine/ui/assets/UiScreenAsset.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/RawImage.h"
#include "engine/ui/widgets/Text.h"
#include "game/flow/match/GameLevel.h"
#include "game/flow/teach/TeachContent.h"
#include "game/frame/CurrentSettings.h"
#include "game/frame/DontDestroy.h"
#include "game/frame/SaveManager.h"
#include "game/frame/startup/FirstScene.h"
#include "game/frame/startup/FixScreen.h"
#include "game/frame/startup/FrameRate.h"
#include "game/frame/startup/Loading.h"
#include "game/frame/startup/MusicManager.h"
#include "game/frame/startup/PrivacyScene.h"
#include "game/frame/startup/SceneMgr.h"
#include "game/ui/GameUiKinds.h"
#include "game/ui/NetCheck.h"
#include "game/ui/UIKeyBinding.h"
#include "game/ui/hud/HudFlow.h"
#include "game/ui/hud/HudScene.h"
#include "game/ui/menus/UIManagers.h"
#include "game/ui/menus/UIMenuToast.h"
#include "game/ui/menus/UIToastItem.h"
#include "game/ui/panels/UIMenuPause.h"
#include "game/ui/social/WeChatRank.h"
#include "game/ui/startup/InitGame.h"

namespace {
using Json = zv::UiAssetContext::Json;

// One set of hooks, created on first use and shared by Register, which fills it, and the builders,
// which read it later.
GameScenes::Hooks& CurrentHooks() {
    static GameScenes::Hooks hooks;
    return hooks;
}

constexpr const char* GAME_LEVEL_TEACH = "Teach/GameLevel";
constexpr const char* BATTLE_MUSIC[] = {"Music/Battle_01", "Music/Battle_02", "Music/Battle_03"};
constexpr int FRAME_COUNTER_SORT_ORDER = 29000;
constexpr zv::Color BACKDROP{0.09f, 0.11f, 0.16f, 1};
constexpr zv::Color CAPTION{0.96f, 0.84f, 0.42f, 1};

// One event system for the whole process: it must outlive every scene it serves.
void EnsureEventSystem() {
    if (zv::UiEventSystem::Current()) return;
    zv::UiEventSystem* events = zv::UiEventSystem::Create();
    zv::DontDestroyOnLoad(&events->Owner());
}

// A plain full-screen backdrop with a caption, for the scenes that have no screens yet.
void Backdrop(std::string name, std::string caption) {
    zv::UiCanvas* canvas = zv::UiCanvas::Create(std::move(name));
    zv::GameObject* bg = zv::RectTransform::CreateElement("Background", &canvas->Owner().GetTransform());
    zv::RectTransform::Of(*bg)->Stretch();
    auto* image = bg->AddComponent<zv::Image>();
    image->SetColor(BACKDROP);
    // The backdrop is only decoration, so it must not catch pointer input.
    image->SetRaycastTarget(false);
    // An empty caption ends here, leaving the coloured background alone.
    if (caption.empty()) return;
    zv::GameObject* label =
        zv::RectTransform::CreateElement("Caption", &canvas->Owner().GetTransform(), {600, 120});
    auto* text = label->AddComponent<zv::Text>();
    text->SetText(caption);
    text->SetFontSize(40);
    text->SetColor(CAPTION);
    text->SetAlignment(zv::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
}

// The frames-per-second counter, small along the top-left edge above the screens' own
// corner controls, over every scene but the curtain.
void MakeFrameCounter() {
    zv::UiCanvas* canvas = zv::UiCanvas::Create("FrameRateCanvas");
    canvas->SetSortOrder(FRAME_COUNTER_SORT_ORDER);
    zv::DontDestroyOnLoad(&canvas->Owner());
    zv::GameObject* label =
        zv::RectTransform::CreateElement("Fps", &canvas->Owner().GetTransform(), {200, 20});
    zv::RectTransform* rect = zv::RectTransform::Of(*label);
    // Anchor and pivot share the top-left corner, so the position below is measured from there: 8
    // units in from the left edge, flush with the top.
    rect->SetAnchors({0, 1}, {0, 1});
    rect->SetPivot({0, 1});
    rect->SetAnchoredPosition({8, 0});
    auto* text = label->AddComponent<zv::Text>();
    text->SetFontSize(15);
    text->SetColor(zv::Color{1, 1, 1, 0.85f});
    text->SetAlignment(zv::TextAnchor::UpperLeft);
    text->SetRaycastTarget(false);
    // BuildConfig looks for this component to decide whether a counter exists. It sits on the
    // canvas object that is kept across scenes, so a second visit finds it and makes no duplicate.
    canvas->Owner().AddComponent<FrameRate>()->TextUI = text;
}

// The persistent root with the scene switcher, and the curtain: from the consent scene on,
// so a channel's sign-in there can move start-up on behind the curtain.
void EnsureSwitcher() {
    if (!DontDestroy::Instance) {
        zv::GameObject* root = zv::GameObject::Create("DontDestroy");
        root->AddComponent<DontDestroy>();
        root->AddComponent<SceneMgr>();
        // Runs after both components are on the root, so the hook can find them there. An unset
        // hook is skipped.
        if (const auto& hook = CurrentHooks().PersistentRoot) hook(*root);
    }
    // Checked apart from the root, so the curtain is made even when the root already exists.
    if (!Loading::Instance()) Loading::Create();
}

void BuildConsentPanel() {
    zv::UiCanvas* canvas = zv::UiCanvas::Create("PrivacyCanvas");
    auto* privacy = zv::GameObject::Create("PrivacyScene")->AddComponent<PrivacyScene>();
    // The loader has to be in place before Content::Load is asked for a screen asset.
    zv::UiScreenAsset::EnsureLoader();
    auto asset = zv::Content::Load<zv::UiScreenAsset>(GameScenes::PRIVACY_SCREEN);
    zv::GameObject* panel = asset ? asset->Instantiate(&canvas->Owner().GetTransform()) : nullptr;
    // Covers both an asset that did not load and one that gave no object. No button is wired in
    // that case.
    if (!panel) {
        zv::Log::ErrorF("The consent panel {} is missing", GameScenes::PRIVACY_SCREEN);
        return;
    }
    privacy->Privacy = panel;
    // They start as null and are tested one by one below, so a button that was not bound is left
    // without a handler.
    zv::Button *agree = nullptr, *disagree = nullptr, *privacyLink = nullptr, *agreementLink = nullptr;
    zv::UiBinder b(*panel, asset->Name());
    b.Bind("Agree", agree)
        .Bind("Disagree", disagree)
        .Bind("PrivacyLink", privacyLink)
        .Bind("AgreementLink", agreementLink);
    zv::Ref<PrivacyScene> self(privacy);
    // Turns a PrivacyScene method into a click handler. The handler copies the Ref and the method
    // pointer because this helper is gone by the time of a click, and it looks the scene object up
    // at that moment, so a click after its destruction does nothing.
    auto on = [self](void (PrivacyScene::*fn)()) {
        return [self, fn] {
            if (PrivacyScene* p = self.Get()) (p->*fn)();
        };
    };
    if (agree) agree->OnClick.Add(on(&PrivacyScene::AgreePrivacy));
    if (disagree) disagree->OnClick.Add(on(&PrivacyScene::DisagreePrivacy));
    if (privacyLink) privacyLink->OnClick.Add(on(&PrivacyScene::PrivacyURL));
    if (agreementLink) agreementLink->OnClick.Add(on(&PrivacyScene::AgreementURL));
}

void BuildPrivacy(zv::Scene& scene) {
    EnsureEventSystem();
    EnsureSwitcher();
    BuildConsentPanel();
    // Comes after the panel, and runs even when the panel could not be built.
    if (const auto& channels = CurrentHooks().ConsentScene) channels(scene);
}

void BuildConfig(zv::Scene&) {
    EnsureEventSystem();
    EnsureSwitcher();
    // The profile and the player's settings outlive every scene from here on.
    if (!SaveManager::Instance()) zv::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    if (!CurrentSettings::Instance())
        zv::GameObject::Create("CurrentSettings")->AddComponent<CurrentSettings>();
    // The no-network overlay watches from here on, over every screen.
    if (!zv::FindObjectOfType<NetCheck>()) NetCheck::CreateFromContent();
    // FrameRate is added only by MakeFrameCounter here, so finding one means the counter is
    // already up.
    if (!zv::FindObjectOfType<FrameRate>()) MakeFrameCounter();
    Backdrop("ConfigCanvas", "");
    // Comes last, when the switcher, the profile and the settings objects have been made.
    zv::GameObject::Create("FirstScene")->AddComponent<FirstScene>();
}

void BuildMenu(zv::Scene&) {
    EnsureEventSystem();
    // The character preview's weapons name their physics layers.
    GameLevel::LoadLayers();
    // The menu and the level both do this, so whichever scene comes first makes the screen
    // manager. InitGame below needs it: without one it logs an error and opens no menu.
    if (!UIManagers::Instance()) UIManagers::Create();
    Backdrop("MenuBackdrop", "");
    zv::GameObject::Create("InitGame")->AddComponent<InitGame>();
}

void BuildGameLevel(zv::Scene&) {
    EnsureEventSystem();
    if (!UIManagers::Instance()) UIManagers::Create();
    // The floating texts and the stick come first, so the players the scene makes find them.
    InstallHudFlow();
    HudScene::BuildSceneParts();
    // The pause button and its panel, over the in-run screens.
    UIMenuPause::CreateFromContent();
    GameLevel::Build();
    // The scene's tutorial scripts; they stay still unless the configuration turns teaching on.
    TeachContent::Load(GAME_LEVEL_TEACH);
    // A track that fails to load is left out, so the list may end up shorter than BATTLE_MUSIC, or
    // empty.
    auto* music = zv::GameObject::Create("MusicManager")->AddComponent<MusicManager>();
    // The scene's own loops; a difficulty whose map names music replaces them at start.
    for (const char* path : BATTLE_MUSIC)
        if (auto clip = zv::AudioClip::Load(path)) music->MusicTracks.push_back(std::move(clip));
}

void BuildGameFinish(zv::Scene&) {
    EnsureEventSystem();
    zv::UiCanvas* canvas = zv::UiCanvas::Create("GameFinishCanvas");
    zv::UiScreenAsset::EnsureLoader();
    auto asset = zv::Content::Load<zv::UiScreenAsset>(GameScenes::GAME_FINISH_SCREEN);
    zv::GameObject* page = asset ? asset->Instantiate(&canvas->Owner().GetTransform()) : nullptr;
    if (!page) {
        zv::Log::ErrorF("The end page {} is missing", GameScenes::GAME_FINISH_SCREEN);
        // The empty canvas is dropped because Backdrop makes its own under the same name; the
        // player then sees a captioned background instead of a blank scene.
        zv::GameObject::Destroy(&canvas->Owner());
        Backdrop("GameFinishCanvas", "GameFinish");
        return;
    }
    // The page stands outside the screen manager: its keys are its own.
    UIKeyBinding::AddStandaloneScreen(*page);
}
} // namespace

void GameScenes::RegisterScreenKinds() {
    // This one kind stands for the whole set, which is registered together. A kind registered
    // elsewhere under this name beforehand would make the function skip all the others too.
    if (zv::UiKinds::Has("UIMenuBase")) return;
    zv::UiKinds::Register("UIMenuBase", [](zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
        return o.AddComponent<UIMenuBase>()->ReadMenuID(f, ctx);
    });
    zv::UiKinds::Register("UIMenuToast", [](zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
        return o.AddComponent<UIMenuToast>()->ReadMenuID(f, ctx);
    });
    zv::UiKinds::Register("UIToastItem", [](zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
        auto* item = o.AddComponent<UIToastItem>();
        ctx.Reference(f, "text",
                      [item](zv::GameObject& target) { item->text = target.GetComponent<zv::Text>(); });
        return true;
    });
    zv::UiKinds::Register("WeChatRank", [](zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
        auto* rank = o.AddComponent<WeChatRank>();
        ctx.Reference(f, "RankBody", [rank](zv::GameObject& target) {
            rank->RankBody = target.GetComponent<zv::RawImage>();
        });
        ctx.Reference(f, "CloseBtn", [rank](zv::GameObject& target) {
            // The click handler can run long after the screen is built, so it holds a Ref and
            // checks it, unlike the reference callbacks around it, which use the plain pointer.
            zv::Ref<WeChatRank> self(rank);
            if (auto* close = target.GetComponent<zv::Button>())
                close->OnClick.Add([self] {
                    if (WeChatRank* r = self.Get()) r->CloseRank();
                });
        });
        // The result of reading the menu ID becomes the result of making the component; kinds
        // without such a field just return true.
        return rank->ReadMenuID(f, ctx);
    });
    zv::UiKinds::Register("FixScreen", [](zv::GameObject& o, const Json&, zv::UiAssetContext&) {
        o.AddComponent<FixScreen>();
        return true;
    });
}

void GameScenes::Register(Hooks hooks) {
    RegisterGameUiKinds();
    // The consent panel already speaks the player's language; the stored choice follows
    // once the settings start.
    if (zv::Localization::Languages().empty()) zv::Localization::LoadFromContent();
    zv::Localization::SetLanguage(zv::Localization::IsChinese(zv::Localization::SystemLanguage()) ? "zh-CN"
                                                                                                  : "en");
    // Replaces the whole set: a later call with the default argument leaves both hooks empty, and
    // the builders then skip them.
    CurrentHooks() = std::move(hooks);
    zv::SceneManager::RegisterScene(std::string(PRIVACY), BuildPrivacy);
    zv::SceneManager::RegisterScene(std::string(CONFIG), BuildConfig);
    zv::SceneManager::RegisterScene(std::string(MENU), BuildMenu);
    zv::SceneManager::RegisterScene(std::string(GAME_LEVEL), BuildGameLevel);
    zv::SceneManager::RegisterScene(std::string(GAME_FINISH), BuildGameFinish);
    // The manager is looked up when the clean-up runs, not now, because it is first made by the
    // menu or level builder. Without one there is nothing to clear.
    SceneMgr::SetScreenCleanup([] {
        if (UIManagers* manager = UIManagers::Instance()) manager->ClearAllScreens();
    });
}
