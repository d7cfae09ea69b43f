/*
 * Queues sound requests and plays them on a fixed pool of audio sources. Play, Play2D and
 * PlayUnitHitSound all go through Enqueue, and OnUpdate later pairs the oldest request with the
 * source slot that has been free longest. A timer hands the slot back through ReturnSource once
 * the clip has run its length. Start fills the pool, so requests made before it wait in the queue.
 * One-shot sounds skip all this and play on the manager's own source.
 */
#include "game/frame/AudioManager.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Timers.h"
#include "game/frame/ExtensionsStatic.h"

zv::Ref<AudioManager> AudioManager::_instance;

namespace {
// The frame of the last search that found nothing: every hit asks for the manager, and a
// scene without one must not be searched hundreds of times a frame.
std::uint64_t s_missedFrame = UINT64_MAX;
} // namespace

// Searches at most once a frame while no manager exists; a failed search records the frame number,
// and further calls in that frame return null at once.
AudioManager* AudioManager::Instance() {
    if (!_instance && s_missedFrame != zv::Time::FrameCount()) {
        _instance = zv::FindObjectOfType<AudioManager>();
        if (!_instance) s_missedFrame = zv::Time::FrameCount();
    }
    return _instance.Get();
}

void AudioManager::ClearInstance() {
    _instance.Reset();
    // Forgetting the missed frame too lets the next call search again, even within the same frame.
    s_missedFrame = UINT64_MAX;
}

void AudioManager::Awake() {
    // A manager made after a missed search is found in the same frame.
    if (!_instance) _instance = this;
}

void AudioManager::Start() {
    audioSource = Owner().GetComponent<AudioSourceComponent>();
    if (!audioSource) audioSource = Owner().AddComponent<AudioSourceComponent>();
    audioSource->Source.SetLoop(false);

    // Twice the cap leaves room for always_play requests, which may push the queue past
    // MAX_SOUNDS.
    m_SoundsToPlay.Reserve(MAX_SOUNDS * 2);
    m_PlayersAudioSource.Reserve(POOLED_SOURCES);
    const AudioSourceComponent* templ = Template.Get();
    const std::string name = templ ? templ->Owner().Name() : std::string("AudioSource");
    for (int i = 0; i < POOLED_SOURCES; ++i) {
        zv::GameObject* obj = zv::GameObject::Create(name);
        obj->GetTransform().SetParent(&GetTransform(), false);
        auto* source = obj->AddComponent<AudioSourceComponent>();
        if (templ) source->CopySettingsFrom(*templ);
        source->Source.SetLoop(false);
        // The slot number is the index into m_Pool; the free list and the return timers carry only
        // that number.
        m_Pool[static_cast<std::size_t>(i)] = {source, &obj->GetTransform()};
        m_PlayersAudioSource.Push(i);
    }
}

void AudioManager::Enqueue(SoundsToPlay sound, bool always_play) {
    if (!sound.Clip) return;
    // With 32 requests waiting, the next ordinary one is dropped, while an always_play one still
    // joins the back of the queue.
    if (!always_play && m_SoundsToPlay.Size() >= static_cast<std::size_t>(MAX_SOUNDS)) return;
    m_SoundsToPlay.Push(std::move(sound));
}

void AudioManager::Play(Clip clip, zv::Vec2 pos, float volume_mod, float pitch_rand, bool always_play) {
    Enqueue({std::move(clip), volume_mod, pitch_rand, pos, false}, always_play);
}

void AudioManager::Play2D(Clip clip, float volume_mod, float pitch_rand, bool always_play) {
    Enqueue({std::move(clip), volume_mod, pitch_rand, {0, 0}, true}, always_play);
}

void AudioManager::PlayUnitHitSound(UnitHitSoundType soundType, zv::Vec2 pos, float volume_mod,
                                    float pitch_rand, bool always_play, Clip clip, bool is_player) {
    // Hits come many a frame: a list left empty says so once, then its hits stay silent.
    const auto pick = [this](const std::vector<Clip>& list, EmptyList which, const char* name) -> Clip {
        if (!list.empty()) return ExtensionsStatic::GetRandomElementList(list);
        const auto bit = 1u << static_cast<unsigned>(which);
        // Each list owns one bit, so an empty crit list does not silence the message for an empty
        // burn list.
        if (!(m_EmptyListsLogged & bit)) {
            m_EmptyListsLogged |= bit;
            zv::Log::ErrorF("AudioManager: {} is empty; those hits play no sound", name);
        }
        return {};
    };
    Clip picked;
    switch (soundType) {
    case UnitHitSoundType::CRIT:
        picked = pick(crit_sounds, EmptyList::Crit, "crit_sounds");
        break;
    case UnitHitSoundType::HURT:
        picked = is_player ? pick(player_hurt_sounds, EmptyList::PlayerHurt, "player_hurt_sounds")
                           : pick(hurt_sounds, EmptyList::Hurt, "hurt_sounds");
        break;
    case UnitHitSoundType::BURN:
        picked = pick(burn_sounds, EmptyList::Burn, "burn_sounds");
        break;
    case UnitHitSoundType::DODGE:
        picked = pick(dodge_sounds, EmptyList::Dodge, "dodge_sounds");
        break;
    case UnitHitSoundType::CUSTOM:
        picked = std::move(clip);
        break;
    }
    // An empty pick, or a CUSTOM hit without a clip, ends here quietly because Enqueue drops
    // requests that have no clip.
    Play(std::move(picked), pos, volume_mod, pitch_rand, always_play);
}

void AudioManager::PlayBuyOnShot(float volume) {
    PlayClipOnShot(BuySound, volume);
}

void AudioManager::PlayClipOnShot(Clip clip, float volume) {
    if (!clip || !audioSource) return;
    audioSource->Source.PlayOneShot(std::move(clip), volume);
}

void AudioManager::OnUpdate() {
    // Pop does not check for an empty ring, so both must hold something first. When all sources
    // are busy, the request stays queued for a later frame.
    if (m_SoundsToPlay.Empty() || m_PlayersAudioSource.Empty()) return;
    SoundsToPlay sound = m_SoundsToPlay.Pop();
    const int slot = m_PlayersAudioSource.Pop();
    PooledSource& pooled = m_Pool[static_cast<std::size_t>(slot)];
    AudioSourceComponent* source = pooled.Source.Get();
    if (!source) return; // destroyed with the scene; the slot stays out of the pool

    zv::AudioSource& s = source->Source;
    if (sound.Is2DSound) {
        // The blend is set on each play because the slot's previous sound may have been of the
        // other kind.
        s.SetSpatialBlend(0);
    } else {
        s.SetSpatialBlend(1);
        const zv::Vec3 at{sound.Pos.x, sound.Pos.y, 0};
        pooled.CachedTransform->SetPosition(at);
        s.SetPosition(at);
    }
    // A PitchRand of 0.1 gives a pitch between 0.9 and 1.1; a drawn offset of -1.5 would give -0.5
    // and is raised to 0.05.
    const float pitch =
        std::max(MIN_PITCH, 1.0f + zv::Random::Global().Range(-sound.PitchRand, sound.PitchRand));
    s.SetClip(sound.Clip);
    s.SetVolume(1.0f + sound.VolumeMod);
    s.SetPitch(pitch);
    s.Play();

    // Game time, so a source stays busy while the game stands still.
    zv::Timers::Instance().After(
        sound.Clip->Length() / pitch, [this, slot] { ReturnSource(slot); },
        static_cast<const zv::Component*>(this));
}

void AudioManager::ReturnSource(int slot) {
    m_PlayersAudioSource.Push(slot);
}
