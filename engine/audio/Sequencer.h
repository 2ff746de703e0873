#pragma once
// A small step sequencer for our music loops. Tracks hold an instrument (a function that renders
// one note), a gain, a stereo position and a send to a shared echo. Notes are placed by beat.
// Render() lays every note into a stereo buffer exactly one loop long, wrapping whatever rings
// past the end back to the start, so the loop joins seamlessly. Identical notes are rendered
// once and reused, which keeps rendering a half-minute loop cheap.
#include <cstddef>
#include <functional>
#include <vector>

namespace eng::synth {

class Sequencer {
public:
    // Renders one mono note of `hz` held for `seconds`, including its release tail.
    using Instrument = std::function<std::vector<float>(float hz, float seconds)>;

    Sequencer(double bpm, int bars, int beatsPerBar = 4);

    // pan in [-1 (left), 1 (right)]; echoSend is the share of the track sent to the echo.
    int AddTrack(Instrument instrument, float gain, float pan = 0.0f, float echoSend = 0.0f);
    // A note on `track` starting at `beat` (from the loop start) held for `beats`; `midi` picks
    // the pitch (drums may ignore it).
    void Note(int track, double beat, double beats, float midi, float velocity = 1.0f);
    // Echo taps every `leftBeats` / `rightBeats`, each `feedback` times the previous one.
    void SetEcho(double leftBeats, double rightBeats, float feedback);

    double secondsPerBeat() const { return 60.0 / bpm_; }
    double beatsPerBar() const { return beatsPerBar_; }
    size_t loopFrames() const;
    // Interleaved stereo, loopFrames() frames, peak-normalized to `peak`.
    std::vector<float> Render(float peak) const;

private:
    struct Track {
        Instrument instrument;
        float gain, pan, echoSend;
    };
    struct Event {
        int track;
        double beat, beats;
        float midi, velocity;
    };
    size_t FrameOf(double beat) const;

    double bpm_;
    int bars_;
    int beatsPerBar_;
    std::vector<Track> tracks_;
    std::vector<Event> events_;
    double echoLeft_ = 0.75, echoRight_ = 0.5;
    float echoFeedback_ = 0.0f;
};

}  // namespace eng::synth
