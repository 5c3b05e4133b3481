// A timeline as data: a director that plays for its duration on game time and fires named signals
// as playback passes their times. Nothing is animated; what a timeline drives (cameras, objects)
// listens to its signals and its stop.
#pragma once
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Event.h"

namespace Engine {

class TimelineDirector : public Behaviour {
public:
    struct Signal {
        float time = 0;
        std::string name;
    };

    // Seconds of playback; 0 plays for one frame.
    float duration = 0;
    // Fired in time order (equal times in the order added), each once per play.
    void AddSignal(float time, std::string name);
    const std::vector<Signal>& signals() const { return signals_; }
    // The bindings a track of the timeline expects, by track name (a camera director to drive).
    std::vector<std::string> cameraTracks;

    // From the start; a play while playing starts over.
    void Play();
    // Ends playback where it is; the stopped event fires when it was playing.
    void Stop();
    bool IsPlaying() const { return playing_; }
    double time() const { return time_; }

    Event<const std::string&> signalFired;
    Event<> stopped;

    // Advances by the frame's scaled time; a late frame fires every signal it passed, in order,
    // then stops playback once the duration is reached.
    void Update() override;
    // Advances by dt seconds (the frame's step, or a test's).
    void Advance(double dt);

private:
    std::vector<Signal> signals_;
    std::size_t nextSignal_ = 0;
    double time_ = 0;
    bool playing_ = false;
};

} // namespace Engine
