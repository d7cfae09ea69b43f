/*
 * Serves quitting, browser launching, screen size, safe area and wall-clock time from static
 * functions over one shared DeviceState. Screen and headless answers are worked out afresh on each
 * call from the overrides held there and from what SDL reports, so nothing cached can go stale.
 * OpenURL passes an address through validation and the headless test before it spawns a launcher
 * process. Only the quit flags are atomic; DeviceState has no lock, so its setters and getters
 * must not race across threads.
 */
#include "engine/device/Device.h"
#include "engine/core/ReferenceScreen.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <thread>
#include <vector>

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/EngineReset.h"
#include "engine/core/Log.h"

// posix_spawnp takes the child's environment as an argument; passing this one lets the launcher
// inherit ours.
extern char** environ;

namespace zv {

namespace {
const EngineReset s_EngineReset{ResetRank::Services, [] { Device::ResetQuit(); }};
} // namespace

namespace {

// The one quit request of the process: an SDK thread may ask for it, so it is atomic;
// the hook and the log line only ever run on the main thread.
std::atomic<bool> s_QuitAsked{false};
// Set by a Quit() off the main thread and taken by the next QuitRequested() on it.
std::atomic<bool> s_QuitHookDue{false};
// Statics are built on the main thread, before main runs.
const std::thread::id s_MainThread = std::this_thread::get_id();

struct DeviceState {
    std::function<void()> QuitHook;
    std::string Browser = "xdg-open";
    // Empty means the SDL video driver decides.
    std::optional<bool> Headless;
    SDL_Window* Window = nullptr;
    int DefaultWidth = REFERENCE_SCREEN_WIDTH;
    int DefaultHeight = REFERENCE_SCREEN_HEIGHT;
    std::optional<Rect> Safe;
    std::optional<std::int64_t> Now;
    std::vector<pid_t> Launchers; // reaped when done, so no zombies pile up
};

// Built on first use, so a call made while other statics are being constructed still finds it
// ready.
DeviceState& State() {
    static DeviceState state;
    return state;
}

// Only `text` is lowered, so `prefix` must already be in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// A web address we are willing to hand over: http(s), a host, and no blanks
// or control characters that a launcher might split on.
bool IsWebAddress(std::string_view url) {
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and count as a control
        // character without this cast.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
}

// What logs may show of an address: no query, fragment or user info.
std::string Printable(std::string_view url) {
    std::size_t cut = url.find_first_of("?#");
    if (cut != std::string_view::npos) url = url.substr(0, cut);
    std::size_t at = url.find('@');
    std::size_t scheme = url.find("://");
    if (at != std::string_view::npos && scheme != std::string_view::npos && at > scheme) {
        return std::string(url.substr(0, scheme + 3)) + std::string(url.substr(at + 1));
    }
    return std::string(url);
}

void ReapLaunchers(DeviceState& s) {
    // With WNOHANG, waitpid gives 0 while the child still runs, its pid once it has exited and -1
    // on error; the last two both drop the entry.
    std::erase_if(s.Launchers, [](pid_t pid) {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

bool VideoOnDisplay() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    std::string_view name(driver);
    // These two SDL drivers run video without showing anything on a display.
    return name != "dummy" && name != "offscreen";
}

void ScreenSize(int& w, int& h) {
    DeviceState& s = State();
    w = s.DefaultWidth;
    h = s.DefaultHeight;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    // A window that reports no usable size leaves the defaults in place; the desktop size is used
    // only when no window is set.
    if (s.Window) {
        int ww = 0, wh = 0;
        SDL_GetWindowSizeInPixels(s.Window, &ww, &wh);
        if (ww > 0 && wh > 0) {
            w = ww;
            h = wh;
        }
        return;
    }
    SDL_DisplayMode mode{};
    if (VideoOnDisplay() && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        w = mode.w;
        h = mode.h;
    }
}

} // namespace

namespace {
void RunQuitHook() {
    Log::Info("Device: quit requested");
    DeviceState& s = State();
    if (s.QuitHook) s.QuitHook();
}
} // namespace

void Device::Quit() {
    // Stored before the hook runs or is marked due, so a hook that asks QuitRequested() already
    // sees true.
    s_QuitAsked.store(true);
    if (std::this_thread::get_id() == s_MainThread)
        RunQuitHook();
    else
        s_QuitHookDue.store(true);
}

bool Device::QuitRequested() {
    // The exchange clears the mark before the hook runs, so a hook calling QuitRequested() does
    // not start itself again. Several requests from other threads between two reads lead to one
    // hook call.
    if (std::this_thread::get_id() == s_MainThread && s_QuitHookDue.exchange(false)) RunQuitHook();
    return s_QuitAsked.load();
}
void Device::SetQuitHook(std::function<void()> hook) {
    State().QuitHook = std::move(hook);
}
// Also drops a hook call still waiting for the main thread; the hook itself stays installed.
void Device::ResetQuit() {
    s_QuitAsked.store(false);
    s_QuitHookDue.store(false);
}

bool Device::OpenURL(std::string_view url) {
    DeviceState& s = State();
    // Done before any refusal, so even a rejected request collects launchers that have finished.
    ReapLaunchers(s);
    if (!IsWebAddress(url)) {
        Log::Warning("Device: only http and https addresses open in the browser; request refused");
        return false;
    }
    std::string shown = Printable(url);
    if (IsHeadless()) {
        Log::InfoF("Device: headless, not opening {}", shown);
        return false;
    }
    // A string_view need not end in a null, and argv wants writable C strings, so the address is
    // copied. It must outlive the spawn call.
    std::string address(url);
    std::vector<char*> argv{s.Browser.data(), address.data(), nullptr};
    pid_t pid = 0;
    // The error number comes back as the result, not through errno. Zero means the process was
    // created, not that a page was shown.
    int err = posix_spawnp(&pid, s.Browser.c_str(), nullptr, nullptr, argv.data(), environ);
    if (err != 0) {
        Log::ErrorF("Device: could not start {} to open {} (error {})", s.Browser, shown, err);
        return false;
    }
    s.Launchers.push_back(pid);
    Log::InfoF("Device: opening {}", shown);
    return true;
}

// The whole string is taken as the program's name; it is not split, so options cannot be added
// here.
void Device::SetBrowserCommand(std::string command) {
    State().Browser = std::move(command);
}
void Device::SetHeadless(std::optional<bool> headless) {
    State().Headless = headless;
}

bool Device::IsHeadless() {
    DeviceState& s = State();
    if (s.Headless) return *s.Headless;
    return !VideoOnDisplay();
}

void Device::SetWindow(SDL_Window* window) {
    State().Window = window;
}

int Device::ScreenWidth() {
    int w = 0, h = 0;
    ScreenSize(w, h);
    return w;
}

int Device::ScreenHeight() {
    int w = 0, h = 0;
    ScreenSize(w, h);
    return h;
}

void Device::SetScreenDefaults(int width, int height) {
    DeviceState& s = State();
    // Keeps both sides at least 1: (0, -5) is stored as 1 x 1.
    s.DefaultWidth = std::max(width, 1);
    s.DefaultHeight = std::max(height, 1);
}

Rect Device::SafeArea() {
    DeviceState& s = State();
    if (s.Safe) return *s.Safe;
    int w = 0, h = 0;
    ScreenSize(w, h);
    return {0, 0, static_cast<float>(w), static_cast<float>(h)};
}

void Device::SetSafeArea(std::optional<Rect> area) {
    State().Safe = area;
}

std::int64_t Device::UtcNowMs() {
    DeviceState& s = State();
    if (s.Now) return *s.Now;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void Device::SetUtcNowOverride(std::optional<std::int64_t> ms) {
    State().Now = ms;
}

} // namespace zv
