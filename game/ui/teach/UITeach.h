#pragma once
#include <set>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/flow/teach/TeachOverlay.h"

namespace zv {
class Button;
}
class UITeachItem;

// What the overlay is set up with.
struct UITeachSettings {
    // The panels, in order; a later panel of a kind wins over an earlier one.
    std::vector<zv::Ref<UITeachItem>> Steps;
    // The overlay's button; its click is OnClickButton.
    zv::Ref<zv::Button> Button;

    bool operator==(const UITeachSettings&) const = default;
};

// The tutorial overlay: one panel per tutorial situation, of which one shows at a time, and
// a button that reports its click (with the selected interface object) to the tutorial.
class UITeach : public TeachOverlay, public UITeachSettings {
public:
    // The panel kinds; a TeachStep step names one by its value.
    enum class TeachStepType : int {
        选择角色 = 0,
        选择武器 = 1,
        开始游戏 = 2,
        购买武器 = 3,
        点击武器 = 4,
        合成武器 = 5,
        点击出发 = 6,
    };

    int curStep = 0;

    // Hides every panel and shows the last one of that kind; with none of that kind, nothing
    // shows (told once per kind).
    void SetStep(int Type) override;
    void SetFingerPos(int index, zv::Vec3 pos);
    void SetChangeText(int index);
    void SetChangeClip(int index);
    void OnClickButton();
    void OnClickClose() override;

    UiBehaviour* CloneTo(zv::GameObject& dst) const override;
    bool SameSettings(const zv::UiBehaviour& other) const override;
    void RemapClone(const zv::UiCloneMap& map) override;

protected:
    void CopySettings(const zv::UiBehaviour& from) override;
    void Start() override;
    void OnDestroy() override;

private:
    UITeachItem* Shown() const;

    zv::Subscription m_Click;
    bool m_Showing = false;
    std::set<int> m_ToldMissing;
};
