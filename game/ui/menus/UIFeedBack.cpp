/*
 * Shows a feedback form, checks that phone and content are filled in, and sends both in one HTTP
 * GET. CreateIn builds the form from its JSON screen asset, binds it and leaves it hidden until
 * Open. OnClickSend validates and calls FeedBack, which stores the request in m_Request and starts
 * GetRequest; that routine waits for the end, empties the fields and closes the form. The clone
 * functions at the end separate the copied settings from the widget references, which are
 * remapped.
 */
#include "game/ui/menus/UIFeedBack.h"

#include <algorithm>
#include <optional>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "engine/ui/assets/UiBinder.h"
#include "engine/ui/assets/UiKinds.h"
#include "engine/ui/assets/UiScreenAsset.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/Text.h"

// Tells the screen loader how to build this component from an asset. The Has test makes repeated
// calls harmless, so CreateIn can call it each time.
void UIFeedBack::RegisterKind() {
    if (zv::UiKinds::Has("UIFeedBack")) return;
    zv::UiKinds::Register("UIFeedBack",
                          [](zv::GameObject& o, const zv::UiAssetContext::Json& f, zv::UiAssetContext& ctx) {
                              auto* form = o.AddComponent<UIFeedBack>();
                              ctx.Read(f, "baseUrl", form->baseUrl);
                              return true;
                          });
}

// Registration comes first so that the kind is known when the asset is parsed and instantiated.
// Missing text, a failed parse and a screen without this component all end in the same error and
// null, and a root already made is destroyed so that no partial form stays under the parent.
UIFeedBack* UIFeedBack::CreateIn(zv::Transform& parent) {
    RegisterKind();
    const std::optional<std::string> text = zv::Content::LoadText(std::string(ASSET) + ".json");
    std::shared_ptr<zv::UiScreenAsset> asset = text ? zv::UiScreenAsset::Parse(ASSET, *text) : nullptr;
    zv::GameObject* root = asset ? asset->Instantiate(&parent) : nullptr;
    UIFeedBack* form = root ? root->GetComponent<UIFeedBack>() : nullptr;
    if (!form) {
        zv::Log::ErrorF("UIFeedBack: {} holds no feedback form", ASSET);
        if (root) zv::GameObject::DestroyImmediate(root);
        return nullptr;
    }
    form->Bind();
    root->SetActive(false);
    return form;
}

// Turns a reply into a single printable log line: a line feed becomes a backslash and an n.
// Backslashes are doubled, so a literal backslash-n in the reply stays distinct from an escaped
// line feed.
std::string UIFeedBack::OneLine(std::string_view reply) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    // The limit is tested before each append, so a four-character escape can overshoot it by 3,
    // and the dots add 3 more; the 8 spare characters cover both.
    out.reserve(std::min(reply.size(), MAX_LOGGED_REPLY) + 8);
    std::size_t i = 0;
    for (; i < reply.size() && out.size() < MAX_LOGGED_REPLY; ++i) {
        // Unsigned, because bytes from 0x80 up could be negative as plain char and would then
        // count as control characters below 0x20.
        const auto c = static_cast<unsigned char>(reply[i]);
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\\')
            out += "\\\\";
        else if (c < 0x20 || c == 0x7F) {
            // Two hex digits, high half first: byte 0x1B is written as \x1B.
            out += "\\x";
            out.push_back(HEX[c >> 4]);
            out.push_back(HEX[c & 0xF]);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    if (i < reply.size()) {
        // Never end inside a UTF-8 sequence: a cut before a continuation byte drops the
        // character it belongs to.
        if ((static_cast<unsigned char>(reply[i]) & 0xC0) == 0x80) {
            // With E2 82 AC cut before AC, the loop removes 82 and the next statement removes the
            // lead byte E2.
            while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80)
                out.pop_back();
            if (!out.empty()) out.pop_back();
        }
        out += "...";
    }
    return out;
}

// Reached from CreateIn, Start and Open, but takes effect once. Without the m_Bound test each call
// would add the handlers again, and one click would run them several times.
void UIFeedBack::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    zv::Text *tips1 = nullptr, *tips2 = nullptr;
    zv::InputField *phone = nullptr, *content = nullptr;
    zv::Button *send = nullptr, *close = nullptr;
    zv::UiBinder b(Owner(), std::string(ASSET));
    b.Bind("Panel/Tips1", tips1)
        .Bind("Panel/Tips2", tips2)
        .Bind("Panel/PhoneInput", phone)
        .Bind("Panel/ContentInput", content)
        .Bind("Panel/Send", send)
        .Bind("Panel/Close", close);
    Tips1 = tips1;
    Tips2 = tips2;
    phoneInput = phone;
    contentInput = content;
    zv::Ref<UIFeedBack> self(this);
    auto changed = [self](const std::string& v) {
        if (UIFeedBack* f = self.Get()) f->OnValueChanged(v);
    };
    if (phone) phone->OnValueChanged.Add(changed);
    if (content) content->OnValueChanged.Add(changed);
    if (send)
        send->OnClick.Add([self] {
            if (UIFeedBack* f = self.Get()) f->OnClickSend();
        });
    if (close)
        close->OnClick.Add([self] {
            if (UIFeedBack* f = self.Get()) f->OnClickClose();
        });
}

// Typing and sending hide the hints through the same function; calling it here makes them start
// hidden.
void UIFeedBack::Start() {
    Bind();
    OnValueChanged({});
}

void UIFeedBack::Open() {
    Bind();
    Owner().SetActive(true);
}

// The text is ignored: a change in either field hides both hints.
void UIFeedBack::OnValueChanged(const std::string&) {
    if (zv::Text* t = Tips1.Get()) t->Owner().SetActive(false);
    if (zv::Text* t = Tips2.Get()) t->Owner().SetActive(false);
}

void UIFeedBack::OnClickSend() {
    // One request at a time: a second press would send the same feedback twice.
    if (RequestInFlight()) return;
    const zv::InputField* phone = phoneInput.Get();
    const zv::InputField* content = contentInput.Get();
    // The phone is checked before the content, so one press shows at most one new hint.
    if (!phone || phone->GetText().empty()) {
        if (zv::Text* t = Tips1.Get()) t->Owner().SetActive(true);
        return;
    }
    if (!content || content->GetText().empty()) {
        if (zv::Text* t = Tips2.Get()) t->Owner().SetActive(true);
        return;
    }
    OnValueChanged({});
    FeedBack(APP_NAME, 0, "PhoneNumber:" + phone->GetText() + " Suggestion:" + content->GetText());
}

void UIFeedBack::FeedBack(std::string_view appname, int source, std::string_view info) {
    const std::string sourceText = std::to_string(source);
    // Logged by host and path only: the query carries the phone number.
    m_Request = zv::Http::Get(
        zv::Http::BuildUrl(baseUrl, "", {{"appname", appname}, {"source", sourceText}, {"info", info}}));
    StartRoutine(GetRequest(m_Request));
}

// The request is taken by value: the coroutine keeps its own share, so resetting m_Request below
// can't free the object whose outcome and body are read afterwards.
zv::Routine UIFeedBack::GetRequest(std::shared_ptr<zv::HttpRequest> request) {
    while (!request->IsDone())
        co_await zv::NextFrame();
    m_Request.reset();
    // A network error has no reply worth logging; other outcomes log the body through OneLine, so
    // it can't spread over several log lines.
    if (request->Outcome() != zv::HttpOutcome::NetworkError)
        zv::Log::Info("FeedBack reply: " + OneLine(request->Body()));
    if (zv::InputField* f = phoneInput.Get()) f->SetText("");
    if (zv::InputField* f = contentInput.Get()) f->SetText("");
    OnClickClose();
}

// Only hides the form. Text typed before closing it by hand remains for the next Open.
void UIFeedBack::OnClickClose() {
    Owner().SetActive(false);
}

zv::UiBehaviour* UIFeedBack::CloneTo(zv::GameObject& dst) const {
    return CloneAs<UIFeedBack>(dst);
}

void UIFeedBack::CopySettings(const zv::UiBehaviour& from) {
    zv::UiBehaviour::CopySettings(from);
    // Assigns just the UIFeedBackSettings part, leaving widget references and m_Bound alone. The
    // cast is unchecked, so the source must be a UIFeedBack.
    static_cast<UIFeedBackSettings&>(*this) = static_cast<const UIFeedBack&>(from);
}

bool UIFeedBack::SameSettings(const zv::UiBehaviour& other) const {
    const UIFeedBackSettings& mine = *this;
    const UIFeedBackSettings& theirs = static_cast<const UIFeedBack&>(other);
    return zv::UiBehaviour::SameSettings(other) && mine == theirs;
}

// Swaps each widget reference for its counterpart in the map, so that the copy works on its own
// widgets and not on those of its source.
void UIFeedBack::RemapClone(const zv::UiCloneMap& map) {
    Tips1 = map.Map(Tips1);
    Tips2 = map.Map(Tips2);
    phoneInput = map.Map(phoneInput);
    contentInput = map.Map(contentInput);
}
