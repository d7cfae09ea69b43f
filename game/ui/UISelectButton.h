#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Text.h"

// What a tab-like button is set up with.
struct UISelectButtonSettings {
    zv::Ref<zv::Image> bg;
    zv::Ref<zv::Text> text;
    std::vector<zv::Color> colorBg;
    std::vector<zv::Color> colorText;
    std::vector<zv::Ref<zv::Image>> images;
    std::vector<zv::UiSprite> sprites;

    bool operator==(const UISelectButtonSettings&) const = default;
};

// The look of one tab-like button by state (the button groups use 0 for unselected and 1
// for selected): a background and a label colour per state, and a sprite per state for
// each further image. `sprites` is image-major: with n images, image i in state s shows
// sprites[s + i * n] (two images, two states: image 0 state 0, image 0 state 1, image 1
// state 0, image 1 state 1).
class UISelectButton : public zv::UiBehaviour, public UISelectButtonSettings {
public:
    // A state past a colour array leaves that colour as it is; a sprite index past the end
    // of `sprites` leaves that image as it is, with a log line naming the button.
    void SetState(int select);
    // Writes the label, then shows the state.
    void SetColorState(std::string_view title, int select);

    UiBehaviour* CloneTo(zv::GameObject& dst) const override;
    bool SameSettings(const zv::UiBehaviour& other) const override;
    void RemapClone(const zv::UiCloneMap& map) override;

protected:
    void CopySettings(const zv::UiBehaviour& from) override;
};
