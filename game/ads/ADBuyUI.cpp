/*
 * Runs a dialog that offers something for watching adverts, showing progress counts and a yes and
 * a no button. The screen is loaded from content through a registered "ADBuyUI" kind, whose maker
 * links the named labels and buttons to the component. The dialog is created hidden; InitADData
 * shows it with the caller's actions, and UpdateADText can refresh the counts afterwards. Button
 * clicks reach those actions through the listeners added in Start.
 */
#include "game/ads/ADBuyUI.h"

#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/assets/UiKinds.h"
#include "engine/ui/assets/UiScreenAsset.h"
#include "game/frame/GameText.h"

namespace {

// The numbered placeholders of a translated format, filled in order.
std::string Fill(std::string format, int first, int second) {
    const std::string values[] = {std::to_string(first), std::to_string(second)};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        // Replaces each occurrence and resumes after the inserted number. "{0} left, {1} used"
        // with 3 and 5 becomes "3 left, 5 used"; a mark the format lacks is skipped.
        for (std::size_t at = format.find(mark); at != std::string::npos;
             at = format.find(mark, at + values[i].size())) {
            format.replace(at, mark.size(), values[i]);
        }
    }
    return format;
}

template <class T>
void RefTo(zv::UiAssetContext& ctx, const zv::UiAssetContext::Json& f, const char* key,
           std::function<void(T&)> set) {
    // The context and the key are captured without a copy, so both must outlive the callback; the
    // keys used here are string literals.
    ctx.Reference(f, key, [&ctx, key, set = std::move(set)](zv::GameObject& target) {
        if (T* t = target.GetComponent<T>())
            set(*t);
        else
            ctx.Error(std::string("reference \"") + key + "\": \"" + target.Name() +
                      "\" has no such component");
    });
}

bool MakeADBuyUI(zv::GameObject& o, const zv::UiAssetContext::Json& f, zv::UiAssetContext& ctx) {
    auto* ui = o.AddComponent<ADBuyUI>();
    // A guarded reference, so a link resolved after the component is gone does nothing.
    zv::Ref<ADBuyUI> self(ui);
    RefTo<zv::Text>(ctx, f, "adLookCount", [self](zv::Text& t) {
        if (self) self->ADLookCount = zv::Ref<zv::Text>(&t);
    });
    RefTo<zv::Text>(ctx, f, "useCount", [self](zv::Text& t) {
        if (self) self->UseCount = zv::Ref<zv::Text>(&t);
    });
    RefTo<zv::Button>(ctx, f, "yes", [self](zv::Button& b) {
        if (self) self->YesButton = zv::Ref<zv::Button>(&b);
    });
    RefTo<zv::Button>(ctx, f, "no", [self](zv::Button& b) {
        if (self) self->NoButton = zv::Ref<zv::Button>(&b);
    });
    return true;
}

} // namespace

void ADBuyUI::RegisterKind() {
    if (!zv::UiKinds::Has("ADBuyUI")) zv::UiKinds::Register("ADBuyUI", MakeADBuyUI);
}

ADBuyUI* ADBuyUI::CreateFromContent(zv::Transform* parent) {
    // The kind must be known before the screen that uses it is parsed and instantiated.
    RegisterKind();
    const std::string key = zv::UiScreenAsset::ScreenKey(SCREEN);
    const std::optional<std::string> text = zv::Content::LoadText(key + ".json");
    std::shared_ptr<zv::UiScreenAsset> asset = text ? zv::UiScreenAsset::Parse(key, *text) : nullptr;
    zv::GameObject* screen = asset ? asset->Instantiate(parent) : nullptr;
    // Each step passes nullptr on, so a missing text, a failed parse and a screen without the
    // component all end in the one error below.
    ADBuyUI* ui = screen ? screen->GetComponentInChildren<ADBuyUI>(true) : nullptr;
    if (!ui) {
        zv::Log::ErrorF("ADBuyUI: no dialog at \"{}\"", key);
        // A screen that was built but lacks the component is not left behind under the parent.
        if (screen) zv::GameObject::Destroy(screen);
        return nullptr;
    }
    // Hides the component's own object, the same one InitADData shows again.
    ui->Owner().SetActive(false);
    return ui;
}

// Hooks up the buttons linked by this time; one assigned later gets no listener.
void ADBuyUI::Start() {
    zv::Ref<ADBuyUI> self(this);
    if (zv::Button* yes = YesButton.Get())
        yes->OnClick.Add([self] {
            if (self) self->OnClickYes();
        });
    if (zv::Button* no = NoButton.Get())
        no->OnClick.Add([self] {
            if (self) self->OnClickNo();
        });
}

void ADBuyUI::InitADData(int needadCount, int lookadCount, int leftCount, int useCount,
                         std::function<void()> yes, std::function<void()> no) {
    Owner().SetActive(true);
    // Replaces the actions of the previous offer. Either may be empty, in which case its click
    // runs no action.
    m_Yes = std::move(yes);
    m_No = std::move(no);
    UpdateADText(needadCount, lookadCount, leftCount, useCount);
}

void ADBuyUI::UpdateADText(int needadCount, int lookadCount, int leftCount, int useCount) {
    // Watched comes before needed, the reverse of the parameter order: needadCount 5 and
    // lookadCount 2 show "2/5".
    if (zv::Text* look = ADLookCount.Get()) look->SetText(fmt::format("{}/{}", lookadCount, needadCount));
    if (zv::Text* use = UseCount.Get()) use->SetText(Fill(GameText::ADFunctionText(), leftCount, useCount));
}

// Leaves the dialog open, unlike OnClickNo, so the caller decides whether to refresh or close it.
void ADBuyUI::OnClickYes() {
    if (m_Yes) m_Yes();
}

void ADBuyUI::OnClickNo() {
    // Closed first, so the action sees the offer as over.
    Owner().SetActive(false);
    if (m_No) m_No();
}

zv::UiBehaviour* ADBuyUI::CloneTo(zv::GameObject& dst) const {
    return CloneAs<ADBuyUI>(dst);
}

void ADBuyUI::CopySettings(const zv::UiBehaviour& from) {
    zv::UiBehaviour::CopySettings(from);
    static_cast<ADBuyUISettings&>(*this) = static_cast<const ADBuyUI&>(from);
}

bool ADBuyUI::SameSettings(const zv::UiBehaviour& other) const {
    const ADBuyUISettings& mine = *this;
    const ADBuyUISettings& theirs = static_cast<const ADBuyUI&>(other);
    return zv::UiBehaviour::SameSettings(other) && mine == theirs;
}

// Points the references at the clone's own widgets; otherwise the copy would write its counts into
// the original's labels.
void ADBuyUI::RemapClone(const zv::UiCloneMap& map) {
    ADLookCount = map.Map(ADLookCount);
    UseCount = map.Map(UseCount);
    YesButton = map.Map(YesButton);
    NoButton = map.Map(NoButton);
}
