/*
 * Links the button to the action last given to Init: Start subscribes, OnDestroy unsubscribes. A
 * press before Init does nothing.
 */
#include "game/ads/channels/WXShare.h"

#include <utility>

#include "engine/ui/widgets/Button.h"

void WXShare::Start() {
    if (zv::Button* button = ShareBtn.Get()) {
        zv::Ref<WXShare> self(this);
        // The handler holds a Ref and checks it, so a late press cannot reach a destroyed
        // component.
        m_Click = button->OnClick.Add([self] {
            if (WXShare* share = self.Get()) share->OnClickShare();
        });
    }
}

void WXShare::OnDestroy() {
    if (zv::Button* button = ShareBtn.Get()) button->OnClick.Remove(m_Click);
}

void WXShare::Init(int shareCount, std::function<void()> action) {
    m_ShareCount = shareCount;
    shareAction = std::move(action);
}

void WXShare::OnClickShare() {
    if (shareAction) shareAction();
}
