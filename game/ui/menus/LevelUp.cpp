/*
 * Fills the character roster with one slot per character card and keeps the name, stats, preview
 * and buttons in step with the card picked. Setup binds the widgets and then builds the slots; a
 * slot's pick arrives in SelectCharacter, which stores the card and slot the other methods work
 * from. An unlocked pick goes straight into the save as the current character, while a locked one
 * shows its advert count. Buying a level goes through CardRoster, and the UpgradeCharacter
 * message, listened for between OnEnable and OnDisable, refreshes the slots and the stats text.
 */
#include "game/ui/menus/LevelUp.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/CameraTexture.h"
#include "engine/text/Localization.h"
#include "engine/ui/assets/UiBinder.h"
#include "engine/ui/assets/UiKinds.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/RawImage.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"
#include "game/ads/AdMgrHelper.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/Reporter.h"
#include "game/frame/SaveData.h"
#include "game/frame/SaveManager.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/content/GameData.h"
#include "game/ui/menus/CardRoster.h"
#include "game/ui/menus/MenuWeapon.h"
#include "game/ui/panels/UIItemBase.h"

void LevelUp::RegisterKind() {
    // A repeated call returns here, so the name is registered once.
    if (zv::UiKinds::Has("LevelUp")) return;
    zv::UiKinds::Register("LevelUp",
                          [](zv::GameObject& o, const zv::UiAssetContext::Json& f, zv::UiAssetContext& ctx) {
                              auto* screen = o.AddComponent<LevelUp>();
                              return screen->ReadMenuID("LevelUp", MenuType::MenuLevelUp, f, ctx);
                          });
}

// The function-local static is made on the first call and shared by every later caller. Its
// callbacks start empty, which is why SelectCharacter and SelectWeapon test them before calling.
RosterPreview& LevelUp::Preview() {
    static RosterPreview preview;
    return preview;
}

std::string LevelUp::GetStatsText(const CardBase* cardBase, int Level) {
    if (!cardBase) return {};
    if (dynamic_cast<const CharacterCard*>(cardBase)) return cardBase->GetEffectsText(Level);
    const auto* weapon = dynamic_cast<const WeaponCard*>(cardBase);
    // The roster shows a weapon's stats as they are, without an upgrade preview.
    return weapon ? MenuWeapon::WeaponText(*weapon, -1, Level) : std::string();
}

// Binding fills plain local pointers, which are then kept as Refs. InitCharacter has to come last,
// because it reads the template and parent Refs stored here and selects a character, which writes
// to the text and button Refs.
void LevelUp::Setup() {
    UIMenuBase::Setup();
    zv::RawImage* raw = nullptr;
    zv::GameObject *info = nullptr, *parent = nullptr, *unlocked = nullptr, *locked = nullptr,
                   *adIcon = nullptr, *panel = nullptr;
    zv::Text *infor = nullptr, *name = nullptr, *progress = nullptr, *infor1 = nullptr, *infor2 = nullptr,
             *price = nullptr, *lv1 = nullptr, *lv2 = nullptr;
    UIItemBase* slotTemplate = nullptr;
    zv::Button *upgrade = nullptr, *watch = nullptr, *buy = nullptr, *close = nullptr;
    zv::UiBinder b(Owner(), "MenuLevelUp");
    b.Bind("Preview", raw)
        .Bind("CharacterInfo", info)
        .Bind("CharacterInfo/Infor", infor)
        .Bind("CharacterInfo/Name", name)
        .Bind("CharacterInfo/Unlocked", unlocked)
        .Bind("CharacterInfo/Unlocked/Upgrade", upgrade)
        .Bind("CharacterInfo/Locked", locked)
        .Bind("CharacterInfo/Locked/WatchAD", watch)
        .Bind("CharacterInfo/Locked/WatchAD/AdIcon", adIcon)
        .Bind("CharacterInfo/Locked/Progress", progress)
        .Bind("Template", slotTemplate)
        .Bind("List/Viewport/Content", parent)
        .Bind("LevelUpObj", panel)
        .Bind("LevelUpObj/Panel/Infor1", infor1)
        .Bind("LevelUpObj/Panel/Infor2", infor2)
        .Bind("LevelUpObj/Panel/Price", price)
        .Bind("LevelUpObj/Panel/Lv1", lv1)
        .Bind("LevelUpObj/Panel/Lv2", lv2)
        .Bind("LevelUpObj/Panel/Buy", buy)
        .Bind("LevelUpObj/Panel/Close", close);
    RawImage = raw;
    CharacterInfo = zv::Ref<zv::GameObject>(info);
    InforText = infor;
    CharacterName = name;
    ShowBtns = {zv::Ref<zv::GameObject>(unlocked), zv::Ref<zv::GameObject>(locked)};
    adIcon_DY = zv::Ref<zv::GameObject>(adIcon);
    LockProgressTxt = progress;
    CharacterItemTemplate = slotTemplate;
    CharacterItemParent = zv::Ref<zv::GameObject>(parent);
    LevelUpObj = zv::Ref<zv::GameObject>(panel);
    InforText1 = infor1;
    InforText2 = infor2;
    TextPrice = price;
    InforTextLv1 = lv1;
    InforTextLv2 = lv2;
    // The template serves only as the model for MakeSlot, so it is switched off and does not show
    // as a slot of its own.
    if (slotTemplate) slotTemplate->Owner().SetActive(false);
    // The set-up page's camera draws the preview this roster drives.
    if (raw)
        if (auto* camera = zv::FindObjectOfType<zv::CameraTexture>()) raw->SetCameraTexture(camera);

    zv::Ref<LevelUp> self(this);
    // Turns a member function into a click handler. The handler holds a Ref and looks the page up
    // at each click, so a click that outlives the page does nothing.
    auto on = [self](void (LevelUp::*fn)()) {
        return [self, fn] {
            if (LevelUp* l = self.Get()) (l->*fn)();
        };
    };
    if (upgrade) upgrade->OnClick.Add(on(&LevelUp::OnClickLevelUp));
    if (watch) watch->OnClick.Add(on(&LevelUp::OnClickWatchRewardAD));
    if (buy) buy->OnClick.Add(on(&LevelUp::OnClickCharacterLevelUp));
    if (close) close->OnClick.Add(on(&LevelUp::OnClickCloseLevelUp));
    InitCharacter();
}

// Puts the page back to the character info with the upgrade panel closed, whichever of the two was
// showing before.
void LevelUp::Init() {
    UIMenuBase::Init();
    if (zv::GameObject* info = CharacterInfo.Get()) info->SetActive(true);
    if (zv::GameObject* panel = LevelUpObj.Get()) panel->SetActive(false);
}

void LevelUp::OnEnable() {
    UIMenuBase::OnEnable();
    zv::Ref<LevelUp> self(this);
    m_Listener =
        ClientMsgListener::AddListener(ClientListenerType::UpgradeCharacter, [self](const std::any& arg) {
            if (LevelUp* l = self.Get()) l->UpgradeCharacter(arg);
        });
}

// Undoes OnEnable. Clearing the handle means a second call finds nothing to remove, and the next
// OnEnable stores a new one.
void LevelUp::OnDisable() {
    if (m_Listener) ClientMsgListener::RemoveListener(ClientListenerType::UpgradeCharacter, m_Listener);
    m_Listener = {};
    UIMenuBase::OnDisable();
}

// Builds the slots, then selects the character the save names as current. Without card data, a
// template or a parent it builds nothing, and if no slot matches the saved number nothing is
// selected.
void LevelUp::InitCharacter() {
    GameData* data = GameData::Instance();
    UIItemBase* slotTemplate = CharacterItemTemplate.Get();
    zv::GameObject* parent = CharacterItemParent.Get();
    if (!data || !slotTemplate || !parent) return;
    zv::ToggleGroup* group = parent->GetComponent<zv::ToggleGroup>();
    // Sized up front so that slot i stands for AllCharacter[i]. A slot that could not be made
    // leaves an empty Ref at its index, which the loops over m_RoleItems skip.
    m_RoleItems.assign(data->AllCharacter.size(), {});
    for (std::size_t i = 0; i < data->AllCharacter.size(); ++i) {
        CharacterCard* card = data->AllCharacter[i].get();
        UIItemBase* slot = UIItemBase::MakeSlot(*slotTemplate, *parent);
        if (!slot) continue;
        zv::GameObject* copy = &slot->Owner();
        m_RoleItems[i] = slot;
        slot->ItemSetData(card, UIItemBase::CallOn(this, &LevelUp::SelectCharacter));
        slot->SetLockState();
        if (auto* toggle = copy->GetComponent<zv::Toggle>()) {
            // All slots share the parent's group, so the toggles act as one set of choices.
            toggle->SetGroup(group);
            zv::Ref<UIItemBase> weak(slot);
            toggle->OnValueChanged.Add([weak](bool on) {
                if (UIItemBase* s = weak.Get()) s->OnToggleValueChange(on);
            });
        }
    }
    if (UIItemBase* current = GetCharacter(SaveData::Instance()->CurCharacterId())) {
        // The toggle shows the choice, and the direct SelectCharacter call below makes it even for
        // a slot that has no toggle.
        if (auto* toggle = current->Owner().GetComponent<zv::Toggle>()) toggle->SetIsOn(true);
        SelectCharacter(current);
    }
}

// Searches by the card's number, not by slot index, and returns the first match or null. Empty
// Refs and slots without a card are passed over.
UIItemBase* LevelUp::GetCharacter(int CardNumber) const {
    for (const zv::Ref<UIItemBase>& slot : m_RoleItems)
        if (UIItemBase* s = slot.Get(); s && s->propertyBase() && s->propertyBase()->CardNumber == CardNumber)
            return s;
    return nullptr;
}

// A null slot or one whose card is not a character leaves the earlier selection as it was. The two
// members are set before the calls below, since SetCharacterName, SetWeapon and SetAdState take
// the card from m_SelectCharacter.
void LevelUp::SelectCharacter(UIItemBase* itemBase) {
    auto* card = itemBase ? dynamic_cast<CharacterCard*>(itemBase->propertyBase()) : nullptr;
    if (!card) return;
    m_SelectCharacterItem = itemBase;
    m_SelectCharacter = card;
    SetCharacterName();
    if (const auto& skin = Preview().UpdateSkin) skin(card->ID);
    CardRoster::TypeIn(InforText.Get(), GetStatsText(card, card->LevelUp()));
    SetWeapon();
    SetAdState();
}

void LevelUp::SetCharacterName() {
    zv::Text* name = CharacterName.Get();
    if (!name || !m_SelectCharacter) return;
    name->SetText(zv::Localization::Translate(m_SelectCharacter->ItemName));
    if (GameData* data = GameData::Instance())
        name->SetColor(data->GetLevelTextColor(m_SelectCharacter->Level(), 1));
}

// Picks the weapon the preview holds. With no stored choice (0 or less) it is the first of the
// character's weapons; a stored number counts only if it is in that list. For weapons 11 and 12, a
// stored 0 shows 11, 12 shows 12, and 15 leaves shown null, so the hands are empty.
void LevelUp::SetWeapon() {
    if (!m_SelectCharacter) return;
    int recommended = 0;
    const std::vector<WeaponCard*> weapons = m_SelectCharacter->GetFirstWeapons(recommended);
    const int stored = SaveData::Instance()->GetEquipWeaponId(m_SelectCharacter->CardNumber);
    WeaponCard* shown = nullptr;
    if (stored <= 0) {
        if (!weapons.empty()) shown = weapons.front();
    } else {
        for (WeaponCard* w : weapons)
            if (w && w->CardNumber == stored) {
                shown = w;
                break;
            }
    }
    SelectWeapon(shown);
}

void LevelUp::SelectWeapon(WeaponCard* weapon) {
    const auto& show = Preview().ShowWeapon;
    if (!show) return;
    std::vector<WeaponCard*> held;
    // A null weapon still reaches the preview, as an empty list, so the weapon of the previous
    // character does not stay in view.
    if (weapon) held.push_back(weapon);
    show(held);
}

// Selecting an unlocked character is also what saves it as current. A locked one leaves the saved
// choice alone and shows its progress, such as "2/5" after two of five adverts.
void LevelUp::SetAdState() {
    CharacterCard* card = m_SelectCharacter;
    if (!card) return;
    const bool locked = card->IsLock();
    if (zv::GameObject* open = ShowBtns[0].Get()) open->SetActive(!locked);
    if (zv::GameObject* closed = ShowBtns[1].Get()) closed->SetActive(locked);
    if (!locked) {
        SaveData::Instance()->SetCurCharacterId(card->CardNumber);
        return;
    }
    if (zv::Text* progress = LockProgressTxt.Get())
        progress->SetText(
            fmt::format("{0}/{1}", card->GetADPro(), ClientStaticConfig::Instance()->CharacterADNumber));
}

// Card and slot are captured at the click, so the advert counts for the character it was started
// for even if another is picked meanwhile.
void LevelUp::OnClickWatchRewardAD() {
    CharacterCard* card = m_SelectCharacter;
    if (!card) return;
    Reporter::Event("RewardAD_Buy_Character", "");
    zv::Ref<LevelUp> self(this);
    zv::Ref<UIItemBase> slot = m_SelectCharacterItem;
    AdMgrHelper::ShowAD(3, [self, card, slot] {
        card->SetADPro(card->GetADPro() + 1);
        // The count is raised first and then compared, so with CharacterADNumber at 5 the advert
        // that takes it from 4 to 5 unlocks the character. The slot is redrawn after the lock
        // state has been updated.
        if (card->GetADPro() >= ClientStaticConfig::Instance()->CharacterADNumber) {
            SaveManager::UpdateLockState(card->ItemName, 1);
            if (UIItemBase* s = slot.Get()) s->SetLockState();
        }
        // The roster may have moved on to another character while the advert played.
        if (LevelUp* l = self.Get(); l && l->m_SelectCharacter == card) l->SetAdState();
    });
}

void LevelUp::OnClickLevelUp() {
    if (!m_SelectCharacter) return;
    if (zv::GameObject* panel = LevelUpObj.Get()) panel->SetActive(true);
    InitCharacterLevelUp();
}

void LevelUp::OnClickCloseLevelUp() {
    if (zv::GameObject* panel = LevelUpObj.Get()) panel->SetActive(false);
}

// Fills both halves of the upgrade panel: the present level on one side and the next on the other.
// It runs when the panel opens and again as the callback given to BuyNextLevel.
void LevelUp::InitCharacterLevelUp() {
    CharacterCard* card = m_SelectCharacter;
    if (!card) return;
    const int lv = card->LevelUp();
    // Kept in a named local because GetTranslation is handed a pointer to it with a length of 1.
    const std::string price =
        std::to_string(CardRoster::PriceAt(ClientStaticConfig::Instance()->LevelUpCost, lv));
    if (zv::Text* t = TextPrice.Get())
        t->SetText(ExtensionsStatic::GetTranslation("Txt_LevelUp_Price", {&price, 1}));
    if (zv::Text* t = InforText1.Get()) t->SetText(GetStatsText(card, -1));
    if (zv::Text* t = InforTextLv1.Get()) t->SetText("Lv" + std::to_string(lv));
    // Caps the preview at the top level. With MAX_LEVEL at 10, level 8 previews 9, level 9
    // previews 10, and level 10 previews 10 again, so both sides then show the same level.
    const int next = lv >= MAX_LEVEL - 1 ? MAX_LEVEL : lv + 1;
    if (zv::Text* t = InforText2.Get()) t->SetText(GetStatsText(card, next));
    if (zv::Text* t = InforTextLv2.Get()) t->SetText("Lv" + std::to_string(next));
}

void LevelUp::OnClickCharacterLevelUp() {
    if (CharacterCard* card = m_SelectCharacter)
        CardRoster::BuyNextLevel(*card, ClientStaticConfig::Instance()->LevelUpCost,
                                 ClientListenerType::UpgradeCharacter, [this] { InitCharacterLevelUp(); });
}

// The message's argument is ignored and every slot is refreshed, so it does not matter which
// character was raised. The upgrade panel's texts are not touched here; InitCharacterLevelUp
// writes those.
void LevelUp::UpgradeCharacter(const std::any&) {
    for (const zv::Ref<UIItemBase>& slot : m_RoleItems)
        if (UIItemBase* s = slot.Get()) s->SetLevelUp();
    if (m_SelectCharacter)
        CardRoster::TypeIn(InforText.Get(), GetStatsText(m_SelectCharacter, m_SelectCharacter->LevelUp()));
}
