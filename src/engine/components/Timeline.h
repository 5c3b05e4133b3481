// A timeline as data: a director that plays for its duration on game time and fires named signals
// as playback passes their times. Its camera tracks, once bound to a camera director, make their
// shots live over their time spans; nothing else is animated: what else a timeline drives
// listens to its signals and its stop.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/GameObject.h"
#include "engine/components/VirtualCamera.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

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
    // A marker: a kind, a status and extra named fields, raised once per play to every listener
    // of markerPassed as playback passes its time (after the signals of the same time); a time
    // set past it with SetTime skips it.
    struct Marker {
        float time = 0;
        std::string kind;
        int status = 0;
        std::map<std::string, std::string> extra;
    };
    void AddMarker(Marker marker);
    const std::vector<Marker>& markers() const { return markers_; }
    // A track of shots: while the timeline plays, the shot whose span holds the play time is the
    // bound director's live shot, whatever the shots' priorities.
    struct CameraShot {
        float start = 0;
        float end = 0;
        Ref<VirtualCamera> camera;
    };
    struct CameraTrack {
        std::string name;
        std::vector<CameraShot> shots;
        Ref<CameraDirector> binding;
    };
    std::vector<CameraTrack> cameraTracks;
    // What the timeline's tracks drive, as data: each output names its stream and, when it has
    // one, the track asset it comes from with that track's clips. A clip plays an animation clip
    // (by name) or refers to an object in the scene (a control clip: an object with a timeline of
    // its own plays nested).
    struct TrackClip {
        std::string animationClip;
        Ref<GameObject> referencedObject;
    };
    struct TrackAsset {
        std::string name;
        std::vector<TrackClip> clips;
        // An animation track moves its bound object by this offset (in the timeline's frame).
        bool animationTrack = false;
        Vector3 positionOffset{};
    };
    struct OutputBinding {
        std::string streamName;
        // None for an output without a source track.
        std::optional<TrackAsset> sourceObject;
    };
    std::vector<OutputBinding> outputs;
    // What each output drives, by its stream name (none: unbound).
    void SetTrackBinding(const std::string& streamName, GameObject* object);
    GameObject* GetTrackBinding(const std::string& streamName) const;
    void ClearTrackBindings() { trackBindings_.clear(); }
    // The first camera track, or none.
    CameraTrack* FirstCameraTrack() { return cameraTracks.empty() ? nullptr : &cameraTracks.front(); }

    // From the start; a play while playing starts over.
    void Play();
    // Ends playback where it is; the stopped event fires when it was playing.
    void Stop();
    bool IsPlaying() const { return playing_; }
    double time() const { return time_; }
    // Moves the play time to t (clamped to 0) without raising the signals or markers on the way.
    void SetTime(double t);
    // Applies the state of the play time at once (the bound cameras take its shot while it plays)
    // without moving the time or raising anything; counted, as nothing else shows headless.
    void Evaluate();
    int evaluations() const { return evaluations_; }

    Event<const std::string&> signalFired;
    Event<const Marker&> markerPassed;
    Event<> stopped;

    // Advances by the frame's scaled time; a late frame fires every signal it passed, in order,
    // then stops playback once the duration is reached.
    void Update() override;
    // Advances by dt seconds (the frame's step, or a test's).
    void Advance(double dt);

    // A switched-off timeline gives its shots back; switched on again while playing, it takes them
    // up where it is.
    void OnDisable() override;

private:
    // Hands the bound directors the shots of the play time (none once stopped or switched off).
    void DriveCameras();

    std::map<std::string, Ref<GameObject>> trackBindings_;
    std::vector<Signal> signals_;
    std::size_t nextSignal_ = 0;
    std::vector<Marker> markers_;
    std::size_t nextMarker_ = 0;
    // Counts plays, so that a listener's restart is seen.
    int plays_ = 0;
    int evaluations_ = 0;
    double time_ = 0;
    bool playing_ = false;
};

} // namespace Engine
