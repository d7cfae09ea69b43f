#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"

namespace zv {
class Transform;
}

// What the revive offer's dialog is set up with: its two texts and its two buttons.
struct ADBuyUISettings {
    // Adverts watched against adverts needed.
    zv::Ref<zv::Text> ADLookCount;
    // Revives left against revives per run.
    zv::Ref<zv::Text> UseCount;
    // The dialog takes their clicks once it has started.
    zv::Ref<zv::Button> YesButton;
    zv::Ref<zv::Button> NoButton;

    bool operator==(const ADBuyUISettings&) const = default;
};

// The in-run offer of a revive for a number of rewarded adverts. It shows the counts it is
// given and forwards its two buttons; asking for the adverts, counting them and reviving
// belong to the caller. Shown and hidden by activating its object: an active dialog is an
// open revive offer.
class ADBuyUI : public zv::UiBehaviour, public ADBuyUISettings {
public:
    static constexpr const char* SCREEN = "ADBuyUI";

    std::function<void()> m_Yes;
    std::function<void()> m_No;

    // Lets screen assets name "ADBuyUI" (fields: adLookCount, useCount, yes, no). Calling
    // again does nothing.
    static void RegisterKind();
    // The dialog of content/ui/ADBuyUI.screen.json under parent, hidden; nullptr with a
    // log line when the asset is missing or broken.
    static ADBuyUI* CreateFromContent(zv::Transform* parent);

    // Opens the dialog with the two actions and the counts.
    void InitADData(int needadCount, int lookadCount, int leftCount, int useCount, std::function<void()> yes,
                    std::function<void()> no);
    // After each paid advert that does not yet complete the revive.
    void UpdateADText(int needadCount, int lookadCount, int leftCount, int useCount);
    // Yes keeps the dialog open (the caller asks for an advert); No closes it first.
    void OnClickYes();
    void OnClickNo();

    UiBehaviour* CloneTo(zv::GameObject& dst) const override;
    bool SameSettings(const zv::UiBehaviour& other) const override;
    void RemapClone(const zv::UiCloneMap& map) override;

protected:
    void CopySettings(const zv::UiBehaviour& from) override;
    void Start() override;
};
