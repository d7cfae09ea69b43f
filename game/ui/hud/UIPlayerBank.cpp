/*
 * Shows the local player's gold, level, experience, bonus gold and health. Start fills the display
 * from the current run; after that gold, level and experience follow events, while health arrives
 * through the callbacks that ForPlayer hands out. A gold change also enlarges its counter, which
 * Update shrinks back over the following frames. The counter's object is cached in Start, and
 * until then the pop and GetAssetsWorldPos have nothing to work on.
 */
#include "game/ui/hud/UIPlayerBank.h"

#include <charconv>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Text.h"
#include "game/arena/camera/DamageVignette.h"
#include "game/frame/EventHelper.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"
#include "game/ui/hud/HudScene.h"

namespace {

zv::Ref<UIPlayerBank> s_Current;

// Looked up at each use instead of being kept, so callers see the current run. Null when there is
// no local player or the player has no run.
RunData* LocalRun() {
    UserInfo* me = PlayerManager::Instance()->GetMyPlayer();
    return me && me->RunData ? me->RunData.get() : nullptr;
}

void SetAlpha(const zv::Ref<zv::CanvasGroup>& group, float value) {
    if (zv::CanvasGroup* g = group.Get()) g->SetAlpha(value);
}

} // namespace

zv::Transform* UIPlayerBank::MaterialTransform() const {
    zv::GameObject* counter = m_MaterialCachedTrans.Get();
    return counter ? &counter->GetTransform() : nullptr;
}

UIPlayerBank* UIPlayerBank::Current() {
    return s_Current.Get();
}

void UIPlayerBank::Awake() {
    UIMenuBase::Awake();
    s_Current = this;
    HudScene::InstallHooks();
}

void UIPlayerBank::Start() {
    // Health and level stay hidden until a later call raises their alpha.
    SetHealthAndExSlderState(0);
    SetAlpha(BonusGoldCanvas, 0);
    // The leading :: is needed because the member of the same name hides the type inside this
    // class.
    if (::DamageVignette* vignette = DamageVignette.Get()) {
        // An image that is already set is kept; the scene's own only fills the gap.
        if (!vignette->Vignette()) vignette->SetVignette(HudScene::Instance().ScreenVignette());
        vignette->UpdateFromHp(1, 1);
    }
    RunData* run = LocalRun();
    if (zv::Text* materials = MaterialsValue.Get()) {
        // Written directly and not through UpdateHaveCoins, so the opening amount doesn't pop the
        // counter.
        SetNumber(materials, run ? run->Gold : 0);
        m_MaterialCachedTrans = &materials->Owner();
    }
    if (run) {
        UpdateXPSlider(run->CurrentXp, static_cast<float>(run->GetNextLevelXPNeeded()));
        UpdateLevel();
        UpdateNoPickCoins(run->BonusGold);
    }
    // The three handlers capture this, so OnDestroy has to remove each of them.
    m_GoldSub = EventHelper::onGoldChanged.Add([this](int gold) { UpdateHaveCoins(gold); });
    m_LevelSub = EventHelper::onPlayerLevelUp.Add([this] { UpdateLevel(); });
    m_XpSub = EventHelper::onXPAdded.Add([this](float cur, float next) { UpdateXPSlider(cur, next); });
}

void UIPlayerBank::OnDestroy() {
    EventHelper::onGoldChanged.Remove(m_GoldSub);
    EventHelper::onPlayerLevelUp.Remove(m_LevelSub);
    EventHelper::onXPAdded.Remove(m_XpSub);
    if (s_Current.Get() == this) s_Current.Reset();
}

void UIPlayerBank::Update() {
    zv::Transform* counter = MaterialTransform();
    if (!counter) return;
    const float x = counter->LocalScale().x;
    if (x <= 1) return;
    // Shrinks by one unit of scale per second: from 1.5 it takes about half a second. Reading x is
    // enough, as the pop sets the three axes alike.
    const float s = x - zv::Time::DeltaTime();
    counter->SetLocalScale({s, s, s});
}

void UIPlayerBank::SetNumber(zv::Text* text, int value) {
    if (!text) return;
    // The longest 32-bit int, -2147483648, takes 11 characters, so the conversion always fits.
    // Nothing terminates the digits; the view's length does that job.
    char digits[16];
    auto r = std::to_chars(digits, digits + sizeof digits, value);
    text->SetText(std::string_view(digits, static_cast<std::size_t>(r.ptr - digits)));
}

void UIPlayerBank::UpdateHaveCoins(int gold) {
    SetNumber(MaterialsValue.Get(), gold);
    if (zv::Transform* counter = MaterialTransform())
        counter->SetLocalScale({POP_SCALE, POP_SCALE, POP_SCALE});
}

void UIPlayerBank::UpdateXPSlider(float cur_xp, float nex_xp) {
    zv::Image* bar = LevelSlider.Get();
    if (!bar) return;
    // 30 of 40 fills 0.75 of the bar. Float division by zero doesn't trap, but 0 over 0 gives NaN,
    // which is caught before it reaches the image.
    const float fill = cur_xp / nex_xp;
    // No need left to speak of reads as full; a 0 over 0 as empty.
    bar->SetFillAmount(std::isnan(fill) ? 0.0f : fill);
}

void UIPlayerBank::UpdateLevel() {
    zv::Text* label = LevelText.Get();
    RunData* run = LocalRun();
    if (!label || !run) return;
    char text[24] = "LV.";
    // The digits start right behind the three letters of the prefix, so level 12 reads LV.12.
    auto r = std::to_chars(text + 3, text + sizeof text, run->CurrentLevel);
    label->SetText(std::string_view(text, static_cast<std::size_t>(r.ptr - text)));
}

void UIPlayerBank::UpdateNoPickCoins(int value) {
    SetNumber(BonusGoldLabel.Get(), value);
    // Zero or less hides the whole group, label included.
    SetAlpha(BonusGoldCanvas, value > 0 ? 1.0f : 0.0f);
}

// Shares the health and level groups with SetHealthAndExSlderState, so for those two the last call
// wins; PlayerInfor changes only here.
void UIPlayerBank::SetPlayerPageState(float value) {
    SetAlpha(PlayerInfor, value);
    SetAlpha(HealthCanvas, value);
    SetAlpha(LevelCanvas, value);
}

void UIPlayerBank::SetHealthAndExSlderState(float value) {
    SetAlpha(HealthCanvas, value);
    SetAlpha(LevelCanvas, value);
}

// Finds the arena point that lies under the gold counter, going from the counter's window position
// through the HUD scene's camera. Without a counter, its rectangle or a camera the result is a
// zero vector, which callers can't tell from the world's origin.
zv::Vec2 UIPlayerBank::GetAssetsWorldPos() const {
    const zv::Transform* counter = MaterialTransform();
    const zv::RectTransform* rect = counter ? zv::RectTransform::Of(counter->Owner()) : nullptr;
    const zv::Camera2D* camera = HudScene::Instance().Camera();
    if (!rect || !camera) return {};
    const zv::UiCanvas* canvas = rect->Canvas();
    const float pixelsPerUnit = canvas ? canvas->ScaleFactor() : 1.0f;
    zv::Vec2 screen = rect->ScreenPosition();
    // ASSETS_DROP is in canvas units: at a scale factor of 2, a drop of 10 would be 20 window
    // pixels.
    screen.y += ASSETS_DROP * pixelsPerUnit; // window pixels grow downwards
    const zv::Vec2 size = zv::UiSystem::ScreenSize();
    return camera->ScreenToWorld(screen, zv::Rect{0, 0, size.x, size.y});
}

// The callbacks hold a Ref and not this, and look up the bank and its widget on each call. A
// player that outlives the HUD can therefore go on calling them, to no effect.
PlayerBank UIPlayerBank::ForPlayer() {
    zv::Ref<UIPlayerBank> self(this);
    PlayerBank bank;
    bank.DamageVignette = [self](float hp, float max_hp) {
        if (UIPlayerBank* b = self.Get())
            if (::DamageVignette* v = b->DamageVignette.Get()) v->UpdateFromHp(hp, max_hp);
    };
    bank.HealthSlider = [self](float fill) {
        if (UIPlayerBank* b = self.Get())
            if (zv::Image* bar = b->HealthSlider.Get()) bar->SetFillAmount(fill);
    };
    bank.HealthValue = [self](std::string_view text) {
        if (UIPlayerBank* b = self.Get())
            if (zv::Text* label = b->HealthValue.Get()) label->SetText(text);
    };
    return bank;
}
