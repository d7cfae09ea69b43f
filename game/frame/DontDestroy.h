#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Keeps its root object alive across scene loads: the persistent root of the process.
// A copy that arrives with a scene loaded again destroys itself and does nothing else.
class DontDestroy : public zv::Component {
public:
    static zv::Ref<DontDestroy> Instance;

protected:
    void Awake() override;
};
