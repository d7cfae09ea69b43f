#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/widgets/Button.h"
#include "game/ui/UISFX.h"

// Sits on a menu button: each click plays the interface sound of its kind.
class ButtonClickSound : public zv::Component {
public:
    UISFXType iSFXType = UISFXType::Click;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    zv::Ref<zv::Button> m_Button;
    zv::Subscription m_Click;
};
