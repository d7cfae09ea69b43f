// Switching the arena's map while a run is on: the old map goes, the chosen one comes under
// the map container with its spawn zone; an unknown number leaves no map.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/arena/SpawnZone.h"
#include "tests/game/flow/FlowRig.h"

namespace {

class MapSwitch : public FlowRig {
protected:
    static std::vector<SpawnZone*> Zones(zv::Transform* container) {
        std::vector<SpawnZone*> out;
        for (zv::Transform* child : container->Children())
            if (!child->Owner().IsDestroyed())
                if (auto* zone = child->Owner().GetComponent<SpawnZone>()) out.push_back(zone);
        return out;
    }
};

} // namespace

TEST_F(MapSwitch, TheChosenMapReplacesTheOne) {
    LoadLevel();
    ASSERT_TRUE(UntilState(MatchState::Playing));
    GameManager* flow = GameManager::Instance();
    MainService* service = MainService::Instance();
    ASSERT_NE(service, nullptr);
    ASSERT_EQ(Zones(flow->MapContainer).size(), 1u);
    EXPECT_EQ(Zones(flow->MapContainer)[0]->PointCount(), 4);

    service->OnValueChangeSwitchMap(3);
    ASSERT_TRUE(FramesUntil(
        [&] {
            const auto zones = Zones(flow->MapContainer);
            return zones.size() == 1 && zones[0]->PointCount() == 6;
        },
        30));

    service->OnValueChangeSwitchMap(9);
    Frames(5);
    EXPECT_TRUE(Zones(flow->MapContainer).empty());
}
