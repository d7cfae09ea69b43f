/*
 * Caches parsed skeleton and atlas data by name and assembles armatures from it. A load looks in
 * its cache first, then reads the text, parses it and stores the result only if parsing succeeded.
 * BuildArmature takes both halves from the two caches under one name, so the data has to be loaded
 * before the build, and an atlas is used only if it was loaded under the skeleton's cache name.
 */
#include "engine/anim/ArmatureFactory.h"

#include "engine/content/Content.h"
#include "engine/core/EngineReset.h"
#include "engine/core/Log.h"

namespace zv {

namespace {
// The lambda reaches the factory through Instance() when it runs, so this static does not need the
// factory to be constructed before it.
const EngineReset s_EngineReset{ResetRank::Services, [] { ArmatureFactory::Instance().Clear(); }};
} // namespace

namespace {

// The return type is the declared type of Data, a shared_ptr by value, so the caller gets its own
// share of the data and keeps it after the cache is cleared.
template <class E>
auto FindEntry(const std::vector<E>& list, std::string_view name) -> decltype(list.front().Data) {
    for (const auto& e : list)
        if (e.Name == name) return e.Data;
    return nullptr;
}

// "a/b/sheet" gives "a/b"; a path without a slash gives an empty view. The result points into
// `path` and must not outlive it.
std::string_view Folder(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

} // namespace

ArmatureFactory::ArmatureFactory() = default;

ArmatureFactory& ArmatureFactory::Instance() {
    static ArmatureFactory factory;
    return factory;
}

std::optional<std::string> ArmatureFactory::Read(std::string_view path) const {
    // An empty std::function tests false, which is how the default reader is chosen.
    if (m_Loader) return m_Loader(path);
    return Content::LoadText(path);
}

std::shared_ptr<const SkeletonData>
ArmatureFactory::LoadSkeletonData(std::string_view path, std::string_view cacheName, float scale) {
    if (auto cached = FindEntry(m_Skeletons, cacheName)) return cached;
    std::optional<std::string> text = Read(path);
    if (!text) {
        Log::ErrorF("Skeleton data not found: {}", path);
        return nullptr;
    }
    std::shared_ptr<const SkeletonData> data = SkeletonData::FromText(*text, path, scale);
    // A failed parse is not cached, so a later call under the same name reads the file again.
    if (data) m_Skeletons.push_back({std::string(cacheName), data});
    return data;
}

std::shared_ptr<const AtlasData> ArmatureFactory::LoadAtlasData(std::string_view path,
                                                                std::string_view cacheName, float scale) {
    if (auto cached = FindEntry(m_Atlases, cacheName)) return cached;
    std::optional<std::string> text = Read(path);
    if (!text) {
        Log::ErrorF("Atlas data not found: {}", path);
        return nullptr;
    }
    std::shared_ptr<const AtlasData> data = AtlasData::FromText(*text, path, scale, Folder(path));
    if (data) m_Atlases.push_back({std::string(cacheName), data});
    return data;
}

std::shared_ptr<const SkeletonData> ArmatureFactory::SkeletonDataOf(std::string_view cacheName) const {
    return FindEntry(m_Skeletons, cacheName);
}

std::shared_ptr<const AtlasData> ArmatureFactory::AtlasDataOf(std::string_view cacheName) const {
    return FindEntry(m_Atlases, cacheName);
}

std::unique_ptr<Armature> ArmatureFactory::BuildArmature(std::string_view cacheName,
                                                         std::string_view armatureName) {
    std::shared_ptr<const SkeletonData> data = SkeletonDataOf(cacheName);
    if (!data) {
        Log::ErrorF("No skeleton data cached as {}", cacheName);
        return nullptr;
    }
    const ArmatureData* armature = nullptr;
    if (armatureName.empty())
        armature = data->Armatures.empty() ? nullptr : &data->Armatures.front();
    else
        armature = data->FindArmature(armatureName);
    if (!armature) {
        Log::ErrorF("Skeleton data {} holds no armature {}", cacheName, armatureName);
        return nullptr;
    }
    // `armature` points into data->Armatures, so the shared data is handed over along with it to
    // keep that pointer valid.
    auto built = std::make_unique<Armature>(data, armature, AtlasDataOf(cacheName));
    // The clock is given the bare pointer while ownership goes to the caller. Moving the
    // unique_ptr later does not change the armature's address.
    m_Clock.Add(built.get());
    return built;
}

void ArmatureFactory::Clear() {
    // Drops only the factory's own shares of the data. The text loader stays set, so later loads
    // read from the same source.
    m_Skeletons.clear();
    m_Atlases.clear();
    m_Clock.Clear();
}

} // namespace zv
