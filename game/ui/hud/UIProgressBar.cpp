/*
 * Builds a life bar from a UI asset under an actor and turns health numbers into the fill of an
 * image. Build loads the asset and hands back a hidden bar, and LinkFor wraps that bar for a
 * player character. UpdateValue paints a drop white and arms m_FlashTime, which FlashTime then
 * counts down while it puts the normal colour back. The last four methods carry the settings to a
 * cloned bar and leave the flash state out.
 */
#include "game/ui/hud/UIProgressBar.h"

#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/assets/UiScreenAsset.h"
#include "engine/ui/widgets/Image.h"
#include "game/ui/hud/HudScene.h"

namespace {

// Holds the bar by Ref and looks it up again on every call, because the player's shared handle can
// outlive the bar.
class BarLink : public PlayerLifeBar {
public:
    explicit BarLink(UIProgressBar* bar) : m_Bar(bar) {}
    void Init() override {
        if (UIProgressBar* b = m_Bar.Get()) b->Init();
    }
    void Show() override {
        if (UIProgressBar* b = m_Bar.Get()) b->Show();
    }
    void Hide() override {
        if (UIProgressBar* b = m_Bar.Get()) b->Hide();
    }
    void UpdateValue(float currentValue, float maxValue) override {
        if (UIProgressBar* b = m_Bar.Get()) b->UpdateValue(currentValue, maxValue);
    }
    void FlashTime(float deltaTime) override {
        if (UIProgressBar* b = m_Bar.Get()) b->FlashTime(deltaTime);
    }

private:
    zv::Ref<UIProgressBar> m_Bar;
};

} // namespace

UIProgressBar* UIProgressBar::Build(std::string_view assetKey, zv::Transform& actor) {
    zv::UiScreenAsset::EnsureLoader();
    auto asset = zv::Content::Load<zv::UiScreenAsset>(assetKey);
    if (!asset) {
        zv::Log::ErrorF("UIProgressBar: no life-bar asset at {}", assetKey);
        return nullptr;
    }
    zv::UiCanvas* canvas = zv::UiCanvas::Create("LifeBarCanvas", zv::UiCanvas::RenderMode::WorldSpace);
    canvas->GetTransform().SetParent(&actor, false);
    // The scene may have no camera yet; SetShowState then supplies it on a later show.
    if (const zv::Camera2D* camera = HudScene::Instance().Camera()) canvas->SetWorldCamera(camera);
    zv::GameObject* root = asset->Instantiate(&canvas->GetTransform());
    UIProgressBar* bar = root ? root->GetComponentInChildren<UIProgressBar>(true) : nullptr;
    if (!bar) {
        zv::Log::ErrorF("UIProgressBar: the asset {} holds no life bar", assetKey);
        // The canvas was made here, so a failed build removes it rather than leaving it on the
        // actor.
        zv::GameObject::Destroy(&canvas->Owner());
        return nullptr;
    }
    bar->SetShowState(false);
    if (zv::Image* image = bar->ProgressImage.Get()) image->SetColor(bar->ProgressColor);
    return bar;
}

std::shared_ptr<PlayerLifeBar> UIProgressBar::LinkFor(UIProgressBar* bar) {
    return std::make_shared<BarLink>(bar);
}

// Drops a pending flash but leaves m_Initialized alone, so a bar that has already had a value can
// flash on its very next drop.
void UIProgressBar::Init() {
    m_FlashTime = 0;
    if (zv::Image* image = ProgressImage.Get()) image->SetColor(ProgressColor);
}

// Only the alpha changes, so a hidden bar stays active and still takes values.
void UIProgressBar::SetShowState(bool show) {
    if (zv::CanvasGroup* group = CanvasGroup.Get()) group->SetAlpha(show ? 1.0f : 0.0f);
    // A bar made before the scene's camera existed takes it when it first shows.
    if (zv::UiCanvas* canvas = show ? GetRectTransform().Canvas() : nullptr; canvas && !canvas->WorldCamera())
        canvas->SetWorldCamera(HudScene::Instance().Camera());
}

// A bar without a canvas group counts as hidden.
bool UIProgressBar::IsHidden() const {
    const zv::CanvasGroup* group = CanvasGroup.Get();
    return !group || group->Alpha() <= 0;
}

void UIProgressBar::UpdateValue(float current_val, float max_val) {
    zv::Image* image = ProgressImage.Get();
    if (!image) return;
    const float old = image->FillAmount();
    // A maximum of 0 has nothing to show; a non-finite share would poison the fill.
    float fill = max_val > 0 ? current_val / max_val : 0.0f;
    if (!std::isfinite(fill)) fill = 0;
    image->SetFillAmount(fill);
    // Compares the fill the image reports before and after. Going from 80 to 60 of 100 takes it
    // from 0.8 to 0.6 and flashes; so does a raised maximum, as 50 of 100 becoming 50 of 200. The
    // first value only sets m_Initialized.
    if (image->FillAmount() < old && m_Initialized) {
        image->SetColor(zv::Color::White());
        m_FlashTime = FLASH_SECONDS;
    } else {
        m_Initialized = true;
    }
}

void UIProgressBar::FlashTime(float deltaTime) {
    // The colour returns on the first call after a drop, and the repaint repeats until the time
    // runs out: at 0.016 s a frame, 0.1 s lasts seven calls.
    if (m_FlashTime <= 0) return;
    m_FlashTime -= deltaTime;
    if (zv::Image* image = ProgressImage.Get()) image->SetColor(ProgressColor);
}

zv::UiBehaviour* UIProgressBar::CloneTo(zv::GameObject& dst) const {
    return CloneAs<UIProgressBar>(dst);
}

void UIProgressBar::CopySettings(const zv::UiBehaviour& from) {
    zv::UiBehaviour::CopySettings(from);
    // Assigns the settings base alone, so m_Initialized and m_FlashTime keep their own values;
    // `from` must be a UIProgressBar.
    static_cast<UIProgressBarSettings&>(*this) = static_cast<const UIProgressBar&>(from);
}

bool UIProgressBar::SameSettings(const zv::UiBehaviour& other) const {
    if (!zv::UiBehaviour::SameSettings(other)) return false;
    const UIProgressBarSettings& mine = *this;
    const UIProgressBarSettings& theirs = static_cast<const UIProgressBar&>(other);
    return mine == theirs;
}

// The copied settings still refer to the source's image and group, so both are exchanged for their
// counterparts in the clone.
void UIProgressBar::RemapClone(const zv::UiCloneMap& map) {
    ProgressImage = map.Map(ProgressImage);
    CanvasGroup = map.Map(CanvasGroup);
}
