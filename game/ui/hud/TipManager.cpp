/*
 * Shows the short floating texts over the arena: damage, dodges, healing, harvest, level-ups and
 * stat gains. A request picks a text, either a pooled copy of a template or one of two single
 * texts, writes its label and hands it to StartShow. Update then drives the running texts through
 * Step, which waits, raises, shakes and shrinks them until Finish makes them free again. One
 * counter of running texts is shared by all kinds; it caps new shows and lets Update return early,
 * so each start must be paired with one Finish or restart.
 */
#include "game/ui/hud/TipManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/content/Content.h"
#include "engine/core/Ease.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/assets/UiScreenAsset.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Text.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/Unit.h"
#include "game/arena/players/FirstPlayerController.h"
#include "game/arena/players/PlayerController.h"
#include "game/arena/players/PlayerReferences.h"
#include "game/frame/AudioManager.h"
#include "game/frame/EventHelper.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"
#include "game/ui/hud/HudScene.h"

namespace {

// s_Instance is found by search and cached, and can be cleared from outside; s_Current is simply
// the manager that woke last.
zv::Ref<TipManager> s_Instance;
zv::Ref<TipManager> s_Current;

constexpr zv::Color RED{1, 0, 0, 1};
constexpr zv::Color GREEN{0, 1, 0, 1};
constexpr zv::Color YELLOW{1, 0.92f, 0.016f, 1};
constexpr zv::Color WHITE{1, 1, 1, 1};
constexpr zv::Vec3 SHOWN_SCALE{1, 1, 0};
// Also the mark of a free text: IsIdle compares with exact equality, so a finished text must be
// set to precisely this value.
constexpr zv::Vec3 HIDDEN_SCALE{0, 0, 0};

// Shrunk away. A text just started (or waiting out its delay) has a zero scale too, but is
// not free: taking it would lose the number it is about to show.
bool IsIdle(const CanvasText& tip) {
    const zv::RectTransform* rect = tip.TextTransform.Get();
    return tip.At == CanvasText::Phase::Idle && rect && rect->GetTransform().LocalScale() == HIDDEN_SCALE;
}

void SetScale(CanvasText& tip, zv::Vec3 s) {
    if (zv::RectTransform* rect = tip.TextTransform.Get()) rect->GetTransform().SetLocalScale(s);
}

void SetPosition(CanvasText& tip, zv::Vec2 p) {
    if (zv::RectTransform* rect = tip.TextTransform.Get()) rect->SetWorldPosition({p, 0});
}

zv::Vec2 PositionOf(const CanvasText& tip) {
    const zv::RectTransform* rect = tip.TextTransform.Get();
    if (!rect) return {};
    const zv::Vec3 p = rect->WorldPosition();
    return {p.x, p.y};
}

// The local player's run, or none.
RunData* LocalRun() {
    UserInfo* me = PlayerManager::Instance()->GetMyPlayer();
    return me && me->RunData ? me->RunData.get() : nullptr;
}

} // namespace

TipManager* TipManager::Instance() {
    // The search runs again whenever the cached reference is empty, such as after ClearInstance or
    // the manager's destruction.
    if (!s_Instance) s_Instance = zv::FindObjectOfType<TipManager>();
    return s_Instance.Get();
}

TipManager* TipManager::Current() {
    return s_Current.Get();
}

void TipManager::ClearInstance() {
    s_Instance.Reset();
}

// The canvas has to exist before the asset is built, because the asset goes under it. If no
// manager turns up, the canvas is destroyed with whatever was built beneath it.
TipManager* TipManager::Create(const zv::UiScreenAsset& asset) {
    zv::UiCanvas* canvas = zv::UiCanvas::Create("FloatingTextCanvas", zv::UiCanvas::RenderMode::WorldSpace);
    zv::GameObject* root = asset.Instantiate(&canvas->GetTransform());
    TipManager* manager = root ? root->GetComponentInChildren<TipManager>(true) : nullptr;
    if (!manager) {
        zv::Log::ErrorF("TipManager: the asset {} holds no floating-text manager", asset.Name());
        zv::GameObject::Destroy(&canvas->Owner());
        return nullptr;
    }
    return manager;
}

TipManager* TipManager::CreateFromContent() {
    zv::UiScreenAsset::EnsureLoader();
    auto asset = zv::Content::Load<zv::UiScreenAsset>(ASSET_KEY);
    if (!asset) {
        zv::Log::ErrorF("TipManager: no floating-text asset at {}", ASSET_KEY);
        return nullptr;
    }
    return Create(*asset);
}

zv::UiCanvas* TipManager::Canvas() const {
    const zv::RectTransform* rect = zv::RectTransform::Of(Owner());
    return rect ? rect->Canvas() : nullptr;
}

void TipManager::Awake() {
    s_Current = this;
    // The newest manager becomes the current one at once, but an instance that is already cached
    // keeps its place.
    if (!s_Instance) s_Instance = this;
    HudScene::InstallHooks();
    // One more than MAX_TEXTS, because the cap refuses a show only when the counter is above the
    // limit: at exactly MAX_TEXTS one more text may start.
    m_DamageTextPool.reserve(MAX_TEXTS + 1);
    m_DodgeTextPool.reserve(32);
    m_HealthTextPool.reserve(32);
    m_PromotePool.reserve(32);
    m_DamageKillIcon.reserve(MAX_TEXTS + 1);
}

void TipManager::Start() {
    if (PlayerReferences* refs = HudScene::Instance().References()) m_Player = refs;
    if (zv::UiCanvas* canvas = Canvas(); canvas && HudScene::Instance().Camera())
        canvas->SetWorldCamera(HudScene::Instance().Camera());
    // Zero scale hides the templates while they stay available for copying. A fresh copy inherits
    // that scale and so grows from nothing.
    for (const zv::Ref<zv::Text>* t :
         {&DodgeTemplate, &LevelUp, &Coin, &DamageTemplate, &HealthTemplate, &Promote})
        if (zv::Text* text = t->Get()) text->GetTransform().SetLocalScale(HIDDEN_SCALE);
    // Level-up and harvest have no pool: the authored text itself is shown, and a new request
    // restarts it if it is still running.
    if (zv::Text* text = LevelUp.Get()) m_LevelUpTip = MakeEntry(text->Owner());
    if (zv::Text* text = Coin.Get()) m_CoinTip = MakeEntry(text->Owner());
    m_LevelUpSub = EventHelper::onPlayerLevelUp.Add([this] { ShowLevelUpTip(); });
    // Two separate events lead to the same handler, so a stat gain announced by either gets the
    // same text.
    m_StatSub = EventHelper::onStatUpdated.Add(
        [this](RunData* run, std::string_view stat, int value) { OnStatAdded(run, stat, value); });
    m_StatTipsSub = EventHelper::onStatAddTips.Add(
        [this](RunData* run, std::string_view stat, int value) { OnStatAdded(run, stat, value); });
}

void TipManager::OnDestroy() {
    // The handlers capture this manager, so they must be gone before it is.
    EventHelper::onPlayerLevelUp.Remove(m_LevelUpSub);
    EventHelper::onStatUpdated.Remove(m_StatSub);
    EventHelper::onStatAddTips.Remove(m_StatTipsSub);
    // Another manager may have taken over either reference by now; it is cleared only if it still
    // points here.
    if (s_Current.Get() == this) s_Current.Reset();
    if (s_Instance.Get() == this) s_Instance.Reset();
}

CanvasText TipManager::MakeEntry(zv::GameObject& obj) const {
    CanvasText entry;
    entry.Text = obj.GetComponent<zv::Text>();
    // The pop-in and the shrink stretch the rendered digits instead of rendering them at
    // every size they pass through.
    if (zv::Text* text = entry.Text.Get()) text->SetStretchesOwnScale(true);
    entry.TextTransform = zv::RectTransform::Of(obj);
    entry.RawImage = obj.GetComponentInChildren<zv::Image>(true);
    return entry;
}

// Treats the pool as a ring but checks only the entry at the cursor. With three entries and the
// cursor at 1, a free entry 1 is returned and the cursor moves to 2; if it is busy, a fourth copy
// is made and returned while the cursor stays at 1. The pointer leads into the vector, so it holds
// only until the pool next grows. Without a template, or if the copy fails, the result is null.
CanvasText* TipManager::PickFrom(std::vector<CanvasText>& pool, int& cursor, const zv::Text* templ) {
    if (cursor >= static_cast<int>(pool.size())) cursor = 0;
    if (!pool.empty() && IsIdle(pool[static_cast<std::size_t>(cursor)]))
        return &pool[static_cast<std::size_t>(cursor++)];
    if (!templ) return nullptr;
    zv::GameObject* copy = zv::UiTree::Instantiate(templ->Owner(), &Owner().GetTransform());
    if (!copy) return nullptr;
    pool.push_back(MakeEntry(*copy));
    return &pool.back();
}

// Writes prefix and number into one member buffer, so no temporary string is built. "+" with 12
// gives "+12"; an empty prefix with -3 gives "-3", since the conversion writes the minus itself.
// The prefix is copied unchecked and must be short; callers here pass one character at most.
void TipManager::SetLabel(zv::Text& text, std::string_view prefix, int value) {
    char* out = m_Digits;
    for (char c : prefix)
        *out++ = c;
    auto result = std::to_chars(out, std::end(m_Digits), value);
    text.SetText(std::string_view(m_Digits, static_cast<std::size_t>(result.ptr - m_Digits)));
}

const std::string& TipManager::KillIconPath() {
    // The icon is loaded on first need and its path kept. While loading fails the path is empty,
    // and the next call tries again.
    if (!KillIcon) {
        KillIcon = ExtensionsStatic::GetAssestWithPath<zv::SpriteImage>(KILL_ICON_PATH, ".png", "KillIcon");
        m_KillIconPath = KillIcon ? KillIcon->Path() : std::string();
    }
    return m_KillIconPath;
}

// Reuses icons in the order Finish gave them back. The head index moves on instead of erasing from
// the front: with three icons queued, three calls take entries 0, 1 and 2, and then the list is
// cleared and the head returns to 0. A new icon is copied only when the queue yields none.
zv::Image* TipManager::TakeKillIcon(zv::Text& under) {
    zv::Image* icon = nullptr;
    // References to icons that no longer exist come back null and are passed over.
    while (m_KillIconHead < m_DamageKillIcon.size() && !icon)
        icon = m_DamageKillIcon[m_KillIconHead++].Get();
    if (m_KillIconHead >= m_DamageKillIcon.size()) {
        m_DamageKillIcon.clear();
        m_KillIconHead = 0;
    }
    if (icon) {
        icon->GetTransform().SetParent(&under.GetTransform(), false);
        // Finish made the icon fully transparent; white brings its alpha back to 1.
        icon->SetColor(WHITE);
        return icon;
    }
    const zv::Image* templ = DamageGoldKillIcon.Get();
    if (!templ) return nullptr;
    zv::GameObject* copy = zv::UiTree::Instantiate(templ->Owner(), &under.GetTransform());
    icon = copy ? copy->GetComponent<zv::Image>() : nullptr;
    if (icon) {
        const std::string& path = KillIconPath();
        // With no path the copy keeps the picture it got from the template.
        if (!path.empty()) icon->SetSprite(path);
    }
    return icon;
}

void TipManager::OnUnitTookDamage(Unit* unit, int value, zv::Vec3, float, bool is_crit, bool is_miss, bool,
                                  bool, float, HitType hitType) {
    if (m_CurrentNumberOfTexts > MAX_TEXTS || !unit) return;
    const zv::Vec2 pos = unit->Position();
    const RunData* run = ArenaHooks::Instance().PlayerRunOf(unit);
    const bool local = run && run->HasControl();
    // For the local player a value below 1 counts as a dodge, whatever the miss flag says. For a
    // player run without control the miss flag decides. A unit with no run never shows a dodge, so
    // a hit of 0 on it appears as a white "0".
    const bool dodge = local ? value < 1 : is_miss && run && !run->HasControl();
    if (dodge) {
        CanvasText* tip = PickFrom(m_DodgeTextPool, m_CurrentDodgeIndex, DodgeTemplate.Get());
        zv::Text* text = tip ? tip->Text.Get() : nullptr;
        if (!text) return;
        const auto* player = dynamic_cast<const PlayerController*>(unit);
        // Units that are not players count as facing right.
        const bool faceRight = !player || player->FaceRight;
        text->SetColor(WHITE);
        text->SetAlignment(faceRight ? zv::TextAnchor::MiddleLeft : zv::TextAnchor::MiddleRight);
        StartShow(*tip, pos, pos + zv::Vec2{0, RISE}, false, 0);
        return;
    }
    CanvasText* tip = PickFrom(m_DamageTextPool, m_CurrentDamageIndex, DamageTemplate.Get());
    zv::Text* text = tip ? tip->Text.Get() : nullptr;
    if (!text) return;
    // The local player's colour wins over the critical one, so a critical hit on them is still
    // red.
    text->SetColor(local ? RED : is_crit ? YELLOW : WHITE);
    SetLabel(*text, local ? "-" : "", value);
    if (hitType == HitType::GOLD_ON_CRIT_KILL) {
        zv::Image* icon = TakeKillIcon(*text);
        tip->KillIcon = icon;
        tip->CarriesKillIcon = icon != nullptr;
    } else {
        // Entries are reused, so an ordinary hit must not keep an icon reference from an earlier
        // show.
        tip->KillIcon.Reset();
        tip->CarriesKillIcon = false;
    }
    StartShow(*tip, pos, pos + zv::Vec2{0, RISE}, false, 0);
}

void TipManager::ShowTip(TipType tipType, int value, zv::Vec2 worldPos, PlayerController* player) {
    if (m_CurrentNumberOfTexts > MAX_TEXTS) return;
    switch (tipType) {
    case TipType::Harvest: {
        zv::Text* text = m_CoinTip.Text.Get();
        if (!text) return;
        AudioManager* audio = AudioManager::Instance();
        // 5 shows as a green "+5". From 0 down the text is red and carries only the number's own
        // sign: "0" or "-3".
        if (value >= 1) {
            if (audio) audio->Play2D(PosSounds, -0.03f, 0.2f, true);
            text->SetColor(GREEN);
            SetLabel(*text, "+", value);
        } else {
            if (audio) audio->Play2D(HarvestNegSounds, -0.08f, 0.2f, true);
            text->SetColor(RED);
            SetLabel(*text, "", value);
        }
        // Harvest is the one text that moves down from its starting point instead of up.
        StartShow(m_CoinTip, worldPos, worldPos - zv::Vec2{0, RISE}, true, 0);
        return;
    }
    case TipType::LevelUp: {
        zv::Text* text = m_LevelUpTip.Text.Get();
        if (!text) return;
        const bool faceRight = !player || player->FaceRight;
        text->SetAlignment(faceRight ? zv::TextAnchor::MiddleLeft : zv::TextAnchor::MiddleRight);
        StartShow(m_LevelUpTip, worldPos, worldPos + zv::Vec2{0, RISE}, false, 0);
        return;
    }
    case TipType::Health: {
        CanvasText* tip = PickFrom(m_HealthTextPool, m_CurrentHealthIndex, HealthTemplate.Get());
        zv::Text* text = tip ? tip->Text.Get() : nullptr;
        if (!text) return;
        text->SetColor(GREEN);
        SetLabel(*text, "+", value);
        StartShow(*tip, worldPos, worldPos + zv::Vec2{0, RISE}, false, 0);
        return;
    }
    default:
        return;
    }
}

void TipManager::ShowLevelUpTip() {
    PlayerReferences* refs = HudScene::Instance().References();
    // The player may not have existed when Start ran, so the reference is picked up here on first
    // need.
    if (!m_Player && refs) m_Player = refs;
    const PlayerReferences* player = m_Player.Get();
    if (!player) return;
    const zv::Vec3 p = player->GetTransform().Position();
    ShowTip(TipType::LevelUp, 0, {p.x, p.y}, refs ? refs->FirstPlayer.Get() : nullptr);
}

void TipManager::OnStatAdded(RunData* runData, std::string_view stat, int value) {
    if (value <= 0) return;
    const StatTipSpriteName* entry = nullptr;
    // The first matching entry wins. Stats without an entry or an icon, and gains in other
    // players' runs, end quietly at the check below.
    for (const StatTipSpriteName& s : StatTipSpriteNames)
        if (s.StatName == stat) {
            entry = &s;
            break;
        }
    if (!entry || entry->Icon.empty() || !runData || runData != LocalRun()) return;
    if (m_CurrentNumberOfTexts > MAX_TEXTS) return;
    if (!m_Player)
        if (PlayerReferences* refs = HudScene::Instance().References()) m_Player = refs;
    const PlayerReferences* player = m_Player.Get();
    if (!player) return;
    CanvasText* tip = PickFrom(m_PromotePool, m_CurrentPromoteIndex, Promote.Get());
    zv::Text* text = tip ? tip->Text.Get() : nullptr;
    if (!text) return;
    // Played only after a text was obtained, so there is no sound without a number to go with it.
    if (AudioManager* audio = AudioManager::Instance()) audio->Play2D(PosSounds, -0.03f, 0.2f, true);
    SetLabel(*text, "+", value);
    if (zv::Image* icon = tip->RawImage.Get()) icon->SetSprite(entry->Icon);
    const zv::Vec3 p = player->GetTransform().Position();
    // The path is fixed now, from the player's position at this moment; the text does not follow
    // the player during the delay.
    StartShow(*tip, {p.x, p.y}, zv::Vec2{p.x, p.y} + zv::Vec2{0, RISE}, true, STAT_DELAY_SECONDS);
}

// Puts a text into its first phase, either waiting or rising at once. The label, colour and icon
// must be set beforehand, as nothing here touches them.
void TipManager::StartShow(CanvasText& tip, zv::Vec2 from, zv::Vec2 to, bool plainExit, float delay) {
    // A single text shown again while it runs ends its last show here, so every start is
    // matched by exactly one end.
    if (tip.At != CanvasText::Phase::Idle) --m_CurrentNumberOfTexts;
    ++m_CurrentNumberOfTexts;
    tip.From = from;
    tip.To = to;
    tip.PlainExit = plainExit;
    tip.Elapsed = 0;
    tip.Delay = delay;
    if (delay > 0) {
        // The text stays at its old place until Step sees the delay pass; being no longer Idle, it
        // cannot be picked for another show meanwhile.
        tip.At = CanvasText::Phase::Waiting;
        return;
    }
    tip.At = CanvasText::Phase::Rising;
    // Growing from the present scale lets a restarted text carry on from its visible size instead
    // of snapping to zero.
    tip.ScaleFrom = tip.TextTransform ? tip.TextTransform->GetTransform().LocalScale() : HIDDEN_SCALE;
    SetPosition(tip, from);
}

// Prepares a path of offsets around the text's resting point, starting and ending at zero. Five
// moves give seven points, ShakeCount 7, and so six segments for Step to walk.
void TipManager::BeginShake(CanvasText& tip, float strength) {
    tip.At = CanvasText::Phase::Shaking;
    tip.Elapsed = 0;
    tip.ShakeBase = PositionOf(tip);
    tip.ShakeStrength = strength;
    // Clamped to at least one move, and to two fewer than the array holds, which leaves room for
    // the zero points at both ends.
    const int moves =
        std::clamp(static_cast<int>(std::lround(static_cast<float>(SHAKE_VIBRATO) * SHAKE_SECONDS)), 1,
                   static_cast<int>(tip.ShakePoints.size()) - 2);
    zv::Random& rng = zv::Random::Global();
    tip.ShakePoints[0] = {};
    float angle = rng.Range(0.0f, 360.0f);
    for (int i = 0; i < moves; ++i) {
        // About half a turn from the last direction, with some random spread, so that the text
        // swings from side to side.
        if (i > 0) angle += 180.0f + rng.Range(-SHAKE_RANDOMNESS, SHAKE_RANDOMNESS);
        // The swing dies down evenly: with four moves the strength is full, then 3/4, 1/2 and 1/4.
        const float s = strength * static_cast<float>(moves - i) / static_cast<float>(moves);
        const float a = angle * zv::DEG2RAD;
        tip.ShakePoints[static_cast<std::size_t>(i + 1)] = {std::cos(a) * s, std::sin(a) * s};
    }
    tip.ShakePoints[static_cast<std::size_t>(moves + 1)] = {};
    tip.ShakeCount = moves + 2;
}

// The only way back to Idle. The exact zero scale matters here, as IsIdle needs both the phase and
// that scale before the text can be picked again.
void TipManager::Finish(CanvasText& tip) {
    tip.At = CanvasText::Phase::Idle;
    SetScale(tip, HIDDEN_SCALE);
    --m_CurrentNumberOfTexts;
    // The flag makes sure an icon is queued once per show; it stays under this text, transparent,
    // until TakeKillIcon moves it to another.
    if (tip.CarriesKillIcon) {
        if (zv::Image* icon = tip.KillIcon.Get()) {
            icon->SetAlpha(0);
            m_DamageKillIcon.emplace_back(icon);
        }
        tip.KillIcon.Reset();
        tip.CarriesKillIcon = false;
    }
}

// Advances one text by a frame. Time left over at the end of a phase is carried into the next
// through the fallthroughs, so a long frame can pass several phases and the total length does not
// depend on the frame rate. If a frame ends 0.02 s after the rise, the shake starts at 0.02 s.
void TipManager::Step(CanvasText& tip, float dt) {
    using Phase = CanvasText::Phase;
    tip.Elapsed += dt;
    switch (tip.At) {
    case Phase::Idle:
        return;
    case Phase::Waiting:
        if (tip.Elapsed < tip.Delay) return;
        tip.Elapsed -= tip.Delay;
        tip.At = Phase::Rising;
        // Read only now, when the delay is over, so the growth starts from the scale the text
        // really has.
        tip.ScaleFrom = tip.TextTransform ? tip.TextTransform->GetTransform().LocalScale() : HIDDEN_SCALE;
        SetPosition(tip, tip.From);
        [[fallthrough]];
    case Phase::Rising: {
        const float t = std::min(tip.Elapsed / SHOW_SECONDS, 1.0f);
        const float e = zv::ApplyEase(zv::DEFAULT_EASE, t);
        SetScale(tip, tip.ScaleFrom + (SHOWN_SCALE - tip.ScaleFrom) * e);
        SetPosition(tip, tip.From + (tip.To - tip.From) * e);
        if (t < 1) return;
        // Saved before BeginShake, which sets Elapsed back to 0.
        const float over = tip.Elapsed - SHOW_SECONDS;
        if (!tip.PlainExit)
            if (zv::Image* icon = tip.CarriesKillIcon ? tip.KillIcon.Get() : tip.RawImage.Get())
                icon->GetTransform().SetLocalScale(zv::Vec3::One());
        BeginShake(tip, tip.PlainExit ? PLAIN_SHAKE_STRENGTH : SHAKE_STRENGTH);
        tip.Elapsed = over;
        [[fallthrough]];
    }
    case Phase::Shaking: {
        const float t = std::min(tip.Elapsed / SHAKE_SECONDS, 1.0f);
        // There are at least two segments, because BeginShake makes one move or more between the
        // two zero points.
        const int segments = tip.ShakeCount - 1;
        const float u = t * static_cast<float>(segments);
        // With six segments and t at 0.25, u is 1.5: segment 1, halfway along. At t = 1 u equals
        // 6, and the limit holds the index at 5 with f = 1, which lands exactly on the last point
        // instead of reading past it.
        const int i = std::min(static_cast<int>(u), segments - 1);
        const float f = u - static_cast<float>(i);
        const zv::Vec2 a = tip.ShakePoints[static_cast<std::size_t>(i)];
        const zv::Vec2 b = tip.ShakePoints[static_cast<std::size_t>(i + 1)];
        SetPosition(tip, tip.ShakeBase + a + (b - a) * f);
        if (t < 1) return;
        tip.Elapsed -= SHAKE_SECONDS;
        // The last offset is zero, so the text is back at its resting point before it shrinks
        // there.
        tip.At = Phase::Shrinking;
        tip.ScaleFrom = tip.TextTransform ? tip.TextTransform->GetTransform().LocalScale() : SHOWN_SCALE;
        [[fallthrough]];
    }
    case Phase::Shrinking: {
        const float t = std::min(tip.Elapsed / SHRINK_SECONDS, 1.0f);
        const float e = zv::ApplyEase(zv::DEFAULT_EASE, t);
        if (t < 1) {
            SetScale(tip, tip.ScaleFrom + (HIDDEN_SCALE - tip.ScaleFrom) * e);
            return;
        }
        // The final scale comes from Finish, not from the easing, whose result might miss an exact
        // zero.
        Finish(tip);
        return;
    }
    }
}

void TipManager::Update() {
    const float dt = zv::Time::DeltaTime();
    // With no time passing, the texts hold still. Waiting texts are counted as running, so a delay
    // keeps ticking even when nothing is visible yet.
    if (dt <= 0 || m_CurrentNumberOfTexts <= 0) return;
    // Step may add to the list of free icons but never to these four pools, so walking them by
    // reference is sound.
    for (auto* pool : {&m_DamageTextPool, &m_DodgeTextPool, &m_HealthTextPool, &m_PromotePool})
        for (CanvasText& tip : *pool)
            if (tip.At != CanvasText::Phase::Idle) Step(tip, dt);
    // The two single texts live outside the pools and need their own step.
    if (m_LevelUpTip.At != CanvasText::Phase::Idle) Step(m_LevelUpTip, dt);
    if (m_CoinTip.At != CanvasText::Phase::Idle) Step(m_CoinTip, dt);
}
