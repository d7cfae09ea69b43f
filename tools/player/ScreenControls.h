#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace zv {
class GameObject;
}

// What a player sees of the interface: the controls on the screen, found in the live
// interface tree by the names of their objects, and the point to press them at. A control
// counts only while it is drawn, interactable and the topmost thing under its centre, so a
// curtain, a dialog or an advert in front of it hides it as it would from a finger.
class ScreenControls {
public:
    struct Control {
        zv::GameObject* Object = nullptr;
        zv::Vec2 Centre; // output pixels, top-left origin, as pointers are given
    };

    // Lays the interface out as it stands now: the last frame's draw list may still name
    // graphics of a scene that has gone since. The queries below do it once per frame.
    static void Refresh();
    // The topmost reachable control whose name path ends with path ("Start/Start" is the
    // object "Start" under one named "Start"), or none.
    static std::optional<Control> Find(std::string_view path);
    // The same for anything drawn that takes the pointer, control or not (an advert's
    // buttons are pictures that the advert itself hit-tests).
    static std::optional<Control> FindDrawn(std::string_view path);
    // The reachable controls whose parent's name path ends with parentPath, in draw order
    // (list items).
    static void Children(std::string_view parentPath, std::vector<Control>& out);
    // The screen point is covered by a graphic of the object or of one of its children.
    static bool Reaches(const zv::GameObject& object, zv::Vec2 point);
    // The names of every reachable control, for a log line when the script finds no way on.
    static std::string Describe();
    // Whether the object's name path ends with path.
    static bool PathEndsWith(const zv::GameObject& object, std::string_view path);

private:
    static void EnsureFresh();
};
