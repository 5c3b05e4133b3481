// Audio, headless: clips are names with a length, and a source keeps the state and timing of what
// it plays so that code and tests can ask what is sounding. Nothing is heard.
#pragma once
#include <memory>
#include <string>

#include "engine/objects/Component.h"
#include "engine/util/AnimationCurve.h"

namespace Engine {

class AudioMixer;

struct AudioClip {
    std::string name;
    float length = 0.0f; // seconds
    int frequency = 44100; // samples per second

    // The run's one clip of that name, made on first use with kDefaultLength (content names its
    // clips; their lengths are not known headless); none for an empty name.
    static std::shared_ptr<AudioClip> Named(const std::string& name);
    // Gives the named clip its length (start-up, tests).
    static std::shared_ptr<AudioClip> Register(const std::string& name, float length);
    static constexpr float kDefaultLength = 1.0f;
};

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

// Where the scene is heard from. A scene has one enabled listener.
class AudioListener : public Behaviour {};

namespace AudioSettings {
// The audio system's clock, in seconds: the real time the sources play by.
double dspTime();
} // namespace AudioSettings

class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool mute = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool playOnAwake = true;
    // 0 plays flat (2D), 1 fully placed in the world.
    float spatialBlend = 0.0f;
    float panStereo = 0.0f;
    float reverbZoneMix = 1.0f;
    float dopplerLevel = 1.0f;
    float spread = 0.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    // Whether the source goes on through a pause of the whole scene's sound, and keeps its own
    // level whatever the scene's overall volume. Headless there is no such pause or volume to
    // apply: the flags say how the source is to be heard.
    bool ignoreListenerPause = false;
    bool ignoreListenerVolume = false;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    // The mixer group's name; empty plays straight to the output. The group belongs to
    // outputAudioMixer; none for a group of the mixer that came with the source's content.
    std::string outputAudioMixerGroup;
    const AudioMixer* outputAudioMixer = nullptr;
    // Custom curves over distance: roll-off, spatial blend, spread and reverb-zone mix.
    AnimationCurve rolloffCustomCurve;
    AnimationCurve spatialBlendCurve;
    AnimationCurve spreadCurve;
    AnimationCurve reverbZoneMixCurve;

    // Starts the clip from its beginning (a source without a clip counts the request only).
    void Play();
    // The same, the clip's start put at that instant of the audio clock (AudioSettings::dspTime),
    // so that sources scheduled for one instant play in step.
    void PlayScheduled(double time);
    // The playback position in samples of the clip (within the clip while it loops); 0 before a
    // scheduled start and when it does not play. Setting it moves the playback there.
    int timeSamples() const;
    void SetTimeSamples(int samples);
    void Stop();
    // Starts a voice of any clip that runs to its end on its own: the source's own clip, playing
    // state and playback time do not change.
    void PlayOneShot(const std::shared_ptr<AudioClip>& voice);
    // Seconds the own clip has played since Play; 0 when it does not play.
    float time() const;
    // Voices started and the last one's clip, for tests.
    int oneShotCount() const { return oneShotCount_; }
    const std::shared_ptr<AudioClip>& lastOneShot() const { return lastOneShot_; }
    // True from Play until the clip has run its length in real time (or until Stop when looping).
    bool isPlaying() const;
    // How often Play was asked, for tests.
    int playCount() const { return playCount_; }

    void OnDisable() override { Stop(); }

private:
    bool playing_ = false;
    double startedAt_ = 0.0;
    int playCount_ = 0;
    int oneShotCount_ = 0;
    std::shared_ptr<AudioClip> lastOneShot_;
};

} // namespace Engine
