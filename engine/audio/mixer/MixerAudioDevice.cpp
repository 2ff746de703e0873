#include "engine/audio/mixer/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/RuntimeLibrary.h"

namespace eng {

namespace {
constexpr int kRate = 44100;
constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 64;
bool g_open = false;

// SDL2_mixer (and the codecs it links: FluidSynth, GLib, JACK...) is opened with the first
// device, after the game's first frame.
#define GYRO_MIXER_FUNCTIONS(X) \
    X(AllocateChannels, Mix_AllocateChannels) X(CloseAudio, Mix_CloseAudio) \
    X(FreeChunk, Mix_FreeChunk) X(HaltChannel, Mix_HaltChannel) X(MasterVolume, Mix_MasterVolume) \
    X(OpenAudioDevice, Mix_OpenAudioDevice) X(Pause, Mix_Pause) X(PlayChannel, Mix_PlayChannel) \
    X(Playing, Mix_Playing) X(QuickLoad_RAW, Mix_QuickLoad_RAW) X(Resume, Mix_Resume) \
    X(SetPostMix, Mix_SetPostMix) X(Volume, Mix_Volume)

GYRO_RUNTIME_API(MixerApi, GYRO_MIXER_FUNCTIONS, "libSDL2_mixer-2.0.so.0");
const MixerApi* g_mix = nullptr;  // set by the first Open that found the library

// On a machine without a sound card libasound prints a handful of its own lines to stderr while
// SDL probes it. The caller reports the outcome in one line, so those are muted during the probe
// (through the same shared library SDL loads, if it is there at all).
#ifdef __EMSCRIPTEN__
struct QuietAlsa {};  // the browser's audio says nothing of its own
#else
class QuietAlsa {
public:
    QuietAlsa() {
        lib_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (lib_) set_ = reinterpret_cast<SetHandler>(dlsym(lib_, "snd_lib_error_set_handler"));
        if (set_) set_(&Silent);
    }
    ~QuietAlsa() {
        if (set_) set_(nullptr);  // back to the library's default
        if (lib_) dlclose(lib_);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    static void Silent(const char*, int, const char*, int, const char*, ...) {}
    void* lib_ = nullptr;
    SetHandler set_ = nullptr;
};
#endif

// The mix bus. Every voice enters at half its level, so that music, a field of spinning loops
// and a few clashes at once add up without reaching full scale inside the mixer; the bus then
// makes the level up again through a limiter that holds the peaks below full scale.
constexpr float kVoiceHeadroom = 0.5f;
constexpr float kMakeUpGain = 1.6f;
constexpr float kCeiling = 0.94f * 32767.0f;
constexpr float kReleasePerFrame = 1.0f / (0.08f * kRate);  // back to full gain in 80 ms
// One-shots of one clip: at most this many at once, and a second start of the same clip within a
// few milliseconds (both bodies of one collision) is heard as one, not as one twice as loud.
constexpr int kMaxVoicesPerClip = 3;
constexpr Uint32 kSameStartMs = 30;

int MixVolume(float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * kVoiceHeadroom * MIX_MAX_VOLUME)); }

// The bus limiter: make-up gain, then an instant-attack, smooth-release gain that keeps every
// sample frame (both channels together) under the ceiling.
struct Limiter {
    float gain = 1.0f;
    static void Process(void* self, Uint8* stream, int bytes) {
        auto& l = *static_cast<Limiter*>(self);
        auto* s = reinterpret_cast<int16_t*>(stream);
        const int frames = bytes / int(2 * sizeof(int16_t));
        for (int f = 0; f < frames; ++f) {
            const float a = float(s[2 * f]) * kMakeUpGain, b = float(s[2 * f + 1]) * kMakeUpGain;
            const float peak = std::max(std::fabs(a), std::fabs(b));
            l.gain = std::min(1.0f, l.gain + kReleasePerFrame);
            if (peak * l.gain > kCeiling) l.gain = kCeiling / peak;
            s[2 * f] = int16_t(std::lround(a * l.gain));
            s[2 * f + 1] = int16_t(std::lround(b * l.gain));
        }
    }
};
Limiter g_limiter;

// Frames [from, to) of a clip as 16-bit stereo at the device rate, sped up by `pitch`. With
// `wrap` the last frames interpolate toward `from`, so a resampled loop stays seamless.
std::vector<int16_t> ToPcm(const AudioClip& clip, size_t from, size_t to, double pitch, bool wrap) {
    const std::vector<float>& s = clip.samples();
    const int ch = clip.channels();
    const double step = double(clip.sampleRate()) / kRate * pitch;
    const size_t len = to - from;
    const size_t outFrames = step == 1.0 ? len : size_t(std::ceil(double(len) / step));
    std::vector<int16_t> out(outFrames * 2);
    auto at = [&](size_t frame, int c) {
        if (frame >= to) {
            if (!wrap) return 0.0f;
            frame = from + (frame - from) % len;
        }
        return s[frame * size_t(ch) + size_t(ch == 2 ? c : 0)];
    };
    for (size_t j = 0; j < outFrames; ++j) {
        const double pos = double(from) + double(j) * step;
        const size_t i = size_t(pos);
        const float f = float(pos - double(i));
        for (int c = 0; c < 2; ++c) {
            const float v = f == 0.0f ? at(i, c) : at(i, c) + (at(i + 1, c) - at(i, c)) * f;
            out[j * 2 + size_t(c)] = int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        }
    }
    return out;
}

// PCM in the device's format and the mixer chunk over it.
struct Pcm {
    std::vector<int16_t> data;
    Mix_Chunk* chunk = nullptr;
    explicit Pcm(std::vector<int16_t> d) : data(std::move(d)) {
        chunk = g_mix->QuickLoad_RAW(reinterpret_cast<Uint8*>(data.data()), Uint32(data.size() * sizeof(int16_t)));
    }
    ~Pcm() {
        if (chunk) g_mix->FreeChunk(chunk);  // halts any channel still playing it
    }
    Pcm(const Pcm&) = delete;
    Pcm& operator=(const Pcm&) = delete;
};

// What a voice plays: the first chunk once (or looped when there is no intro), then the loop
// region repeated.
struct Sound {
    std::unique_ptr<Pcm> first;
    std::unique_ptr<Pcm> region;  // only for a looping clip with an intro
};

Sound MakeSound(const AudioClip& clip, double pitch, bool loop) {
    Sound s;
    const bool intro = loop && clip.hasIntro();
    const size_t end = loop ? clip.loopEnd() : clip.frames();
    s.first = std::make_unique<Pcm>(ToPcm(clip, 0, end, pitch, loop && !intro));
    if (intro) s.region = std::make_unique<Pcm>(ToPcm(clip, clip.loopStart(), clip.loopEnd(), pitch, true));
    return s;
}
}  // namespace

struct MixerAudioDevice::Impl {
    struct Channel {
        VoiceId id = kNoVoice;
        AudioClipPtr clip;
        float volume = 1.0f;
        bool paused = false;
        Sound owned;                   // a pitched voice's own conversion
        Mix_Chunk* pendingLoop = nullptr;  // the region to start once the intro has played
        bool loop = false;
        Uint32 startedMs = 0;
    };
    // Converted clips at normal pitch, keyed by clip and loop use; each entry keeps its clip alive.
    struct Cached {
        AudioClipPtr clip;
        Sound sound;
    };
    std::unordered_map<const AudioClip*, Cached> once, looped;
    std::vector<Channel> channels;
    VoiceId next = 1;
    bool warnedFull = false;

    Channel* Find(VoiceId id) {
        if (id == kNoVoice) return nullptr;
        for (auto& c : channels)
            if (c.id == id) return &c;
        return nullptr;
    }
    int IndexOf(const Channel* c) const { return int(c - channels.data()); }
    void Release(Channel& c) { c = Channel{}; }
    const Sound& CachedSound(const AudioClipPtr& clip, bool loop) {
        auto& map = loop ? looped : once;
        auto it = map.find(clip.get());
        if (it == map.end()) it = map.emplace(clip.get(), Cached{clip, MakeSound(*clip, 1.0, loop)}).first;
        return it->second.sound;
    }
    // Whether a one-shot of `clip` would only thicken what plays already.
    bool Crowded(const AudioClip* clip) const {
        int playing = 0;
        const Uint32 now = SDL_GetTicks();
        for (int i = 0; i < int(channels.size()); ++i) {
            const Channel& c = channels[size_t(i)];
            if (c.id == kNoVoice || c.loop || c.clip.get() != clip || !g_mix->Playing(i)) continue;
            if (now - c.startedMs < kSameStartMs || ++playing >= kMaxVoicesPerClip) return true;
        }
        return false;
    }
    int FreeChannel() {
        for (int i = 0; i < int(channels.size()); ++i)
            if (channels[size_t(i)].id == kNoVoice && !g_mix->Playing(i)) return i;
        if (int(channels.size()) >= kMaxChannels) return -1;
        const int first = int(channels.size());
        channels.resize(std::clamp<size_t>(channels.size() * 2, 8, kMaxChannels));
        g_mix->AllocateChannels(int(channels.size()));
        return first;
    }
    void ApplyPause(int index, bool appPaused) {
        const Channel& c = channels[size_t(index)];
        if (c.paused || appPaused) g_mix->Pause(index);
        else g_mix->Resume(index);
    }
};

MixerAudioDevice::MixerAudioDevice() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open(std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (g_open) return fail("an SDL2_mixer device is already open");
    if (!g_mix) {
        std::string why;
        g_mix = MixerApi::Open(why);
        if (!g_mix) return fail(why);
    }
    QuietAlsa quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(SDL_GetError());
    // No format changes allowed: SDL converts for the hardware, so our PCM always fits.
    if (g_mix->OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        std::string why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(why);
    }
    g_open = true;
    std::unique_ptr<MixerAudioDevice> d(new MixerAudioDevice());
    d->impl_->channels.resize(size_t(g_mix->AllocateChannels(kFirstChannels)));
    g_mix->MasterVolume(MIX_MAX_VOLUME);
    g_limiter = Limiter{};
    g_mix->SetPostMix(&Limiter::Process, &g_limiter);
    return d;
}

MixerAudioDevice::~MixerAudioDevice() {
    g_mix->SetPostMix(nullptr, nullptr);
    g_mix->HaltChannel(-1);
    impl_.reset();  // frees every chunk while the mixer is still open
    g_mix->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

std::string MixerAudioDevice::driverName() const {
    const char* d = SDL_GetCurrentAudioDriver();
    return d ? d : "";
}

VoiceId MixerAudioDevice::Play(const AudioClipPtr& clip, const VoiceParams& params) {
    if (!clip || clip->frames() == 0) return kNoVoice;
    Impl& m = *impl_;
    if (!params.loop && m.Crowded(clip.get())) return kNoVoice;
    const int index = m.FreeChannel();
    if (index < 0) {
        if (!m.warnedFull) Log::WarningF("audio: all {} channels busy, '{}' not played", kMaxChannels, clip->name());
        m.warnedFull = true;
        return kNoVoice;
    }
    Impl::Channel c;
    c.id = m.next++;
    c.clip = clip;
    c.volume = std::clamp(params.volume, 0.0f, 1.0f);
    c.loop = params.loop;
    c.startedMs = SDL_GetTicks();
    const double pitch = params.pitch > 0.0f ? params.pitch : 1.0;
    const Sound* sound;
    if (pitch == 1.0 && clip->sampleRate() == kRate) {
        sound = &m.CachedSound(clip, params.loop);
    } else {
        c.owned = MakeSound(*clip, pitch, params.loop);
        sound = &c.owned;
    }
    if (!sound->first->chunk) return kNoVoice;
    c.pendingLoop = sound->region ? sound->region->chunk : nullptr;
    const bool loopFirst = params.loop && !sound->region;
    // Set the volume before the sound starts; a voice born during an application pause starts
    // silent and paused, and gets its volume for when it resumes.
    g_mix->Volume(index, applicationPaused_ ? 0 : MixVolume(c.volume));
    if (g_mix->PlayChannel(index, sound->first->chunk, loopFirst ? -1 : 0) < 0) return kNoVoice;
    if (applicationPaused_) {
        g_mix->Pause(index);
        g_mix->Volume(index, MixVolume(c.volume));
    }
    m.channels[size_t(index)] = std::move(c);
    return m.channels[size_t(index)].id;
}

void MixerAudioDevice::Stop(VoiceId voice) {
    if (Impl::Channel* c = impl_->Find(voice)) {
        g_mix->HaltChannel(impl_->IndexOf(c));
        impl_->Release(*c);
    }
}

void MixerAudioDevice::StopAll() {
    g_mix->HaltChannel(-1);
    for (auto& c : impl_->channels) impl_->Release(c);
}

void MixerAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (Impl::Channel* c = impl_->Find(voice)) {
        c->volume = std::clamp(volume, 0.0f, 1.0f);
        g_mix->Volume(impl_->IndexOf(c), MixVolume(c->volume));
    }
}

void MixerAudioDevice::SetPaused(VoiceId voice, bool paused) {
    if (Impl::Channel* c = impl_->Find(voice)) {
        c->paused = paused;
        impl_->ApplyPause(impl_->IndexOf(c), applicationPaused_);
    }
}

bool MixerAudioDevice::IsActive(VoiceId voice) const {
    Impl::Channel* c = impl_->Find(voice);
    return c && (c->pendingLoop || g_mix->Playing(impl_->IndexOf(c)));
}

int MixerAudioDevice::activeVoiceCount() const {
    int n = 0;
    for (const auto& c : impl_->channels) n += IsActive(c.id) ? 1 : 0;
    return n;
}

void MixerAudioDevice::SetApplicationPaused(bool paused) {
    if (applicationPaused_ == paused) return;
    applicationPaused_ = paused;
    for (int i = 0; i < int(impl_->channels.size()); ++i)
        if (impl_->channels[size_t(i)].id != kNoVoice) impl_->ApplyPause(i, paused);
}

void MixerAudioDevice::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    g_mix->MasterVolume(int(std::lround(masterVolume_ * MIX_MAX_VOLUME)));
}

void MixerAudioDevice::Update() {
    for (int i = 0; i < int(impl_->channels.size()); ++i) {
        Impl::Channel& c = impl_->channels[size_t(i)];
        if (c.id == kNoVoice || g_mix->Playing(i)) continue;
        if (c.pendingLoop) {
            Mix_Chunk* region = c.pendingLoop;
            c.pendingLoop = nullptr;
            if (g_mix->PlayChannel(i, region, -1) >= 0) {
                if (c.paused || applicationPaused_) g_mix->Pause(i);
                continue;
            }
        }
        impl_->Release(c);
    }
}

}  // namespace eng
