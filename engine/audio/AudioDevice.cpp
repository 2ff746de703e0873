/*
 * Picks the sound backend: the mixer is tried only when not headless, and a failed open is logged
 * and falls back to the null device, so the caller gets a device either way.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/mixer/MixerAudioDevice.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/platform/Log.h"

namespace eng {

std::unique_ptr<AudioDevice> CreateAudioDevice(bool headless) {
    if (headless) return std::make_unique<NullAudioDevice>();
    std::string error;
    if (auto device = MixerAudioDevice::Open(&error)) {
        Log::InfoF("audio: SDL2_mixer on the '{}' driver", device->driverName());
        return device;
    }
    Log::WarningF("audio: no sound device ({}); the game plays silent", error);
    return std::make_unique<NullAudioDevice>();
}

}  // namespace eng
