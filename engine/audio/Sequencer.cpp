/*
 * Collects tracks and beat-timed notes, then mixes them down to one stereo loop. AddTrack hands
 * out the index that Note needs, so tracks come first; Note only stores an event, and no sound is
 * computed until Render. Render sums every event into left, right and a mono echo bus, adds the
 * echo taps from that bus, and normalizes last, once the final peak is known.
 */
#include "engine/audio/Sequencer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/audio/SynthKit.h"

namespace eng::synth {

namespace {
// dst[(i + offset) mod n] += gain * src[i], in two straight runs.
void AddCircular(std::vector<float>& dst, const std::vector<float>& src, size_t offset, float gain) {
    // Requires offset < n and src at least as long as dst. With n = 10 and offset = 3, the first
    // run writes 3 to 9 and the second puts src 7 to 9 at 0 to 2.
    const size_t n = dst.size();
    for (size_t i = 0; i + offset < n; ++i) dst[i + offset] += gain * src[i];
    for (size_t i = n - offset; i < n; ++i) dst[i + offset - n] += gain * src[i];
}
}  // namespace

// The lower limits keep secondsPerBeat() from dividing by zero and the loop at least one beat
// long.
Sequencer::Sequencer(double bpm, int bars, int beatsPerBar)
    : bpm_(std::max(1.0, bpm)), bars_(std::max(1, bars)), beatsPerBar_(std::max(1, beatsPerBar)) {}

int Sequencer::AddTrack(Instrument instrument, float gain, float pan, float echoSend) {
    // Within [-1, 1] the pan angle in Render stays between 0 and a quarter turn, so neither side's
    // gain turns negative.
    tracks_.push_back({std::move(instrument), gain, std::clamp(pan, -1.0f, 1.0f), echoSend});
    return int(tracks_.size()) - 1;
}

void Sequencer::Note(int track, double beat, double beats, float midi, float velocity) {
    // Notes for an unknown track are dropped here, which lets Render index tracks_ unchecked.
    if (track < 0 || track >= int(tracks_.size())) return;
    events_.push_back({track, beat, beats, midi, velocity});
}

void Sequencer::SetEcho(double leftBeats, double rightBeats, float feedback) {
    echoLeft_ = leftBeats;
    echoRight_ = rightBeats;
    echoFeedback_ = feedback;
}

// Rounds from the absolute beat, so errors do not add up from note to note. At 120 bpm, beat 1 is
// 0.5 s, or frame 22050.
size_t Sequencer::FrameOf(double beat) const { return size_t(std::llround(beat * secondsPerBeat() * kRate)); }

size_t Sequencer::loopFrames() const { return FrameOf(double(bars_) * beatsPerBar_); }

std::vector<float> Sequencer::Render(float peak) const {
    const size_t n = loopFrames();
    std::vector<float> left(n, 0.0f), right(n, 0.0f), echo(n, 0.0f);
    // Same track, pitch and length: the same sound (velocity is applied as gain afterwards).
    std::map<std::tuple<int, long, long>, std::vector<float>> cache;
    for (const Event& e : events_) {
        const Track& tr = tracks_[size_t(e.track)];
        // Pitch is keyed to a hundredth of a semitone and length to a thousandth of a beat; notes
        // closer than that may share the first one's samples.
        const auto key = std::make_tuple(e.track, std::lround(e.midi * 100.0f), std::lround(e.beats * 1000.0));
        auto it = cache.find(key);
        if (it == cache.end()) {
            std::vector<float> note = tr.instrument(MidiToHz(e.midi), float(e.beats * secondsPerBeat()));
            FadeOut(note, 0.004f);  // whatever the instrument did, the note ends at silence
            it = cache.emplace(key, std::move(note)).first;
        }
        const std::vector<float>& note = it->second;
        // Equal-power pan: the angle runs from 0 to pi/2, and the sqrt2 below makes a centred
        // track's gain exactly g per side, against about 1.41 g on one side at a hard pan.
        const float angle = (tr.pan + 1.0f) * 0.25f * std::numbers::pi_v<float>;
        const float g = tr.gain * e.velocity;
        const float gl = g * std::cos(angle) * std::numbers::sqrt2_v<float>;
        const float gr = g * std::sin(angle) * std::numbers::sqrt2_v<float>;
        const float ge = g * tr.echoSend;
        // Straight runs up to the loop end, then on from the start (a note may wrap many times).
        size_t at = FrameOf(std::fmod(e.beat, double(bars_) * beatsPerBar_)) % n;
        // With n = 100, at = 90 and a note of 250 frames, the runs are 10, 100, 100 and 40.
        for (size_t done = 0; done < note.size(); at = 0) {
            const size_t run = std::min(note.size() - done, n - at);
            const float* src = note.data() + done;
            // One loop per destination, so that each vectorizes.
            for (auto [dst, g] : {std::pair{left.data() + at, gl}, std::pair{right.data() + at, gr}, std::pair{echo.data() + at, ge}})
                if (g != 0.0f)
                    for (size_t i = 0; i < run; ++i) dst[i] += src[i] * g;
            done += run;
        }
    }
    if (echoFeedback_ > 0.0f) {
        const size_t dl = FrameOf(echoLeft_) % n, dr = FrameOf(echoRight_) % n;
        float g = 1.0f;
        // Taps read the dry echo bus and never write to it, so there are exactly four. Feedback
        // 0.5 gives gains 0.5, 0.25, 0.125 and 0.0625.
        for (int tap = 1; tap <= 4; ++tap) {
            g *= echoFeedback_;
            // Reduced modulo n because AddCircular needs an offset inside the loop.
            const size_t offL = (dl * size_t(tap)) % n, offR = (dr * size_t(tap)) % n;
            AddCircular(left, echo, offL, g);
            AddCircular(right, echo, offR, g);
        }
    }
    std::vector<float> out(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out[2 * i] = left[i];
        out[2 * i + 1] = right[i];
    }
    // One gain for both channels keeps the stereo balance.
    NormalizePeak(out, peak);
    return out;
}

}  // namespace eng::synth
