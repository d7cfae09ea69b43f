/*
 * Runs the diamond reward between runs: collected diamonds fill a bar, and a full bar opens a
 * panel offering them plainly or multiplied for an advert. InstallFlow chains the screen into the
 * flow hooks, which reach it through Current. ShowLottery grows the panel, StartSweep moves a
 * cursor across the multiplier bands, and either button leads to GetReward, which pays once per
 * showing. Every path, a bar not yet full included, ends in EnterRest, which opens the rest phase.
 * Tween and timer callbacks hold references they check on each call, since their targets may be
 * gone by then.
 */
#include "game/ui/hub/UIGameReward.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/content/ContentHandle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/assets/UiBinder.h"
#include "engine/ui/assets/UiKinds.h"
#include "engine/ui/effects/UiShadow.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Text.h"
#include "game/ads/AdMgrHelper.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/npc/RestPhase.h"
#include "game/flow/service/MainService.h"
#include "game/frame/SaveManager.h"
#include "game/ui/UISFX.h"
#include "game/ui/hub/UIWarehouse.h"
#include "game/ui/hud/UIPlayerBank.h"
#include "game/ui/menus/UIManagers.h"

namespace {

using Json = zv::UiAssetContext::Json;

zv::Ref<UIGameReward> s_Current;
bool s_Installed = false;

// The screen loads alongside the screens before it (so the run does not start later for it)
// and joins the overlays after them, over the HUD.
zv::Routine SpawnChain(std::function<zv::Routine(MainService&)> others, MainService& service) {
    UIManagers* manager = UIManagers::Instance();
    if (!manager) {
        if (others) co_await others(service);
        co_return;
    }
    // Held jointly by the coroutine and the load callback, so the callback has a valid place to
    // write whenever it runs.
    auto loaded = std::make_shared<zv::Ref<UIGameReward>>();
    zv::ContentHandle load =
        manager->Load<UIGameReward>(UIMenuBase::MenuType::UIGameReward, [loaded](UIGameReward* reward) {
            *loaded = zv::Ref<UIGameReward>(reward);
        });
    if (others) co_await others(service);
    // The load started before the other screens were awaited, so this waits only for what is left
    // of it.
    co_await load;
    // The manager is looked up again because it may have gone away during the waits.
    if (UIGameReward* reward = loaded->Get())
        if (UIManagers* m = UIManagers::Instance()) m->AddOverlayMenu(reward);
}

void SetShown(zv::GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

void SetRaycast(zv::Image* image, bool on) {
    if (image) image->SetRaycastTarget(on);
}

void SetScale(zv::RectTransform* rect, float s) {
    if (rect) rect->Owner().GetTransform().SetLocalScale({s, s, 1});
}

} // namespace

void UIGameReward::RegisterKind() {
    if (zv::UiKinds::Has("UIGameReward")) return;
    zv::UiKinds::Register("UIGameReward", [](zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
        auto* screen = o.AddComponent<UIGameReward>();
        if (!screen->ReadMenuID("UIGameReward", MenuType::UIGameReward, f, ctx)) return false;
        ctx.Read(f, "CursorSpeed", screen->CursorSpeed);
        ctx.Read(f, "NoThanksDelayShowTime", screen->NoThanksDelayShowTime);
        // StartSweep passes this as the duration of one crossing, so it has to be positive, and a
        // larger value makes the cursor slower.
        if (screen->CursorSpeed <= 0) {
            ctx.Error("UIGameReward: CursorSpeed should be above 0");
            return false;
        }
        if (auto it = f.find("CoinClips"); it != f.end()) {
            if (!it->is_array()) {
                ctx.Error("UIGameReward: CoinClips should be a list of clip paths");
                return false;
            }
            // Entries that are not strings and clips that fail to load are skipped, so the list
            // can end up shorter or empty; ShowLottery then plays no coin sound.
            for (const Json& path : *it)
                if (path.is_string())
                    if (auto clip = zv::AudioClip::Load(path.get<std::string>()))
                        screen->CoinClips.push_back(std::move(clip));
        }
        return true;
    });
}

void UIGameReward::InstallFlow() {
    FlowHooks& flow = FlowHooks::Instance();
    // Once per process, and again after the slots were dropped (tests).
    if (s_Installed && flow.UpdateRewardSlider) return;
    // Installing twice over live hooks would chain the screen behind itself, and UpdateSlider
    // would then add each batch of diamonds twice.
    s_Installed = true;
    // The capture takes the earlier function out of the slot before the slot is overwritten, so
    // hooks installed before this one keep running.
    flow.SpawnUI = [others = std::move(flow.SpawnUI)](MainService& service) {
        // Passed by value, so the coroutine keeps its own copy across suspensions and does not
        // depend on this lambda staying alive.
        return SpawnChain(others, service);
    };
    flow.ShowRewardBar = [others = std::move(flow.ShowRewardBar)] {
        if (UIGameReward* reward = Current()) reward->ShowRewardBar();
        if (others) others();
    };
    flow.UpdateRewardSlider = [others = std::move(flow.UpdateRewardSlider)](int diamonds) {
        if (UIGameReward* reward = Current()) reward->UpdateSlider(diamonds);
        if (others) others(diamonds);
    };
    // A rest phase someone else opens (a test's script) stays theirs; without the screen the
    // run flow's own opening stands.
    if (!flow.OpenRestPhase)
        flow.OpenRestPhase = [] {
            if (UIGameReward* reward = Current())
                reward->ShowLottery();
            else
                RestPhase::Open();
        };
}

UIGameReward* UIGameReward::Current() {
    return s_Current.Get();
}

void UIGameReward::Setup() {
    UIMenuBase::Setup();
    zv::GameObject *bar = nullptr, *noThanks = nullptr;
    zv::Image *fill = nullptr, *background = nullptr;
    zv::RectTransform *lottery = nullptr, *tip = nullptr, *cursor = nullptr;
    zv::Text *tipValue = nullptr, *reward = nullptr, *rewardAdd = nullptr;
    zv::UiShadow* shadow = nullptr;
    zv::Button *watch = nullptr, *decline = nullptr;
    zv::UiBinder b(Owner(), "UIGameReward");
    // Some paths are bound twice for different parts: Bar/Fill gives the image and its shadow,
    // Lottery/NoThanks the object to show or hide and the button to click.
    b.Bind("Bar", bar)
        .Bind("Bar/Fill", fill)
        .Bind("Bar/Fill", shadow)
        .Bind("LotteryBG", background)
        .Bind("Lottery", lottery)
        .Bind("Lottery/Reward", reward)
        .Bind("Lottery/Cursor", cursor)
        .Bind("Lottery/RewardAdd", rewardAdd)
        .Bind("Lottery/Watch", watch)
        .Bind("Lottery/NoThanks", noThanks)
        .Bind("Lottery/NoThanks", decline)
        .Bind("Lottery/Tip", tip)
        .Bind("Lottery/Tip/Value", tipValue);
    Slider = zv::Ref<zv::GameObject>(bar);
    SliderImage = fill;
    ShadowEffect = shadow;
    LotteryBG = background;
    Lottery = lottery;
    RewardText = reward;
    Cursor = cursor;
    RewardAddText = rewardAdd;
    NoThanks = zv::Ref<zv::GameObject>(noThanks);
    Tip = tip;
    TipDiamondValue = tipValue;
    zv::Ref<UIGameReward> self(this);
    if (watch)
        watch->OnClick.Add([self] {
            if (UIGameReward* r = self.Get()) r->LookAD();
        });
    if (decline)
        decline->OnClick.Add([self] {
            if (UIGameReward* r = self.Get()) r->GetReward(false);
        });
    // From here on the flow hooks find this screen; OnDestroy takes it out again.
    s_Current = self;
}

void UIGameReward::Start() {
    UIMenuBase::Start();
    SetShown(Slider.Get(), false);
    // The panel is hidden by a scale of 0 rather than deactivated, and ScalePanel later grows it
    // from there.
    SetScale(Lottery.Get(), 0);
    SetRaycast(LotteryBG.Get(), false);
    if (zv::UiShadow* shadow = ShadowEffect.Get()) shadow->SetEffectDistance({0, 0});
    SetShown(NoThanks.Get(), false);
    // Diamonds already in the save count from the start. The cast keeps the division in floating
    // point, so a partly filled bar is not cut to 0.
    SetFill(static_cast<float>(Collected()) / MAXDIAMOND);
}

void UIGameReward::OnDestroy() {
    zv::Tweens& tweens = zv::Tweens::Instance();
    tweens.Kill(m_CursorTween);
    tweens.Kill(m_Tweener);
    // Covers what has no stored handle, such as the panel scaling, the bar emptying and the delay
    // after a payout.
    tweens.KillAll(this);
    zv::Timers::Instance().CancelAll(this);
    // Cleared only while it still names this screen, so a newer one that has taken the place stays
    // current.
    if (s_Current.Get() == this) s_Current = {};
    UIMenuBase::OnDestroy();
}

int UIGameReward::Collected() const {
    const SaveManager* save = SaveManager::Instance();
    // Without a save manager the count is 0, so ShowLottery goes straight to the rest phase.
    return save ? save->state.DiamondCollect : 0;
}

void UIGameReward::SetFill(float amount) {
    if (zv::Image* fill = SliderImage.Get()) fill->SetFillAmount(amount);
}

void UIGameReward::ShowRewardBar() {
    SetShown(Slider.Get(), true);
}

void UIGameReward::UpdateSlider(int value) {
    SaveManager* save = SaveManager::Instance();
    if (!save) return;
    // The count is not capped at MAXDIAMOND: what comes in beyond a full bar is kept and paid out
    // with the rest.
    save->state.DiamondCollect += value;
    const float fill = static_cast<float>(save->state.DiamondCollect) / MAXDIAMOND;
    SetFill(fill);
    save->Save();
    // The flag lets the pulse start once per full bar, though this runs again for every further
    // pickup.
    if (fill < 1 || m_IsOverFlow) return;
    m_IsOverFlow = true;
    zv::UiShadow* shadow = ShadowEffect.Get();
    if (!shadow) return;
    zv::Ref<zv::UiShadow> weak(shadow);
    // Loops without end until KillPulse or OnDestroy; the kill handler puts the shadow back to
    // zero so it does not freeze partway.
    m_Tweener = zv::Tweens::Instance()
                    .FromTo<zv::Vec2>(
                        [weak](zv::Vec2 v) {
                            if (zv::UiShadow* s = weak.Get()) s->SetEffectDistance(v);
                        },
                        {0, 0}, PULSE_DISTANCE, PULSE_SECONDS)
                    .SetLoops(-1, zv::LoopType::Yoyo)
                    .SetOwner(this)
                    .OnKill([weak] {
                        if (zv::UiShadow* s = weak.Get()) s->SetEffectDistance({0, 0});
                    });
}

void UIGameReward::KillPulse() {
    zv::Tweens::Instance().Kill(m_Tweener);
    m_Tweener = {};
    // Lets the next full bar start its pulse again.
    m_IsOverFlow = false;
}

void UIGameReward::ScalePanel(zv::RectTransform* panel, float to, std::function<void()> done) {
    // A missing panel still runs `done` at once; otherwise the flow would stop here and the rest
    // phase would not open.
    if (!panel) {
        if (done) done();
        return;
    }
    zv::Ref<zv::RectTransform> weak(panel);
    zv::Tween t = zv::Tweens::Instance()
                      .Scale([weak] { return weak ? weak->Owner().GetTransform().LocalScale() : zv::Vec3{}; },
                             [weak](zv::Vec3 v) {
                                 if (zv::RectTransform* r = weak.Get())
                                     r->Owner().GetTransform().SetLocalScale(v);
                             },
                             zv::Vec3{to, to, 1}, PANEL_SECONDS)
                      .SetOwner(this);
    if (done) t.OnComplete(std::move(done));
}

void UIGameReward::ShowLottery() {
    // An advert payout leaves the tip at full size, so it is folded away before the panel shows
    // again.
    SetScale(Tip.Get(), 0);
    SetRaycast(LotteryBG.Get(), true);
    const float fill = static_cast<float>(Collected()) / MAXDIAMOND;
    if (fill < 1) {
        EnterRest();
        return;
    }
    if (zv::RectTransform* cursor = Cursor.Get()) cursor->SetAnchoredPosition(CURSOR_START);
    m_GotReward = false;
    // The plain amount stands until the cursor tween is killed, so an advert chosen before the
    // sweep begins pays it once, unmultiplied.
    m_Reward = Collected();
    if (!CoinClips.empty())
        if (UISFX* sfx = UISFX::Instance()) {
            const int pick = zv::Random::Global().Range(0, static_cast<int>(CoinClips.size()));
            sfx->PlayrAudio(UISFXType::Other, CoinClips[static_cast<std::size_t>(pick)]);
        }
    if (zv::Text* t = RewardText.Get()) t->SetText("X" + std::to_string(m_Reward));
    zv::Ref<UIGameReward> self(this);
    // The cursor starts only after the panel has reached full size.
    ScalePanel(Lottery.Get(), 1, [self] {
        if (UIGameReward* r = self.Get()) r->StartSweep();
    });
}

void UIGameReward::StartSweep() {
    zv::Ref<UIGameReward> self(this);
    // The handle is kept so that GetReward can cancel the delay if a choice comes first.
    m_NoThanksTimer = zv::Timers::Instance().After(
        NoThanksDelayShowTime,
        [self] {
            if (UIGameReward* r = self.Get()) SetShown(r->NoThanks.Get(), true);
        },
        this);
    zv::RectTransform* cursor = Cursor.Get();
    if (!cursor) return;
    zv::Ref<zv::RectTransform> weak(cursor);
    // Runs from the cursor's current x to the mirrored point and back without end. Linear easing
    // keeps the speed even, so no band is held longer for its place in the sweep.
    m_CursorTween = zv::Tweens::Instance()
                        .To<float>([weak] { return weak ? weak->AnchoredPosition().x : 0.0f; },
                                   [weak](float x) {
                                       if (zv::RectTransform* c = weak.Get())
                                           c->SetAnchoredPosition({x, c->AnchoredPosition().y});
                                   },
                                   -CURSOR_START.x, CursorSpeed)
                        .SetEase(zv::Ease::Linear)
                        .SetLoops(-1, zv::LoopType::Yoyo)
                        .SetOwner(this)
                        .OnUpdate([self, weak](float) {
                            // Only the label matters while the cursor moves, so the returned
                            // multiplier is dropped.
                            UIGameReward* r = self.Get();
                            if (r && weak) r->UpdateMultiply(weak->AnchoredPosition().x);
                        })
                        .OnKill([self, weak] {
                            // The kill settles the reward: 30 collected diamonds under the band of
                            // 5 give 150. It reads the collected count, so it has to happen before
                            // GetReward sets that to 0.
                            UIGameReward* r = self.Get();
                            if (r && weak)
                                r->m_Reward = r->UpdateMultiply(weak->AnchoredPosition().x) * r->Collected();
                        });
}

// False while the panel is still growing and again once either choice has stopped the cursor.
bool UIGameReward::IsSweeping() const {
    return zv::Tweens::Instance().IsActive(m_CursorTween);
}

int UIGameReward::UpdateMultiply(float x) {
    // The bands are symmetric about x = 0, and their limits shrink from index 0 to 3. With limits
    // of, say, 400, 300, 200 and 100, an x of -150 misses the innermost band and gives 4.
    const float at = std::fabs(x);
    // Read from the innermost band out; the very ends of the sweep still count in the outer band.
    int multiply = 0;
    if (at < m_MultiplyRange[3])
        multiply = 5;
    else if (at < m_MultiplyRange[2])
        multiply = 4;
    else if (at < m_MultiplyRange[1])
        multiply = 3;
    else if (at <= m_MultiplyRange[0])
        multiply = 2;
    // Outside all bands the result is 0 and the label keeps its last amount.
    if (multiply > 0)
        if (zv::Text* t = RewardAddText.Get()) t->SetText("X" + std::to_string(multiply * Collected()));
    return multiply;
}

void UIGameReward::LookAD() {
    // The flag is set in GetReward and not here, so NoThanks still works if no advert follows;
    // should both report, the first one pays.
    if (m_GotReward) return;
    // Stopping the cursor fixes the amount under it.
    zv::Tweens::Instance().Kill(m_CursorTween);
    zv::Ref<UIGameReward> self(this);
    AdMgrHelper::ShowAD(REWARDED_ADVERT, [self] {
        if (UIGameReward* r = self.Get()) r->GetReward(true);
    });
}

void UIGameReward::GetReward(bool isMultiply) {
    if (m_GotReward) return;
    // Set before anything is paid, so a second click or a late advert callback returns above.
    m_GotReward = true;
    if (UISFX* sfx = UISFX::Instance()) sfx->PlayrAudio(UISFXType::Click, nullptr);
    // Only a watched advert pays the multiplied amount; declining pays what was collected, also
    // once the advert button stopped the cursor and no advert followed.
    const int pay = isMultiply ? m_Reward : Collected();
    SaveManager* save = SaveManager::Instance();
    if (save) save->state.DiamondNumber += pay;
    zv::Ref<UIGameReward> self(this);
    if (isMultiply) {
        if (zv::Text* t = TipDiamondValue.Get()) t->SetText("X" + std::to_string(pay));
        ScalePanel(Tip.Get(), 1, {});
        // Holds the panel so the tip can be read, then shrinks it and enters the rest phase once
        // it is gone. The owner passed at the end lets OnDestroy cancel the wait.
        zv::Timers::Instance().After(
            PAYOUT_HOLD_SECONDS,
            [self] {
                UIGameReward* r = self.Get();
                if (!r) return;
                SetRaycast(r->LotteryBG.Get(), false);
                r->ScalePanel(r->Lottery.Get(), 0, [self] {
                    if (UIGameReward* again = self.Get()) again->EnterRest();
                });
            },
            this);
    } else {
        // The sweep loops forever, so declining has to stop it. The kill rewrites m_Reward, but
        // the payout was already fixed above.
        zv::Tweens::Instance().Kill(m_CursorTween);
        ScalePanel(Lottery.Get(), 0, [self] {
            if (UIGameReward* r = self.Get()) r->EnterRest();
        });
    }
    // A choice made before the delay ran out would otherwise bring NoThanks up later, perhaps
    // after EnterRest has hidden it.
    zv::Timers::Instance().Cancel(m_NoThanksTimer);
    if (save) {
        // The payout and this reset go into one save, so the stored state does not hold the same
        // diamonds in both counts.
        save->state.DiamondCollect = 0;
        save->Save();
    }
    KillPulse();
    // The bar drains from its present fill instead of jumping to 0; the saved count is already 0
    // by then.
    if (zv::Image* fill = SliderImage.Get()) {
        zv::Ref<zv::Image> weak(fill);
        zv::Tweens::Instance()
            .Fill([weak] { return weak ? weak->FillAmount() : 0.0f; },
                  [weak](float v) {
                      if (zv::Image* i = weak.Get()) i->SetFillAmount(v);
                  },
                  0, BAR_EMPTY_SECONDS)
            .SetOwner(this);
    }
}

// Puts the screen back to its idle look before handing over. It also runs when no panel was
// opened, so each step has to hold for a screen that is already hidden.
void UIGameReward::EnterRest() {
    SetShown(Slider.Get(), false);
    SetRaycast(LotteryBG.Get(), false);
    SetShown(NoThanks.Get(), false);
    if (UIPlayerBank* bank = UIPlayerBank::Current()) bank->SetHealthAndExSlderState(0);
    if (UIWarehouse* hub = UIWarehouse::Instance())
        if (zv::GameObject* buttons = hub->Buttons.Get()) buttons->SetActive(true);
    // The shop keeper, the level keeper while levels wait for their choices, and the portal.
    RestPhase::Open();
}
