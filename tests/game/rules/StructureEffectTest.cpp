#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "game/rules/effects/StructureEffect.h"

// A structure kind finds its object template by path once it exists, keeps it, and says
// which path is missing until then.
TEST(StructureEffectTest, TemplateIsLookedUpUntilFoundThenKept) {
    zv::Prefabs::Clear();
    StructureEffect turret;
    turret.TemplatePath = "Prefabs/Structures/Turret";

    zv::Log::Capture log;
    EXPECT_FALSE(turret.Template());
    EXPECT_FALSE(turret.Template());
    EXPECT_EQ(log.Count("资源Load失败!!!，请检查路径：Prefabs/Structures/Turret"), 2u);

    const zv::PrefabId id = zv::Prefabs::Register("Prefabs/Structures/Turret",
                                                  [](zv::GameObject&, const nlohmann::ordered_json&) {});
    log.Clear();
    EXPECT_EQ(turret.Template(), id);
    zv::Prefabs::Clear(); // kept: a later read does not look it up again
    EXPECT_EQ(turret.Template(), id);
    EXPECT_EQ(log.Lines().size(), 0u);
}
