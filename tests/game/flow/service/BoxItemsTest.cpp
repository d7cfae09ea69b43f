// The rest phase's box items: laid out one per frame from one spot, touched only once they
// have landed, opening and closing the card panel for the local player's pickup area alone,
// and leaving the list of box items when taken.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/flow/loot/PickupItem.h"
#include "game/rules/cards/PropCard.h"
#include "tests/game/flow/service/ServiceRig.h"

namespace {

class BoxItems : public ServiceRig {
protected:
    void SetUp() override {
        ServiceRig::SetUp();
        ItemService::Instance()->PickupItem = PickupItem::TEMPLATE_PATH;
        PickupItem::RegisterTemplate(PickupItem::TEMPLATE_PATH, {{"layer", "Pickup"}, {"radius", 10}});
        for (int i = 0; i < 3; ++i) {
            m_Cards[static_cast<std::size_t>(i)].ItemName = "Box_" + std::to_string(i);
            Service->BoxItems.push_back(&m_Cards[static_cast<std::size_t>(i)]);
        }
        FlowHooks& hooks = FlowHooks::Instance();
        hooks.SetHubData = [this] { Calls.push_back("SetHubData"); };
        hooks.OpenRestPhase = [this] { Calls.push_back("OpenRestPhase"); };
        hooks.ShowCardInfor = [this](CardBase* card, int price, std::string_view from, PickupItem* item) {
            Calls.push_back("Show " + card->ItemName + " " + std::to_string(price) + " " + std::string(from));
            Shown[card->ItemName] = item;
        };
        hooks.HideCardInfor = [this](CardBase* card) { Calls.push_back("Hide " + card->ItemName); };
    }

    static std::vector<PickupItem*> Laid() { return zv::FindObjectsOfType<PickupItem>(); }
    void StandAt(zv::Vec3 at) {
        Me->GetTransform().SetPosition(at);
        Frames(3);
    }

    PropCard* Card(std::size_t i) { return &m_Cards[i]; }
    std::vector<std::string> Calls;
    std::map<std::string, PickupItem*> Shown;

private:
    PropCard m_Cards[3];
};

} // namespace

TEST_F(BoxItems, TheRestPhaseLaysThemOutOnePerFrameAndTheyReactOnlyOnceLanded) {
    Me->CanMove = false;
    Service->OnEndWaveTimerTimeout();
    EXPECT_EQ(Calls, (std::vector<std::string>{"SetHubData", "OpenRestPhase"}));
    EXPECT_TRUE(Me->CanMove);
    // The first comes at once; each further one a frame later.
    ASSERT_EQ(Laid().size(), 1u);
    const zv::Vec3 origin = Laid()[0]->GetTransform().Position();
    EXPECT_FLOAT_EQ(origin.x, MainService::BOX_ITEMS_ORIGIN.x);
    EXPECT_FLOAT_EQ(origin.y, MainService::BOX_ITEMS_ORIGIN.y);
    // Taken while the others are still being laid out: the layout goes on over its own list.
    Laid()[0]->OnUsed();
    EXPECT_EQ(Service->BoxItems, (std::vector<PropCard*>{Card(1), Card(2)}));
    Frame();
    Frame();
    std::vector<PickupItem*> items = Laid();
    ASSERT_EQ(items.size(), 2u) << "the taken one is out of the arena";
    std::vector<PropCard*> offered;
    for (PickupItem* item : items)
        offered.push_back(item->Item());
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (std::vector<PropCard*>{Card(1), Card(2)}));

    // Still flying: walking onto one opens nothing.
    PickupItem* item = items[0];
    EXPECT_FALSE(item->m_TrggerEnable);
    StandAt(item->GetTransform().Position());
    EXPECT_EQ(Calls.size(), 2u);
    StandAt({-600, -600, 0});

    Frames(40);
    for (PickupItem* landed : Laid()) {
        EXPECT_TRUE(landed->m_TrggerEnable);
        const zv::Vec3 at = landed->GetTransform().Position();
        const float dx = at.x - MainService::BOX_ITEMS_ORIGIN.x, dy = at.y - MainService::BOX_ITEMS_ORIGIN.y;
        EXPECT_LE(dx * dx + dy * dy, MainService::BOX_ITEMS_SPREAD * MainService::BOX_ITEMS_SPREAD + 0.01f);
    }
    Calls.clear();
    StandAt(item->GetTransform().Position());
    StandAt({-600, -600, 0});
    // The other one may lie close enough to be touched too; each answers for itself.
    const std::string name = item->Item()->ItemName;
    std::vector<std::string> mine;
    for (const std::string& call : Calls)
        if (call.find(name) != std::string::npos) mine.push_back(call);
    EXPECT_EQ(mine, (std::vector<std::string>{"Show " + name + " 0 Box", "Hide " + name}));
    EXPECT_EQ(Shown[name], item);

    // Taken from its panel: out of the list, and gone from the arena.
    item->OnUsed();
    EXPECT_EQ(Service->BoxItems.size(), 1u);
    EXPECT_FALSE(item->Owner().ActiveSelf());
}

TEST_F(BoxItems, OtherPickupsAndOtherPlayersAreasDoNotOpenTheirPanel) {
    ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Cooperation;
    Service->BoxItems.resize(1);
    Service->OnEndWaveTimerTimeout();
    Frames(40);
    ASSERT_EQ(Laid().size(), 1u);
    const zv::Vec3 at = Laid()[0]->GetTransform().Position();
    Calls.clear();
    // A teammate standing on it, and a coin dropped onto it.
    MakeAIPlayer({at.x, at.y});
    MakeLoot({at.x, at.y}, PickupType::Gold);
    Frames(3);
    EXPECT_TRUE(Calls.empty());
}
