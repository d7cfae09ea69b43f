#pragma once
#include <vector>

#include "engine/core/FramePasses.h"
#include "engine/core/Ref.h"
#include "game/frame/SingletonComponent.h"
#include "game/frame/UpdatableBase.h"

// The one dispatcher of the game's own ticks. It installs itself as the frame's update
// dispatcher while enabled, so each fixed step, frame, late and GUI pass reaches it once,
// ahead of the engine's component hooks, and forwards it, in registration order, to the
// registered components whose class overrides the matching hook. It lives for the whole
// process in the keep-alive scene, so a component can never register while none exists;
// only its own object goes there, never the tree it was placed in.
class UpdateManager : public SingletonComponent<UpdateManager>, public zv::UpdateDispatcher {
public:
    // Seconds of scaled game time between slow passes.
    float SlowUpdateTime = 0.5f;

    // The process's dispatcher: the registered one while alive, else a new one made in the
    // keep-alive scene.
    static UpdateManager* Instance();
    // Lists the component in the pass of every hook its class declares.
    static void AddItem(UpdatableBase* behaviour);
    // Takes the component out of every list that holds it.
    static void RemoveSpecificItem(UpdatableBase* behaviour);
    // As RemoveSpecificItem, then destroys the object carrying it.
    static void RemoveSpecificItemAndDestroyIt(UpdatableBase* behaviour);

    // Entries of the list of one hook (one TickHook bit).
    int ListCount(UpdatableBase::TickHook hook) const;
    bool CheckIfArrayContainsItem(UpdatableBase::TickHook hook, const UpdatableBase* behaviour) const;
    bool Initializate() const { return m_Initializate; }

    // The GUI pass, once per interface event of the frame.
    void OnGUI() override;

    void DispatchFixedUpdate() override { FixedUpdate(); }
    void DispatchUpdate() override { Update(); }
    void DispatchLateUpdate() override { LateUpdate(); }
    void DispatchGUI() override { OnGUI(); }

protected:
    void OnSingletonAwake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnSingletonDestroy() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    using List = std::vector<zv::Ref<UpdatableBase>>;

    // The dispatcher while one is alive; never makes one.
    static UpdateManager* Existing() { return SingletonComponent<UpdateManager>::Instance(); }
    void AddItemToArray(UpdatableBase* behaviour);
    void RemoveSpecificItemFromArray(UpdatableBase* behaviour);
    static void ExtendAndAddItemToArray(List& list, int& count, UpdatableBase* behaviour);
    static void ShrinkAndRemoveItemToArray(List& list, int& count, const UpdatableBase* behaviour);
    static bool Contains(const List& list, const UpdatableBase* behaviour);
    List* ListOf(UpdatableBase::TickHook hook);
    const List* ListOf(UpdatableBase::TickHook hook) const;
    void SlowUpdate();
    template <void (UpdatableBase::*Hook)()> void Pass(const List& list);

    int regularUpdateArrayCount = 0;
    int fixedUpdateArrayCount = 0;
    int lateUpdateArrayCount = 0;
    int slowUpdateArrayCount = 0;
    int guiArrayCount = 0;
    List regularArray;
    List fixedArray;
    List lateArray;
    List slowArray;
    List guiArray;
    bool m_Initializate = false;
    float lastSlowCall = 0;
};
