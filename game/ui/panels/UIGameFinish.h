#pragma once
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/UiBehaviour.h"

namespace zv {
class Button;
class Component;
class GameObject;
class Text;
} // namespace zv
class UIPlayerAttributes;

// What an end page is set up with.
struct UIGameFinishSettings {
    zv::Ref<zv::Text> TitleText;
    zv::Ref<zv::GameObject> BtnReTry;
    zv::Ref<zv::GameObject> ShowPlayer;
    int ScaleFactor = 50;
    zv::Ref<UIPlayerAttributes> AttributesPage;
    // Where the stats panel is built, when the page has no panel of its own.
    zv::Ref<zv::GameObject> AttributesHolder;
    zv::Ref<zv::GameObject> DYShareBtn;
    zv::Ref<zv::Button> BackMenuButton;
    zv::Ref<zv::Button> NewGameButton;

    bool operator==(const UIGameFinishSettings&) const = default;
};

// The end-of-run page: the result (won, or lost on which wave of how many), the character in
// its win or fail pose, the stats panel; it reports the result, asks for the end-of-run forced
// advert and leads back to the menu, into a new game or (in a Single run) straight into a retry.
class UIGameFinish : public zv::UiBehaviour, public UIGameFinishSettings {
public:
    static constexpr zv::Color FAIL_COLOR{203 / 255.0f, 34 / 255.0f, 34 / 255.0f, 1};
    static constexpr std::string_view ATTRIBUTES_SCREEN = "ui/PlayerAttributes.screen";

    // Lets screen assets name "UIGameFinish" and "UISettlement".
    static void RegisterKinds();

    void ShowPage();
    void BackMenu();
    void NewGame();
    void ReTry();
    void UIResponse_Share();

    // The title of a won or a lost run.
    static std::string Title(bool win);
    // "Single_Normal_Normal" and the like.
    static std::string ModeLabel();
    zv::Component* Armature() const { return m_Armature.Get(); }

    UiBehaviour* CloneTo(zv::GameObject& dst) const override;
    bool SameSettings(const zv::UiBehaviour& other) const override;
    void RemapClone(const zv::UiCloneMap& map) override;

protected:
    void CopySettings(const zv::UiBehaviour& from) override;
    void OnEnable() override;
    void Start() override;

private:
    zv::Routine BackToMenu();
    static void Load(std::string_view scene);

    zv::Ref<zv::Component> m_Armature;
    bool m_Made = false;
};
