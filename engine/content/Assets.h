#pragma once

namespace zv {

// Pictures and sounds as content, for code that only keeps and hands them on (the game's
// rules keep paths and load through these). The render and audio libraries derive their
// sprite image and audio clip from them and register the loaders, so
// Content::Load<ImageAsset>(path) works wherever they were wired, and holding one needs
// neither library.
class ImageAsset {
public:
    virtual ~ImageAsset() = default;

protected:
    ImageAsset() = default;
};

class SoundAsset {
public:
    virtual ~SoundAsset() = default;

protected:
    SoundAsset() = default;
};

} // namespace zv
