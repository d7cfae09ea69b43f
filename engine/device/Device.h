#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

struct SDL_Window;

namespace zv {

// What the game asks of the machine it runs on: quitting, the browser, the
// screen and the wall clock.
class Device {
public:
    // Asks the application to end; the driver ends the loop after the frame. Safe
    // from any thread: it sets one atomic flag. On the main thread it also runs the
    // quit hook at once; from another thread the hook runs on the main thread the
    // next time QuitRequested() is read there.
    static void Quit();
    static bool QuitRequested();
    static void SetQuitHook(std::function<void()> hook);
    static void ResetQuit();

    // Opens an http:// or https:// address in the system browser by starting
    // the browser command with the address as its one argument (no shell sees
    // it). Anything else is refused with a log line; headless, the address is
    // only logged. True when a browser was started.
    static bool OpenURL(std::string_view url);
    // The launcher, looked up on PATH ("xdg-open" by default).
    static void SetBrowserCommand(std::string command);
    // Forces headless on or off; nullopt: headless unless SDL video runs on a
    // real display driver.
    static void SetHeadless(std::optional<bool> headless);
    static bool IsHeadless();

    // The game window, once the window driver has one; null to forget it.
    static void SetWindow(SDL_Window* window);
    // Screen size in pixels: the game window's, else the desktop's when SDL
    // video runs on a real display, else the defaults (640 x 1136).
    static int ScreenWidth();
    static int ScreenHeight();
    static void SetScreenDefaults(int width, int height);
    // The part of the screen free of notches and bars, in pixels measured from
    // the bottom-left corner; the whole screen unless set.
    static Rect SafeArea();
    static void SetSafeArea(std::optional<Rect> area);

    // Milliseconds since 1970-01-01 UTC; a set value stands in for the clock
    // (tests, scripted runs).
    static std::int64_t UtcNowMs();
    static void SetUtcNowOverride(std::optional<std::int64_t> ms);
};

} // namespace zv
