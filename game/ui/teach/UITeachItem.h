#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiBehaviour.h"
#include "game/ui/teach/UITeach.h"

namespace zv {
class GameObject;
}

// What a panel is set up with.
struct UITeachItemSettings {
    UITeach::TeachStepType Type = UITeach::TeachStepType::选择角色;
    zv::Ref<zv::GameObject> StepParent;
    // May be absent.
    zv::Ref<zv::GameObject> ClipParent;
    std::vector<zv::Ref<zv::GameObject>> Clips;
    std::vector<zv::Ref<zv::GameObject>> Texts;
    std::vector<zv::Ref<zv::GameObject>> Fingers;

    bool operator==(const UITeachItemSettings&) const = default;
};

// One panel of the tutorial overlay: its content, and lists of clips, texts and pointing
// fingers of which one of each shows at a time, popping in.
class UITeachItem : public zv::UiBehaviour, public UITeachItemSettings {
public:
    static constexpr float POP_SECONDS = 0.25f;

    void SetVisible(bool Visible);
    // The first clip, text and finger (where it stands now) shown.
    void OpenClip();
    // The finger moved to the anchored position (pos.x, pos.y) and shown alone.
    void SetFingerPos(int index, zv::Vec3 pos);
    void SetChangeText(int index);
    void SetChangeClip(int index);

    UiBehaviour* CloneTo(zv::GameObject& dst) const override;
    bool SameSettings(const zv::UiBehaviour& other) const override;
    void RemapClone(const zv::UiCloneMap& map) override;

protected:
    void CopySettings(const zv::UiBehaviour& from) override;
};
