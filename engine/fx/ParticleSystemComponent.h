#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/SortingLayers.h"

namespace zv {

class Camera2D;
class Renderer;
class Texture;

// A particle system on a game object, advanced by scaled frame time. Particles live in
// the object's space, so its transform places and turns the emitter. Switching the
// component or its object off clears the particles without a stopped notice. Particles
// are placed and coloured only once something draws them.
class ParticleSystemComponent : public Component {
public:
    explicit ParticleSystemComponent(const ParticleSettings& settings = {});

    ParticleSystem& System() { return m_System; }
    const ParticleSystem& System() const { return m_System; }

    // Set by name from the SortingLayers table (an unknown name draws on "Default"); the
    // index is kept, so drawing never looks the name up.
    const std::string& SortingLayerName() const { return SortingLayers::Name(m_SortingLayer); }
    void SetSortingLayerName(std::string_view name) { m_SortingLayer = SortingLayers::IndexOf(name); }
    int SortingLayer() const { return m_SortingLayer; }
    int SortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }

    // Draws the live particles through the camera (textured, or plain squares).
    void Draw(Renderer& renderer, const Camera2D& camera);

    // The enabled particle components, for a draw pass (order not kept).
    static const std::vector<ParticleSystemComponent*>& Live();

    unsigned Hooks() const override { return HookUpdate; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    ParticleSystem m_System;
    int m_SortingLayer = SortingLayers::DefaultIndex();
    int m_SortingOrder = 0;
    int m_LiveIndex = -1;
    const Renderer* m_TextureOwner = nullptr;
    const Texture* m_Texture = nullptr;
};

} // namespace zv
