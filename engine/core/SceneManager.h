#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace zv {

// Fills a freshly made scene (the scene is the active scene while it runs).
using SceneBuilder = std::function<void(Scene&)>;

// The loaded scenes: scenes built from registered builders, additive scenes made at
// run time, and the keep-alive scene of objects that survive loads. New objects go to
// the active scene. Loads and unloads take effect at the end of the frame, after
// deferred destruction, so no object is destroyed under a running hook.
class SceneManager {
public:
    // Adds a named builder; returns its build index (0, 1, ... in registration order).
    // A name registered twice keeps its index and takes the new builder.
    static int RegisterScene(std::string name, SceneBuilder builder);
    static int BuildIndexOf(std::string_view name); // -1 when unknown
    static std::size_t RegisteredCount();

    // Replaces every loaded scene except the keep-alive one at the end of this frame.
    // Unknown scenes log one line and do nothing; so does a load while one is pending.
    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view name);
    // As LoadScene, with activation that can be held back: progress reaches 0.9 at the
    // end of this frame; the scenes are replaced at the first frame end where activation
    // is allowed (this one if it already is), and only then IsDone(). nullptr for an
    // unknown scene or while another load is pending.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    // A new empty scene beside the loaded ones, at once. nullptr (one log line) when a
    // loaded scene already has the name.
    static Scene* CreateScene(std::string name);
    // Destroys the scene's objects (their OnDisable/OnDestroy run) and drops the scene
    // at the end of the frame; the operation is done then. nullptr if not loaded.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);

    // Moves a root object (a child is first detached) to the root of scene.
    static void MoveGameObjectToScene(GameObject* obj, Scene* scene);
    // Moves the object's root into the keep-alive scene.
    static void DontDestroyOnLoad(GameObject* obj);

    static Scene* ActiveScene();
    static void SetActiveScene(Scene* scene);
    static Scene* KeepAliveScene();
    // Loaded scenes in load order, the keep-alive scene last.
    static std::size_t SceneCount();
    static Scene* GetSceneAt(std::size_t i);
    static Scene* GetSceneByName(std::string_view name);
    static bool IsLoaded(const Scene* scene);

    // First / every component of type T on objects active in the hierarchy, over every
    // loaded scene in order, each scene depth first. Walks every object: not per frame.
    template <class T> static T* FindObjectOfType() {
        T* found = nullptr;
        ForEachActive([&](GameObject& o) {
            found = o.GetComponent<T>();
            return found != nullptr;
        });
        return found;
    }
    template <class T> static std::vector<T*> FindObjectsOfType() {
        std::vector<T*> out;
        ForEachActive([&](GameObject& o) {
            o.GetComponents<T>(out);
            return false;
        });
        return out;
    }
    // Visits objects active in the hierarchy until fn returns true.
    static void ForEachActive(const std::function<bool(GameObject&)>& fn);

    // End of frame: runs pending scene loads and unloads.
    static void ProcessPending();
    // Destroys every object and scene and forgets pending work; the registry stays.
    // Leaves one empty untitled scene active.
    static void Reset();
    static void ClearRegistry();

private:
    friend class GameObject;
    static void Unload(Scene* scene);
    static void Activate(int buildIndex);
};

template <class T> T* FindObjectOfType() {
    return SceneManager::FindObjectOfType<T>();
}
template <class T> std::vector<T*> FindObjectsOfType() {
    return SceneManager::FindObjectsOfType<T>();
}
inline void DontDestroyOnLoad(GameObject* obj) {
    SceneManager::DontDestroyOnLoad(obj);
}

} // namespace zv
