#pragma once
#include <array>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/arena/OwnedListeners.h"

namespace zv {
class Collider2D;
class GameObject;
class PolygonCollider2D;
class SpriteRenderer;
class Transform;
} // namespace zv

class EnterNextLevel;
class TriggerRelay;

// The arena map of the game scene, made from the difficulty's map document: the floor and
// its border, the spawn zone's outline, the portal, and Live mode's safe circle. It scales
// the map at every wave entry (five times larger in Live, plus the run's "map_size") and
// publishes that scale to whatever computes arena positions. The circle is on only in Live:
// it shrinks over a wave, tells each player whether it stands inside, and gives AI players
// their walking targets.
class MapMananger : public zv::Component {
public:
    // The circle's shape is brought to its drawn size once it is this part off.
    static constexpr float CIRCLE_RESHAPE_STEP = 0.0025f;

    // The scene's map, else the first one a scene search finds.
    static MapMananger* Instance();

    // The arena's current scale; arena geometry is multiplied by it.
    static inline float MapScale = 1;
    // Takes a new scale and hands it to the arena's spawn zone.
    static void PublishMapScale(float scale);

    // Builds a map object from a map document under parent (see content/README.md); none,
    // with a log line, when the document is not an object.
    static MapMananger* Create(zv::Transform* parent, const nlohmann::ordered_json& doc,
                               std::string_view where);

    zv::Ref<zv::SpriteRenderer> background;
    zv::GameObject* LiveModeCircle = nullptr;
    zv::Ref<zv::PolygonCollider2D> LiveModeCircleCollider2D;
    zv::Ref<::TriggerRelay> LiveModeTriggerRelay;
    // Bounds of the random targets: x between entries 0 and 1, y between entries 2 and 3.
    std::array<zv::Transform*, 4> LiveModeCirclePos{};
    // The circle's full scale, taken from the circle when the map is made.
    zv::Vec2 LiveModeCircleSize{1, 1};
    zv::Ref<::EnterNextLevel> EnterNextLevel;

    // At every wave entry: the map and the scale it publishes, the circle at full size, on
    // in Live only, and every player inside or outside as it stands now.
    void SetMapSize(float size);
    // During a Live wave: 1 is the full size, 0 the full size over the map scale.
    void SetLiveModeCircleSize(float percent);
    bool IsInLiveModeCircleArea(zv::Vec2 pos) const;
    zv::Vec2 GetRandPosInLiveModeCircleArea() const;
    void OnPlayerEntered(zv::Collider2D* collision);
    void OnPlayerExited(zv::Collider2D* collision);
    // Shows the circle in Live mode and hides it otherwise.
    void RandomSpawnMap();
    // At a wave's end: the circle back to full size and every player counted inside, so
    // nobody loses health to it between waves.
    void ResetLiveModeCircle();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void InstallHooks();
    void Reshape(zv::Vec2 scale);

    // The circle's local scale its collider was last shaped for, and the authored outline.
    zv::Vec2 m_ShapedFor{1, 1};
    zv::Vec2 m_BuiltFor{1, 1};
    std::vector<zv::Vec2> m_CirclePoints;
    // Where the map places its portal at scale 1.
    zv::Vec3 m_PortalAt;
    std::vector<zv::Vec2> m_Reshaped;
    ListenerToken m_EnterToken;
    ListenerToken m_ExitToken;
};
