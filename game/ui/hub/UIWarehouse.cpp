/*
 * Runs the hub of the rest phase between waves: it rolls or restores shop offers and level-up
 * cards, shows them in shared slots, and carries out buying, rerolling, locking, combining and
 * recycling. SetData comes first and fills offers and reroll prices; ShowItems then opens the
 * slots for one keeper, ShowCardInfor notes the chosen card, and the action buttons work on that
 * card. m_NPCType and m_CurrentMenu decide what a click may do, so they are set before the motion
 * that reads them. Rerolled offers wait in m_ItemsHidden until the slots have closed. Changes to
 * the run are followed by SaveState, at once or after that motion.
 */
#include "game/ui/hub/UIWarehouse.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Timers.h"
#include "engine/text/Localization.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/assets/UiBinder.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Text.h"
#include "game/flow/match/GameManager.h"
#include "game/flow/service/MainService.h"
#include "game/flow/teach/TeachManager.h"
#include "game/frame/AudioManager.h"
#include "game/frame/GameText.h"
#include "game/frame/SaveManager.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/cards/LevelUpCard.h"
#include "game/rules/cards/PropCard.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/effects/Effect.h"
#include "game/rules/effects/EffectKeys.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/run/RunData.h"
#include "game/ui/UISFX.h"
#include "game/ui/hub/UIWarehouseItem.h"
#include "game/ui/hub/UIWeaponList.h"
#include "game/ui/panels/ItemStatsPanel.h"
#include "game/ui/panels/UIPlayerAttributes.h"

namespace {

// Filled by Setup, or by the scene search in Instance() when a caller comes earlier. It is read
// through Get(), which may give null.
zv::Ref<UIWarehouse> s_Instance;

constexpr zv::Color RED{1, 0, 0, 1};
constexpr zv::Color WHITE{1, 1, 1, 1};

// Prices and rolls take a wave counted from 1: a GameWave of 0 is passed on as 1.
int Wave() {
    return RunData::GameWave + 1;
}

// Without a run a rule reads 0, which the callers take as switched off: no free rerolls and no hp
// prices.
int Rule(EffectKey key) {
    const RunData* run = RunData::Instance();
    return run ? run->Effects.GetInt(key) : 0;
}

// The game's texts fill their one argument as "{0}".
std::string Fill(std::string format, int value) {
    // The 3 is the length of "{0}". "Reroll {0}" with 4 becomes "Reroll 4"; a format without the
    // mark comes back unchanged, and a second mark would stay as it is.
    const std::string::size_type at = format.find("{0}");
    if (at != std::string::npos) format.replace(at, 3, std::to_string(value));
    return format;
}

void PlayUi(UISFXType type) {
    if (UISFX* sfx = UISFX::Instance()) sfx->PlayrAudio(type, nullptr);
}

void PlayOneOf(const std::vector<UIWarehouse::Clip>& clips, float pitch_rand) {
    AudioManager* audio = AudioManager::Instance();
    if (!audio || clips.empty()) return;
    // The result is used directly as an index, so the upper bound must be exclusive, and the empty
    // check above has to come before the draw.
    const int i = zv::Random::Global().Range(0, static_cast<int>(clips.size()));
    audio->Play2D(clips[static_cast<std::size_t>(i)], 0, pitch_rand, true);
}

// Copies are matched by CardNumber and not by pointer, so two cards with the same number count as
// the same weapon. Null entries are skipped.
int OwnedCopies(const RunData& run, const CardBase& card) {
    return static_cast<int>(
        std::count_if(run.Weapons.begin(), run.Weapons.end(),
                      [&card](const WeaponCard* w) { return w && w->CardNumber == card.CardNumber; }));
}

} // namespace

// Falls back to a scene search while the stored reference is empty, and keeps what it finds. The
// result is null when the scene has no hub, so callers must test it.
UIWarehouse* UIWarehouse::Instance() {
    if (UIWarehouse* hub = s_Instance.Get()) return hub;
    if (UIWarehouse* found = zv::FindObjectOfType<UIWarehouse>()) s_Instance = found;
    return s_Instance.Get();
}

// The slots live in a function-local static, built on the first call and handed out by reference
// so that other code can fill them. This file tests a slot before calling it, so an unfilled one
// does nothing.
UIWarehouseLinks& UIWarehouse::Links() {
    static UIWarehouseLinks links;
    return links;
}

// The list of levels still to be rewarded belongs to MainService; the hub reads and shortens it in
// place. Null means there is no service, which callers must tell apart from an empty list.
std::vector<int>* UIWarehouse::UpgradesProcess() {
    MainService* service = MainService::Instance();
    return service ? &service->UpgradesToProcess : nullptr;
}

// The binder fills raw local pointers, which are then stored in the fields. After that come the
// click subscriptions, and last the closed starting pose, which relies on the fields being set.
void UIWarehouse::Setup() {
    UIMenuBase::Setup();
    s_Instance = this;
    zv::RectTransform *items = nullptr, *weapons = nullptr, *infor = nullptr, *box = nullptr,
                      *level = nullptr, *buy = nullptr, *synth = nullptr, *recycle = nullptr,
                      *refresh = nullptr, *cancle = nullptr, *attributes = nullptr, *toggle = nullptr,
                      *lock = nullptr;
    zv::GameObject* buttons = nullptr;
    UIPlayerAttributes* stats = nullptr;
    ::ItemStatsPanel* detail = nullptr;
    zv::Text *refreshText = nullptr, *buyText = nullptr, *count = nullptr, *recycleText = nullptr,
             *hint = nullptr;
    zv::Image *priceIcon = nullptr, *lockIcon = nullptr, *lockBack = nullptr;
    ::UIWeaponList* list = nullptr;
    zv::CanvasGroup *tip = nullptr, *cancleCanvas = nullptr;
    zv::Button *bBuy = nullptr, *bPick = nullptr, *bTake = nullptr, *bRecycle = nullptr, *bCombine = nullptr,
               *bLock = nullptr, *bCancle = nullptr, *bSwitch = nullptr, *bRefresh = nullptr;
    UIWarehouseItem* slots[SLOT_COUNT] = {};
    zv::UiBinder b(Owner(), "UIWarehouse");
    b.Bind("Items", items)
        .Bind("Weapons", weapons)
        .Bind("Weapons", list)
        .Bind("CardInfor", infor)
        .Bind("CardInfor", detail)
        .Bind("CardInfor/Attributes", attributes)
        .Bind("CardInfor/Attributes", stats)
        .Bind("CardInfor/Lock", lock)
        .Bind("CardInfor/Lock", bLock)
        .Bind("CardInfor/Lock", lockBack)
        .Bind("CardInfor/Lock/Icon", lockIcon)
        .Bind("BoxSelect", box)
        .Bind("BoxSelect/Button", bTake)
        .Bind("LevelSelect", level)
        .Bind("LevelSelect/Button", bPick)
        .Bind("ShopBuy", buy)
        .Bind("ShopBuy/Button", bBuy)
        .Bind("ShopBuy/Button/Price", buyText)
        .Bind("ShopBuy/Button/PriceIcon", priceIcon)
        .Bind("WeaponSynth", synth)
        .Bind("WeaponSynth/Button", bCombine)
        .Bind("Recycle", recycle)
        .Bind("Recycle/Button", bRecycle)
        .Bind("Recycle/Button/Label", recycleText)
        .Bind("Refresh", refresh)
        .Bind("Refresh", bRefresh)
        .Bind("Refresh/Label", refreshText)
        .Bind("Switch", toggle)
        .Bind("Switch", bSwitch)
        .Bind("Cancle", cancle)
        .Bind("Cancle", bCancle)
        .Bind("Cancle", cancleCanvas)
        .Bind("Hint", hint)
        .Bind("Buttons", buttons)
        .Bind("Buttons/Count/Value", count)
        .Bind("Buttons/Tip", tip);
    // The slot children are named by index, from "Items/Slot0" up to SLOT_COUNT - 1. The same
    // index later ties a slot to its offer and its level-up card.
    for (int i = 0; i < SLOT_COUNT; ++i)
        b.Bind("Items/Slot" + std::to_string(i), slots[i]);
    ItemsTranform = items;
    WeaponsTransform = weapons;
    CardInforTransform = infor;
    BoxSelectTransform = box;
    LevelSelectTransform = level;
    ShopBuyTransform = buy;
    WeaponSynthTransform = synth;
    RecycleTransform = recycle;
    RefreshTransform = refresh;
    CancleTransform = cancle;
    AttributesTransform = attributes;
    SwitchTransform = toggle;
    LockButtonTransform = lock;
    Buttons = zv::Ref<zv::GameObject>(buttons);
    PlayerAttributes = stats;
    ItemStatsPanel = detail;
    RefreshText = refreshText;
    ShopBuyText = buyText;
    CanSelectCountText = count;
    RecycleText = recycleText;
    HandleTip = hint;
    PriceIcon = priceIcon;
    LockIcon = lockIcon;
    LockBackImage = lockBack;
    UIWeaponList = list;
    TipCanvas = tip;
    for (int i = 0; i < SLOT_COUNT; ++i)
        WarehouseItems[static_cast<std::size_t>(i)] = slots[i];
    m_CancleBtnCanvas = cancleCanvas;
    // The authored sprite is remembered here because SetCardPrice may replace it with the max-hp
    // sprite and needs a way back to gold.
    if (priceIcon) m_GoldIcon = priceIcon->Sprite().Path;

    // Ties a button to a hub method. The lambda holds a Ref and tests it on each click, and the
    // subscription goes into m_Clicks so that OnDestroy can take it off the button again.
    auto bind = [this](zv::Button* button, void (UIWarehouse::*fn)()) {
        if (!button) return;
        zv::Ref<UIWarehouse> self(this);
        m_Clicks.emplace_back(zv::Ref<zv::Button>(button), button->OnClick.Add([self, fn] {
            if (UIWarehouse* hub = self.Get()) (hub->*fn)();
        }));
    };
    m_Buy = bBuy, m_Pick = bPick, m_Take = bTake, m_Recycle = bRecycle, m_Combine = bCombine, m_Lock = bLock,
    m_Cancle = bCancle, m_Switch = bSwitch, m_Refresh = bRefresh;
    bind(bBuy, &UIWarehouse::ShopBuyCard);
    bind(bPick, &UIWarehouse::SelectUpgradeCard);
    bind(bTake, &UIWarehouse::OnBoxItemSelect);
    bind(bRecycle, &UIWarehouse::RecycleCard);
    bind(bCombine, &UIWarehouse::CombineWeapon);
    bind(bLock, &UIWarehouse::OnClickUpdateLockState);
    bind(bCancle, &UIWarehouse::Cancle);
    bind(bSwitch, &UIWarehouse::SwitchWeaponList);
    bind(bRefresh, &UIWarehouse::RefreshItems);
    // Each slot opens the info panel itself; the hub also notes which slot it was.
    for (const zv::Ref<UIWarehouseItem>& ref : WarehouseItems) {
        UIWarehouseItem* slot = ref.Get();
        zv::Button* button = slot ? slot->ItemBtn() : nullptr;
        if (!button) continue;
        zv::Ref<UIWarehouse> self(this);
        zv::Ref<UIWarehouseItem> weak(slot);
        m_Clicks.emplace_back(zv::Ref<zv::Button>(button), button->OnClick.Add([self, weak] {
            if (UIWarehouse* hub = self.Get()) hub->OnWarehouseItemClick(weak.Get());
        }));
    }

    if (tip) tip->SetAlpha(0);
    if (hint) hint->SetColor({1, 1, 1, 0});
    if (buttons) buttons->SetActive(false);
    // Scale 0 and -90 degrees are also the end pose of ItemsHideAniamtion, so the first show opens
    // with the same motion as later ones.
    if (items) {
        items->GetTransform().SetLocalScale({0, 0, 1});
        items->GetTransform().SetLocalRotationZ(-90);
    }
    // These panels wait at R and slide in from there; SetFirstPos also deactivates them if that
    // place counts as parked. The weapon list waits on the opposite side, at -R.
    for (zv::RectTransform* parked : {infor, level, buy, box, synth, recycle})
        SetFirstPos(parked, R);
    SetFirstPos(weapons, -R);
    // Has an effect only because m_CancleBtnCanvas was stored above; without the canvas the call
    // returns at once.
    UpdateCancleBtnState(false);
    for (zv::RectTransform* button : {refresh, toggle})
        if (button) button->GetTransform().SetLocalScale({0, 0, 1});
}

// Motions are owned by two kinds of key: the hint fade, the tip blink and the timer by the hub,
// the panel motions by the rect they move. Killing by the hub alone would leave the panel motions
// running, so a rect that gains a motion must join this list.
void UIWarehouse::OnDestroy() {
    zv::Timers::Instance().CancelAll(this);
    zv::Tweens& tweens = zv::Tweens::Instance();
    tweens.KillAll(this);
    for (zv::RectTransform* rect :
         {ItemsTranform.Get(), WeaponsTransform.Get(), CardInforTransform.Get(), BoxSelectTransform.Get(),
          LevelSelectTransform.Get(), ShopBuyTransform.Get(), WeaponSynthTransform.Get(),
          RecycleTransform.Get(), RefreshTransform.Get(), SwitchTransform.Get()})
        tweens.KillAll(rect);
    // A button may be gone before the hub, so it is looked up again before its subscription is
    // removed.
    for (auto& [button, sub] : m_Clicks)
        if (zv::Button* b = button.Get()) b->OnClick.Remove(sub);
    m_Clicks.clear();
    UIMenuBase::OnDestroy();
}

// ---- wave end -------------------------------------------------------------------------

void UIWarehouse::SetData() {
    // Prepares the hub for a new rest phase. The reroll values are set first because GameResumed
    // overwrites them with the stored ones, and the texts come last because both branches can
    // change the pending levels or the weapons.
    const int w = Wave();
    m_UpgradeRerollPrice = ItemService::GetRerollPrice(w, w);
    m_LastRerollPrice = ItemService::GetRerollPrice(w, w);
    // m_InitialFreeRerolls remembers how many free rerolls the effect has granted so far, so that
    // ShopBuyCard can later add just the difference.
    m_InitialFreeRerolls = m_FreeRerolls = Rule(EffectKey::free_rerolls);
    // Works out the price of the first reroll in advance, which already uses up a free one: with
    // one free reroll the price is 0 and none is left in the counter.
    UpdateShopRerollPrice();
    if (RunData::ResumedFromState)
        GameResumed();
    else
        RoundOver();
    ShowSelectCount();
    if (::UIWeaponList* list = UIWeaponList.Get()) list->UpdateWeaponList();
    if (zv::CanvasGroup* tip = TipCanvas.Get()) tip->SetAlpha(1);
    if (zv::Text* hint = HandleTip.Get()) {
        // A hint still fading would write its own alpha over the transparent colour set next, so
        // the fade is stopped first.
        m_HintFade.Kill();
        hint->SetColor({1, 1, 1, 0});
    }
    // The blink starts from the current alpha, so the tip must already be at 1 for the yoyo to
    // swing between full and TIP_BLINK_ALPHA.
    TipCanvasGroupAniamtion(true);
}

// Sets the price of the next shop reroll, not of the one just made. With m_FreeRerolls at 2, two
// calls give price 0 and the third gives the first paid price. The free path leaves
// m_LastRerollPrice alone, so free rerolls do not make later ones dearer.
void UIWarehouse::UpdateShopRerollPrice() {
    if (m_FreeRerolls > 0) {
        m_ShopRerollPrice = 0;
        --m_FreeRerolls;
        m_RerollPrice = 0;
        return;
    }
    // The stored price becomes due now, and the field moves on to the price after it. Swapping
    // these two lines would skip a step of the price row.
    m_ShopRerollPrice = m_LastRerollPrice;
    m_LastRerollPrice = ItemService::GetRerollPrice(Wave(), m_LastRerollPrice);
    m_RerollPrice = m_ShopRerollPrice;
}

// Rolls new offers, applies the wave-end weapon effects and then saves, so that the snapshot holds
// the offers and the changed weapons together.
void UIWarehouse::RoundOver() {
    SetUpgradeItems();
    SetShopItems();
    RunData* run = RunData::Instance();
    if (run) {
        // Comes before the upgrades: once the weapons are gone, the upgrade effects below find no
        // candidate and take their fallback.
        if (run->Effects.GetInt(EffectKey::destroy_weapons) >= 1) run->RemoveAllWeapons();
        if (const std::vector<Effect*>* upgrades =
                run->Effects.GetList<Effect>(EffectKey::upgrade_random_weapon)) {
            // A copy: the weapons change under the walk, the effect list does not.
            const std::vector<Effect*> effects = *upgrades;
            // The candidates are gathered anew for each effect, so a weapon raised by one effect
            // can be raised again by the next.
            for (const Effect* effect : effects) {
                if (!effect) continue;
                // A candidate needs a next tier and a level below the cap: with a cap of 3, a
                // level 2 weapon may be raised and a level 3 one may not.
                const int maxTier = run->Effects.GetInt(EffectKey::max_weapon_tier);
                std::vector<WeaponCard*> candidates;
                for (WeaponCard* weapon : run->Weapons)
                    if (weapon && weapon->HigherLevelCard && weapon->Level() < maxTier)
                        candidates.push_back(weapon);
                // With nothing to upgrade, the effect's value is added to the run under its own
                // key instead of being lost.
                if (candidates.empty()) {
                    run->AddState(effect->Key, effect->value);
                    continue;
                }
                const int pick = zv::Random::Global().Range(0, static_cast<int>(candidates.size()));
                WeaponCard* weapon = candidates[static_cast<std::size_t>(pick)];
                // The old card is still read for its HigherLevelCard after this call, so
                // RemoveWeapon must take it out of the run without destroying it.
                run->RemoveWeapon(weapon);
                run->AddWeapon(weapon->HigherLevelCard, false);
            }
        }
    }
    SaveState();
}

// Rolls cards for the first pending level alone; later levels get theirs as they move to the
// front. With no level pending the cards stay as they were.
void UIWarehouse::SetUpgradeItems() {
    const std::vector<int>* pending = UpgradesProcess();
    const ItemService* items = ItemService::Instance();
    if (!pending || pending->empty() || !items) return;
    std::array<CardBase*, SLOT_COUNT> old{};
    for (std::size_t i = 0; i < SLOT_COUNT; ++i)
        old[i] = m_LevelUpCards[i];
    // The cards now on offer are handed to the roll along with the level. A rolled card that is
    // not a LevelUpCard turns into null in its slot.
    const std::array<CardBase*, SLOT_COUNT> rolled = items->GetUpgrades(pending->front(), old);
    for (std::size_t i = 0; i < SLOT_COUNT; ++i)
        m_LevelUpCards[i] = dynamic_cast<LevelUpCard*>(rolled[i]);
    GiveKeeperLevelItems();
}

void UIWarehouse::SetShopItems() {
    // Bought offers leave before the list is passed on as the previous offers. Walking from the
    // back keeps the indexes still to be visited valid after an erase.
    for (std::size_t i = m_ShopItems.size(); i-- > 0;)
        if (m_ShopItems[i].IsBought) m_ShopItems.erase(m_ShopItems.begin() + static_cast<std::ptrdiff_t>(i));
    const RunData* run = RunData::Instance();
    const ItemService* items = ItemService::Instance();
    if (!run || !items) return;
    // Without locks all slots are rolled anew. With locks, the locked offers are kept and just the
    // remaining places are filled.
    if (run->LockedShopItems.empty()) {
        m_ShopItems = items->GetShopItems(Wave(), SLOT_COUNT, m_ShopItems, nullptr);
    } else {
        std::vector<ShopItem> locked;
        for (const auto& [number, item] : run->LockedShopItems)
            locked.push_back(item);
        FillShopItemsWhenLocked(locked);
    }
    // A roll that returns fewer offers than slots leaves the rest with an empty ShopItem, so no
    // slot keeps an offer from the last roll.
    for (std::size_t i = 0; i < SLOT_COUNT; ++i)
        if (UIWarehouseItem* slot = WarehouseItems[i].Get())
            slot->SetShopItemsData(i < m_ShopItems.size() ? m_ShopItems[i] : ShopItem());
    // From here the two lists part: m_ShopItems loses an offer when it is bought, while
    // m_TempShopItems keeps it at its slot index, marked as bought, for the snapshot.
    m_TempShopItems = m_ShopItems;
    GiveKeeperShopItems();
}

// Puts the locked offers first and rolls the rest behind them. With four slots and one locked
// offer, n is 3; with all slots locked nothing is rolled.
void UIWarehouse::FillShopItemsWhenLocked(const std::vector<ShopItem>& locked_items) {
    std::vector<ShopItem> previous = m_ShopItems;
    m_ShopItems = locked_items;
    // The roll is given a list of previous offers; when there is none, the locked offers stand in
    // for it.
    if (previous.empty()) previous = locked_items;
    const int n = SLOT_COUNT - static_cast<int>(locked_items.size());
    const ItemService* items = ItemService::Instance();
    if (n <= 0 || !items) return;
    int w = Wave();
    // Changes the wave for this roll alone: in Live mode wave 3 is rolled as 15, while wave 1
    // stays 1.
    if (ServerGameConfig::Instance()->mGameMode == ServerGameConfig::GameMode::Live && w >= 2) w *= 5;
    for (const ShopItem& rolled : items->GetShopItems(w, n, previous, &locked_items))
        m_ShopItems.push_back(rolled);
}

// Puts the snapshot back instead of rolling, and replaces the reroll values that SetData has just
// worked out. If there is no snapshot, those values stay and no offers are touched.
void UIWarehouse::GameResumed() {
    SaveManager* saves = SaveManager::Instance();
    if (!saves || !saves->GameSaveData) {
        zv::Log::Warning("UIWarehouse: a resumed run without a snapshot keeps the hub as it is");
        return;
    }
    const GameSave& save = *saves->GameSaveData;
    const std::vector<ShopItem> offers = RunData::ShopOffers(save);
    // The slots show all four offers, bought ones greyed; only the unbought ones are still on
    // sale, so buying the rest empties the shop as it would have before the break.
    m_ShopItems.clear();
    for (const ShopItem& offer : offers)
        if (!offer.IsBought) m_ShopItems.push_back(offer);
    for (std::size_t i = 0; i < SLOT_COUNT; ++i)
        if (UIWarehouseItem* slot = WarehouseItems[i].Get())
            slot->SetShopItemsData(i < offers.size() ? offers[i] : ShopItem());
    // The pending levels come back in their stored order: the first is the one whose cards
    // the snapshot holds.
    if (std::vector<int>* pending = UpgradesProcess(); pending && save.UpgradesToProcess)
        pending->insert(pending->end(), save.UpgradesToProcess->begin(), save.UpgradesToProcess->end());
    // Cards are restored just when a level is pending. Should the snapshot hold fewer cards than
    // there are slots, the remaining entries become null.
    if (const std::vector<int>* pending = UpgradesProcess(); pending && !pending->empty()) {
        const std::vector<LevelUpCard*> cards = RunData::UpgradeOffers(save);
        for (std::size_t k = 0; k < SLOT_COUNT; ++k)
            m_LevelUpCards[k] = k < cards.size() ? cards[k] : nullptr;
        GiveKeeperLevelItems();
    }
    // Takes the full list, bought offers included, so that the next save writes them back at the
    // same slot indexes.
    m_TempShopItems = offers;
    m_ShopRerollPrice = save.ShopRerollPrice;
    m_UpgradeRerollPrice = save.UpgradeRerollPrice;
    m_LastRerollPrice = save.LastRerollPrice;
    m_InitialFreeRerolls = save.InitialFreeRerolls;
    m_FreeRerolls = save.FreeRerolls;
    // Starts with the shop's price; ShowItems picks the right one again once it is known which
    // keeper is open.
    m_RerollPrice = save.ShopRerollPrice;
    GiveKeeperShopItems();
}

// Writes the whole state of the hub and the run, in Single mode only. Callers use it after their
// change is complete, since whatever is still missing at that moment is missing from a resumed run
// too.
void UIWarehouse::SaveState() {
    if (ServerGameConfig::Instance()->mGameMode != ServerGameConfig::GameMode::Single) return;
    RunData* run = RunData::Instance();
    SaveManager* saves = SaveManager::Instance();
    if (!run || !saves) return;
    // GetState takes plain CardBase pointers, so the service's box items are copied into such a
    // list. It stays empty when there is no service.
    std::vector<CardBase*> boxItems;
    if (const MainService* service = MainService::Instance())
        boxItems.assign(service->BoxItems.begin(), service->BoxItems.end());
    // m_TempShopItems goes in rather than m_ShopItems, because bought offers must survive for
    // their slots to come back greyed.
    saves->SaveGameData(&run->GetState(
        m_TempShopItems, LevelUpCardList(), m_ShopRerollPrice, m_UpgradeRerollPrice, m_LastRerollPrice,
        m_InitialFreeRerolls, m_FreeRerolls, UpgradesProcess(), boxItems, GameManager::GameCombatTime));
}

// Null entries are kept, so the position in the list remains the slot index.
std::vector<LevelUpCard*> UIWarehouse::LevelUpCardList() const {
    return {m_LevelUpCards.begin(), m_LevelUpCards.end()};
}

void UIWarehouse::GiveKeeperShopItems() {
    if (const auto& give = Links().SetShopItems) give(m_TempShopItems);
}

void UIWarehouse::GiveKeeperLevelItems() {
    if (const auto& give = Links().SetLevelItems) give(LevelUpCardList());
}

// Reads the list afresh, so it must be called again after a level is added or spent. Without a
// service it shows 0.
void UIWarehouse::ShowSelectCount() {
    const std::vector<int>* pending = UpgradesProcess();
    if (zv::Text* count = CanSelectCountText.Get())
        count->SetText(std::to_string(pending ? pending->size() : 0));
}

// ---- prices and texts -----------------------------------------------------------------

void UIWarehouse::SetCardPrice(CardBase* card, int wave) {
    if (!card) return;
    const bool weapon = dynamic_cast<WeaponCard*>(card) != nullptr;
    // The price is worked out once, when the panel opens, and kept in m_CardPrice. CanBuy and
    // ShopBuyCard use that same number, so the player pays what the button shows.
    m_CardPrice = ItemService::GetValue(wave, card->CardPrice(), true, weapon);
    zv::Image* icon = PriceIcon.Get();
    if (Rule(EffectKey::hp_shop) > 0) {
        // Under hp_shop the price is scaled and rounded up, so any fraction costs a whole point: a
        // product of 2.1 becomes 3.
        m_CardPrice = static_cast<int>(std::ceil(static_cast<float>(m_CardPrice) * HP_SHOP_RATE));
        if (const ItemService* items = ItemService::Instance(); items && icon)
            icon->SetSprite(items->StatMaxHpSprite);
    } else if (icon) {
        // Needed because an earlier card may have left the max-hp sprite on the shared icon.
        icon->SetSprite(m_GoldIcon);
    }
    UpdateShopBuyText();
}

void UIWarehouse::UpdateShopBuyText() {
    zv::Text* text = ShopBuyText.Get();
    if (!text) return;
    text->SetText(std::to_string(m_CardPrice));
    const RunData* run = RunData::Instance();
    // Compares with GetCurrency, the same measure CanBuy uses, so red means the purchase would be
    // refused. A price equal to what the player has still counts as affordable.
    text->SetColor(run && run->GetCurrency() < m_CardPrice ? RED : WHITE);
}

void UIWarehouse::UpdateRefreshText() {
    zv::Text* text = RefreshText.Get();
    if (!text) return;
    text->SetText(Fill(GameText::CoinRefresh(), m_RerollPrice));
    const RunData* run = RunData::Instance();
    // Rerolls are measured against Gold and not GetCurrency, in step with RefreshItems, which also
    // takes gold.
    text->SetColor(run && run->Gold < m_RerollPrice ? RED : WHITE);
}

void UIWarehouse::UpdateLockSprite(bool isLock) {
    if (zv::Image* icon = LockIcon.Get())
        if (const ItemService* items = ItemService::Instance())
            icon->SetSprite(isLock ? items->LockSprite : items->UnlockSprite);
    // The backing is dimmed or lit even when there is no ItemService to supply the icon.
    if (zv::Image* back = LockBackImage.Get())
        back->SetAlpha(isLock ? LOCKED_BACK_ALPHA : UNLOCKED_BACK_ALPHA);
}

void UIWarehouse::HandleTipAniamtion(std::string_view text) {
    zv::Text* hint = HandleTip.Get();
    if (!hint) return;
    // The fade of an earlier hint would otherwise go on and pull the new text's alpha down early.
    m_HintFade.Kill();
    hint->SetText(zv::Localization::Translate(text));
    // RED has alpha 1, so the message starts fully visible. The InCubic ease then fades slowly at
    // first, which leaves time to read it.
    hint->SetColor(RED);
    zv::Ref<zv::Text> ref(hint);
    m_HintFade = zv::Tweens::Instance()
                     .Fade([ref] { return ref ? ref->Alpha() : 0.0f; },
                           [ref](float a) {
                               if (zv::Text* t = ref.Get()) t->SetAlpha(a);
                           },
                           0.0f, HINT_FADE_SECONDS)
                     .SetEase(zv::Ease::InCubic)
                     .SetOwner(this);
}

// The blink loops without end, so the old one is killed before a new one starts. Switching it off
// leaves the alpha wherever the blink had brought it, which is why ClearAllUI sets it to 0
// afterwards.
void UIWarehouse::TipCanvasGroupAniamtion(bool on) {
    m_TipBlink.Kill();
    zv::CanvasGroup* tip = TipCanvas.Get();
    if (!on || !tip) return;
    zv::Ref<zv::CanvasGroup> ref(tip);
    m_TipBlink = zv::Tweens::Instance()
                     .Fade([ref] { return ref ? ref->Alpha() : 0.0f; },
                           [ref](float a) {
                               if (zv::CanvasGroup* c = ref.Get()) c->SetAlpha(a);
                           },
                           TIP_BLINK_ALPHA, TIP_BLINK_SECONDS)
                     .SetLoops(-1, zv::LoopType::Yoyo)
                     .SetOwner(this);
}

void UIWarehouse::PlayClose() {
    PlayUi(UISFXType::Close);
}

// One value serves both the label in ShowCardInfor and the gold paid by RecycleCard, so the two
// agree within a wave. A null card is worth 0.
int UIWarehouse::RecycleValue(const CardBase* card) {
    if (!card) return 0;
    return ItemService::GetRecyclingValue(Wave(), card->CardPrice(),
                                          dynamic_cast<const WeaponCard*>(card) != nullptr, true);
}

// ---- keepers --------------------------------------------------------------------------

void UIWarehouse::ShowItems(NPCType type) {
    // A keeper is opened just from the closed state. A second keeper is ignored until HideItems
    // has set the kind back to None.
    if (m_NPCType != NPCType::None || type == NPCType::None) return;
    // Must be set before the options are shown: ShowUpgradeOptions returns unless the kind is
    // LevelNPC, and ItemsShowAniamtion shows the switch button for the shop kind.
    m_NPCType = type;
    if (type == NPCType::LevelNPC) {
        ShowUpgradeOptions();
        m_RerollPrice = m_UpgradeRerollPrice;
    } else {
        ShowShopOptions();
        m_RerollPrice = m_ShopRerollPrice;
    }
    UpdateRefreshText();
    // The first run's tutorial explains the rest phase once a keeper's offers are in front of
    // the player: the keeper's kind is the event its scripts wait for.
    TeachManager::ReportWaitEvent(type == NPCType::LevelNPC ? "LevelNPC" : "ShopNPC");
}

void UIWarehouse::HideItems() {
    // Cleared before the motion, so that a reroll finishing after the player left still stores its
    // offers but does not open the slots again.
    m_NPCType = NPCType::None;
    // With no menu kind set, closing the info panel takes none of the per-kind branches, some of
    // which would bring the refresh button back.
    m_CurrentMenu.clear();
    ItemsHideAniamtion({});
}

void UIWarehouse::ClearAllUI() {
    HideItems();
    // Whatever else stands open (a box item's panel, the weapon list) goes with the rest phase.
    CardInforAniamtion(false);
    WeaponsAniamtion(false);
    m_PickupItem = nullptr;
    if (zv::GameObject* buttons = Buttons.Get()) buttons->SetActive(false);
    if (UIPlayerAttributes* stats = PlayerAttributes.Get()) stats->ShowPage(false);
    TipCanvasGroupAniamtion(false);
    if (zv::CanvasGroup* tip = TipCanvas.Get()) tip->SetAlpha(0);
}

void UIWarehouse::ShowShopOptions() {
    ItemsShowAniamtion();
    // Runs after ItemsShowAniamtion, which may first complete a waiting reroll and so change what
    // the slots hold.
    for (const zv::Ref<UIWarehouseItem>& slot : WarehouseItems)
        if (UIWarehouseItem* s = slot.Get()) s->UpdateShopItemsShow();
}

void UIWarehouse::ShowUpgradeOptions() {
    if (m_NPCType != NPCType::LevelNPC) return;
    ItemsShowAniamtion();
    // The cards are read after ItemsShowAniamtion, so a reroll completed in there is already
    // included. A missing card is passed on as null.
    for (std::size_t i = SLOT_COUNT; i-- > 0;)
        if (UIWarehouseItem* slot = WarehouseItems[i].Get()) slot->SetUpgradeItemsData(m_LevelUpCards[i]);
}

// ---- info panel and its buttons -------------------------------------------------------

void UIWarehouse::ShowCardInfor(CardBase* card, int waveValue, std::string_view menuType,
                                PickupItem* pickupItem) {
    if (!card) return;
    // Card and menu kind are stored before CardInforAniamtion runs, because it chooses the side
    // buttons by the kind, and the combine button depends on the card.
    m_CardBase = card;
    m_CurrentMenu = std::string(menuType);
    zv::RectTransform* lock = LockButtonTransform.Get();
    // The lock belongs to shop offers; every other kind moves it out of view.
    if (lock) lock->SetAnchoredPosition({menuType == MENU_SHOP ? 0.0f : LOCK_HIDDEN_X, 0});
    if (menuType == MENU_SHOP) {
        SetCardPrice(card, waveValue);
    } else if (menuType == MENU_BOX || menuType == MENU_WEAPON) {
        // The pickup is noted for box items alone. RecycleCard and OnBoxItemSelect need it, and
        // they treat null as already used.
        if (menuType == MENU_BOX) m_PickupItem = pickupItem;
        if (zv::Text* text = RecycleText.Get())
            text->SetText(Fill(GameText::CardRecycle(), RecycleValue(card)));
    }
    CardInforAniamtion(true);
    if (::ItemStatsPanel* detail = ItemStatsPanel.Get()) detail->UpdatePanelInfor(card);
    if (UIPlayerAttributes* stats = PlayerAttributes.Get()) stats->ShowPage(true);
}

void UIWarehouse::HideCardInfor(CardBase* card) {
    // A hide request counts just for the card on show. If A asks to close after B was opened, B
    // stays.
    if (!card || m_CardBase != card) return;
    if (m_CurrentMenu == MENU_BOX) m_PickupItem = nullptr;
    CardInforAniamtion(false);
}

void UIWarehouse::OnWarehouseItemClick(UIWarehouseItem* slot) {
    // ShopBuyCard and the lock button act on this slot later. It may be null, in which case they
    // skip the slot's part.
    m_WarehouseItem = slot;
    if (slot && m_NPCType == NPCType::ShopNPC) UpdateLockSprite(slot->GetLockState());
}

// The refusals come before any payment: too little gold, no level left for the level keeper, or a
// shop with all slots locked, where nothing could change. Past them, the price shown is paid and
// the next one is worked out.
void UIWarehouse::RefreshItems() {
    if (m_NPCType == NPCType::None) return;
    RunData* run = RunData::Instance();
    if (!run) return;
    const std::vector<int>* pending = UpgradesProcess();
    if (run->Gold < m_RerollPrice) {
        PlayUi(UISFXType::Click);
        HandleTipAniamtion("Txt_Warehouse_GoldTip");
        return;
    }
    if (m_NPCType != NPCType::ShopNPC && (!pending || pending->empty())) {
        PlayClose();
        HandleTipAniamtion("Txt_Warehouse_RewardTip");
        return;
    }
    if (m_NPCType == NPCType::ShopNPC && run->LockedShopItems.size() >= SLOT_COUNT) {
        PlayClose();
        HandleTipAniamtion("Txt_Warehouse_LockTip");
        return;
    }
    run->RemoveGold(m_RerollPrice);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayBuyOnShot(1);
    if (m_NPCType == NPCType::LevelNPC) {
        // The new price must be in place before the refresh, because the refresh ends in
        // SaveState, possibly at once, and that stores it.
        m_UpgradeRerollPrice = ItemService::GetRerollPrice(Wave(), m_UpgradeRerollPrice);
        RefreshUpgradeItems();
        m_RerollPrice = m_UpgradeRerollPrice;
    } else {
        // Sets m_RerollPrice by itself, unlike the level branch, and comes before the refresh for
        // the same reason.
        UpdateShopRerollPrice();
        RefreshShopItems();
    }
    UpdateRefreshText();
}

// The new offers are rolled once the slots have closed, so the player does not see them change.
// The motion may outlast the hub, so the callback goes through a Ref.
void UIWarehouse::RefreshShopItems() {
    zv::Ref<UIWarehouse> self(this);
    ItemsHideAniamtion([self] {
        UIWarehouse* hub = self.Get();
        if (!hub) return;
        hub->SetShopItems();
        // The player may have left the keeper during the motion. The roll and the save still
        // happen, since the reroll is already paid, but the slots stay closed.
        if (hub->m_NPCType == NPCType::ShopNPC) hub->ShowShopOptions();
        hub->SaveState();
    });
}

void UIWarehouse::RefreshUpgradeItems() {
    zv::Ref<UIWarehouse> self(this);
    ItemsHideAniamtion([self] {
        UIWarehouse* hub = self.Get();
        if (!hub) return;
        hub->SetUpgradeItems();
        // ShowUpgradeOptions also opens the slots again, so it is skipped when the player has
        // moved away in the meantime.
        if (hub->m_NPCType == NPCType::LevelNPC) hub->ShowUpgradeOptions();
        hub->SaveState();
    });
}

void UIWarehouse::OnClickUpdateLockState() {
    if (!m_IsShowInforPanel || m_NPCType != NPCType::ShopNPC) return;
    UIWarehouseItem* slot = m_WarehouseItem.Get();
    if (!slot) return;
    // The icon follows the value the slot returns, so the slot remains the one place that decides
    // the lock state.
    UpdateLockSprite(slot->UpdateLockState());
}

// Tests money, then room, then the tier and weapon-kind rules, and shows the hint for the first
// one that fails. Nothing in the run is changed, so ShopBuyCard can stop on false without undoing
// anything.
bool UIWarehouse::CanBuy() {
    RunData* run = RunData::Instance();
    CardBase* card = m_CardBase;
    if (!run || !card) return false;
    if (run->GetCurrency() < m_CardPrice) {
        HandleTipAniamtion("Txt_Warehouse_GoldTip");
        return false;
    }
    const bool owned = OwnedCopies(*run, *card) > 0;
    const auto* weapon = dynamic_cast<const WeaponCard*>(card);
    // Room, weapon kind and tier concern weapons alone; any other card just has to be affordable.
    if (!weapon) return true;
    const int maxTier = run->Effects.GetInt(EffectKey::max_weapon_tier);
    // Full slots are no obstacle if the new copy can merge with an owned one. With a cap of 3, a
    // merge into level 3 passes and one into level 4 does not.
    const bool slot = run->HasWeaponSlotAvailable(weapon->AttackType) ||
                      (owned && weapon->HigherLevelCard && maxTier >= weapon->HigherLevelCard->Level());
    if (!slot) {
        HandleTipAniamtion("Txt_Warehouse_WeaponTip");
        return false;
    }
    const bool barred = weapon->IsRangedWeapon() ? run->Effects.GetInt(EffectKey::no_ranged_weapons) > 0
                                                 : run->Effects.GetInt(EffectKey::no_melee_weapons) > 0;
    // The level must lie between min_weapon_tier and the cap, both ends included.
    if (barred || weapon->Level() < run->Effects.GetInt(EffectKey::min_weapon_tier) ||
        weapon->Level() > maxTier) {
        HandleTipAniamtion("Txt_Warehouse_BuyTip");
        return false;
    }
    return true;
}

void UIWarehouse::ShopBuyCard() {
    if (!m_IsShowInforPanel || m_CurrentMenu != MENU_SHOP) return;
    RunData* run = RunData::Instance();
    CardBase* card = m_CardBase;
    if (!run || !card) return;
    if (!CanBuy()) {
        PlayClose();
        return;
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayBuyOnShot(1);
    // Takes out one matching offer and stops, so a second offer with the same CardNumber stays on
    // sale.
    for (std::size_t i = m_ShopItems.size(); i-- > 0;) {
        if (m_ShopItems[i].Card && m_ShopItems[i].Card->CardNumber == card->CardNumber) {
            m_ShopItems.erase(m_ShopItems.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    run->RemoveCurrency(m_CardPrice);
    if (auto* weapon = dynamic_cast<WeaponCard*>(card)) {
        if (run->HasWeaponSlotAvailable(weapon->AttackType)) {
            run->AddWeapon(weapon, false);
        } else {
            // Full slots: the copy bought joins the owned one as the next tier.
            for (std::size_t i = run->Weapons.size(); i-- > 0;) {
                const WeaponCard* owned = run->Weapons[i];
                if (!owned || owned->CardNumber != weapon->CardNumber) continue;
                if (weapon->HigherLevelCard) {
                    // The copy is added first so that the combine finds two to remove. One owned
                    // copy becomes two, both go, and one card of the next tier comes in, which
                    // leaves the number of weapons as it was.
                    run->AddWeapon(weapon, false);
                    OnItemCombineButtonPressed(weapon);
                }
                // The weapon list may have just changed under the loop, so the walk must not go on
                // after the first match.
                break;
            }
        }
    } else {
        run->AddItem(card);
    }
    const int free = run->Effects.GetInt(EffectKey::free_rerolls);
    // The bought card may have raised the effect. If 1 free reroll had been granted and the effect
    // now reads 3, two more are added.
    const int raised = free - m_InitialFreeRerolls;
    if (raised > 0) {
        m_InitialFreeRerolls = free;
        m_FreeRerolls += raised;
    }
    if (m_ShopItems.empty()) {
        // Buying out the shop earns a free reroll. If the coming one was already free, it had been
        // taken off the counter, so it is given back as well: from price 0 and 0 left, the counter
        // goes to 2, and the update leaves price 0 with 1 in hand.
        m_FreeRerolls += 1;
        if (m_RerollPrice == 0) m_FreeRerolls += 1;
        UpdateShopRerollPrice();
    } else if (raised > 0) {
        UpdateShopRerollPrice();
    }
    UpdateRefreshText();
    // A lock left behind would put the bought card back on sale at the next roll.
    run->LockedShopItems.erase(card->CardNumber);
    CardInforAniamtion(false);
    if (UIWarehouseItem* slot = m_WarehouseItem.Get()) {
        slot->OnBuy();
        // The stored offers are the slots' own: the bought one is stored greyed.
        for (std::size_t i = 0; i < SLOT_COUNT; ++i)
            if (WarehouseItems[i].Get() == slot && i < m_TempShopItems.size())
                m_TempShopItems[i].IsBought = true;
    }
    if (::UIWeaponList* list = UIWeaponList.Get()) list->UpdateWeaponList();
    SaveState();
}

// Used twice: to decide whether the combine button slides in, and again on the click, since the
// run may have changed in between. Two copies are needed, and the next tier must not exceed the
// cap.
bool UIWarehouse::CanCombineWeapon() const {
    const auto* weapon = dynamic_cast<const WeaponCard*>(m_CardBase);
    const RunData* run = RunData::Instance();
    if (!weapon || !run || !weapon->HigherLevelCard) return false;
    return run->Effects.GetInt(EffectKey::max_weapon_tier) >= weapon->HigherLevelCard->Level() &&
           OwnedCopies(*run, *weapon) >= 2;
}

void UIWarehouse::CombineWeapon() {
    if (!m_IsShowInforPanel || m_CurrentMenu != MENU_WEAPON || !CanCombineWeapon()) return;
    OnItemCombineButtonPressed(dynamic_cast<WeaponCard*>(m_CardBase));
    if (::UIWeaponList* list = UIWeaponList.Get()) list->UpdateWeaponList();
    CardInforAniamtion(false);
    // A resumed run must not undo the combine.
    SaveState();
}

// Two calls take out the two copies, then one card of the next tier is added. Callers must have
// checked that there are two copies and a HigherLevelCard, because neither is tested here.
void UIWarehouse::OnItemCombineButtonPressed(WeaponCard* weapon) {
    RunData* run = RunData::Instance();
    if (!run || !weapon) return;
    run->RemoveWeapon(weapon);
    run->RemoveWeapon(weapon);
    run->AddWeapon(weapon->HigherLevelCard, false);
    PlayOneOf(CombineSounds, 0.1f);
}

void UIWarehouse::RecycleCard() {
    const bool box = m_CurrentMenu == MENU_BOX;
    if (!m_IsShowInforPanel || (!box && m_CurrentMenu != MENU_WEAPON)) return;
    RunData* run = RunData::Instance();
    CardBase* card = m_CardBase;
    if (!run || !card) return;
    // The panel can still be open after the box item was taken; without its pickup there is
    // nothing left to turn into gold.
    if (box && !m_PickupItem) return;
    if (auto* weapon = dynamic_cast<WeaponCard*>(card)) {
        run->RemoveWeapon(weapon);
        if (::UIWeaponList* list = UIWeaponList.Get()) list->UpdateWeaponList();
    }
    run->AddGold(RecycleValue(card));
    PlayOneOf(RecycleSounds, 0);
    if (box) {
        PickupItem* item = m_PickupItem;
        // The field is cleared before the pickup is used, so whatever that call sets off no longer
        // finds an item to spend.
        m_PickupItem = nullptr;
        if (const auto& use = Links().UsePickup) use(item);
    }
    CardInforAniamtion(false);
    SaveState();
}

void UIWarehouse::OnBoxItemSelect() {
    // A box item is taken once: the panel stays until the player steps off it.
    if (m_CurrentMenu != MENU_BOX || !m_PickupItem || !m_CardBase) return;
    RunData* run = RunData::Instance();
    if (!run) return;
    PickupItem* item = m_PickupItem;
    // Clearing this closes the guard above for a second click, and RecycleCard refuses the item
    // from now on too.
    m_PickupItem = nullptr;
    run->AddItem(m_CardBase);
    if (const auto& use = Links().UsePickup) use(item);
    SaveState();
}

void UIWarehouse::SelectUpgradeCard() {
    std::vector<int>* pending = UpgradesProcess();
    if (!m_IsShowInforPanel || m_CurrentMenu != MENU_UPGRADE || !pending || pending->empty()) return;
    RunData* run = RunData::Instance();
    if (!run || !m_CardBase) return;
    // The level is spent before the card is added, so the count shown and any save that follows
    // already leave it out.
    pending->erase(pending->begin());
    ShowSelectCount();
    run->AddLevelUpItem(m_CardBase);
    // With no level left nothing else saves; a resumed run must not offer the spent level again.
    if (pending->empty()) SaveState();
    CardInforAniamtion(false);
    // What follows the pick waits for the panel's motion by the clock, not on the motion
    // itself: a click on another card within it moves the panel again, and the next level's
    // cards must come all the same.
    zv::Ref<UIWarehouse> self(this);
    // The timer is owned by the hub, so OnDestroy cancels it. By the time it fires the list may
    // have changed, which is why the pending levels are read again inside.
    zv::Timers::Instance().After(
        ANIMATIONTIME,
        [self] {
            UIWarehouse* hub = self.Get();
            if (!hub) return;
            const std::vector<int>* left = UpgradesProcess();
            if (left && !left->empty()) {
                // The next level moves to the front of the list, and the refresh closes the slots,
                // rolls its cards and saves. That save is why none is made at the pick while
                // levels remain.
                hub->RefreshUpgradeItems();
                return;
            }
            hub->ItemsHideAniamtion({});
            if (const auto& tip = Links().SetLevelTipPoint) tip(false);
        },
        this);
}

// ---- motion ---------------------------------------------------------------------------

void UIWarehouse::ItemsShowAniamtion() {
    // Also stops the waiting callback, which may ask for a show itself, from starting the motion a
    // second time.
    if (m_IsShowItemsPanel) return;
    m_IsShowItemsPanel = true;
    AnimationScale(RefreshTransform.Get(), 1, ANIMATIONTIME);
    if (m_NPCType == NPCType::ShopNPC) AnimationScale(SwitchTransform.Get(), 1, ANIMATIONTIME);
    // A hide cut short by this show still completes what waited on it (a reroll's new offers).
    std::function<void()> pending = std::move(m_ItemsHidden);
    // A moved-from std::function has no guaranteed content, so it is emptied explicitly; later
    // code tests it to learn whether something is waiting.
    m_ItemsHidden = {};
    if (zv::RectTransform* items = ItemsTranform.Get()) {
        zv::Tweens& tweens = zv::Tweens::Instance();
        // Ends a hide still under way. Its completion will not run any more, hence the callback
        // was taken out above.
        tweens.KillAll(items);
        zv::Ref<zv::RectTransform> ref(items);
        tweens
            .Scale([ref] { return ref ? ref->GetTransform().LocalScale() : zv::Vec3::One(); },
                   [ref](zv::Vec3 s) {
                       if (zv::RectTransform* r = ref.Get()) r->GetTransform().SetLocalScale(s);
                   },
                   1.0f, ANIMATIONTIME)
            .SetOwner(items);
        tweens
            .Rotate([ref] { return ref ? ref->GetTransform().LocalRotationZ() : 0.0f; },
                    [ref](float z) {
                        if (zv::RectTransform* r = ref.Get()) r->GetTransform().SetLocalRotationZ(z);
                    },
                    0.0f, ANIMATIONTIME)
            .SetOwner(items);
    }
    // Runs last, when the panel already counts as shown, so offers rolled in here go into slots
    // that are opening.
    if (pending) pending();
}

void UIWarehouse::ItemsHideAniamtion(std::function<void()> onComplete) {
    if (!m_IsShowItemsPanel) {
        // The slots are hidden already (the player left the keeper while they moved): what
        // waits on the motion still happens, with a hide under way when it ends, else now.
        if (!onComplete) return;
        // Two waiting callbacks are chained in the order they came, so an earlier reroll finishes
        // before the later request.
        if (m_ItemsHidden)
            m_ItemsHidden = [first = std::move(m_ItemsHidden), then = std::move(onComplete)] {
                first();
                then();
            };
        else
            onComplete();
        return;
    }
    m_IsShowItemsPanel = false;
    // The info panel shows a card from the slots, so it closes with them, and so does the weapon
    // list below.
    CardInforAniamtion(false);
    zv::RectTransform* items = ItemsTranform.Get();
    zv::Tweens& tweens = zv::Tweens::Instance();
    if (items) tweens.KillAll(items);
    WeaponsAniamtion(false);
    if (onComplete) {
        if (m_ItemsHidden)
            m_ItemsHidden = [first = std::move(m_ItemsHidden), then = std::move(onComplete)] {
                first();
                then();
            };
        else
            m_ItemsHidden = std::move(onComplete);
    }
    if (items) {
        zv::Ref<zv::RectTransform> ref(items);
        zv::Ref<UIWarehouse> self(this);
        tweens
            .Scale([ref] { return ref ? ref->GetTransform().LocalScale() : zv::Vec3::One(); },
                   [ref](zv::Vec3 s) {
                       if (zv::RectTransform* r = ref.Get()) r->GetTransform().SetLocalScale(s);
                   },
                   0.0f, ANIMATIONTIME)
            .OnComplete([self] {
                UIWarehouse* hub = self.Get();
                if (!hub) return;
                // The callback is moved out and the field emptied before the call, because the
                // callback may start another motion that stores a callback of its own.
                std::function<void()> done = std::move(hub->m_ItemsHidden);
                hub->m_ItemsHidden = {};
                if (done) done();
            })
            .SetOwner(items);
        tweens
            .Rotate([ref] { return ref ? ref->GetTransform().LocalRotationZ() : 0.0f; },
                    [ref](float z) {
                        if (zv::RectTransform* r = ref.Get()) r->GetTransform().SetLocalRotationZ(z);
                    },
                    -90.0f, ANIMATIONTIME)
            .SetOwner(items);
    } else if (m_ItemsHidden) {
        // Without the slots' rect there is no motion to wait for, so the callback runs straight
        // away.
        std::function<void()> done = std::move(m_ItemsHidden);
        m_ItemsHidden = {};
        done();
    }
    // Has to come last: closing the info panel and the weapon list can grow the refresh and switch
    // buttons again, and the latest motion on a rect replaces the earlier one.
    ClearAllMenu();
}

void UIWarehouse::CardInforAniamtion(bool show, std::function<void()> onComplete) {
    // Sends out the buttons of the former kind, then the branch below brings in those of the
    // current one. A button already in place is sent out and called back within the same call, so
    // it stays where it is.
    if (!m_CurrentMenu.empty()) ClearAllMenu();
    if (m_CurrentMenu == MENU_UPGRADE)
        UpgradeSelectAniamtion(show);
    else if (m_CurrentMenu == MENU_SHOP)
        ShopBuyBtnAnimation(show);
    else if (m_CurrentMenu == MENU_BOX)
        BoxMenuAnimation(show);
    else if (m_CurrentMenu == MENU_WEAPON)
        WeaponMenuAniamtion(show);
    // Follows ClearAllMenu, which switches the cancel button off; the other way round it would be
    // hidden while the panel opens.
    UpdateCancleBtnState(show);
    // Buttons are updated even if the panel is already in the wanted state, as when a second card
    // is chosen. onComplete is not called in that case, so work that must happen cannot depend on
    // it.
    if (m_IsShowInforPanel == show) return;
    m_IsShowInforPanel = show;
    zv::RectTransform* panel = CardInforTransform.Get();
    const float target = show ? INFOR_IN_X : R;
    if (panel && panel->AnchoredPosition().x != target) {
        AnimationPosx(panel, target, ANIMATIONTIME, std::move(onComplete));
        return;
    }
    if (panel) SetFirstPos(panel, target);
    if (onComplete) onComplete();
}

void UIWarehouse::ClearAllMenu() {
    AnimationScale(RefreshTransform.Get(), 0, ANIMATIONTIME);
    AnimationScale(SwitchTransform.Get(), 0, ANIMATIONTIME);
    // The take button too: no kind's buttons outlive the kind.
    for (zv::RectTransform* side :
         {ShopBuyTransform.Get(), LevelSelectTransform.Get(), WeaponSynthTransform.Get(),
          RecycleTransform.Get(), BoxSelectTransform.Get()})
        AnimationPosx(side, R, ANIMATIONTIME);
    // The combine button was parked by the loop above, so its flag has to follow.
    m_IsShowCombineBtn = false;
    UpdateCancleBtnState(false);
}

void UIWarehouse::UpgradeSelectAniamtion(bool show) {
    // Refresh grows on hide as well as on show, because the slots are still open after the panel
    // closes and ClearAllMenu has just shrunk the button.
    AnimationScale(RefreshTransform.Get(), 1, ANIMATIONTIME);
    AnimationPosx(LevelSelectTransform.Get(), show ? SIDE_IN_X : R, ANIMATIONTIME);
}

void UIWarehouse::ShopBuyBtnAnimation(bool show) {
    AnimationScale(RefreshTransform.Get(), 1, ANIMATIONTIME);
    AnimationPosx(ShopBuyTransform.Get(), show ? SIDE_IN_X : R, ANIMATIONTIME);
    // While an offer is on show the switch button stays shrunk by ClearAllMenu; it returns when
    // the panel closes.
    if (!show) AnimationScale(SwitchTransform.Get(), 1, ANIMATIONTIME);
}

void UIWarehouse::BoxMenuAnimation(bool show) {
    AnimationPosx(BoxSelectTransform.Get(), show ? SIDE_IN_X : R, ANIMATIONTIME);
    AnimationPosx(RecycleTransform.Get(), show ? SIDE_IN_X : R, ANIMATIONTIME);
}

void UIWarehouse::WeaponMenuAniamtion(bool show) {
    if (show) {
        // The combine button comes in just for a weapon that can be combined now, and the flag
        // records that it needs to be parked later.
        if (CanCombineWeapon()) {
            m_IsShowCombineBtn = true;
            AnimationPosx(WeaponSynthTransform.Get(), SIDE_IN_X, ANIMATIONTIME);
        }
        AnimationPosx(RecycleTransform.Get(), SIDE_IN_X, ANIMATIONTIME);
        AnimationScale(SwitchTransform.Get(), 0, ANIMATIONTIME);
        AnimationScale(RefreshTransform.Get(), 0, ANIMATIONTIME);
        return;
    }
    // Matters when the weapon list closes directly, since on the way through CardInforAniamtion
    // ClearAllMenu has already reset the flag.
    if (m_IsShowCombineBtn) {
        m_IsShowCombineBtn = false;
        AnimationPosx(WeaponSynthTransform.Get(), R, ANIMATIONTIME);
    }
    AnimationPosx(RecycleTransform.Get(), R, ANIMATIONTIME);
    AnimationScale(SwitchTransform.Get(), 1, ANIMATIONTIME);
    AnimationScale(RefreshTransform.Get(), 1, ANIMATIONTIME);
}

void UIWarehouse::WeaponsAniamtion(bool show) {
    if (m_IsShowWeapons == show) return;
    // Set before the cancel button is updated: UpdateCancleBtnState refuses to hide the button
    // while this flag is true.
    m_IsShowWeapons = show;
    UpdateCancleBtnState(show);
    if (show) {
        AnimationPosx(WeaponsTransform.Get(), WEAPONS_IN_X, ANIMATIONTIME);
        return;
    }
    // The recycle and combine buttons belong to a weapon from this list, so they leave with it.
    WeaponMenuAniamtion(false);
    AnimationPosx(WeaponsTransform.Get(), -R, ANIMATIONTIME);
}

void UIWarehouse::SwitchWeaponList() {
    WeaponsAniamtion(!m_IsShowWeapons);
}

void UIWarehouse::Cancle() {
    // Closes one layer for each press: the info panel first, then the weapon list behind it.
    if (m_IsShowInforPanel)
        CardInforAniamtion(false);
    else if (m_IsShowWeapons)
        WeaponsAniamtion(false);
}

void UIWarehouse::UpdateCancleBtnState(bool show) {
    zv::CanvasGroup* canvas = m_CancleBtnCanvas.Get();
    if (!canvas) return;
    // The weapon list still needs a way out, so closing the info panel over it leaves the button
    // visible.
    if (!show && m_IsShowWeapons) return;
    canvas->SetAlpha(show ? 1.0f : 0.0f);
    // Alpha alone would hide the button but leave it clickable and in front of what lies below, so
    // input is switched along with it.
    canvas->SetInteractable(show);
    canvas->SetBlocksRaycasts(show);
}

void UIWarehouse::AnimationScale(zv::RectTransform* target, float value, float time) {
    if (!target) return;
    zv::Tweens& tweens = zv::Tweens::Instance();
    // Killed before the comparison: a motion passing through the wanted value would otherwise
    // carry on to its own target. Comparing x is enough because the hub scales x and y together.
    tweens.KillAll(target);
    if (target->GetTransform().LocalScale().x == value) return;
    zv::Ref<zv::RectTransform> ref(target);
    tweens
        .Scale([ref] { return ref ? ref->GetTransform().LocalScale() : zv::Vec3::One(); },
               [ref](zv::Vec3 s) {
                   if (zv::RectTransform* r = ref.Get()) r->GetTransform().SetLocalScale(s);
               },
               value, time)
        .SetOwner(target);
}

void UIWarehouse::AnimationPosx(zv::RectTransform* target, float value, float time,
                                std::function<void()> onComplete) {
    if (!target) return;
    zv::Tweens& tweens = zv::Tweens::Instance();
    tweens.KillAll(target);
    // Already in place, so the active state is set without a motion. onComplete is not called on
    // this path; CardInforAniamtion, which passes one, compares the position beforehand.
    if (target->AnchoredPosition().x == value) {
        SetFirstPos(target, value);
        return;
    }
    // A panel comes into view before it moves, and leaves it once it is parked: on a wide
    // window the parked places lie inside the window.
    const bool parking = IsParked(value);
    if (!parking) target->Owner().SetActive(true);
    zv::Ref<zv::RectTransform> ref(target);
    tweens
        .To<float>([ref] { return ref ? ref->AnchoredPosition().x : 0.0f; },
                   [ref](float x) {
                       if (zv::RectTransform* r = ref.Get())
                           r->SetAnchoredPosition({x, r->AnchoredPosition().y});
                   },
                   value, time)
        .OnComplete([ref, parking, done = std::move(onComplete)] {
            // Deactivates before done runs, so a callback that brings the panel back has the last
            // word.
            if (zv::RectTransform* r = ref.Get(); r && parking) r->Owner().SetActive(false);
            if (done) done();
        })
        .SetOwner(target);
}

// Places a panel without motion and keeps its y. The active state follows from the place, by the
// same IsParked test that AnimationPosx uses.
void UIWarehouse::SetFirstPos(zv::RectTransform* rect, float x) {
    if (!rect) return;
    rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
    rect->Owner().SetActive(!IsParked(x));
}
