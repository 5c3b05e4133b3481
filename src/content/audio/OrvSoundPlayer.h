// Plays the interface's one-shot sounds. The client is headless: a play is counted and remembered
// (clip name), so that code and tests can tell what would have sounded. Main thread only.
#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/components/AudioSource.h"

namespace OrvCore {

// How a placed sound fades with distance.
struct SoundSettings3D {
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    Engine::AudioRolloffMode rolloffMode = Engine::AudioRolloffMode::Logarithmic;
};

class OrvSoundPlayer {
public:
    // Plays the clip through the player's own sources: once (oneshot) or as a loop; refused when
    // dontPlayIfAlreadyPlaying and the clip sounds, or when maxInstanceCount instances of it
    // sound already (0: no limit). True when it plays.
    static bool PlaySound(const std::shared_ptr<Engine::AudioClip>& clip, bool oneshot, bool loop,
                          bool dontPlayIfAlreadyPlaying, float pitch, int maxInstanceCount, float spatialBlend,
                          const SoundSettings3D* soundSettings3D = nullptr);
    // Plays the clip on the given source: the source is enabled and takes loop, pitch and spatial
    // blend, then plays the clip (once, or as its looping clip). True when it plays.
    static bool PlaySound(Engine::AudioSource* source, const std::shared_ptr<Engine::AudioClip>& clip,
                          bool oneshot, bool loop, bool dontPlayIfAlreadyPlaying, float pitch, float spatialBlend,
                          const SoundSettings3D* soundSettings3D = nullptr);
    // The player's loop of that clip starts (once: a running loop goes on) or stops.
    static void PlayLoopSound(const std::shared_ptr<Engine::AudioClip>& clip);
    static void StopLoopSound(const std::shared_ptr<Engine::AudioClip>& clip);
    static bool IsLooping(const std::string& clipName) { return loops_.count(clipName) > 0; }
    // Instances of the clip sounding now through the player (loops included).
    static int InstancesOf(const std::string& clipName);

    // Plays the clip once; nothing without a clip. A random pitch lies in 0.5..1.5 and lasts
    // while the clip sounds at that pitch, its length divided by the pitch.
    static void PlayOneShot(const std::shared_ptr<Engine::AudioClip>& clip, bool randomPitch = false,
                            float spatialBlend = 0.0f);
    // Plays the error clip once.
    static void PlayErrorSound();
    // Plays the first button-click clip once.
    static void PlayClickSound1();

    // The pitch of the last one-shot while it lasts; 1 after.
    static float oneShotPitch();
    // How long a clip of that length sounds at that pitch.
    static float PitchResetDelay(float clipLength, float pitch) { return pitch > 0 ? clipLength / pitch : clipLength; }

    static int playCount() { return playCount_; }
    static const std::string& lastClipName() { return lastClipName_; }
    static void ResetCounts();

    static constexpr const char* kErrorClip = "UI_Error";
    static constexpr const char* kClickClip1 = "UI_Click_1";

private:
    static inline int playCount_ = 0;
    static inline std::string lastClipName_;
    struct Instance {
        std::string clip;
        double endsAt = 0;
    };
    static inline std::vector<Instance> instances_;
    static inline std::set<std::string> loops_;
    static inline float oneShotPitch_ = 1.0f;
    static inline double pitchResetAt_ = 0;
};

} // namespace OrvCore
