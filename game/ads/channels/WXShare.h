#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace zv {
class Button;
}

// The share button of a scene (the revive offer's share-to-revive): the offer hands it
// its action, and a press runs that action.
class WXShare : public zv::Component {
public:
    // The button, set in the scene data.
    zv::Ref<zv::Button> ShareBtn;
    // What a press runs; none until Init.
    std::function<void()> shareAction;

    // Keeps the share count and the action for the presses to come.
    void Init(int shareCount, std::function<void()> action);
    void OnClickShare();

    int ShareCount() const { return m_ShareCount; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int m_ShareCount = 0;
    zv::Subscription m_Click;
};
