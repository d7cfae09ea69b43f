/*
 * Takes the local player through the portal, from stepping into its trigger to the next wave.
 * Awake makes the screens, listens to the relay and hides the object until Show. A press of Go
 * locks touches through the cover's raycast flag and hands over to GameManager, whose callback
 * starts the fade to black. With the screen black the rest phase is left, then the cover clears
 * and Uncovered unlocks touches and reports the work complete. The callbacks hold a Ref to the
 * portal and do nothing once it is gone.
 */
#include "game/flow/map/EnterNextLevel.h"

#include "engine/anim/ArmatureComponent.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "game/arena/TriggerRelay.h"
#include "game/arena/players/FirstPlayerController.h"
#include "game/flow/match/GameManager.h"
#include "game/frame/ExtensionsStatic.h"

// Makes only what the map has not supplied. A canvas is remembered only when it is made here, so
// OnDestroy leaves a supplied button or cover alone.
void EnterNextLevel::MakeScreens() {
    zv::Ref<EnterNextLevel> self(this);
    if (!GoButton) {
        zv::UiCanvas* canvas = zv::UiCanvas::Create("PortalButtonCanvas");
        canvas->SetSortOrder(GO_BUTTON_SORT_ORDER);
        m_ButtonCanvas = &canvas->Owner();
        GoButton = zv::RectTransform::CreateElement("GoButton", &canvas->GetTransform(), GO_BUTTON_SIZE);
        zv::RectTransform::Of(*GoButton)->SetAnchoredPosition(GO_BUTTON_AT);
        auto* look = GoButton->AddComponent<zv::Image>();
        if (!GoButtonSprite.empty()) look->SetSprite(GoButtonSprite);
        look->PreserveAspect = true;
        GoButton->AddComponent<zv::Button>()->OnClick.Add([self] {
            if (EnterNextLevel* portal = self.Get()) portal->GoNextLevel();
        });
    }
    if (!BlackBG) {
        zv::UiCanvas* canvas = zv::UiCanvas::Create("PortalCoverCanvas");
        canvas->SetSortOrder(COVER_SORT_ORDER);
        m_CoverCanvas = &canvas->Owner();
        zv::GameObject* cover = zv::RectTransform::CreateElement("BlackBG", &canvas->GetTransform());
        zv::RectTransform::Of(*cover)->Stretch();
        auto* image = cover->AddComponent<zv::Image>();
        // The cover stays active but clear and lets touches through; its raycast flag alone later
        // turns it into the lock.
        image->SetColor({0, 0, 0, 0});
        image->SetRaycastTarget(false);
        BlackBG = image;
    }
}

void EnterNextLevel::Awake() {
    MakeScreens();
    // The leading :: names the class, which the member of the same name hides here.
    if (::TriggerRelay* relay = TriggerRelay.Get()) {
        zv::Ref<EnterNextLevel> self(this);
        m_EnterToken = relay->AddTriggerEnterListener([self](zv::Collider2D* other) {
            if (EnterNextLevel* portal = self.Get()) portal->OnPortalEntered(other);
        });
        m_ExitToken = relay->AddTriggerExitListener([self](zv::Collider2D* other) {
            if (EnterNextLevel* portal = self.Get()) portal->OnPortalExited(other);
        });
    }
    if (GoButton) GoButton->SetActive(false);
    Owner().SetActive(false);
}

void EnterNextLevel::Start() {
    if (BoneContainer)
        if (zv::ArmatureComponent* armature = ExtensionsStatic::CreateSkeletonAnimation(
                PORTAL, BoneContainer, PORTAL_SCALE, false, false, "Default", 0))
            armature->GetArmature().Play("Sprite", 0);
}

void EnterNextLevel::OnDestroy() {
    zv::Tweens::Instance().KillAll(this);
    // The screens made for it go with it.
    for (zv::GameObject* canvas : {m_ButtonCanvas.Get(), m_CoverCanvas.Get()})
        if (canvas) zv::GameObject::Destroy(canvas);
}

// The bones are switched on again because the last passage turned them off while the screen was
// black.
void EnterNextLevel::Show() {
    if (GoButton) GoButton->SetActive(false);
    if (BoneContainer) BoneContainer->SetActive(true);
    Owner().SetActive(true);
}

// Compares the objects that own the colliders, so a collider on a child of the player does not
// count. Without a flow or a local player the answer is false.
bool EnterNextLevel::IsLocalPlayerBody(const zv::Collider2D* other) const {
    if (!other) return false;
    GameManager* flow = GameManager::Instance();
    const FirstPlayerController* player = flow ? flow->LocalPlayer() : nullptr;
    return player && &other->Owner() == &player->Owner();
}

void EnterNextLevel::OnPortalEntered(zv::Collider2D* other) {
    if (GoButton && IsLocalPlayerBody(other)) GoButton->SetActive(true);
}

void EnterNextLevel::OnPortalExited(zv::Collider2D* other) {
    if (GoButton && IsLocalPlayerBody(other)) GoButton->SetActive(false);
}

bool EnterNextLevel::TouchesBlocked() const {
    const zv::Image* cover = BlackBG.Get();
    return cover && cover->RaycastTarget() && cover->Owner().ActiveInHierarchy();
}

void EnterNextLevel::GoNextLevel() {
    // A second press while the passage runs would start it again.
    if (TouchesBlocked()) return;
    // The lock goes on before the flow is called, so TouchesBlocked already stops a second press
    // while the player takes off.
    if (zv::Image* cover = BlackBG.Get()) {
        cover->SetRaycastTarget(true);
        cover->Owner().SetActive(true);
    }
    if (GoButton) GoButton->SetActive(false);
    GameManager* flow = GameManager::Instance();
    if (!flow) {
        // Nothing to take the player on: the screen must not stay locked.
        if (zv::Image* cover = BlackBG.Get()) cover->SetRaycastTarget(false);
        return;
    }
    zv::Ref<EnterNextLevel> self(this);
    flow->GoNextLevel([self] {
        if (EnterNextLevel* portal = self.Get()) portal->FadeToBlack();
    });
}

// The getter and setter share a Ref to the cover, so a cover destroyed in mid-fade is skipped.
// From here the passage takes 0.5 s to black, 0.8 s dark and 0.5 s back, 1.8 s in all.
void EnterNextLevel::FadeToBlack() {
    zv::Ref<zv::Image> cover = BlackBG;
    auto get = [cover] { return cover ? cover->GetColor() : zv::Color{0, 0, 0, 0}; };
    auto set = [cover](zv::Color c) {
        if (cover) cover->SetColor(c);
    };
    zv::Ref<EnterNextLevel> self(this);
    zv::Tweens::Instance()
        .ColorTo(get, set, zv::Color{0, 0, 0, 1}, FADE_SECONDS)
        .SetOwner(this)
        .OnComplete([self, get, set] {
            EnterNextLevel* portal = self.Get();
            if (!portal) return;
            // Must come before the second fade is started, which has the same owner and would be
            // killed with the rest.
            zv::Tweens::Instance().KillAll(portal);
            if (portal->BoneContainer) portal->BoneContainer->SetActive(false);
            if (GameManager* flow = GameManager::Instance()) flow->ReadEnterNextLevel();
            zv::Tweens::Instance()
                .ColorTo(get, set, zv::Color{0, 0, 0, 0}, FADE_SECONDS)
                .SetDelay(DARK_SECONDS)
                .SetOwner(portal)
                .OnComplete([self] {
                    if (EnterNextLevel* p = self.Get()) p->Uncovered();
                });
        });
}

// The flow is told last, when touches pass again and the portal is already hidden.
void EnterNextLevel::Uncovered() {
    if (zv::Image* cover = BlackBG.Get()) cover->SetRaycastTarget(false);
    Owner().SetActive(false);
    if (GameManager* flow = GameManager::Instance()) flow->CompleteWork();
}
