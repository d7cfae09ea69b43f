#include "game/frame/ExtensionsStatic.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <fmt/format.h>

#include "engine/anim/ArmatureComponent.h"
#include "engine/anim/ArmatureFactory.h"
#include "engine/core/GameObject.h"
#include "engine/render/CameraFollow.h"
#include "engine/text/Localization.h"
#include "engine/ui/widgets/UiArmature.h"
#include "game/frame/ArenaPointSource.h"

namespace {
ArenaPointSource* g_SpawnArea = nullptr;
std::function<zv::Vec3()> g_SkeletonOffset;

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
}
} // namespace

std::vector<zv::ContentHandle> ExtensionsStatic::handles;

void ExtensionsStatic::LogMissingAsset(std::string_view name, std::string_view path) {
    zv::Log::Error(fmt::format("{}资源Load失败!!!，请检查路径：{}", name, path));
}

void ExtensionsStatic::Track(const zv::ContentHandle& handle) {
    // Recorded when done, so a load still running at a scene change is released at the next.
    handle.OnCompleted([](const zv::ContentHandle& done) { handles.push_back(done); });
}

void ExtensionsStatic::RealeaseAsset(const zv::ContentHandle& handle) {
    auto it = std::find(handles.begin(), handles.end(), handle);
    if (it != handles.end()) handles.erase(it);
    zv::Content::Release(handle);
}

void ExtensionsStatic::ReleaseAllAsset() {
    // Taken out first: releasing never re-enters, but the record is empty whatever happens.
    std::vector<zv::ContentHandle> released;
    released.swap(handles);
    for (const auto& h : released)
        zv::Content::Release(h);
}

void ExtensionsStatic::SetSkeletonOffsetSource(std::function<zv::Vec3()> source) {
    g_SkeletonOffset = std::move(source);
}

namespace {
// What a skeleton's data is scaled by when read, for the world and for the interface.
constexpr float WORLD_SKELETON_SCALE = 0.01f;
constexpr float UI_SKELETON_SCALE = 0.06f;
} // namespace

zv::ArmatureComponent* ExtensionsStatic::CreateSkeletonAnimation(std::string_view path,
                                                                 zv::GameObject* container, int scale,
                                                                 bool isUGUI, bool setOffset,
                                                                 std::string_view sortingName,
                                                                 int sortingOrder) {
    if (!container) {
        zv::Log::ErrorF("CreateSkeletonAnimation: no container for {}", path);
        return nullptr;
    }
    const std::string skePath = fmt::format("SkeletonData/{0}/{0}_ske", path);
    const std::string texPath = fmt::format("SkeletonData/{0}/{0}_tex", path);
    const std::string cacheName = isUGUI ? fmt::format("{}_UI", path) : std::string(path);

    // The data stays cached under its name until the scene switch clears the factory.
    zv::ArmatureFactory& factory = zv::ArmatureFactory::Instance();
    // Interface armatures stand in canvas units, which are finer than world units: their data
    // is read six times larger, so a slot's scale factor gives a slot-sized character.
    if (!factory.LoadSkeletonData(skePath, cacheName, isUGUI ? UI_SKELETON_SCALE : WORLD_SKELETON_SCALE))
        return nullptr;
    factory.LoadAtlasData(texPath, cacheName, 1.0f);

    // The container itself carries the armature, and takes its scale and offset.
    zv::ArmatureComponent* armature = zv::ArmatureComponent::Build(
        *container, cacheName, isUGUI ? zv::ArmatureFlavour::Ui : zv::ArmatureFlavour::World, factory);
    if (!armature) return nullptr;

    zv::Transform& t = container->GetTransform();
    const float s = static_cast<float>(scale);
    t.SetLocalScale({s, s, s});
    if (setOffset) {
        const zv::Vec3 offset = g_SkeletonOffset ? g_SkeletonOffset() : zv::Vec3{};
        t.SetLocalPosition(t.LocalPosition() + offset + zv::Vec3{0, -s, 0});
    }
    if (!isUGUI) {
        armature->SetSortingLayerName(sortingName);
        armature->SetSortingOrder(sortingOrder);
    } else {
        // Interface armatures are drawn among the interface's graphics, by their element.
        zv::UiArmature::Attach(*armature);
    }
    return armature;
}

int ExtensionsStatic::FloatToInt(float value) {
    // The default rounding mode sends ties to even.
    const float r = std::nearbyint(value);
    // Keeps the conversion defined for values no int can hold.
    if (std::isnan(r)) return 0;
    if (r >= 2147483648.0f) return INT_MAX;
    if (r < -2147483648.0f) return INT_MIN;
    return static_cast<int>(r);
}

void ExtensionsStatic::SetSpawnArea(ArenaPointSource* spawnArea) {
    g_SpawnArea = spawnArea;
}

zv::Vec2 ExtensionsStatic::GetRandPos(int edge) {
    if (!g_SpawnArea) {
        zv::Log::Error("ExtensionsStatic: no spawn area for a random arena point");
        return {};
    }
    return g_SpawnArea->GetRandomPointDistanceEdge(static_cast<float>(edge));
}

zv::Vec2 ExtensionsStatic::GetRandPosInArea(zv::Vec2 base_pos, float area, int edge) {
    if (!g_SpawnArea) {
        zv::Log::Error("ExtensionsStatic: no spawn area for a random arena point");
        return base_pos;
    }
    return g_SpawnArea->GetRandomPointInsideCircle(base_pos, area * 0.5f, static_cast<float>(edge));
}

bool ExtensionsStatic::VectorsApproxEqual(zv::Vec2 a, zv::Vec2 b, float precision) {
    return (a - b).SqrLength() <= precision * precision;
}

bool ExtensionsStatic::IsBetween(float number, int min_value, int max_value, bool including) {
    const float lo = static_cast<float>(min_value), hi = static_cast<float>(max_value);
    return including ? (lo <= number && number <= hi) : (lo < number && number < hi);
}

bool ExtensionsStatic::IsFacingRight(float angleZ) {
    return angleZ > -90.0f && angleZ < 90.0f;
}

bool ExtensionsStatic::OutCamera(zv::Vec3 pos) {
    // The arena is drawn through the follow camera of the game scene.
    const zv::CameraFollow* camera = zv::CameraFollow::Main();
    if (!camera) return false;
    const zv::Vec2 v = camera->WorldToViewport({pos.x, pos.y});
    return v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1;
}

std::string ExtensionsStatic::GetTranslation(std::string_view Key, std::span<const std::string> args) {
    std::string result = zv::Localization::Translate(Key);
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view text = zv::Localization::Translate(args[i]);
        if (text.empty()) text = args[i];
        ReplaceAll(result, fmt::format("{{{}}}", i), text);
    }
    return result;
}

std::string ExtensionsStatic::GetIntToStringLimitLength(int value, int length, std::string_view suffix) {
    std::string text = fmt::format("{}", value);
    if (length < 0) length = 0;
    if (text.size() > static_cast<std::size_t>(length)) {
        text.resize(static_cast<std::size_t>(length));
        text += suffix;
    }
    return text;
}

std::int64_t ExtensionsStatic::GetTimestampMiliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now() - start_timestamp).count();
}

std::int64_t ExtensionsStatic::GetTimestampSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now() - start_timestamp).count();
}
