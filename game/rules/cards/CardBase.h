#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/frame/CardType.h"

namespace zv {
class GraphReader;
class ImageAsset;
} // namespace zv
class Effect;
class RunData;
class UpgradeData;

// Equality and hash of card types by their integer, for maps keyed by CardType.
struct CardTypeComparer {
    bool operator()(CardType a, CardType b) const { return static_cast<int>(a) == static_cast<int>(b); }
    std::size_t operator()(CardType t) const { return static_cast<std::size_t>(static_cast<int>(t)); }
};

// Everything a player can own or choose. One object per authored card, shared by every
// participant and every run; the player's progress with it lives in the settings store
// under ItemName + suffix and is read there at every access.
class CardBase {
public:
    static constexpr std::string_view LockKey = "_LOCK";
    static constexpr std::string_view LevelKey = "_Level";
    static constexpr std::string_view LevelUpKey = "_LevelUp";
    static constexpr std::string_view EndLessKey = "_EndLessLevel";
    static constexpr std::string_view EndLessDiffKey = "_EndLessDiff";

    virtual ~CardBase() = default;

    // Position in its content array; snapshots name cards by it.
    int ID = 0;
    int CardNumber = 0;
    std::vector<CardType> CardTypes;
    std::string ItemName;
    std::string ItemType;
    std::string IconPath;
    std::string PropertyDescribe;
    // Not owned: the effects live in the content's catalogues.
    std::vector<Effect*> Effects;
    std::string UpgradeIds;
    // Entry i - 1 is upgrade level i; not owned.
    std::vector<UpgradeData*> UpgradeDatas;
    std::string Remarks;

    virtual int Level() const { return m_Level; }
    virtual void SetLevel(int v) { m_Level = v; }
    // The bought upgrade level, 0 when none.
    virtual int LevelUp() const { return m_LevelUp; }
    virtual void SetLevelUp(int v) { m_LevelUp = v; }
    virtual int EndLessLevel() const { return m_EndLessLevel; }
    virtual void SetEndLessLevel(int v) { m_EndLessLevel = v; }
    virtual int EndLessDiff() const { return m_EndLessDiff; }
    virtual void SetEndLessDiff(int v) { m_EndLessDiff = v; }
    virtual bool IsLock() const { return m_IsLock; }
    virtual void SetIsLock(bool v) { m_IsLock = v; }
    virtual bool IsDefaultLock() const { return m_IsDefaultLock; }
    virtual int CardPrice() const { return m_CardPrice; }

    // Applies the card's effects, then those of each bought upgrade level in order.
    // Levels beyond the authored records are skipped: only the levels that exist apply.
    virtual void EquipThis(RunData& runData);
    // The same effects, in the same order, taken off.
    virtual void DiscardThis(RunData& runData);
    virtual void ClearCache();
    virtual int GetCategory() const { return -1; }
    // The card's effect lines; Level -1 means the bought level.
    virtual std::string GetEffectsText(int Level) const;

    // The summed value of the effects matching effect in upgrade levels 1..level.
    int GetUpgradeData(const Effect* effect, int level) const;
    // Whether the list holds an effect of the same kind with the same Key and CustomKey.
    static bool InEffect(const std::vector<Effect*>& effects, const Effect* effect);
    static bool Matches(const Effect& a, const Effect& b);
    // Appends one effect's line, with the preview of what the previewed Level adds.
    void GetText(std::string& text, const Effect* effect, int Level) const;

    // Loaded from IconPath on first read and kept; a failed load is tried again next time.
    std::shared_ptr<zv::ImageAsset> Icon();
    void SetIcon(std::shared_ptr<zv::ImageAsset> icon) { m_Icon = std::move(icon); }

    void Describe(zv::GraphReader& r);

protected:
    std::shared_ptr<zv::ImageAsset> m_Icon;

private:
    // How many upgrade levels apply for a bought level: never past the authored records.
    std::size_t LevelsThatExist(int bought) const;
    template <class F> void ForEachEquipped(F&& f);

    int m_Level = 0;
    int m_LevelUp = 0;
    int m_EndLessLevel = 0;
    int m_EndLessDiff = 0;
    bool m_IsLock = false;
    bool m_IsDefaultLock = false;
    int m_CardPrice = 0;
};
