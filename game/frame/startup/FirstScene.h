#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace zv {
class HttpRequest;
class Routine;
} // namespace zv

// The configuration scene's component: it fixes the frame rate, downloads the remote
// client configuration (falling back to the built-in copy), stores it, hands the same
// text to the advert manager's start and switches to the menu scene.
class FirstScene : public zv::Component {
public:
    static constexpr int TARGET_FRAME_RATE = 60;
    static constexpr std::string_view CONFIG_PATH = "/vorn/ClientConfig/1.00/ClientDynamicConfig_1.json";
    // The built-in copy delivered with the content.
    static constexpr std::string_view BUILT_IN_CONFIG = "config";
    static constexpr std::string_view NEXT_SCENE = "Menu";

    // The game's resource server (configuration, privacy and agreement pages). Only an
    // https address is fetched.
    static const std::string& ResourceServer();
    static void SetResourceServer(std::string address);
    // The address of the remote client configuration.
    static std::string URL();

    // The advert manager's start, handed the configuration text once it is stored. The
    // adverts live above the frame, so whoever wires the game sets it. Empty to remove.
    static void SetAdvertStart(std::function<void(std::string_view json)> start);

    // Applies a configuration text: parse and store it, hand it to the advert start,
    // switch to the menu, each step a frame after the one before.
    zv::Routine LoadConfig(std::string text);

    // The text that was applied, once LoadConfig stored it.
    const std::string& AppliedText() const { return m_Applied; }
    bool UsedBuiltIn() const { return m_UsedBuiltIn; }

protected:
    void Start() override;

private:
    zv::Routine Download();
    // The built-in copy's text; empty (with a log line) when the content lacks it.
    static std::string BuiltInText();

    std::shared_ptr<zv::HttpRequest> m_Request;
    std::string m_Applied;
    bool m_UsedBuiltIn = false;
};
