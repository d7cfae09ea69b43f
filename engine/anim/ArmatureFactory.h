#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClock.h"
#include "engine/anim/Armature.h"
#include "engine/anim/AtlasData.h"
#include "engine/anim/SkeletonData.h"

namespace zv {

// Holds skeleton and atlas data under cache names and builds armatures from them. Data
// stays cached until Clear (the scene switch); armatures already built keep the data they
// use alive, so clearing never leaves one dangling.
class ArmatureFactory {
public:
    // Reads the text of a content path (no extension); nullopt when it does not exist.
    using TextLoader = std::function<std::optional<std::string>(std::string_view path)>;

    ArmatureFactory();
    // The process's factory.
    static ArmatureFactory& Instance();

    // Replaces how paths are read. The default reads the content file (Content::LoadText).
    void SetTextLoader(TextLoader loader) { m_Loader = std::move(loader); }

    // Loads the skeleton data at `path` under `cacheName`, or returns what is cached under
    // that name already (the path and scale of a later call are then not looked at).
    // nullptr, with a log line, when the path is missing or malformed.
    std::shared_ptr<const SkeletonData> LoadSkeletonData(std::string_view path, std::string_view cacheName,
                                                         float scale);
    std::shared_ptr<const AtlasData> LoadAtlasData(std::string_view path, std::string_view cacheName,
                                                   float scale);

    std::shared_ptr<const SkeletonData> SkeletonDataOf(std::string_view cacheName) const;
    std::shared_ptr<const AtlasData> AtlasDataOf(std::string_view cacheName) const;

    // Builds the named armature (the data's first when `armatureName` is empty) from the
    // skeleton data cached under `cacheName`, drawn from the atlas cached under the same name
    // when there is one. The armature is added to this factory's clock. nullptr, with a log
    // line, when the data or the armature is missing.
    std::unique_ptr<Armature> BuildArmature(std::string_view cacheName, std::string_view armatureName = "");

    // Disposes of all cached data and clears the clock.
    void Clear();

    AnimationClock& Clock() { return m_Clock; }

private:
    template <class T> struct Entry {
        std::string Name;
        std::shared_ptr<const T> Data;
    };
    std::optional<std::string> Read(std::string_view path) const;

    TextLoader m_Loader;
    std::vector<Entry<SkeletonData>> m_Skeletons;
    std::vector<Entry<AtlasData>> m_Atlases;
    AnimationClock m_Clock;
};

} // namespace zv
