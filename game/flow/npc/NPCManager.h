#pragma once
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/flow/npc/NPCBase.h"
#include "game/flow/npc/NPCType.h"

// The game scene's rest-phase characters: made once per scene from the item database's two
// templates (parked out of sight), shown when a rest phase opens and hidden when the player
// leaves for the next wave.
class NPCManager : public zv::Component {
public:
    // The keepers' arrival animation.
    static constexpr std::string_view NPCSTART = "Npc_Start";

    // The scene's manager, else the first one a scene search finds.
    static NPCManager* Instance();

    // Makes the keeper of that type from its template, under the manager; a type made
    // already gives the one there is. None for NPCType::None or a missing template.
    NPCBase* CreateNPC(NPCType type);
    // The keeper drops in (made now when missing); the callback runs at once.
    void ShowNPC(NPCType type, std::function<void()> showCallBack = {});
    // Parks the keeper; a type never made does nothing, and its callback is not called.
    void HideNPC(NPCType type, std::function<void()> hideCallBack = {});
    // The keeper of that type as the class that goes with it, or none.
    template <class T> T* GetNPC(NPCType type) const { return dynamic_cast<T*>(Find(type)); }
    NPCBase* Find(NPCType type) const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // In the order made; a keeper destroyed since reads as missing.
    std::vector<std::pair<NPCType, zv::Ref<NPCBase>>> m_NPCs;
};
