/*
 * Carries four playback settings from one audio source to another through its getters and setters.
 */
#include "game/frame/AudioSourceComponent.h"

void AudioSourceComponent::CopySettingsFrom(const AudioSourceComponent& other) {
    Source.SetVolume(other.Source.Volume());
    Source.SetPitch(other.Source.Pitch());
    Source.SetSpatialBlend(other.Source.SpatialBlend());
    Source.SetLoop(other.Source.Loop());
}
