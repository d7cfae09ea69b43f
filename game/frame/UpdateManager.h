#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FramePasses.h"
#include "engine/core/Ref.h"
#include "game/frame/UpdatableBase.h"

// The one dispatcher of the game's own ticks. It installs itself as the frame's update
// dispatcher while enabled, so each fixed step, frame and late pass reaches it once, ahead
// of the engine's component hooks, and forwards it, in registration order, to the
// registered components whose class declares the matching hook. It lives for the whole process
// under the persistent root, so a component can never register while none exists.
class UpdateManager : public zv::Component, public zv::UpdateDispatcher {
public:
    // Seconds of scaled game time between slow passes.
    float SlowUpdateTime = 0.5f;

    // The process's dispatcher: the stored one while alive, else one found in the loaded
    // scenes, else a new one made under the persistent root.
    static UpdateManager* instance();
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
    void OnGUI();

    void DispatchFixedUpdate() override { FixedUpdate(); }
    void DispatchUpdate() override { Update(); }
    void DispatchLateUpdate() override { LateUpdate(); }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    using List = std::vector<zv::Ref<UpdatableBase>>;

    // The dispatcher while one is alive; never makes one.
    static UpdateManager* Existing();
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
    bool m_Duplicate = false;

    static zv::Ref<UpdateManager> _instance;
};
