#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/ui/menus/UIMenuBase.h"

namespace zv {
class Button;
class GameObject;
class Image;
class ImageAsset;
class RawImage;
class Text;
struct PointerEventData;
} // namespace zv
class CharacterCard;
class DifficultyCard;
class OnTouchEvent;
class ShowPlayer;
class UIPlayerInfo;
class WeaponCard;

// The run set-up page: the selected character in the live preview, the difficulty with its
// best result and map picture, and the starting weapon. It prepares the local participant's
// run: a Single run starts (or the saved one goes on, or starts over) from here; in Co-op and
// Live the local player is marked ready and the ready room starts the run.
class UIChoicePage : public UIMenuBase {
public:
    // Start-button indexes.
    static constexpr int START = 0, CONTINUE = 1, RESTART = 2;
    // A release this far (canvas units) from the press, sideways, turns the difficulty.
    static constexpr float SWIPE_DISTANCE = 50.0f;
    static constexpr std::string_view GAME_LEVEL = "GameLevel";
    static constexpr std::string_view LOADING_KEY = "Txt_UI_Loading";
    // The character used when the stored one names no card.
    static constexpr int DEFAULT_CHARACTER = 1001;
    // The item every Live run carries.
    static constexpr int LIVE_ITEM = 100123;
    static constexpr int LIVE_HP_FACTOR = 10;

    zv::Vec3 ShowPlayerOffset{0, 0, 10};
    zv::Ref<::OnTouchEvent> OnTouchEvent;
    std::array<zv::Ref<zv::Button>, 3> StartButton;
    zv::Ref<zv::Button> BackBtn;
    zv::Ref<::ShowPlayer> CurShowPlayer;
    zv::Ref<zv::Image> BgImage;
    zv::Ref<zv::RawImage> RawImage;
    zv::Ref<zv::Text> LevelName;
    zv::Ref<zv::Text> LevelMax;
    zv::Ref<zv::Text> LockLevel;
    std::array<zv::Ref<zv::GameObject>, 2> LevelBtns;
    // The screen's own buttons: the settings overlay, and a tap on the preview.
    zv::Ref<zv::Button> SettingBtn;
    zv::Ref<zv::Button> PreviewBtn;
    // The ready room panel (Co-op and Live).
    zv::Ref<UIPlayerInfo> PlayerInfo;
    CharacterCard* m_SelectCharacter = nullptr;
    WeaponCard* m_SelectWeapon = nullptr;
    DifficultyCard* m_SelectDifficulty = nullptr;
    int CurLevelIndex = 0;
    // Map pictures already loaded, by icon key.
    std::map<std::string, std::shared_ptr<zv::ImageAsset>> MapIcons;
    zv::Vec3 PointVec;

    // Where a started run goes; the scene switcher unless a test sets another.
    static void SetLoadLevel(std::function<void(std::string_view)> load);

    void Setup() override;
    void Init() override;
    void UnLoad() override;

    void SelectLevel(int index);
    void OnClickLevelLeft();
    void OnClickLevelRight();
    void OnPointerDown(zv::PointerEventData& e) override;
    void OnPointerUp(zv::PointerEventData& e) override;
    void GameStart();
    void GameResume();
    void GameRestart();
    void SetReady();
    void AutoGameStart();
    void AutoReady();
    void OnClickBack();
    void OnClickSetting();
    void OnLanguageChanged();
    void PlayerPlayRandomAnimation();
    void ShowOpenMixModeTips() {}
    void OnClickCloseMixModeTips() {}
    void OnClickMixModeTipsBack() {}

    // The offered starting weapons: filtered by the run's rules, recommended ones first.
    std::vector<WeaponCard*> GetFirstWeapons() const;
    static bool CanAddFirstWeapon(const std::vector<WeaponCard*>& cards, const WeaponCard& weapon);
    void SetWeapon(WeaponCard* weapon);
    // "Single_Normal_Normal" and the like.
    static std::string RunLabel();
    // Whether this prepared run has started its load already.
    bool RunRequested() const { return m_RunRequested; }

protected:
    void OnDestroy() override;

private:
    void SetCharacter();
    void SetLevelName();
    void LoadMapIcon();
    void UpdateStartButtonState();
    void SetButtonText(int index, std::string_view text);
    void ShowPreview(bool shown);
    // The Single start: starting items, elite plan, "Loading", the game scene, once per run.
    void StartRun();
    // The character card the stored number names, else the default (logged), else the first.
    CharacterCard* StoredCharacter() const;

    zv::Subscription m_LanguageSub;
    bool m_LiveExtrasApplied = false;
    bool m_RunRequested = false;
};
