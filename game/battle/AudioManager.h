#pragma once
// The music and sound-effect player: two sources (music and effects), the music picked by the
// player's level, sound effects muted by the profile's sound setting, the music by its own.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Sequence.h"
#include "game/core/SingletonComponent.h"

namespace eng {
class AudioSource;
class AudioLibrary;
}  // namespace eng

class AudioManager : public SingletonComponent<AudioManager> {
public:
    enum class SFX_CLIP {
        BUTTON_YES = 0, BUTTON_NO = 1, CLASH = 2, WIN = 3, LOSE = 4, SPAWN = 5,
        SPINNING = 6, EXPLODE = 7, COIN = 8, COUNTDOWN = 9,
    };

    AudioManager();
    ~AudioManager() override;

    // Settings.
    std::vector<eng::AudioClipPtr> bgmClip;   // at least two; picked by level
    std::vector<eng::AudioClipPtr> sfxClips;  // indexed by SFX_CLIP
    eng::AudioSource* audioSourceBgm = nullptr;
    eng::AudioSource* audioSourceSfx = nullptr;
    // The quiet loop of a finished match's result screen, after its win or lose sound; on its
    // own source, muted with the music, ended when the music comes back.
    eng::AudioClipPtr resultClip;
    eng::AudioSource* audioSourceResult = nullptr;
    static constexpr float kResultVolume = 0.45f;

    // Without settings (a scene that did not set the player up) the sources and the game's
    // synthesized clips are provided here.
    void Awake() override;
    void OnDestroy() override;

    // Applies the three feedback settings through the profile setters.
    void Init();
    void SwitchBgm();
    void SwitchSfx();
    // The music of the player's level, from its beginning.
    void ChangeBgm();
    // Restarts the music at full volume after `timer` seconds of game time.
    void PlayBGM(float timer);
    eng::Sequence _PlayBGM(float timer);
    void PLaySfx(SFX_CLIP clip);
    void PLaySfx(SFX_CLIP clip, float volumeScale);  // one-shot at a share of the source's volume
    eng::AudioClipPtr GetClip(SFX_CLIP clip) const;

    // The clip index ChangeBgm uses for a level: 0 when divisible by 3, else level mod 3 - 1.
    static int BgmIndexForLevel(int level);
    // The game's clips for sfxClips (SFX_CLIP order) and bgmClip, from a clip library.
    static std::vector<eng::AudioClipPtr> SfxClipsFrom(const eng::AudioLibrary& library);
    static std::vector<eng::AudioClipPtr> BgmClipsFrom(const eng::AudioLibrary& library);

private:
    void LinkProfileSetters();
    void StopResultMusic();
    eng::Sequence _ResultMusic(double afterSeconds);
    eng::SequenceHandle resultMusic_;
    std::unique_ptr<eng::AudioLibrary> ownLibrary_;
};
