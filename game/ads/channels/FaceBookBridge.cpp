/*
 * Keeps its object alive across scene loads from Awake on.
 */
#include "game/ads/channels/FaceBookBridge.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

void FaceBookBridge::Awake() {
    zv::DontDestroyOnLoad(&Owner());
}
