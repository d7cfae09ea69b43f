/*
 * Gives arena objects their basic life cycle: created once, then revived by Init at each spawn.
 */
#include "game/arena/Entity.h"

#include "engine/core/GameObject.h"

void Entity::Awake() {
    InitSuccess = true;
    CachedTransform = &GetTransform();
}

void Entity::Init() {
    IsDead = false;
    Owner().SetActive(true);
}

void Entity::DeathAniamtionFinished() {
    Owner().SetActive(false);
}

void Entity::Die(Unit* Killer, zv::Vec2 knockback_vector, bool isClearUp) {
    (void)Killer;
    (void)knockback_vector;
    (void)isClearUp;
    // The object stays active until DeathAniamtionFinished switches it off.
    IsDead = true;
}
