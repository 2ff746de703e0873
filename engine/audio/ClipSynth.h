#pragma once
// Every sound the game uses, synthesized in code so that nothing has to be downloaded. Each
// function returns a lazy clip: its length is known at once, its samples are rendered the first
// time they are needed and then kept. Sound effects are mono, the music loops stereo; all are
// 44.1 kHz, peak-normalized below full scale, and begin and end at silence (the loops instead
// join seamlessly end to start).
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

class ClipSynth {
public:
    static AudioClipPtr Click();        // "click": bright short confirm click
    static AudioClipPtr Back();         // "back": lower, softer dismiss click
    static AudioClipPtr Clash(int variant);  // "clash1".."clash3" (variant 1..3): metal on metal
    static AudioClipPtr Win();          // "win": rising major arpeggio and chord, ~2 s
    static AudioClipPtr Lose();         // "lose": falling minor phrase, ~2 s
    static AudioClipPtr Spawn();        // "spawn": rising filtered-noise whoosh
    static AudioClipPtr SpinLoop();     // "spin_loop": the humming top, loops seamlessly
    static AudioClipPtr Explosion();    // "explosion": knock-out boom
    static AudioClipPtr Coin();         // "coin": two-tone ding
    static AudioClipPtr Gem();          // "gem": sparkling crystal
    static AudioClipPtr Countdown();    // "countdown": ready/set beep
    static AudioClipPtr Go();           // "go": the higher, longer start beep
    static AudioClipPtr LevelUp();      // "levelup": short brass fanfare
    static AudioClipPtr Claim();        // "claim": reward chime
    static AudioClipPtr MenuMusic();    // "music_menu": relaxed loop, 100 BPM, 16 bars (38.4 s)
    static AudioClipPtr BattleMusic();  // "music_battle": driving loop, 140 BPM, 16 bars (27.4 s)
    static AudioClipPtr ResultMusic();  // "music_result": calm loop, 84 BPM, 8 bars (22.9 s), quieter

    // All of the above, in that order.
    static std::vector<AudioClipPtr> All();
};

}  // namespace eng
