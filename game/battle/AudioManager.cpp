#include "game/battle/AudioManager.h"

#include <algorithm>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/core/GameManager.h"
#include "game/core/Tarvo.h"

namespace {

GameManager* Game() { return eng::FindObjectOfType<GameManager>(true); }

const char* const kSfxNames[] = {"click", "back", "clash1", "win", "lose", "spawn", "spin_loop", "explosion", "coin",
                                 "countdown"};

}  // namespace

AudioManager::AudioManager() = default;
AudioManager::~AudioManager() = default;

std::vector<eng::AudioClipPtr> AudioManager::SfxClipsFrom(const eng::AudioLibrary& library) {
    std::vector<eng::AudioClipPtr> clips;
    for (const char* name : kSfxNames) clips.push_back(library.Get(name));
    return clips;
}

std::vector<eng::AudioClipPtr> AudioManager::BgmClipsFrom(const eng::AudioLibrary& library) {
    return {library.Get("music_menu"), library.Get("music_battle")};
}

void AudioManager::Awake() {
    if (!audioSourceBgm || !audioSourceSfx || sfxClips.empty() || bgmClip.empty()) {
        const eng::AudioLibrary* library = eng::GetService<eng::AudioLibrary>();
        if (!library) {
            ownLibrary_ = eng::AudioLibrary::WithSynthesizedClips();
            library = ownLibrary_.get();
        }
        if (sfxClips.empty()) sfxClips = SfxClipsFrom(*library);
        if (bgmClip.empty()) bgmClip = BgmClipsFrom(*library);
        if (!audioSourceBgm) {
            audioSourceBgm = gameObject()->AddComponent<eng::AudioSource>();
            audioSourceBgm->SetLoop(true);
        }
        if (!audioSourceSfx) audioSourceSfx = gameObject()->AddComponent<eng::AudioSource>();
    }
    LinkProfileSetters();
}

void AudioManager::OnDestroy() {
    if (GameManager* gm = Game()) {
        gm->links.switchSfx = nullptr;
        gm->links.switchBgm = nullptr;
    }
    SingletonComponent<AudioManager>::OnDestroy();
}

// The profile's IsSfxOn / IsBgmOn setters mute and unmute the sources through these links.
void AudioManager::LinkProfileSetters() {
    GameManager* gm = Game();
    if (!gm) return;
    eng::Ref<AudioManager> self(this);
    gm->links.switchSfx = [self] {
        if (auto* a = self.Get()) a->SwitchSfx();
    };
    gm->links.switchBgm = [self] {
        if (auto* a = self.Get()) a->SwitchBgm();
    };
}

void AudioManager::Init() {
    GameManager* gm = Game();
    if (!gm) return;
    LinkProfileSetters();
    gm->SetIsSfxOn(gm->IsSfxOn());
    gm->SetIsBgmOn(gm->IsBgmOn());
    gm->SetIsVibrateOn(gm->IsVibrateOn());
}

void AudioManager::SwitchBgm() {
    GameManager* gm = Game();
    if (!audioSourceBgm || !gm) return;
    audioSourceBgm->SetMute(!gm->IsBgmOn());
    audioSourceBgm->SetGain(gm->MusicVolume());
}

void AudioManager::SwitchSfx() {
    GameManager* gm = Game();
    if (!audioSourceSfx || !gm) return;
    audioSourceSfx->SetMute(!gm->IsSfxOn());
    audioSourceSfx->SetGain(gm->SfxVolume());
}

int AudioManager::BgmIndexForLevel(int level) { return level % 3 == 0 ? 0 : level % 3 - 1; }

void AudioManager::ChangeBgm() {
    GameManager* gm = Game();
    if (!gm || !audioSourceBgm) return;
    const int index = BgmIndexForLevel(gm->LevelPlayer());
    if (index < 0 || index >= static_cast<int>(bgmClip.size()) || !bgmClip[static_cast<size_t>(index)]) {
        Tarvo::LogWarning("AudioManager: no music clip " + std::to_string(index));
        return;
    }
    audioSourceBgm->SetClip(bgmClip[static_cast<size_t>(index)]);
    audioSourceBgm->Play();
}

void AudioManager::PlayBGM(float timer) { StartSequence(_PlayBGM(timer)); }

eng::Sequence AudioManager::_PlayBGM(float timer) {
    co_await eng::WaitSeconds{timer};
    if (!audioSourceBgm) co_return;
    float volume = audioSourceBgm->volume();
    while (volume < 1.0f) volume = std::min(1.0f, volume + 0.05f);
    audioSourceBgm->SetVolume(volume);
    audioSourceBgm->Play();
}

void AudioManager::PLaySfx(SFX_CLIP clip) {
    GameManager* gm = Game();
    if (!gm || !gm->IsSfxOn()) return;
    if ((clip == SFX_CLIP::WIN || clip == SFX_CLIP::LOSE) && audioSourceBgm) audioSourceBgm->Pause();
    if (clip == SFX_CLIP::SPINNING || !audioSourceSfx) return;
    const auto index = static_cast<size_t>(clip);
    if (index < sfxClips.size() && sfxClips[index]) audioSourceSfx->PlayOneShot(sfxClips[index]);
}

eng::AudioClipPtr AudioManager::GetClip(SFX_CLIP clip) const {
    const int v = static_cast<int>(clip);
    const size_t index = v >= 1 && v <= 6 ? static_cast<size_t>(v) : 0;
    return index < sfxClips.size() ? sfxClips[index] : nullptr;
}
