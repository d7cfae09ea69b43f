/*
 * Runs the in-run pause panel: opening and closing, the sliding card detail, leaving and
 * restarting. Match state is reached only through the static PauseFlow hooks, and GamePause is the
 * one gate to them for the buttons and for lost focus. m_Paused records whether this panel holds
 * the pause and decides which of the two Esc bindings is live. The ways out do not resume through
 * the flow; they set the time scale back to 1 and load a scene. Clicks in the card list feed the
 * detail panel.
 */
#include "game/ui/panels/UIMenuPause.h"

#include <memory>
#include <optional>
#include <span>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/text/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/assets/UiScreenAsset.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/Reporter.h"
#include "game/frame/ServerGameConfig.h"
#include "game/frame/startup/SceneMgr.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/cards/DifficultyCard.h"
#include "game/rules/run/RunData.h"
#include "game/ui/UIKeyBinding.h"
#include "game/ui/menus/UIManagers.h"
#include "game/ui/menus/UIMenuToast.h"
#include "game/ui/panels/ItemStatsPanel.h"
#include "game/ui/panels/UICardList.h"
#include "game/ui/panels/UIItemBase.h"

namespace {

// One flow shared by all panels and kept beyond any of them. SetFlow replaces it whole, so a hook
// left empty in the new flow is gone, and whatever the hooks capture must live until the next
// SetFlow.
PauseFlow s_Flow;

MatchState CurrentState() {
    return s_Flow.GetMatchState ? s_Flow.GetMatchState() : MatchState::Finish;
}

// The hook wins over the scene manager; with neither, the failure is logged and the current scene
// stays.
void LoadScene(std::string_view scene) {
    if (s_Flow.LoadLevel) {
        s_Flow.LoadLevel(scene);
        return;
    }
    if (SceneMgr* scenes = SceneMgr::Instance())
        scenes->LoadLevel(scene);
    else
        zv::Log::ErrorF("UIMenuPause: no scene switcher to load {}", scene);
}

bool SingleMode() {
    return ServerGameConfig::Instance()->mGameMode == ServerGameConfig::GameMode::Single;
}

} // namespace

void UIMenuPause::SetFlow(PauseFlow flow) {
    s_Flow = std::move(flow);
}

const PauseFlow& UIMenuPause::Flow() {
    return s_Flow;
}

UIMenuPause* UIMenuPause::Create(const zv::UiScreenAsset& asset) {
    zv::UiCanvas* canvas = zv::UiCanvas::Create("PauseCanvas");
    canvas->SetSortOrder(SORT_ORDER);
    zv::GameObject* screen = asset.Instantiate(&canvas->GetTransform());
    UIMenuPause* pause = screen ? screen->GetComponentInChildren<UIMenuPause>(true) : nullptr;
    if (!pause) {
        zv::Log::ErrorF("UIMenuPause: screen \"{}\" holds no pause panel", asset.Name());
        // The screen was instantiated under this canvas, so destroying the canvas takes the
        // unusable screen with it.
        zv::GameObject::Destroy(&canvas->Owner());
        return nullptr;
    }
    return pause;
}

UIMenuPause* UIMenuPause::CreateFromContent() {
    const std::string key = zv::UiScreenAsset::ScreenKey("PausePanel");
    const std::optional<std::string> text = zv::Content::LoadText(key + ".json");
    // A missing file and a text that does not parse both end as a null asset and share the one
    // error below.
    std::shared_ptr<zv::UiScreenAsset> asset = text ? zv::UiScreenAsset::Parse(key, *text) : nullptr;
    if (!asset) {
        zv::Log::ErrorF("UIMenuPause: no screen at \"{}\"", key);
        return nullptr;
    }
    return Create(*asset);
}

void UIMenuPause::Start() {
    UIKeyBinding::AddStandaloneScreen(Owner());
    SetOpen(false);
    // Placed directly, without a slide, to match m_IsShowInfor being false; the first show then
    // has a distance to travel.
    if (zv::RectTransform* detail = CardInforTransform.Get())
        detail->SetAnchoredPosition({DETAIL_HIDDEN_X, detail->AnchoredPosition().y});
    if (zv::Text* title = TitleText.Get()) {
        if (RunData::Difficulty)
            title->SetText(ExtensionsStatic::GetTranslation(RunData::Difficulty->ItemName, {}));
    }
    if (zv::GameObject* button = BtnPause.Get()) {
        // Only a Single run can be paused by this button. The handler is hooked in every mode, the
        // button is merely hidden.
        button->SetActive(SingleMode());
        if (auto* b = button->GetComponent<zv::Button>())
            m_Pause = b->OnClick.Add([this] { GamePause(true); });
    }
    // These handlers capture a bare this, so each subscription is kept and removed in OnDestroy.
    if (zv::Button* b = ResumeButton.Get()) m_Resume = b->OnClick.Add([this] { GamePause(false); });
    if (zv::Button* b = BackButton.Get()) m_Back = b->OnClick.Add([this] { BackMenu(); });
    if (zv::Button* b = NewGameButton.Get()) m_NewGame = b->OnClick.Add([this] { NewGame(); });
    // The member UICardList hides the class of the same name, hence the leading :: on the type.
    if (::UICardList* list = UICardList.Get())
        m_ItemClick = list->OnItemClick.Add([this](UIItemBase* widget) { OnItemClick(widget); });
}

void UIMenuPause::OnDestroy() {
    UIKeyBinding::RemoveStandaloneScreen(Owner());
    m_Slide.Kill();
    // The widgets are looked up again, as each may have been destroyed before the panel.
    if (::UICardList* list = UICardList.Get()) list->OnItemClick.Remove(m_ItemClick);
    if (zv::GameObject* button = BtnPause.Get())
        if (auto* b = button->GetComponent<zv::Button>()) b->OnClick.Remove(m_Pause);
    if (zv::Button* b = ResumeButton.Get()) b->OnClick.Remove(m_Resume);
    if (zv::Button* b = BackButton.Get()) b->OnClick.Remove(m_Back);
    if (zv::Button* b = NewGameButton.Get()) b->OnClick.Remove(m_NewGame);
    UiBehaviour::OnDestroy();
}

void UIMenuPause::Update() {
    if (!zv::Input::FocusLost() || !SingleMode()) return;
    const MatchState state = CurrentState();
    // Checked every frame while focus is lost. Once the pause has taken hold, the guards in
    // GamePause turn repeats away; while the revive offer holds time, the attempt is refused and
    // tried again on the next frame.
    if (state == MatchState::Playing || state == MatchState::Shoping) GamePause(true);
}

// The content stands off screen while closed; Esc reaches the pause button then and the
// resume button while open.
void UIMenuPause::SetOpen(bool open) {
    if (zv::GameObject* content = Content.Get())
        if (zv::RectTransform* rect = zv::RectTransform::Of(*content))
            rect->SetAnchoredPosition({0, open ? 0.0f : CLOSED_Y});
    // One binding is on while the other is off, so a single Esc press cannot both pause and
    // resume.
    if (UIKeyBinding* key = PauseKey.Get()) key->SetEnabled(!open);
    if (UIKeyBinding* key = ResumeKey.Get()) key->SetEnabled(open);
}

void UIMenuPause::GamePause(bool pause) {
    const MatchState state = CurrentState();
    if (state == MatchState::Finish) return;
    if (pause) {
        // A second pause would make the flow remember Pause as the state to go back to, and
        // a pause under the revive offer would let the resume restart time beneath its dialog.
        if (m_Paused || state == MatchState::Pause) return;
        if (s_Flow.ReviveHoldsTime && s_Flow.ReviveHoldsTime()) return;
        m_Paused = true;
        SetOpen(true);
    } else {
        // A pause that did not come from this panel is not undone by its resume button.
        if (!m_Paused) return;
        m_Paused = false;
        // Closes the detail with the panel, so the next pause opens without it.
        SetCardInforState(false);
        SetOpen(false);
    }
    // Called last, once the guards have passed. From Playing, a pause makes the flow remember
    // Playing; a second pause returns above without reaching it, so the resume still leads back to
    // Playing.
    if (s_Flow.GamePause) s_Flow.GamePause(pause);
}

void UIMenuPause::OnItemClick(UIItemBase* widget) {
    if (!widget) return;
    // Both tests are needed: m_ItemBase stays set after the detail closes, so without the flag a
    // third click on the same slot would not open it again.
    if (m_IsShowInfor && m_ItemBase.Get() == widget) {
        SetCardInforState(false);
        return;
    }
    m_ItemBase = zv::Ref<UIItemBase>(widget);
    if (::ItemStatsPanel* panel = ItemStatsPanel.Get()) panel->UpdatePanelInfor(widget->propertyBase());
    // With the detail already out, a click on another slot only swaps the contents, because this
    // call then returns at once.
    SetCardInforState(true);
}

void UIMenuPause::SetCardInforState(bool show) {
    if (m_IsShowInfor == show) return;
    // Two slides at once would write x against each other. The new one starts from the current x,
    // so a change of mind halfway turns back from there without a jump.
    m_Slide.Kill();
    m_IsShowInfor = show;
    zv::RectTransform* detail = CardInforTransform.Get();
    if (!detail) return;
    const float target = show ? DETAIL_SHOWN_X : DETAIL_HIDDEN_X;
    if (detail->AnchoredPosition().x == target) return;
    zv::Ref<zv::RectTransform> ref(detail);
    // The tween holds a Ref because the transform may go before the slide ends. It runs on real
    // time, since the time scale is 0 during a pause and a scaled slide would stand still.
    m_Slide = zv::Tweens::Instance()
                  .To<float>([ref] { return ref ? ref->AnchoredPosition().x : 0.0f; },
                             [ref](float x) {
                                 if (zv::RectTransform* r = ref.Get())
                                     r->SetAnchoredPosition({x, r->AnchoredPosition().y});
                             },
                             target, DETAIL_SLIDE_SECONDS)
                  .SetTimeMode(zv::TimeMode::Real)
                  .SetOwner(this);
}

// The same text as UIGameFinish::ModeLabel, so the reports of both agree.
std::string UIMenuPause::ModeLabel() {
    const char* mode = "Single";
    switch (ServerGameConfig::Instance()->mGameMode) {
    case ServerGameConfig::GameMode::Single:
        mode = "Single";
        break;
    case ServerGameConfig::GameMode::Cooperation:
        mode = "Cooperation";
        break;
    case ServerGameConfig::GameMode::Live:
        mode = "Live";
        break;
    }
    return std::string(mode) + "_Normal_Normal";
}

// A character named "A" on a level 3 difficulty gives "A_3"; with neither set the label is "_0".
std::string UIMenuPause::CharacterLabel() {
    RunData* run = RunData::Instance();
    std::string label = run && run->CurrentCharacter ? run->CurrentCharacter->ItemName : std::string();
    label += "_";
    label += std::to_string(RunData::Difficulty ? RunData::Difficulty->Level() : 0);
    return label;
}

void UIMenuPause::BackMenu() {
    Reporter::Event("GameExit", ModeLabel());
    // The pause left the time scale at 0 and the flow's resume is not called on this way out, so
    // without this line the next scene would start frozen.
    zv::Time::SetTimeScale(1);
    LoadScene("Menu");
    // The run snapshot stays: a Single run goes on later from its last save.
    Reporter::Event("MidGameQuit", CharacterLabel());
}

void UIMenuPause::NewGame() {
    // Outside a Single run there is no restart: the button leaves for the menu without asking.
    if (!SingleMode()) {
        zv::Time::SetTimeScale(1);
        LoadScene("Menu");
        Reporter::Event("GameExit", ModeLabel());
        return;
    }
    UIManagers* manager = UIManagers::Instance();
    if (!manager) {
        zv::Log::Error("UIMenuPause: no screen manager for the restart question");
        return;
    }
    // The question stands on the manager's canvas, under this one: step below it meanwhile,
    // and let Esc not resume beneath it.
    SetCanvasOrder(UIManagers::SORT_ORDER - 1);
    if (UIKeyBinding* key = ResumeKey.Get()) key->SetEnabled(false);
    // The question may be answered after this panel is gone; both answers then do nothing.
    zv::Ref<UIMenuPause> self(this);
    manager->ShowToast(
        ToastType::Tips3, zv::Localization::Translate("Txt_Tips_Restart"), -1,
        [self] {
            if (UIMenuPause* p = self.Get()) {
                p->QuestionClosed();
                p->ReStartGame();
            }
        },
        [self] {
            if (UIMenuPause* p = self.Get()) p->QuestionClosed();
        });
}

// Reached only after a yes to the question. The retry mark has to be set before the scene loads,
// as it applies to the next game scene.
void UIMenuPause::ReStartGame() {
    zv::Time::SetTimeScale(1);
    if (s_Flow.SetGameIsRetry) s_Flow.SetGameIsRetry();
    LoadScene("GameLevel");
    Reporter::Event("GameNewGame", ModeLabel());
    Reporter::Event("NewGame", CharacterLabel());
}

void UIMenuPause::QuestionClosed() {
    SetCanvasOrder(SORT_ORDER);
    // Follows m_Paused instead of assuming the panel is open. For a paused run this turns the
    // resume key, switched off for the question, back on.
    SetOpen(m_Paused);
}

void UIMenuPause::SetCanvasOrder(int order) {
    if (zv::UiCanvas* canvas = Owner().GetComponentInParent<zv::UiCanvas>()) canvas->SetSortOrder(order);
}

zv::UiBehaviour* UIMenuPause::CloneTo(zv::GameObject& dst) const {
    return CloneAs<UIMenuPause>(dst);
}

void UIMenuPause::CopySettings(const zv::UiBehaviour& from) {
    zv::UiBehaviour::CopySettings(from);
    // The pause flag, the subscriptions and the slide stay behind; a clone hooks its own buttons
    // in its Start.
    static_cast<UIMenuPauseSettings&>(*this) = static_cast<const UIMenuPause&>(from);
}

bool UIMenuPause::SameSettings(const zv::UiBehaviour& other) const {
    const UIMenuPauseSettings& mine = *this;
    // Valid only when other is a UIMenuPause, since the cast does not check.
    const UIMenuPauseSettings& theirs = static_cast<const UIMenuPause&>(other);
    return zv::UiBehaviour::SameSettings(other) && mine == theirs;
}

// A Ref added to UIMenuPauseSettings needs a line here as well, or a cloned panel would go on
// driving the widgets of its source.
void UIMenuPause::RemapClone(const zv::UiCloneMap& map) {
    if (zv::GameObject* c = Content.Get()) Content = zv::Ref<zv::GameObject>(map.Map(c));
    CardInforTransform = map.Map(CardInforTransform);
    TitleText = map.Map(TitleText);
    if (zv::GameObject* b = BtnPause.Get()) BtnPause = zv::Ref<zv::GameObject>(map.Map(b));
    ItemStatsPanel = map.Map(ItemStatsPanel);
    UICardList = map.Map(UICardList);
    PauseKey = map.Map(PauseKey);
    ResumeKey = map.Map(ResumeKey);
    ResumeButton = map.Map(ResumeButton);
    BackButton = map.Map(BackButton);
    NewGameButton = map.Map(NewGameButton);
}
