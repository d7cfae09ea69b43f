/*
 * Builds box-item pickups from JSON settings and turns physics contact into calls that open or
 * close a card panel. The template callback gives the object a trigger circle and a sprite;
 * SetData then picks the card and its icon. Contact does nothing until m_TrggerEnable is set, and
 * after that IsLocalPickupArea decides whether the two callbacks run. OnUsed takes the card out of
 * the shared BoxItems list and deactivates the object.
 */
#include "game/flow/loot/PickupItem.h"

#include <algorithm>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/TriggerRelay.h"
#include "game/arena/players/PlayerController.h"
#include "game/rules/cards/PropCard.h"

namespace {

using Json = nlohmann::ordered_json;

std::string ReadString(const Json& j, const char* key, std::string fallback) {
    // A missing key and a value of the wrong type are treated alike: both give the fallback, with
    // no warning.
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

float ReadFloat(const Json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

} // namespace

zv::PrefabId PickupItem::RegisterTemplate(std::string path, const Json& settings) {
    return zv::Prefabs::Register(
        std::move(path),
        [](zv::GameObject& root, const Json& s) {
            const std::string layer = ReadString(s, "layer", "Pickup");
            const int id = zv::Physics2D::NameToLayer(layer);
            if (id < 0) zv::Log::WarningF("PickupItem: unknown layer \"{}\"", layer);
            root.SetLayer(id < 0 ? 0 : id);
            auto* circle = root.AddComponent<zv::CircleCollider2D>(ReadFloat(s, "radius", 24.0f));
            circle->SetIsTrigger(true);
            auto* sprite = root.AddComponent<zv::SpriteRenderer>();
            sprite->SetSortingLayerName(ReadString(s, "sortingLayer", "Default"));
            root.AddComponent<PickupItem>()->SpriteRenderer = sprite;
        },
        settings);
}

zv::PrefabId PickupItem::LoadTemplate(std::string_view path) {
    std::optional<Json> doc = zv::Content::LoadJson(path);
    if (!doc || !doc->is_object()) {
        zv::Log::ErrorF("PickupItem: no box-item template at {}", path);
        return {};
    }
    return RegisterTemplate(std::string(path), *doc);
}

void PickupItem::SetData(CardBase* card) {
    // The cast leaves m_Item null for another kind of card as well as for null input, but just the
    // former is logged; both clear the icon below.
    m_Item = dynamic_cast<PropCard*>(card);
    if (card && !m_Item) zv::Log::ErrorF("PickupItem: \"{}\" is no item card", card->ItemName);
    if (zv::SpriteRenderer* sprite = SpriteRenderer.Get()) {
        if (m_Item && !m_Item->IconPath.empty())
            sprite->SetSprite(m_Item->IconPath);
        else
            sprite->ClearSprite();
    }
}

void PickupItem::OnUsed() {
    if (BoxItems) {
        // The search compares pointers and erases the first match; a card that is no longer listed
        // leaves the list as it was.
        auto it = std::find(BoxItems->begin(), BoxItems->end(), m_Item);
        if (it != BoxItems->end()) BoxItems->erase(it);
    }
    Owner().SetActive(false);
}

// Compares collider addresses, so the player's other colliders do not count. An unset LocalPlayer
// hook, a player of another class or an absent area gives false.
bool PickupItem::IsLocalPickupArea(const zv::Collider2D* other) {
    const auto& local = ArenaHooks::Instance().LocalPlayer;
    const auto* player = local ? dynamic_cast<const PlayerController*>(local()) : nullptr;
    const TriggerRelay* area = player ? player->ItemPickupArea.Get() : nullptr;
    return other && area && area->Collider() == other;
}

void PickupItem::OnTriggerEnter2D(zv::Collider2D* self, zv::Collider2D* other) {
    (void)self;
    if (!m_TrggerEnable || !IsLocalPickupArea(other)) return;
    if (ShowCardInfor) ShowCardInfor(m_Item, 0, "Box", this);
}

void PickupItem::OnTriggerExit2D(zv::Collider2D* self, zv::Collider2D* other) {
    (void)self;
    if (!m_TrggerEnable || !IsLocalPickupArea(other)) return;
    if (HideCardInfor) HideCardInfor(m_Item);
}
