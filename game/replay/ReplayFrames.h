#pragma once
// The frames of a replay, packed: a run of frames equal to the one before costs one varint;
// a frame that differs is a flag byte and the zigzag varint deltas of what changed, then its
// events. A 100 s match is a few kilobytes.
#include <string>
#include <string_view>
#include <vector>

#include "game/replay/Replay.h"

namespace replay_frames {

void Encode(const std::vector<ReplayFrame>& frames, std::string& out);
// Exactly `count` frames from all of `bytes`; false, with the reason, on anything else.
bool Decode(std::string_view bytes, size_t count, std::vector<ReplayFrame>& out, std::string& error);

// Unsigned LEB128 varints, shared with the file's framing.
void PutVarint(std::string& out, uint64_t v);
bool GetVarint(std::string_view bytes, size_t& at, uint64_t& v);

}  // namespace replay_frames
