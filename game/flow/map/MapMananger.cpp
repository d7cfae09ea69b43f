/*
 * Builds a map from its JSON document and runs the safe circle of Live mode. Create registers
 * BuildMap under the map's path and instantiates it; BuildMap makes the floor, border, circle and
 * portal and fills the component's fields, which Awake then reads to record the circle's full size
 * and outline. SetMapSize scales the whole map and puts the circle back to full size, and
 * SetLiveModeCircleSize shrinks it from there. The circle's picture follows its transform, while
 * its collider is given new points by Reshape. Trigger events and direct tests both end in each
 * player's SetIsInMoveArea flag.
 */
#include "game/flow/map/MapMananger.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/PolygonGeometry.h"
#include "engine/render/SpriteRenderer.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/SpawnZone.h"
#include "game/arena/TriggerRelay.h"
#include "game/arena/players/PlayerController.h"
#include "game/flow/map/EnterNextLevel.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"

namespace {

using Json = nlohmann::ordered_json;

zv::Ref<MapMananger> s_Instance;

bool IsLive() {
    return ServerGameConfig::Instance()->mGameMode == ServerGameConfig::GameMode::Live;
}

// A missing key and a value of the wrong type both give the fallback, without a log line.
float Num(const Json& j, std::string_view key, float fallback) {
    const auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

std::string Text(const Json& j, std::string_view key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// [[x, y], ...]; entries that are no pair of numbers are skipped with a log line.
std::vector<zv::Vec2> Points(const Json& list, std::string_view where) {
    std::vector<zv::Vec2> out;
    if (!list.is_array()) return out;
    // A skipped entry moves the later ones up, so an index in the result can differ from the one
    // in the document.
    for (const Json& p : list) {
        if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
            out.push_back({p[0].get<float>(), p[1].get<float>()});
        else
            zv::Log::WarningF("{}: a point that is no [x, y]", where);
    }
    return out;
}

std::vector<zv::Vec2> Points(const Json& j, std::string_view key, std::string_view where) {
    const auto it = j.find(key);
    return it == j.end() ? std::vector<zv::Vec2>{} : Points(*it, where);
}

// An unnamed layer is 0 in silence, an unknown one is 0 with a warning, so the caller can pass the
// result straight to SetLayer.
int Layer(const Json& j, std::string_view where) {
    const std::string name = Text(j, "layer");
    if (name.empty()) return 0;
    const int layer = zv::Physics2D::NameToLayer(name);
    if (layer < 0) zv::Log::WarningF("{}: unknown layer \"{}\"", where, name);
    return std::max(layer, 0);
}

// The place is in the parent's frame, so what is built here moves and scales with the map's root.
zv::GameObject* Child(zv::Transform& parent, std::string name, zv::Vec2 at) {
    zv::GameObject* obj = zv::GameObject::Create(std::move(name));
    obj->GetTransform().SetParent(&parent, false);
    obj->GetTransform().SetLocalPosition({at.x, at.y, 0});
    return obj;
}

// An empty path leaves a renderer without a picture and logs nothing. Callers check SpriteSize
// before they divide by it.
zv::SpriteRenderer* Picture(zv::GameObject& obj, const std::string& sprite, float pixelsPerUnit, int order,
                            std::string_view where) {
    auto* renderer = obj.AddComponent<zv::SpriteRenderer>();
    renderer->SetSortingLayerName("Background");
    renderer->SetSortingOrder(order);
    renderer->SetPixelsPerUnit(pixelsPerUnit);
    if (!sprite.empty() && !renderer->SetSprite(sprite))
        zv::Log::ErrorF("{}: the picture {} is missing", where, sprite);
    return renderer;
}

// The floor: one tile repeated over the map's extent.
zv::SpriteRenderer* BuildFloor(zv::Transform& root, const Json& floor, std::string_view where) {
    const std::string sprite = Text(floor, "sprite");
    const float tile = std::max(Num(floor, "tileSize", 512), 1.0f);
    // Keeps the extent between half a tile and 64 tiles, so a side has from 1 to 128 tiles
    // whatever the document says.
    const float extent = std::clamp(Num(floor, "extent", 1500), tile * 0.5f, tile * 64);
    zv::GameObject* holder = Child(root, "Floor", {});
    zv::SpriteRenderer* first = nullptr;
    // The grid is centred on the root and rounded up to whole tiles. With the defaults, 2 * 1500 /
    // 512 is 5.86, so n is 6, the first centre lies at -1280 and the floor reaches 1536 each way.
    const int n = static_cast<int>(std::ceil(2 * extent / tile));
    const float start = -0.5f * tile * static_cast<float>(n - 1);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            zv::GameObject* obj =
                Child(holder->GetTransform(), "Tile",
                      {start + tile * static_cast<float>(x), start + tile * static_cast<float>(y)});
            zv::SpriteRenderer* r = Picture(*obj, sprite, 1, 0, where);
            // The picture stretched to the tile, a unit wider, so no seam shows between tiles.
            if (const zv::Vec2 size = r->SpriteSize(); size.x > 0) r->SetPixelsPerUnit(size.x / (tile + 1));
            if (!first) first = r;
            // A named picture that did not load ends the floor at its first tile, so the error is
            // logged once and not for each tile.
            if (!sprite.empty() && !r->Image()) return first;
        }
    return first;
}

// The arena's border, a bar along each edge of the outline with a post at each corner. The
// bars are walls (on the border's "layer", "Wall" unless it names another): players and
// monsters cannot walk off the arena, while shots fly over them.
void BuildBorder(zv::Transform& root, const std::vector<zv::Vec2>& outline, const Json& border,
                 std::string_view where) {
    if (outline.size() < 2) return;
    const std::string bar = Text(border, "sprite");
    const std::string post = Text(border, "post");
    const float width = std::max(Num(border, "width", 24), 1.0f);
    // Only a border without a "layer" falls back to "Wall"; a layer that is named but unknown
    // becomes 0 through Layer.
    const int wall =
        border.contains("layer") ? Layer(border, where) : std::max(zv::Physics2D::NameToLayer("Wall"), 0);
    zv::GameObject* holder = Child(root, "Border", {});
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const zv::Vec2 a = outline[i];
        // The modulo closes the outline: with four points the last bar runs from point 3 back to
        // point 0.
        const zv::Vec2 b = outline[(i + 1) % outline.size()];
        const zv::Vec2 d = b - a;
        const float length = d.Length();
        // Two equal points in a row give no bar, and the division by length below needs this. The
        // post is not lost, since the edge that starts at the same point draws it.
        if (length <= 0) continue;
        zv::GameObject* edge = Child(holder->GetTransform(), "Edge", (a + b) * 0.5f);
        edge->SetLayer(wall);
        zv::SpriteRenderer* r = Picture(*edge, bar, 1, 1, where);
        // The wall runs a bar's width past each corner, so that no gap opens where two meet.
        zv::Vec2 solid{length + width, width};
        // The collider's size is given before scaling, so the extra width is divided back out. For
        // a 100 by 10 picture, a length of 400 and a width of 24, the scale is 4 by 2.4 and solid
        // is 106 by 10, which comes out as 424 by 24. Without a picture the scale stays 1 and
        // solid is already right.
        if (const zv::Vec2 size = r->SpriteSize(); size.x > 0 && size.y > 0) {
            edge->GetTransform().SetLocalScale({length / size.x, width / size.y, 1});
            solid = {size.x * (length + width) / length, size.y};
        }
        edge->GetTransform().SetLocalRotationZ(std::atan2(d.y, d.x) * zv::RAD2DEG);
        // Added after the scale and the rotation, because a collider keeps the size it was made
        // at.
        edge->AddComponent<zv::BoxCollider2D>(solid);
        if (post.empty()) continue;
        zv::GameObject* corner = Child(holder->GetTransform(), "Post", a);
        zv::SpriteRenderer* p = Picture(*corner, post, 1, 2, where);
        // The post is 1.6 bars wide, 38.4 for a width of 24; one factor serves both axes, so the
        // picture keeps its proportions.
        if (const zv::Vec2 size = p->SpriteSize(); size.x > 0)
            corner->GetTransform().SetLocalScale({width * 1.6f / size.x, width * 1.6f / size.x, 1});
    }
}

void BuildCircle(MapMananger& map, zv::Transform& root, const Json& circle, const Json& bounds,
                 std::string_view where) {
    std::vector<zv::Vec2> outline = Points(circle, "points", where);
    // A refused outline leaves the map's circle fields empty, and the methods below check for
    // that.
    if (outline.size() < 3) {
        zv::Log::ErrorF("{}: the safe circle needs at least three points", where);
        return;
    }
    zv::GameObject* obj = Child(root, "LiveModeCircle", {});
    obj->SetLayer(Layer(circle, where));
    const float sx = Num(circle, "scaleX", 1), sy = Num(circle, "scaleY", 1);
    // Set before the collider is made; Awake later reads this scale as the circle's full size.
    obj->GetTransform().SetLocalScale({sx, sy, 1});
    auto* collider = obj->AddComponent<zv::PolygonCollider2D>(outline);
    collider->SetIsTrigger(true);
    map.LiveModeCircleCollider2D = collider;
    map.LiveModeTriggerRelay = obj->AddComponent<TriggerRelay>();
    map.LiveModeCircle = obj;
    if (const std::string ring = Text(circle, "sprite"); !ring.empty()) {
        // The ring's picture spans the outline's widest reach.
        float reach = 0;
        // Measured from the circle's own origin, not from the middle of the points. A reach of 500
        // with a picture 2000 wide gives 2 pixels per unit, a ring 1000 across.
        for (zv::Vec2 p : outline)
            reach = std::max(reach, p.Length());
        zv::GameObject* look = Child(obj->GetTransform(), "Ring", {});
        zv::SpriteRenderer* r = Picture(*look, ring, 1, 3, where);
        if (const zv::Vec2 size = r->SpriteSize(); size.x > 0 && reach > 0)
            r->SetPixelsPerUnit(size.x / (2 * reach));
    }
    const std::vector<zv::Vec2> marks = Points(bounds, where);
    if (marks.size() != map.LiveModeCirclePos.size())
        zv::Log::ErrorF("{}: {} bound markers of the safe circle, 4 wanted", where, marks.size());
    // All four markers are made even when the list is short, the missing ones at the circle's
    // origin. As children of the circle they close in when it shrinks, and the random spawn box
    // with them.
    for (std::size_t i = 0; i < map.LiveModeCirclePos.size(); ++i)
        map.LiveModeCirclePos[i] = &Child(obj->GetTransform(), fmt::format("LiveModeCirclePos{}", i),
                                          i < marks.size() ? marks[i] : zv::Vec2{})
                                        ->GetTransform();
    // Off until a Live wave turns it on.
    obj->SetActive(false);
}

void BuildPortal(MapMananger& map, zv::Transform& root, const Json& portal, std::string_view where) {
    zv::GameObject* obj = Child(root, "EnterNextLevel", {Num(portal, "x", 0), Num(portal, "y", 0)});
    obj->SetLayer(Layer(portal, where));
    obj->AddComponent<zv::CircleCollider2D>(Num(portal, "radius", 70))->SetIsTrigger(true);
    auto* relay = obj->AddComponent<TriggerRelay>();
    zv::GameObject* bones = Child(obj->GetTransform(), "BoneContainer", {});
    auto* enter = obj->AddComponent<EnterNextLevel>();
    enter->BoneContainer = bones;
    // EnterNextLevel::Awake adds its listeners to this relay, so it has to be set before the
    // portal wakes.
    enter->TriggerRelay = relay;
    enter->GoButtonSprite = Text(portal, "goButton");
    map.EnterNextLevel = enter;
}

void BuildMap(zv::GameObject& root, const Json& doc, const std::string& where) {
    if (!doc.is_object()) {
        zv::Log::ErrorF("{}: the map is not an object", where);
        return;
    }
    zv::Transform& t = root.GetTransform();
    auto* map = root.AddComponent<MapMananger>();
    auto* zone = root.AddComponent<SpawnZone>();
    // The outline is loaded before the border is built, because the bars follow the zone's points.
    if (auto entry = doc.find("SpawnZone"); entry != doc.end()) zone->LoadOutline(*entry, where);
    if (auto floor = doc.find("Floor"); floor != doc.end() && floor->is_object())
        map->background = BuildFloor(t, *floor, where);
    if (auto border = doc.find("Border"); border != doc.end() && border->is_object())
        BuildBorder(t, zone->Points(), *border, where);
    const auto bounds = doc.find("LiveModeCirclePos");
    // Without markers in the document a null value is passed on; Points reads it as an empty list,
    // so the circle is still built and the wrong count is logged.
    if (auto circle = doc.find("LiveModeCircle"); circle != doc.end() && circle->is_object())
        BuildCircle(*map, t, *circle, bounds != doc.end() ? *bounds : Json(), where);
    if (auto portal = doc.find("EnterNextLevel"); portal != doc.end() && portal->is_object())
        BuildPortal(*map, t, *portal, where);
}

} // namespace

MapMananger* MapMananger::Instance() {
    // The kept map answers first; the search serves calls made before a map's Awake, and its find
    // is kept for the next call.
    if (MapMananger* m = s_Instance.Get()) return m;
    if (MapMananger* found = zv::FindObjectOfType<MapMananger>()) s_Instance = found;
    return s_Instance.Get();
}

// Zero, negative and non-finite scales become 1, so the 1 / MapScale used below has a usable
// divisor. SpawnZone is given the same value to keep the two in step.
void MapMananger::PublishMapScale(float scale) {
    MapScale = std::isfinite(scale) && scale > 0 ? scale : 1.0f;
    SpawnZone::SetMapScale(MapScale);
}

MapMananger* MapMananger::Create(zv::Transform* parent, const nlohmann::ordered_json& doc,
                                 std::string_view where) {
    if (!doc.is_object()) {
        zv::Log::ErrorF("MapMananger: the map \"{}\" is not an object", where);
        return nullptr;
    }
    // The builder keeps its own copy of the path, since the view may not outlive this call while
    // the registration does.
    const std::string path(where);
    zv::Prefabs::Register(
        path, [path](zv::GameObject& root, const Json& s) { BuildMap(root, s, path); }, doc);
    zv::GameObject* obj = zv::Prefabs::Instantiate(path, parent);
    MapMananger* map = obj ? obj->GetComponent<MapMananger>() : nullptr;
    if (obj) obj->SetName("Map");
    return map;
}

void MapMananger::Awake() {
    // A map that wakes while another is still kept does not take its place.
    if (!s_Instance) s_Instance = this;
    InstallHooks();
    if (::EnterNextLevel* portal = EnterNextLevel.Get()) m_PortalAt = portal->GetTransform().LocalPosition();
    if (LiveModeCircle) {
        const zv::Vec3 s = LiveModeCircle->GetTransform().LocalScale();
        LiveModeCircleSize = {s.x, s.y};
        // The collider was built at full size, so the scale it is shaped for and the scale its
        // points belong to start out equal.
        m_ShapedFor = m_BuiltFor = LiveModeCircleSize;
    }
    // The outline as authored, kept apart because Reshape overwrites the collider's points.
    if (zv::PolygonCollider2D* collider = LiveModeCircleCollider2D.Get()) m_CirclePoints = collider->Points();
    if (::TriggerRelay* relay = LiveModeTriggerRelay.Get()) {
        zv::Ref<MapMananger> self(this);
        m_EnterToken = relay->AddTriggerEnterListener([self](zv::Collider2D* other) {
            if (MapMananger* m = self.Get()) m->OnPlayerEntered(other);
        });
        m_ExitToken = relay->AddTriggerExitListener([self](zv::Collider2D* other) {
            if (MapMananger* m = self.Get()) m->OnPlayerExited(other);
        });
    }
}

void MapMananger::OnDestroy() {
    // A map that is not the kept one leaves the scale and the hooks as they stand.
    if (s_Instance.Get() != this) return;
    s_Instance.Reset();
    // The next map starts at its own size: a run resumed in its rest phase has no wave entry
    // to scale it, and must not inherit the last Live run's scale.
    PublishMapScale(1);
    ArenaHooks& hooks = ArenaHooks::Instance();
    hooks.IsInLiveModeCircleArea = nullptr;
    hooks.GetRandPosInLiveModeCircleArea = nullptr;
}

// The hooks can be called after the map is gone: every point then counts as inside, and the random
// place is the origin. A map that is there but has no circle answers false instead.
void MapMananger::InstallHooks() {
    ArenaHooks& hooks = ArenaHooks::Instance();
    zv::Ref<MapMananger> self(this);
    hooks.IsInLiveModeCircleArea = [self](zv::Vec2 point) {
        const MapMananger* m = self.Get();
        return !m || m->IsInLiveModeCircleArea(point);
    };
    hooks.GetRandPosInLiveModeCircleArea = [self] {
        const MapMananger* m = self.Get();
        return m ? m->GetRandPosInLiveModeCircleArea() : zv::Vec2{};
    };
}

void MapMananger::SetMapSize(float size) {
    PublishMapScale(size);
    GetTransform().SetLocalScale({MapScale, MapScale, 1});
    // The portal keeps its size and its place by the keepers on a map of any scale.
    if (::EnterNextLevel* portal = EnterNextLevel.Get()) {
        // The inverse scale cancels the root's. At a map scale of 2 the portal gets 0.5, and a
        // place of 100 becomes 50 in the map's frame, which is 100 again in the arena.
        portal->GetTransform().SetLocalScale({1 / MapScale, 1 / MapScale, 1});
        portal->GetTransform().SetLocalPosition(m_PortalAt * (1 / MapScale));
    }
    if (LiveModeCircle)
        LiveModeCircle->GetTransform().SetLocalScale({LiveModeCircleSize.x, LiveModeCircleSize.y, 1});
    // Has to run before the next line, which reads the active state it sets.
    RandomSpawnMap();
    const bool live = LiveModeCircle && LiveModeCircle->ActiveSelf();
    if (zv::PolygonCollider2D* collider = LiveModeCircleCollider2D.Get(); collider && live) {
        // Shaped anew at the map's scale: a collider keeps the size it was made at.
        collider->SetEnabled(false);
        if (!m_CirclePoints.empty()) collider->SetPoints(m_CirclePoints);
        collider->SetEnabled(true);
        // Later shrinking is measured from this new full shape.
        m_ShapedFor = m_BuiltFor = LiveModeCircleSize;
    }
    // Sets the flag outright instead of waiting for a trigger event. Outside Live mode everyone is
    // inside; in Live mode the test reads the circle's transform, so it must follow the scaling
    // above.
    for (const auto& info : PlayerManager::Instance()->players)
        if (info && info->PlayerController) {
            PlayerController* player = info->PlayerController;
            player->SetIsInMoveArea(!live || IsInLiveModeCircleArea(player->GetTransform().Position().XY()));
        }
}

// A percent of 1 is the full size and 0 is the size the circle would have on a map of scale 1;
// values beyond that are not clamped. With a map scale of 2 and a full size of 1, least is 0.5,
// and a percent of 0.5 gives a local scale of 0.75, or 1.5 in the arena. At a map scale of 1 both
// ends are equal and the circle does not shrink.
void MapMananger::SetLiveModeCircleSize(float percent) {
    if (!LiveModeCircle) return;
    const zv::Vec2 s = LiveModeCircleSize;
    const zv::Vec2 least = s * (1 / MapScale);
    const zv::Vec2 scale = least + (s - least) * percent;
    LiveModeCircle->GetTransform().SetLocalScale({scale.x, scale.y, 1});
    Reshape(scale);
}

// Gives the collider new points only when the scale has moved by more than CIRCLE_RESHAPE_STEP of
// its last shape on either axis, so small steps cost nothing. In between, the picture runs
// slightly ahead of the collider.
void MapMananger::Reshape(zv::Vec2 scale) {
    zv::PolygonCollider2D* collider = LiveModeCircleCollider2D.Get();
    // A zero in m_BuiltFor would be divided by below.
    if (!collider || m_CirclePoints.empty() || m_BuiltFor.x == 0 || m_BuiltFor.y == 0) return;
    const float dx = std::abs(scale.x - m_ShapedFor.x), dy = std::abs(scale.y - m_ShapedFor.y);
    // The exact full size is applied however small the step, so a reset does not leave the
    // collider a little short.
    const bool full = scale.x == m_BuiltFor.x && scale.y == m_BuiltFor.y;
    if (!full && dx <= CIRCLE_RESHAPE_STEP * std::abs(m_ShapedFor.x) &&
        dy <= CIRCLE_RESHAPE_STEP * std::abs(m_ShapedFor.y))
        return;
    // The collider was made at the full size: its points carry the part of it left.
    m_Reshaped.resize(m_CirclePoints.size());
    // Built for 2 and now at 1.5, k is 0.75 and a point at x 100 moves to 75. The factor is
    // applied to the authored points and not to the last shape, so rounding does not add up.
    const zv::Vec2 k{scale.x / m_BuiltFor.x, scale.y / m_BuiltFor.y};
    for (std::size_t i = 0; i < m_CirclePoints.size(); ++i)
        m_Reshaped[i] = {m_CirclePoints[i].x * k.x, m_CirclePoints[i].y * k.y};
    collider->SetPoints(m_Reshaped);
    m_ShapedFor = scale;
}

// Uses the transform and not the collider, so the answer follows each change of size at once, even
// one that Reshape has skipped. Without a circle or an outline no point is inside.
bool MapMananger::IsInLiveModeCircleArea(zv::Vec2 pos) const {
    if (!LiveModeCircle || m_CirclePoints.empty()) return false;
    // In the circle's own frame the test needs no copy of the outline.
    const zv::Vec3 local = LiveModeCircle->GetTransform().InverseTransformPoint({pos.x, pos.y, 0});
    return zv::PolygonGeometry::Contains(m_CirclePoints, local.XY());
}

// Markers 0 and 1 bound x, markers 2 and 3 bound y, in either order. Their world positions are
// read at each call, so the box follows the circle's current size. The point is drawn from this
// box and not tested against the outline, so the markers decide where it can fall.
zv::Vec2 MapMananger::GetRandPosInLiveModeCircleArea() const {
    const auto world = [this](std::size_t i) {
        return LiveModeCirclePos[i] ? LiveModeCirclePos[i]->Position().XY() : zv::Vec2{};
    };
    const zv::Vec2 a = world(0), b = world(1), c = world(2), d = world(3);
    zv::Random& random = zv::Random::Global();
    const float x = random.Range(std::min(a.x, b.x), std::max(a.x, b.x));
    const float y = random.Range(std::min(c.y, d.y), std::max(c.y, d.y));
    return {x, y};
}

void MapMananger::OnPlayerEntered(zv::Collider2D* collision) {
    if (!collision) return;
    // A player's own body: its hurt box and pickup areas sit on children.
    if (auto* player = collision->Owner().GetComponent<PlayerController>(); player && !player->IsDead)
        player->SetIsInMoveArea(true);
}

// Unlike entering, leaving has no test for death: a dead player's flag is cleared too.
void MapMananger::OnPlayerExited(zv::Collider2D* collision) {
    if (!collision) return;
    if (auto* player = collision->Owner().GetComponent<PlayerController>()) player->SetIsInMoveArea(false);
}

// Moves and spawns nothing: it turns the circle on in Live mode and off in the others.
void MapMananger::RandomSpawnMap() {
    if (LiveModeCircle) LiveModeCircle->SetActive(IsLive());
}

// Brings back the full size, in the picture and in the collider, and counts every player as inside
// wherever they stand. Whether the circle is active is left unchanged.
void MapMananger::ResetLiveModeCircle() {
    if (LiveModeCircle) {
        LiveModeCircle->GetTransform().SetLocalScale({LiveModeCircleSize.x, LiveModeCircleSize.y, 1});
        Reshape(LiveModeCircleSize);
    }
    for (const auto& info : PlayerManager::Instance()->players)
        if (info && info->PlayerController) info->PlayerController->SetIsInMoveArea(true);
}
