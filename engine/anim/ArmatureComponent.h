#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureFactory.h"
#include "engine/core/Component.h"
#include "engine/render/SortingLayers.h"

namespace zv {

class Camera2D;
class GameObject;
class Renderer;
class Texture;

// Interface armatures sit on the interface canvas; world armatures are sorted by layer
// name and order among the world's sprites.
enum class ArmatureFlavour { World, Ui };

// An armature on a game object: placed, scaled and mirrored by the object's transform.
// While enabled its armature is on the factory's clock, which the main loop advances once
// per frame in its armature clock phase (AdvanceClocks), so every
// armature moves once per frame, in one pass, with its events delivered there.
class ArmatureComponent : public Component {
public:
    // Builds the named armature (the first when empty) from the data cached under
    // cacheName and adds it to `container`. nullptr, with a log line, when it cannot be built.
    static ArmatureComponent* Build(GameObject& container, std::string_view cacheName,
                                    ArmatureFlavour flavour,
                                    ArmatureFactory& factory = ArmatureFactory::Instance(),
                                    std::string_view armatureName = "");

    ArmatureComponent(std::unique_ptr<Armature> armature, ArmatureFlavour flavour, ArmatureFactory& factory);
    ~ArmatureComponent() override;

    Armature& GetArmature() { return *m_Armature; }
    const Armature& GetArmature() const { return *m_Armature; }
    ArmatureFlavour Flavour() const { return m_Flavour; }

    // Set by name from the SortingLayers table (an unknown name draws on "Default"); the
    // index is kept, so drawing never looks the name up.
    const std::string& SortingLayerName() const { return SortingLayers::Name(m_SortingLayer); }
    void SetSortingLayerName(std::string_view name) { m_SortingLayer = SortingLayers::IndexOf(name); }
    int SortingLayer() const { return m_SortingLayer; }
    int SortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }

    // Draws the current pose through the camera: every slot quad mapped by the object's
    // transform. Bone maths run here only. Nothing happens without a backend.
    void Draw(Renderer& renderer, const Camera2D& camera);

    // The enabled armature components, for a draw pass to sort and draw (order not kept).
    static const std::vector<ArmatureComponent*>& Live();
    // The frame's armature clock phase: advances the clock of every enabled component's
    // factory once (Time::DeltaTime). No enabled component, no advance.
    static void AdvanceClocks();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<Armature> m_Armature;
    ArmatureFlavour m_Flavour;
    ArmatureFactory* m_Factory;
    int m_SortingLayer = SortingLayers::DefaultIndex();
    int m_SortingOrder = 0;
    int m_LiveIndex = -1;
    std::vector<ArmatureQuad> m_Quads;
    const Renderer* m_TextureOwner = nullptr;
    const Texture* m_Texture = nullptr;
};

} // namespace zv
