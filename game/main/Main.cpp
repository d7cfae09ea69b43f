// Zervane's entry point.
//   zervane                                   opens the game window
//   zervane --headless --frames N [--png F]   runs N frames without a window; F gets the last one
//   --content DIR                             where the game's content lives (default: ./content)
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/app/HeadlessDriver.h"
#include "engine/app/WindowDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "game/main/Composition.h"

namespace {

constexpr int TARGET_FRAME_RATE = 60;
constexpr const char* LOGO_SPRITE = "sprites/logo.png";

// The start screen until the real menus exist: a background, the game's name and
// the logo when the content has one.
class StartScreen {
public:
    explicit StartScreen(zv::Renderer& renderer) {
        const std::string& root = renderer.ContentRoot();
        if (std::filesystem::exists(std::filesystem::path(root) / LOGO_SPRITE))
            m_Logo = renderer.LoadTexture(LOGO_SPRITE);
    }

    void Draw(zv::Renderer& r) const {
        const float w = float(r.OutputWidth()), h = float(r.OutputHeight());
        r.FillRect({0, 0, w, h}, {0.09f, 0.11f, 0.16f, 1});
        r.FillRect({0, h * 0.62f, w, h * 0.38f}, {0.13f, 0.17f, 0.24f, 1});
        if (m_Logo) {
            const float side = w * 0.4f;
            r.DrawSprite(m_Logo, nullptr,
                         {(w - side) * 0.5f, h * 0.14f, side,
                          side * float(m_Logo->Height()) / float(m_Logo->Width())});
        }
        r.DrawText("Zervane", int(h / 12), {w * 0.5f, h * 0.45f}, {0.96f, 0.84f, 0.42f, 1}, {0.5f, 0.5f});
    }

private:
    const zv::Texture* m_Logo = nullptr;
};

int RunHeadless(const Options& options) {
    zv::HeadlessDriver driver;
    if (!options.Png.empty()) driver.CaptureFrame(std::uint64_t(options.Frames - 1), options.Png);
    StartScreen screen(driver.GetRenderer());
    driver.SetDrawCallback([&](zv::Renderer& r) { screen.Draw(r); });
    const int run = driver.RunFrames(options.Frames);
    zv::Log::InfoF("Ran {} frames headless ({:.2f} s of game time)", run, zv::Time::UnscaledTime());
    if (!options.Png.empty() && !std::filesystem::exists(options.Png)) return 1;
    return 0;
}

int RunWindow() {
    zv::WindowDriver driver;
    if (!driver.Open()) return 1;
    StartScreen screen(driver.GetRenderer());
    driver.SetDrawCallback([&](zv::Renderer& r) { screen.Draw(r); });
    const int code = driver.Run();
    driver.Close();
    zv::Log::Info("Window closed");
    return code;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs("usage: zervane [--headless --frames N [--png FILE]] [--content DIR]\n", stderr);
        return 2;
    }
    WireServices(options);
    zv::Time::SetTargetFrameRate(TARGET_FRAME_RATE);
    return options.Headless ? RunHeadless(options) : RunWindow();
}
