#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/UiBehaviour.h"

namespace zv {
class Button;
class HttpRequest;
class InputField;
class Text;
class Transform;
} // namespace zv

// What the feedback form is set up with.
struct UIFeedBackSettings {
    zv::Ref<zv::Text> Tips1;
    zv::Ref<zv::Text> Tips2;
    zv::Ref<zv::InputField> phoneInput;
    zv::Ref<zv::InputField> contentInput;
    // The feedback endpoint with its "?", so the query follows directly.
    std::string baseUrl = "https://api.zervane.invalid/FeedBack?";

    bool operator==(const UIFeedBackSettings&) const = default;
};

// The main menu's feedback form: a phone number and a suggestion go to the feedback service
// in one GET request; then the form empties itself and closes, whatever the answer (which is
// only logged). Enter sends, Esc closes.
class UIFeedBack : public zv::UiBehaviour, public UIFeedBackSettings {
public:
    static constexpr std::string_view ASSET = "ui/FeedBack.screen";
    static constexpr std::string_view APP_NAME = "qmvo";
    // The longest reply the log keeps, in bytes; a longer one is cut.
    static constexpr std::size_t MAX_LOGGED_REPLY = 200;

    // Lets screen assets name "UIFeedBack" (with its "baseUrl").
    static void RegisterKind();
    // The form built from its asset under a parent (the main menu), hidden until opened.
    // nullptr, with a log line, when the asset holds no form.
    static UIFeedBack* CreateIn(zv::Transform& parent);
    // The reply as one log line: control characters escaped, cut to MAX_LOGGED_REPLY bytes.
    static std::string OneLine(std::string_view reply);

    void Open();
    void OnValueChanged(const std::string& str);
    void OnClickSend();
    void FeedBack(std::string_view appname, int source, std::string_view info);
    void OnClickClose();

    bool RequestInFlight() const { return m_Request != nullptr; }

    UiBehaviour* CloneTo(zv::GameObject& dst) const override;
    bool SameSettings(const zv::UiBehaviour& other) const override;
    void RemapClone(const zv::UiCloneMap& map) override;

protected:
    void CopySettings(const zv::UiBehaviour& from) override;
    void Start() override;

private:
    // Finds the form's parts by name; safe to call again.
    void Bind();
    zv::Routine GetRequest(std::shared_ptr<zv::HttpRequest> request);

    bool m_Bound = false;
    std::shared_ptr<zv::HttpRequest> m_Request;
};
