#pragma once

// The life bar over a player character. The in-run screens provide it; the character only
// drives it.
class PlayerLifeBar {
public:
    virtual ~PlayerLifeBar() = default;
    virtual void Init() {}
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void UpdateValue(float currentValue, float maxValue) = 0;
    // The flash after a change counts down with the frame time.
    virtual void FlashTime(float deltaTime) = 0;
};
