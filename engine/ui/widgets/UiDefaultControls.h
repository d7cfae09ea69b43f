#pragma once
#include <string>

#include "engine/core/Math.h"

namespace zv {

class Button;
class Dropdown;
class Image;
class InputField;
class ScrollRect;
class Scrollbar;
class Slider;
class Text;
class Toggle;
class Transform;

// Ready-made standard controls built from elements and widgets, each under parent at its
// centre, in plain colours (assets restyle them). What each returns is on the new element.
class UiDefaultControls {
public:
    static Image* CreateImage(Transform* parent, std::string name, Vec2 size, Color color = Color::White());
    static Text* CreateText(Transform* parent, std::string name, std::string text, Vec2 size,
                            int fontSize = 24);
    // A button with a background image and a centred label child "Text".
    static Button* CreateButton(Transform* parent, std::string name, std::string label,
                                Vec2 size = {160, 60});
    // A toggle: background "Background" with a check mark "Checkmark", and a label "Label".
    static Toggle* CreateToggle(Transform* parent, std::string name, std::string label,
                                Vec2 size = {160, 40});
    // A scroll view: "Viewport" (clipping) holding "Content" anchored at the top, stretched
    // across; a vertical bar "Scrollbar Vertical" at the right.
    static ScrollRect* CreateScrollView(Transform* parent, std::string name, Vec2 size = {300, 400});
    static Scrollbar* CreateScrollbar(Transform* parent, std::string name, Vec2 size = {20, 200},
                                      bool vertical = true);
    static Slider* CreateSlider(Transform* parent, std::string name, Vec2 size = {300, 30});
    // A dropdown: caption "Label" and an inactive "Template" (a scroll view with one item
    // toggle "Item" whose label is "Item Label") below it, listHeight tall.
    static Dropdown* CreateDropdown(Transform* parent, std::string name, Vec2 size = {240, 50},
                                    float listHeight = 200);
    // An input field (clipping its text) with a "Placeholder" and a "Text" child.
    static InputField* CreateInputField(Transform* parent, std::string name, std::string placeholder,
                                        Vec2 size = {300, 50});
};

} // namespace zv
