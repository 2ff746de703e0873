// Replays: the file (packing, checks, refusals), the profile folder's replays/, recording a match
// and playing it back through the same screens, and the recorded matches kept in tests/replays/.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/FolderFiles.h"
#include "game/app/GameSession.h"
#include "game/app/HeadlessRunner.h"
#include "game/app/MatchDriver.h"
#include "game/core/GameManager.h"
#include "game/data/UserData.h"
#include "game/replay/DataHash.h"
#include "game/replay/MatchTape.h"
#include "game/replay/Replay.h"
#include "game/replay/ReplayFrames.h"
#include "game/replay/ReplayShelf.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"
#include "support/ReplayFile.h"

namespace {

namespace fs = std::filesystem;
using test_support::CapturedLog;
using test_support::TempDir;

// The delta is a code, not a time: 0 stands for the fixed step, while 335, for example, stands for
// 0.0334 s. The axes are narrowed to 16 bits, which holds the full range of -1024 to 1024 with
// room to spare.
ReplayFrame Frame(uint32_t delta, int h, int v, bool held, std::vector<MatchEvent> events = {}) {
    ReplayFrame f;
    f.deltaCode = delta;
    f.stick = {static_cast<int16_t>(h), static_cast<int16_t>(v), held};
    f.events = std::move(events);
    return f;
}

// A small replay whose header and frames read back.
Replay Sample(size_t frames = 90) {
    Replay r;
    r.gameVersion = GameSession::GameVersion();
    r.dataHash = "0123456789abcdef";
    r.language = "en";
    r.playedAt = "2026-12-25T10:00:00";
    // The same moment as playedAt taken as UTC, in microseconds since 1970. The shelf test expects
    // file names with this date and time, so the two should be changed together.
    r.playedAtMicros = 1'798'192'800'000'000;
    // Above 2^63, so a seed that went through a signed 64-bit number would not read back.
    r.seed = 0xFEDCBA9876543210ull;
    r.level = 7;
    r.rivalGyro = "GD006";
    r.rivals = 9;
    r.profile = UserData{}.ToJsonText();
    r.clock = {12.5, 12.75, 1.0f / 30.0f, 1.0f / 30.0f, 1.0f, 0.0133};
    r.participants = {"GD003 Alfa12", "GD001 Gyro Player"};
    r.report = {{"match", 1}, {"rank", 2}};
    // The second check does not fit a signed 32-bit number, whose top is 2147483647.
    r.checks = {1u, 4'000'000'000u};
    // The decoder refuses frames that do not open with Play. This frame counts towards the total,
    // so Sample(1) holds it alone.
    r.frames.push_back(Frame(0, 0, 0, false, {MatchEvent::Play}));
    // Three stretches of equal frames: idle up to 40, the stick pushed sideways from 41 to 60, and
    // both axes from 61 on. Equal neighbours are what the packing stores as runs.
    for (size_t i = 1; i < frames; ++i) r.frames.push_back(Frame(0, i > 40 ? 512 : 0, i > 60 ? -1024 : 0, i > 40));
    return r;
}

// For bytes that must not decode. Returns the reason, so callers check the wording while the two
// expectations here hold for all of them.
std::string Refusal(std::string_view bytes) {
    Replay r;
    std::string error;
    EXPECT_FALSE(Replay::Decode(bytes, r, error));
    EXPECT_EQ(r, Replay{}) << "a refused file leaves nothing half read";
    return error;
}

}  // namespace

TEST(ReplayFile, ReadsBackWhatWasWritten) {
    // Runs, every field changing alone, several events in a frame, the extremes of each field.
    Replay r = Sample();
    r.frames.push_back(Frame(ReplayFrame::kMaxDeltaCode, 1024, -1024, true));
    r.frames.push_back(Frame(1, -1024, 1024, false, {MatchEvent::Pause, MatchEvent::Resume, MatchEvent::Skip}));
    r.frames.push_back(Frame(1, -1024, 1024, false, {MatchEvent::Abandon}));
    // From here one thing changes per line: the frame time, then one axis, the other axis and the
    // held flag. The last line repeats the one before it and makes a run.
    r.frames.push_back(Frame(334, -1024, 1024, false));
    r.frames.push_back(Frame(334, 7, 1024, false));
    r.frames.push_back(Frame(334, 7, -3, false));
    r.frames.push_back(Frame(334, 7, -3, true));
    r.frames.push_back(Frame(334, 7, -3, true));
    r.name = "Level 7 #2 \"final\"";
    // Sample() carries an object here; null is the other form the header accepts.
    r.report = nullptr;
    Replay back;
    std::string error;
    ASSERT_TRUE(Replay::Decode(r.Encode(), back, error)) << error;
    EXPECT_EQ(back, r);
}

TEST(ReplayFile, AHundredSecondsOfBusyPlayStayUnderTwentyKilobytes) {
    // A window match: the frame time jitters and the thumb moves the stick every frame.
    Replay r = Sample(1);
    // With the opening frame this makes 3000 frames, 100 seconds at 30 a second. The motion comes
    // from formulas, not from chance, so the packed size does not vary from run to run.
    for (int i = 1; i < 3000; ++i) {
        const int h = static_cast<int>(std::lround(900 * std::sin(i * 0.05)));
        const int v = static_cast<int>(std::lround(900 * std::cos(i * 0.031)));
        // The code swings between 323 and 345 around 334. As 7919 and 23 share no factor, 23
        // frames in a row get 23 different codes and no run can form. The stick is let go for 20
        // frames out of 400.
        r.frames.push_back(Frame(334 + (i * 7919) % 23 - 11, h, v, i % 400 < 380));
    }
    const std::string bytes = r.Encode();
    // 20480 bytes for 3000 frames leaves less than 7 bytes a frame, header included.
    EXPECT_LT(bytes.size(), 20u * 1024u);
    Replay back;
    std::string error;
    ASSERT_TRUE(Replay::Decode(bytes, back, error)) << error;
    EXPECT_EQ(back.frames, r.frames);
}

TEST(ReplayFile, StickAndFrameTimeRoundTheWayTheGameReadsThem) {
    struct Case {
        float axis;
        int16_t stored;
    };
    // An axis is scaled by 1024 and held within full deflection: 0.5 gives 512 and 2.5 gives 1024,
    // while -0.0004 comes to about -0.41 and rounds to 0. NaN has to be caught before the
    // conversion, because turning it into an integer is undefined in C++.
    for (const Case& c : {Case{0.0f, 0}, Case{1.0f, 1024}, Case{-1.0f, -1024}, Case{2.5f, 1024}, Case{0.5f, 512},
                          Case{-0.0004f, 0}, Case{std::nanf(""), 0}})
        EXPECT_EQ(ReplayStick::Quantize(c.axis), c.stored) << c.axis;
    const float fixed = 1.0f / 30.0f;
    EXPECT_EQ(ReplayFrame::DeltaCodeFor(fixed, fixed), 0u);  // headless frames stay exact
    // Exact equality on purpose: 1/30 rounded to a ten-thousandth would be 0.0333, no longer the
    // step the match was played with.
    EXPECT_EQ(Frame(0, 0, 0, false).Delta(fixed), fixed);
    // 0.0334 s is 334 ten-thousandths, and its code is one higher, as 0 is already the fixed step.
    EXPECT_EQ(ReplayFrame::DeltaCodeFor(0.0334f, fixed), 335u);
    EXPECT_FLOAT_EQ(Frame(335, 0, 0, false).Delta(fixed), 0.0334f);
    EXPECT_EQ(ReplayFrame::DeltaCodeFor(5.0f, fixed), ReplayFrame::kMaxDeltaCode);  // a stall is one second
}

TEST(ReplayFile, RefusesADamagedFileWithTheReason) {
    const std::string good = Sample().Encode();
    struct Case {
        std::string name;
        std::string bytes;
        std::string reason;
    };
    std::vector<Case> cases = {
        {"empty", "", "not a Gyro Arena replay"},
        {"another file", "{\"_data\": 1}", "not a Gyro Arena replay"},
        {"magic only", std::string(Replay::kMagic), "cut short"},
        {"cut in the header", good.substr(0, 40), "damaged or cut short"},
        {"cut in the frames", good.substr(0, good.size() - 12), "damaged or cut short"},
        {"last byte missing", good.substr(0, good.size() - 1), "damaged or cut short"},
        {"bytes added", good + "x", "damaged or cut short"},
    };
    // One format below the oldest and one above the newest. The expected text spells out "1 to 2",
    // so it has to follow when kFormat grows.
    for (uint8_t f : {uint8_t{0}, uint8_t{Replay::kFormat + 1}}) {
        std::string format = good;
        // The format byte comes right after the magic. The checksum is not renewed here, yet the
        // reason must name the format: it is checked first, so a file from a newer game is not
        // called damaged.
        format[Replay::kMagic.size()] = static_cast<char>(f);
        cases.push_back({"format " + std::to_string(f), format,
                         "replay format " + std::to_string(f) + "; this game reads formats 1 to 2"});
    }
    // One flipped bit near the start, in the middle and at the end. The length stays the same, so
    // counting bytes would not reveal it.
    for (size_t at : {size_t{9}, good.size() / 2, good.size() - 9, good.size() - 1}) {
        std::string flipped = good;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x10);
        cases.push_back({"bit flipped at " + std::to_string(at), flipped, "damaged or cut short"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(Refusal(c.bytes).find(c.reason), std::string::npos) << Refusal(c.bytes);
    }
}

TEST(ReplayFile, RefusesAHeaderOutOfRangeEvenWithAGoodChecksum) {
    const Replay sample = Sample();
    // The packed frames stay the same for the whole header table, so a refusal there comes from
    // the header alone.
    std::string packed;
    replay_frames::Encode(sample.frames, packed);
    // The writer's own header, changed one field at a time.
    auto headerOf = [&](const Replay& r) {
        const std::string bytes = r.Encode();
        // Steps over the magic and the one format byte. GetVarint then moves the position past the
        // header's length, which leaves it at the first byte of the JSON.
        size_t at = Replay::kMagic.size() + 1;
        uint64_t size = 0;
        EXPECT_TRUE(replay_frames::GetVarint(bytes, at, size));
        return nlohmann::ordered_json::parse(bytes.substr(at, size));
    };
    struct Case {
        const char* key;
        nlohmann::ordered_json value;
        const char* reason;
    };
    // The sample has 90 frames, so a header that claims 91 or 89 must be refused alike: frames
    // missing and frames left over are both damage.
    const std::vector<Case> cases = {
        {"level", 0, "\"level\" is out of range"},
        {"level", "7", "\"level\" is not a whole number"},
        {"seed", -1, "\"seed\" is not a whole number"},
        {"frames", 91, "the frames are damaged"},
        {"frames", 89, "the frames are damaged"},
        {"profile", "[1,2]", "\"profile\" is not a profile record"},
        {"playedAt", "yesterday", "\"playedAt\" is not a local time"},
        {"gameVersion", "", "\"gameVersion\" has a bad length"},
        {"name", "a\x01b", "\"name\" holds a control character"},
        {"fixedFrameDelta", 0, "\"fixedFrameDelta\" is out of range"},
        {"clock", nlohmann::ordered_json::object(), "\"clock\" has a field missing"},
        {"participants", "GD001", "\"participants\" is not a list"},
        {"checks", {1, -2}, "\"checks\" holds something other than 32-bit numbers"},
        {"report", 5, "\"report\" is neither an object nor null"},
        {"rivalGyro", 6, "\"rivalGyro\" is not a text"},
        {"rivals", -1, "\"rivals\" is out of range"},
        {"rivals", Replay::kMaxRivals + 1, "\"rivals\" is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        nlohmann::ordered_json h = headerOf(sample);
        h[c.key] = c.value;
        // Sealed again with a matching checksum, so the refusal has to come from the check of the
        // field and not from the check for damage.
        const std::string error = Refusal(test_support::SealedReplay(h.dump(), packed));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // These two have to be present in the current format. The format 1 file below, in contrast,
    // may lack "rivals".
    for (const char* key : {"seed", "rivals"}) {
        nlohmann::ordered_json missing = headerOf(sample);
        missing.erase(key);
        EXPECT_NE(Refusal(test_support::SealedReplay(missing.dump(), packed))
                      .find(std::string("\"") + key + "\" is missing"),
                  std::string::npos);
    }
    // A format 1 file has no balance options and reads as before: the stage's rivals.
    nlohmann::ordered_json first = headerOf(sample);
    first.erase("rivalGyro");
    first.erase("rivals");
    Replay old;
    std::string error;
    ASSERT_TRUE(Replay::Decode(test_support::SealedReplay(first.dump(), packed, 1), old, error)) << error;
    // Starts from the sample, so apart from the two rival options the older file has to give back
    // the same replay.
    Replay expected = sample;
    expected.rivalGyro.clear();
    expected.rivals = 0;
    EXPECT_EQ(old, expected);
    EXPECT_NE(Refusal(test_support::SealedReplay("[1]", packed)).find("not a JSON object"), std::string::npos);
    // Frames that do not open with Play are not a match from its start.
    std::string noPlay;
    // 90 frames, as the header says, so the count is right and only the missing Play is left to
    // object to.
    replay_frames::Encode(std::vector<ReplayFrame>(90, Frame(0, 0, 0, false)), noPlay);
    EXPECT_NE(Refusal(test_support::SealedReplay(headerOf(sample).dump(), noPlay)).find("do not start with Play"), std::string::npos);
}

TEST(ReplayFile, FramesRefuseValuesOutOfRange) {
    struct Case {
        std::string name;
        std::string bytes;
        size_t count;
    };
    std::string axis;  // run 0, stick horizontal +1025
    replay_frames::PutVarint(axis, 0);
    axis.push_back(2);
    // 2050 is twice 1025, the form in which +1025 is packed. Full deflection is 1024, so this is a
    // single step too far.
    replay_frames::PutVarint(axis, 2050);
    // The lengths are given because many of these texts hold zero bytes: built from the literal
    // alone, the string would end at the first of them. The count is the number of frames the
    // caller expects.
    const std::vector<Case> cases = {
        {"run past the end", std::string("\x05", 1), 3},
        {"empty record", std::string("\x00\x00", 2), 1},
        {"unknown flag", std::string("\x00\x40", 2), 1},
        {"axis beyond full", axis, 1},
        {"unknown event", std::string("\x00\x10\x01\x09", 4), 1},
        {"no events", std::string("\x00\x10\x00", 3), 1},
        {"long varint", std::string("\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x01", 11), 1},
        {"trailing bytes", std::string("\x01\x00", 2), 1},
    };
    for (const Case& c : cases) {
        std::vector<ReplayFrame> frames;
        std::string error;
        EXPECT_FALSE(replay_frames::Decode(c.bytes, c.count, frames, error)) << c.name;
        // The list stays empty on a failure, even when the fault is met only after decoding has
        // begun, so no caller sees half a match.
        EXPECT_TRUE(frames.empty()) << c.name;
    }
}

TEST(ReplayFile, AnotherGameVersionOrDataSaysSoAndIsNotPlayed) {
    Replay r = Sample();
    // An empty text means that the replay can be played; anything else is the reason why not.
    EXPECT_EQ(Replay::Incompatible(r, r.gameVersion, r.dataHash), "");
    EXPECT_NE(Replay::Incompatible(r, "9.9.9", r.dataHash).find("recorded with Gyro Arena " + r.gameVersion + "; this is 9.9.9"),
              std::string::npos);
    EXPECT_NE(Replay::Incompatible(r, r.gameVersion, "ffffffffffffffff").find("other game data"), std::string::npos);

    // Headless, nothing is played and nothing printed.
    r.dataHash = "ffffffffffffffff";
    std::ostringstream out;
    // The replay itself is sound, and only its data hash differs from that of the real data
    // folder. The comparison therefore has to happen before the first frame and before any output.
    const HeadlessRunResult run = RunReplayHeadless(r, GYRO_DEFAULT_DATA_DIR, out);
    EXPECT_FALSE(run.ok());
    EXPECT_EQ(run.matchesPlayed, 0);
    EXPECT_TRUE(out.str().empty());
}

TEST(DataHashTest, FollowsEveryFileOfTheFolder) {
    TempDir d("replay");
    fs::create_directories(d.path / "DB");
    std::ofstream(d.path / "DB" / "a.json") << "[1]";
    const std::string first = DataHash(d.path);
    EXPECT_EQ(first.size(), 16u);
    // An unchanged folder must give the same hash again, or a replay would be turned away by the
    // very data it was recorded with.
    EXPECT_EQ(DataHash(d.path), first);
    // The new content is as long as the old, so a hash of names and sizes would miss it. The
    // unnamed stream closes at the end of the statement, so the text is in the file before the
    // folder is hashed.
    std::ofstream(d.path / "DB" / "a.json") << "[2]";
    const std::string changed = DataHash(d.path);
    EXPECT_NE(changed, first);
    std::ofstream(d.path / "b.txt") << "";
    EXPECT_NE(DataHash(d.path), changed);  // an added file, even an empty one
    // A missing folder gives an empty text and does not throw.
    EXPECT_EQ(DataHash(d.path / "missing"), "");
}

// ---- The profile folder's replays/ ----------------------------------------------------------

TEST(ReplayShelfTest, KeepsTheLastTwentyMatchesAndEverySavedOne) {
    CapturedLog quiet;
    TempDir d("replay");
    ReplayShelf shelf(d.path);
    // 23 matches against a limit of 20: numbers 0, 1 and 2 have to go, which makes number 3 the
    // oldest one left.
    for (int i = 0; i < 23; ++i) {
        Replay r = Sample();
        r.playedAtMicros += i;  // one each microsecond: the names sort by time
        ASSERT_TRUE(shelf.Keep(r)) << shelf.error();
        // Saved right after matches 1 and 2, both of which are dropped later, so the saved files
        // must not depend on the match files they came from.
        if (i == 1) ASSERT_TRUE(shelf.SaveLast("My best #1"));
        if (i == 2) ASSERT_TRUE(shelf.SaveLast("My best #1"));  // same name: a second file
    }
    std::string error;
    eng::FolderFd dir = eng::FolderFd::Open(d.path / ReplayShelf::kFolder, error, /*create=*/false);
    ASSERT_TRUE(dir.ok()) << error;
    std::vector<std::string> matches, saved;
    // Whatever is not a match file is put among the saved ones, so a temporary file left behind
    // would fail the comparison below.
    for (const std::string& n : eng::folder_files::List(dir.get())) (n.rfind("match-", 0) == 0 ? matches : saved).push_back(n);
    ASSERT_EQ(matches.size(), ReplayShelf::kLastMatches);
    EXPECT_EQ(matches.front(), "match-20261225-100000-000003.gyroreplay");  // the three oldest went
    // The list is in order of name, and '-' sorts before '.', so the second file comes first.
    // saved[1] below is therefore the one that was saved first.
    EXPECT_EQ(saved, (std::vector<std::string>{"saved-My-best-1-2.gyroreplay", "saved-My-best-1.gyroreplay"}));
    // What was kept reads back, with its name.
    Replay back;
    std::string bytes;
    bool missing = false;
    ASSERT_TRUE(eng::folder_files::Read(dir.get(), saved[1], bytes, missing, error, Replay::kMaxFileBytes)) << error;
    ASSERT_TRUE(Replay::Decode(bytes, back, error)) << error;
    EXPECT_EQ(back.name, "My best #1");
}

TEST(ReplayShelfTest, FileNamesAreMadeHereNeverTakenFromTheName) {
    struct Case {
        const char* name;
        const char* file;
    };
    // A stretch of characters other than letters and digits shrinks to one hyphen, and none is
    // kept at the front: "../../etc/passwd" becomes "etc-passwd". When nothing is left, the name
    // falls back to "replay".
    for (const Case& c : {Case{"Level 7 #2 2026-12-25 10:00", "saved-Level-7-2-2026-12-25-10-00.gyroreplay"},
                          Case{"../../etc/passwd", "saved-etc-passwd.gyroreplay"}, Case{"/", "saved-replay.gyroreplay"},
                          Case{"", "saved-replay.gyroreplay"}, Case{".hidden", "saved-hidden.gyroreplay"}})
        EXPECT_EQ(ReplayShelf::SavedFileName(c.name), c.file) << c.name;
    for (const char* bad : {"", ".x", "a/b", "..", "."}) EXPECT_FALSE(eng::folder_files::IsPlainName(bad)) << bad;
}

TEST(ReplayShelfTest, ASymlinkInTheFolderIsRefusedNotFollowed) {
    CapturedLog quiet;
    TempDir d("replay");
    const fs::path decoy = d.path / "decoy";
    fs::create_directories(decoy);
    // replays/ itself a symlink: nothing is written through it.
    fs::create_directory_symlink(decoy, d.path / "replays");
    {
        ReplayShelf shelf(d.path);
        // The folder behind the link exists and can be written to, so this fails only because
        // replays/ is a link.
        EXPECT_FALSE(shelf.Keep(Sample()));
        EXPECT_NE(shelf.error().find("could not be written"), std::string::npos);
    }
    EXPECT_TRUE(fs::is_empty(decoy));
    // A symlink where the saved file goes: refused, its target untouched.
    fs::remove(d.path / "replays");
    ReplayShelf shelf(d.path);
    ASSERT_TRUE(shelf.Keep(Sample()));
    std::ofstream(decoy / "target") << "keep me";
    // Placed under the very name SaveLast("x") tries first. The link has to count as a name in
    // use, or the replay would be written over the target.
    fs::create_symlink(decoy / "target", d.path / "replays" / ReplayShelf::SavedFileName("x"));
    EXPECT_TRUE(shelf.SaveLast("x"));  // the name is taken: it goes under the next one
    std::ifstream in(decoy / "target");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
    EXPECT_TRUE(fs::is_regular_file(d.path / "replays" / "saved-x-2.gyroreplay"));
    // Reading through the link is refused too.
    std::string error, bytes;
    bool missing = false;
    // The target exists and is readable, so the refusal is about the link itself.
    EXPECT_FALSE(eng::folder_files::Read(d.path / "replays" / ReplayShelf::SavedFileName("x"), bytes, missing, error));
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
}

// ---- Recording and playing back -------------------------------------------------------------

namespace {

// Presses the back key twice during the fight, between frames as the window does: the match
// pauses and, half a second later, resumes.
class PauseAndResume : public eng::Subsystem {
public:
    void BeginFrame(eng::Engine& e) override {
        GameManager* gm = eng::FindObjectOfType<GameManager>();
        auto& input = *e.Service<eng::Input>();
        // Released at the start of a frame, so a press lasts for one frame and the second one
        // counts as a new press.
        input.ReleaseKey(eng::Key::Escape);
        // Only frames of the fight are counted. The count has to run on while the match is paused,
        // so isGameplay stays set then, or frame 75 would never come.
        if (!gm || !gm->isGameplay) return;
        ++frames_;
        if (frames_ == 60 || frames_ == 75) input.PressKey(eng::Key::Escape);
    }

private:
    int frames_ = 0;
};

// Eight minutes at 30 frames a second, 14400 frames in all: the limit given to MatchDriver for a
// single match.
constexpr int kMaxFrames = 30 * 60 * 8;

// A file that cannot be opened gives no bytes, which Decode refuses like any other bad file. The
// failure is noted here with the file's name, so callers only need to stop on an empty result.
std::optional<Replay> ReadReplay(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    Replay r;
    std::string error;
    if (!Replay::Decode(bytes, r, error)) {
        ADD_FAILURE() << file << ": " << error;
        return std::nullopt;
    }
    return r;
}

// Plays `r` back headless: it must play as recorded and print `line`.
void ExpectPlaysBack(const Replay& r, const std::string& line, const char* otherwise = "") {
    std::ostringstream replayed;
    const HeadlessRunResult run = RunReplayHeadless(r, GYRO_DEFAULT_DATA_DIR, replayed);
    EXPECT_TRUE(run.ok()) << run.error;
    EXPECT_EQ(replayed.str(), line) << otherwise;
}

}  // namespace

// Headless matches with the log kept quiet, and a temporary folder for what they write.
class ReplayPlayback : public ::testing::Test {
protected:
    // Plays the match of `o` recorded into the folder: the replay read back, and the line it printed.
    std::optional<Replay> RecordMatch(HeadlessRunOptions o, std::string& played) {
        // The options are a copy, so the caller's own stay without a record file.
        o.recordFile = d.path / "m.gyroreplay";
        std::ostringstream out;
        const HeadlessRunResult run = RunHeadlessMatches(o, out);
        played = out.str();
        if (!run.ok()) {
            ADD_FAILURE() << run.error;
            return std::nullopt;
        }
        return ReadReplay(*o.recordFile);
    }

    CapturedLog quiet;
    TempDir d{"replay"};
};

TEST_F(ReplayPlayback, AMatchPlayedAgainPrintsTheLineItPrinted) {
    HeadlessRunOptions o;
    o.level = 4;
    o.seed = 77;
    // A fixed clock, so neither the match nor the replay depends on the day the test runs.
    o.now = eng::ParseIsoLocal("2026-12-25T10:00:00");
    std::string played;
    std::optional<Replay> r = RecordMatch(o, played);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->level, 4);
    // The replay keeps the report with its keys in order, so dumping it gives the printed line to
    // the byte, apart from the line end.
    EXPECT_EQ(r->report.dump() + "\n", played);
    // Without checks a replay has nothing to notice a different course by, and the second half of
    // this test relies on that.
    EXPECT_FALSE(r->checks.empty());
    ExpectPlaysBack(*r, played);

    // Another stick from a second on is another match, and the replay says so.
    Replay steered = *r;
    for (size_t i = 30; i < steered.frames.size(); ++i) steered.frames[i].stick = {1024, 1024, true};
    std::ostringstream other;
    const HeadlessRunResult changed = RunReplayHeadless(steered, GYRO_DEFAULT_DATA_DIR, other);
    EXPECT_FALSE(changed.ok());
    EXPECT_NE(changed.error.find("no longer plays as recorded"), std::string::npos) << changed.error;
}

// The later matches of a session start from what the earlier ones left behind (objects kept and
// reused, colliders scaled again and again, the physics world's history); played back from a
// fresh start, each still prints the line it printed.
TEST_F(ReplayPlayback, TheLaterMatchesOfOneSessionPlayBackAsTheyWerePlayed) {
    HeadlessRunOptions o;
    o.matches = 6;
    o.seed = 7;
    o.now = eng::ParseIsoLocal("2026-12-25T10:00:00");
    // With a profile folder the session keeps its matches in replays/ by itself, so no record file
    // is needed. Six stay well below the shelf's limit, so none is dropped.
    o.profileDir = d.path / "profile";
    std::ostringstream played;
    const HeadlessRunResult session = RunHeadlessMatches(o, played);
    ASSERT_TRUE(session.ok()) << session.error;
    std::vector<std::string> lines;
    std::istringstream in(played.str());
    // getline takes the line end away. It is put back because the comparison is with the whole
    // output of a replay.
    for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(*o.profileDir / "replays")) files.push_back(e.path());
    // A directory lists its files in no set order, and file m has to meet line m.
    std::sort(files.begin(), files.end());  // named by the time they were played
    ASSERT_EQ(files.size(), lines.size());
    ASSERT_EQ(lines.size(), 6u);
    // Starts at the second match, since the first one began from a fresh start anyway.
    for (size_t m = 1; m < files.size(); ++m) {
        SCOPED_TRACE("match " + std::to_string(m + 1));
        std::optional<Replay> r = ReadReplay(files[m]);
        ASSERT_TRUE(r);
        ExpectPlaysBack(*r, lines[m]);
    }
}

// A balance run's rival options are part of the match: its replay plays them again.
TEST_F(ReplayPlayback, TheRivalOptionsOfABalanceRunArePlayedBack) {
    HeadlessRunOptions o;
    o.level = 3;  // four rivals by the stage
    o.seed = 78;
    o.now = eng::ParseIsoLocal("2026-12-25T10:00:00");
    o.rivalGyro = "GD006";
    o.rivals = 2;
    std::string played;
    std::optional<Replay> r = RecordMatch(o, played);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->rivalGyro, "GD006");
    EXPECT_EQ(r->rivals, 2);
    // The player and the two rivals asked for; the stage's own four would make five.
    ASSERT_EQ(r->participants.size(), 3u);
    // The gyro's id comes first in a participant's text, so the prefix with its space counts those
    // who fight with it. The player does not add to it, as a default profile has GD001 equipped.
    const auto rivals = std::count_if(r->participants.begin(), r->participants.end(),
                                      [](const std::string& p) { return p.rfind("GD006 ", 0) == 0; });
    EXPECT_EQ(rivals, 2) << nlohmann::json(r->participants).dump();
    ExpectPlaysBack(*r, played);
}

TEST_F(ReplayPlayback, PauseAndResumeAreRecordedAndPlayedAtTheirFrames) {
    GameSessionOptions o;
    o.seed = 5;
    o.now = eng::ParseIsoLocal("2026-12-25T10:00:00");
    o.uiSystem = false;
    o.autopilot = true;
    // Adds the key presses to the recorded session only. The second session gets none, so its
    // pause can come from nowhere but the replay.
    o.buildScene = [](GameBootstrap& game) {
        game.engine().Provide<PauseAndResume, PauseAndResume>(std::make_unique<PauseAndResume>());
    };
    std::string played;
    Replay recorded;
    {
        GameSession game(o);
        ASSERT_TRUE(game.RunUntilHome());
        nlohmann::ordered_json line;
        std::string error;
        // Through the screens, as the headless runner and replays play.
        ASSERT_TRUE(MatchDriver(game, kMaxFrames).Play(line, error)) << error;
        played = line.dump();
        ASSERT_TRUE(game.replays().last());
        // Copied out, because the session that holds the replay ends with this block.
        recorded = *game.replays().last();
    }
    std::vector<MatchEvent> events;
    for (const ReplayFrame& f : recorded.frames) events.insert(events.end(), f.events.begin(), f.events.end());
    // Has to stop the test when there are fewer, as the next lines index the first three. More are
    // allowed.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0], MatchEvent::Play);
    EXPECT_EQ(events[1], MatchEvent::Pause);
    EXPECT_EQ(events[2], MatchEvent::Resume);

    GameSessionOptions p;
    p.uiSystem = false;
    p.playback = recorded;
    // The clock is taken from the replay, so the match is played at the time it was recorded.
    p.now = eng::ParseIsoLocal(recorded.playedAt);
    GameSession game(p);
    ASSERT_TRUE(game.RunUntilHome());
    nlohmann::ordered_json line;
    std::string error;
    ASSERT_TRUE(MatchDriver(game, kMaxFrames).Play(line, error)) << error;
    // Both are needed: a tape that stopped early could be free of differences without having
    // reached its end.
    EXPECT_FALSE(game.tape().diverged());
    EXPECT_TRUE(game.tape().finished());
    EXPECT_EQ(line.dump(), played);
}

// ---- The recorded matches of tests/replays/ -------------------------------------------------

namespace {

// Gives names without their extension, because a recorded match is a pair of files: the replay and
// the .json with the line it printed.
std::vector<std::string> StoredReplays() {
    std::vector<std::string> names;
    const fs::path dir = fs::path(GYRO_DEFAULT_DATA_DIR).parent_path() / "tests" / "replays";
    std::error_code ec;
    // With an error code a missing folder gives an empty list. The throwing form would end the
    // program while the tests are still being set up.
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ReplayShelf::kExtension) names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// The parameter is a name from StoredReplays(), shared by the two files of a recorded match.
class StoredReplay : public testing::TestWithParam<std::string> {};

// A change that alters how one of these plays fails here; scripts/record-replays records them
// again when that is meant.
TEST_P(StoredReplay, PlaysAsRecorded) {
    CapturedLog quiet;
    const fs::path dir = fs::path(GYRO_DEFAULT_DATA_DIR).parent_path() / "tests" / "replays";
    std::optional<Replay> r = ReadReplay(dir / (GetParam() + ReplayShelf::kExtension));
    ASSERT_TRUE(r);
    std::ifstream in(dir / (GetParam() + ".json"));
    std::string stored;
    // A missing .json leaves the text empty, and the comparison below then fails on it.
    std::getline(in, stored);
    ExpectPlaysBack(*r, stored + "\n", "scripts/record-replays records them again when the battle is meant to change");
}

INSTANTIATE_TEST_SUITE_P(Recorded, StoredReplay, testing::ValuesIn(StoredReplays()),
                         [](const testing::TestParamInfo<std::string>& i) {
                             // gtest accepts only letters, digits and underscores in these names.
                             // Two files that differ just in a replaced character, such as a-b and
                             // a_b, would get the same name, which gtest refuses.
                             std::string n = i.param;
                             // The cast below matters for names beyond ASCII, since isalnum is
                             // undefined for negative values.
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });
