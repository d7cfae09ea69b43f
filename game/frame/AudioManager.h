#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/frame/AudioSourceComponent.h"
#include "game/frame/UpdatableBase.h"

enum class UnitHitSoundType { CRIT = 0, HURT = 1, BURN = 2, DODGE = 3, CUSTOM = 4 };

// The one player of the game scene's sound effects. Requests wait in a capped queue and
// start at most one per frame on a fixed pool of sources; a source comes back to the
// pool once its clip has played out at its pitch, in game time.
class AudioManager : public UpdatableBase {
public:
    using Clip = std::shared_ptr<zv::AudioClip>;

    // One waiting request.
    struct SoundsToPlay {
        std::shared_ptr<zv::AudioClip> Clip;
        float VolumeMod = 0; // added to a volume of 1
        float PitchRand = 0; // spread of the random pitch offset around 1
        zv::Vec2 Pos;        // world position of a positioned sound
        bool Is2DSound = true;
    };

    static constexpr int MAX_SOUNDS = 32;
    static constexpr int POOLED_SOURCES = 15;
    // A wide pitch spread can draw a pitch at or below zero, which would hold a source
    // for ever; such draws play at this pitch instead.
    static constexpr float MIN_PITCH = 0.05f;

    std::vector<Clip> crit_sounds;
    std::vector<Clip> hurt_sounds;
    std::vector<Clip> player_hurt_sounds;
    std::vector<Clip> burn_sounds;
    std::vector<Clip> dodge_sounds;
    Clip BuySound;
    // The source whose settings the pooled sources copy; defaults when missing.
    zv::Ref<AudioSourceComponent> Template;

    // The stored manager while alive, else the first one in the loaded scenes (stored).
    static AudioManager* Instance();
    // Forgets the stored manager (the game scene's end), so the next scene finds its own.
    static void ClearInstance();

    // Queues a sound at a world point. Dropped without a clip, and when MAX_SOUNDS
    // requests already wait unless always_play.
    void Play(Clip clip, zv::Vec2 pos, float volume_mod, float pitch_rand, bool always_play);
    // Queues a sound with no position (plain stereo), with the same rules.
    void Play2D(Clip clip, float volume_mod, float pitch_rand, bool always_play);
    // Queues a positioned hit sound, its clip picked by kind (CUSTOM plays clip).
    void PlayUnitHitSound(UnitHitSoundType soundType, zv::Vec2 pos, float volume_mod, float pitch_rand,
                          bool always_play, Clip clip, bool is_player);
    // Plays at once on the manager's own source: not queued, not capped.
    void PlayBuyOnShot(float volume);
    void PlayClipOnShot(Clip clip, float volume);

    void OnUpdate() override;

    int WaitingSounds() const { return static_cast<int>(m_SoundsToPlay.Size()); }
    int FreeSources() const { return static_cast<int>(m_PlayersAudioSource.Size()); }
    AudioSourceComponent* OwnSource() const { return audioSource.Get(); }

protected:
    void Awake() override;
    void Start() override;

private:
    // A first-in first-out queue over a ring that only grows: steady play allocates nothing.
    template <class T> class Ring {
    public:
        std::size_t Size() const { return m_Count; }
        bool Empty() const { return m_Count == 0; }
        void Reserve(std::size_t n) {
            if (n > m_Items.size()) Grow(n);
        }
        void Push(T value) {
            if (m_Count == m_Items.size()) Grow(m_Items.empty() ? 16 : m_Items.size() * 2);
            m_Items[(m_Head + m_Count) % m_Items.size()] = std::move(value);
            ++m_Count;
        }
        T Pop() {
            T value = std::move(m_Items[m_Head]);
            m_Items[m_Head] = T{};
            m_Head = (m_Head + 1) % m_Items.size();
            --m_Count;
            return value;
        }
        void Clear() {
            while (!Empty())
                Pop();
        }

    private:
        void Grow(std::size_t n) {
            std::vector<T> items(n);
            for (std::size_t i = 0; i < m_Count; ++i)
                items[i] = std::move(m_Items[(m_Head + i) % m_Items.size()]);
            m_Items.swap(items);
            m_Head = 0;
        }
        std::vector<T> m_Items;
        std::size_t m_Head = 0;
        std::size_t m_Count = 0;
    };

    struct PooledSource {
        zv::Ref<AudioSourceComponent> Source;
        zv::Transform* CachedTransform = nullptr;
    };

    void Enqueue(SoundsToPlay sound, bool always_play);
    void ReturnSource(int slot);

    zv::Ref<AudioSourceComponent> audioSource;
    enum class EmptyList : unsigned { Crit, Hurt, PlayerHurt, Burn, Dodge };
    unsigned m_EmptyListsLogged = 0; // one bit per EmptyList
    std::array<PooledSource, POOLED_SOURCES> m_Pool{};
    Ring<int> m_PlayersAudioSource; // free slots of m_Pool, first free first
    Ring<SoundsToPlay> m_SoundsToPlay;

    static zv::Ref<AudioManager> _instance;
};
