/*
 * Shows the player's tickets and advert progress, spends one ticket to start a run, and turns
 * watched adverts into tickets. Both counts live in SaveData, so each handler reads and writes
 * them there and Init only redraws the texts. Show must supply the page first, because entering
 * and going back are passed on to it.
 */
#include "game/ui/menus/MixModeTips.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/widgets/Text.h"
#include "game/ads/AdMgrHelper.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/SaveData.h"
#include "game/ui/menus/UIChoicePage.h"

namespace {
constexpr int REWARDED_ADVERT = 3;
}

void MixModeTips::Show(UIChoicePage* page) {
    uIChoicePage = page;
    Owner().SetActive(true);
    Init();
}

void MixModeTips::Init() {
    const SaveData* saves = SaveData::Instance();
    if (zv::Text* t = TxtTicketsNum.Get()) t->SetText("x" + std::to_string(saves->MixModeTicket()));
    if (zv::Text* t = TxtTicketsAdNum.Get())
        t->SetText("(" + std::to_string(saves->MixModeAdNum()) + "/" +
                   std::to_string(ClientStaticConfig::Instance()->MixModePrice) + ")");
}

void MixModeTips::OnClickEnterGame() {
    SaveData* saves = SaveData::Instance();
    const int tickets = saves->MixModeTicket();
    // With no ticket the click does nothing and the dialog stays open.
    if (tickets < 1) return;
    saves->SetMixModeTicket(tickets - 1);
    Owner().SetActive(false);
    if (UIChoicePage* page = uIChoicePage.Get()) page->GameStart();
}

void MixModeTips::OnClickAd() {
    // The callback holds a Ref because the dialog may be gone when it runs; the reward is still
    // saved and only the redraw is skipped.
    zv::Ref<MixModeTips> self(this);
    AdMgrHelper::ShowAD(REWARDED_ADVERT, [self] {
        SaveData* saves = SaveData::Instance();
        const int watched = saves->MixModeAdNum() + 1;
        // With a price of 3, a stored count of 1 becomes 2; the next advert reaches 3, adds a
        // ticket and resets the count to 0.
        if (watched >= ClientStaticConfig::Instance()->MixModePrice) {
            saves->SetMixModeTicket(saves->MixModeTicket() + 1);
            saves->SetMixModeAdNum(0);
        } else {
            saves->SetMixModeAdNum(watched);
        }
        if (MixModeTips* tips = self.Get()) tips->Init();
    });
}

void MixModeTips::OnClickBack() {
    if (UIChoicePage* page = uIChoicePage.Get()) page->OnClickMixModeTipsBack();
    Owner().SetActive(false);
}

zv::UiBehaviour* MixModeTips::CloneTo(zv::GameObject& dst) const {
    return CloneAs<MixModeTips>(dst);
}

void MixModeTips::CopySettings(const zv::UiBehaviour& from) {
    zv::UiBehaviour::CopySettings(from);
    // Assigns just the settings base, so uIChoicePage is not copied here.
    static_cast<MixModeTipsSettings&>(*this) = static_cast<const MixModeTips&>(from);
}

bool MixModeTips::SameSettings(const zv::UiBehaviour& other) const {
    const MixModeTipsSettings& mine = *this;
    const MixModeTipsSettings& theirs = static_cast<const MixModeTips&>(other);
    return zv::UiBehaviour::SameSettings(other) && mine == theirs;
}

void MixModeTips::RemapClone(const zv::UiCloneMap& map) {
    TxtTicketsNum = map.Map(TxtTicketsNum);
    TxtTicketsAdNum = map.Map(TxtTicketsAdNum);
    if (zv::GameObject* ad = ad_DY.Get()) ad_DY = zv::Ref<zv::GameObject>(map.Map(ad));
}
