#pragma once
#include <vector>

#include "engine/ui/UiBehaviour.h"

namespace zv {

class Toggle;

// What a toggle group is set up with.
struct ToggleGroupSettings {
    bool AllowSwitchOff = false;

    bool operator==(const ToggleGroupSettings&) const = default;
};

// Keeps at most one of its toggles on; unless AllowSwitchOff, exactly one once any is
// (the first registered is turned on at start when none is).
class ToggleGroup : public UiBehaviour, public ToggleGroupSettings {
public:
    // Turns every other toggle of the group off (notifying them).
    void NotifyToggleOn(Toggle& toggle, bool notify = true);
    bool AnyTogglesOn() const;
    // The first toggle that is on, or nullptr.
    Toggle* ActiveToggle() const;
    const std::vector<Toggle*>& Toggles() const { return m_Toggles; }
    // Turns all off, even when switching off is not allowed.
    void SetAllTogglesOff(bool notify = true);
    // At least one on when switching off is not allowed.
    void EnsureValidState();

    UiBehaviour* CloneTo(GameObject& dst) const override;
    bool SameSettings(const UiBehaviour& other) const override;

protected:
    void CopySettings(const UiBehaviour& from) override;
    void Start() override;
    void OnDestroy() override;

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);

    std::vector<Toggle*> m_Toggles;
};

} // namespace zv
