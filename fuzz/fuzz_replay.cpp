// A replay file as found (shared, downloaded, damaged): reading any bytes never crashes, a file
// that reads writes back to one that reads to the same replay, and one that does not read leaves
// nothing half read. The packed frames alone too.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzCheck.h"
#include "game/replay/Replay.h"
#include "game/replay/ReplayFrames.h"

namespace {

// `header` with frames that open with Play, framed and sealed as the game writes a file in
// `format`: so the header's reader is reached by inputs that are not whole replays.
std::string Sealed(std::string_view header, uint8_t format) {
    std::vector<ReplayFrame> frames(3);
    frames[0].events.push_back(MatchEvent::Play);
    std::string packed;
    replay_frames::Encode(frames, packed);
    std::string out(Replay::kMagic);
    out.push_back(static_cast<char>(format));
    replay_frames::PutVarint(out, header.size());
    out += header;
    replay_frames::PutVarint(out, packed.size());
    out += packed;
    uint64_t h = 0xcbf29ce484222325ull;
    for (char c : out) h = (h ^ static_cast<uint8_t>(c)) * 0x100000001b3ull;
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((h >> (8 * i)) & 0xFF));
    return out;
}

void CheckReplay(std::string_view bytes) {
    Replay read;
    std::string error;
    if (Replay::Decode(bytes, read, error)) {
        FUZZ_CHECK(error.empty());
        Replay again;
        FUZZ_CHECK(Replay::Decode(read.Encode(), again, error));
        FUZZ_CHECK(again == read);
    } else {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(read == Replay{});
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = FuzzText(data, size);

    CheckReplay(bytes);
    // The same bytes as the header of a sealed file, of every format the game reads.
    for (int format = Replay::kOldestFormat; format <= Replay::kFormat; ++format)
        CheckReplay(Sealed(bytes, static_cast<uint8_t>(format)));

    // The frames on their own, for as many frames as the first byte says.
    if (!bytes.empty()) {
        std::string error;
        std::vector<ReplayFrame> frames;
        const size_t count = static_cast<uint8_t>(bytes[0]);
        if (replay_frames::Decode(bytes.substr(1), count, frames, error)) {
            FUZZ_CHECK(frames.size() == count);
            std::string packed;
            replay_frames::Encode(frames, packed);
            std::vector<ReplayFrame> back;
            FUZZ_CHECK(replay_frames::Decode(packed, count, back, error));
            FUZZ_CHECK(back == frames);
        } else {
            FUZZ_CHECK(frames.empty());
        }
    }
    return 0;
}
