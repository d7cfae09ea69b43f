#pragma once
#include "engine/ui/UiBehaviour.h"

namespace zv {

// What a canvas group is set up with.
struct CanvasGroupSettings {
    float m_Alpha = 1;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;

    bool operator==(const CanvasGroupSettings&) const = default;
};

// Alpha and input for a whole subtree. Alpha multiplies into everything drawn below; a
// group that does not block lets pointer events through to what lies under it; a group
// that is not interactable turns off the controls below it (they stop reacting and show
// their disabled colour). Alpha is state the game reads back, kept exactly as set (0..1).
class CanvasGroup : public UiBehaviour, protected CanvasGroupSettings {
public:
    float Alpha() const { return m_Alpha; }
    void SetAlpha(float alpha) { m_Alpha = Clamp01(alpha); }
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool on) { m_Interactable = on; }
    bool BlocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool on) { m_BlocksRaycasts = on; }
    // Stops the walk of the parent groups (alpha, input) at this one.
    bool IgnoreParentGroups() const { return m_IgnoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { m_IgnoreParentGroups = on; }

    // Whether the groups from obj upwards allow interaction.
    static bool AllowsInteraction(const GameObject& obj);

    UiBehaviour* CloneTo(GameObject& dst) const override;
    bool SameSettings(const UiBehaviour& other) const override;

protected:
    void CopySettings(const UiBehaviour& from) override;
    void Awake() override;
    void OnDestroy() override;
};

} // namespace zv
