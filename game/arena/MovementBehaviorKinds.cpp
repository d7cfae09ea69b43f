/*
 * Turns one JSON entry into a movement component on the given object: the "kind" string picks the
 * class, and the rest of the entry fills that component's public fields. The Init of several
 * behaviours draws its working values from these fields (m_ActualTargetRange from TargetRange, for
 * one), so Init has to run after Add, or the authored numbers have no effect on the draw.
 */
#include "game/arena/MovementBehaviorKinds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/arena/FollowPlayerMovementBehavior.h"
#include "game/arena/FollowRandPosAroundPlayerMovementBehavior.h"
#include "game/arena/PatrolEdgesOfMapMovementBehavior.h"
#include "game/arena/StayInRangeFromPlayerMovementBehavior.h"
#include "game/arena/TargetRandPosAroundPlayerMovementBehavior.h"
#include "game/arena/TargetRandPosMovementBehavior.h"
#include "game/arena/UnitTemplate.h"

MovementBehavior* MovementBehaviorKinds::Add(zv::GameObject& obj, const nlohmann::ordered_json& e,
                                             std::string_view where) {
    const std::string kind = UnitTemplate::Read<std::string>(e, "kind", "", where);
    // The field serves as both fallback and destination, so a key left out writes the class's own
    // initial value back. An entry with only "TargetRange": 350 sets that field to 350 and leaves
    // TargetRangeRandomization at 100.
    auto readInt = [&](const char* key, int& field) {
        field = UnitTemplate::Read<int>(e, key, field, where);
    };
    if (kind == "MovementBehavior") return obj.AddComponent<MovementBehavior>();
    if (kind == "FollowPlayerMovementBehavior") return obj.AddComponent<FollowPlayerMovementBehavior>();
    if (kind == "FollowRandPosAroundPlayerMovementBehavior") {
        auto* b = obj.AddComponent<FollowRandPosAroundPlayerMovementBehavior>();
        readInt("RangeAroundPlayer", b->RangeAroundPlayer);
        readInt("RangeRandomization", b->RangeRandomization);
        b->AllowWithin = UnitTemplate::Read<bool>(e, "AllowWithin", b->AllowWithin, where);
        return b;
    }
    if (kind == "StayInRangeFromPlayerMovementBehavior") {
        auto* b = obj.AddComponent<StayInRangeFromPlayerMovementBehavior>();
        readInt("TargetRange", b->TargetRange);
        readInt("TargetRangeRandomization", b->TargetRangeRandomization);
        return b;
    }
    if (kind == "TargetRandPosAroundPlayerMovementBehavior") {
        auto* b = obj.AddComponent<TargetRandPosAroundPlayerMovementBehavior>();
        readInt("RangeAroundPlayer", b->RangeAroundPlayer);
        readInt("RangeRandomization", b->RangeRandomization);
        return b;
    }
    if (kind == "TargetRandPosMovementBehavior") return obj.AddComponent<TargetRandPosMovementBehavior>();
    if (kind == "PatrolEdgesOfMapMovementBehavior") {
        auto* b = obj.AddComponent<PatrolEdgesOfMapMovementBehavior>();
        readInt("EdgeDistance", b->EdgeDistance);
        readInt("EdgeRandomization", b->EdgeRandomization);
        readInt("DetectionRange", b->DetectionRange);
        readInt("MaxTargetDistance", b->MaxTargetDistance);
        return b;
    }
    // Nothing has been added to obj when this point is reached, so the caller has to cope with
    // null and with an object that gained no movement component.
    zv::Log::ErrorF("{}: no movement behaviour \"{}\"", where, kind);
    return nullptr;
}
