#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AudioSourceComponent;

// Which interface sound a control plays.
enum class UISFXType { Click = 0, Close = 1, Other = 2 };

// The interface sound player: every interface sound goes through its one source, at a
// pitch of 1 give or take 0.1. The click and the close sound take the source over (a new
// click cuts off one still playing); other clips play once on top of whatever sounds.
class UISFX : public zv::Component {
public:
    std::shared_ptr<zv::AudioClip> ClickSound;
    std::shared_ptr<zv::AudioClip> CloseSound;

    // The stored player while alive, else the first one in the loaded scenes (stored).
    static UISFX* Instance();

    // Click and Close play their own sounds and ignore `clip`; Other plays `clip` (none: silence).
    void PlayrAudio(UISFXType type, std::shared_ptr<zv::AudioClip> clip);

    AudioSourceComponent* Source() const;

protected:
    void Awake() override;

private:
    zv::Ref<AudioSourceComponent> m_Source;
    static zv::Ref<UISFX> s_Instance;
};
