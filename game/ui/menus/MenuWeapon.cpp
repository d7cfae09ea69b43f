#include "game/ui/menus/MenuWeapon.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Tweens.h"
#include "engine/render/CameraTexture.h"
#include "engine/text/Localization.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/assets/UiBinder.h"
#include "engine/ui/assets/UiKinds.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/RawImage.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/GameText.h"
#include "game/frame/SaveData.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/items/ItemService.h"
#include "game/ui/UISelectButton.h"
#include "game/ui/controls/MyGridLayout.h"
#include "game/ui/menus/CardRoster.h"
#include "game/ui/menus/LevelUp.h"
#include "game/ui/panels/ItemStatsPanel.h"
#include "game/ui/panels/UIItemBase.h"

namespace {

std::string Format1(std::string_view pattern, std::string_view arg) {
    return fmt::format(fmt::runtime(pattern), arg);
}

std::string_view Numeral(int tier) {
    auto it = GameText::IntToStringLevelText.find(tier);
    return it == GameText::IntToStringLevelText.end() ? std::string_view() : it->second;
}

} // namespace

void MenuWeapon::RegisterKind() {
    if (zv::UiKinds::Has("MenuWeapon")) return;
    zv::UiKinds::Register("MenuWeapon",
                          [](zv::GameObject& o, const zv::UiAssetContext::Json& f, zv::UiAssetContext& ctx) {
                              auto* screen = o.AddComponent<MenuWeapon>();
                              return screen->ReadMenuID("MenuWeapon", MenuType::MenuWeapon, f, ctx);
                          });
}

std::string MenuWeapon::ClassNames(const CardBase& card, bool colored) {
    return ItemStatsPanel::TypeLine(card, colored ? GameText::SECONDARY_FONT_COLOR : std::string_view());
}

std::string MenuWeapon::WeaponText(const WeaponCard& weapon, int statsLevel, int effectsLevel) {
    const int tier = weapon.Level();
    std::string text;
    if (tier >= 1 && tier <= static_cast<int>(GameText::LevelColorText.size()))
        text =
            Format1(GameText::LevelColorText[static_cast<std::size_t>(tier - 1)],
                    fmt::format("{0} {1}\r\n", zv::Localization::Translate(weapon.ItemName), Numeral(tier)));
    text += ClassNames(weapon, true);
    text += "\r\n";
    text += weapon.GetWeaponStatsText(statsLevel);
    text += weapon.GetEffectsText(effectsLevel);
    return text;
}

std::string MenuWeapon::GetStatsText(const CardBase* cardBase, int Level) {
    const auto* weapon = dynamic_cast<const WeaponCard*>(cardBase);
    return weapon ? WeaponText(*weapon, Level, Level) : std::string();
}

void MenuWeapon::Setup() {
    UIMenuBase::Setup();
    zv::RawImage* raw = nullptr;
    UIItemBase *slotTemplate = nullptr, *current = nullptr;
    zv::GameObject *parent = nullptr, *panel = nullptr;
    MyGridLayout* grid = nullptr;
    zv::Text *infor = nullptr, *itemText = nullptr, *name = nullptr, *type = nullptr, *price = nullptr,
             *level = nullptr;
    zv::Image *head = nullptr, *frame = nullptr;
    zv::Button *upgrade = nullptr, *buy = nullptr, *close = nullptr;
    UISelectButton* tabs[TIER_COUNT] = {};
    zv::UiBinder b(Owner(), "MenuWeapon");
    b.Bind("Preview", raw)
        .Bind("Template", slotTemplate)
        .Bind("List/Viewport/Content", parent)
        .Bind("List/Viewport/Content", grid)
        .Bind("Current/Slot", current)
        .Bind("Current/Infor", infor)
        .Bind("Current/Upgrade", upgrade)
        .Bind("LevelUpObj", panel)
        .Bind("LevelUpObj/Panel/ItemText", itemText)
        .Bind("LevelUpObj/Panel/HeadFrame", frame)
        .Bind("LevelUpObj/Panel/HeadFrame/Icon", head)
        .Bind("LevelUpObj/Panel/Name", name)
        .Bind("LevelUpObj/Panel/Type", type)
        .Bind("LevelUpObj/Panel/Price", price)
        .Bind("LevelUpObj/Panel/Level", level)
        .Bind("LevelUpObj/Panel/Buy", buy)
        .Bind("LevelUpObj/Panel/Close", close);
    for (int i = 0; i < TIER_COUNT; ++i)
        b.Bind("LevelUpObj/Panel/Tabs/Tier" + std::to_string(i + 1), tabs[i]);
    RawImage = raw;
    WeaponItemTemplate = slotTemplate;
    WeaponItemParent = zv::Ref<zv::GameObject>(parent);
    WeaponGridLayoutGroup = grid;
    CurWeaponItem = current;
    InforText = infor;
    LevelUpObj = zv::Ref<zv::GameObject>(panel);
    ItemText = itemText;
    HeadIcon = head;
    IconBackgroundImage = frame;
    ItemName = name;
    ItemType = type;
    TextPrice = price;
    TxtLevelUp = level;
    if (slotTemplate) slotTemplate->Owner().SetActive(false);
    if (panel) panel->SetActive(false);

    zv::Ref<MenuWeapon> self(this);
    auto on = [self](void (MenuWeapon::*fn)()) {
        return [self, fn] {
            if (MenuWeapon* m = self.Get()) (m->*fn)();
        };
    };
    if (upgrade) upgrade->OnClick.Add(on(&MenuWeapon::OnClickLevelUp));
    if (buy) buy->OnClick.Add(on(&MenuWeapon::OnClickSureLevelUp));
    if (close) close->OnClick.Add(on(&MenuWeapon::OnClickCloseLevelUp));
    for (int i = 0; i < TIER_COUNT; ++i) {
        Btns[static_cast<std::size_t>(i)] = tabs[i];
        if (!tabs[i]) continue;
        if (auto* button = tabs[i]->Owner().GetComponent<zv::Button>())
            button->OnClick.Add([self, i] {
                if (MenuWeapon* m = self.Get()) m->OnClickBtns(i);
            });
    }
}

void MenuWeapon::Init() {
    UIMenuBase::Init();
    // The set-up page's camera draws the preview this roster drives.
    if (zv::RawImage* raw = RawImage.Get())
        if (auto* camera = zv::FindObjectOfType<zv::CameraTexture>()) raw->SetCameraTexture(camera);
    m_SelectCharacter = nullptr;
    if (GameData* data = GameData::Instance()) {
        const int current = SaveData::Instance()->CurCharacterId();
        for (const auto& card : data->AllCharacter)
            if (card && card->CardNumber == current) {
                m_SelectCharacter = card.get();
                break;
            }
    }
    int recommended = 0;
    std::vector<WeaponCard*> weapons;
    if (m_SelectCharacter) weapons = m_SelectCharacter->GetFirstWeapons(recommended);
    if (MyGridLayout* grid = WeaponGridLayoutGroup.Get()) grid->SetLineFeedNum(recommended);
    InitWeaponList(weapons);
}

void MenuWeapon::OnEnable() {
    UIMenuBase::OnEnable();
    zv::Ref<MenuWeapon> self(this);
    m_Listener =
        ClientMsgListener::AddListener(ClientListenerType::UpgradeWeapon, [self](const std::any& arg) {
            if (MenuWeapon* m = self.Get()) m->UpgradeWeapon(arg);
        });
}

void MenuWeapon::OnDisable() {
    if (m_Listener) ClientMsgListener::RemoveListener(ClientListenerType::UpgradeWeapon, m_Listener);
    m_Listener = {};
    UIMenuBase::OnDisable();
}

void MenuWeapon::InitWeaponList(const std::vector<WeaponCard*>& weapons) {
    m_Weapons = weapons;
    UIItemBase* slotTemplate = WeaponItemTemplate.Get();
    zv::GameObject* parent = WeaponItemParent.Get();
    if (!slotTemplate || !parent) return;
    zv::ToggleGroup* group = parent->GetComponent<zv::ToggleGroup>();
    const int stored =
        m_SelectCharacter ? SaveData::Instance()->GetEquipWeaponId(m_SelectCharacter->CardNumber) : 0;
    UIItemBase* byStored = nullptr;
    UIItemBase* firstShown = nullptr;
    zv::Tweens& tweens = zv::Tweens::Instance();
    for (std::size_t j = 0; j < weapons.size(); ++j) {
        if (j >= m_WeaponItems.size() || !m_WeaponItems[j]) {
            UIItemBase* made = UIItemBase::MakeSlot(*slotTemplate, *parent);
            if (made)
                if (auto* toggle = made->Owner().GetComponent<zv::Toggle>()) toggle->SetGroup(group);
            if (j < m_WeaponItems.size())
                m_WeaponItems[j] = made;
            else
                m_WeaponItems.emplace_back(made);
        }
        UIItemBase* slot = m_WeaponItems[j].Get();
        if (!slot) continue;
        WeaponCard* weapon = weapons[j];
        if (!weapon || weapon->IsLock()) {
            slot->Owner().SetActive(false);
            continue;
        }
        slot->ItemSetData(weapon, UIItemBase::CallOn(this, &MenuWeapon::SelectWeapon));
        if (!firstShown) firstShown = slot;
        if (stored > 0 && stored == weapon->CardNumber && !byStored) byStored = slot;
        if (zv::CanvasGroup* fade = slot->CanvasGroup.Get()) {
            tweens.KillAll(fade);
            fade->SetAlpha(0);
            zv::Ref<zv::CanvasGroup> weak(fade);
            tweens
                .Fade([weak] { return weak ? weak->Alpha() : 1.0f; },
                      [weak](float a) {
                          if (zv::CanvasGroup* g = weak.Get()) g->SetAlpha(a);
                      },
                      1.0f, FADE_SECONDS)
                .SetDelay(static_cast<float>(j) * FADE_STAGGER)
                .SetTimeMode(zv::TimeMode::Real)
                .SetOwner(fade);
        }
    }
    for (std::size_t j = weapons.size(); j < m_WeaponItems.size(); ++j)
        if (UIItemBase* slot = m_WeaponItems[j].Get()) slot->Owner().SetActive(false);
    // The first shown slot when the stored weapon has none: a hidden slot may still hold a
    // weapon of the character shown before, and a locked weapon is never the default.
    UIItemBase* chosen = byStored ? byStored : firstShown;
    SelectWeapon(chosen);
    if (chosen)
        if (auto* toggle = chosen->Owner().GetComponent<zv::Toggle>()) toggle->SetIsOn(true);
}

void MenuWeapon::SelectWeapon(UIItemBase* itemBase) {
    auto* weapon = itemBase ? dynamic_cast<WeaponCard*>(itemBase->propertyBase()) : nullptr;
    m_SelectWeapon = weapon;
    std::vector<WeaponCard*> held;
    if (weapon) {
        if (m_SelectCharacter)
            SaveData::Instance()->SetEquipWeaponId(m_SelectCharacter->CardNumber, weapon->CardNumber);
        held.push_back(weapon);
    }
    if (const auto& show = LevelUp::Preview().ShowWeapon) show(held);
    SetCurWeapon();
}

void MenuWeapon::SetCurWeapon() {
    UIItemBase* current = CurWeaponItem.Get();
    WeaponCard* weapon = m_SelectWeapon;
    if (!weapon) {
        if (zv::Text* t = InforText.Get()) {
            t->StopTypewriter(false);
            t->SetText("");
        }
        if (current) current->Owner().SetActive(false);
        return;
    }
    if (current) current->ItemSetData(weapon, {});
    CardRoster::TypeIn(InforText.Get(), GetStatsText(weapon, weapon->LevelUp()));
}

UIItemBase* MenuWeapon::GetWeapon(int CardNumber) const {
    for (const zv::Ref<UIItemBase>& slot : m_WeaponItems)
        if (UIItemBase* s = slot.Get();
            s && s->Owner().ActiveSelf() && s->propertyBase() && s->propertyBase()->CardNumber == CardNumber)
            return s;
    return nullptr;
}

void MenuWeapon::OnClickLevelUp() {
    if (!m_SelectWeapon) return;
    if (zv::GameObject* panel = LevelUpObj.Get()) panel->SetActive(true);
    CurSelectIndex = -1;
    GameData* data = GameData::Instance();
    for (int i = 1; i <= TIER_COUNT; ++i) {
        const bool exists = data && data->GetWeaponCard(m_SelectWeapon->ItemName, i);
        if (UISelectButton* tab = Btns[static_cast<std::size_t>(i - 1)].Get()) tab->Owner().SetActive(exists);
        if (exists && CurSelectIndex < 0) CurSelectIndex = i - 1;
    }
    SetSelect();
}

void MenuWeapon::OnClickBtns(int Index) {
    CurSelectIndex = Index;
    SetSelect();
}

void MenuWeapon::SetSelect() {
    for (int i = 0; i < TIER_COUNT; ++i)
        if (UISelectButton* tab = Btns[static_cast<std::size_t>(i)].Get())
            tab->SetState(i == CurSelectIndex ? 1 : 0);
    GameData* data = GameData::Instance();
    if (data && m_SelectWeapon)
        InitLevelUp(data->GetWeaponCard(m_SelectWeapon->ItemName, CurSelectIndex + 1));
}

void MenuWeapon::InitLevelUp(WeaponCard* weapon) {
    if (!weapon) return;
    const int lv = weapon->LevelUp();
    const int tier = weapon->Level();
    if (zv::Text* t = ItemName.Get()) {
        t->SetText(fmt::format("{0} {1}", zv::Localization::Translate(weapon->ItemName), Numeral(tier)));
        if (GameData* data = GameData::Instance()) t->SetColor(data->GetLevelTextColor(tier - 1, 1));
    }
    if (zv::Text* t = ItemType.Get()) t->SetText(ClassNames(*weapon, false));
    const int preview = lv < MAX_LEVEL ? lv + 1 : lv;
    if (zv::Text* t = ItemText.Get()) {
        m_Builder.clear();
        m_Builder += weapon->GetWeaponStatsText(preview);
        m_Builder += weapon->GetEffectsText(preview);
        t->SetText(m_Builder);
    }
    if (zv::Image* icon = HeadIcon.Get()) icon->SetSprite(weapon->IconPath);
    if (zv::Image* frame = IconBackgroundImage.Get())
        if (ItemService* items = ItemService::Instance())
            frame->SetSprite(items->GetLevelSprite(true, tier - 1));
    if (zv::Text* t = TxtLevelUp.Get()) t->SetText("Lv" + std::to_string(lv));
    const std::string price =
        std::to_string(CardRoster::PriceAt(ClientStaticConfig::Instance()->WeaponLevelUpCost, lv));
    if (zv::Text* t = TextPrice.Get())
        t->SetText(ExtensionsStatic::GetTranslation("Txt_LevelUp_Price", {&price, 1}));
}

void MenuWeapon::OnClickSureLevelUp() {
    WeaponCard* weapon = m_SelectWeapon;
    if (!weapon) return;
    CardRoster::BuyNextLevel(*weapon, ClientStaticConfig::Instance()->WeaponLevelUpCost,
                             ClientListenerType::UpgradeWeapon, [this, weapon] {
                                 if (GameData* data = GameData::Instance())
                                     InitLevelUp(data->GetWeaponCard(weapon->ItemName, CurSelectIndex + 1));
                             });
}

void MenuWeapon::OnClickCloseLevelUp() {
    if (zv::GameObject* panel = LevelUpObj.Get()) panel->SetActive(false);
}

void MenuWeapon::UpgradeWeapon(const std::any&) {
    for (const zv::Ref<UIItemBase>& slot : m_WeaponItems)
        if (UIItemBase* s = slot.Get(); s && s->Owner().ActiveSelf()) s->SetLevelUp();
    if (m_SelectWeapon)
        CardRoster::TypeIn(InforText.Get(), GetStatsText(m_SelectWeapon, m_SelectWeapon->LevelUp()));
    if (UIItemBase* current = CurWeaponItem.Get()) current->SetLevelUp();
}
