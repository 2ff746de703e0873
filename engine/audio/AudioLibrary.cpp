#include "engine/audio/AudioLibrary.h"

#include <algorithm>

namespace eng {

AudioLibrary::~AudioLibrary() {
    if (worker_.joinable()) worker_.join();
}

void AudioLibrary::Register(AudioClipPtr clip) {
    if (!clip) return;
    std::string name = clip->name();
    clips_[std::move(name)] = std::move(clip);
}

AudioClipPtr AudioLibrary::Get(std::string_view name) const {
    auto it = clips_.find(std::string(name));
    return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> AudioLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(clips_.size());
    for (const auto& [name, clip] : clips_) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

void AudioLibrary::PrepareInBackground() {
    if (worker_.joinable()) return;
    std::vector<AudioClipPtr> pending;
    for (const auto& [name, clip] : clips_)
        if (!clip->rendered()) pending.push_back(clip);
    if (pending.empty()) return;
    // Rendering is once-only per clip, so a clip the main thread asks for meanwhile is either
    // waited for or rendered there, never twice.
    worker_ = std::thread([pending = std::move(pending)] {
        for (const auto& clip : pending) clip->samples();
    });
}

}  // namespace eng
