#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/UiBehaviour.h"

namespace zv {
class Component;
class GameObject;
class Image;
class Text;
class UiShadow;
} // namespace zv
namespace STORE {
class PassItemData;
}

// One reward cell of the pass ladder. The cell's parts are its children: "Icon" (first), "Lock"
// (second: the overlay that dissolves once the level is reached), "Limit", "Slider" (the
// progress bar of a free cell) and "Level"; the cell's own image carries the drop shadow.
class PassItem : public zv::UiBehaviour {
public:
    static constexpr int ARMATURE_SCALE = 20;

    zv::Ref<zv::Image> Icon;
    zv::Ref<zv::UiShadow> ShadowEffect;
    zv::Ref<zv::GameObject> Lock;
    zv::Ref<zv::GameObject> Limit;
    zv::Ref<zv::Image> SliderImage;
    zv::Ref<zv::Text> Level;

    // Finds the parts among the cell's children.
    void Bind();
    // Shows the cell for the reward of level index + 1; a level below lockLevel that is
    // reached has been claimed, so its lock goes.
    void IninData(STORE::PassItemData* passItem, int index, int lockLevel);

    STORE::PassItemData* ItemData() const { return m_ItemData; }
    zv::Component* Armature() const { return m_Armature.Get(); }

private:
    STORE::PassItemData* m_ItemData = nullptr;
    zv::Ref<zv::Component> m_Armature;
};
