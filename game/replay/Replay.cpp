/*
 * Turns a Replay into one byte string and back. The layout is the magic, a format byte, the
 * header's length and JSON text, the frames' length and packed bytes, and a 64-bit checksum of
 * everything before it. Decode works from the outside in: envelope, checksum, lengths, header
 * fields, then the frames, and hands over a replay only when all of it holds. The stick and
 * frame-time conversions here round live values to what the file can store, and the recorder plays
 * by the rounded values.
 */
#include "game/replay/Replay.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/LocalTime.h"
#include "game/data/UserData.h"
#include "game/replay/ReplayFrames.h"

using nlohmann::ordered_json;

namespace {

uint64_t Fnv1a(std::string_view bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (char c : bytes) {
        h ^= static_cast<uint8_t>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

// Lowest byte first, whatever the machine's own order: 0x0102 is written as 02 01 and six zeros.
void PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint64_t GetU64(std::string_view bytes) {
    uint64_t v = 0;
    // The step through uint8_t keeps a byte of 0x80 or more from being sign-extended over the
    // higher bits. The caller must pass at least 8 bytes.
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[i])) << (8 * i);
    return v;
}

// Header fields, read with their types and ranges checked; the first problem is kept.
class HeaderReader {
public:
    // Keeps a reference, so the JSON object must outlive the reader.
    explicit HeaderReader(const ordered_json& j) : j_(j) {}
    const std::string& error() const { return error_; }

    // Lengths are counted in bytes, not characters. After a failure the result is empty, and only
    // error() tells that apart from an allowed empty text.
    std::string String(const char* key, size_t maxLength, bool mayBeEmpty = false) {
        const ordered_json* v = Field(key);
        if (!v) return {};
        if (!v->is_string()) return Fail(key, "is not a text"), std::string();
        const std::string& s = v->get_ref<const std::string&>();
        if (s.size() > maxLength || (!mayBeEmpty && s.empty())) return Fail(key, "has a bad length"), std::string();
        for (unsigned char c : s)
            if (c < 0x20 && c != '\n' && c != '\t') return Fail(key, "holds a control character"), std::string();
        return s;
    }
    // Returns lo when the field is bad, so a caller can read on and look at error() once at the
    // end.
    double Number(const char* key, double lo, double hi) {
        const ordered_json* v = Field(key);
        if (!v) return lo;
        if (!v->is_number()) return Fail(key, "is not a number"), lo;
        const double d = v->get<double>();
        if (!std::isfinite(d) || d < lo || d > hi) return Fail(key, "is out of range"), lo;
        return d;
    }
    int64_t Integer(const char* key, int64_t lo, int64_t hi) {
        const ordered_json* v = Field(key);
        if (!v) return lo;
        if (!v->is_number_integer()) return Fail(key, "is not a whole number"), lo;
        // Checked before the signed read, where a value such as 2^63 would turn negative.
        if (v->is_number_unsigned() && v->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
            return Fail(key, "is out of range"), lo;
        const int64_t i = v->get<int64_t>();
        if (i < lo || i > hi) return Fail(key, "is out of range"), lo;
        return i;
    }
    uint64_t Unsigned(const char* key) {
        const ordered_json* v = Field(key);
        if (!v) return 0;
        // The parser stores a whole number without a minus sign as unsigned, so negatives and
        // fractions fail here while the full 64-bit range passes.
        if (!v->is_number_unsigned()) return Fail(key, "is not a whole number of at most 64 bits"), 0;
        return v->get<uint64_t>();
    }
    const ordered_json* Field(const char* key) {
        // Once one field has failed, each later read returns its fallback without looking, so the
        // first problem is the one reported.
        if (!error_.empty()) return nullptr;
        auto it = j_.find(key);
        if (it == j_.end()) return Fail(key, "is missing"), nullptr;
        return &*it;
    }
    void Fail(const char* key, const char* why) {
        if (error_.empty()) error_ = std::string("the header's \"") + key + "\" " + why;
    }

private:
    const ordered_json& j_;
    std::string error_;
};

// The key names must match those Decode reads back, where a missing one rejects the replay.
ordered_json ClockJson(const ReplayClock& c) {
    return {{"time", c.time},
            {"unscaledTime", c.unscaledTime},
            {"deltaTime", c.deltaTime},
            {"unscaledDeltaTime", c.unscaledDeltaTime},
            {"timeScale", c.timeScale},
            {"fixedStepPhase", c.fixedStepPhase}};
}

constexpr double kMaxSeconds = 1e9;  // about 31 years of play in one run
constexpr int64_t kMaxMicros = 100'000'000'000'000'000;  // about 3000 years either side of 1970

}  // namespace

const char* MatchEventName(MatchEvent e) {
    switch (e) {
        case MatchEvent::Play: return "play";
        case MatchEvent::Pause: return "pause";
        case MatchEvent::Resume: return "resume";
        case MatchEvent::Skip: return "skip";
        case MatchEvent::Abandon: return "abandon";
        case MatchEvent::PlayAgain: return "play again";
    }
    return "?";
}

int16_t ReplayStick::Quantize(float axis) {
    if (!std::isfinite(axis)) return 0;
    const float v = std::clamp(axis, -1.0f, 1.0f) * kScale;
    return static_cast<int16_t>(std::lround(v));
}

// Code 0 stands for exactly the fixed step, which therefore survives without rounding; other times
// are stored as ticks plus one. Zero, negative and non-finite times give 1, read back as 0
// seconds, and 3.0 is capped to kTicksPerSecond + 1, read back as 1.0.
uint32_t ReplayFrame::DeltaCodeFor(float seconds, float fixedDelta) {
    if (seconds == fixedDelta) return 0;
    if (!std::isfinite(seconds) || seconds <= 0.0f) return 1;
    const double ticks = std::round(static_cast<double>(seconds) * kTicksPerSecond);
    return static_cast<uint32_t>(std::min<double>(ticks, kTicksPerSecond)) + 1;
}

float ReplayFrame::Delta(float fixedDelta) const {
    if (deltaCode == 0) return fixedDelta;
    return static_cast<float>(deltaCode - 1) / static_cast<float>(kTicksPerSecond);
}

// Each field written here has a matching read in Decode; a new one needs both, and a format step
// if older files are still to load.
std::string Replay::Encode() const {
    ordered_json h;
    h["gameVersion"] = gameVersion;
    h["dataHash"] = dataHash;
    h["language"] = language;
    h["name"] = name;
    h["playedAt"] = playedAt;
    h["playedAtMicros"] = playedAtMicros;
    h["seed"] = seed;
    h["level"] = level;
    h["rivalGyro"] = rivalGyro;
    h["rivals"] = rivals;
    h["fixedFrameDelta"] = fixedFrameDelta;
    h["clock"] = ClockJson(clock);
    h["participants"] = participants;
    h["report"] = report;
    h["checks"] = checks;
    h["profile"] = profile;
    // The packed frames are decoded against this count, so it travels in the header.
    h["frames"] = frames.size();
    const std::string header = h.dump();

    std::string out(kMagic);
    out.push_back(static_cast<char>(kFormat));
    replay_frames::PutVarint(out, header.size());
    out += header;
    std::string packed;
    replay_frames::Encode(frames, packed);
    replay_frames::PutVarint(out, packed.size());
    out += packed;
    // The checksum is computed before PutU64 appends to the string, so it covers the magic, format
    // and lengths but not itself.
    PutU64(out, Fnv1a(out));
    return out;
}

// On failure `out` is a default Replay and `error` says why; on success `error` is empty.
bool Replay::Decode(std::string_view bytes, Replay& out, std::string& error) {
    out = Replay{};
    auto fail = [&](std::string why) {
        error = std::move(why);
        out = Replay{};
        return false;
    };
    if (bytes.size() < kMagic.size() || bytes.substr(0, kMagic.size()) != kMagic) return fail("not a Gyro Arena replay");
    if (bytes.size() > kMaxFileBytes) return fail("larger than any replay");
    // The smallest envelope is magic, format byte and checksum; the subtractions of 8 below rely
    // on this.
    if (bytes.size() < kMagic.size() + 1 + 8) return fail("the file is cut short");
    const auto format = static_cast<uint8_t>(bytes[kMagic.size()]);
    // Tested before the checksum, so a file of another format is reported as that and not as
    // damaged.
    if (format < kOldestFormat || format > kFormat)
        return fail("replay format " + std::to_string(format) + "; this game reads formats " +
                    std::to_string(kOldestFormat) + " to " + std::to_string(kFormat));
    const std::string_view body = bytes.substr(0, bytes.size() - 8);
    if (GetU64(bytes.substr(bytes.size() - 8)) != Fnv1a(body))
        return fail("the file is damaged or cut short (its checksum does not match)");

    size_t at = kMagic.size() + 1;
    uint64_t headerSize = 0;
    // GetVarint moves `at` past the length, and the size is then compared with what remains.
    // Subtracting on the right avoids the overflow that adding a huge length to `at` could cause.
    if (!replay_frames::GetVarint(body, at, headerSize) || headerSize > kMaxHeaderBytes || headerSize > body.size() - at)
        return fail("the header's length is wrong");
    const std::string_view headerText = body.substr(at, headerSize);
    at += headerSize;
    uint64_t framesSize = 0;
    // The frames must fill the rest of the body exactly, so extra bytes are refused as well as
    // missing ones.
    if (!replay_frames::GetVarint(body, at, framesSize) || framesSize != body.size() - at)
        return fail("the frames' length is wrong");
    const std::string_view packed = body.substr(at);

    // With exceptions turned off, bad text gives a discarded value, tested on the next line.
    ordered_json h = ordered_json::parse(headerText, nullptr, false);
    if (h.is_discarded() || !h.is_object()) return fail("the header is not a JSON object");
    HeaderReader r(h);
    Replay rp;
    rp.gameVersion = r.String("gameVersion", 64);
    rp.dataHash = r.String("dataHash", 64);
    rp.language = r.String("language", 16);
    rp.name = r.String("name", 64, true);
    rp.playedAt = r.String("playedAt", 32);
    rp.playedAtMicros = r.Integer("playedAtMicros", -kMaxMicros, kMaxMicros);
    rp.seed = r.Unsigned("seed");
    rp.level = static_cast<int>(r.Integer("level", 1, 999));
    // Format 1 has neither field, and reading them would fail as missing; the defaults of Replay
    // stand instead.
    if (format >= 2) {
        rp.rivalGyro = r.String("rivalGyro", 64, true);
        rp.rivals = static_cast<int>(r.Integer("rivals", 0, kMaxRivals));
    }
    rp.fixedFrameDelta = static_cast<float>(r.Number("fixedFrameDelta", 1e-4, 1.0));
    if (rp.fixedFrameDelta <= 0.0f) r.Fail("fixedFrameDelta", "is out of range");
    if (const ordered_json* c = r.Field("clock")) {
        if (!c->is_object()) {
            r.Fail("clock", "is not an object");
        } else {
            // The clock has its own reader with its own error, passed on below as a single failure
            // of "clock".
            HeaderReader cr(*c);
            rp.clock.time = cr.Number("time", 0.0, kMaxSeconds);
            rp.clock.unscaledTime = cr.Number("unscaledTime", 0.0, kMaxSeconds);
            rp.clock.deltaTime = static_cast<float>(cr.Number("deltaTime", 0.0, 100.0));
            rp.clock.unscaledDeltaTime = static_cast<float>(cr.Number("unscaledDeltaTime", 0.0, 1.0));
            rp.clock.timeScale = static_cast<float>(cr.Number("timeScale", 0.0, 100.0));
            rp.clock.fixedStepPhase = cr.Number("fixedStepPhase", 0.0, 1.0);
            if (!cr.error().empty()) r.Fail("clock", "has a field missing or out of range");
        }
    }
    if (const ordered_json* p = r.Field("participants")) {
        if (!p->is_array() || p->size() > 100) {
            r.Fail("participants", "is not a list of at most 100");
        } else {
            for (const auto& e : *p) {
                if (!e.is_string() || e.get_ref<const std::string&>().size() > 128) {
                    // Leaving the loop keeps a partial list, but the recorded error discards the
                    // whole replay further down.
                    r.Fail("participants", "holds something other than a short text");
                    break;
                }
                rp.participants.push_back(e.get<std::string>());
            }
        }
    }
    if (const ordered_json* rep = r.Field("report")) {
        if (!rep->is_object() && !rep->is_null()) r.Fail("report", "is neither an object nor null");
        else rp.report = *rep;
    }
    if (const ordered_json* c = r.Field("checks")) {
        // A first bound from the largest frame count allowed; the real count is compared after the
        // frames are decoded.
        if (!c->is_array() || c->size() > kMaxFrames / kCheckEvery + 1) {
            r.Fail("checks", "is not a list of the right length");
        } else {
            for (const auto& e : *c) {
                // The range is tested on 64 bits, since narrowing first would turn 4294967296 into
                // 0.
                if (!e.is_number_unsigned() || e.get<uint64_t>() > UINT32_MAX) {
                    r.Fail("checks", "holds something other than 32-bit numbers");
                    break;
                }
                rp.checks.push_back(e.get<uint32_t>());
            }
        }
    }
    rp.profile = r.String("profile", kMaxHeaderBytes);
    const int64_t frameCount = r.Integer("frames", 0, static_cast<int64_t>(kMaxFrames));
    // The one stop for all header reads above. Until here rp may hold fallback values, and nothing
    // after this line has to allow for them.
    if (!r.error().empty()) return fail(r.error());

    // The time and the profile are parsed only to prove that they can be, because StartPlayback
    // has no way to report a failure and would skip them.
    if (!eng::ParseIsoLocal(rp.playedAt)) return fail("the header's \"playedAt\" is not a local time");
    UserData profile;
    if (!UserData::FromJsonText(rp.profile, profile)) return fail("the header's \"profile\" is not a profile record");
    std::string framesError;
    if (!replay_frames::Decode(packed, static_cast<size_t>(frameCount), rp.frames, framesError))
        return fail("the frames are damaged: " + framesError);
    // Allows one check more than the full intervals: frames spanning exactly two intervals may
    // carry up to three.
    if (rp.checks.size() > rp.frames.size() / kCheckEvery + 1) return fail("more checks than frames");
    // StartPlayback reads frame 0 without testing for it and relies on its events to start the
    // match.
    if (rp.frames.empty() || rp.frames.front().events.empty() || !StartsAMatch(rp.frames.front().events.front()))
        return fail("the frames do not start with Play");
    out = std::move(rp);
    error.clear();
    return true;
}

// Returns an empty text when the replay fits. Version and data hash must match exactly, and the
// version is compared first, so it is the reason given when both differ.
std::string Replay::Incompatible(const Replay& r, std::string_view gameVersion, std::string_view dataHash) {
    if (r.gameVersion != gameVersion)
        return "this replay was recorded with Gyro Arena " + r.gameVersion + "; this is " + std::string(gameVersion) +
               ", which would play it differently";
    if (r.dataHash != dataHash)
        return "this replay was recorded with other game data (" + r.dataHash + "; this game's data is " +
               std::string(dataHash) + "), which would play it differently";
    return {};
}
