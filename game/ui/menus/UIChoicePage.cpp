/*
 * Applies the player's choices straight to the shared RunData as they are made, then hands that
 * run to the game scene. Setup wires the widgets and the preview; Init calls SetCharacter, which
 * resets the run and picks difficulty, character and weapon in that order. SelectLevel and
 * SetWeapon withdraw the earlier choice before applying the next. StartRun and GameResume set
 * m_RunRequested so that a second press can't load twice, and SetCharacter clears it. Outside
 * Single, GameStart only marks the player ready, and AutoGameStart later reaches StartRun.
 */
#include "game/ui/menus/UIChoicePage.h"

#include <algorithm>
#include <charconv>

#include "engine/content/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/CameraTexture.h"
#include "engine/text/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/RawImage.h"
#include "engine/ui/widgets/Text.h"
#include "game/flow/teach/TeachManager.h"
#include "game/flow/teach/TeachTypes.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/EventHelper.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/Reporter.h"
#include "game/frame/SaveData.h"
#include "game/frame/SaveManager.h"
#include "game/frame/ServerGameConfig.h"
#include "game/frame/startup/SceneMgr.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/cards/DifficultyCard.h"
#include "game/rules/cards/PropCard.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunExtensions.h"
#include "game/ui/menus/LevelUp.h"
#include "game/ui/menus/OnTouchEvent.h"
#include "game/ui/menus/RealName.h"
#include "game/ui/menus/ShowPlayer.h"
#include "game/ui/menus/UIManagers.h"
#include "game/ui/menus/UIMenuToast.h"
#include "game/ui/menus/UIPlayerInfo.h"

namespace {

using GameMode = ServerGameConfig::GameMode;

// The function-local static is built at first use and shared by all pages, so a hook can be set
// before a page exists. An empty function means that no hook is set.
std::function<void(std::string_view)>& LoadLevelHook() {
    static std::function<void(std::string_view)> hook;
    return hook;
}

// A hook takes precedence over the scene switcher; with neither present the request is only
// logged.
void LoadLevel(std::string_view scene) {
    if (const auto& hook = LoadLevelHook()) {
        hook(scene);
    } else if (SceneMgr* switcher = SceneMgr::Instance()) {
        switcher->LoadLevel(scene);
    } else {
        zv::Log::ErrorF("UIChoicePage: no scene switcher to load {}", scene);
    }
}

GameMode Mode() {
    return ServerGameConfig::Instance()->mGameMode;
}

int EffectValue(RunData& run, std::string_view key) {
    return RunExtensions::GetEffect<int>(run.Effects, key);
}

// SHOOT is tested separately in CanAddFirstWeapon, so a type that is neither this nor SHOOT is
// untouched by both weapon bans.
bool IsMelee(const WeaponCard& w) {
    return w.AttackType == AttackType::THRUST || w.AttackType == AttackType::SWEEP;
}

// Takes null so that callers can pass Ref::Get() directly. It switches the whole owning object,
// not just the component.
void SetShown(zv::Component* c, bool shown) {
    if (c) c->Owner().SetActive(shown);
}

// The camera that draws the menu scene's world, found or made once.
zv::CameraTexture* MainCamera() {
    if (zv::CameraTexture* found = zv::FindObjectOfType<zv::CameraTexture>()) return found;
    return zv::GameObject::Create("Main Camera")->AddComponent<zv::CameraTexture>();
}

// The preview fills its raw image from the hips up.
constexpr float PREVIEW_VIEW_SIZE = 32.0f;
// Added to the x and y of ShowPlayerOffset: with the default (0, 0, 10) the camera ends at (0,
// -4).
constexpr zv::Vec2 PREVIEW_FRAMING{0, -4};

} // namespace

// Passing an empty function brings the scene switcher back, because LoadLevel tests the hook
// before using it.
void UIChoicePage::SetLoadLevel(std::function<void(std::string_view)> load) {
    LoadLevelHook() = std::move(load);
}

void UIChoicePage::Setup() {
    UIMenuBase::Setup();
    zv::Ref<UIChoicePage> self(this);
    // The callbacks below capture a Ref and test it at each call instead of capturing this, so one
    // that fires after the page is gone does nothing. The subscription is kept because OnDestroy
    // needs it for the removal.
    m_LanguageSub = EventHelper::onLanguageChanged.Add([self] {
        if (UIChoicePage* page = self.Get()) page->OnLanguageChanged();
    });
    PlayerManager::Instance()->InitMyPlayer();

    // A preview that is already assigned is kept as it stands; ShowPlayerOffset places only one
    // created here.
    if (!CurShowPlayer) {
        CurShowPlayer = ShowPlayer::Create(ShowPlayerOffset);
        CurShowPlayer->Init();
    }
    // The rosters have no preview of their own: they drive this one.
    zv::Ref<::ShowPlayer> preview(CurShowPlayer.Get());
    // These two hooks capture the preview rather than the page, so they depend only on the
    // preview's lifetime. Setting them replaces whatever was in LevelUp::Preview() before.
    LevelUp::Preview().UpdateSkin = [preview](int cardId) {
        if (::ShowPlayer* p = preview.Get()) p->UpdateSkin(cardId);
    };
    LevelUp::Preview().ShowWeapon = [preview](const std::vector<WeaponCard*>& weapons) {
        if (::ShowPlayer* p = preview.Get()) p->ShowWeapon(weapons);
    };
    // A camera texture already in the scene is taken over: its position and size are overwritten
    // here.
    zv::CameraTexture* camera = MainCamera();
    camera->GetCamera().Position = zv::Vec2{ShowPlayerOffset.x, ShowPlayerOffset.y} + PREVIEW_FRAMING;
    camera->GetCamera().Size = PREVIEW_VIEW_SIZE;
    if (zv::RawImage* image = RawImage.Get()) image->SetCameraTexture(camera);

    if (::OnTouchEvent* touch = OnTouchEvent.Get()) {
        touch->OnEventDown = [self](zv::PointerEventData& e) {
            if (UIChoicePage* page = self.Get()) page->OnPointerDown(e);
        };
        touch->OnEventUp = [self](zv::PointerEventData& e) {
            if (UIChoicePage* page = self.Get()) page->OnPointerUp(e);
        };
    }
    // Wraps a member function in a click handler with the same Ref test. A null button is skipped,
    // so a layout may leave out some of the buttons.
    auto bind = [self](zv::Button* button, void (UIChoicePage::*fn)()) {
        if (!button) return;
        button->OnClick.Add([self, fn] {
            if (UIChoicePage* page = self.Get()) (page->*fn)();
        });
    };
    bind(StartButton[START].Get(), &UIChoicePage::GameStart);
    bind(StartButton[CONTINUE].Get(), &UIChoicePage::GameResume);
    bind(StartButton[RESTART].Get(), &UIChoicePage::GameRestart);
    bind(BackBtn.Get(), &UIChoicePage::OnClickBack);
    bind(SettingBtn.Get(), &UIChoicePage::OnClickSetting);
    bind(PreviewBtn.Get(), &UIChoicePage::PlayerPlayRandomAnimation);
    // Index 0 is the left arrow and 1 the right one, the same indexes SelectLevel uses to hide
    // them at the ends of the list.
    for (int i = 0; i < 2; ++i)
        if (zv::GameObject* arrow = LevelBtns[static_cast<std::size_t>(i)].Get())
            bind(arrow->GetComponent<zv::Button>(),
                 i == 0 ? &UIChoicePage::OnClickLevelLeft : &UIChoicePage::OnClickLevelRight);
}

void UIChoicePage::Init() {
    UIMenuBase::Init();
    // OnClickBack hides the preview, and as it is created without a parent, showing the page
    // doesn't bring it back by itself.
    ShowPreview(true);
    // Has to run before the room's InitPlayer below: it stores the selected card in the local
    // UserInfo that is passed there.
    SetCharacter();
    // The ready room runs outside Single, with the local player in the first slot.
    if (UIPlayerInfo* room = PlayerInfo.Get()) {
        room->Init(this);
        if (Mode() != GameMode::Single)
            if (UserInfo* mine = PlayerManager::Instance()->GetMyPlayer()) room->InitPlayer(0, *mine);
    }
    // Asked at every entry: a verified minor meets the over-time panel outside the hour.
    if (UIManagers* manager = UIManagers::Instance()) RealName::ShowIfNeeded(*manager);
}

// Gives up the page's shared ownership of the map pictures; LoadMapIcon requests them again when
// they are next needed.
void UIChoicePage::UnLoad() {
    UIMenuBase::UnLoad();
    MapIcons.clear();
}

void UIChoicePage::OnDestroy() {
    if (m_LanguageSub) EventHelper::onLanguageChanged.Remove(m_LanguageSub);
    m_LanguageSub = {};
    // The preview was created without a parent, so destroying the page's object doesn't take it
    // along; it needs its own Destroy.
    if (::ShowPlayer* preview = CurShowPlayer.Get()) zv::GameObject::Destroy(&preview->Owner());
    UIMenuBase::OnDestroy();
}

CharacterCard* UIChoicePage::StoredCharacter() const {
    GameData* data = GameData::Instance();
    if (!data || data->AllCharacter.empty()) {
        zv::Log::Error("UIChoicePage: the content has no character");
        return nullptr;
    }
    const int stored = SaveData::Instance()->CurCharacterId();
    // Matches by CardNumber. The other two ways of naming a character differ: UpdateSkin takes the
    // card's ID, and GameResume uses the snapshot's number as an index into AllCharacter.
    auto byNumber = [data](int number) -> CharacterCard* {
        for (const auto& c : data->AllCharacter)
            if (c && c->CardNumber == number) return c.get();
        return nullptr;
    };
    if (CharacterCard* card = byNumber(stored)) return card;
    CharacterCard* fallback = byNumber(DEFAULT_CHARACTER);
    if (!fallback)
        for (const auto& c : data->AllCharacter)
            if (c) {
                fallback = c.get();
                break;
            }
    zv::Log::WarningF("UIChoicePage: the stored character {} names no card; showing {}", stored,
                      fallback ? fallback->CardNumber : 0);
    // Null only when the list holds nothing but null entries; the warning then shows 0. The card
    // stays owned by GameData.
    return fallback;
}

// Starts a fresh preparation at each Init. The difficulty comes first, then the character, then
// the weapon, since the weapon offer is computed from the run's effects and its current character.
void UIChoicePage::SetCharacter() {
    RunData* run = RunData::Instance();
    GameData* data = GameData::Instance();
    if (!run || !data) {
        zv::Log::Error("UIChoicePage: no local run or no content to prepare");
        return;
    }
    // A new run is being prepared: what the last one applied or requested is forgotten.
    m_LiveExtrasApplied = false;
    m_RunRequested = false;
    run->Reset(false);
    m_SelectCharacter = StoredCharacter();
    // Cleared without withdrawing anything: the run was just reset, and a leftover pointer would
    // make SelectLevel or SetWeapon take an old choice out of the new run.
    m_SelectDifficulty = nullptr;
    m_SelectWeapon = nullptr;
    CurLevelIndex = 0;
    run->ApplyWeaponSelectionBack();

    // Walks backwards to the last unlocked difficulty: with five entries of which the last two are
    // locked, CurLevelIndex becomes 2. If none is unlocked it stays 0, and UpdateStartButtonState
    // then shows the lock instead of a start button.
    for (std::size_t i = data->AllDifficulty.size(); i-- > 0;)
        if (data->AllDifficulty[i] && !data->AllDifficulty[i]->IsLock()) {
            CurLevelIndex = static_cast<int>(i);
            break;
        }
    // Done before the character test, so the difficulty part of the page is filled in even without
    // a character.
    SelectLevel(CurLevelIndex);

    if (!m_SelectCharacter) return;
    // GetFirstWeapons reads the character from the run, not from m_SelectCharacter, so this call
    // has to come before it.
    run->AddCharacter(m_SelectCharacter);
    if (::ShowPlayer* preview = CurShowPlayer.Get()) preview->UpdateSkin(m_SelectCharacter->ID);
    if (UserInfo* mine = PlayerManager::Instance()->GetMyPlayer()) mine->Card = m_SelectCharacter;

    const std::vector<WeaponCard*> offered = GetFirstWeapons();
    // Zero or less counts as nothing equipped and takes the first offered weapon. A positive
    // number is taken only if the offer contains it, so a weapon that the run's rules filter out
    // can't slip in through the save.
    const int equipped = SaveData::Instance()->GetEquipWeaponId(m_SelectCharacter->CardNumber);
    WeaponCard* weapon = nullptr;
    if (equipped <= 0) {
        weapon = offered.empty() ? nullptr : offered.front();
    } else {
        for (WeaponCard* w : offered)
            if (w && w->CardNumber == equipped) {
                weapon = w;
                break;
            }
    }
    SetWeapon(weapon);
}

// Works in three passes: the character's weapons through CanAddFirstWeapon, in Live also through
// CheckPropCanUse, then the recommended ones moved to the front. Empty when there is no run or no
// character. The pointers are not owned by the list.
std::vector<WeaponCard*> UIChoicePage::GetFirstWeapons() const {
    std::vector<WeaponCard*> list;
    RunData* run = RunData::Instance();
    const CharacterCard* character = run ? run->CurrentCharacter : nullptr;
    if (!character) return list;
    // The list built so far is passed in, which is how a repeated CardNumber is dropped; the first
    // occurrence stays.
    for (WeaponCard* w : character->FirstWeapons)
        if (w && CanAddFirstWeapon(list, *w)) list.push_back(w);
    if (character->FirstWeapons.empty()) list.clear();
    if (Mode() == GameMode::Live)
        if (const GameData* data = GameData::Instance())
            std::erase_if(list, [data](WeaponCard* w) { return !data->CheckPropCanUse(0, w->CardNumber); });
    std::vector<WeaponCard*> recommended;
    for (const std::string& text : character->RecommendWeapons) {
        int number = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, number);
        // The whole text must be a number: "1001" passes, while an empty text, "1001a" or " 1001"
        // is skipped, as from_chars accepts no leading space.
        if (ec != std::errc() || ptr != end) continue;
        const auto it = std::find_if(list.begin(), list.end(),
                                     [number](WeaponCard* w) { return w->CardNumber == number; });
        if (it == list.end()) continue;
        recommended.push_back(*it);
        // Taken out of the rest so that the final append can't list it twice, and a repeated
        // recommendation finds nothing. Offered 3, 5, 8 with recommendations "8", "3" gives 8, 3,
        // 5.
        list.erase(it);
    }
    recommended.insert(recommended.end(), list.begin(), list.end());
    return recommended;
}

// The cards argument matters only for the duplicate test. Without a local run there are no effects
// to ask, and that test alone decides.
bool UIChoicePage::CanAddFirstWeapon(const std::vector<WeaponCard*>& cards, const WeaponCard& weapon) {
    for (const WeaponCard* c : cards)
        if (c && c->CardNumber == weapon.CardNumber) return false;
    RunData* run = RunData::Instance();
    if (!run) return true;
    if (weapon.AttackType == AttackType::SHOOT && EffectValue(*run, "no_ranged_weapons") > 0) return false;
    if (IsMelee(weapon) && EffectValue(*run, "no_melee_weapons") > 0) return false;
    // Both tier bounds are inclusive: with a minimum of 2 and a maximum of 3, weapons of level 2
    // and 3 pass.
    if (weapon.Level() < EffectValue(*run, "min_weapon_tier")) return false;
    if (weapon.Level() > EffectValue(*run, "max_weapon_tier")) return false;
    return true;
}

// The weapon picked earlier leaves the run before the new one enters, so changing the pick
// replaces it instead of adding up. The preview gets the run's own list, and so shows what the run
// really holds.
void UIChoicePage::SetWeapon(WeaponCard* weapon) {
    RunData* run = RunData::Instance();
    if (!run) return;
    if (m_SelectWeapon) run->RemoveWeapon(m_SelectWeapon);
    m_SelectWeapon = weapon;
    run->AddWeapon(weapon, true);
    if (::ShowPlayer* preview = CurShowPlayer.Get()) preview->ShowWeapon(run->Weapons);
}

// Callers set CurLevelIndex before calling: the arrows follow that field, while the difficulty
// follows the argument. An index outside the list, or one with a null entry, is logged and leaves
// the selected difficulty as it was.
void UIChoicePage::SelectLevel(int index) {
    GameData* data = GameData::Instance();
    RunData* run = RunData::Instance();
    if (!data || !run) return;
    const int count = static_cast<int>(data->AllDifficulty.size());
    if (zv::GameObject* left = LevelBtns[0].Get()) left->SetActive(CurLevelIndex != 0);
    // With five difficulties the right arrow disappears at index 4, since 4 + 1 equals the count.
    if (zv::GameObject* right = LevelBtns[1].Get()) right->SetActive(CurLevelIndex + 1 != count);
    if (index < 0 || index >= count || !data->AllDifficulty[static_cast<std::size_t>(index)]) {
        zv::Log::ErrorF("UIChoicePage: there is no difficulty {}", index);
        return;
    }
    // The old difficulty has to be discarded while m_SelectDifficulty still points to it, before
    // the new one is set on the run.
    if (m_SelectDifficulty) m_SelectDifficulty->DiscardThis(*run);
    m_SelectDifficulty = data->AllDifficulty[static_cast<std::size_t>(index)].get();
    run->SetDifficulty(m_SelectDifficulty);
    SetLevelName();
    UpdateStartButtonState();
}

void UIChoicePage::SetLevelName() {
    if (!m_SelectDifficulty) return;
    if (zv::Text* name = LevelName.Get())
        name->SetText(zv::Localization::Translate(m_SelectDifficulty->ItemName));
    // With a MaxWave of 20, a best of 20 or more gives the passed text, 0 or less the "none yet"
    // text, and 7 gives the translated line with "7/20" as its argument.
    const int best = SaveData::Instance()->GetDifficultyMaxLevel(m_SelectDifficulty->Level());
    std::string text;
    if (best >= m_SelectDifficulty->MaxWave) {
        text = zv::Localization::Translate("Txt_UI_PassLevel");
    } else if (best <= 0) {
        text = zv::Localization::Translate("Txt_GameUI_Tip_Noneyet");
    } else {
        const std::string args[] = {std::to_string(best) + "/" + std::to_string(m_SelectDifficulty->MaxWave)};
        text = ExtensionsStatic::GetTranslation("Txt_UI_MaxLevel", args);
    }
    if (zv::Text* max = LevelMax.Get()) max->SetText(text);
    LoadMapIcon();
}

// Shows a picture already held in MapIcons at once; otherwise requests it and sets it when the
// load completes. A difficulty without an icon key leaves the present picture.
void UIChoicePage::LoadMapIcon() {
    if (!m_SelectDifficulty) return;
    const std::string key = m_SelectDifficulty->DifficultyMapInfor.IconName;
    if (key.empty()) return;
    if (MapIcons.count(key) > 0) {
        if (zv::Image* bg = BgImage.Get()) bg->SetSprite(key);
        return;
    }
    zv::Ref<UIChoicePage> self(this);
    const zv::ContentHandle load = ExtensionsStatic::AsyncLoadAssetByKey<zv::ImageAsset>(key);
    // The key is captured by value because the selection can change during the load. A failed load
    // leaves the picture alone and adds nothing to MapIcons, so selecting the difficulty again
    // makes a new request.
    load.OnCompleted([self, key](const zv::ContentHandle& done) {
        UIChoicePage* page = self.Get();
        if (!page || !done.Succeeded()) return;
        if (zv::Image* bg = page->BgImage.Get()) {
            bg->Owner().SetActive(true);
            bg->SetSprite(key);
        }
        page->MapIcons[key] = done.Get<zv::ImageAsset>();
    });
}

// Hides all start buttons first, then shows what applies: none for a locked difficulty, CONTINUE
// and RESTART for Single with a saved run, START otherwise. Hiding first keeps buttons of the
// previous state from staying visible.
void UIChoicePage::UpdateStartButtonState() {
    for (const zv::Ref<zv::Button>& b : StartButton)
        SetShown(b.Get(), false);
    const bool locked = m_SelectDifficulty && m_SelectDifficulty->IsLock();
    SetShown(LockLevel.Get(), locked);
    if (locked) return;
    const SaveManager* saves = SaveManager::Instance();
    const bool snapshot = saves && saves->GameSaveData.has_value();
    if (Mode() != GameMode::Single || !snapshot) {
        SetShown(StartButton[START].Get(), true);
    } else {
        SetShown(StartButton[CONTINUE].Get(), true);
        SetShown(StartButton[RESTART].Get(), true);
    }
}

// The bounds are tested here as well as through the hidden arrows, because a swipe arrives here
// without using an arrow.
void UIChoicePage::OnClickLevelLeft() {
    if (CurLevelIndex <= 0) return;
    --CurLevelIndex;
    SelectLevel(CurLevelIndex);
}

void UIChoicePage::OnClickLevelRight() {
    const GameData* data = GameData::Instance();
    // The size is converted to int before 1 is subtracted, so an empty list gives -1 and returns;
    // unsigned arithmetic would wrap to a huge number.
    if (!data || CurLevelIndex >= static_cast<int>(data->AllDifficulty.size()) - 1) return;
    ++CurLevelIndex;
    SelectLevel(CurLevelIndex);
}

void UIChoicePage::OnPointerDown(zv::PointerEventData& e) {
    // In canvas units, so a swipe is as long on every window size.
    zv::Vec2 local = e.Position;
    GetRectTransform().ScreenPointToLocal(e.Position, local);
    PointVec = {local.x, local.y, 0};
}

void UIChoicePage::OnPointerUp(zv::PointerEventData& e) {
    zv::Vec2 local = e.Position;
    GetRectTransform().ScreenPointToLocal(e.Position, local);
    // Only sideways movement counts. A press at x 100 released at 160 gives 60 and goes to the
    // previous difficulty, released at 40 it goes to the next; exactly 50 either way does nothing.
    const float dx = local.x - PointVec.x;
    if (dx > SWIPE_DISTANCE) {
        OnClickLevelLeft();
    } else if (dx < -SWIPE_DISTANCE) {
        OnClickLevelRight();
    }
}

// Also the end of the restart path. Single goes on to StartRun and the load; the other modes stop
// at SetReady and leave m_RunRequested unset, so AutoGameStart can still start the run.
void UIChoicePage::GameStart() {
    if (GameData* data = GameData::Instance())
        for (std::size_t i = data->AllCharacter.size(); i-- > 0;)
            if (data->AllCharacter[i]) data->AllCharacter[i]->ClearCache();
    if (Mode() != GameMode::Single)
        SetReady();
    else
        StartRun();
    // A tutorial of this scene may wait for the start button.
    if (TeachManager* teach = TeachManager::Instance())
        teach->CheckGameTeachOver(nullptr, TeachWaitEvent::点击按钮, "StartGame");
}

void UIChoicePage::StartRun() {
    RunData* run = RunData::Instance();
    if (!run || m_RunRequested) return;
    // Set before the work below, so a repeated call can't add the starting items a second time.
    // SetCharacter clears it when the page is next entered.
    m_RunRequested = true;
    run->AddStartingItem();
    run->InitElitesSpawn(10, 0.4f);
    SetButtonText(START, zv::Localization::Translate(LOADING_KEY));
    LoadLevel(GAME_LEVEL);
    Reporter::Event("EnterGame", RunLabel());
}

// Restores the run from the snapshot and loads the game scene without StartRun, so no starting
// items or elite plan are added on top of the restored state.
void UIChoicePage::GameResume() {
    SaveManager* saves = SaveManager::Instance();
    RunData* run = RunData::Instance();
    GameData* data = GameData::Instance();
    if (!saves || !saves->GameSaveData || !run || !data || m_RunRequested) return;
    if (!run->ResumeFromState(*saves->GameSaveData)) {
        // The snapshot could not be read back; what is left is a fresh start.
        UpdateStartButtonState();
        return;
    }
    SetButtonText(CONTINUE, zv::Localization::Translate(LOADING_KEY));
    m_RunRequested = true;
    // Used as an index into AllCharacter, hence the range and null tests; -1 stands for no
    // snapshot. If it names no card, the character selected on the page stays.
    const int id = saves->GameSaveData ? saves->GameSaveData->CurrentCharacterID : -1;
    if (id >= 0 && static_cast<std::size_t>(id) < data->AllCharacter.size() &&
        data->AllCharacter[static_cast<std::size_t>(id)])
        m_SelectCharacter = data->AllCharacter[static_cast<std::size_t>(id)].get();
    if (m_SelectCharacter) {
        if (::ShowPlayer* preview = CurShowPlayer.Get()) preview->UpdateSkin(m_SelectCharacter->ID);
        if (UserInfo* mine = PlayerManager::Instance()->GetMyPlayer()) mine->Card = m_SelectCharacter;
    }
    LoadLevel(GAME_LEVEL);
    Reporter::Event("LoadGame", RunLabel());
}

// Nothing is deleted by the press itself: the deletion and the new start sit in the callback given
// to the toast, which looks the page up again through the Ref.
void UIChoicePage::GameRestart() {
    UIManagers* manager = UIManagers::Instance();
    if (!manager) return;
    zv::Ref<UIChoicePage> self(this);
    manager->ShowToast(ToastType::Tips3, zv::Localization::Translate("Txt_Tips_Restart"), 0, [self] {
        UIChoicePage* page = self.Get();
        if (!page) return;
        if (SaveManager* saves = SaveManager::Instance()) saves->DeleteGameData();
        page->GameStart();
        // GameStart writes its loading text on START, which is hidden while RESTART is showing, so
        // the visible button gets the text here.
        page->SetButtonText(RESTART, zv::Localization::Translate(LOADING_KEY));
    });
}

// Marks the local player ready in the room, without loading a scene. In Live it first adds the
// mode's extras to the run; SetCharacter resets the flag that limits them to once.
void UIChoicePage::SetReady() {
    RunData* run = RunData::Instance();
    if (run && Mode() == GameMode::Live && !m_LiveExtrasApplied) {
        // Once per prepared run: a second press must not multiply the health again.
        m_LiveExtrasApplied = true;
        // The current value is read first and multiplied by 10, so 15 is passed on as 150; applied
        // twice it would be 1500.
        run->UpdateEffectValue("stat_max_hp", EffectValue(*run, "stat_max_hp") * LIVE_HP_FACTOR);
        PropCard* item = nullptr;
        if (GameData* data = GameData::Instance())
            for (const auto& p : data->AllProp)
                if (p && p->CardNumber == LIVE_ITEM) {
                    item = p.get();
                    break;
                }
        if (item)
            run->AddItem(item);
        else
            zv::Log::WarningF("UIChoicePage: the content has no item {} for a Live run", LIVE_ITEM);
    }
    SetButtonText(START, zv::Localization::Translate(LOADING_KEY));
    SetShown(BackBtn.Get(), false);
    if (UIPlayerInfo* room = PlayerInfo.Get()) room->SetPlayerReady();
}

// Starts the run with the last difficulty in the list, whatever was selected on the page. It
// bypasses SelectLevel, so the arrows and level texts keep their state. The m_RunRequested test
// comes first so that a late call can't alter a run whose load has begun.
void UIChoicePage::AutoGameStart() {
    GameData* data = GameData::Instance();
    RunData* run = RunData::Instance();
    if (!data || !run || data->AllDifficulty.empty() || m_RunRequested) return;
    if (m_SelectDifficulty) m_SelectDifficulty->DiscardThis(*run);
    m_SelectDifficulty = data->AllDifficulty.back().get();
    run->SetDifficulty(m_SelectDifficulty);
    SetButtonText(START, zv::Localization::Translate(LOADING_KEY));
    for (std::size_t i = data->AllCharacter.size(); i-- > 0;)
        if (data->AllCharacter[i]) data->AllCharacter[i]->ClearCache();
    // The ready room's start goes on into the game scene as a Single start does.
    StartRun();
}

void UIChoicePage::AutoReady() {
    SetReady();
}

void UIChoicePage::OnClickBack() {
    // The preview isn't a child of the page, so it has to be hidden separately when the page is
    // left.
    ShowPreview(false);
    if (UIManagers* manager = UIManagers::Instance()) {
        manager->RemoveAllOverlayMenu(true);
        manager->PushMenu<UIMenuBase>(MenuType::MenuUI);
    }
}

void UIChoicePage::OnClickSetting() {
    if (UIManagers* manager = UIManagers::Instance())
        manager->AddOverlayMenu<UIMenuBase>(MenuType::MenuSettings);
}

// SetLevelName rebuilds the texts composed in code, the name and the best result, from their keys
// in the new language.
void UIChoicePage::OnLanguageChanged() {
    SetLevelName();
}

void UIChoicePage::PlayerPlayRandomAnimation() {
    if (::ShowPlayer* preview = CurShowPlayer.Get()) preview->PlayAnimation("");
}

// Only the first part varies; a Live run gives "Live_Normal_Normal". The initial value covers a
// mode that matches no case.
std::string UIChoicePage::RunLabel() {
    std::string_view mode = "Single";
    switch (Mode()) {
    case GameMode::Single:
        mode = "Single";
        break;
    case GameMode::Cooperation:
        mode = "Cooperation";
        break;
    case GameMode::Live:
        mode = "Live";
        break;
    }
    return std::string(mode) + "_Normal_Normal";
}

// The index must be START, CONTINUE or RESTART, as the array access isn't range-checked. A missing
// button or label is passed over silently.
void UIChoicePage::SetButtonText(int index, std::string_view text) {
    zv::Button* button = StartButton[static_cast<std::size_t>(index)].Get();
    if (!button) return;
    if (zv::Text* label = button->Owner().GetComponentInChildren<zv::Text>(true)) label->SetText(text);
}

void UIChoicePage::ShowPreview(bool shown) {
    if (::ShowPlayer* preview = CurShowPlayer.Get()) preview->Owner().SetActive(shown);
}
