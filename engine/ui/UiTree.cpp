/*
 * Copies a live interface subtree in three passes. CopyObjects first builds the objects with their
 * transforms and geometry and records each source and copy pair; Instantiate then clones the UI
 * components onto the copies, and last hands the finished map to every clone so that it can
 * redirect its references. The root stays inactive until all three are done.
 */
#include "engine/ui/UiTree.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBehaviour.h"

namespace zv {

namespace {

GameObject* CopyObjects(const GameObject& src, Transform* parent, UiCloneMap& map,
                        std::vector<std::pair<const GameObject*, GameObject*>>& order, bool root) {
    GameObject* dst = GameObject::Create(src.Name());
    // The root stays inactive while it is built, so nothing is enabled half-made.
    if (root) dst->SetActive(false);
    if (parent) dst->GetTransform().SetParent(parent, false);
    dst->SetLayer(src.Layer());
    const Transform& st = src.GetTransform();
    Transform& dt = dst->GetTransform();
    dt.SetLocalEulerAngles(st.LocalEulerAngles());
    dt.SetLocalScale(st.LocalScale());
    dt.SetLocalPosition(st.LocalPosition());
    if (const RectTransform* sr = RectTransform::Of(src))
        dst->AddComponent<RectTransform>()->CopyGeometry(*sr);
    // The root's own flag waits for the end of Instantiate; children can take theirs now, under
    // the inactive root.
    if (!root) dst->SetActive(src.ActiveSelf());
    map.Add(&src, dst);
    order.emplace_back(&src, dst);
    for (Transform* child : st.Children())
        CopyObjects(child->Owner(), &dt, map, order, false);
    return dst;
}

} // namespace

GameObject* UiTree::Instantiate(const GameObject& source, Transform* parent, std::string name) {
    UiCloneMap map;
    std::vector<std::pair<const GameObject*, GameObject*>> objects;
    GameObject* root = CopyObjects(source, parent, map, objects, true);
    if (!name.empty()) root->SetName(std::move(name));
    std::vector<UiBehaviour*> copies;
    for (auto& [src, dst] : objects) {
        for (std::size_t i = 0; i < src->ComponentCount(); ++i) {
            auto* b = dynamic_cast<const UiBehaviour*>(src->ComponentAt(i));
            if (!b || b->IsDestroyed()) continue;
            if (UiBehaviour* c = b->CloneTo(*dst)) {
                c->SetEnabled(b->Enabled());
                copies.push_back(c);
            }
        }
    }
    // Needs a pass of its own: a component may refer to an object later in the order, such as a
    // button on the root tinting a child's graphic.
    for (UiBehaviour* c : copies)
        c->RemapClone(map);
    root->SetActive(source.ActiveSelf());
    return root;
}

} // namespace zv
