#pragma once
// Every sound the game uses, synthesized in code so that nothing has to be downloaded. Each
// function returns a lazy clip: its length is known at once, its samples are rendered the first
// time they are needed and then kept. Sound effects are mono, the music loops stereo; all are
// 44.1 kHz, peak-normalized below full scale, and begin and end at silence (the loops instead
// join seamlessly end to start).
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLibrary.h"

class ClipSynth {
public:
    static eng::AudioClipPtr Click();        // "click": bright short confirm click
    static eng::AudioClipPtr Back();         // "back": lower, softer dismiss click
    static eng::AudioClipPtr Clash(int variant);  // "clash1".."clash3" (variant 1..3): metal on metal
    static eng::AudioClipPtr Win();          // "win": rising major arpeggio and chord, ~2 s
    static eng::AudioClipPtr Lose();         // "lose": falling minor phrase, ~2 s
    static eng::AudioClipPtr Spawn();        // "spawn": rising filtered-noise whoosh
    static eng::AudioClipPtr SpinLoop();     // "spin_loop": the humming top, loops seamlessly
    static eng::AudioClipPtr Explosion();    // "explosion": knock-out boom
    static eng::AudioClipPtr Coin();         // "coin": two-tone ding
    static eng::AudioClipPtr Gem();          // "gem": sparkling crystal
    static eng::AudioClipPtr Countdown();    // "countdown": ready/set beep
    static eng::AudioClipPtr Go();           // "go": the higher, longer start beep
    static eng::AudioClipPtr LevelUp();      // "levelup": short brass fanfare
    static eng::AudioClipPtr Claim();        // "claim": reward chime
    static eng::AudioClipPtr MenuMusic();    // "music_menu": relaxed loop, 100 BPM, 16 bars (38.4 s)
    static eng::AudioClipPtr BattleMusic();  // "music_battle": driving loop, 140 BPM, 16 bars (27.4 s)
    static eng::AudioClipPtr ResultMusic();  // "music_result": calm loop, 84 BPM, 8 bars (22.9 s), quieter

    // All of the above, in that order.
    static std::vector<eng::AudioClipPtr> All();
    // A library holding all of them under their names (rendered when first used).
    static std::unique_ptr<eng::AudioLibrary> Library();
};
