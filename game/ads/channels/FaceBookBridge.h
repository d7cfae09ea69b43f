#pragma once
#include "engine/core/Component.h"

// The Facebook builds' bridge object; elsewhere it only outlives the scene loads.
class FaceBookBridge : public zv::Component {
protected:
    void Awake() override;
};
