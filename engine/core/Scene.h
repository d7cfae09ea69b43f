#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace zv {

class GameObject;
class Transform;

// One loaded scene: a name, its build index (-1 for scenes made at run time) and its
// root objects in order. Scenes are made and ended by SceneManager only.
class Scene {
public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return m_Name; }
    int BuildIndex() const { return m_BuildIndex; }
    RefHandle Handle() const { return m_Handle; }
    std::size_t RootCount() const { return m_Roots.size(); }
    GameObject* RootAt(std::size_t i) const;
    // Every root object, in order (a copy, so it stays valid while objects change).
    std::vector<GameObject*> RootObjects() const;

private:
    friend class SceneManager;
    friend class Transform;
    friend class GameObject;

    Scene(std::string name, int buildIndex);
    ~Scene();

    std::string m_Name;
    int m_BuildIndex;
    RefHandle m_Handle;
    std::vector<Transform*> m_Roots;
};

} // namespace zv
