/*
 * Carries game objects and their components from creation through activation to destruction.
 * Attach gives a component its handle and runs Awake at once, or parks it while construction is
 * open; SetLive then turns a change of enabled or active state into OnEnable or OnDisable. Destroy
 * only queues, and FlushDestroyQueue later hands the queue to DestroyImmediate, which disables the
 * whole tree, runs OnDestroy and cleanup, and frees the memory last. Hooks can add, flip or
 * destroy things midway, so loops that run hooks over components go by index.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/ComponentHooks.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Timers.h"
#include "engine/core/Tweens.h"

namespace zv {

namespace {
std::vector<Ref<GameObject>> s_DestroyObjects;
std::vector<Ref<Component>> s_DestroyComponents;
// Counts open BeginConstruction calls; above zero, Attach parks components in s_PendingAwake
// instead of waking them.
int s_ConstructDepth = 0;
std::vector<Ref<Component>> s_PendingAwake;

// Timers and tweens keyed to a destroyed object or component would otherwise call
// into freed memory.
void DropOwned(const void* owner) {
    Timers::Instance().CancelAll(owner);
    Tweens::Instance().KillAll(owner);
}
} // namespace

GameObject::GameObject(std::string name) : m_Name(std::move(name)), m_Transform(*this) {
    m_Handle = RefTable::Acquire();
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    auto* obj = new GameObject(std::move(name));
    Scene* scene = SceneManager::ActiveScene();
    obj->m_Scene = scene;
    // The scene's list points into the object itself, so the entry has to be erased before the
    // object is freed, as DestroyImmediate does.
    scene->m_Roots.push_back(&obj->m_Transform);
    return obj;
}

Scene* GameObject::GetScene() const {
    const Transform* t = &m_Transform;
    while (t->Parent())
        t = t->Parent();
    return t->Owner().m_Scene;
}

// --- components and their lifecycle ---------------------------------------------

bool GameObject::Attach(std::unique_ptr<Component> c) {
    Component& r = *c;
    r.m_Owner = this;
    r.m_Handle = RefTable::Acquire();
    r.m_Serial = ComponentHooks::NextSerial();
    r.m_Hooks = r.Hooks();
    m_Components.push_back(std::move(c));
    // Copied before Awake, because Awake may destroy this component and leave r dangling; the
    // copied handle can still be asked whether it lives.
    const RefHandle h = r.m_Handle;
    if (s_ConstructDepth > 0) {
        s_PendingAwake.emplace_back(&r);
        return true;
    }
    AwakeComponent(r);
    return RefTable::Alive(h);
}

void GameObject::AwakeComponent(Component& c) {
    if (c.m_Awoken || c.m_Destroyed) return;
    c.m_Awoken = true;
    const RefHandle h = c.m_Handle;
    c.Awake();
    if (!RefTable::Alive(h) || c.m_Destroyed) return;
    // Awake runs even on an inactive object; only OnEnable waits until both flags are true.
    SetLive(c, c.m_Enabled && c.m_Owner->m_ActiveInHierarchy);
}

void GameObject::SetLive(Component& c, bool live) {
    if (live == c.m_Live) return;
    // Set before the hook, so a nested call asking for the same state returns at once instead of
    // running the hook twice.
    c.m_Live = live;
    if (live) {
        ComponentHooks::Enter(c);
        c.OnEnable();
    } else {
        ComponentHooks::Leave(c);
        c.OnDisable();
    }
}

void GameObject::BeginConstruction() {
    ++s_ConstructDepth;
}

void GameObject::EndConstruction() {
    if (--s_ConstructDepth > 0) return;
    // Awake may add components (awoken at once now) or instantiate more trees.
    std::vector<Ref<Component>> pending;
    // Emptied before the first Awake, so a nested construction begun there collects into a fresh
    // list.
    pending.swap(s_PendingAwake);
    for (auto& ref : pending)
        if (Component* c = ref.Get()) AwakeComponent(*c);
}

// --- activation ----------------------------------------------------------------

void GameObject::SetActive(bool active) {
    if (m_ActiveSelf == active) return;
    const bool was = m_ActiveInHierarchy;
    m_ActiveSelf = active;
    RefreshActive(was);
}

// Example: a child under an inactive parent gets SetActive(false). m_ActiveSelf changes, but the
// result was false and stays false, so no hook runs.
void GameObject::RefreshActive(bool wasActive) {
    const Transform* parent = m_Transform.Parent();
    const bool now = m_ActiveSelf && (!parent || parent->Owner().m_ActiveInHierarchy);
    m_ActiveInHierarchy = now;
    if (now != wasActive) PropagateActive();
}

void GameObject::PropagateActive() {
    const bool now = m_ActiveInHierarchy;
    for (std::size_t i = 0; i < m_Components.size(); ++i) {
        Component& c = *m_Components[i];
        if (c.m_Awoken && !c.m_Destroyed) SetLive(c, now && c.m_Enabled);
        if (m_ActiveInHierarchy != now) return; // a hook flipped us again; that call finished the job
    }
    for (std::size_t i = 0; i < m_Transform.m_Children.size(); ++i) {
        GameObject& child = m_Transform.m_Children[i]->Owner();
        const bool childNow = child.m_ActiveSelf && now;
        if (child.m_ActiveInHierarchy == childNow) continue;
        child.m_ActiveInHierarchy = childNow;
        child.PropagateActive();
    }
}

// --- destruction ---------------------------------------------------------------

void GameObject::Destroy(GameObject* obj) {
    if (!obj || obj->m_Destroyed || obj->m_PendingDestroy) return;
    // Blocks a second queue entry; the object itself stays in place until the flush.
    obj->m_PendingDestroy = true;
    s_DestroyObjects.emplace_back(obj);
}

void GameObject::Destroy(Component* c) {
    if (!c || c->m_Destroyed || c->m_PendingDestroy) return;
    c->m_PendingDestroy = true;
    s_DestroyComponents.emplace_back(c);
}

void GameObject::Cleanup(Component& c) {
    RoutineScheduler::StopAll(c);
    DelayedCalls::CancelAll(&c);
    DropOwned(&c);
}

void GameObject::DisableTree(GameObject& obj) {
    // Set before any hook runs, so Destroy or DestroyImmediate on this object from OnDisable does
    // nothing.
    obj.m_Destroyed = true;
    for (std::size_t i = 0; i < obj.m_Components.size(); ++i)
        SetLive(*obj.m_Components[i], false);
    for (std::size_t i = 0; i < obj.m_Transform.m_Children.size(); ++i)
        DisableTree(obj.m_Transform.m_Children[i]->Owner());
}

// A separate walk after DisableTree, so components present at the start are all disabled before
// the first OnDestroy runs.
void GameObject::DestroyHooksTree(GameObject& obj) {
    for (std::size_t i = 0; i < obj.m_Components.size(); ++i) {
        Component& c = *obj.m_Components[i];
        if (c.m_Destroyed) continue;
        SetLive(c, false); // added while the tree was being disabled
        c.m_Destroyed = true;
        if (c.m_Awoken) c.OnDestroy();
        Cleanup(c);
    }
    RoutineScheduler::StopAll(obj);
    DropOwned(&obj);
    for (std::size_t i = 0; i < obj.m_Transform.m_Children.size(); ++i)
        DestroyHooksTree(obj.m_Transform.m_Children[i]->Owner());
}

// Frees children before their parent, and ends each handle before the delete so that Refs read as
// missing rather than point at freed memory.
void GameObject::ReleaseTree(GameObject* obj) {
    for (Transform* child : obj->m_Transform.m_Children)
        ReleaseTree(&child->Owner());
    for (auto& c : obj->m_Components)
        RefTable::Release(c->m_Handle);
    RefTable::Release(obj->m_Handle);
    delete obj;
}

void GameObject::DestroyImmediate(GameObject* obj) {
    if (!obj || obj->m_Destroyed) return;
    DisableTree(*obj);
    DestroyHooksTree(*obj);
    auto& siblings = obj->m_Transform.SiblingList();
    siblings.erase(std::find(siblings.begin(), siblings.end(), &obj->m_Transform));
    ReleaseTree(obj);
}

void GameObject::DestroyImmediate(Component* c) {
    if (!c || c->m_Destroyed) return;
    SetLive(*c, false);
    c->m_Destroyed = true;
    if (c->m_Awoken) c->OnDestroy();
    Cleanup(*c);
    auto& list = c->m_Owner->m_Components;
    // Searched only now, because the hooks above may have added components and moved the entries.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    RefTable::Release(c->m_Handle);
    if (it != list.end()) list.erase(it);
}

void GameObject::FlushDestroyQueue() {
    std::vector<Ref<Component>> comps;
    std::vector<Ref<GameObject>> objs;
    // Swapping moves the batch to local lists, so a Destroy called from OnDestroy appends to the
    // static queues without disturbing the loops; the outer loop repeats until a round queues
    // nothing more.
    while (!s_DestroyComponents.empty() || !s_DestroyObjects.empty()) {
        comps.swap(s_DestroyComponents);
        objs.swap(s_DestroyObjects);
        for (auto& r : comps)
            DestroyImmediate(r.Get());
        for (auto& r : objs)
            DestroyImmediate(r.Get());
        comps.clear();
        objs.clear();
    }
}

void GameObject::ClearQueues() {
    s_DestroyObjects.clear();
    s_DestroyComponents.clear();
    s_PendingAwake.clear();
    // A depth left above zero would make Attach park later components without running their Awake.
    s_ConstructDepth = 0;
}

// --- finding and messages ------------------------------------------------------

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    SceneManager::ForEachActive([&](GameObject& o) {
        if (o.m_Name == name) found = &o;
        return found != nullptr;
    });
    return found;
}

bool GameObject::SendMessage(std::string_view method, std::string_view arg) {
    const RefHandle self = m_Handle;
    bool any = false;
    for (std::size_t i = 0; i < m_Components.size() && RefTable::Alive(self); ++i) {
        Component& c = *m_Components[i];
        if (!c.m_Destroyed && c.CallMethod(method, arg)) any = true;
    }
    // The warning reads m_Name, so it needs the object to have survived the calls.
    if (!any && RefTable::Alive(self))
        Log::WarningF("SendMessage \"{}\": no component of \"{}\" has that method", method, m_Name);
    return any;
}

void GameObject::StopAllRoutines() {
    RoutineScheduler::StopAll(*this);
}

} // namespace zv
