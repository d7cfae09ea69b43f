/*
 * Settles a finished run into pass experience and plays the result as a level bar. Enabling the
 * page first books the combat time into the save and works out the starting fill and the levels
 * gained. Start then draws the old state and scales the content in, after which GetEx fills the
 * bar level by level. The climb ends in ShowTip, which either puts up a message the player must
 * close or starts a timer that closes the page. The save is written before any animation, so the
 * animation only replays a result already booked.
 */
#include "game/ui/panels/UISettlement.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/assets/UiKinds.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/RawImage.h"
#include "engine/ui/widgets/Text.h"
#include "game/flow/match/GameManager.h"
#include "game/frame/SaveManager.h"
#include "game/rules/content/GameStoreData.h"

namespace {

using Json = zv::UiAssetContext::Json;

std::string LevelText(int level) {
    return "LV." + std::to_string(level);
}

void SetAlpha(zv::UiGraphic* graphic, float a) {
    if (graphic) graphic->SetAlpha(a);
}

// A missing rect still runs the callback, at once, so the steps chained behind the animation are
// not lost. The tween's accessors hold a Ref and check it on each use, as the rect can go away
// while the tween runs.
void ScaleTo(zv::RectTransform* rect, float to, float seconds, std::function<void()> done = {}) {
    if (!rect) {
        if (done) done();
        return;
    }
    zv::Ref<zv::RectTransform> weak(rect);
    zv::Tween t = zv::Tweens::Instance()
                      .Scale([weak] { return weak ? weak->Owner().GetTransform().LocalScale() : zv::Vec3{}; },
                             [weak](zv::Vec3 v) {
                                 if (zv::RectTransform* r = weak.Get())
                                     r->Owner().GetTransform().SetLocalScale(v);
                             },
                             to, seconds)
                      .SetOwner(rect);
    if (done) t.OnComplete(std::move(done));
}

} // namespace

void UISettlement::RegisterKind() {
    // Lets this be called more than once without registering the kind twice.
    if (zv::UiKinds::Has("UISettlement")) return;
    zv::UiKinds::Register("UISettlement", [](zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
        auto* s = o.AddComponent<UISettlement>();
        ctx.RefTo(f, "Content", s->Content);
        ctx.RefTo(f, "Background", s->Background);
        ctx.RefTo(f, "LvTextLeft", s->LvTextLeft);
        ctx.RefTo(f, "LvTextRight", s->LvTextRight);
        ctx.RefTo(f, "SliderValue", s->SliderValue);
        ctx.RefTo(f, "LevelUpTip", s->LevelUpTip);
        ctx.RefTo(f, "TipObject", s->TipObject);
        ctx.RefTo(f, "CloseButton", s->CloseButton);
        return true;
    });
}

void UISettlement::OnEnable() {
    zv::UiBehaviour::OnEnable();
    // Enabling the page again must not add the same combat time to the save a second time, nor
    // hook a second click handler to the button.
    if (m_Settled) return;
    m_Settled = true;
    zv::Ref<UISettlement> self(this);
    if (zv::Button* close = CloseButton.Get())
        close->OnClick.Add([self] {
            if (UISettlement* s = self.Get()) s->ClosePage();
        });
    ScoreSettle();
}

void UISettlement::Start() {
    zv::UiBehaviour::Start();
    SetAlpha(LevelUpTip.Get(), 0);
    SetAlpha(TipObject.Get(), 0);
    // Relies on ScoreSettle having set the maximum flag, the starting fill and the gain.
    ShowGoldSettle();
}

void UISettlement::OnDestroy() {
    zv::Timers::Instance().Cancel(m_CloseTimer);
    if (zv::Image* bar = SliderValue.Get()) zv::Tweens::Instance().KillAll(bar);
    zv::UiBehaviour::OnDestroy();
}

void UISettlement::ScoreSettle() {
    SaveManager* keeper = SaveManager::Instance();
    const GameStoreData* store = GameStoreData::Instance();
    // The level count is the number of items in the first pass; without store data it is 0, which
    // makes the pass show as finished.
    const int levels = store && !store->PassData.empty()
                           ? static_cast<int>(store->PassData.front().PassItemDatas.size())
                           : 0;
    m_LastLevel = levels;
    // Truncated once, so the levels and the experience kept agree and the progress into a level
    // is never negative.
    const int combat = static_cast<int>(GameManager::GameCombatTime);
    if (keeper) {
        PlayerSave& save = keeper->state;
        const float per = store && levels > 0 ? store->PassMaxEX / static_cast<float>(levels) : 0.0f;
        // A pass without experience per level has nothing to climb: it shows as finished.
        m_IsMaxLevel = save.PassLevel >= levels || per <= 0;
        if (!m_IsMaxLevel) {
            // Levels count from 1, so level L starts at per * (L - 1). With 100 per level, level
            // 3, 250 experience and 180 seconds of combat, 50 is already into the level and gained
            // is (180 + 50) / 100 = 2.3. The bar starts at 0.5, and the saved level rises by 2 to
            // 5.
            const float into =
                static_cast<float>(save.CurrentPassEx) - per * static_cast<float>(save.PassLevel - 1);
            const float gained = (static_cast<float>(combat) + into) / per;
            m_Level = save.PassLevel;
            m_LevelAdd = gained;
            m_ExSliderValue = into / per;
            save.PassLevel += static_cast<int>(gained);
        }
        // Comes after the block above, which needs the experience from before this run. It is
        // added at the maximum level too.
        save.CurrentPassEx += combat;
        keeper->Save();
    } else {
        m_IsMaxLevel = true;
    }
    if (zv::RectTransform* content = Content.Get()) content->Owner().GetTransform().SetLocalScale({0, 0, 0});
    // The message and its button stay out of reach until ShowTip(true) brings them in.
    if (zv::RectTransform* bg = Background.Get()) bg->SetAnchoredPosition(HIDDEN_POSITION);
    if (zv::Button* close = CloseButton.Get()) close->SetInteractable(false);
}

void UISettlement::ShowLevels() {
    if (zv::Text* t = LvTextLeft.Get()) t->SetText(LevelText(m_Level));
    if (zv::Text* t = LvTextRight.Get()) t->SetText(LevelText(m_Level + 1));
}

void UISettlement::ShowMaxLevel() {
    if (zv::Text* t = LvTextLeft.Get()) t->SetText("LV.Max");
    if (zv::Text* t = LvTextRight.Get()) t->SetText("LV.Max");
    if (zv::Image* bar = SliderValue.Get()) {
        bar->SetFillAmount(1);
        bar->SetColor(MAX_COLOR);
    }
}

// At the maximum level there is no climb to play, so once the content is in, the page goes
// straight to the timed close.
void UISettlement::ShowGoldSettle() {
    if (m_IsMaxLevel) {
        ShowMaxLevel();
    } else {
        if (zv::Image* bar = SliderValue.Get()) bar->SetFillAmount(m_ExSliderValue);
        ShowLevels();
    }
    zv::Ref<UISettlement> self(this);
    ScaleTo(Content.Get(), 1, SHOW_SECONDS, [self] {
        UISettlement* s = self.Get();
        if (!s) return;
        if (s->m_IsMaxLevel)
            s->ShowTip(false);
        else
            s->GetEx(s->m_LevelAdd);
    });
}

// The value counts from the start of the level on display, and each completed pass takes one whole
// level off it. From 0.5 with 2.3, the bar runs to 2.3, then from 0 to 1.3, then from 0 to 0.3,
// raising the shown level twice. Exactly 1 counts as a full level and is followed by a pass to 0.
void UISettlement::GetEx(float fillValue) {
    zv::Image* bar = SliderValue.Get();
    if (!bar) return;
    zv::Tweens& tweens = zv::Tweens::Instance();
    tweens.KillAll(bar);
    // A bar left full by the previous pass starts the next level empty; a partly filled one goes
    // on from where it stands.
    if (bar->FillAmount() >= 1) bar->SetFillAmount(0);
    zv::Ref<zv::Image> weak(bar);
    zv::Ref<UISettlement> self(this);
    // The tween runs to the value itself: past a whole level the bar simply shows full.
    tweens
        .FromTo<float>(
            [weak](float v) {
                if (zv::Image* b = weak.Get()) b->SetFillAmount(v);
            },
            bar->FillAmount(), fillValue, FILL_SECONDS)
        .SetOwner(bar)
        .OnComplete([self, fillValue] {
            UISettlement* s = self.Get();
            if (!s) return;
            zv::RawImage* mark = s->LevelUpTip.Get();
            if (fillValue < 1) {
                // The mark's alpha doubles as the record of a level gained: Start clears it and
                // the step below sets it to 1. Only then does the message appear.
                s->ShowTip(mark && mark->Alpha() >= 1);
                return;
            }
            if (mark) mark->SetColor({1, 1, 1, 1});
            ++s->m_Level;
            // The last level reached ends the climb: there is no level past it to show, only the
            // finished pass (experience beyond it is still kept).
            if (s->m_Level >= s->m_LastLevel) {
                s->ShowMaxLevel();
                s->ShowTip(true);
                return;
            }
            s->ShowLevels();
            s->GetEx(fillValue - 1);
        });
}

// With true the page waits for the player's click; with false the button stays disabled and the
// timer does the closing.
void UISettlement::ShowTip(bool show) {
    if (show) {
        if (zv::Text* tip = TipObject.Get()) tip->SetColor(TIP_COLOR);
        if (zv::RectTransform* bg = Background.Get()) bg->SetAnchoredPosition({0, 0});
        if (zv::Button* close = CloseButton.Get()) close->SetInteractable(true);
        return;
    }
    zv::Ref<UISettlement> self(this);
    m_CloseTimer = zv::Timers::Instance().After(
        AUTO_CLOSE_SECONDS,
        [self] {
            if (UISettlement* s = self.Get()) s->ClosePage();
        },
        this);
}

// Shared by the button and the timer. It shrinks the content and moves the message away but leaves
// the object itself in place.
void UISettlement::ClosePage() {
    ScaleTo(Content.Get(), 0, CLOSE_SECONDS);
    if (zv::RectTransform* bg = Background.Get()) bg->SetAnchoredPosition(HIDDEN_POSITION);
    if (zv::Button* close = CloseButton.Get()) close->SetInteractable(false);
}

bool UISettlement::IsMessageShown() const {
    const zv::RectTransform* bg = Background.Get();
    // Exact comparison works because ShowTip sets this position directly, with no tween that could
    // stop near it.
    return bg && bg->AnchoredPosition() == zv::Vec2{0, 0};
}

zv::UiBehaviour* UISettlement::CloneTo(zv::GameObject& dst) const {
    return CloneAs<UISettlement>(dst);
}

void UISettlement::CopySettings(const zv::UiBehaviour& from) {
    zv::UiBehaviour::CopySettings(from);
    static_cast<UISettlementSettings&>(*this) = static_cast<const UISettlement&>(from);
}

bool UISettlement::SameSettings(const zv::UiBehaviour& other) const {
    if (!zv::UiBehaviour::SameSettings(other)) return false;
    const UISettlementSettings& mine = *this;
    return mine == static_cast<const UISettlement&>(other);
}

// Each reference in the settings needs its line here, or the clone would go on driving the source
// page's objects.
void UISettlement::RemapClone(const zv::UiCloneMap& map) {
    Content = map.Map(Content);
    Background = map.Map(Background);
    LvTextLeft = map.Map(LvTextLeft);
    LvTextRight = map.Map(LvTextRight);
    SliderValue = map.Map(SliderValue);
    LevelUpTip = map.Map(LevelUpTip);
    TipObject = map.Map(TipObject);
    CloseButton = map.Map(CloseButton);
}
