#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "game/frame/TypeName.h"

// A service that makes itself on first use and lives for the whole process. A copy
// that arrives later (with a scene) goes away without doing anything.
// T derives from SingletonBehavior<T>; its own creation work goes in OnSingletonAwake
// and its clean-up in OnSingletonDestroy, which the copy never runs.
template <class T> class SingletonBehavior : public zv::Component {
public:
    static T* Instance() { return GetInstance(); }

    // The live instance, made on a new object named after T when there is none.
    static T* GetInstance() {
        if (!_instance) {
            zv::GameObject* obj = zv::GameObject::Create(std::string(TypeName<T>()));
            obj->AddComponent<T>();
        }
        return _instance.Get();
    }

    bool IsDuplicate() const { return m_Duplicate; }

protected:
    virtual void OnSingletonAwake() {}
    virtual void OnSingletonDestroy() {}

    void Awake() final {
        if (_instance) {
            m_Duplicate = true;
            SetEnabled(false);
            Owner().SetActive(false);
            zv::GameObject::Destroy(&Owner());
            return;
        }
        _instance = static_cast<T*>(this);
        zv::DontDestroyOnLoad(&Owner());
        OnSingletonAwake();
    }
    void OnDestroy() final {
        if (!m_Duplicate) OnSingletonDestroy();
    }

private:
    bool m_Duplicate = false;
    inline static zv::Ref<T> _instance;
};
