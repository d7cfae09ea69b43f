/*
 * Decides what a unit drops, moves the resulting pickups and credits whoever takes them. SpawnLoot
 * rolls for drops and fetches pickups from a pool, or makes new ones from PickTemplate, which
 * LoadSettings must have set; Append then puts them in the gold or the consumable list.
 * UpdatePickups ticks both lists, and a pickup's OnPickup event leads back to OnLootPickedUp,
 * which unlists it, returns it to its pool and pays out. ListIndex ties a pickup to its place in a
 * list and must follow it on each move.
 */
#include "game/flow/loot/WaveLoot.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/Unit.h"
#include "game/arena/effects/EffectPoolManager.h"
#include "game/arena/monsters/Boss.h"
#include "game/arena/players/PlayerController.h"
#include "game/flow/loot/PickupLoot.h"
#include "game/frame/EventHelper.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/cards/PropCard.h"
#include "game/rules/effects/StatEffect.h"
#include "game/rules/effects/StatWithMaxEffect.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/records/UnitStats.h"
#include "game/rules/run/RunData.h"

namespace {

bool IsLive() {
    return ServerGameConfig::Instance()->mGameMode == ServerGameConfig::GameMode::Live;
}

int Key(EffectKey key) {
    const RunData* run = RunData::Instance();
    return run ? run->Effects.GetInt(key) : 0;
}

// Effect values are whole percentages: 25 becomes 0.25, and with no run the result is 0.
float Percent(EffectKey key) {
    return static_cast<float>(Key(key)) * 0.01f;
}

zv::Vec3 PositionOf(const Unit* unit) {
    return unit->Owner().GetTransform().Position();
}

} // namespace

// ---- settings ----

bool WaveLoot::LoadSettings(std::string_view path) {
    // A missing entry clears ok but loading goes on, so a false result can still leave the other
    // sprites and the template set.
    bool ok = true;
    std::optional<nlohmann::ordered_json> doc = zv::Content::LoadJson(path);
    if (!doc || !doc->is_object()) {
        zv::Log::ErrorF("WaveLoot: no loot settings at {}", path);
        ok = false;
    } else {
        auto text = [&](const char* key) {
            auto it = doc->find(key);
            if (it != doc->end() && it->is_string()) return it->get<std::string>();
            zv::Log::WarningF("WaveLoot: {} has no \"{}\"", path, key);
            ok = false;
            return std::string();
        };
        GoldSprites.clear();
        if (auto it = doc->find("GoldSprites"); it != doc->end() && it->is_array())
            for (const auto& s : *it)
                if (s.is_string()) GoldSprites.push_back(s.get<std::string>());
        if (GoldSprites.empty()) {
            zv::Log::WarningF("WaveLoot: {} lists no \"GoldSprites\"", path);
            ok = false;
        }
        ConsumableSprite = text("ConsumableSprite");
        DiamondSprite = text("DiamondSprite");
        FruitSprite = text("FruitSprite");
    }
    const ItemService* items = ItemService::Instance();
    if (!items) return false;
    BoxSprite = items->BoxSprite;
    LegendaryBoxSprite = items->LegendaryBoxSprite;
    // Looking for a registered template first avoids loading and registering it again when the
    // settings are reloaded.
    PickTemplate = zv::Prefabs::Find(items->PickTemplate);
    if (!PickTemplate) PickTemplate = PickupLoot::LoadTemplate(items->PickTemplate);
    return ok && PickTemplate;
}

// ---- the pools ----

void WaveLoot::Pool::Push(PickupLoot* loot) {
    // This also covers the ring before first use: size and count are both 0, and it grows to at
    // least 16 slots before the modulo below could divide by zero.
    if (m_Count == m_Ring.size()) {
        // Full: unroll the ring into a larger one, oldest first.
        std::vector<zv::Ref<PickupLoot>> grown;
        grown.reserve(std::max<std::size_t>(16, m_Ring.size() * 2));
        // With m_Head at 5 in a full ring of 16, slots 5 to 15 are copied first and then 0 to 4,
        // so the order is kept and the head can restart at 0.
        for (std::size_t i = 0; i < m_Count; ++i)
            grown.push_back(m_Ring[(m_Head + i) % m_Ring.size()]);
        grown.resize(grown.capacity());
        m_Ring = std::move(grown);
        m_Head = 0;
    }
    m_Ring[(m_Head + m_Count) % m_Ring.size()] = loot;
    ++m_Count;
}

PickupLoot* WaveLoot::Pool::Pop() {
    // Hands out the pickup that has waited longest. References whose object is gone are dropped on
    // the way, so null means the pool is empty and the caller has to make a new one.
    while (m_Count > 0) {
        zv::Ref<PickupLoot>& slot = m_Ring[m_Head];
        PickupLoot* loot = slot.Get();
        slot.Reset();
        m_Head = (m_Head + 1) % m_Ring.size();
        --m_Count;
        if (loot) return loot;
    }
    return nullptr;
}

void WaveLoot::Pool::Clear() {
    for (auto& slot : m_Ring)
        slot.Reset();
    m_Head = 0;
    m_Count = 0;
}

// ---- lists ----

WaveLoot::WaveLoot() {
    m_Golds.reserve(256);
    m_Consumables.reserve(256);
}

WaveLoot::~WaveLoot() = default;

// A pickup has one ListIndex, so it must not be in two lists at once or be appended twice.
void WaveLoot::Append(std::vector<zv::Ref<PickupLoot>>& list, PickupLoot* loot) {
    loot->ListIndex = list.size();
    list.emplace_back(loot);
}

bool WaveLoot::Remove(std::vector<zv::Ref<PickupLoot>>& list, PickupLoot* loot) {
    const std::size_t i = loot->ListIndex;
    // NOT_LISTED is the largest size_t and fails the bounds test; an index left from another list
    // fails the identity test. The false result lets the pickup handlers ignore a pickup they do
    // not hold.
    if (i >= list.size() || list[i].Get() != loot) return false;
    // Order does not matter to the backward walk: the entry moved into i was ticked already.
    if (i + 1 != list.size()) {
        // Filling the gap with the last entry keeps removal constant-time. Removing index 1 of 4
        // moves entry 3 to 1, and its ListIndex must change with it or its own removal would fail.
        list[i] = list.back();
        if (PickupLoot* moved = list[i].Get()) moved->ListIndex = i;
    }
    list.pop_back();
    loot->ListIndex = PickupLoot::NOT_LISTED;
    return true;
}

void WaveLoot::Tick(std::vector<zv::Ref<PickupLoot>>& list) {
    for (std::size_t i = list.size(); i-- > 0;) {
        // If an update shortens the list by more than its own entry, the next indices can lie past
        // the end and are skipped.
        if (i >= list.size()) continue;
        if (PickupLoot* loot = list[i].Get()) {
            loot->OnUpdate();
            continue;
        }
        // A pickup whose object went with its scene: drop its entry.
        if (i + 1 != list.size()) {
            list[i] = list.back();
            if (PickupLoot* moved = list[i].Get()) moved->ListIndex = i;
        }
        list.pop_back();
    }
}

void WaveLoot::UpdatePickups() {
    Tick(m_Consumables);
    Tick(m_Golds);
}

// Drops the references without destroying the objects. A pickup that survives this keeps its old
// ListIndex, but Remove finds no matching entry and refuses it.
void WaveLoot::ClearCache() {
    m_GoldPickPool.Clear();
    m_ConsumablePickPool.Clear();
    m_Golds.clear();
    m_Consumables.clear();
    m_Made = 0;
}

// ---- taking a pickup ----

PickupLoot* WaveLoot::Make(zv::Scene* scene) {
    zv::GameObject* obj = zv::Prefabs::Instantiate(PickTemplate);
    if (!obj) return nullptr;
    auto* loot = obj->GetComponent<PickupLoot>();
    if (!loot) {
        zv::GameObject::Destroy(obj);
        return nullptr;
    }
    if (scene && zv::SceneManager::IsLoaded(scene)) zv::SceneManager::MoveGameObjectToScene(obj, scene);
    ++m_Made;
    return loot;
}

PickupLoot* WaveLoot::TakeGold() {
    if (PickupLoot* pooled = m_GoldPickPool.Pop()) return pooled;
    PickupLoot* loot = Make(ItemScene.Get());
    if (!loot) return nullptr;
    loot->PickupType = PickupType::Gold;
    // Listeners are added when the coin is made, not when it is reused, so a pooled coin does not
    // pay twice. They capture this, so the coin must not raise the event after this object is
    // gone.
    loot->OnPickup.Add([this](PickupLoot* p) { OnLootPickedUp(p); });
    loot->OnPickup.Add([](PickupLoot* p) {
        if (EffectPoolManager* fx = EffectPoolManager::Instance()) {
            const zv::Vec3 at = p->CachedTransform().Position();
            fx->OnGoldPickedUp({at.x, at.y});
        }
    });
    return loot;
}

// The pool mixes food, boxes and diamonds, so a caller must set the type, sprite, rotation and
// ToBeProcessedAtEndOfWave on what it gets.
PickupLoot* WaveLoot::TakeConsumable() {
    if (PickupLoot* pooled = m_ConsumablePickPool.Pop()) return pooled;
    PickupLoot* loot = Make(ConsumableScene.Get());
    if (!loot) return nullptr;
    loot->OnPickup.Add([this](PickupLoot* p) { OnLootPickedUp(p); });
    return loot;
}

void WaveLoot::SetSprite(PickupLoot& loot, const std::string& path) {
    zv::SpriteRenderer* sprite = loot.spriteRenderer.Get();
    if (!sprite) return;
    if (path.empty())
        sprite->ClearSprite();
    else
        sprite->SetSprite(path);
}

zv::Vec3 WaveLoot::PushBackPoint(zv::Vec3 from, int minDist, int maxDist) {
    zv::Random& r = zv::Random::Global();
    const zv::Vec2 dir = r.InsideUnitCircle();
    const float dist = static_cast<float>(r.Range(minDist, maxDist));
    // The offset is dist times the length of dir, so a dir shorter than 1 can end nearer than
    // minDist. The depth stays that of from.
    return from + zv::Vec3{dir.x * dist, dir.y * dist, 0};
}

// ---- drops ----

float WaveLoot::GoldDropChance(EntityType entityType) {
    float c = Percent(EffectKey::gold_drops);
    if (entityType == EntityType::ENEMY) c += Percent(EffectKey::enemy_gold_drops);
    if (IsLive()) c *= 3;
    const int w = RunData::GameWave;
    const float d = Percent(EffectKey::diff_gold_drops);
    // From wave 4 the chance falls with the wave number but not below 0.25. With c at 1, d at 0
    // and wave 10 within the normal waves, it is 1 - 10 * 0.015 = 0.85; past the last normal wave
    // the rate is 0.025, and wave 20 gives 0.5.
    if (w >= 4) {
        const float r = w <= RunData::NumberofWaves ? 0.015f : 0.025f;
        c = std::max(0.25f, c * (1 - static_cast<float>(w) * r + d));
    } else {
        c = c * (1 + d);
    }
    return c;
}

int WaveLoot::GoldCount(int coins, EntityType entityType) {
    // The bonus is converted to a whole number before it multiplies: 3 coins with a converted
    // bonus of 1 make 6, and 18 in Live mode.
    int n = coins;
    if (entityType == EntityType::ENEMY) {
        if (Key(EffectKey::enemy_gold_drops) >= 2)
            n = n + n * ExtensionsStatic::FloatToInt(Percent(EffectKey::enemy_gold_drops));
    } else if (entityType == EntityType::NEUTRAL) {
        n = n + n * ExtensionsStatic::FloatToInt(Percent(EffectKey::neutral_gold_drops));
    }
    if (IsLive()) n = 3 * n;
    return n;
}

void WaveLoot::SpawnLoot(Unit* unit, EntityType entityType, Unit* Killer) {
    if (!unit || !unit->CanDropLoot || !unit->Stats) return;
    if (IsLive() && ArenaHooks::IsAIPlayer(Killer)) return;
    // Consumables are rolled before and apart from gold, so a failed gold roll below does not
    // cancel them.
    if (unit->Stats->can_drop_consumables) SpawnConsumables(unit);

    if (entityType == EntityType::ENEMY) {
        float threshold = GoldDropChance(entityType);
        // Halved after the 0.25 floor, so a horde wave can go down to 0.125.
        if (IsHordeWave) threshold *= 0.5f;
        if (zv::Random::Global().Value() > threshold) return;
    }

    // Checked once per kill, so a drop of several coins can carry the list past the cap.
    if (m_Golds.size() <= MAX_GOLDS) {
        SpawnGold(unit, entityType);
        return;
    }
    // Past the cap a kill grows a coin already lying there instead of making new ones.
    const int coins = unit->Stats->CoinsDropped;
    const int pick = zv::Random::Global().Range(0, static_cast<int>(m_Golds.size()));
    PickupLoot* coin = m_Golds[static_cast<std::size_t>(pick)].Get();
    if (!coin) return;
    // The added value is the raw CoinsDropped, without GoldCount's bonuses. A kill worth 4 also
    // widens the coin by 0.2 on each axis until SpawnGold resets the scale on reuse.
    coin->Value += coins;
    zv::Transform& t = coin->CachedTransform();
    const float grow = static_cast<float>(coins) * 0.05f;
    t.SetLocalScale(t.LocalScale() + zv::Vec3{grow, grow, grow});
}

void WaveLoot::SpawnConsumables(Unit* unit) {
    const RunData* run = RunData::Instance();
    const UnitStats& stats = *unit->Stats;
    const float luck = 1 + (run ? run->GetAllStat(EffectKey::stat_luck) : 0.0f) * 0.01f;
    float drop = luck * stats.BaseDropChance;
    if (RunData::GameWave >= RunData::NumberofWaves && run) drop = drop / (1 + 3 * run->GetEndLessFactor(-1));

    SpawnDiamond(unit, drop);

    zv::Random& r = zv::Random::Global();
    if (!(r.Value() <= drop || stats.always_drop_consumables)) return;

    PickupLoot* loot = TakeConsumable();
    if (!loot) return;
    // A box gets less likely as m_ItemsSpawnedThisWave rises: with luck at 1.5, ItemDropChance at
    // 0.2 and 2 items counted, it is 0.3 / 3 = 0.1. A unit with always_drop_consumables and a
    // chance of at least 1 skips the division.
    const float boxChance =
        stats.always_drop_consumables && stats.ItemDropChance >= 1
            ? 1.0f
            : luck * stats.ItemDropChance / static_cast<float>(m_ItemsSpawnedThisWave + 1);
    if (r.Value() <= boxChance) {
        if (dynamic_cast<const Boss*>(unit)) {
            loot->PickupType = PickupType::LegendaryBox;
            SetSprite(*loot, LegendaryBoxSprite);
        } else {
            loot->PickupType = PickupType::Box;
            SetSprite(*loot, BoxSprite);
        }
        // Despite its name, the flag is read as soon as the box is taken, when
        // OnConsumablePickedup turns it into a card.
        loot->ToBeProcessedAtEndOfWave = true;
    } else {
        loot->PickupType = PickupType::Food;
        SetSprite(*loot, ConsumableSprite);
        loot->ToBeProcessedAtEndOfWave = false;
    }
    zv::Transform& t = loot->CachedTransform();
    const zv::Vec3 at = PositionOf(unit);
    t.SetPosition(at);
    // A pooled consumable may have been a turned diamond.
    t.SetLocalRotationZ(0);
    loot->PushBackDestination = PushBackPoint(at, 50, 120);
    loot->InitData();
    Append(m_Consumables, loot);
}

void WaveLoot::SpawnDiamond(Unit* unit, float drop_chance) {
    if (RunData::GameWave >= DIAMOND_WAVES) return;
    zv::Random& r = zv::Random::Global();
    if (r.Value() > drop_chance) return;
    PickupLoot* loot = TakeConsumable();
    if (!loot) return;
    loot->PickupType = PickupType::Diamond;
    SetSprite(*loot, DiamondSprite);
    loot->ToBeProcessedAtEndOfWave = false;
    zv::Transform& t = loot->CachedTransform();
    const zv::Vec3 at = PositionOf(unit);
    t.SetPosition(at);
    t.SetLocalRotationZ(static_cast<float>(r.Range(-180, 180)));
    loot->PushBackDestination = PushBackPoint(at, 50, 120);
    loot->InitData();
    Append(m_Consumables, loot);
}

void WaveLoot::SpawnGold(Unit* unit, EntityType entityType) {
    const int n = GoldCount(unit->Stats->CoinsDropped, entityType);
    RunData* run = RunData::Instance();
    zv::Random& r = zv::Random::Global();
    const zv::Vec3 at = PositionOf(unit);
    const float instant = Percent(EffectKey::instant_gold_attracting);
    for (int i = 0; i < n; ++i) {
        PickupLoot* coin = TakeGold();
        if (!coin) return;
        // Must come before the value and the attraction are set, because it resets both.
        coin->InitData();
        zv::Transform& t = coin->CachedTransform();
        t.SetLocalScale({1, 1, 1});
        // Materials left lying in an earlier wave double new coins one by one.
        if (run && run->BonusGold >= 1) {
            const int before = coin->Value;
            // Value is 1 at this point, so min gives 1, the coin is worth 2 and 1 is drawn from
            // the bonus.
            coin->Value = coin->Value + std::min(coin->Value, run->BonusGold);
            t.SetLocalScale({1.25f, 1.25f, 1});
            run->RemoveBonusGold(before);
        }
        t.SetPosition(at);
        t.SetLocalRotationZ(static_cast<float>(r.Range(-180, 180)));
        if (!GoldSprites.empty()) SetSprite(*coin, ExtensionsStatic::GetRandomElementList(GoldSprites));
        coin->PushBackDestination = PushBackPoint(at, 50, 120);
        Append(m_Golds, coin);
        if (r.Value() < instant)
            if (PlayerController* player = Player.Get())
                coin->SetConsumablesAttractedBy(&player->Owner().GetTransform());
    }
}

void WaveLoot::OnStructureWantedToSpawnFruit(zv::Vec2 pos) {
    PickupLoot* loot = TakeConsumable();
    if (!loot) return;
    loot->PickupType = PickupType::Food;
    SetSprite(*loot, FruitSprite.empty() ? ConsumableSprite : FruitSprite);
    loot->ToBeProcessedAtEndOfWave = false;
    zv::Transform& t = loot->CachedTransform();
    const zv::Vec3 at{pos.x, pos.y, 0};
    t.SetPosition(at);
    t.SetLocalRotationZ(0);
    loot->PushBackDestination = PushBackPoint(at, 100, 150);
    loot->InitData();
    Append(m_Consumables, loot);
}

// ---- pickups ----

bool WaveLoot::TakenByAI(const PickupLoot* pickup) {
    return ArenaHooks::IsAIPlayer(pickup->TakenBy());
}

void WaveLoot::OnLootPickedUp(PickupLoot* pickup) {
    switch (pickup->PickupType) {
    case PickupType::Food:
    case PickupType::Box:
    case PickupType::LegendaryBox:
        OnConsumablePickedup(pickup);
        break;
    case PickupType::Diamond:
        OnDiamondPickedUp(pickup);
        break;
    case PickupType::Gold:
        OnGoldPickedup(pickup);
        break;
    default:
        break;
    }
}

void WaveLoot::OnDiamondPickedUp(PickupLoot* pickup) {
    if (!Remove(m_Consumables, pickup)) return;
    m_ConsumablePickPool.Push(pickup);
    if (TakenByAI(pickup)) return;
    if (UpdateRewardSlider) UpdateRewardSlider(1);
}

void WaveLoot::OnGoldPickedup(PickupLoot* gold) {
    if (!Remove(m_Golds, gold)) return;
    // Push just stores a reference, so Value and the taker can still be read below; InitData
    // resets them on reuse.
    m_GoldPickPool.Push(gold);
    // AI players keep no gold from coins, and nothing of theirs reaches the local player.
    if (TakenByAI(gold)) return;

    RunData* run = RunData::Instance();
    if (!run) return;
    zv::Random& r = zv::Random::Global();
    int v = gold->Value;
    if (r.Value() < Percent(EffectKey::chance_double_gold)) v = 2 * v;
    if (r.Value() < Percent(EffectKey::heal_when_pickup_gold)) EventHelper::DispatchOnHealingEffect(1);

    if (auto* player = dynamic_cast<PlayerController*>(gold->TakenBy())) {
        player->HandleStatDamages(EffectKey::dmg_when_pickup_gold_from_luck);
        run->AddGold(v);
        run->AddXP(v);
    } else {
        // A coin that reached the HUD by itself: it boosts the coins of later waves.
        run->AddBonusGold(v);
    }
}

void WaveLoot::OnConsumablePickedup(PickupLoot* pickup) {
    if (!Remove(m_Consumables, pickup)) return;
    m_ConsumablePickPool.Push(pickup);
    // An AI player is healed by what it takes (the pickup does that) and keeps nothing else.
    if (TakenByAI(pickup)) return;

    RunData* run = RunData::Instance();
    if (!run) return;
    const int g = run->Effects.GetInt(EffectKey::item_box_gold);
    const bool box = pickup->PickupType == PickupType::Box || pickup->PickupType == PickupType::LegendaryBox;
    if (g >= 1 && box) run->AddGold(g);

    if (pickup->ToBeProcessedAtEndOfWave && BoxItems)
        if (ItemService* items = ItemService::Instance())
            if (auto* card =
                    dynamic_cast<PropCard*>(items->ProcessItemBox(RunData::GameWave, pickup->PickupType)))
                BoxItems->push_back(card);

    PlayerController* player = Player.Get();
    auto* list = run->Effects.GetList<StatEffect>(EffectKey::consumable_stats_while_max);
    // OnPickup runs before the pickup's own heal, so food that fills the last health does not
    // count as taken at full health.
    if (list && !list->empty() && player && player->CurrentStats.health >= player->MaxStats.health) {
        for (StatEffect* effect : *list) {
            auto* capped = dynamic_cast<StatWithMaxEffect*>(effect);
            // A capped effect stops once its tally in this run reaches MaxValue: with steps of 2
            // and a maximum of 10, the sixth pickup from 0 adds nothing.
            if (capped && capped->CurValue(*run) >= capped->MaxValue) continue;
            run->AddState(effect->Key, effect->value);
            if (capped) capped->SetCurValue(*run, capped->CurValue(*run) + effect->value);
        }
    }

    if (!Cleaningup) {
        const zv::Vec3 at = pickup->CachedTransform().Position();
        run->HandleExplosion(EffectKey::explode_on_consumable, {at.x, at.y});
    }
}
