#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// A scene service that registers itself when created and stays reachable until it is
// destroyed; the first to register wins. A second one while the first lives goes away
// without doing anything. T derives from SingletonComponent<T>; its own creation and
// clean-up work go in OnSingletonAwake / OnSingletonDestroy.
template <class T> class SingletonComponent : public zv::Component {
public:
    // The registered instance, or nullptr; never searches or creates.
    static T* Instance() { return instance.Get(); }

    bool IsDuplicate() const { return m_Duplicate; }

protected:
    virtual void OnSingletonAwake() {}
    virtual void OnSingletonDestroy() {}

    void Awake() final {
        if (instance) {
            // Out of play at once (inactive, so it cannot be found or started), gone at
            // the end of the frame: destroying an object under its own construction
            // would pull it from under the code that is building it.
            m_Duplicate = true;
            SetEnabled(false);
            Owner().SetActive(false);
            zv::GameObject::Destroy(&Owner());
            return;
        }
        instance = static_cast<T*>(this);
        OnSingletonAwake();
    }
    void OnDestroy() final {
        if (m_Duplicate) return;
        if (instance.Get() == this) instance.Reset();
        OnSingletonDestroy();
    }

private:
    bool m_Duplicate = false;
    inline static zv::Ref<T> instance;
};
