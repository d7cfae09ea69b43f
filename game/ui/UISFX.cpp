/*
 * Plays interface sounds through one audio source on its own object, shifting the pitch a little
 * at each play. Click and Close use the configured clips and replace what is playing, while Other
 * overlays the caller's clip.
 */
#include "game/ui/UISFX.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "game/frame/AudioSourceComponent.h"

zv::Ref<UISFX> UISFX::s_Instance;

UISFX* UISFX::Instance() {
    // Searches the scene again whenever the remembered instance is gone.
    if (!s_Instance) s_Instance = zv::FindObjectOfType<UISFX>();
    return s_Instance.Get();
}

void UISFX::Awake() {
    // The first instance keeps the role; later ones still get a source.
    if (!s_Instance) s_Instance = this;
    m_Source = Owner().GetComponent<AudioSourceComponent>();
    if (!m_Source) m_Source = Owner().AddComponent<AudioSourceComponent>();
}

AudioSourceComponent* UISFX::Source() const {
    return m_Source.Get();
}

void UISFX::PlayrAudio(UISFXType type, std::shared_ptr<zv::AudioClip> clip) {
    AudioSourceComponent* source = m_Source.Get();
    if (!source) return;
    // Gives a pitch between 0.9 and 1.1.
    source->Source.SetPitch(1.0f + zv::Random::Global().Range(-0.1f, 0.1f));
    if (type == UISFXType::Other) {
        // Overlaps whatever the source is playing and leaves its clip alone.
        if (clip) source->Source.PlayOneShot(std::move(clip));
        return;
    }
    std::shared_ptr<zv::AudioClip> own = type == UISFXType::Close ? CloseSound : ClickSound;
    if (!own) return;
    source->Source.SetClip(std::move(own));
    source->Source.Play(); // restarts: the new click cuts the old one off
}
