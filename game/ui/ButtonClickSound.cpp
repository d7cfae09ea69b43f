/*
 * Adds a click handler to the Button on the same object at start and removes it on destroy,
 * fetching the sound player anew at each click.
 */
#include "game/ui/ButtonClickSound.h"

#include "engine/core/GameObject.h"

void ButtonClickSound::Start() {
    m_Button = Owner().GetComponent<zv::Button>();
    if (zv::Button* button = m_Button.Get())
        m_Click = button->OnClick.Add([this] {
            if (UISFX* sfx = UISFX::Instance()) sfx->PlayrAudio(iSFXType, nullptr);
        });
}

void ButtonClickSound::OnDestroy() {
    if (zv::Button* button = m_Button.Get()) button->OnClick.Remove(m_Click);
}
