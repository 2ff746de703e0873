/*
 * Plays the match's music and sound effects and keeps both in step with the profile's settings.
 * Awake fills in whatever sources and clips the scene left out, then hooks the profile's setters
 * to SwitchSfx and SwitchBgm, so a changed setting reaches the sources through those links. A win
 * or lose sound pauses the music and starts a sequence that brings in the result loop once the
 * sound is over. ChangeBgm and PlayBGM both end that loop, pending or playing, before the music
 * starts again.
 */
#include "game/battle/AudioManager.h"

#include <algorithm>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/content/ClipSynth.h"
#include "game/core/Tarvo.h"
#include "game/data/ProfileProperties.h"

namespace {

ProfileProperties* Game() { return ProfileProperties::Find(true); }

// The order must match SFX_CLIP, because the enum value is used as the index: CLASH is 2 and so
// finds "clash1". A name inserted in the middle would shift every sound after it.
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
            // Kept in a member because `library` only points into it, and the result clip below
            // may be taken from it as well.
            ownLibrary_ = ClipSynth::Library();
            library = ownLibrary_.get();
        }
        if (sfxClips.empty()) sfxClips = SfxClipsFrom(*library);
        if (bgmClip.empty()) bgmClip = BgmClipsFrom(*library);
        if (!audioSourceBgm) {
            audioSourceBgm = gameObject()->AddComponent<eng::AudioSource>();
            // Only a source created here is set to loop; one supplied by the scene keeps its own
            // setting.
            audioSourceBgm->SetLoop(true);
        }
        if (!audioSourceSfx) audioSourceSfx = gameObject()->AddComponent<eng::AudioSource>();
    }
    // Checked apart from the block above, so a scene that supplied all four of the other settings
    // still gets its result music.
    if (!resultClip) {
        const eng::AudioLibrary* library = eng::GetService<eng::AudioLibrary>();
        if (!library && !ownLibrary_) ownLibrary_ = ClipSynth::Library();
        resultClip = (library ? library : ownLibrary_.get())->Get("music_result");
    }
    if (!audioSourceResult) {
        audioSourceResult = gameObject()->AddComponent<eng::AudioSource>();
        audioSourceResult->SetLoop(true);
        audioSourceResult->SetVolume(kResultVolume);
    }
    LinkProfileSetters();
}

void AudioManager::OnDestroy() {
    if (ProfileProperties* gm = Game()) {
        gm->links.switchSfx = nullptr;
        gm->links.switchBgm = nullptr;
    }
    SingletonComponent<AudioManager>::OnDestroy();
}

// The profile's IsSfxOn / IsBgmOn setters mute and unmute the sources through these links.
void AudioManager::LinkProfileSetters() {
    ProfileProperties* gm = Game();
    if (!gm) return;
    // The links can outlive this object, so they hold a Ref and look it up at each call instead of
    // capturing `this`.
    eng::Ref<AudioManager> self(this);
    gm->links.switchSfx = [self] {
        if (auto* a = self.Get()) a->SwitchSfx();
    };
    gm->links.switchBgm = [self] {
        if (auto* a = self.Get()) a->SwitchBgm();
    };
}

void AudioManager::Init() {
    ProfileProperties* gm = Game();
    if (!gm) return;
    LinkProfileSetters();
    // Writing each value back unchanged is done for the setter's effect, which is why the links
    // have to be in place first.
    gm->SetIsSfxOn(gm->IsSfxOn());
    gm->SetIsBgmOn(gm->IsBgmOn());
    gm->SetIsVibrateOn(gm->IsVibrateOn());
}

void AudioManager::SwitchBgm() {
    ProfileProperties* gm = Game();
    if (!gm) return;
    // The mute and gain are shared by both sources, while the result loop's lower level comes from
    // its volume, which stays untouched here.
    for (eng::AudioSource* music : {audioSourceBgm, audioSourceResult}) {
        if (!music) continue;
        music->SetMute(!gm->IsBgmOn());
        music->SetGain(gm->MusicVolume());
    }
}

void AudioManager::StopResultMusic() {
    // The sequence may still be waiting for the win or lose sound to end; left running, it would
    // start the loop over the new music.
    if (resultMusic_) StopSequence(resultMusic_);
    resultMusic_ = {};
    if (audioSourceResult) audioSourceResult->Stop();
}

eng::Sequence AudioManager::_ResultMusic(double afterSeconds) {
    co_await eng::WaitSeconds{afterSeconds};
    // Checked after the wait, since the source or clip may have changed in the meantime.
    if (!audioSourceResult || !resultClip) co_return;
    audioSourceResult->SetClip(resultClip);
    SwitchBgm();
    audioSourceResult->Play();
}

void AudioManager::SwitchSfx() {
    ProfileProperties* gm = Game();
    if (!audioSourceSfx || !gm) return;
    audioSourceSfx->SetMute(!gm->IsSfxOn());
    audioSourceSfx->SetGain(gm->SfxVolume());
}

// Levels 1 to 6 give 0, 1, 0, 0, 1, 0. A negative level can give a negative index, which ChangeBgm
// rejects.
int AudioManager::BgmIndexForLevel(int level) { return level % 3 == 0 ? 0 : level % 3 - 1; }

void AudioManager::ChangeBgm() {
    ProfileProperties* gm = Game();
    if (!gm || !audioSourceBgm) return;
    const int index = BgmIndexForLevel(gm->LevelPlayer());
    // Returns before anything is stopped, so with no clip to change to, the current music plays
    // on.
    if (index < 0 || index >= static_cast<int>(bgmClip.size()) || !bgmClip[static_cast<size_t>(index)]) {
        Tarvo::LogWarning("AudioManager: no music clip " + std::to_string(index));
        return;
    }
    StopResultMusic();
    audioSourceBgm->SetClip(bgmClip[static_cast<size_t>(index)]);
    SwitchBgm();  // the stored setting holds from the first note, also before Init has run
    audioSourceBgm->Play();
}

void AudioManager::PlayBGM(float timer) { StartSequence(_PlayBGM(timer)); }

eng::Sequence AudioManager::_PlayBGM(float timer) {
    co_await eng::WaitSeconds{timer};
    if (!audioSourceBgm) co_return;
    float volume = audioSourceBgm->volume();
    while (volume < 1.0f) volume = std::min(1.0f, volume + 0.05f);
    audioSourceBgm->SetVolume(volume);
    StopResultMusic();
    SwitchBgm();
    audioSourceBgm->Play();
}

void AudioManager::PLaySfx(SFX_CLIP clip) { PLaySfx(clip, 1.0f); }

void AudioManager::PLaySfx(SFX_CLIP clip, float volumeScale) {
    ProfileProperties* gm = Game();
    // With effects off nothing below runs, so a win or lose then neither pauses the music nor
    // starts the result loop.
    if (!gm || !gm->IsSfxOn()) return;
    const bool result = clip == SFX_CLIP::WIN || clip == SFX_CLIP::LOSE;
    if (result && audioSourceBgm) audioSourceBgm->Pause();
    // The spinning sound is a loop on each gyro's own source, started by BattleFeedback, and is
    // not played as a one-shot.
    if (clip == SFX_CLIP::SPINNING || !audioSourceSfx) return;
    const auto index = static_cast<size_t>(clip);
    if (index < sfxClips.size() && sfxClips[index]) audioSourceSfx->PlayOneShot(sfxClips[index], volumeScale);
    // The result screen goes on with its quiet loop once the sound has ended.
    if (result) {
        StopResultMusic();
        // A missing clip counts as zero seconds long, so the result loop still follows.
        const double length = index < sfxClips.size() && sfxClips[index] ? sfxClips[index]->length() : 0.0;
        resultMusic_ = StartSequence(_ResultMusic(length));
    }
}

eng::AudioClipPtr AudioManager::GetClip(SFX_CLIP clip) const {
    const int v = static_cast<int>(clip);
    // Values 1 to 6 return their own clip and all others clip 0: SPINNING (6) gets its loop, while
    // COIN (8) gets the BUTTON_YES clip.
    const size_t index = v >= 1 && v <= 6 ? static_cast<size_t>(v) : 0;
    return index < sfxClips.size() ? sfxClips[index] : nullptr;
}
