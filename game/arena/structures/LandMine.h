#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/arena/structures/Structure.h"

namespace zv {
class Collider2D;
class SpriteRenderer;
} // namespace zv

class TriggerRelay;

// A mine pressed by a unit's body (or hurt box) that steps on it; any such collider leaving
// it while it stands sets it off: one blast from the projectile pool, and the mine is gone.
class LandMine : public Structure {
public:
    std::string PressedSpritePath;
    std::vector<std::shared_ptr<zv::AudioClip>> PressedSounds;
    float m_Area = 1.5f;

    void Init() override;
    void OnBodyEnterd(zv::Collider2D* collider);
    void OnBodyExited(zv::Collider2D* collider);
    bool IsPressed() const { return m_Pressed; }

protected:
    void Awake() override;

private:
    static bool Steps(zv::Collider2D* collider, bool leaving);
    const std::string& PressedSprite();

    bool m_Pressed = false;
    std::string m_OriginSprite;
    std::string m_PressedSprite;
    zv::Ref<zv::SpriteRenderer> m_Body;
    zv::Ref<TriggerRelay> m_TriggerRelay;
};
