#pragma once
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Timers.h"
#include "engine/core/Tweens.h"

namespace zv {
class AudioClip;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace zv

class DifficultyCard;
class EntitySpawnerManager;
class WaveData;
class WaveGroupData;
class WaveUnitData;

// The wave director: how long a wave lasts and when each of its spawn groups goes to the
// spawner, and the wave on screen (the wave-number banner, the countdown, the wave-completed,
// run-won and run-failed banners, the Live level marks and a short tip panel). Its wave timer
// releases the groups once per whole second of remaining time and ends the wave through the
// match flow.
class UIMatchInfor : public zv::Component {
public:
    // A released group with repeats left; times are whole seconds of remaining wave time.
    struct GroupsToRepeat {
        const WaveGroupData* groupData = nullptr;
        int repeating = 0;
        int repeating_interval = 0;
        int reduce_repeating_interval = 0;
        int min_repeating_interval = 0;
        int nextSpawnTiming = 0;
    };

    static constexpr float LIVE_WAVE_SECONDS = 180;
    static constexpr float TWEEN_SECONDS = 0.5f;
    // How far the banner's strip moves for one wave number.
    static constexpr float WAVE_TEXT_STEP = 105;
    static constexpr float REST_PAGE_DELAY = 2;
    static constexpr float WON_PAGE_DELAY = 3;
    static constexpr float LOST_PAGE_DELAY = 2.5f;
    static constexpr float TIP_CHANCE = 0.2f;
    static constexpr int TICK_SOUND_SECONDS = 6;

    // The scene's director, else the first one a scene search finds.
    static UIMatchInfor* Instance();

    // The display parts, set by the scene; any may be missing, the timing stays the same.
    zv::Ref<zv::Text> CountDownTime;
    zv::Ref<zv::Text> PassLevel;
    zv::Ref<zv::GameObject> TipWin;
    zv::Ref<zv::GameObject> TipFail;
    std::shared_ptr<zv::AudioClip> TickSounds;
    zv::Ref<zv::RectTransform> WaveProgressTransform;
    zv::Ref<zv::RectTransform> SliderContent;
    std::array<zv::Ref<zv::Text>, 4> WaveTexts;
    zv::Ref<zv::Image> WaveSlider;
    // Live mode's progress: the bar (its fill is the value) and one mark per wave.
    zv::Ref<zv::Image> LevelSlider;
    std::vector<zv::Ref<zv::Image>> ImgLevels;
    zv::Ref<zv::GameObject> TeachTexts;

    // Where released groups go: the spawner's group release, unless replaced (tests).
    std::function<void(const WaveGroupData& group, bool isEliteWave)> SpawnGroup;

    UIMatchInfor();
    ~UIMatchInfor() override;

    void InitData(const DifficultyCard& settings);
    void EnterLevel(const WaveData& waveData);
    void LevelOver();
    void GameFinish(bool win);
    void ShowUIPage();
    // Whole seconds elapsed on the wave timer, truncated; 0 before the first timer.
    int GetCurrentTime() const;
    float GetDurationValue() const { return m_GameDuration; }
    void SetGameTimeDownToOver();
    void CleaupRoom();
    std::string GetWaveText(int wave) const;

    void StartTimer();
    void OnTimerUpdate(float secondsElapsed);
    void UpdateCountTimeUI();
    void AddGroupToRepeat(const WaveGroupData& group);
    void EmitAndUpdateRepeatGroup(GroupsToRepeat& record);
    void RemoveGroups();
    void RemoveRepeatGroups();
    void DisposeWaveSlider();
    void ShowLiveMode();
    void SetTeachTips();

    // What the tests and the HUD read.
    const std::vector<const WaveGroupData*>& CurrentGroups() const { return m_CurrentWaveGroupData; }
    const std::vector<GroupsToRepeat>& RepeatGroups() const { return m_GroupsToRepeat; }
    bool IsEliteWave() const { return m_IsEliteWave; }
    bool TimerRunning() const;
    bool ConvertedHalfWave() const { return m_ConvertStatsHalfWave; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Release(const WaveGroupData& group, bool isEliteWave);
    void SetTipWinScale(float scale, float duration);

    EntitySpawnerManager* m_SpawnerManger = nullptr;
    // Every group the wave may release, kept in place for the wave so the lists can point in.
    std::deque<WaveGroupData> m_WaveGroups;
    // The unit entries of this wave's elite clones.
    std::deque<WaveUnitData> m_EliteUnits;
    std::vector<const WaveGroupData*> m_CurrentWaveGroupData;
    std::vector<std::size_t> m_GroupsToRemove;
    std::vector<GroupsToRepeat> m_GroupsToRepeat;
    std::vector<std::size_t> m_GroupsRepeatToRemove;
    int m_Difficulty = 0;
    int m_LastTimeChecked = 0;
    float m_GameDuration = 0;
    bool m_IsEliteWave = false;
    bool m_ConvertStatsHalfWave = false;
    zv::TimerHandle m_WaveTimer;
    // Seconds elapsed on the wave timer as of its last tick.
    float m_TimerElapsed = 0;
    zv::Sequence m_Banner;
};
