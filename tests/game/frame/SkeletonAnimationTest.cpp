/*
 * Builds skeleton animations from fixture data through ExtensionsStatic and checks the component's
 * flavour, its owner, the container's scale and position, the sorting, and the factory's cache.
 * World and interface armatures take different paths: they differ in sorting and in the name their
 * data is cached under. The factory and the offset source are shared by the whole process, so the
 * fixture resets both around the tests.
 */
#include <filesystem>
#include <string>

#include "engine/anim/ArmatureComponent.h"
#include "engine/anim/ArmatureFactory.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/frame/ExtensionsStatic.h"
#include "tests/game/frame/FrameCoreFixture.h"

namespace {

class SkeletonAnimationTest : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        zv::Content::SetRoot(std::filesystem::path(ZV_SOURCE_DIR) / "tests/fixtures/frame");
        // The cache outlives a test. Without this, Blob data loaded by the world test could still
        // be there when the interface test expects none under that name.
        zv::ArmatureFactory::Instance().Clear();
        m_Container = zv::GameObject::Create("BoneContainer");
    }
    void TearDown() override {
        ExtensionsStatic::SetSkeletonOffsetSource(nullptr);
        FrameCoreTest::TearDown();
        zv::ArmatureFactory::Instance().Clear();
    }
    zv::GameObject* m_Container = nullptr;
};

TEST_F(SkeletonAnimationTest, WorldArmatureIsBuiltOnItsContainerWhichIsScaledOffsetAndSorted) {
    ExtensionsStatic::SetSkeletonOffsetSource([] { return zv::Vec3{3, -7, 0}; });
    m_Container->GetTransform().SetLocalPosition({1, 1, 0});
    zv::ArmatureComponent* a =
        ExtensionsStatic::CreateSkeletonAnimation("Blob", m_Container, 25, false, true, "Player", -1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Flavour(), zv::ArmatureFlavour::World);
    EXPECT_EQ(&a->Owner(), m_Container);
    EXPECT_EQ(m_Container->GetTransform().LocalScale(), (zv::Vec3{25, 25, 25}));
    // The container starts at (1, 1). The offset adds 3 and -7, and y drops further by the scale
    // of 25, giving x = 4 and y = 1 - 7 - 25 = -31.
    EXPECT_EQ(m_Container->GetTransform().LocalPosition(), (zv::Vec3{1 + 3, 1 - 7 - 25, 0}));
    EXPECT_EQ(a->SortingLayerName(), "Player");
    EXPECT_EQ(a->SortingOrder(), -1);
    EXPECT_TRUE(a->GetArmature().Play("Idle"));
    EXPECT_NE(zv::ArmatureFactory::Instance().AtlasDataOf("Blob"), nullptr);
}

TEST_F(SkeletonAnimationTest, InterfaceArmatureHasItsOwnCacheAndKeepsItsSorting) {
    zv::ArmatureComponent* a =
        ExtensionsStatic::CreateSkeletonAnimation("Blob", m_Container, 13, true, false, "Player", 5);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Flavour(), zv::ArmatureFlavour::Ui);
    EXPECT_EQ(&a->Owner(), m_Container);
    EXPECT_EQ(m_Container->GetTransform().LocalScale(), (zv::Vec3{13, 13, 13}));
    EXPECT_EQ(a->GetTransform().LocalPosition(), (zv::Vec3{0, 0, 0}));
    // The layer and the order of 5 passed in are not applied to this flavour, so the order stays
    // 0.
    EXPECT_EQ(a->SortingOrder(), 0);
    // Interface data is cached under the name with a _UI suffix, so loading it leaves the plain
    // entry empty.
    EXPECT_NE(zv::ArmatureFactory::Instance().SkeletonDataOf("Blob_UI"), nullptr);
    EXPECT_EQ(zv::ArmatureFactory::Instance().SkeletonDataOf("Blob"), nullptr);
}

TEST_F(SkeletonAnimationTest, MissingDataOrArmatureYieldsNothingAndLeavesTheContainerAlone) {
    // Both names must fail the same way: a null result and at least one log line, captured afresh
    // for each name.
    for (const char* name : {"Nobody", "Empty"}) {
        zv::Log::Capture capture;
        EXPECT_EQ(ExtensionsStatic::CreateSkeletonAnimation(name, m_Container, 1, false, false, "Player", 0),
                  nullptr);
        EXPECT_FALSE(capture.Lines().empty()) << name;
    }
    // A frame runs first, so that objects waiting for destruction are gone before the container is
    // inspected.
    Frame();
    EXPECT_EQ(m_Container->GetTransform().ChildCount(), 0u);
    EXPECT_EQ(m_Container->GetComponent<zv::ArmatureComponent>(), nullptr);
    EXPECT_EQ(m_Container->GetTransform().LocalScale(), (zv::Vec3{1, 1, 1}));
}

} // namespace
