// A unit's death listeners: calls in either order, listeners that come and go during a
// call, and listeners whose owner is gone.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/arena/OwnedListeners.h"
#include "tests/support/EngineTest.h"

namespace {

class Listeners : public zv::test::EngineTest {};

TEST_F(Listeners, ListenersAddedDuringACallWaitForTheNextAndRemovedOnesAreSkipped) {
    OwnedListeners<int> list;
    std::vector<std::string> heard;
    // Captured by reference and filled in further down, because the first listener is added before
    // the one it removes exists.
    ListenerToken third;
    list.Add([&](int v) {
        heard.push_back("a" + std::to_string(v));
        // Many at once: the walked entries must stay where they are.
        for (int i = 0; i < 40; ++i)
            list.Add([&](int w) { heard.push_back("late" + std::to_string(w)); });
        list.Remove(third);
    });
    list.Add([&](int v) { heard.push_back("b" + std::to_string(v)); });
    third = list.Add([&](int v) { heard.push_back("c" + std::to_string(v)); });

    list.Invoke(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1"}));
    // Three listeners, plus the 40 added during the call, less the removed one.
    EXPECT_EQ(list.Count(), 42u);

    heard.clear();
    list.InvokeBackward(2);
    // The backward call hears the 40 late listeners, then b at index 40 and a last. a adds 40 more
    // during this call, and they too have to wait.
    ASSERT_EQ(heard.size(), 42u);
    EXPECT_EQ(heard.front(), "late2") << "the latest first";
    EXPECT_EQ(heard[40], "b2");
    EXPECT_EQ(heard.back(), "a2");
}

TEST_F(Listeners, AListenerOfADestroyedOwnerIsNeverCalledAgain) {
    OwnedListeners<int> list;
    zv::GameObject* weapon = zv::GameObject::Create("Weapon");
    zv::GameObject* turret = zv::GameObject::Create("Turret");
    int weaponHeard = 0, turretHeard = 0;
    list.Add([&](int) { ++weaponHeard; }, weapon);
    const ListenerToken t = list.Add([&](int) { ++turretHeard; }, turret);
    zv::GameObject::DestroyImmediate(weapon);
    // The entry goes with its owner: the count drops without any Remove, while the turret's
    // listener stays.
    EXPECT_EQ(list.Count(), 1u);
    list.Invoke(0);
    EXPECT_EQ(weaponHeard, 0);
    EXPECT_EQ(turretHeard, 1);
    EXPECT_TRUE(list.Remove(t));
    // A token works once; a second Remove finds nothing and says so.
    EXPECT_FALSE(list.Remove(t));
    list.Invoke(0);
    EXPECT_EQ(turretHeard, 1);
}

} // namespace
