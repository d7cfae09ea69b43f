/*
 * Keeps one process-wide audio state: the current backend, the listener, the live sources and the
 * clips loaded by path. Sources register on construction and reach their voices through Backend(),
 * which puts a silent backend in place when there is none. Changing the backend first makes the
 * sources drop their voice ids, since an id means something only to the backend that gave it out.
 * A dying clip or source comes back here so the backend can let go of it.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <unordered_map>

#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"

namespace zv {
namespace {

// Set while the service's state exists, so clips and sources that outlive it
// at process exit do not reach into a destroyed backend.
bool g_Alive = false;

// Lets the cache be asked with a string_view: a cached load allocates nothing.
struct PathHash {
    using is_transparent = void;
    // Stored std::string keys convert to string_view here too, so a key and a look-up with the
    // same characters hash alike.
    std::size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
};

struct AudioState {
    std::unique_ptr<AudioBackend> Backend;
    AudioBackendKind Kind = AudioBackendKind::Silent;
    Vec3 Listener{};
    // Not owned: a source adds itself when constructed and takes itself out when destroyed.
    std::vector<AudioSource*> Sources;
    std::unordered_map<std::string, std::shared_ptr<AudioClip>, PathHash, std::equal_to<>> Clips;

    AudioState() { g_Alive = true; }
    ~AudioState() {
        // Clips go first, while the backend is there and g_Alive is still true: a clip that dies
        // here calls ForgetClip, which frees its device copy.
        Clips.clear();
        Backend.reset();
        g_Alive = false;
    }
};

AudioState& State() {
    static AudioState state;
    return state;
}

// Only `text` is lowered, so `suffix` must be given in lower case. The cast matters because
// std::tolower is undefined for negative char values.
bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// Content paths stay inside the content root.
bool IsContentPath(std::string_view path) {
    // Looks at whole segments between slashes: "a/../b" is refused, "a..b" passes. For "a/b" the
    // segments start at 0 and 2, then start becomes 4, past the size of 3, and the loop ends.
    if (path.empty() || path.front() == '/') return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

} // namespace

AudioBackendKind Audio::Init(AudioBackendKind wanted, const std::string& deviceName) {
    AudioState& s = State();
    for (AudioSource* source : s.Sources)
        source->DropVoices();
    // The old backend goes before a new one opens: the OpenAL destructor sets the current context
    // to null, which would cut off a context just made current.
    s.Backend.reset();
    s.Kind = AudioBackendKind::Silent;
    if (wanted == AudioBackendKind::OpenAL) {
        if (auto openal = OpenALAudioBackend::Open(deviceName)) {
            Log::InfoF("Audio: playing on \"{}\"", openal->DeviceName());
            s.Backend = std::move(openal);
            s.Kind = AudioBackendKind::OpenAL;
        } else {
            Log::WarningF("Audio: no output device \"{}\" could be opened; sounds play silently",
                          deviceName.empty() ? "default" : deviceName);
        }
    }
    if (!s.Backend) s.Backend = std::make_unique<SilentAudioBackend>();
    // A new backend knows nothing of earlier calls, so it is given the stored listener.
    s.Backend->SetListener(s.Listener);
    return s.Kind;
}

void Audio::Shutdown() {
    AudioState& s = State();
    for (AudioSource* source : s.Sources)
        source->DropVoices();
    s.Backend.reset();
    s.Kind = AudioBackendKind::Silent;
}

AudioBackendKind Audio::Kind() {
    return State().Kind;
}

// The reference holds until Init or Shutdown replaces the backend, so fetch it anew rather than
// keep it.
AudioBackend& Audio::Backend() {
    AudioState& s = State();
    if (!s.Backend) {
        s.Backend = std::make_unique<SilentAudioBackend>();
        s.Kind = AudioBackendKind::Silent;
        s.Backend->SetListener(s.Listener);
    }
    return *s.Backend;
}

void Audio::Update(float dt) {
    Backend().Update(dt);
}

void Audio::SetListenerPosition(Vec3 position) {
    AudioState& s = State();
    // Stored before the loop below, because ApplyTo reads it back through ListenerPosition().
    s.Listener = position;
    Backend().SetListener(position);
    // Part-way blends are measured from the listener, so they follow it.
    for (AudioSource* source : s.Sources) {
        if (source->m_SpatialBlend > 0 && source->m_SpatialBlend < 1) source->ApplyAll();
    }
}

Vec3 Audio::ListenerPosition() {
    return State().Listener;
}

void Audio::SetContentRoot(const std::string& root) {
    Content::SetRoot(root);
}
std::string Audio::ContentRoot() {
    return Content::Root().string();
}

std::shared_ptr<AudioClip> Audio::LoadClip(std::string_view path) {
    AudioState& s = State();
    // Dropped so that "Sounds/Hit", "Sounds/Hit.wav" and "Sounds/Hit.MP3" share one cache key. The
    // path check comes after this, so it sees what is left: ".wav" alone becomes empty and is
    // refused.
    if (EndsWithNoCase(path, ".wav") || EndsWithNoCase(path, ".mp3")) path.remove_suffix(4);
    if (!IsContentPath(path)) {
        Log::ErrorF("Audio: {} is not a path inside the content folder", path);
        return nullptr;
    }
    if (auto it = s.Clips.find(path); it != s.Clips.end()) return it->second;
    std::string key(path);

    for (const char* ext : {".wav", ".mp3"}) {
        std::filesystem::path file = Content::Root() / (key + ext);
        // With an error_code, a file system error reads as "no such file" instead of throwing.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        // An unreadable .wav is logged and the .mp3 still gets its turn. Failures are not cached,
        // so the next call looks on disk again.
        if (auto clip = AudioClip::LoadFile(file.string(), key)) {
            s.Clips.emplace(key, clip);
            return clip;
        }
        Log::ErrorF("Audio: {}{} is not a sound this game can read", key, ext);
    }
    return nullptr;
}

void Audio::ClearClipCache() {
    State().Clips.clear();
}

void Audio::ForgetClip(const AudioClip& clip) {
    if (!g_Alive) return;
    AudioState& s = State();
    // Asks s.Backend directly: Backend() would create a silent backend just to forget a clip it
    // never had.
    if (s.Backend) s.Backend->ReleaseClip(clip);
}

void Audio::Register(AudioSource* source) {
    State().Sources.push_back(source);
}

void Audio::DestroyVoice(int voice) {
    if (!g_Alive || voice < 0) return;
    AudioState& s = State();
    if (s.Backend) s.Backend->DestroyVoice(voice);
}

void Audio::Unregister(AudioSource* source) {
    if (!g_Alive) return;
    auto& list = State().Sources;
    list.erase(std::remove(list.begin(), list.end(), source), list.end());
}

} // namespace zv
