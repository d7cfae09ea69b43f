#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/UiBehaviour.h"

namespace zv {
class Component;
class GameObject;
class Image;
class Text;
} // namespace zv
namespace STORE {
class PassItemData;
}

// One track's part of the pass popup: the reward's icon (or the character), name and text.
// Its parts are its children "Icon", "Role", "Name" and "Infor".
class PassItemInfor : public zv::UiBehaviour {
public:
    zv::Ref<zv::Image> Icon;
    zv::Ref<zv::GameObject> RoleConationer;
    zv::Ref<zv::Text> Name;
    zv::Ref<zv::Text> Infor;

    void Bind();
    void SetShowData(STORE::PassItemData* data);

    zv::Component* Armature() const { return m_Armature.Get(); }

private:
    // Made once, the first time a character is shown.
    zv::Ref<zv::Component> m_Armature;
};
