/*
 * Runs a wave from its opening banner to the page after it. EnterLevel gathers the wave's groups
 * and starts the banner; the banner's last callback starts the timer, whose ticks drive the
 * countdown text, the half-wave stat conversion and the release of groups through SpawnGroup. When
 * the timer completes it calls GameManager::GameRoundOver; LevelOver and GameFinish show the
 * result and schedule ShowUIPage. Group lists hold pointers into m_WaveGroups, so CleaupRoom must
 * drop the repeat records before EnterLevel refills it.
 */
#include "game/flow/waves/UIMatchInfor.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/DelayedCalls.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/ReferenceScreen.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Text.h"
#include "game/arena/EntitySpawnerManager.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/match/GameManager.h"
#include "game/frame/AudioManager.h"
#include "game/frame/EventHelper.h"
#include "game/frame/GameText.h"
#include "game/frame/ServerGameConfig.h"
#include "game/frame/startup/SceneMgr.h"
#include "game/rules/cards/DifficultyCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/effects/ConvertStatEffect.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/records/MonsterSettings.h"
#include "game/rules/records/WaveData.h"
#include "game/rules/records/WaveGroupData.h"
#include "game/rules/records/WaveUnitData.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunExtensions.h"

namespace {

zv::Ref<UIMatchInfor> s_Instance;

constexpr zv::Color YELLOW{1, 0.92f, 0.016f, 1};
constexpr zv::Color GREEN{0, 1, 0, 1};
constexpr zv::Color WHITE{1, 1, 1, 1};
// The interface's reference width: panels out of view wait just past it.
constexpr float OFF_SCREEN_X = static_cast<float>(zv::REFERENCE_SCREEN_WIDTH);

bool IsLive() {
    return ServerGameConfig::Instance()->mGameMode == ServerGameConfig::GameMode::Live;
}

void SetText(const zv::Ref<zv::Text>& text, std::string_view value) {
    if (zv::Text* t = text.Get()) t->SetText(value);
}

void SetTextColor(const zv::Ref<zv::Text>& text, zv::Color color) {
    if (zv::Text* t = text.Get()) t->SetColor(color);
}

// A tween of a rect's anchored x, or a pause of the same length when the rect is missing,
// so the banner keeps its timing without its parts.
zv::Tween SlideX(const zv::Ref<zv::RectTransform>& rect, float x, float duration) {
    if (!rect) return zv::Tweens::Instance().CreateSequence().AppendInterval(duration);
    return zv::Tweens::Instance().To<float>([rect] { return rect ? rect->AnchoredPosition().x : 0.0f; },
                                            [rect](float v) {
                                                // Looked up on each step because the rect can go
                                                // away while the tween runs; only x is animated, y
                                                // stays as it is.
                                                if (zv::RectTransform* r = rect.Get())
                                                    r->SetAnchoredPosition({v, r->AnchoredPosition().y});
                                            },
                                            x, duration);
}

zv::Tween ScaleTo(const zv::Ref<zv::GameObject>& obj, float scale, float duration) {
    if (!obj) return zv::Tweens::Instance().CreateSequence().AppendInterval(duration);
    return zv::Tweens::Instance().Scale([obj] { return obj ? obj->GetTransform().LocalScale() : zv::Vec3{}; },
                                        [obj](zv::Vec3 v) {
                                            if (zv::GameObject* o = obj.Get())
                                                o->GetTransform().SetLocalScale(v);
                                        },
                                        scale, duration);
}

} // namespace

// The search serves calls that come before Awake has set s_Instance, and its result is kept.
// nullptr when there is none.
UIMatchInfor* UIMatchInfor::Instance() {
    if (UIMatchInfor* d = s_Instance.Get()) return d;
    if (UIMatchInfor* found = zv::FindObjectOfType<UIMatchInfor>()) s_Instance = found;
    return s_Instance.Get();
}

UIMatchInfor::UIMatchInfor() {
    m_CurrentWaveGroupData.reserve(32);
    m_GroupsToRemove.reserve(32);
    m_GroupsToRepeat.reserve(32);
    m_GroupsRepeatToRemove.reserve(32);
}

UIMatchInfor::~UIMatchInfor() = default;

void UIMatchInfor::Awake() {
    if (!s_Instance) s_Instance = this;
    // InvokeLater and CancelInvoke reach ShowUIPage by this name, so the spellings must agree.
    RegisterMethod("ShowUIPage", [this] { ShowUIPage(); });
    SetText(PassLevel, "");
    // Hidden by scale and not by SetActive, because SetTipWinScale brings it back by animating the
    // scale.
    if (zv::GameObject* tip = TipWin.Get()) tip->GetTransform().SetLocalScale({0, 0, 0});
    if (zv::GameObject* teach = TeachTexts.Get()) teach->SetActive(false);
}

void UIMatchInfor::Start() {
    if (GameManager* flow = GameManager::Instance()) m_SpawnerManger = flow->EntitySpawnerManager.Get();
    if (!SpawnGroup)
        SpawnGroup = [this](const WaveGroupData& group, bool elite) {
            if (m_SpawnerManger) m_SpawnerManger->OnGroupSpawnTimingReached(group, elite);
        };
    // The display parts may have been set after creation.
    SetText(PassLevel, "");
    if (zv::GameObject* tip = TipWin.Get()) tip->GetTransform().SetLocalScale({0, 0, 0});
    if (zv::GameObject* teach = TeachTexts.Get()) teach->SetActive(false);
    if (zv::RectTransform* panel = WaveProgressTransform.Get())
        panel->SetAnchoredPosition({OFF_SCREEN_X, panel->AnchoredPosition().y});
    SetText(CountDownTime, "");
}

// Ticks and tweens capture this object, so everything it owns is stopped first. The instance is
// reset only when it is this one.
void UIMatchInfor::OnDestroy() {
    zv::Timers::Instance().CancelAll(this);
    zv::Tweens::Instance().KillAll(this);
    m_Banner.Kill();
    if (s_Instance.Get() == this) s_Instance.Reset();
}

// The wave count is a static of RunData that GetWaveText reads as its upper end; the level is what
// OnTimerUpdate holds against each group's min_difficulty.
void UIMatchInfor::InitData(const DifficultyCard& settings) {
    RunData::NumberofWaves = settings.MaxWave;
    m_Difficulty = settings.Level();
}

// Builds the list from the wave's own groups, the groups of all waves, the extras and the planned
// elites or hordes. RunData::GameWave counts from 0 and must already name the new wave.
void UIMatchInfor::EnterLevel(const WaveData& waveData) {
    m_ConvertStatsHalfWave = false;
    m_IsEliteWave = false;
    m_CurrentWaveGroupData.clear();
    m_GroupsToRemove.clear();
    m_WaveGroups.clear();
    m_EliteUnits.clear();
    for (const WaveGroupData& group : waveData.GroupsData)
        m_WaveGroups.push_back(group);

    const DifficultyCard* difficulty = RunData::Difficulty;
    const int wave = RunData::GameWave;
    if (IsLive()) {
        m_GameDuration = LIVE_WAVE_SECONDS;
    } else if (difficulty && wave >= 0 && static_cast<std::size_t>(wave) < difficulty->LevelTime.size()) {
        m_GameDuration = static_cast<float>(difficulty->LevelTime[static_cast<std::size_t>(wave)]);
    } else {
        // The content check keeps every wave within the authored durations.
        zv::Log::ErrorF("UIMatchInfor: wave {} has no duration; it lasts its last authored one", wave);
        // With five authored durations, wave 5 takes entry 4, the last one. With no list at all
        // the live duration is used.
        m_GameDuration = difficulty && !difficulty->LevelTime.empty()
                             ? static_cast<float>(difficulty->LevelTime.back())
                             : LIVE_WAVE_SECONDS;
    }
    m_LastTimeChecked = static_cast<int>(m_GameDuration);
    DisposeWaveSlider();

    GameData* data = GameData::Instance();
    RunData* local = RunData::Instance();
    if (data) {
        for (const WaveGroupData& group : data->GroupsDataInAllWaves)
            m_WaveGroups.push_back(group);
        if (local && local->Effects.GetInt(EffectKey::extra_enemies_next_wave) > 0) {
            for (const WaveGroupData& group : data->ExtraGroups)
                m_WaveGroups.push_back(group);
            local->UpdateEffectValue(EffectKey::extra_enemies_next_wave, 0);
        }
    }
    if (local && data) {
        for (const ::ElitesSpawn& planned : local->ElitesSpawn) {
            if (planned.Wave != wave) continue;
            m_IsEliteWave = true;
            if (planned.Type == EliteType::ELITE) {
                WaveGroupData clone = data->EliteGroup.Clone();
                if (const ItemService* items = ItemService::Instance())
                    for (MonsterSettings* elite : items->GetElites())
                        if (elite && &elite->Settings == planned.UnitStats) {
                            // Matched by address, not by content. The clone keeps a pointer to the
                            // unit, so m_EliteUnits must keep its elements in place as it grows
                            // and hold them for the whole wave.
                            WaveUnitData& unit = m_EliteUnits.emplace_back();
                            unit.UnitType = EntityType::BOSS;
                            unit.UnitData = elite;
                            clone.wave_units_data.push_back(&unit);
                        }
                m_WaveGroups.push_back(std::move(clone));
            } else if (planned.Type == EliteType::HORDE) {
                // Group bounds count from 1: GameWave 4 is tested as wave 5, and both bounds are
                // included.
                for (const WaveGroupData& group : data->HordeGroups)
                    if (group.min_wave <= wave + 1 && wave + 1 <= group.max_wave)
                        m_WaveGroups.push_back(group);
            }
        }
    }
    // Pointers are taken only now, when m_WaveGroups has all its groups; growing it later could
    // move them.
    for (const WaveGroupData& group : m_WaveGroups)
        m_CurrentWaveGroupData.push_back(&group);
}

// Plays the wave banner, five steps of TWEEN_SECONDS each: panel in, bar fill, strip shift, rest,
// panel out. Missing parts become pauses, so the wave starts at the same moment either way.
void UIMatchInfor::DisposeWaveSlider() {
    m_Banner.Kill();
    const int wave = RunData::GameWave;
    if (zv::Image* slider = WaveSlider.Get()) slider->SetFillAmount(0.4f);
    if (zv::RectTransform* strip = SliderContent.Get()) strip->SetAnchoredPosition({0, 0});
    // In a longer run, GameWave 3 fills the texts with 2, 3, 4 and 5. The second, 3, starts
    // yellow; the strip then shifts one place and 4, the new wave counted from 1, takes the
    // colour.
    for (int i = 0; i < 4; ++i)
        SetText(WaveTexts[static_cast<std::size_t>(i)], GetWaveText(wave - 1 + i));
    SetTextColor(WaveTexts[1], YELLOW);
    SetTextColor(WaveTexts[2], WHITE);

    zv::Tweens& tweens = zv::Tweens::Instance();
    zv::Ref<zv::Image> slider = WaveSlider;
    zv::Tween fill = slider ? tweens.Fill([slider] { return slider ? slider->FillAmount() : 0.0f; },
                                          [slider](float v) {
                                              if (zv::Image* s = slider.Get()) s->SetFillAmount(v);
                                          },
                                          0.6f, TWEEN_SECONDS)
                            : tweens.CreateSequence().AppendInterval(TWEEN_SECONDS);
    zv::Ref<UIMatchInfor> self(this);
    m_Banner = tweens.CreateSequence();
    m_Banner.SetOwner(this);
    m_Banner.Append(SlideX(WaveProgressTransform, 0, TWEEN_SECONDS))
        .Append(fill)
        .AppendCallback([self] {
            if (UIMatchInfor* d = self.Get()) {
                SetTextColor(d->WaveTexts[1], WHITE);
                SetTextColor(d->WaveTexts[2], YELLOW);
            }
        })
        .Append(SlideX(SliderContent, -WAVE_TEXT_STEP, TWEEN_SECONDS))
        .AppendInterval(TWEEN_SECONDS)
        .Append(SlideX(WaveProgressTransform, OFF_SCREEN_X, TWEEN_SECONDS))
        .AppendCallback([self] {
            UIMatchInfor* d = self.Get();
            if (!d) return;
            d->StartTimer();
            d->UpdateCountTimeUI();
            if (GameManager* flow = GameManager::Instance()) flow->StartPlayGame();
        });
}

// Replaces a running timer, so at most one wave timer reports here. Owner ties it to CancelAll in
// OnDestroy, which matters because the tick captures this.
void UIMatchInfor::StartTimer() {
    zv::Timers& timers = zv::Timers::Instance();
    timers.Cancel(m_WaveTimer);
    m_LastTimeChecked = static_cast<int>(m_GameDuration);
    zv::TimerDesc desc;
    desc.Duration = m_GameDuration;
    desc.Owner = this;
    desc.OnTick = [this](float elapsed) { OnTimerUpdate(elapsed); };
    desc.OnComplete = [] {
        if (GameManager* flow = GameManager::Instance()) flow->GameRoundOver();
    };
    m_WaveTimer = timers.Start(std::move(desc));
    m_TimerElapsed = 0;
}

bool UIMatchInfor::TimerRunning() const {
    return zv::Timers::Instance().IsActive(m_WaveTimer);
}

// Whole seconds gone by, not left, and cut down: 12.9 gives 12.
int UIMatchInfor::GetCurrentTime() const {
    return static_cast<int>(m_TimerElapsed);
}

void UIMatchInfor::Release(const WaveGroupData& group, bool isEliteWave) {
    if (SpawnGroup) SpawnGroup(group, isEliteWave);
}

void UIMatchInfor::OnTimerUpdate(float secondsElapsed) {
    m_TimerElapsed = secondsElapsed;
    // In double, so a tick a hair short of a whole second does not round onto it.
    const int remaining = static_cast<int>(
        std::ceil(static_cast<double>(m_GameDuration) - static_cast<double>(secondsElapsed)));
    // The work below runs once per new whole second: in a 60 second wave, 0.4 elapsed still gives
    // 60 and 1.0 gives 59.
    if (remaining == m_LastTimeChecked) return;
    m_LastTimeChecked = remaining;
    UpdateCountTimeUI();

    const RunData* local = RunData::Instance();
    const bool trees = local && local->Effects.GetInt(EffectKey::trees_start_wave) >= 1;
    const float r = static_cast<float>(remaining);
    for (std::size_t i = 0; i < m_CurrentWaveGroupData.size(); ++i) {
        const WaveGroupData& group = *m_CurrentWaveGroupData[i];
        // Bosses go at the first change of the second. With trees_start_wave, neutral groups go
        // early too, in a 60 second wave while r is 55 or more.
        bool due = group.is_boss || (group.is_neutral && trees && m_GameDuration - 5 <= r);
        // spawn_timing counts from the start: 10 in a 60 second wave is due at r = 50. The
        // comparison is not an equality, so a group is still caught when a slow frame skips that
        // second.
        due = due || m_GameDuration - static_cast<float>(group.spawn_timing) >= r;
        // A group above the run's difficulty never goes.
        if (group.min_difficulty > m_Difficulty || !due) continue;
        // One roll decides the first release. A group that loses it is still taken off the list
        // and, when repeating, still gets its repeats, which roll no more.
        if (zv::Random::Global().Value() <= group.spawn_chance) Release(group, false);
        if (group.repeating >= 1) AddGroupToRepeat(group);
        // Only queued: erasing here would shift the indices the loop is still using.
        m_GroupsToRemove.push_back(i);
    }
    for (std::size_t i = 0; i < m_GroupsToRepeat.size(); ++i)
        if (remaining <= m_GroupsToRepeat[i].nextSpawnTiming) {
            EmitAndUpdateRepeatGroup(m_GroupsToRepeat[i]);
            if (m_GroupsToRepeat[i].repeating <= 0) m_GroupsRepeatToRemove.push_back(i);
        }
    RemoveGroups();
    RemoveRepeatGroups();
}

// The record keeps its own countdown values, because they change while the group must not. For a
// 60 second wave, spawn_timing 20 and interval 5, the first repeat is due at 35 seconds left.
void UIMatchInfor::AddGroupToRepeat(const WaveGroupData& group) {
    GroupsToRepeat record;
    record.groupData = &group;
    record.repeating = group.repeating;
    record.repeating_interval = group.repeating_interval;
    record.reduce_repeating_interval = group.reduce_repeating_interval;
    record.min_repeating_interval = group.min_repeating_interval;
    // The first repeat comes an interval after the group's own time, even when it went early.
    record.nextSpawnTiming = static_cast<int>(m_GameDuration) - group.spawn_timing - group.repeating_interval;
    m_GroupsToRepeat.push_back(record);
}

// The interval shrinks before it is used: with interval 10, reduction 2 and minimum 5, a repeat at
// 40 is followed by ones at 32, 26, 21 and 16.
void UIMatchInfor::EmitAndUpdateRepeatGroup(GroupsToRepeat& record) {
    if (record.groupData) Release(*record.groupData, m_IsEliteWave);
    record.repeating -= 1;
    record.repeating_interval =
        std::max(record.min_repeating_interval, record.repeating_interval - record.reduce_repeating_interval);
    record.nextSpawnTiming -= record.repeating_interval;
}

void UIMatchInfor::RemoveGroups() {
    // Indices were queued in list order; removing from the back keeps the others valid.
    for (std::size_t k = m_GroupsToRemove.size(); k-- > 0;)
        m_CurrentWaveGroupData.erase(m_CurrentWaveGroupData.begin() +
                                     static_cast<std::ptrdiff_t>(m_GroupsToRemove[k]));
    m_GroupsToRemove.clear();
}

void UIMatchInfor::RemoveRepeatGroups() {
    for (std::size_t k = m_GroupsRepeatToRemove.size(); k-- > 0;)
        m_GroupsToRepeat.erase(m_GroupsToRepeat.begin() +
                               static_cast<std::ptrdiff_t>(m_GroupsRepeatToRemove[k]));
    m_GroupsRepeatToRemove.clear();
}

void UIMatchInfor::UpdateCountTimeUI() {
    const int r = m_LastTimeChecked;
    // The middle itself counts as the second half: 60 seconds turn at r = 30, and 25 seconds at r
    // = 12.
    const bool secondHalf = m_GameDuration * 0.5f >= static_cast<float>(r);
    RunData* local = RunData::Instance();
    const auto* halfWave =
        local ? local->Effects.GetList<ConvertStatEffect>(EffectKey::convert_stats_half_wave) : nullptr;
    // Formatted in place: the countdown changes every second of every wave.
    char text[48];
    const auto show = [&](std::string_view before, std::string_view after) {
        const auto written = fmt::format_to_n(text, sizeof text, "{}{}{}", before, r, after);
        // format_to_n reports the full length even when it cut the text, hence the limit to the
        // buffer.
        SetText(CountDownTime, std::string_view(text, std::min(written.size, sizeof text)));
    };
    // The last seconds win over the half-wave colour; the blue shows only for a local run with a
    // conversion effect, in the second half.
    if (r <= TICK_SOUND_SECONDS) {
        if (AudioManager* audio = AudioManager::Instance(); audio && TickSounds)
            audio->Play2D(TickSounds, 0, 0.1f, true);
        show("<color=#BB0F12>", "</color>");
    } else if (!halfWave || halfWave->empty() || !secondHalf) {
        show("", "");
    } else {
        show("<color=#00BFFF>", "</color>");
    }
    // Once per wave, for every player with the effect and not just the local one. EnterLevel
    // clears the flag. It is set even when nobody had the effect, so one gained later does not
    // convert in this wave.
    if (!m_ConvertStatsHalfWave && secondHalf) {
        for (const auto& info : PlayerManager::Instance()->players) {
            if (!info || !info->RunData) continue;
            RunData& run = *info->RunData;
            const auto* list = run.Effects.GetList<ConvertStatEffect>(EffectKey::convert_stats_half_wave);
            if (list && !list->empty()) RunExtensions::ConvertStats(run, list, false);
        }
        m_ConvertStatsHalfWave = true;
    }
}

void UIMatchInfor::SetTipWinScale(float scale, float duration) {
    ScaleTo(TipWin, scale, duration).SetEase(zv::Ease::OutQuart).SetOwner(this);
}

void UIMatchInfor::LevelOver() {
    ShowLiveMode();
    SetText(PassLevel, GameText::PassLevel());
    SetTipWinScale(1, TWEEN_SECONDS);
    zv::InvokeLater(this, "ShowUIPage", REST_PAGE_DELAY);
    if (RunData::GameWave == 0 || zv::Random::Global().Value() < TIP_CHANCE) SetTeachTips();
}

void UIMatchInfor::GameFinish(bool win) {
    ShowLiveMode();
    // A page already on its way (a wave-completed banner, an earlier finish) would load the
    // end-of-run scene twice.
    zv::CancelInvoke(this, "ShowUIPage");
    float delay = WON_PAGE_DELAY;
    if (win) {
        SetText(PassLevel, GameText::GameWin());
        SetTipWinScale(1, TWEEN_SECONDS);
    } else {
        delay = LOST_PAGE_DELAY;
        if (zv::GameObject* fail = TipFail.Get()) {
            fail->SetActive(true);
            zv::Ref<zv::GameObject> ref(fail);
            const float height = static_cast<float>(zv::REFERENCE_SCREEN_HEIGHT) * 0.5f;
            fail->GetTransform().SetLocalPosition({0, height, 0});
            zv::Tweens::Instance()
                .Move([ref] { return ref ? ref->GetTransform().LocalPosition() : zv::Vec3{}; },
                      [ref](zv::Vec3 v) {
                          if (zv::GameObject* o = ref.Get()) o->GetTransform().SetLocalPosition(v);
                      },
                      {0, 0, 0}, TWEEN_SECONDS)
                .SetEase(zv::Ease::OutQuart)
                .SetOwner(this);
        }
    }
    zv::InvokeLater(this, "ShowUIPage", delay);
}

// In the shop state the scene stays and the banner just shrinks away; any other state loads the
// end scene, through the hook when one is installed and otherwise through SceneMgr. The
// end-of-wave event goes out in each case, after that choice.
void UIMatchInfor::ShowUIPage() {
    if (zv::Image* bar = LevelSlider.Get()) bar->Owner().SetActive(false);
    if (GameManager::GetMatchState() == MatchState::Shoping) {
        SetText(CountDownTime, "");
        SetTipWinScale(0, TWEEN_SECONDS);
    } else if (const auto& load = FlowHooks::Instance().LoadLevel) {
        load("GameFinish");
    } else if (SceneMgr* scenes = SceneMgr::Instance()) {
        scenes->LoadLevel("GameFinish");
    }
    EventHelper::DispatchEndWaveTimeout();
}

// The bar is for live mode only, yet the marks are coloured in each mode. Waves 0, 1 and 2 fill
// the bar to 0, 0.5 and 1, and later ones stay at 1; at wave 1 the first two marks are green.
void UIMatchInfor::ShowLiveMode() {
    const bool live = IsLive();
    const int wave = RunData::GameWave;
    if (zv::Image* bar = LevelSlider.Get()) {
        bar->Owner().SetActive(live);
        bar->SetFillAmount(wave <= 0 ? 0.0f : wave == 1 ? 0.5f : 1.0f);
    }
    for (std::size_t i = 0; i < ImgLevels.size(); ++i)
        if (zv::Image* mark = ImgLevels[i].Get()) mark->SetColor(static_cast<int>(i) <= wave ? GREEN : WHITE);
}

void UIMatchInfor::SetTeachTips() {
    zv::GameObject* teach = TeachTexts.Get();
    if (!teach) return;
    teach->SetActive(true);
    teach->GetTransform().SetLocalScale({0, 0, 0});
    zv::Ref<zv::GameObject> ref(teach);
    ScaleTo(TeachTexts, 1, 0.25f).SetEase(zv::Ease::OutBack).SetOwner(this);
    // The timer belongs to this object, so OnDestroy cancels it, and the reference covers a text
    // that is gone sooner.
    zv::Timers::Instance().After(
        2.0f,
        [ref] {
            if (zv::GameObject* o = ref.Get()) o->SetActive(false);
        },
        this);
}

// Swaps the running timer for one of 0.1 seconds, so the wave ends through the same completion
// call as one that ran its time. m_GameDuration keeps the short value until the next EnterLevel.
void UIMatchInfor::SetGameTimeDownToOver() {
    m_GameDuration = 0.1f;
    StartTimer();
}

// Stops the ticks and drops the wave's queued work. m_CurrentWaveGroupData is left for EnterLevel
// to empty.
void UIMatchInfor::CleaupRoom() {
    m_GroupsToRepeat.clear();
    m_GroupsToRemove.clear();
    m_GroupsRepeatToRemove.clear();
    zv::Timers::Instance().Cancel(m_WaveTimer);
}

// Empty below 0 and above the wave count, so the strip shows no neighbour before the first wave or
// after the last; 0 itself is shown.
std::string UIMatchInfor::GetWaveText(int wave) const {
    if (wave < 0 || wave > RunData::NumberofWaves) return {};
    return std::to_string(wave);
}
