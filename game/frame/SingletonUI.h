#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"

// A scene service found in the loaded scenes on first use, and found again once the
// one it found is gone (after a scene change).
template <class T> class SingletonUI : public zv::Component {
public:
    // The stored instance while alive, else the first active T in the loaded scenes
    // (stored), or nullptr. The search walks every object: it runs only when missing.
    static T* Instance() {
        if (!instance) instance = zv::FindObjectOfType<T>();
        return instance.Get();
    }

private:
    inline static zv::Ref<T> instance;
};
