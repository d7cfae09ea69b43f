#pragma once
#include <functional>
#include <optional>

namespace zv {
class GameObject;
}

// The screen manager as the tutorial sees it. The screens stand above the run flow, so
// they fill this in (kinds are the screens' menu kinds as integers); a call left empty
// reads as "no screen".
struct TeachScreens {
    // The kind of the current screen (the last overlay, else the top of the stack).
    std::function<std::optional<int>()> CurrentMenuID;
    // The registered screen of that kind, if any, is added as an overlay.
    std::function<void(int menuID)> OpenUI;
    // The registered screen of that kind, if any, closes itself.
    std::function<void(int menuID)> CloseUI;
    // The kind of the screen the object carries, if it carries one.
    std::function<std::optional<int>(zv::GameObject& obj)> MenuIDOf;
};
