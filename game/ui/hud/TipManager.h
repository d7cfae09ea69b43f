#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/arena/HitType.h"

namespace zv {
class AudioClip;
class GameObject;
class Image;
class RectTransform;
class SpriteImage;
class Text;
class Transform;
class UiCanvas;
class UiScreenAsset;
} // namespace zv
class PlayerController;
class PlayerReferences;
class RunData;
class Unit;

enum class TipType : std::int32_t {
    Health = 0,
    Damage = 1,
    LevelUp = 2,
    Dodge = 3,
    Harvest = 4,
    Promote = 5
};

// A stat whose gains show a floating text, and the icon beside the number.
struct StatTipSpriteName {
    std::string StatName;
    std::string Icon; // sprite path; empty: the stat shows nothing
};

// One floating text: its label, the icon inside it (stat gains) and where it is in its
// show: popping in while it rises, shaking, shrinking away.
struct CanvasText {
    zv::Ref<zv::Text> Text;
    zv::Ref<zv::Image> RawImage;
    zv::Ref<zv::RectTransform> TextTransform;

    enum class Phase : std::uint8_t { Idle, Waiting, Rising, Shaking, Shrinking };
    Phase At = Phase::Idle;
    bool PlainExit = false;
    bool CarriesKillIcon = false;
    float Elapsed = 0;
    float Delay = 0;
    zv::Vec2 From, To;
    zv::Vec3 ScaleFrom;
    zv::Vec2 ShakeBase;
    float ShakeStrength = 0;
    // The shake's waypoints as offsets from its start: rest, the moves, rest again.
    std::array<zv::Vec2, 8> ShakePoints{};
    int ShakeCount = 0;
    // A kill icon riding on a damage number.
    zv::Ref<zv::Image> KillIcon;
};

// The floating combat texts over the arena: damage numbers on every hit, the dodge word,
// heals, the end-of-wave harvest, the level-up word and stat gains with their icons. The
// texts live on a world-space canvas drawn through the arena camera, come from pools that
// only grow (a text is taken again only once it has shrunk away) and animate in scaled
// time; at most MAX_TEXTS + 1 animate at once, anything past that is dropped. A hit makes
// no object and no string: its digits go into a reused buffer.
class TipManager : public zv::Component {
public:
    static constexpr int MAX_TEXTS = 100;
    static constexpr float RISE = 60;
    static constexpr float SHOW_SECONDS = 0.3f;
    static constexpr float STAT_DELAY_SECONDS = 0.6f;
    static constexpr float SHAKE_SECONDS = 0.4f;
    static constexpr float SHAKE_STRENGTH = 5;
    static constexpr float PLAIN_SHAKE_STRENGTH = 4;
    static constexpr int SHAKE_VIBRATO = 10;
    static constexpr float SHAKE_RANDOMNESS = 90;
    static constexpr float SHRINK_SECONDS = 0.3f;
    static constexpr std::string_view KILL_ICON_PATH = "Image/UI/Weapon/Weapon_10012";
    static constexpr std::string_view ASSET_KEY = "ui/FloatingTexts.screen";

    // Authored.
    zv::Ref<zv::Text> LevelUp;
    zv::Ref<zv::Text> Coin;
    zv::Ref<zv::Text> Promote;
    zv::Ref<zv::Text> DamageTemplate;
    zv::Ref<zv::Text> DodgeTemplate;
    zv::Ref<zv::Text> HealthTemplate;
    zv::Ref<zv::Image> DamageGoldKillIcon;
    std::vector<StatTipSpriteName> StatTipSpriteNames;
    std::shared_ptr<zv::AudioClip> PosSounds;
    std::shared_ptr<zv::AudioClip> HarvestNegSounds;

    // The cached manager, else the first one in the loaded scenes.
    static TipManager* Instance();
    // The live manager, without a search (the hit path's way in).
    static TipManager* Current();
    static void ClearInstance();

    // The floating-text asset built on a world-space canvas of its own; nullptr with a log
    // line when the asset holds no manager.
    static TipManager* Create(const zv::UiScreenAsset& asset);
    static TipManager* CreateFromContent();

    void ShowTip(TipType tipType, int value, zv::Vec2 worldPos, PlayerController* player);
    void OnUnitTookDamage(Unit* unit, int value, zv::Vec3 knockback_direction, float knockback_amount,
                          bool is_crit, bool is_miss, bool is_dodge, bool is_protected, float effect_scale,
                          HitType hitType);
    void ShowLevelUpTip();
    void OnStatAdded(RunData* runData, std::string_view stat, int value);

    int CurrentNumberOfTexts() const { return m_CurrentNumberOfTexts; }
    const std::vector<CanvasText>& DamagePool() const { return m_DamageTextPool; }
    const std::vector<CanvasText>& DodgePool() const { return m_DodgeTextPool; }
    const std::vector<CanvasText>& HealthPool() const { return m_HealthTextPool; }
    const std::vector<CanvasText>& PromotePool() const { return m_PromotePool; }
    const CanvasText& LevelUpText() const { return m_LevelUpTip; }
    const CanvasText& CoinText() const { return m_CoinTip; }
    std::size_t IdleKillIcons() const { return m_DamageKillIcon.size() - m_KillIconHead; }
    const zv::SpriteImage* KillIconImage() const { return KillIcon.get(); }
    zv::UiCanvas* Canvas() const;

    unsigned Hooks() const override { return zv::HookUpdate; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

private:
    CanvasText* PickFrom(std::vector<CanvasText>& pool, int& cursor, const zv::Text* templ);
    CanvasText MakeEntry(zv::GameObject& obj) const;
    void StartShow(CanvasText& tip, zv::Vec2 from, zv::Vec2 to, bool plainExit, float delay);
    void Step(CanvasText& tip, float dt);
    void BeginShake(CanvasText& tip, float strength);
    void Finish(CanvasText& tip);
    zv::Image* TakeKillIcon(zv::Text& under);
    void SetLabel(zv::Text& text, std::string_view prefix, int value);
    const std::string& KillIconPath();

    int m_CurrentNumberOfTexts = 0;
    std::vector<CanvasText> m_DamageTextPool, m_DodgeTextPool, m_HealthTextPool, m_PromotePool;
    // Idle kill icons, first in first out: [m_KillIconHead, end).
    std::vector<zv::Ref<zv::Image>> m_DamageKillIcon;
    std::size_t m_KillIconHead = 0;
    // The local player's references; their object's transform is where its texts rise from.
    zv::Ref<PlayerReferences> m_Player;
    int m_CurrentDamageIndex = 0, m_CurrentDodgeIndex = 0, m_CurrentHealthIndex = 0,
        m_CurrentPromoteIndex = 0;
    std::shared_ptr<zv::SpriteImage> KillIcon;
    std::string m_KillIconPath;
    CanvasText m_LevelUpTip, m_CoinTip;
    char m_Digits[16] = {};
    zv::Subscription m_LevelUpSub, m_StatSub, m_StatTipsSub;
};
