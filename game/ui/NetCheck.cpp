/*
 * Polls the network each frame and raises or lowers a blocking overlay to match. The factories
 * build the overlay on a canvas that survives scene loads; from then on Start hides it and Update
 * drives Check. The group's alpha doubles as the memory of whether the overlay is already up.
 * Enabled instances list themselves in a shared vector, which is how the static query finds one
 * that is showing.
 */
#include "game/ui/NetCheck.h"

#include <algorithm>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/net/Network.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/assets/UiScreenAsset.h"

namespace {
// Raw pointers, valid because OnDisable takes each instance out again.
std::vector<NetCheck*> s_Live;
}

NetCheck* NetCheck::Create(const zv::UiScreenAsset& asset) {
    zv::UiCanvas* canvas = zv::UiCanvas::Create("NetCheckCanvas");
    canvas->SetSortOrder(SORT_ORDER);
    zv::DontDestroyOnLoad(&canvas->Owner());
    zv::GameObject* screen = asset.Instantiate(&canvas->GetTransform());
    NetCheck* check = screen ? screen->GetComponentInChildren<NetCheck>(true) : nullptr;
    if (!check) {
        zv::Log::ErrorF("NetCheck: screen \"{}\" holds no NetCheck", asset.Name());
        // The canvas was made before the screen was known to be usable, so a failure has to remove
        // it here.
        zv::GameObject::Destroy(&canvas->Owner());
        return nullptr;
    }
    return check;
}

NetCheck* NetCheck::CreateFromContent() {
    const std::string key = zv::UiScreenAsset::ScreenKey("NetCheck");
    const std::optional<std::string> text = zv::Content::LoadText(key + ".json");
    // Missing text and text that does not parse both end as a null asset and share one log line.
    std::shared_ptr<zv::UiScreenAsset> asset = text ? zv::UiScreenAsset::Parse(key, *text) : nullptr;
    if (!asset) {
        zv::Log::ErrorF("NetCheck: no screen at \"{}\"", key);
        return nullptr;
    }
    return Create(*asset);
}

bool NetCheck::IsShowing() {
    return std::any_of(s_Live.begin(), s_Live.end(), [](const NetCheck* c) { return c->m_Show; });
}

void NetCheck::Start() {
    // Read before the first blink can change it, since every blink starts from this value.
    if (zv::Image* back = m_Back.Get()) m_BackAlpha = back->Alpha();
    // Up only while offline: starts down, so the first offline frame brings it up with its blink.
    if (zv::CanvasGroup* group = m_Canvas.Get()) {
        group->SetAlpha(0);
        group->SetBlocksRaycasts(false);
    }
    Check();
}

void NetCheck::OnEnable() {
    UiBehaviour::OnEnable();
    s_Live.push_back(this);
}

void NetCheck::OnDisable() {
    UiBehaviour::OnDisable();
    std::erase(s_Live, this);
    m_Show = false;
}

void NetCheck::Update() {
    Check();
}

void NetCheck::Check() {
    // Set before the group is checked, so IsShowing reports the outage even without a canvas
    // group.
    m_Show = !zv::Network::IsReachable();
    zv::CanvasGroup* group = m_Canvas.Get();
    if (!group) return;
    if (!m_Show) {
        group->SetAlpha(0);
        group->SetBlocksRaycasts(false);
        return;
    }
    if (group->Alpha() != 0) return; // already up
    if (zv::Image* back = m_Back.Get()) {
        // A blink from a previous short outage may still be running and would fight the new one
        // over the alpha.
        m_Blink.Kill();
        back->SetAlpha(m_BackAlpha);
        zv::Ref<zv::Image> ref(back);
        // Four half cycles of 0.15 s take 0.6 s: down, up, down, up. The even count brings the
        // backdrop back to its authored alpha.
        m_Blink = zv::Tweens::Instance()
                      .Fade([ref] { return ref ? ref->Alpha() : 0.0f; },
                            [ref](float a) {
                                if (ref) ref->SetAlpha(a);
                            },
                            0.0f, BLINK_HALF_CYCLE)
                      .SetLoops(BLINK_HALF_CYCLES, zv::LoopType::Yoyo)
                      .SetTimeMode(zv::TimeMode::Real)
                      .SetOwner(this);
    }
    group->SetAlpha(1);
    group->SetBlocksRaycasts(true);
}

zv::UiBehaviour* NetCheck::CloneTo(zv::GameObject& dst) const {
    return CloneAs<NetCheck>(dst);
}

void NetCheck::CopySettings(const zv::UiBehaviour& from) {
    zv::UiBehaviour::CopySettings(from);
    // The cast limits the copy to the settings; the running blink and m_Show stay the instance's
    // own.
    static_cast<NetCheckSettings&>(*this) = static_cast<const NetCheck&>(from);
}

bool NetCheck::SameSettings(const zv::UiBehaviour& other) const {
    if (!zv::UiBehaviour::SameSettings(other)) return false;
    const NetCheckSettings& mine = *this;
    const NetCheckSettings& theirs = static_cast<const NetCheck&>(other);
    return mine == theirs;
}

void NetCheck::RemapClone(const zv::UiCloneMap& map) {
    m_Canvas = map.Map(m_Canvas);
    m_Back = map.Map(m_Back);
}
