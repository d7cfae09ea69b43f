#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace zv {

class AudioSource;

enum class AudioBackendKind { Silent, OpenAL };

// The sound service: which backend plays, the listener, where clips are found.
// Until Init picks one, the silent backend serves.
class Audio {
public:
    // OpenAL opens `deviceName` (empty: the system default); when that fails it
    // logs a line and the silent backend serves instead. Returns what serves.
    // Sources keep their settings across a change but stop sounding.
    static AudioBackendKind Init(AudioBackendKind wanted, const std::string& deviceName = {});
    static void Shutdown();
    static AudioBackendKind Kind();
    static AudioBackend& Backend();

    // Once per frame with the unscaled frame time, as a real device keeps
    // playing while the game is paused.
    static void Update(float dt);

    // The ear, usually the game camera's position.
    static void SetListenerPosition(Vec3 position);
    static Vec3 ListenerPosition();

    // Sounds are found by content path under the one content root (Content::Root).
    // Setting it here sets that root, for every service.
    static void SetContentRoot(const std::string& root);
    static std::string ContentRoot();

private:
    friend class AudioClip;
    friend class AudioSource;
    static std::shared_ptr<AudioClip> LoadClip(std::string_view path);
    static void ClearClipCache();
    static void ForgetClip(const AudioClip& clip);
    static void Register(AudioSource* source);
    static void Unregister(AudioSource* source);
    static void DestroyVoice(int voice);
};

} // namespace zv
