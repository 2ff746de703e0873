#pragma once
// A replay file around any header and packed frames, framed and sealed as the game writes one:
// for headers the writer never makes. Header-only, so the fuzz targets use it too.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/replay/Replay.h"
#include "game/replay/ReplayFrames.h"

namespace test_support {

inline std::string SealedReplay(std::string_view header, std::string_view packed,
                                uint8_t format = Replay::kFormat) {
    std::string out(Replay::kMagic);
    out.push_back(static_cast<char>(format));
    replay_frames::PutVarint(out, header.size());
    out += header;
    replay_frames::PutVarint(out, packed.size());
    out += packed;
    uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a of everything before the checksum
    for (char c : out) h = (h ^ static_cast<uint8_t>(c)) * 0x100000001b3ull;
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((h >> (8 * i)) & 0xFF));
    return out;
}

}  // namespace test_support
