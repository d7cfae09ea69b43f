/*
 * Keeps one rest-phase character per type and turns a type into a live character on request. Start
 * makes both kinds in advance, ShowNPC falls back on CreateNPC for one that is gone, and HideNPC
 * looks only in m_NPCs. A reference in that list reads as empty once its object is destroyed, so
 * Find reports it as missing and CreateNPC replaces it.
 */
#include "game/flow/npc/NPCManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "game/rules/items/ItemService.h"

namespace {

zv::Ref<NPCManager> s_Instance;

} // namespace

NPCManager* NPCManager::Instance() {
    if (NPCManager* m = s_Instance.Get()) return m;
    if (NPCManager* found = zv::FindObjectOfType<NPCManager>()) s_Instance = found;
    return s_Instance.Get();
}

void NPCManager::Awake() {
    // The first manager to wake takes the role and a later one leaves it alone; OnDestroy clears
    // it only for its holder.
    if (!s_Instance) s_Instance = this;
}

void NPCManager::Start() {
    CreateNPC(NPCType::ShopNPC);
    CreateNPC(NPCType::LevelNPC);
}

void NPCManager::OnDestroy() {
    if (s_Instance.Get() == this) s_Instance.Reset();
}

NPCBase* NPCManager::Find(NPCType type) const {
    for (const auto& [t, npc] : m_NPCs)
        if (t == type) return npc.Get();
    return nullptr;
}

NPCBase* NPCManager::CreateNPC(NPCType type) {
    if (NPCBase* made = Find(type)) return made;
    const ItemService* items = ItemService::Instance();
    std::string path;
    if (items && type == NPCType::ShopNPC) path = items->ShopNPC;
    if (items && type == NPCType::LevelNPC) path = items->LevelNPC;
    // The path stays empty for NPCType::None or without an ItemService, and then nothing is made.
    if (path.empty()) return nullptr;
    if (!NPCBase::EnsureTemplate(path)) return nullptr;
    zv::GameObject* obj = zv::Prefabs::Instantiate(path, &GetTransform());
    NPCBase* npc = obj ? obj->GetComponent<NPCBase>() : nullptr;
    if (!npc) {
        zv::Log::ErrorF("NPCManager: the template \"{}\" makes no rest-phase character", path);
        // An object without the component could never be found through m_NPCs, so it is removed at
        // once.
        if (obj) zv::GameObject::Destroy(obj);
        return nullptr;
    }
    // A destroyed keeper's entry gives way to the new one.
    for (auto it = m_NPCs.begin(); it != m_NPCs.end(); ++it)
        if (it->first == type) {
            m_NPCs.erase(it);
            break;
        }
    m_NPCs.emplace_back(type, npc);
    return npc;
}

void NPCManager::ShowNPC(NPCType type, std::function<void()> showCallBack) {
    if (NPCBase* npc = CreateNPC(type)) npc->Show(std::move(showCallBack));
}

void NPCManager::HideNPC(NPCType type, std::function<void()> hideCallBack) {
    if (NPCBase* npc = Find(type)) npc->Hide(std::move(hideCallBack));
}
