/*
 * Hands out the game's ticks from one object. Components are sorted into one list per tick hook
 * when they are added, and each engine callback walks the matching list and calls that hook. The
 * manager installs itself as the engine's update dispatcher while enabled, and no hook runs until
 * its own Start has run. Lists may change during a pass, because hooks can add and remove
 * components.
 */
#include "game/frame/UpdateManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

UpdateManager* UpdateManager::Instance() {
    if (UpdateManager* m = Existing()) return m;
    // A component registering with no dispatcher around would stay silent for good;
    // make the one dispatcher of the process instead.
    zv::GameObject::Create("UpdateManager")->AddComponent<UpdateManager>();
    // Looked up again after creation; callers still test the result for null.
    return Existing();
}

void UpdateManager::AddItem(UpdatableBase* behaviour) {
    if (!behaviour) return;
    if (UpdateManager* m = Instance()) m->AddItemToArray(behaviour);
}

void UpdateManager::RemoveSpecificItem(UpdatableBase* behaviour) {
    if (!behaviour) return;
    // Uses Existing, not Instance: removing a component, for example during shutdown, must not
    // create a new manager.
    if (UpdateManager* m = Existing()) m->RemoveSpecificItemFromArray(behaviour);
}

void UpdateManager::RemoveSpecificItemAndDestroyIt(UpdatableBase* behaviour) {
    if (!behaviour) return;
    // Taken off the lists first, so its ticks stop without waiting for the destruction. The
    // component's own registered flag stays set; its later removal request finds nothing and
    // changes nothing.
    RemoveSpecificItem(behaviour);
    zv::GameObject::Destroy(&behaviour->Owner());
}

void UpdateManager::OnSingletonAwake() {
    // Keeping the object alive keeps its whole root tree alive: leave the tree first, so the
    // scene it came with unloads as usual.
    if (Owner().GetTransform().Parent()) Owner().GetTransform().SetParent(nullptr, true);
    zv::DontDestroyOnLoad(&Owner());
}

void UpdateManager::Start() {
    m_Initializate = true;
}

void UpdateManager::OnEnable() {
    // A duplicate must not take the dispatcher slot from the live manager.
    if (!IsDuplicate()) zv::SetUpdateDispatcher(this);
}

void UpdateManager::OnDisable() {
    // Clears the slot only when this manager holds it, so disabling another one leaves the ticks
    // running.
    if (zv::CurrentUpdateDispatcher() == this) zv::SetUpdateDispatcher(nullptr);
}

void UpdateManager::OnSingletonDestroy() {
    // Swapping with an empty temporary also releases the lists' storage, which clear() need not
    // do.
    for (List* l : {&regularArray, &fixedArray, &lateArray, &slowArray, &guiArray})
        List().swap(*l);
    regularUpdateArrayCount = fixedUpdateArrayCount = lateUpdateArrayCount = slowUpdateArrayCount =
        guiArrayCount = 0;
}

UpdateManager::List* UpdateManager::ListOf(UpdatableBase::TickHook hook) {
    // Reuses the const overload's switch; the cast only takes off the const added for that call.
    return const_cast<List*>(static_cast<const UpdateManager*>(this)->ListOf(hook));
}

const UpdateManager::List* UpdateManager::ListOf(UpdatableBase::TickHook hook) const {
    switch (hook) {
    case UpdatableBase::TickUpdate:
        return &regularArray;
    case UpdatableBase::TickFixedUpdate:
        return &fixedArray;
    case UpdatableBase::TickLateUpdate:
        return &lateArray;
    case UpdatableBase::TickSlowUpdate:
        return &slowArray;
    case UpdatableBase::TickGUIUpdate:
        return &guiArray;
    default:
        // TickNone or a combination of hooks has no single list; ListCount then reports 0 and
        // CheckIfArrayContainsItem false.
        return nullptr;
    }
}

int UpdateManager::ListCount(UpdatableBase::TickHook hook) const {
    const List* l = ListOf(hook);
    return l ? static_cast<int>(l->size()) : 0;
}

bool UpdateManager::CheckIfArrayContainsItem(UpdatableBase::TickHook hook,
                                             const UpdatableBase* behaviour) const {
    const List* l = ListOf(hook);
    return l && Contains(*l, behaviour);
}

bool UpdateManager::Contains(const List& list, const UpdatableBase* behaviour) {
    // Compares handles, so entries are matched without resolving their references.
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& r) { return r.Handle() == behaviour->Handle(); });
}

void UpdateManager::ExtendAndAddItemToArray(List& list, int& count, UpdatableBase* behaviour) {
    // Does not look for an existing entry; the registered flag in UpdatableBase is what prevents
    // doubles.
    list.emplace_back(behaviour);
    count = static_cast<int>(list.size());
}

void UpdateManager::ShrinkAndRemoveItemToArray(List& list, int& count, const UpdatableBase* behaviour) {
    // Stable removal: the others keep their order.
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& r) { return r.Handle() == behaviour->Handle(); });
    // Removes the first match only, and a component that is not listed leaves the list as it was.
    if (it != list.end()) list.erase(it);
    count = static_cast<int>(list.size());
}

void UpdateManager::AddItemToArray(UpdatableBase* behaviour) {
    // The hook set is read here, once; passes only walk the lists.
    const unsigned hooks = behaviour->TickHooks();
    // A component that overrides several hooks goes into several lists, and one that overrides
    // none goes into none.
    if (hooks & UpdatableBase::TickUpdate)
        ExtendAndAddItemToArray(regularArray, regularUpdateArrayCount, behaviour);
    if (hooks & UpdatableBase::TickFixedUpdate)
        ExtendAndAddItemToArray(fixedArray, fixedUpdateArrayCount, behaviour);
    if (hooks & UpdatableBase::TickSlowUpdate)
        ExtendAndAddItemToArray(slowArray, slowUpdateArrayCount, behaviour);
    if (hooks & UpdatableBase::TickGUIUpdate) ExtendAndAddItemToArray(guiArray, guiArrayCount, behaviour);
    if (hooks & UpdatableBase::TickLateUpdate)
        ExtendAndAddItemToArray(lateArray, lateUpdateArrayCount, behaviour);
}

void UpdateManager::RemoveSpecificItemFromArray(UpdatableBase* behaviour) {
    // Tries all five lists without asking for the hook set, since a list that lacks the component
    // is unaffected.
    ShrinkAndRemoveItemToArray(regularArray, regularUpdateArrayCount, behaviour);
    ShrinkAndRemoveItemToArray(fixedArray, fixedUpdateArrayCount, behaviour);
    ShrinkAndRemoveItemToArray(slowArray, slowUpdateArrayCount, behaviour);
    ShrinkAndRemoveItemToArray(guiArray, guiArrayCount, behaviour);
    ShrinkAndRemoveItemToArray(lateArray, lateUpdateArrayCount, behaviour);
}

template <void (UpdatableBase::*Hook)()> void UpdateManager::Pass(const List& list) {
    if (!m_Initializate) return;
    // The size is read afresh after every call: an entry added by a hook runs in this
    // pass, and a removal before the current index makes the walk skip one entry.
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Resolved anew at each step, because an earlier hook may have destroyed this component.
        // Inactive or disabled ones are skipped but stay listed.
        UpdatableBase* b = list[i].Get();
        if (!b || !b->IsActiveAndEnabled()) continue;
        (b->*Hook)();
    }
}

void UpdateManager::SlowUpdate() {
    if (slowArray.empty()) return;
    const float now = zv::Time::TimeSinceStart();
    // With an interval of 0.5 and a last call at 10.0, a frame at 10.4 waits and one at 10.6 runs;
    // the next interval counts from 10.6, so lateness is not made up.
    if (now - lastSlowCall < SlowUpdateTime) return;
    lastSlowCall = now;
    Pass<&UpdatableBase::OnSlowUpdate>(slowArray);
}

void UpdateManager::Update() {
    // Pass has the same test, but SlowUpdate stores its call time before reaching it; without this
    // line, frames before Start would use up a slow tick.
    if (!m_Initializate) return;
    // Slow hooks run ahead of the regular ones in the same frame.
    SlowUpdate();
    Pass<&UpdatableBase::OnUpdate>(regularArray);
}

void UpdateManager::FixedUpdate() {
    Pass<&UpdatableBase::OnFixedUpdate>(fixedArray);
}

void UpdateManager::LateUpdate() {
    Pass<&UpdatableBase::OnLateUpdate>(lateArray);
}

void UpdateManager::OnGUI() {
    Pass<&UpdatableBase::OnGUIUpdate>(guiArray);
}
