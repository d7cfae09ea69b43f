#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace zv {

class Scene;

// A named object in a scene: an active flag, a layer, a Transform and components.
// Objects are owned by the engine: make them with Create (or Instantiate), end them
// with Destroy / DestroyImmediate, and hold them across frames through Ref<GameObject>.
class GameObject {
public:
    // A new active object at the root of the active scene.
    static GameObject* Create(std::string name = "GameObject");
    // Destroys the object, its children and their components at the end of the frame.
    static void Destroy(GameObject* obj);
    static void Destroy(Component* component);
    // Destroys at once: OnDisable then OnDestroy of every component, children included;
    // every Ref to them reads as missing afterwards. Not from the object's own hooks.
    static void DestroyImmediate(GameObject* obj);
    static void DestroyImmediate(Component* component);
    // The first object active in the hierarchy with this name, in any loaded scene.
    static GameObject* Find(std::string_view name);

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    int Layer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer; }

    bool ActiveSelf() const { return m_ActiveSelf; }
    // Active itself and every parent active.
    bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
    // Runs OnEnable / OnDisable of the affected components, children included.
    void SetActive(bool active);

    Transform& GetTransform() { return m_Transform; }
    const Transform& GetTransform() const { return m_Transform; }
    // The scene of the object's root.
    Scene* GetScene() const;
    RefHandle Handle() const { return m_Handle; }
    bool IsDestroyed() const { return m_Destroyed; }

    // Constructs T(args...), attaches it and runs its Awake (and OnEnable when enabled
    // and active) before returning. nullptr if Awake destroyed it.
    // A class (or a base) may offer `template <class D> static void ConstructedAs(D&)`: it is
    // called with the concrete type before Awake, so a base can learn what the class overrides.
    template <class T, class... A> T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* p = c.get();
        if constexpr (requires(T & t) { T::template ConstructedAs<T>(t); }) T::template ConstructedAs<T>(*p);
        return Attach(std::move(c)) ? p : nullptr;
    }

    template <class T> T* GetComponent() const {
        for (auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_Destroyed) return t;
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_Destroyed) out.push_back(t);
    }
    // Self first, then children depth first in sibling order. Inactive objects are
    // skipped unless includeInactive.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_ActiveInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : m_Transform.Children())
            if (T* t = child->Owner().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // Appends every match in the same order as GetComponentInChildren walks.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_ActiveInHierarchy) return;
        GetComponents<T>(out);
        for (Transform* child : m_Transform.Children())
            child->Owner().GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    // Self first, then each parent up to the root.
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = &m_Transform; t; t = t->Parent())
            if (T* c = t->Owner().GetComponent<T>()) return c;
        return nullptr;
    }

    std::size_t ComponentCount() const { return m_Components.size(); }
    Component* ComponentAt(std::size_t i) const { return m_Components[i].get(); }

    // Calls method(arg) on every component that registered it; false when none did.
    bool SendMessage(std::string_view method, std::string_view arg = {});

    // Stops the step routines of every component of this object.
    void StopAllRoutines();

    // End of frame (main loop): destroys what Destroy queued, including what their
    // OnDestroy hooks queue meanwhile.
    static void FlushDestroyQueue();
    // Forgets queued destruction and open construction (world reset).
    static void ClearQueues();

private:
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Prefabs;
    friend class Component;

    explicit GameObject(std::string name);
    ~GameObject();

    bool Attach(std::unique_ptr<Component> c);
    static void AwakeComponent(Component& c);
    // Runs OnEnable / OnDisable when the component's live state changes.
    static void SetLive(Component& c, bool live);
    // While construction is open (Instantiate), Awake waits until every component of
    // the new tree is attached; the outermost EndConstruction runs them in order.
    static void BeginConstruction();
    static void EndConstruction();

    // Brings components in line with a possible change of ActiveInHierarchy.
    void RefreshActive(bool wasActive);
    void PropagateActive();
    static void DisableTree(GameObject& obj);
    static void DestroyHooksTree(GameObject& obj);
    static void ReleaseTree(GameObject* obj);
    static void Cleanup(Component& c);

    std::string m_Name;
    Transform m_Transform;
    Scene* m_Scene = nullptr; // set on root objects only
    RefHandle m_Handle;
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = true;
    bool m_Destroyed = false;
    bool m_PendingDestroy = false;
    std::vector<std::unique_ptr<Component>> m_Components;
};

} // namespace zv
