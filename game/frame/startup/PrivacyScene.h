#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace zv {
class GameObject;
}

// The consent scene's component: the privacy and user-agreement panel, asked once.
class PrivacyScene : public zv::Component {
public:
    static constexpr std::string_view PRIVACY_PAGE = "privacy.html";
    static constexpr std::string_view AGREEMENT_PAGE = "velagreement.html";
    // The configuration scene.
    static constexpr int NEXT_SCENE_INDEX = 1;

    // With consent given, hide the panel at once and move on by itself.
    bool AutoSwitchScene = true;
    // Whether this scene moves on by itself once consent was given on an earlier launch;
    // false in a build whose channel sign-in moves start-up on instead.
    bool LoadNextWhenConsented = true;
    // The consent panel.
    zv::Ref<zv::GameObject> Privacy;

    // The agree button: stores the consent and, with AutoSwitchScene, loads the
    // configuration scene directly (no curtain: the switcher does not exist yet).
    void AgreePrivacy();
    // The decline button: quits without storing anything.
    void DisagreePrivacy();
    // Open the pages on the resource server in the system browser.
    void PrivacyURL();
    void AgreementURL();

protected:
    void Start() override;
};
