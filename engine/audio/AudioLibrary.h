#pragma once
// Audio clips by name, as the game registers them. Lazy clips render on first use;
// PrepareInBackground() renders the ones still pending on a worker thread instead, so that the
// first play does not wait for the music.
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
