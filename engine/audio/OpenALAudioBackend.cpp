/*
 * Plays voices as OpenAL sources and clips as OpenAL buffers. A voice id is an index into
 * m_Voices, and a slot whose Source is 0 is free. Play uploads a clip once and attaches its buffer
 * to the source; the buffer then stays until ReleaseClip or the destructor. Playback state and
 * position are asked of OpenAL each time rather than tracked here.
 */
#include "engine/audio/OpenALAudioBackend.h"

#include <algorithm>

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/core/Log.h"

namespace zv {

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::Open(const std::string& deviceName) {
    ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    // Each failure undoes the steps before it. The backend object is made only once device and
    // context both exist, so the destructor can rely on them.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    std::unique_ptr<OpenALAudioBackend> backend(new OpenALAudioBackend());
    backend->m_Device = device;
    backend->m_Context = context;
    // Asked of the device, so the log shows a real name even when the default was requested.
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    backend->m_DeviceName = name ? name : "";
    // At the default rolloff a voice 400 units away plays at 200 / 400 = half gain; within 200
    // units it gets no louder.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return backend;
}

// The order matters: OpenAL will not delete a buffer still attached to a source, both deletions
// need the current context, and the context must go before its device.
OpenALAudioBackend::~OpenALAudioBackend() {
    for (Voice& v : m_Voices) {
        if (v.Source) {
            alSourceStop(v.Source);
            alDeleteSources(1, &v.Source);
        }
    }
    for (auto& [clip, buffer] : m_Buffers)
        alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_Context);
    alcCloseDevice(m_Device);
}

// Gives 0 for an id out of range and for a free slot alike, so callers need only one check.
unsigned OpenALAudioBackend::SourceOf(int voice) const {
    if (voice < 0 || voice >= static_cast<int>(m_Voices.size())) return 0;
    return m_Voices[static_cast<std::size_t>(voice)].Source;
}

int OpenALAudioBackend::StateOf(int voice) const {
    unsigned source = SourceOf(voice);
    // A voice that does not exist counts as stopped, so IsPlaying and IsPaused say no and Time
    // gives 0.
    if (!source) return AL_STOPPED;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

int OpenALAudioBackend::CreateVoice() {
    // OpenAL keeps an error until it is read. An old one left here would make the check below fail
    // a good source.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || !source) return -1;
    alSourcef(source, AL_REFERENCE_DISTANCE, REFERENCE_DISTANCE);
    // Fills the first free slot before growing the list, which keeps ids small.
    for (std::size_t i = 0; i < m_Voices.size(); ++i) {
        if (!m_Voices[i].Source) {
            m_Voices[i] = {source, nullptr};
            return static_cast<int>(i);
        }
    }
    m_Voices.push_back({source, nullptr});
    return static_cast<int>(m_Voices.size() - 1);
}

void OpenALAudioBackend::DestroyVoice(int voice) {
    unsigned source = SourceOf(voice);
    if (!source) return;
    alSourceStop(source);
    alDeleteSources(1, &source);
    // Emptied, not erased: erasing would shift the ids of the voices after it.
    m_Voices[static_cast<std::size_t>(voice)] = Voice{};
}

unsigned OpenALAudioBackend::BufferFor(const AudioClip& clip) {
    auto it = m_Buffers.find(&clip);
    if (it != m_Buffers.end()) return it->second;
    const std::vector<std::int16_t>& samples = clip.Samples();
    // Nothing to upload, for instance after a failed decode. Play takes 0 to mean "no sound".
    if (samples.empty()) return 0;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip.SampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Log::ErrorF("Audio: clip {} could not be handed to the device", clip.Name());
        return 0;
    }
    // The device holds its own copy now.
    clip.ReleaseSamples();
    // Only successful uploads are recorded, so after a failed one the next Play tries again.
    m_Buffers.emplace(&clip, buffer);
    return buffer;
}

void OpenALAudioBackend::Play(int voice, const AudioClip& clip, float fromSeconds) {
    unsigned source = SourceOf(voice);
    if (!source) return;
    // OpenAL refuses to change the buffer of a playing or paused source, so it is stopped first.
    alSourceStop(source);
    unsigned buffer = BufferFor(clip);
    // Recorded only when a buffer is attached; ReleaseClip finds the voices to detach by this
    // pointer. A buffer of 0 below detaches the previous clip.
    m_Voices[static_cast<std::size_t>(voice)].Clip = buffer ? &clip : nullptr;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    if (!buffer) return;
    alSourcef(source, AL_SEC_OFFSET, std::clamp(fromSeconds, 0.0f, clip.Length()));
    alSourcePlay(source);
}

void OpenALAudioBackend::Apply(int voice, const VoiceSettings& s) {
    unsigned source = SourceOf(voice);
    if (!source) return;
    alSourcef(source, AL_GAIN, std::max(s.Volume, 0.0f));
    // OpenAL has no backward play; a pitch of 0 would hold the position forever.
    alSourcef(source, AL_PITCH, std::max(s.Pitch, 0.001f));
    alSourcei(source, AL_LOOPING, s.Loop ? AL_TRUE : AL_FALSE);
    alSourcei(source, AL_SOURCE_RELATIVE, s.Relative ? AL_TRUE : AL_FALSE);
    // For a relative source the origin is the listener, so settings.Position plays no part.
    if (s.Relative)
        alSource3f(source, AL_POSITION, 0, 0, 0);
    else
        alSource3f(source, AL_POSITION, s.Position.x, s.Position.y, s.Position.z);
}

void OpenALAudioBackend::Pause(int voice) {
    if (StateOf(voice) == AL_PLAYING) alSourcePause(SourceOf(voice));
}

void OpenALAudioBackend::Resume(int voice) {
    // The check is needed because alSourcePlay starts a stopped or playing source from the
    // beginning, and UnPause calls this for one-shots that have already ended.
    if (StateOf(voice) == AL_PAUSED) alSourcePlay(SourceOf(voice));
}

void OpenALAudioBackend::Stop(int voice) {
    unsigned source = SourceOf(voice);
    if (!source) return;
    alSourceStop(source);
    alSourceRewind(source);
}

bool OpenALAudioBackend::IsPlaying(int voice) const {
    return StateOf(voice) == AL_PLAYING;
}
bool OpenALAudioBackend::IsPaused(int voice) const {
    return StateOf(voice) == AL_PAUSED;
}

float OpenALAudioBackend::Time(int voice) const {
    int state = StateOf(voice);
    if (state != AL_PLAYING && state != AL_PAUSED) return 0.0f;
    ALfloat offset = 0;
    alGetSourcef(SourceOf(voice), AL_SEC_OFFSET, &offset);
    return offset;
}

void OpenALAudioBackend::SetListener(Vec3 p) {
    alListener3f(AL_POSITION, p.x, p.y, p.z);
}

// Nothing to advance: the device keeps its own time.
void OpenALAudioBackend::Update(float) {}

void OpenALAudioBackend::ReleaseClip(const AudioClip& clip) {
    auto it = m_Buffers.find(&clip);
    // No buffer means no voice refers to the clip, as Play records a clip only together with its
    // buffer.
    if (it == m_Buffers.end()) return;
    for (Voice& v : m_Voices) {
        if (v.Source && v.Clip == &clip) {
            alSourceStop(v.Source);
            // Detached first, since OpenAL will not delete a buffer that a source still uses.
            alSourcei(v.Source, AL_BUFFER, 0);
            v.Clip = nullptr;
        }
    }
    alDeleteBuffers(1, &it->second);
    m_Buffers.erase(it);
}

} // namespace zv
