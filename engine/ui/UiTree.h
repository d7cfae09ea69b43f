#pragma once
#include <string>

namespace zv {

class GameObject;
class Transform;

// Copies of live interface subtrees: templates, list items, a registered screen copied for
// each toast.
class UiTree {
public:
    // Copies source and its children (names, active flags, layers, rotation, scale, geometry
    // and every UI component that can copy itself, with its settings but not its listeners)
    // under parent (nullptr: the scene root), renamed when a name is given. References
    // between components inside the subtree point at the copies; references outside stay.
    // The copy's components wake (Awake) while it is built and are enabled once it is whole.
    static GameObject* Instantiate(const GameObject& source, Transform* parent, std::string name = {});
};

} // namespace zv
