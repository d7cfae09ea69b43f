#pragma once
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include <nlohmann/json_fwd.hpp>

#include "engine/content/ContentHandle.h"

namespace zv {

// The game's authored content: files under one content folder, addressed by relative paths
// such as "Singletons/GameData" or "texts/en.json". A path that is absolute or steps out with
// ".." is refused with a log line. A missing asset yields nothing and logs nothing: the caller
// knows what the asset is for and writes the line.
// Main thread only.
class Content {
public:
    // The content folder: the one set here, else the first folder named content/ found walking
    // up from the executable (a content/ folder the executable itself sits in does not count).
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();
    static std::filesystem::path FindRootFromExecutable();
    // The first folder/content, walking up from `folder`, that does not contain `folder`.
    static std::filesystem::path FindRootAbove(const std::filesystem::path& folder);

    // True when `path` stays under the content folder; logs the refusal otherwise.
    static bool CheckPath(std::string_view path);
    // The existing regular file for `path`: as given, then with each extension appended.
    static std::optional<std::filesystem::path>
    Resolve(std::string_view path, std::initializer_list<std::string_view> extensions = {});

    // Text of the file at `path`, trying ".json" and ".txt" when the path names no file.
    static std::optional<std::string> LoadText(std::string_view path);
    // The bytes of a regular file; none for anything else (a folder, a device) or a read that
    // fails. Never throws: every loader reads its files through here.
    static std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);
    // JSON tree (members in document order) of `path`, trying ".json"; a parse error logs.
    static std::optional<nlohmann::ordered_json> LoadJson(std::string_view path);

    // Typed loading. Other libraries register one loader per asset type (images, audio clips,
    // object templates); std::string (text) and nlohmann::ordered_json come built in.
    // A loader gets a path already checked and returns nullptr when it has nothing.
    template <class T> using Loader = std::function<std::shared_ptr<T>(std::string_view path)>;
    template <class T> static void RegisterLoader(Loader<T> loader) {
        RegisterErased(std::type_index(typeid(T)),
                       [loader = std::move(loader)](std::string_view path) -> std::shared_ptr<void> {
                           return loader(path);
                       });
    }
    template <class T> static bool HasLoader() { return HasErased(std::type_index(typeid(T))); }
    // Synchronous load; nullptr when the path is refused, no loader knows T, or it is missing.
    template <class T> static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(std::type_index(typeid(T)), path));
    }

    // Asynchronous load by key (a content path). The asset is read by the next Update(), which
    // then calls the handle's callbacks. The handle stays live until Release or ReleaseAll.
    template <class T> static ContentHandle LoadAsync(std::string_view key) {
        return LoadAsyncErased(std::type_index(typeid(T)), key);
    }
    // Once per frame from the main loop: completes every load requested before this call.
    // Costs nothing when no load is pending.
    static void Update();
    // Drops the asset and pending callbacks; the handle then reads as released.
    static void Release(const ContentHandle& handle);
    // Releases every live handle, oldest first.
    static void ReleaseAll();
    static std::size_t LiveHandles();

    // Tests: forget the root, the registered loaders (the built-in ones stay) and every handle.
    static void Reset();

private:
    struct Registry;
    static Registry& Reg();
    using ErasedLoader = std::function<std::shared_ptr<void>(std::string_view)>;
    static void RegisterErased(std::type_index type, ErasedLoader loader);
    static bool HasErased(std::type_index type);
    static std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path);
    static ContentHandle LoadAsyncErased(std::type_index type, std::string_view key);
};

} // namespace zv
