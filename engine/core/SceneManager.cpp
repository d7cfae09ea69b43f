/*
 * Keeps the registered scene builders, the loaded scenes and the requests to change them. Loads
 * and unloads are only noted when asked for; ProcessPending carries them out, unloads first, then
 * at most one load, which ends the scenes in s_Loaded and runs the new one's builder. The
 * keep-alive scene sits outside s_Loaded, so a load leaves its objects alone. Hooks and builders
 * may call back in here, so ProcessPending and Activate swap out or copy their lists before
 * walking them.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <optional>

#include "engine/core/ComponentHooks.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

namespace zv {

namespace {

struct Registered {
    std::string Name;
    SceneBuilder Builder;
};
struct PendingLoad {
    int BuildIndex;
    std::shared_ptr<AsyncOperation> Op; // null for a direct load
};
struct PendingUnload {
    // Weak, as the scene may be gone by the time the request is served.
    Ref<Scene> Target;
    std::shared_ptr<AsyncOperation> Op;
};

// The position of an entry is its build index, so registering a name again replaces the builder in
// place.
std::vector<Registered> s_Registry;
std::vector<Scene*> s_Loaded;
Scene* s_KeepAlive = nullptr;
Scene* s_Active = nullptr;
std::optional<PendingLoad> s_Load;
std::vector<PendingUnload> s_Unloads;

// buildIndex must be checked already, as the warning reads the registry with it. The first pending
// load wins; later ones are refused until it has begun.
bool Request(int buildIndex, std::shared_ptr<AsyncOperation> op) {
    if (s_Load) {
        Log::WarningF("Scene \"{}\" not loaded: another scene load is pending",
                      s_Registry[static_cast<std::size_t>(buildIndex)].Name);
        return false;
    }
    s_Load = PendingLoad{buildIndex, std::move(op)};
    return true;
}

bool ValidIndex(int buildIndex) {
    if (buildIndex >= 0 && buildIndex < static_cast<int>(s_Registry.size())) return true;
    Log::WarningF("No scene with build index {}", buildIndex);
    return false;
}

int IndexOrLog(std::string_view name) {
    int i = SceneManager::BuildIndexOf(name);
    if (i < 0) Log::WarningF("Scene \"{}\" is not registered", name);
    return i;
}

// Parents come before their children, and an inactive object hides its whole subtree. stop is
// shared by the recursion, so one true from fn ends the walk at every level.
void Walk(GameObject& o, const std::function<bool(GameObject&)>& fn, bool& stop) {
    if (!o.ActiveInHierarchy()) return;
    if (fn(o)) {
        stop = true;
        return;
    }
    const auto& children = o.GetTransform().Children();
    for (std::size_t i = 0; i < children.size() && !stop; ++i)
        Walk(children[i]->Owner(), fn, stop);
}

} // namespace

int SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    int i = BuildIndexOf(name);
    if (i >= 0) {
        s_Registry[static_cast<std::size_t>(i)].Builder = std::move(builder);
        return i;
    }
    s_Registry.push_back({std::move(name), std::move(builder)});
    return static_cast<int>(s_Registry.size() - 1);
}

int SceneManager::BuildIndexOf(std::string_view name) {
    for (std::size_t i = 0; i < s_Registry.size(); ++i)
        if (s_Registry[i].Name == name) return static_cast<int>(i);
    return -1;
}

std::size_t SceneManager::RegisteredCount() {
    return s_Registry.size();
}

void SceneManager::LoadScene(int buildIndex) {
    if (ValidIndex(buildIndex)) Request(buildIndex, nullptr);
}

void SceneManager::LoadScene(std::string_view name) {
    if (int i = IndexOrLog(name); i >= 0) Request(i, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (!ValidIndex(buildIndex)) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    return Request(buildIndex, op) ? op : nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    int i = IndexOrLog(name);
    return i < 0 ? nullptr : LoadSceneAsync(i);
}

Scene* SceneManager::CreateScene(std::string name) {
    if (GetSceneByName(name)) {
        Log::WarningF("A scene named \"{}\" is already loaded", name);
        return nullptr;
    }
    auto* scene = new Scene(std::move(name), -1);
    s_Loaded.push_back(scene);
    return scene;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    if (!IsLoaded(scene) || scene == s_KeepAlive) return nullptr;
    // Asking twice for the same scene hands back the same operation.
    for (auto& u : s_Unloads)
        if (u.Target.Get() == scene) return u.Op;
    auto op = std::make_shared<AsyncOperation>();
    s_Unloads.push_back({Ref<Scene>(scene), op});
    return op;
}

void SceneManager::MoveGameObjectToScene(GameObject* obj, Scene* scene) {
    if (!obj || obj->IsDestroyed() || !IsLoaded(scene)) return;
    Transform& t = obj->GetTransform();
    // Only roots are listed in m_Roots, so a child is detached first; the erase below relies on
    // finding it there.
    if (t.Parent()) t.SetParent(nullptr, true);
    Scene* from = obj->m_Scene;
    if (from == scene) return;
    from->m_Roots.erase(std::find(from->m_Roots.begin(), from->m_Roots.end(), &t));
    scene->m_Roots.push_back(&t);
    obj->m_Scene = scene;
}

void SceneManager::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // The whole tree moves: passing a child carries its topmost ancestor along.
    MoveGameObjectToScene(&obj->GetTransform().Root().Owner(), KeepAliveScene());
}

Scene* SceneManager::ActiveScene() {
    if (!s_Active) {
        // With nothing loaded, a nameless scene is made on demand, so callers get no null.
        if (s_Loaded.empty()) s_Loaded.push_back(new Scene("", -1));
        s_Active = s_Loaded.front();
    }
    return s_Active;
}

void SceneManager::SetActiveScene(Scene* scene) {
    if (IsLoaded(scene) && scene != s_KeepAlive) s_Active = scene;
}

Scene* SceneManager::KeepAliveScene() {
    if (!s_KeepAlive) s_KeepAlive = new Scene("DontDestroyOnLoad", -1);
    return s_KeepAlive;
}

std::size_t SceneManager::SceneCount() {
    return s_Loaded.size() + (s_KeepAlive ? 1 : 0);
}

Scene* SceneManager::GetSceneAt(std::size_t i) {
    if (i < s_Loaded.size()) return s_Loaded[i];
    // The keep-alive scene comes last: with two loaded scenes it is index 2, and 3 gives nullptr.
    return i == s_Loaded.size() ? s_KeepAlive : nullptr;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (std::size_t i = 0; i < SceneCount(); ++i)
        if (GetSceneAt(i)->Name() == name) return GetSceneAt(i);
    return nullptr;
}

bool SceneManager::IsLoaded(const Scene* scene) {
    if (!scene) return false;
    return scene == s_KeepAlive || std::find(s_Loaded.begin(), s_Loaded.end(), scene) != s_Loaded.end();
}

void SceneManager::ForEachActive(const std::function<bool(GameObject&)>& fn) {
    bool stop = false;
    for (std::size_t s = 0; s < SceneCount() && !stop; ++s) {
        Scene* scene = GetSceneAt(s);
        for (std::size_t i = 0; i < scene->m_Roots.size() && !stop; ++i)
            Walk(scene->m_Roots[i]->Owner(), fn, stop);
    }
}

void SceneManager::Unload(Scene* scene) {
    // Roots one at a time from the front: OnDestroy hooks may add or remove objects.
    while (!scene->m_Roots.empty())
        GameObject::DestroyImmediate(&scene->m_Roots.front()->Owner());
    // Unlisted only once empty, so the OnDestroy hooks still find their scene loaded.
    if (scene == s_KeepAlive) {
        s_KeepAlive = nullptr;
    } else {
        s_Loaded.erase(std::find(s_Loaded.begin(), s_Loaded.end(), scene));
    }
    if (s_Active == scene) s_Active = s_Loaded.empty() ? nullptr : s_Loaded.front();
    delete scene;
}

void SceneManager::Activate(int buildIndex) {
    // A copy, because Unload erases from s_Loaded. The IsLoaded test skips scenes gone in the
    // meantime, and scenes a hook creates meanwhile are kept.
    std::vector<Scene*> old = s_Loaded;
    for (Scene* s : old)
        if (IsLoaded(s)) Unload(s);
    auto* scene = new Scene(s_Registry[static_cast<std::size_t>(buildIndex)].Name, buildIndex);
    s_Loaded.push_back(scene);
    // Active before the builder runs, so templates it instantiates without a parent land in the
    // new scene.
    s_Active = scene;
    if (auto& build = s_Registry[static_cast<std::size_t>(buildIndex)].Builder) {
        SceneBuilder copy = build; // a builder may register scenes
        copy(*scene);
    }
}

void SceneManager::ProcessPending() {
    if (!s_Unloads.empty()) {
        std::vector<PendingUnload> unloads;
        // Requests made by hooks during the unloads go to the fresh list and wait for the next
        // call.
        unloads.swap(s_Unloads);
        for (auto& u : unloads) {
            if (Scene* s = u.Target.Get(); IsLoaded(s)) Unload(s);
            u.Op->Finish();
        }
    }
    if (!s_Load) return;
    if (s_Load->Op) {
        s_Load->Op->SetProgress(0.9f);
        // Held back by its caller, the load stays pending at 0.9, is asked again on each call, and
        // keeps other loads out.
        if (!s_Load->Op->AllowSceneActivation()) return;
    }
    PendingLoad load = *s_Load;
    // Emptied first, so the builder or an OnDestroy hook can request the next load.
    s_Load.reset();
    Activate(load.BuildIndex);
    if (load.Op) load.Op->Finish();
}

void SceneManager::Reset() {
    s_Load.reset();
    for (auto& u : s_Unloads)
        u.Op->Finish();
    s_Unloads.clear();
    // Asks again each round, as an OnDestroy hook may create a scene.
    while (!s_Loaded.empty())
        Unload(s_Loaded.back());
    if (s_KeepAlive) Unload(s_KeepAlive);
    s_Active = nullptr;
    // Cleared after the unloads, because their hooks may queue more work.
    GameObject::ClearQueues();
    RoutineScheduler::Clear();
    DelayedCalls::Clear();
    ComponentHooks::Clear();
}

void SceneManager::ClearRegistry() {
    // Build indexes start at 0 again, so ones held from before are void.
    s_Registry.clear();
}

} // namespace zv
