#pragma once
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/widgets/Text.h"

namespace zv {
class ArmatureComponent;
class GameObject;
class Text;
} // namespace zv
class UserInfo;

// What a player slot is set up with.
struct UIPlayerItemSettings {
    int Index = 0;
    // Carries the slot's character armature (an empty element: the armature takes its scale).
    zv::Ref<zv::GameObject> HeadIcon;
    zv::Ref<zv::Text> ItemName;
    zv::Ref<zv::Text> PlayerName;
    zv::Ref<zv::GameObject> Ready;

    bool operator==(const UIPlayerItemSettings&) const = default;
};

// One player slot of the ready room: the participant's character (armature and name with
// its best tier) and nickname, and a ready mark. Slot 0 is the local player.
class UIPlayerItem : public zv::UiBehaviour, public UIPlayerItemSettings {
public:
    static constexpr int ARMATURE_SCALE = 13;
    // The name slot 0 shows for the local player.
    static constexpr std::string_view LOCAL_NAME_KEY = "Txt_ReadyRoom_You";

    zv::Ref<zv::ArmatureComponent> m_Armature;

    void Init(const UserInfo& info);
    void SetReady();
    bool IsReady() const;

    UiBehaviour* CloneTo(zv::GameObject& dst) const override;
    bool SameSettings(const zv::UiBehaviour& other) const override;
    void RemapClone(const zv::UiCloneMap& map) override;

protected:
    void CopySettings(const zv::UiBehaviour& from) override;
};
