/*
 * Chooses the client configuration at start-up, applies it and moves on to the next scene. Start
 * launches Download, which settles on either the reply's body or the built-in copy and then awaits
 * LoadConfig with that text. A failed download or parse is logged and the sequence carries on
 * towards the scene switch. The server address and the advert callback are held in function-local
 * statics shared by the whole process, so the address must be set before Download builds its URL,
 * and the callback before LoadConfig reaches it.
 */
#include "game/frame/startup/FirstScene.h"

#include <utility>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/net/Http.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/startup/SceneMgr.h"

namespace {
// A name that never resolves, so a build without a configured server falls back at once.
std::string& ResourceAddress() {
    static std::string address = "https://res.zervane.invalid";
    return address;
}
std::function<void(std::string_view)>& AdvertStart() {
    static std::function<void(std::string_view)> start;
    return start;
}
bool IsHttps(std::string_view url) {
    return url.starts_with("https://");
}
} // namespace

const std::string& FirstScene::ResourceServer() {
    return ResourceAddress();
}
void FirstScene::SetResourceServer(std::string address) {
    while (address.ends_with('/'))
        address.pop_back();
    ResourceAddress() = std::move(address);
}
std::string FirstScene::URL() {
    return ResourceServer() + std::string(CONFIG_PATH);
}
void FirstScene::SetAdvertStart(std::function<void(std::string_view)> start) {
    AdvertStart() = std::move(start);
}

void FirstScene::Start() {
    zv::Time::SetTargetFrameRate(TARGET_FRAME_RATE);
    StartRoutine(Download());
}

std::string FirstScene::BuiltInText() {
    std::optional<std::string> text = zv::Content::LoadText(BUILT_IN_CONFIG);
    if (!text) {
        zv::Log::ErrorF("FirstScene: the built-in configuration \"{}\" is missing", BUILT_IN_CONFIG);
        return {};
    }
    return std::move(*text);
}

zv::Routine FirstScene::Download() {
    const std::string url = URL();
    std::string text;
    bool fallback = true;
    if (!IsHttps(url)) {
        zv::Log::WarningF("FirstScene: the configuration address {} is not https; using the built-in copy",
                          zv::Http::LogName(url));
    } else {
        m_Request = zv::Http::Get(url);
        while (!m_Request->IsDone())
            co_await zv::NextFrame();
        // The probe just tests whether the body parses and is then dropped; LoadConfig parses the
        // chosen text again and stores that result.
        ClientStaticConfig probe;
        std::string why;
        if (!m_Request->Succeeded()) {
            zv::Log::WarningF("FirstScene: the configuration download failed ({}); using the built-in copy",
                              m_Request->Error());
        } else if (!ClientStaticConfig::Parse(m_Request->Body(), probe, &why)) {
            // A captive portal's page or a broken reply must not stall start-up.
            zv::Log::WarningF(
                "FirstScene: the downloaded configuration is unusable ({}); using the built-in copy", why);
        } else {
            text = m_Request->Body();
            fallback = false;
        }
        // Released only now because Error() and Body() are read from the request above; the body
        // has been copied into text by this point.
        m_Request.reset();
    }
    if (fallback) text = BuiltInText();
    m_UsedBuiltIn = fallback;
    co_await LoadConfig(std::move(text));
}

zv::Routine FirstScene::LoadConfig(std::string text) {
    co_await zv::NextFrame();
    ClientStaticConfig config;
    std::string why;
    if (ClientStaticConfig::Parse(text, config, &why))
        ClientStaticConfig::SetInstance(config);
    else
        zv::Log::ErrorF("FirstScene: the configuration cannot be read ({}); keeping the defaults", why);
    // Kept even when parsing failed, so the advert start below receives the same text in both
    // cases. The callback gets a view into this member, not into the routine's own parameter.
    m_Applied = text;
    co_await zv::NextFrame();
    if (const auto& start = AdvertStart()) start(m_Applied);
    co_await zv::NextFrame();
    if (SceneMgr* mgr = SceneMgr::Instance())
        mgr->LoadLevel(NEXT_SCENE);
    else
        zv::Log::Error("FirstScene: no scene switcher; start-up cannot reach the menu");
}
