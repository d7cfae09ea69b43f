#include "game/frame/DontDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

zv::Ref<DontDestroy> DontDestroy::Instance;

void DontDestroy::Awake() {
    if (DontDestroy* first = Instance.Get(); first && first != this) {
        // Inactive at once, so nothing on the copy or under it starts before it goes.
        SetEnabled(false);
        Owner().SetActive(false);
        zv::GameObject::Destroy(&Owner());
        return;
    }
    Instance = this;
    zv::DontDestroyOnLoad(&Owner());
}
