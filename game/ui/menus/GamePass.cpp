/*
 * Runs a reward-ladder page: it builds level cells from the shared store data, lets the player
 * claim reached levels, shows a level's rewards in a popup and converts one currency into the
 * next. Setup binds the asset's parts and buttons; Start then takes the save and store data and
 * starts the routine that adds the cells over many frames. Clicks arrive as a level index and go
 * through m_PassItemDic, whose entries point into the store data. Claims raise UnlockedLevel in
 * the save, while conversions work on the page's own counts and write them back through
 * UpdateCurrency.
 */
#include "game/ui/menus/GamePass.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/assets/UiBinder.h"
#include "engine/ui/assets/UiKinds.h"
#include "engine/ui/effects/UiColorEffect.h"
#include "engine/ui/effects/UiDissolve.h"
#include "engine/ui/effects/UiShadow.h"
#include "engine/ui/effects/UiShine.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/Text.h"
#include "game/frame/CurrentSettings.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/PlayerSave.h"
#include "game/frame/SaveManager.h"
#include "game/rules/content/GameStoreData.h"
#include "game/ui/UISFX.h"
#include "game/ui/menus/PassItem.h"
#include "game/ui/menus/PassItemInfor.h"

namespace STORE {
namespace {

using Json = zv::UiAssetContext::Json;

// Cells stand after the container's first two children (its caption and the template).
constexpr int CELL_SIBLING = 2;

void ReadSprite(zv::UiAssetContext& ctx, const Json& f, const char* key, zv::UiSprite& out) {
    std::string path;
    ctx.Read(f, key, path);
    out = zv::UiSprite{path, {}, false};
}

void SetShown(zv::GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

void SetText(const zv::Ref<zv::Text>& text, const std::string& value) {
    if (zv::Text* t = text.Get()) t->SetText(value);
}

// One lasting empty list, so that LevelCells can return a reference for a level that has no entry.
const std::vector<PassItemData*>& NoCells() {
    static const std::vector<PassItemData*> none;
    return none;
}

} // namespace

void GamePass::RegisterKind() {
    // Makes a repeated call harmless to the registration already in place.
    if (zv::UiKinds::Has("GamePass")) return;
    zv::UiKinds::Register("GamePass", [](zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
        auto* page = o.AddComponent<GamePass>();
        if (!page->ReadMenuID("GamePass", MenuType::MenuPassData, f, ctx)) return false;
        ReadSprite(ctx, f, "LowGoldSprite", page->LowGoldSprite);
        ReadSprite(ctx, f, "MiddleGoldSprite", page->MiddleGoldSprite);
        ReadSprite(ctx, f, "HighGoldSprite", page->HighGoldSprite);
        std::string clip;
        ctx.Read(f, "LevelUp", clip);
        if (!clip.empty()) page->LevelUp = zv::AudioClip::Load(clip);
        return true;
    });
}

// Binds the parts by path, stores them in the page's refs and wires the buttons. The slider's
// listener and all data wait for Start.
void GamePass::Setup() {
    UIMenuBase::Setup();
    zv::Text *diamonds = nullptr, *middle = nullptr, *high = nullptr, *count = nullptr, *need = nullptr;
    zv::RectTransform* infor = nullptr;
    zv::GameObject *freeTemplate = nullptr, *freeContainer = nullptr, *advancedTemplate = nullptr,
                   *advancedContainer = nullptr, *tip = nullptr, *freeInfor = nullptr,
                   *advancedInfor = nullptr;
    zv::Slider* slider = nullptr;
    zv::Image *needIcon = nullptr, *targetIcon = nullptr, *tipIcon = nullptr;
    zv::UiColorEffect* confirmEffect = nullptr;
    zv::ScrollRect* ladder = nullptr;
    zv::Button *claimAll = nullptr, *toMiddle = nullptr, *toHigh = nullptr, *inforClose = nullptr,
               *minus = nullptr, *plus = nullptr, *confirm = nullptr, *close = nullptr;
    // The paths must match the asset's object names. Conversion/Confirm is bound twice because
    // both its button and its colour effect are needed.
    zv::UiBinder b(Owner(), "MenuPassData");
    b.Bind("Currencies/Diamond/Value", diamonds)
        .Bind("Currencies/Middle/Value", middle)
        .Bind("Currencies/Middle/Add", toMiddle)
        .Bind("Currencies/High/Value", high)
        .Bind("Currencies/High/Add", toHigh)
        .Bind("ClaimAll", claimAll)
        .Bind("Ladder", ladder)
        .Bind("Ladder/Viewport/Content/Free", freeContainer)
        .Bind("Ladder/Viewport/Content/Free/Template", freeTemplate)
        .Bind("Ladder/Viewport/Content/Advanced", advancedContainer)
        .Bind("Ladder/Viewport/Content/Advanced/Template", advancedTemplate)
        .Bind("InforPage", infor)
        .Bind("InforPage/Free", freeInfor)
        .Bind("InforPage/Advanced", advancedInfor)
        .Bind("InforPage/Close", inforClose)
        .Bind("Conversion/Slider", slider)
        .Bind("Conversion/Count", count)
        .Bind("Conversion/Need", need)
        .Bind("Conversion/NeedIcon", needIcon)
        .Bind("Conversion/TargetIcon", targetIcon)
        .Bind("Conversion/Minus", minus)
        .Bind("Conversion/Plus", plus)
        .Bind("Conversion/Confirm", confirm)
        .Bind("Conversion/Confirm", confirmEffect)
        .Bind("Conversion/Close", close)
        .Bind("Conversion/Tip", tip)
        .Bind("Conversion/Tip/Icon", tipIcon);
    DiamondText = diamonds;
    Currency_2 = middle;
    Currency_3 = high;
    InforPage = infor;
    FreeItemTemplate = zv::Ref<zv::GameObject>(freeTemplate);
    FreeItemContainer = zv::Ref<zv::GameObject>(freeContainer);
    AdvancedItemTemplate = zv::Ref<zv::GameObject>(advancedTemplate);
    AdvancedItemContainer = zv::Ref<zv::GameObject>(advancedContainer);
    ConversionSlider = slider;
    CountValue = count;
    NeedValue = need;
    NeedIcon = needIcon;
    TargetIcon = targetIcon;
    ConversionTip = zv::Ref<zv::GameObject>(tip);
    TipIcon = tipIcon;
    ConfirmEffect = confirmEffect;
    m_Ladder = ladder;
    m_InforClose = inforClose;
    PassItemInfors.clear();
    // The order matters: OnClickPassItem pairs PassItemInfors[r] with track r, so the free part
    // belongs to the first track and the advanced part to the second. A missing part is still
    // added as an empty ref to keep the positions.
    for (zv::GameObject* part : {freeInfor, advancedInfor}) {
        PassItemInfor* one = part ? part->AddComponent<PassItemInfor>() : nullptr;
        if (one) one->Bind();
        PassItemInfors.emplace_back(one);
    }

    zv::Ref<GamePass> self(this);
    // Wraps a handler so that it looks the page up through a Ref at click time and does nothing
    // once the page is gone.
    auto on = [self](auto fn) {
        return [self, fn] {
            if (GamePass* p = self.Get()) fn(*p);
        };
    };
    if (claimAll) claimAll->OnClick.Add(on([](GamePass& p) { p.OnGetAllUnlockPassItem(); }));
    if (toMiddle) toMiddle->OnClick.Add(on([](GamePass& p) { p.ShowConversionPage(LOW_TO_MIDDLE); }));
    if (toHigh) toHigh->OnClick.Add(on([](GamePass& p) { p.ShowConversionPage(HIGH_CURRENCY); }));
    if (inforClose) inforClose->OnClick.Add(on([](GamePass& p) { p.CloseInforPage(); }));
    if (minus) minus->OnClick.Add(on([](GamePass& p) { p.UpdateSliderValue(-1); }));
    if (plus) plus->OnClick.Add(on([](GamePass& p) { p.UpdateSliderValue(1); }));
    if (confirm) confirm->OnClick.Add(on([](GamePass& p) { p.OnClickConversion(); }));
    if (close) close->OnClick.Add(on([](GamePass& p) { p.CloseConversionPage(); }));
    // ConversionPanel finds the panel through ConversionSlider, so this must come after that ref
    // is set.
    SetShown(ConversionPanel(), false);
    SetShown(tip, false);
}

void GamePass::Start() {
    UIMenuBase::Start();
    // The popup is hidden by its position and not by its active state, so it is switched on once
    // and then parked.
    if (zv::RectTransform* page = InforPage.Get()) page->Owner().SetActive(true);
    CloseInforPage();
    zv::Ref<GamePass> self(this);
    if (zv::Slider* slider = ConversionSlider.Get())
        slider->OnValueChanged.Add([self](float v) {
            if (GamePass* p = self.Get()) p->OnSliderValueUpdate(v);
        });
    m_PassItemDic.clear();
    SaveManager* keeper = SaveManager::Instance();
    m_Save = keeper ? &keeper->state : nullptr;
    GameStoreData* store = GameStoreData::Instance();
    m_PassDatas = store ? &store->PassData : nullptr;
    // No level has index -1, so the first click on a cell cannot be taken for a second click on
    // the same one.
    m_SelectItemIndex = -1;
    // The first track sets the number of levels for the whole ladder.
    const std::size_t levels =
        m_PassDatas && !m_PassDatas->empty() ? m_PassDatas->front().PassItemDatas.size() : 0;
    // The experience one level takes: a PassMaxEX of 1000 over 10 levels gives 100. It stays 0
    // without data, and the fill calculation tests for that before dividing.
    m_ItemMaxEx = store && levels > 0 ? store->PassMaxEX / static_cast<float>(levels) : 0.0f;
    StartRoutine(InitPassPage());
    m_DiamondListener =
        ClientMsgListener::AddListener(ClientListenerType::ChangeDiamond, [self](const std::any& arg) {
            if (GamePass* p = self.Get()) p->UpdateDiamond(arg);
        });
}

// Puts both overlays away, so the page does not come back with one of them still open.
void GamePass::OnDisable() {
    SetShown(ConversionPanel(), false);
    CloseInforPage();
    UIMenuBase::OnDisable();
}

void GamePass::OnDestroy() {
    if (m_DiamondListener)
        ClientMsgListener::RemoveListener(ClientListenerType::ChangeDiamond, m_DiamondListener);
    m_DiamondListener = {};
    // The cells' run-time state lives in the shared store data: it must not point at cells gone.
    for (auto& [index, cells] : m_PassItemDic)
        for (PassItemData* d : cells)
            if (d) {
                // The pulse loops without end, so it is stopped before its handle is cleared.
                zv::Tweens::Instance().Kill(d->IconTweener);
                d->IconTweener = {};
                d->ItemObject = {};
            }
    UIMenuBase::OnDestroy();
}

// Fills the currency texts, then adds one cell a frame, level by level and track by track. The
// templates are hidden first, cloned throughout and destroyed only after the last cell. Clicks can
// arrive between frames, so other methods must cope with levels that have no entry yet.
zv::Routine GamePass::InitPassPage() {
    SetShown(FreeItemTemplate.Get(), false);
    SetShown(AdvancedItemTemplate.Get(), false);
    const int diamonds = m_Save ? m_Save->DiamondNumber : 0;
    // The page works on its own copies of these two counts; UpdateCurrency writes them back to the
    // profile.
    m_MiddleCurrencyCount = m_Save ? m_Save->MiddleCurrencyNumber : 0;
    m_HighCurrencyCount = m_Save ? m_Save->HighCurrencyNumber : 0;
    SetText(DiamondText, ExtensionsStatic::GetIntToStringLimitLength(diamonds, DIAMOND_DIGITS, "+"));
    SetText(Currency_2, std::to_string(m_MiddleCurrencyCount));
    SetText(Currency_3, std::to_string(m_HighCurrencyCount));
    if (m_PassDatas && !m_PassDatas->empty() && m_Save) {
        const int levels = static_cast<int>(m_PassDatas->front().PassItemDatas.size());
        const std::size_t rows = m_PassDatas->size();
        for (int i = 0; i < levels; ++i) {
            for (std::size_t r = 0; r < rows; ++r) {
                PassData& row = (*m_PassDatas)[r];
                // One slot for each track, made when the level's first track is reached. Slots of
                // shorter tracks stay null, so every reader of a level's cells has to test for
                // null.
                if (r == 0) m_PassItemDic[i] = std::vector<PassItemData*>(rows, nullptr);
                // A track shorter than the first has no cell at this level (the content check
                // reports it).
                if (static_cast<std::size_t>(i) >= row.PassItemDatas.size()) continue;
                PassItemData& d = row.PassItemDatas[static_cast<std::size_t>(i)];
                // Levels count from 1 and i from 0. With PassLevel 5 and UnlockedLevel 3, indices
                // 0 to 2 are already claimed, 3 and 4 wait to be claimed, and 5 onwards are
                // locked.
                d.IsLock = m_Save->PassLevel < i + 1;
                d.IsWaitingGet = m_Save->UnlockedLevel < i + 1 && i < m_Save->PassLevel;
                InitPassDataItemData(row.IsFree, d, i, static_cast<int>(r));
                co_await zv::EndOfFrame{};
                // The ladder grows upwards from level 1, which stays in view while it is built.
                if (zv::ScrollRect* ladder = m_Ladder.Get()) ladder->SetVerticalNormalizedPosition(0);
            }
        }
    }
    if (zv::GameObject* t = FreeItemTemplate.Get()) zv::GameObject::Destroy(t);
    if (zv::GameObject* t = AdvancedItemTemplate.Get()) zv::GameObject::Destroy(t);
    m_Built = true;
}

// A character card counts without an icon; anything else needs an icon path and an icon behind it.
// The path is tested first, so Icon() is not asked for an empty one.
bool GamePass::HasReward(PassItemData& data) const {
    return data.ItemCardType == PassItemType::Character || (!data.IconPath.empty() && data.Icon());
}

// Records the data in the level's slot, clones the track's template and fills the clone. A free
// cell also carries the level's label and progress bar, and a click on any built cell stands for
// its whole level.
void GamePass::InitPassDataItemData(bool free, PassItemData& passItemData, int index, int passIndex) {
    std::vector<PassItemData*>& cells = m_PassItemDic[index];
    // The slot points into the store's own vectors, so those must not be resized while the page
    // lives.
    if (static_cast<std::size_t>(passIndex) < cells.size())
        cells[static_cast<std::size_t>(passIndex)] = &passItemData;
    zv::GameObject* source = (free ? FreeItemTemplate : AdvancedItemTemplate).Get();
    zv::GameObject* container = (free ? FreeItemContainer : AdvancedItemContainer).Get();
    if (!source || !container) return;
    zv::GameObject* cell = zv::UiTree::Instantiate(*source, &container->GetTransform());
    if (!cell) return;
    // Free cells are kept even without a reward, since they show the level and its progress. An
    // advanced place without one is stripped bare and gets no PassItem and no button.
    if (!free && !HasReward(passItemData)) {
        // An empty place that keeps the ladder's rows level with each other.
        if (auto* shine = cell->GetComponent<zv::UiShine>()) zv::GameObject::DestroyImmediate(shine);
        if (auto* shadow = cell->GetComponent<zv::UiShadow>()) zv::GameObject::DestroyImmediate(shadow);
        if (auto* image = cell->GetComponent<zv::Image>()) zv::GameObject::DestroyImmediate(image);
        zv::Transform& t = cell->GetTransform();
        // Taking the last child each time lets the count shrink to 0 without skipping any.
        while (t.ChildCount() > 0)
            zv::GameObject::DestroyImmediate(&t.GetChild(t.ChildCount() - 1)->Owner());
        cell->SetActive(true);
        // The clone comes from a hidden template, and each new cell goes in front of the earlier
        // ones: after three levels the order is caption, template, 3, 2, 1.
        cell->GetTransform().SetSiblingIndex(CELL_SIBLING);
        return;
    }
    auto* item = cell->AddComponent<PassItem>();
    item->Bind();
    if (free) {
        if (zv::Text* level = item->Level.Get()) level->SetText("LV." + std::to_string(index + 1));
        if (zv::Image* fill = item->SliderImage.Get()) {
            // A reached level is full and a locked one empty, except the one at index PassLevel,
            // which shows partial progress. With 100 per level, PassLevel 3 and 250 earned, index
            // 3 gets (250 - 100 * 2) / 100 = 0.5.
            float amount = 1;
            if (passItemData.IsLock) {
                amount = 0;
                if (m_Save && index == m_Save->PassLevel && m_ItemMaxEx > 0)
                    amount = (static_cast<float>(m_Save->CurrentPassEx) -
                              m_ItemMaxEx * static_cast<float>(index - 1)) /
                             m_ItemMaxEx;
            }
            fill->SetFillAmount(amount);
        }
    }
    passItemData.ItemObject = zv::Ref<PassItem>(item);
    item->IninData(&passItemData, index, m_Save ? m_Save->UnlockedLevel : 0);
    cell->GetTransform().SetSiblingIndex(CELL_SIBLING);
    auto* button = cell->AddComponent<zv::Button>();
    zv::Ref<GamePass> self(this);
    button->OnClick.Add([self, index] {
        if (GamePass* p = self.Get()) p->OnClickPassItem(index);
    });
    // Must follow the ItemObject assignment, because the highlight is reached through it.
    ShowCanUnlockTip(passItemData);
}

// Marks a claimable cell with a pulsing shadow and dissolves its lock. A cell that is not waiting
// to be claimed is left as it is.
void GamePass::ShowCanUnlockTip(PassItemData& passItemData) {
    if (!passItemData.IsWaitingGet) return;
    PassItem* item = passItemData.ItemObject.Get();
    if (!item) return;
    if (zv::UiShadow* shadow = item->ShadowEffect.Get()) {
        shadow->SetBlur(1);
        zv::Ref<zv::UiShadow> weak(shadow);
        // The tween's handle is kept in the item data so that UnlockPassItem and OnDestroy can
        // stop it. Its callbacks hold the shadow weakly, and the kill callback puts distance and
        // blur back to 0, so a claimed cell does not freeze in mid-pulse.
        passItemData.IconTweener = zv::Tweens::Instance()
                                       .FromTo<zv::Vec2>(
                                           [weak](zv::Vec2 v) {
                                               if (zv::UiShadow* s = weak.Get()) s->SetEffectDistance(v);
                                           },
                                           {0, 0}, PULSE_DISTANCE, PULSE_SECONDS)
                                       .SetLoops(-1, zv::LoopType::Yoyo)
                                       .SetOwner(shadow)
                                       .OnKill([weak] {
                                           if (zv::UiShadow* s = weak.Get()) {
                                               s->SetEffectDistance({0, 0});
                                               s->SetBlur(0);
                                           }
                                       });
    }
    if (passItemData.IsLock) return;
    zv::Transform& t = item->Owner().GetTransform();
    // The lock is found by position as the cell's second child, so the template's child order
    // matters here.
    zv::Transform* lock = t.ChildCount() > 1 ? t.GetChild(1) : nullptr;
    if (!lock) return;
    auto* dissolve = lock->Owner().AddComponent<zv::UiDissolve>();
    dissolve->SetFactor(0);
    dissolve->SetSoftness(DISSOLVE_SOFTNESS);
    dissolve->SetEdgeColor(DISSOLVE_COLOR);
    dissolve->Duration = DISSOLVE_SECONDS;
    dissolve->Delay = DISSOLVE_DELAY;
    dissolve->Play();
}

void GamePass::PlayClick() const {
    if (UISFX* sfx = UISFX::Instance()) sfx->PlayrAudio(UISFXType::Click, nullptr);
}

// Does one of three things: a second click on the selected level toggles the popup, a click on a
// claimable level claims, and any other click opens the popup with that level's rewards.
void GamePass::OnClickPassItem(int index) {
    if (index == m_SelectItemIndex) {
        UpdateInforPageState();
        PlayClick();
        return;
    }
    zv::RectTransform* page = InforPage.Get();
    if (!page || !m_PassDatas) return;
    const zv::Vec3 p = page->WorldPosition();
    float y = p.y;
    const std::vector<PassItemData*>& cells = LevelCells(index);
    for (std::size_t r = 0; r < cells.size(); ++r) {
        PassItemData* d = cells[r];
        PassItemInfor* part = r < PassItemInfors.size() ? PassItemInfors[r].Get() : nullptr;
        // The first track decides for the whole level. The click also claims the earlier unclaimed
        // levels: with UnlockedLevel 2, a click on index 4 unlocks 2, 3 and 4. `from` is copied
        // first because UnlockPassItem raises UnlockedLevel. The popup stays closed and the
        // selection unchanged.
        if (r == 0 && d && d->IsWaitingGet) {
            const int from = m_Save ? m_Save->UnlockedLevel : 0;
            for (int i = from; i <= index; ++i)
                UnlockPassItem(i);
            if (UISFX* sfx = UISFX::Instance()) sfx->PlayrAudio(UISFXType::Other, LevelUp);
            return;
        }
        // A track without a reward at this level hides its half of the popup and has no say in the
        // height.
        if (!d || !HasReward(*d)) {
            if (part) part->Owner().SetActive(false);
            continue;
        }
        if (part) part->SetShowData(d);
        // The popup takes the height of the last rewarded cell and keeps its own x and z.
        if (PassItem* cell = d->ItemObject.Get())
            if (zv::RectTransform* rect = zv::RectTransform::Of(cell->Owner())) y = rect->WorldPosition().y;
    }
    m_SelectItemIndex = index;
    page->SetWorldPosition({p.x, y, p.z});
    // Kept for UpdateInforPageState, which has to bring the popup back here after it was parked.
    m_LastInforPos = {p.x, y};
    SetInforInput(true);
    PlayClick();
}

void GamePass::UnlockPassItem(int index) {
    // Index 4 is level 5, hence the + 1. The maximum keeps a lower index from taking back
    // progress.
    if (m_Save) m_Save->UnlockedLevel = std::max(m_Save->UnlockedLevel, index + 1);
    for (PassItemData* d : LevelCells(index)) {
        if (!d || !d->IsWaitingGet || d->IsLock || !d->ItemObject) continue;
        // The pulse ends before the reward is given, and its kill callback resets the shadow.
        zv::Tweens::Instance().Kill(d->IconTweener, true);
        d->GetReward();
    }
    CloseInforPage();
    // Saved after each level, once all its tracks have been handled.
    if (SaveManager* keeper = SaveManager::Instance()) keeper->Save();
}

void GamePass::OnGetAllUnlockPassItem() {
    PlayClick();
    if (!m_Save || !m_PassDatas || m_PassDatas->empty()) return;
    const int levels = static_cast<int>(m_PassDatas->front().PassItemDatas.size());
    // The stored PassLevel may exceed the ladder, so the end is capped at the number of levels: 12
    // reached on a ladder of 10 stops after index 9.
    const int last = std::min(m_Save->PassLevel, levels);
    for (int index = m_Save->UnlockedLevel; index < last; ++index)
        UnlockPassItem(index);
}

void GamePass::SetInforInput(bool on) {
    // The popup stays active while parked; its close button (Esc) answers only while it shows.
    if (zv::Button* close = m_InforClose.Get()) close->SetInteractable(on);
}

void GamePass::CloseInforPage() {
    // INFOR_HIDDEN_Y is also the mark of a closed popup: UpdateInforPageState and IsInforShown
    // compare against exactly this value, so an open popup must never be placed at it.
    if (zv::RectTransform* page = InforPage.Get()) page->SetAnchoredPosition({0, INFOR_HIDDEN_Y});
    SetInforInput(false);
}

// Toggles the popup for the level already selected. Its contents are still those set by
// OnClickPassItem, so only the position has to come back.
void GamePass::UpdateInforPageState() {
    zv::RectTransform* page = InforPage.Get();
    if (!page) return;
    if (page->AnchoredPosition().y != INFOR_HIDDEN_Y) {
        CloseInforPage();
        return;
    }
    page->SetWorldPosition({m_LastInforPos.x, m_LastInforPos.y, page->WorldPosition().z});
    SetInforInput(true);
}

bool GamePass::IsInforShown() const {
    const zv::RectTransform* page = InforPage.Get();
    return page && page->AnchoredPosition().y != INFOR_HIDDEN_Y;
}

// The message's argument is ignored and the number read from the save.
void GamePass::UpdateDiamond(const std::any&) {
    const int diamonds = m_Save ? m_Save->DiamondNumber : 0;
    SetText(DiamondText, ExtensionsStatic::GetIntToStringLimitLength(diamonds, DIAMOND_DIGITS, "+"));
}

const std::vector<PassItemData*>& GamePass::LevelCells(int index) const {
    auto it = m_PassItemDic.find(index);
    return it == m_PassItemDic.end() ? NoCells() : it->second;
}

// The conversion panel.

void GamePass::ShowConversionPage(int currencyType) {
    SetShown(ConversionPanel(), true);
    SetShown(ConversionTip.Get(), false);
    GameStoreData* store = GameStoreData::Instance();
    const bool toMiddle = currencyType == LOW_TO_MIDDLE;
    // The ratio is how many units of the source currency one unit of the target costs; it is 0
    // without store data.
    m_CurrencyRatio =
        store ? (toMiddle ? store->LowToMiddleCurrencyRatio : store->MiddleToHighCurrencyRatio) : 0;
    if (zv::Image* need = NeedIcon.Get()) need->SetSprite(toMiddle ? LowGoldSprite : MiddleGoldSprite);
    if (zv::Image* target = TargetIcon.Get()) target->SetSprite(toMiddle ? MiddleGoldSprite : HighGoldSprite);
    // m_NeedCurrency is the balance being spent: diamonds for the first conversion, the page's
    // middle count for the second.
    m_NeedCurrency = toMiddle ? (m_Save ? m_Save->DiamondNumber : 0) : m_MiddleCurrencyCount;
    m_CurrencyType = currencyType;
    SetText(NeedValue, "x " + std::to_string(m_CurrencyRatio));
    SetSliderValueMinMax(false);
}

void GamePass::SetSliderValueMinMax(bool min) {
    zv::Slider* slider = ConversionSlider.Get();
    if (!slider) return;
    // The slider opens at the most the balance can buy: 250 at a ratio of 100 gives 2. A ratio of
    // 0 gives 0 instead of a division by zero.
    const float value =
        min ? slider->MinValue()
            : (m_CurrencyRatio == 0 ? 0.0f : static_cast<float>(m_NeedCurrency / m_CurrencyRatio));
    // Set quietly and then read back: the count and its colour must follow the new direction
    // even when the value did not change.
    slider->SetValueWithoutNotify(value);
    OnSliderValueUpdate(slider->Value());
}

// Goes through SetValue, so the listener added in Start updates the count and its colour.
void GamePass::UpdateSliderValue(int add) {
    if (zv::Slider* slider = ConversionSlider.Get())
        slider->SetValue(slider->Value() + static_cast<float>(add));
}

void GamePass::ColourCount(float value) {
    // Works in double so that a large product is not rounded the way a float would be. With a
    // balance of 250 and a ratio of 100, a count of 3 costs 300 and turns the text to SHORT_COLOR
    // and the button grey. The grey is only a look: a click still reaches OnClickConversion, which
    // answers with the tip.
    const bool tooMuch = static_cast<double>(value) * m_CurrencyRatio > static_cast<double>(m_NeedCurrency);
    if (zv::Text* count = CountValue.Get()) count->SetColor(tooMuch ? SHORT_COLOR : COUNT_COLOR);
    if (zv::UiColorEffect* effect = ConfirmEffect.Get()) effect->SetGreyScale(tooMuch);
}

void GamePass::OnSliderValueUpdate(float value) {
    m_ConversionCount = static_cast<int>(value);
    SetText(CountValue, std::to_string(m_ConversionCount));
    ColourCount(value);
}

void GamePass::OnClickConversion() {
    // The product is taken in 64 bits because count times ratio can exceed an int. Once it is
    // known not to exceed the balance, narrowing it to int loses nothing.
    const std::int64_t cost = std::int64_t(m_ConversionCount) * m_CurrencyRatio;
    if (m_NeedCurrency < cost || !m_Save) {
        ShowTip();
        return;
    }
    const int spent = static_cast<int>(cost);
    m_NeedCurrency -= spent;
    if (m_CurrencyType == LOW_TO_MIDDLE) {
        // Kept at once and together: the middle count joins the profile before the diamond
        // change saves it and tells every diamond text.
        m_MiddleCurrencyCount += m_ConversionCount;
        UpdateCurrency();
        CurrentSettings* settings = CurrentSettings::Instance();
        // When the settings are missing or refuse the change, the new balance is written to the
        // profile and saved here instead.
        if (!settings || !settings->UpdateCurrency(-spent)) {
            m_Save->DiamondNumber = m_NeedCurrency;
            if (SaveManager* keeper = SaveManager::Instance()) keeper->Save();
        }
        // Takes the balance back from the profile, so the next conversion starts from what is
        // really stored.
        m_NeedCurrency = m_Save->DiamondNumber;
    } else {
        // m_NeedCurrency began as the middle count, so what is left of it is the new middle count.
        m_MiddleCurrencyCount = m_NeedCurrency;
        m_HighCurrencyCount += m_ConversionCount;
        UpdateCurrency();
        if (SaveManager* keeper = SaveManager::Instance()) keeper->Save();
    }
    // The slider stays where it was while the balance shrank: after 200 of 250 are spent, the same
    // count of 2 is no longer affordable and turns grey.
    ColourCount(static_cast<float>(m_ConversionCount));
}

void GamePass::ShowTip() {
    if (zv::Image* icon = TipIcon.Get())
        icon->SetSprite(m_CurrencyType == LOW_TO_MIDDLE ? LowGoldSprite : MiddleGoldSprite);
    SetShown(ConversionTip.Get(), true);
}

// Copies the page's counts into the profile in memory and into the texts. It does not save;
// OnClickConversion sees to that.
void GamePass::UpdateCurrency() {
    if (m_Save) {
        m_Save->MiddleCurrencyNumber = m_MiddleCurrencyCount;
        m_Save->HighCurrencyNumber = m_HighCurrencyCount;
    }
    SetText(Currency_2, std::to_string(m_MiddleCurrencyCount));
    SetText(Currency_3, std::to_string(m_HighCurrencyCount));
}

void GamePass::CloseConversionPage() {
    UpdateCurrency();
    SetShown(ConversionPanel(), false);
}

// The panel has no ref of its own: it is the parent of the slider's object, so the slider must
// stay its direct child. Without a slider the result is null, which SetShown accepts.
zv::GameObject* GamePass::ConversionPanel() const {
    const zv::Slider* slider = ConversionSlider.Get();
    zv::Transform* panel = slider ? slider->Owner().GetTransform().Parent() : nullptr;
    return panel ? &panel->Owner() : nullptr;
}

} // namespace STORE
