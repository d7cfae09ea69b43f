/*
 * Checks the Java side of the engine where no Android runtime exists: lookups come back empty, the
 * development flag answers from the build unless overridden, and values keep integer widths and
 * text apart.
 */
#include <gtest/gtest.h>

#include "engine/android/AndroidInterop.h"

namespace zv {
namespace {

TEST(AndroidInteropTest, WithoutARuntimeThereIsNothingToReach) {
    AndroidInterop::SetRuntime(nullptr);
    EXPECT_FALSE(AndroidInterop::CurrentActivity().has_value());
    EXPECT_EQ(AndroidInterop::FindClass("com.wenlo.csjsdk.CSJAdBridge"), nullptr);
    EXPECT_EQ(AndroidInterop::Hykb(), nullptr);
    EXPECT_EQ(AndroidInterop::Analytics(), nullptr);
}

TEST(AndroidInteropTest, TheDevelopmentFlagFollowsTheBuildUnlessForced) {
#ifdef NDEBUG
    EXPECT_FALSE(IsDevelopmentBuild());
#else
    EXPECT_TRUE(IsDevelopmentBuild());
#endif
    SetDevelopmentBuildOverride(true);
    EXPECT_TRUE(IsDevelopmentBuild());
    SetDevelopmentBuildOverride(false);
    EXPECT_FALSE(IsDevelopmentBuild());
    // Hands the flag back to the build; it is process-wide and would otherwise stay false for
    // later tests.
    SetDevelopmentBuildOverride(std::nullopt);
}

TEST(AndroidInteropTest, ValuesKeepTheirKindAndReadBackWithFallbacks) {
    EXPECT_EQ(JValue(std::int32_t(2)).AsInt(), 2);
    EXPECT_EQ(JValue("2").AsInt(7), 7); // a text is not an integer
    // Equality compares the kind as well as the number.
    EXPECT_FALSE(JValue(std::int64_t(2)) == JValue(std::int32_t(2)));
    EXPECT_TRUE(JValue().IsNone());
    EXPECT_EQ(JValue(JValue::StringList{"a", "b"}).ToString(), "[\"a\",\"b\"]");
    EXPECT_EQ(JValue("p").ToString(), "\"p\"");
}

} // namespace
} // namespace zv
