#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AudioSourceComponent;

// Which interface sound a control plays.
enum class UISFXType { Click = 0, Close = 1, Other = 2 };

// The interface sound player: plays the menus' click and close sounds, and any other
// clip once, on its own source.
class UISFX : public zv::Component {
public:
    std::shared_ptr<zv::AudioClip> ClickSound;
    std::shared_ptr<zv::AudioClip> CloseSound;

    // The stored player while alive, else the first one in the loaded scenes (stored).
    static UISFX* Instance();

    // Plays at a pitch of 1 give or take 0.1: Click and Close their own sounds, Other `clip`.
    void PlayrAudio(UISFXType type, std::shared_ptr<zv::AudioClip> clip);

    AudioSourceComponent* Source() const;

protected:
    void Awake() override;

private:
    zv::Ref<AudioSourceComponent> m_Source;
    static zv::Ref<UISFX> s_Instance;
};
