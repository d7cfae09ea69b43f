#include "game/ads/CSJRewardADMgr.h"

#include <cstdint>

// Bridge errors of the load and the show go to the caller: the manager and the policy
// catch them.
void CSJRewardADMgr::ADLoad(std::string_view userId, bool useCount) {
    LoadBudgetStep(useCount);
    if (!BudgetLeft() || !_ttADJC) return;
    _ttADJC->CallStatic("loadAd", {ADUINTREWARD, std::int32_t{2}, userId});
}

// No base show step: the completion flag lives until the close turns it into a reward request.
bool CSJRewardADMgr::ADShow() {
    if (!_ttADJC) return false;
    return _ttADJC->CallStatic("showAd").AsBool();
}

zv::AndroidMessages::Table CSJRewardADMgr::Messages() {
    return VideoMessages({"TTADVideoShow", "TTADVideoClose", "TTADVideoComplete", "TTADVideoSkip",
                          "TTADLoadFail", "TTADLoadOk", "TTADClicked"},
                         {});
}
