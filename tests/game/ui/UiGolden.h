#pragma once
// The interface drawn offscreen at the reference size and compared with golden images.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/HeadlessDriver.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiRenderer.h"
#include "tests/support/GoldenImage.h"

namespace gameui::test {

// Other SDL or font builds round and hint differently: a channel tolerance, and a small share
// of pixels past it.
inline constexpr int GOLDEN_CHANNEL_TOLERANCE = 24;
inline constexpr double GOLDEN_MAX_DIFFERING_SHARE = 0.015;

// The driver draws its frames at width x height: the interface, with the game's pictures.
inline bool DrawInterface(zv::HeadlessDriver& driver, int width = zv::HeadlessDriver::DEFAULT_WIDTH,
                          int height = zv::HeadlessDriver::DEFAULT_HEIGHT) {
    if (!driver.EnableFrames(width, height)) return false;
    driver.GetRenderer().SetContentRoot((std::filesystem::path(ZV_SOURCE_DIR) / "content").string());
    driver.SetDrawCallback([](zv::Renderer& r) { zv::UiRenderer::DrawAll(r); });
    return true;
}

// The next frame, written in the tests' temporary folder, matches <golden>/<name>.png.
inline void ExpectFrameMatchesGolden(zv::HeadlessDriver& driver, const std::filesystem::path& golden,
                                     const std::string& name) {
    const std::filesystem::path actual = std::filesystem::path(::testing::TempDir()) / (name + ".png");
    driver.CaptureFrame(driver.FramesRun(), actual.string());
    driver.RunFrames(1);
    zv::testing_support::ExpectMatchesGoldenPng(actual, golden / (name + ".png"), GOLDEN_CHANNEL_TOLERANCE,
                                                GOLDEN_MAX_DIFFERING_SHARE);
}

} // namespace gameui::test
