/*
 * Turns relative content paths into files, text, JSON and typed assets, and runs the queue behind
 * asynchronous loads. It all works on one Registry holding the root, the loaders by type and the
 * handle states. A synchronous load finds the loader, checks the path and calls it; the built-in
 * loaders come back through Resolve and ReadWholeFile. An asynchronous request only queues a
 * state, which Update later sends through the same LoadErased before running its callbacks.
 */
#include "engine/content/Content.h"
#include "engine/content/Json.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineReset.h"
#include "engine/core/Log.h"

namespace zv {

namespace {
const EngineReset s_EngineReset{ResetRank::Services, [] { Content::Reset(); }};
} // namespace

namespace fs = std::filesystem;

struct Content::Registry {
    using HandleState = ContentHandle::State;

    fs::path Root;
    bool RootKnown = false;
    std::unordered_map<std::type_index, ErasedLoader> Loaders;
    // Requests waiting for the next Update, in the order made. A released one stays queued and is
    // skipped there.
    std::vector<std::shared_ptr<HandleState>> Pending;
    std::vector<std::shared_ptr<HandleState>> Completing; // kept to reuse its storage
    std::vector<std::shared_ptr<HandleState>> Live;
    // Set while Update runs, so a callback that calls Update returns at once and leaves Completing
    // alone.
    bool Updating = false;

    Registry() { AddBuiltIns(); }

    // Runs while Reg() is still building its static, so it may only store loaders and must not
    // call Reg(). The lambdas reach Content later, when invoked.
    void AddBuiltIns() {
        Loaders[std::type_index(typeid(std::string))] = [](std::string_view path) -> std::shared_ptr<void> {
            auto text = Content::LoadText(path);
            return text ? std::make_shared<std::string>(std::move(*text)) : nullptr;
        };
        Loaders[std::type_index(typeid(nlohmann::ordered_json))] =
            [](std::string_view path) -> std::shared_ptr<void> {
            auto json = Content::LoadJson(path);
            return json ? std::make_shared<nlohmann::ordered_json>(std::move(*json)) : nullptr;
        };
    }

    // Marks the state first, so code run by the asset's destruction already sees it released. An
    // asset obtained through Get survives, being shared.
    static void ReleaseState(HandleState& s) {
        s.Progress = ContentHandle::Status::Released;
        s.Asset.reset();
        s.Callbacks.clear();
    }
};

Content::Registry& Content::Reg() {
    static Registry registry;
    return registry;
}

namespace {

// Compares whole path components, not characters: /b/content contains /b/content/tools but not
// /b/contents. A folder counts as inside itself.
bool IsInside(const fs::path& folder, const fs::path& path) {
    auto f = folder.begin();
    auto p = path.begin();
    for (; f != folder.end(); ++f, ++p) {
        if (p == path.end() || *f != *p) return false;
    }
    return true;
}

} // namespace

std::optional<std::string> Content::ReadWholeFile(const fs::path& file) {
    std::error_code ec;
    // The standard library reports a folder opened as a file by throwing from the first read.
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) return std::nullopt;
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) return std::nullopt;
        return text;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void Content::SetRoot(const fs::path& root) {
    Registry& r = Reg();
    r.Root = root;
    r.RootKnown = true;
}

const fs::path& Content::Root() {
    Registry& r = Reg();
    if (!r.RootKnown) {
        r.Root = FindRootFromExecutable();
        // Recorded even when nothing was found, so the search and its error line are not repeated
        // until Reset.
        r.RootKnown = true;
        if (r.Root.empty())
            Log::Error("No content folder found beside the executable or above it");
        else
            Log::InfoF("Content folder: {}", r.Root.string());
    }
    return r.Root;
}

fs::path Content::FindRootFromExecutable() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return FindRootAbove(exe.parent_path());
}

fs::path Content::FindRootAbove(const fs::path& exeDir) {
    std::error_code ec;
    for (fs::path dir = exeDir;; dir = dir.parent_path()) {
        const fs::path candidate = dir / "content";
        // A build tree mirrors the source tree, so the executable may itself sit in a folder
        // named content; that one holds programs, not content.
        if (fs::is_directory(candidate, ec) && !IsInside(candidate, exeDir)) return candidate;
        // The filesystem root is its own parent, as is an empty path, so the walk ends here.
        if (dir == dir.parent_path()) return {};
    }
}

bool Content::CheckPath(std::string_view path) {
    const char* reason = nullptr;
    if (path.empty())
        reason = "empty path";
    else if (path.find('\0') != std::string_view::npos)
        reason = "NUL character";
    else if (path.front() == '/')
        reason = "absolute path";
    else {
        // Tests each piece between slashes, so a/../b is refused while a..b passes. For "a/" the
        // last round has start equal to the size, 2, where substr still yields an empty piece.
        std::size_t start = 0;
        while (start <= path.size()) {
            const std::size_t end = std::min(path.find('/', start), path.size());
            if (path.substr(start, end - start) == "..") {
                reason = "\"..\" leaves the content folder";
                break;
            }
            start = end + 1;
        }
    }
    if (!reason) return true;
    Log::ErrorF("Content path refused ({}): \"{}\"", reason, path);
    return false;
}

std::optional<fs::path> Content::Resolve(std::string_view path,
                                         std::initializer_list<std::string_view> extensions) {
    if (!CheckPath(path)) return std::nullopt;
    const fs::path& root = Root();
    if (root.empty()) return std::nullopt;
    std::error_code ec;
    fs::path file = root / fs::path(path);
    if (fs::is_regular_file(file, ec)) return file;
    // Extensions are appended, never swapped: "texts/en" becomes texts/en.json, but "a.txt"
    // becomes a.txt.json. The first match in list order wins.
    std::string base = file.string();
    for (std::string_view ext : extensions) {
        fs::path candidate = base + std::string(ext);
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Content::LoadText(std::string_view path) {
    const auto file = Resolve(path, {".json", ".txt"});
    if (!file) return std::nullopt;
    auto text = ReadWholeFile(*file);
    if (!text) Log::ErrorF("Content \"{}\" could not be read", path);
    return text;
}

std::optional<nlohmann::ordered_json> Content::LoadJson(std::string_view path) {
    const auto file = Resolve(path, {".json"});
    if (!file) return std::nullopt;
    const auto text = ReadWholeFile(*file);
    if (!text) {
        Log::ErrorF("Content \"{}\" could not be read", path);
        return std::nullopt;
    }
    nlohmann::ordered_json json;
    std::string error;
    if (!ParseJson(*text, json, &error)) {
        Log::ErrorF("Content \"{}\" is not valid JSON: {}", path, error);
        return std::nullopt;
    }
    return json;
}

void Content::RegisterErased(std::type_index type, ErasedLoader loader) {
    Reg().Loaders[type] = std::move(loader);
}

bool Content::HasErased(std::type_index type) {
    return Reg().Loaders.count(type) > 0;
}

// The path is checked before the loader runs, and a nullptr from the loader is passed on without a
// log line.
std::shared_ptr<void> Content::LoadErased(std::type_index type, std::string_view path) {
    Registry& r = Reg();
    const auto it = r.Loaders.find(type);
    if (it == r.Loaders.end()) {
        Log::ErrorF("No content loader for the type asked of \"{}\"", path);
        return nullptr;
    }
    if (!CheckPath(path)) return nullptr;
    return it->second(path);
}

// Reads and checks nothing: a bad path or unknown type shows only as Failed after Update. Asking
// twice for one key makes two separate loads.
ContentHandle Content::LoadAsyncErased(std::type_index type, std::string_view key) {
    Registry& r = Reg();
    auto state = std::make_shared<Registry::HandleState>();
    state->Key = std::string(key);
    state->Type = type;
    r.Pending.push_back(state);
    r.Live.push_back(state);
    return ContentHandle(std::move(state));
}

void Content::Update() {
    Registry& r = Reg();
    if (r.Pending.empty() || r.Updating) return;
    r.Updating = true;
    // Taking the whole queue leaves Pending empty, so a load requested by a callback waits for the
    // next Update and cannot prolong this loop.
    r.Completing.swap(r.Pending);
    for (std::size_t i = 0; i < r.Completing.size(); ++i) {
        const std::shared_ptr<Registry::HandleState> s = r.Completing[i];
        if (s->Progress != ContentHandle::Status::Pending) continue; // released before it ran
        s->Asset = LoadErased(s->Type, s->Key);
        s->Progress = s->Asset ? ContentHandle::Status::Succeeded : ContentHandle::Status::Failed;
        // Moved out because a callback may release the handle, which clears s->Callbacks while
        // this loop is still walking the list.
        std::vector<ContentHandle::Callback> callbacks = std::move(s->Callbacks);
        s->Callbacks.clear();
        const ContentHandle handle(s);
        for (auto& callback : callbacks) {
            if (s->Progress == ContentHandle::Status::Released) break; // a callback released it
            callback(handle);
        }
    }
    r.Completing.clear();
    r.Updating = false;
}

void Content::Release(const ContentHandle& handle) {
    if (!handle.m_State) return;
    Registry& r = Reg();
    Registry::ReleaseState(*handle.m_State);
    const auto it = std::find(r.Live.begin(), r.Live.end(), handle.m_State);
    if (it != r.Live.end()) r.Live.erase(it);
}

void Content::ReleaseAll() {
    Registry& r = Reg();
    // Detached first, so loads requested or released while an asset is destroyed do not change the
    // list being walked.
    std::vector<std::shared_ptr<Registry::HandleState>> live;
    live.swap(r.Live);
    for (auto& s : live)
        Registry::ReleaseState(*s);
}

std::size_t Content::LiveHandles() {
    return Reg().Live.size();
}

void Content::Reset() {
    Registry& r = Reg();
    // Must come before Pending.clear(): it marks waiting handles Released, where merely emptying
    // the queue would leave them Pending for good.
    ReleaseAll();
    r.Pending.clear();
    r.Root.clear();
    r.RootKnown = false;
    r.Loaders.clear();
    r.AddBuiltIns();
}

const std::string& ContentHandle::Key() const {
    static const std::string none;
    return m_State ? m_State->Key : none;
}

// On a finished load the callback runs inside this call. If the first of two callbacks adds a
// third during Update, the third runs before the second.
void ContentHandle::OnCompleted(Callback callback) const {
    if (!m_State || !callback) return;
    switch (m_State->Progress) {
    case Status::Pending:
        m_State->Callbacks.push_back(std::move(callback));
        break;
    case Status::Succeeded:
    case Status::Failed:
        callback(*this);
        break;
    case Status::Released:
        break;
    }
}

} // namespace zv
