#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

// An audio source carried by a game object: the engine's player of one clip. Whoever
// plays it keeps its position in step with the object.
class AudioSourceComponent : public zv::Component {
public:
    zv::AudioSource Source;

    // Takes over the template's volume, pitch, spatial blend and loop flag (not its clip).
    void CopySettingsFrom(const AudioSourceComponent& other);
};
