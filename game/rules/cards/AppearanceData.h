#pragma once
#include <memory>
#include <string>

namespace zv {
class GraphReader;
class ImageAsset;
} // namespace zv

// One cosmetic sprite a character or an item puts on the player's body slot Position.
class AppearanceData {
public:
    int CardNumber = 0;
    std::string SpritePath;
    std::string Position;
    // Per slot the higher priority wins; an equal one replaces the earlier.
    int DisplayPriority = 0;
    int Depth = 0;
    std::string Remarks;

    // Loaded from SpritePath on first read and kept; a failed load is tried again next time.
    std::shared_ptr<zv::ImageAsset> Sprite();
    void ClearCache() { m_Sprite.reset(); }

    void Describe(zv::GraphReader& r);

private:
    std::shared_ptr<zv::ImageAsset> m_Sprite;
};
