/*
 * Turns the frames into alternating run lengths and change records, and back. Encode and Decode
 * walk in step: each starts from a default ReplayFrame as the previous frame and carries the last
 * written or read one forward without its events, so a record means nothing without those before
 * it. The format has no frame count or end mark, so Decode is told the count and must use up
 * exactly the bytes it is given. A change to the record layout has to be made in both functions,
 * in the same order.
 */
#include "game/replay/ReplayFrames.h"

namespace replay_frames {

namespace {

enum : uint8_t { kDelta = 1, kHorizontal = 2, kVertical = 4, kHeld = 8, kEvents = 16, kAllFlags = 31 };
// Decode refuses a frame with more events than this before it reads any of them.
constexpr size_t kMaxEventsPerFrame = 8;

// Maps small values of either sign to small unsigned ones, so that they stay short as varints: 0,
// -1, 1, -2 become 0, 1, 2, 3.
uint64_t ZigZag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
int64_t UnZigZag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

bool SameButEvents(const ReplayFrame& a, const ReplayFrame& b) {
    return a.deltaCode == b.deltaCode && a.stick == b.stick;
}

// Reads a zigzag delta and applies it to `value`, which must stay within [lo, hi].
bool GetDelta(std::string_view bytes, size_t& at, int64_t lo, int64_t hi, int64_t& value) {
    uint64_t raw = 0;
    if (!GetVarint(bytes, at, raw)) return false;
    const int64_t d = UnZigZag(raw);
    // Checked before the addition, so a huge delta cannot overflow `value`. For a stick axis in
    // [-1024, 1024] the largest possible step is 2048 either way.
    if (d < lo - hi || d > hi - lo) return false;
    value += d;
    return value >= lo && value <= hi;
}

}  // namespace

// Seven bits a byte, lowest first, the top bit set while more follow: 300 becomes 0xAC 0x02.
void PutVarint(std::string& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

bool GetVarint(std::string_view bytes, size_t& at, uint64_t& v) {
    v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (at >= bytes.size()) return false;
        const auto b = static_cast<uint8_t>(bytes[at++]);
        // Nine bytes have given 63 bits, so the tenth may add just its lowest bit.
        if (shift == 63 && (b & 0x7E)) return false;  // more than 64 bits
        v |= static_cast<uint64_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) return true;
    }
    return false;
}

void Encode(const std::vector<ReplayFrame>& frames, std::string& out) {
    ReplayFrame prev;
    size_t i = 0;
    while (i < frames.size()) {
        // A frame with events ends the run even if its time and stick are unchanged, because a run
        // can't carry events.
        size_t run = 0;
        while (i + run < frames.size() && frames[i + run].events.empty() && SameButEvents(frames[i + run], prev)) ++run;
        // Written even when it is 0: Decode expects a run length before every record.
        PutVarint(out, run);
        i += run;
        // Frames that end in a run have no record after it; Decode stops at the same point.
        if (i == frames.size()) break;
        const ReplayFrame& f = frames[i];
        // The run stopped here, so at least one flag gets set. Decode relies on that and refuses
        // 0.
        uint8_t flags = 0;
        if (f.deltaCode != prev.deltaCode) flags |= kDelta;
        if (f.stick.horizontal != prev.stick.horizontal) flags |= kHorizontal;
        if (f.stick.vertical != prev.stick.vertical) flags |= kVertical;
        if (f.stick.held != prev.stick.held) flags |= kHeld;
        if (!f.events.empty()) flags |= kEvents;
        out.push_back(static_cast<char>(flags));
        if (flags & kDelta) PutVarint(out, ZigZag(int64_t(f.deltaCode) - int64_t(prev.deltaCode)));
        if (flags & kHorizontal) PutVarint(out, ZigZag(int64_t(f.stick.horizontal) - prev.stick.horizontal));
        if (flags & kVertical) PutVarint(out, ZigZag(int64_t(f.stick.vertical) - prev.stick.vertical));
        if (flags & kEvents) {
            PutVarint(out, f.events.size());
            for (MatchEvent e : f.events) out.push_back(static_cast<char>(e));
        }
        prev = f;
        prev.events.clear();
        ++i;
    }
}

bool Decode(std::string_view bytes, size_t count, std::vector<ReplayFrame>& out, std::string& error) {
    out.clear();
    if (count > Replay::kMaxFrames) {
        error = "more frames than a replay may hold";
        return false;
    }
    out.reserve(count);
    ReplayFrame prev;
    size_t at = 0;
    auto fail = [&](const char* why) {
        // The index is taken from `out` before it is cleared, so the message names the frame that
        // failed.
        error = std::string("frame ") + std::to_string(out.size()) + ": " + why;
        out.clear();
        return false;
    };
    while (out.size() < count) {
        uint64_t run = 0;
        if (!GetVarint(bytes, at, run)) return fail("the frames end early");
        // Limits the insert below to `count` frames, whatever the bytes claim.
        if (run > count - out.size()) return fail("a run of frames goes past the end");
        out.insert(out.end(), run, prev);
        if (out.size() == count) break;
        if (at >= bytes.size()) return fail("the frames end early");
        const auto flags = static_cast<uint8_t>(bytes[at++]);
        if (flags == 0 || (flags & ~kAllFlags)) return fail("an unknown frame record");
        ReplayFrame f = prev;
        // Widened so that the range checks see the full sum before it is narrowed back.
        int64_t delta = f.deltaCode, h = f.stick.horizontal, v = f.stick.vertical;
        if ((flags & kDelta) && !GetDelta(bytes, at, 0, ReplayFrame::kMaxDeltaCode, delta))
            return fail("a frame time out of range");
        if ((flags & kHorizontal) && !GetDelta(bytes, at, -ReplayStick::kScale, ReplayStick::kScale, h))
            return fail("a stick axis out of range");
        if ((flags & kVertical) && !GetDelta(bytes, at, -ReplayStick::kScale, ReplayStick::kScale, v))
            return fail("a stick axis out of range");
        f.deltaCode = static_cast<uint32_t>(delta);
        f.stick.horizontal = static_cast<int16_t>(h);
        f.stick.vertical = static_cast<int16_t>(v);
        // The flag alone means a change, so it flips the state and has no payload.
        if (flags & kHeld) f.stick.held = !f.stick.held;
        if (flags & kEvents) {
            uint64_t n = 0;
            if (!GetVarint(bytes, at, n) || n == 0 || n > kMaxEventsPerFrame) return fail("a bad number of events");
            if (bytes.size() - at < n) return fail("the frames end early");
            for (uint64_t k = 0; k < n; ++k) {
                const auto e = static_cast<uint8_t>(bytes[at++]);
                if (e >= kMatchEventCount) return fail("an unknown event");
                f.events.push_back(static_cast<MatchEvent>(e));
            }
        }
        out.push_back(f);
        prev = f;
        // Otherwise the next run would repeat this frame's events in each of its copies.
        prev.events.clear();
    }
    if (at != bytes.size()) return fail("bytes after the last frame");
    return true;
}

}  // namespace replay_frames
