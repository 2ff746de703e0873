#pragma once
// The game's clips by name. WithSynthesizedClips() holds every clip of ClipSynth under its
// name ("click", "back", "clash1".."clash3", "win", "lose", "spawn", "spin_loop", "explosion",
// "coin", "gem", "countdown", "go", "levelup", "claim", "music_menu", "music_battle").
// Clips render lazily on first use; PrepareInBackground() renders the ones still pending on a
// worker thread instead, so that the first play does not wait for the music.
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

class AudioLibrary {
public:
    AudioLibrary() = default;
    ~AudioLibrary();  // waits for the background rendering, if any
    AudioLibrary(const AudioLibrary&) = delete;
    AudioLibrary& operator=(const AudioLibrary&) = delete;

    static std::unique_ptr<AudioLibrary> WithSynthesizedClips();

    // Adds or replaces the clip under its own name.
    void Register(AudioClipPtr clip);
    // The clip of that name; null when there is none.
    AudioClipPtr Get(std::string_view name) const;
    std::vector<std::string> Names() const;  // sorted
    size_t size() const { return clips_.size(); }

    void PrepareInBackground();

private:
    std::unordered_map<std::string, AudioClipPtr> clips_;
    std::thread worker_;
};

}  // namespace eng
