/*
 * Ties a scene's handle to its lifetime, so a Ref to it reads as missing once the scene is
 * deleted, and reaches root objects through the transforms in m_Roots.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace zv {

Scene::Scene(std::string name, int buildIndex) : m_Name(std::move(name)), m_BuildIndex(buildIndex) {
    m_Handle = RefTable::Acquire();
}

Scene::~Scene() {
    RefTable::Release(m_Handle);
}

GameObject* Scene::RootAt(std::size_t i) const {
    return i < m_Roots.size() ? &m_Roots[i]->Owner() : nullptr;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    out.reserve(m_Roots.size());
    for (Transform* t : m_Roots)
        out.push_back(&t->Owner());
    return out;
}

} // namespace zv
