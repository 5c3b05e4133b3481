// Plays every sound effect of the game. The player is placed in a scene: it owns a pool of audio
// sources on its own object, reuses them least recently used first, caps how many play at once,
// and adds sources on other objects for placed (3D) sounds; it also keeps the loops, the pitch
// groups and the clips the character and ability packages deliver for a run.
//
// The client is headless: a source is a record of what it would play. Callers use the class-wide
// operations; they act on the placed player. Where no player is placed (screens built alone in
// tests, tools) a sound is only recorded (clip name and count), so code and tests can still tell
// what would have sounded. Main thread only.
#pragma once
#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/Routine.h"
#include "engine/util/AnimationCurve.h"

namespace Engine {
class GameObject;
}

namespace OrvCore {

// How a placed sound fades and spreads with distance.
struct OrvSoundSettings3D {
    float dopplerLevel = 1.0f;
    float spread = 0.0f;
    Engine::AudioRolloffMode rolloffMode = Engine::AudioRolloffMode::Logarithmic;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    Engine::AnimationCurve rolloffCustomCurve{Engine::Keyframe(0, 1), Engine::Keyframe(1, 0)};
    Engine::AnimationCurve panLevelCustomCurve{Engine::Keyframe(0, 0)};
    Engine::AnimationCurve spreadCustomCurve{Engine::Keyframe(0, 1)};
    Engine::AnimationCurve reverbZoneMixCustomCurve{Engine::Keyframe(0, 0)};
};
using SoundSettings3D = OrvSoundSettings3D;

// Variants of one generic sound.
struct SoundArray {
    std::string group_name;
    std::vector<std::shared_ptr<Engine::AudioClip>> sounds;
};

// A rising pitch sequence: each sound of the group is a step higher, back to the start past the
// top.
struct SFXPitchGroup {
    std::string group_name;
    float start_pitch = 1.0f;
    float pitch = 1.0f; // the next pitch handed out
    float pitch_max = 3.0f;
    float pitch_step = 0.1f;

    void SetOriginal() { start_pitch = pitch; }
    void ResetPitch() { pitch = start_pitch; }
    void IncrementPitch() { pitch += pitch_step; }
};

class OrvSoundPlayer : public Singleton<OrvSoundPlayer> {
public:
    using Clip = std::shared_ptr<Engine::AudioClip>;
    using ClipList = std::vector<Clip>;

    static constexpr float VolumeMinimumValue = 0.0f;
    static constexpr float VolumeMaximumValue = 1.0f;
    static constexpr float VolumeDefaultValue = 1.0f;
    static constexpr const char* SFX_VOLUME_KEY = "SFX_Volume";
    static constexpr int MAX_TRACKED_AUDIO_SOURCES = 50;
    static constexpr int default_maxPlayingCount = 20;
    static constexpr int default_maxPlayingCountThisFrame = 1;
    static constexpr float default_alreadyPlayingTimeThreshold = 0.01f;
    static constexpr int kAbilitySlots = 3;
    static constexpr const char* kFrontEndScene = "FrontEndScene";
    // The clips a scene without a placed player records by name.
    static constexpr const char* kErrorClip = "UI_Error";
    static constexpr const char* kClickClip1 = "UI_Click_1";
    static constexpr const char* kClickClip2 = "UI_Click_2";

    // ---- settings --------------------------------------------------------------------------------
    // The tracked pool, most recently used first.
    std::vector<Engine::Ref<Engine::AudioSource>> AudioSources;
    std::vector<Engine::Ref<Engine::AudioSource>> LoopAudioSources;
    Clip ErrorSound, clickSound1, clickSound2;
    ClipList ImpactSoundsForRandom;
    ClipList GenericSoundList;
    std::vector<SoundArray> SoundArrayList;
    std::vector<SFXPitchGroup> SFXPitchGroupList;
    Clip ExpLoopSound;
    bool enable_sound_array_list = false;
    // For plain 2D one-shots; made on first use when not placed.
    Engine::Ref<Engine::AudioSource> defaultAudioSource;
    Engine::Ref<Engine::AudioSource> guiAudioSource;
    std::string outputAudioMixerGroup;
    bool DebugPrintAudio = false;

    // ---- clip registries -------------------------------------------------------------------------
    // By side (0 the user, 1 the opponent): one clip list per ability slot.
    std::map<int, std::array<ClipList, kAbilitySlots>> AbilityClips;
    // By superstar group id.
    std::map<std::string, ClipList> PackageClips;

    // ---- the sounds ------------------------------------------------------------------------------
    // A pooled source on the player's object plays the clip as a one-shot voice; randomPitch
    // draws a pitch in 0.5..1.5, reset to 1 once the clip has sounded at it (length / pitch).
    static void PlayOneShot(const Clip& clip, bool randomPitch = false, float spatialBlend = 0.0f);
    // The same, but the source takes the clip as its own, so StopSound stops it.
    static void Play(const Clip& clip, bool randomPitch = false, float spatialBlend = 0.0f);
    // A non-zero pitchAdjust becomes the pitch.
    static void PlayOneShotWithPitchControl(const Clip& clip, float pitchAdjust, bool useCustomPitch = false,
                                            float spatialBlend = 0.0f);
    // A one-shot plays flat on the default source, free of the pool's limits; anything else on a
    // pooled source of the player's object. The source that plays, or null (dropped over a limit,
    // no clip, no placed player).
    static Engine::AudioSource* PlaySound(const Clip& clip, bool oneshot, bool loop, bool dontPlayIfAlreadyPlaying,
                                          float pitch, int maxInstanceCount, float spatialBlend,
                                          const OrvSoundSettings3D* soundSettings3D = nullptr);
    // On the object: a one-shot on its own audio source (added when missing), else a pooled source
    // made on it.
    static Engine::AudioSource* PlaySound(Engine::GameObject* obj, const Clip& clip, bool oneshot, bool loop,
                                          bool dontPlayIfAlreadyPlaying, float pitch, int maxInstanceCount,
                                          float spatialBlend, const OrvSoundSettings3D* soundSettings3D = nullptr);
    // On the given source: enabled, loop, pitch, spatial blend and 3D settings set, then the clip
    // plays (as a voice with oneshot, else as the source's own clip). With
    // dontPlayIfAlreadyPlaying and the clip already the source's and playing, only the spatial
    // blend is set.
    static Engine::AudioSource* PlaySound(Engine::AudioSource* source, const Clip& clip, bool oneshot, bool loop,
                                          bool dontPlayIfAlreadyPlaying, float pitch, float spatialBlend,
                                          const OrvSoundSettings3D* soundSettings3D = nullptr);
    // The resource-path forms: the clip loads at once; a path without a clip logs a warning.
    static Engine::AudioSource* PlaySound(const std::string& audioclipResource, bool oneshot, bool loop,
                                          bool dontPlayIfAlreadyPlaying, float pitch, int maxInstanceCount,
                                          float spatialBlend, const OrvSoundSettings3D* soundSettings3D = nullptr);
    static Engine::AudioSource* PlaySound(Engine::GameObject* obj, const std::string& audioclipResource,
                                          bool oneshot, bool loop, bool dontPlayIfAlreadyPlaying, float pitch,
                                          int maxInstanceCount, float spatialBlend,
                                          const OrvSoundSettings3D* soundSettings3D = nullptr);
    static Engine::AudioSource* PlaySound(Engine::AudioSource* source, const std::string& audioclipResource,
                                          bool oneshot, bool loop, bool dontPlayIfAlreadyPlaying, float pitch,
                                          float spatialBlend, const OrvSoundSettings3D* soundSettings3D = nullptr);
    // Interface sounds, always flat.
    static Engine::AudioSource* PlayGUISound(const Clip& clip, bool oneshot, bool loop, float pitch,
                                             int maxInstanceCount);
    static Engine::AudioSource* PlayGUISound(const std::string& audioclipResource, bool oneshot, bool loop,
                                             float pitch);
    // Every pooled source whose own clip it is stops; voices play on.
    static void StopSound(const Clip& clip);
    // A free loop source (or a new one) takes the clip and loops it; StopLoopSound stops every
    // loop source holding the clip.
    static void PlayLoopSound(const Clip& clip);
    static void StopLoopSound(const Clip& clip);
    static void PlayExpBarSound(bool trigger);
    static void PlayIndexedGenericSound(int index, float pitchAdjust = 0.0f);
    // Whether generic sound `index` exists: in the placed player's lists, else in the list a scene
    // without a placed player names (which it then records like any other sound).
    static bool HasGenericSound(int index);
    static ClipList& UnplacedGenericSounds() { return unplacedGenericSounds_; }
    static void PlayRandomImpactSound();
    static void PlayErrorSound();
    static void PlayClickSound1();
    static void PlayClickSound2();

    // The group's next pitch (1 for an index past the list, logged).
    static float GetSFXPitch(int index);
    static void ResetSFXPitchList();
    // Every pooled source back at pitch 1.
    static void ResetRandomPitch();

    // ---- the registries --------------------------------------------------------------------------
    static void AbilityPackageSoundInit(int playerIndex, int ability_index, const ClipList& clips);
    static void PlayAbilitySoundFromPackage(int ownerIndex, int abilityIndex, int nth);
    // The first registration of an id stays.
    static void PackageSoundInit(const std::string& ssGroupId, const ClipList& clips);
    static void PlayPackageSound(const std::string& ssGroupId, int nth);
    // The front end's scene load empties the package registry and resets the ability registry.
    void OnSceneLoaded(const std::string& sceneName);

    static float GetVolumeInSetting();

    // ---- what was heard (both with and without a placed player) ---------------------------------
    // Sounds started since the last reset, and the clip of the last.
    static int playCount() { return playCount_; }
    static const std::string& lastClipName() { return lastClipName_; }
    // The clips of the sounds started since the last reset, oldest first (the latest
    // kHeardHistory), so a sequence's sounds can be told in order.
    static constexpr std::size_t kHeardHistory = 256;
    static const std::vector<std::string>& heardClips() { return heardClips_; }
    static void ResetCounts();
    // Without a placed player: instances of the clip sounding now (loops included), whether it
    // loops, and the pitch of the last one-shot while it lasts (1 after).
    static int InstancesOf(const std::string& clipName);
    static bool IsLooping(const std::string& clipName);
    static float oneShotPitch();
    // How long a clip of that length sounds at that pitch.
    static float PitchResetDelay(float clipLength, float pitch) { return pitch > 0 ? clipLength / pitch : clipLength; }

    // ---- the pool --------------------------------------------------------------------------------
    // The least recently used free source on go (the player's object by default), moved to the
    // front with loop off, pitch 1 and spatial blend 1; a new one when none is free and
    // allocateNew; null when a limit is reached (negative limits do not count).
    Engine::AudioSource* GetAvailableSource(const Clip& clip, Engine::GameObject* go, bool allocateNew,
                                            int maxPlayingCount, int maxPlayingCountThisFrame,
                                            float alreadyPlayingTimeThreshold);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Engine::AudioSource* NewTrackedSource(Engine::GameObject* go);
    Engine::AudioSource* PlayOneShotOn(const Clip& clip, float pitch, bool ownClip, float spatialBlend);
    Engine::AudioSource* DefaultSource();
    Engine::AudioSource* GuiSource();
    Engine::AudioSource* AddRoutedSource(Engine::GameObject* go);
    void ResetAbilityRegistry();
    Engine::Routine ResetPitchAfter(Engine::Ref<Engine::AudioSource> source, float seconds);
    static OrvSoundPlayer* Placed();
    static void Record(const Clip& clip);

    bool started_ = false;

    static inline int playCount_ = 0;
    static inline ClipList unplacedGenericSounds_;
    static inline std::string lastClipName_;
    static inline std::vector<std::string> heardClips_;
    struct Instance {
        std::string clip;
        double endsAt = 0;
    };
    static inline std::vector<Instance> instances_;
    static inline std::set<std::string> loops_;
    static inline float oneShotPitch_ = 1.0f;
    static inline double pitchResetAt_ = 0;
};

// The front end's player; its own list of clips is set where it is placed and read by nothing here.
class OrvSoundPlayer_FrontEnd : public OrvSoundPlayer {
public:
    std::vector<std::shared_ptr<Engine::AudioClip>> FrontEndSoundList;
};

} // namespace OrvCore
