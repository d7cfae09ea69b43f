#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/ContentHandle.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

class ArenaPointSource;

namespace zv {
class ArmatureComponent;
class GameObject;
} // namespace zv

// Shared helpers of every subsystem: asset loads by path and by key, random
// picks, nearest-integer conversion, random arena points, range and direction
// tests, translation with numbered placeholders and UTC timestamps.
class ExtensionsStatic {
public:
    // The asset of type T at a content path, or nullptr after logging name, the fixed
    // text and the path. ext only documents the authored file kind; it plays no part.
    template <class T>
    static std::shared_ptr<T> GetAssestWithPath(std::string_view path, std::string_view ext,
                                                std::string_view name) {
        (void)ext;
        std::shared_ptr<T> asset = zv::Content::Load<T>(path);
        if (!asset) LogMissingAsset(name, path);
        return asset;
    }

    // Starts loading the asset stored under the key. The handle is recorded once the
    // load completes, and every recorded handle is released at the next scene change;
    // the caller waits on the handle and reads the asset from it.
    template <class T> static zv::ContentHandle AsyncLoadAssetByKey(std::string_view name) {
        zv::ContentHandle handle = zv::Content::LoadAsync<T>(name);
        Track(handle);
        return handle;
    }
    // Forgets the handle (when recorded) and releases its asset.
    static void RealeaseAsset(const zv::ContentHandle& handle);
    // Releases every recorded handle, in the order recorded, and empties the record.
    static void ReleaseAllAsset();
    // The handles recorded so far.
    static const std::vector<zv::ContentHandle>& Handles() { return handles; }

    // Builds the skeletal animation named path ("SkeletonData/<path>/<path>_ske" and
    // "_tex", cached under path, or path + "_UI" for an interface armature) on container
    // itself, whose local scale becomes scale on every axis. With setOffset the container
    // is moved by the skeleton offset and down by scale; a world armature is sorted on
    // sortingName at sortingOrder. nullptr, with a log line, when the data or the armature
    // is missing; the container is then left as it was.
    static zv::ArmatureComponent* CreateSkeletonAnimation(std::string_view path, zv::GameObject* container,
                                                          int scale, bool isUGUI, bool setOffset,
                                                          std::string_view sortingName, int sortingOrder);
    // Where the skeleton offset comes from (the central content database); zero when unset.
    static void SetSkeletonOffsetSource(std::function<zv::Vec3()> source);

    // The origin of the timestamps, 1970-01-01 00:00:00 UTC.
    static constexpr std::chrono::sys_seconds start_timestamp{};

    // Nearest integer, a tie going to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
    static int FloatToInt(float value);

    // An element at a uniform index, drawn from the engine's global random source. The
    // collection must not be empty; an empty one logs an error and yields a default value.
    template <class T> static const T& GetRandomElementArray(std::span<const T> array) {
        if (array.empty()) return EmptyPick<T>();
        return array[static_cast<std::size_t>(zv::Random::Global().Range(0, static_cast<int>(array.size())))];
    }
    template <class T> static const T& GetRandomElementList(const std::vector<T>& list) {
        return GetRandomElementArray(std::span<const T>(list));
    }

    // A random arena point at least edge away from the border, from the spawn area.
    static zv::Vec2 GetRandPos(int edge);
    // A random point in the circle of diameter area around base_pos, kept edge away from the border.
    static zv::Vec2 GetRandPosInArea(zv::Vec2 base_pos, float area, int edge);
    // The arena's spawn area, or nullptr when it goes. Not owned.
    static void SetSpawnArea(ArenaPointSource* spawnArea);

    // True when the squared distance is at most precision squared.
    static bool VectorsApproxEqual(zv::Vec2 a, zv::Vec2 b, float precision);
    static bool IsBetween(float number, int min_value, int max_value, bool including);
    // True when -90 < angleZ < 90 (degrees).
    static bool IsFacingRight(float angleZ);
    // True when the world point lies outside the view of the game scene's render camera
    // (viewport x or y below 0 or above 1); false while no such camera exists.
    static bool OutCamera(zv::Vec3 pos);

    // The translation of Key with "{i}" replaced by the translation of args[i], or by
    // args[i] itself when it has none. Placeholders without an argument stay.
    static std::string GetTranslation(std::string_view Key, std::span<const std::string> args);
    // value in decimal; when longer than length characters, its first length characters and suffix.
    static std::string GetIntToStringLimitLength(int value, int length, std::string_view suffix);

    // Milliseconds (seconds) from 1970-01-01 00:00:00 to now in UTC, truncated.
    static std::int64_t GetTimestampMiliseconds();
    static std::int64_t GetTimestampSeconds();

private:
    static void LogMissingAsset(std::string_view name, std::string_view path);
    static void Track(const zv::ContentHandle& handle);

    static std::vector<zv::ContentHandle> handles;

    template <class T> static const T& EmptyPick() {
        zv::Log::Error("ExtensionsStatic: random element of an empty collection");
        static const T none{};
        return none;
    }
};
