#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/UiBehaviour.h"

#include "engine/ui/widgets/Text.h"

class UIChoicePage;

// What the dialog is set up with.
struct MixModeTipsSettings {
    zv::Ref<zv::Text> TxtTicketsNum;
    zv::Ref<zv::Text> TxtTicketsAdNum;
    // No operation uses it.
    zv::Ref<zv::GameObject> ad_DY;

    bool operator==(const MixModeTipsSettings&) const = default;
};

// The entry dialog of a mixed run: it costs a ticket; rewarded adverts earn tickets, one per
// MixModePrice adverts.
class MixModeTips : public zv::UiBehaviour, public MixModeTipsSettings {
public:
    zv::Ref<UIChoicePage> uIChoicePage;

    void Show(UIChoicePage* page);
    void Init();
    void OnClickEnterGame();
    void OnClickAd();
    void OnClickBack();

    UiBehaviour* CloneTo(zv::GameObject& dst) const override;
    bool SameSettings(const zv::UiBehaviour& other) const override;
    void RemapClone(const zv::UiCloneMap& map) override;

protected:
    void CopySettings(const zv::UiBehaviour& from) override;
};
