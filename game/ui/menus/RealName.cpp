/*
 * Runs the identity check from input to verdict. Edits in the two fields set the error marks and
 * the confirm button; OnClickVerify then sends the request, WaitForReply polls it once a frame,
 * and Completed judges the reply and updates the save. m_Request is the shared state: while it is
 * set, no second request starts and the button stays off. A pass either closes the overlay or
 * raises the over-time panel, depending on the play-time rule.
 */
#include "game/ui/menus/RealName.h"

#include <charconv>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/net/Http.h"
#include "engine/ui/Utf8.h"
#include "engine/ui/assets/UiBinder.h"
#include "engine/ui/assets/UiKinds.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/InputField.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/SaveData.h"
#include "game/ui/menus/UIManagers.h"

namespace {

// Counts code points, not bytes: 张三 takes 6 bytes in UTF-8 but counts as 2, just enough for
// MIN_NAME_LENGTH.
int Characters(std::string_view text) {
    return static_cast<int>(zv::utf8::CountCodePoints(text));
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

void RealName::RegisterKind() {
    // Lets the registration be called more than once; a kind already known is left alone.
    if (zv::UiKinds::Has("RealName")) return;
    zv::UiKinds::Register("RealName",
                          [](zv::GameObject& o, const zv::UiAssetContext::Json& f, zv::UiAssetContext& ctx) {
                              auto* screen = o.AddComponent<RealName>();
                              return screen->ReadMenuID("RealName", MenuType::MenuRealName, f, ctx);
                          });
}

bool RealName::NeedsOverlay() {
    // With the switch off the save is not consulted at all.
    if (!ClientStaticConfig::Instance()->OpenRealName) return false;
    SaveData* data = SaveData::Instance();
    return !data->IsRealNameOK() || !data->InPlayGameTime();
}

void RealName::ShowIfNeeded(UIManagers& manager) {
    if (!NeedsOverlay()) return;
    if (manager.IsOverlayMenu(MenuType::MenuRealName)) {
        // Already up (from an earlier entry): the time rule is asked again.
        if (auto* shown = manager.GetMenu<RealName>(MenuType::MenuRealName)) shown->Init();
        return;
    }
    manager.AddOverlayMenu<RealName>(MenuType::MenuRealName);
}

bool RealName::ReplyPasses(std::string_view reply) {
    static constexpr std::string_view BOM = "\xEF\xBB\xBF";
    reply = TrimBlanks(reply);
    // Trims a second time because blanks can also stand behind the mark.
    if (reply.starts_with(BOM)) reply = TrimBlanks(reply.substr(BOM.size()));
    if (reply.empty()) return false;
    // from_chars would accept a leading minus, so the digits are checked first: "-1" and "1.0"
    // fail here, and "2147483648" fails below because it exceeds a 32-bit int.
    for (char c : reply)
        if (c < '0' || c > '9') return false;
    int value = 0;
    auto [end, error] = std::from_chars(reply.data(), reply.data() + reply.size(), value);
    return error == std::errc() && end == reply.data() + reply.size();
}

void RealName::Setup() {
    UIMenuBase::Setup();
    zv::InputField *id = nullptr, *name = nullptr;
    zv::GameObject *idError = nullptr, *nameError = nullptr, *checkError = nullptr, *overTime = nullptr;
    zv::Button *confirm = nullptr, *quit = nullptr;
    zv::UiBinder b(Owner(), "MenuRealName");
    b.Bind("Wrapper/IDInput", id)
        .Bind("Wrapper/NameInput", name)
        .Bind("Wrapper/IDError", idError)
        .Bind("Wrapper/NameError", nameError)
        .Bind("Wrapper/CheckError", checkError)
        .Bind("Wrapper/Confirm", confirm)
        .Bind("OverTime", overTime)
        .Bind("OverTime/Panel/Quit", quit);
    IDInputFied = id;
    NameInputFied = name;
    ErrorTips = {zv::Ref<zv::GameObject>(idError), zv::Ref<zv::GameObject>(nameError),
                 zv::Ref<zv::GameObject>(checkError)};
    Confirm = confirm;
    OverTime = zv::Ref<zv::GameObject>(overTime);
    QuitButton = quit;
    zv::Ref<RealName> self(this);
    if (id)
        id->OnValueChanged.Add([self](const std::string& v) {
            if (RealName* r = self.Get()) r->CorrectIDInput(v);
        });
    if (name)
        name->OnValueChanged.Add([self](const std::string& v) {
            if (RealName* r = self.Get()) r->CorrectNameInput(v);
        });
    if (confirm)
        confirm->OnClick.Add([self] {
            if (RealName* r = self.Get()) r->OnClickVerify();
        });
    if (quit)
        quit->OnClick.Add([self] {
            if (RealName* r = self.Get()) r->QuitGame();
        });
}

void RealName::Init() {
    UIMenuBase::Init();
    if (zv::Button* confirm = Confirm.Get()) confirm->SetInteractable(false);
    if (zv::GameObject* over = OverTime.Get()) over->SetActive(false);
    for (int i = 0; i < 3; ++i)
        SetError(i, false);
    SaveData* data = SaveData::Instance();
    // The over-time panel is for a verified player outside the allowed time; an unverified one
    // gets the form alone.
    if (data->IsRealNameOK() && !data->InPlayGameTime())
        if (zv::GameObject* over = OverTime.Get()) over->SetActive(true);
    ZoomInWrapper();
}

void RealName::SetError(int index, bool shown) {
    if (zv::GameObject* mark = ErrorTips[static_cast<std::size_t>(index)].Get()) mark->SetActive(shown);
}

void RealName::UpdateConfirm(bool acceptable) {
    // A request under way keeps the button off; its completion decides again.
    if (zv::Button* confirm = Confirm.Get()) confirm->SetInteractable(acceptable && !RequestInFlight());
}

void RealName::CorrectIDInput(const std::string& value) {
    // Editing either field takes back the mark of a failed check, as that verdict was for the old
    // input.
    SetError(2, false);
    const bool full = Characters(value) == ID_LENGTH;
    SetError(0, !full);
    const zv::InputField* name = NameInputFied.Get();
    // The edited field is judged by the value passed in and the other by its current length, and
    // both must fit: 17 characters in the number leave mark 0 on and the button off.
    UpdateConfirm(full && name && name->Length() >= MIN_NAME_LENGTH);
}

void RealName::CorrectNameInput(const std::string& value) {
    SetError(2, false);
    const bool longEnough = Characters(value) >= MIN_NAME_LENGTH;
    SetError(1, !longEnough);
    const zv::InputField* id = IDInputFied.Get();
    UpdateConfirm(longEnough && id && id->Length() == ID_LENGTH);
}

void RealName::OnClickVerify() {
    // The button is already off during a request; this also stops a direct call from sending a
    // second.
    if (RequestInFlight()) return;
    const zv::InputField* id = IDInputFied.Get();
    const zv::InputField* name = NameInputFied.Get();
    if (!id || !name || id->GetText().empty() || name->GetText().empty()) return;
    const std::string& url = ClientStaticConfig::Instance()->IDAuthenticateURL;
    if (!zv::Http::IsHttps(url)) {
        // The query carries the name and the number: it goes over TLS or not at all.
        zv::Log::Error("RealName: the verification address is not https; nothing was sent");
        SetError(2, true);
        return;
    }
    // A copy, since the field can be edited during the wait and the birth date must come from the
    // number that was checked.
    const std::string identity = id->GetText();
    const std::string query = zv::Http::BuildUrl(
        url, "", {{"appname", APP_NAME}, {"source", "0"}, {"name", name->GetText()}, {"id", identity}});
    m_Request = zv::Http::GetHttps(query);
    if (zv::Button* confirm = Confirm.Get()) confirm->SetInteractable(false);
    StartRoutine(WaitForReply(m_Request, identity));
}

// Both parameters are taken by value so that the coroutine frame owns them across each suspension;
// references could dangle once OnClickVerify has returned.
zv::Routine RealName::WaitForReply(std::shared_ptr<zv::HttpRequest> request, std::string identity) {
    while (!request->IsDone())
        co_await zv::NextFrame();
    // Cleared before Completed, or UpdateConfirm would still see a request under way and leave the
    // button off. The request parameter keeps the object alive for the call.
    m_Request.reset();
    Completed(*request, identity);
}

void RealName::Completed(const zv::HttpRequest& request, const std::string& identity) {
    // The fields may have changed while the request was under way; the button follows them.
    if (const zv::InputField* id = IDInputFied.Get())
        if (const zv::InputField* name = NameInputFied.Get())
            UpdateConfirm(id->Length() == ID_LENGTH && name->Length() >= MIN_NAME_LENGTH);
    if (!request.Succeeded()) {
        zv::Log::Warning("实名认证网络异常");
        SetError(2, true);
        return;
    }
    if (!ReplyPasses(request.Body())) {
        zv::Log::Warning("实名认证失败");
        SetError(2, true);
        return;
    }
    zv::Log::Info("实名认证成功");
    SaveData* data = SaveData::Instance();
    data->SetIsRealNameOK(true);
    // The birth date is stored before the time rule is asked, so that the answer can rest on the
    // number just verified.
    data->SetBirthDateFromIdentityCard(identity);
    if (data->InPlayGameTime()) {
        UIResponse_Close();
    } else if (zv::GameObject* over = OverTime.Get()) {
        over->SetActive(true);
    }
}

void RealName::QuitGame() {
    zv::Device::Quit();
}
