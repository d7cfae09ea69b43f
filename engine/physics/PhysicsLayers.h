#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// Named collision layers and the matrix of which layers meet, one bit per layer in a 32-bit
// mask, so there are at most MAX_LAYERS layers (the world filters its pairs by these masks
// itself rather than through Box2D's 16-bit ones). Names resolve to indices once, at load;
// the hot paths use indices and masks only.
class PhysicsLayers {
public:
    static constexpr int MAX_LAYERS = 32;

    // One layer, "Default", that meets itself.
    PhysicsLayers();

    // Reads {"layers": ["Default", ...], "matrix": {"A": ["B", ...], ...}}. The matrix is
    // symmetric: "A" listing "B" makes both meet. Without a "matrix" every pair meets.
    // On a malformed text this logs one line and returns false, keeping the current table;
    // an unknown name inside the matrix is logged and skipped.
    bool LoadJson(std::string_view text);

    int Count() const { return static_cast<int>(m_Names.size()); }
    // -1 when there is no such layer.
    int IndexOf(std::string_view name) const;
    const std::string& Name(int layer) const;

    bool Collide(int a, int b) const;
    void SetCollide(int a, int b, bool collide);
    // The layers that meet `layer`, one bit per layer index (0 for an index out of range).
    std::uint32_t MaskOf(int layer) const;
    static std::uint32_t CategoryOf(int layer) {
        return layer >= 0 && layer < MAX_LAYERS ? std::uint32_t{1} << layer : 0;
    }

private:
    std::vector<std::string> m_Names;
    std::array<std::uint32_t, MAX_LAYERS> m_Masks{};
};

} // namespace zv
