#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "engine/ui/UiBehaviour.h"

namespace zv {
class CanvasGroup;
class Image;
class Text;
} // namespace zv
class CardBase;
// What UIItemBase is set up with.
struct UIItemBaseSettings {
    int ScaleFactor = 13;
    zv::Ref<zv::Image> Icon;
    zv::Ref<zv::GameObject> LockSprite;
    zv::Ref<zv::CanvasGroup> CanvasGroup;
    zv::Ref<zv::Text> CountText;
    zv::Ref<zv::Text> LevelUpText;
    // Shown while the pointer is over the slot; optional.
    zv::Ref<zv::GameObject> HoverMark;

    bool operator==(const UIItemBaseSettings&) const = default;
};

// The one widget that shows a card in a slot: its tier frame, its icon (for a character a
// small animated armature in its place), its upgrade level and a lock mark. A click runs the
// owner's action, then plays the click sound. A card set before the first frame is drawn at
// that frame, so an owner may fill many slots in one frame; later changes redraw at once.
class UIItemBase : public zv::UiBehaviour, public UIItemBaseSettings {
public:
    using ClickCall = std::function<void(UIItemBase*)>;

    // The armature every character slot shows, its body picked by the card's ID.
    static constexpr const char* CHARACTER_ARMATURE = "Character_001";

    zv::Component* SkeletonAnimation() const { return m_Skeleton.Get(); }
    CardBase* propertyBase() const { return m_Card; }
    void SetPropertyBase(CardBase* card) { m_Card = card; }
    // The widget's own image: the tier frame.
    zv::Image* BackImage() const { return m_BackImage.Get(); }

    // A copy of the slot under parent (the template's settings and children, its active
    // flag too); nullptr when the copy holds no slot. Every list of card slots makes its slots this way.
    static UIItemBase* MakeSlot(const UIItemBase& slotTemplate, zv::GameObject& parent);
    // A click action that calls owner's method while the owner lives, and nothing after.
    template <class T> static ClickCall CallOn(T* owner, void (T::*fn)(UIItemBase*)) {
        return [ref = zv::Ref<T>(owner), fn](UIItemBase* clicked) {
            if (T* o = ref.Get()) (o->*fn)(clicked);
        };
    }

    // Shows the widget with the card and the click action (none: the click only sounds).
    void ItemSetData(CardBase* property, ClickCall call);
    void InitData(CardBase* card);
    // The frame of tier index level (clamped into the frame set).
    void SetBackImage(int level);
    void SetLevelUp();
    void SetLockState();
    // On: a random animation of the armature's own; off: "Idle". Nothing without an armature.
    void OnToggleValueChange(bool value);

    unsigned EventMask() const override {
        return zv::UiOnPointerClick | zv::UiOnPointerEnter | zv::UiOnPointerExit;
    }
    void OnPointerClick(zv::PointerEventData& data) override;
    void OnPointerEnter(zv::PointerEventData& data) override;
    void OnPointerExit(zv::PointerEventData& data) override;

    UiBehaviour* CloneTo(zv::GameObject& dst) const override;
    bool SameSettings(const zv::UiBehaviour& other) const override;
    void RemapClone(const zv::UiCloneMap& map) override;

protected:
    void CopySettings(const zv::UiBehaviour& from) override;
    void Awake() override;
    void Start() override;

private:
    CardBase* m_Card = nullptr;
    ClickCall m_OnClickCallBack;
    zv::Ref<zv::Image> m_BackImage;
    zv::Ref<zv::Component> m_Skeleton;
    bool m_Started = false;
};
