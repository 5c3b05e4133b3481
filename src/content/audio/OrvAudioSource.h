// Components that sound through the sound player: OrvAudioSource plays a configured clip (or one
// of its variants, in turn or at random) on object events, where its play type says; SFXPitch
// gives its object's audio source the next pitch of a rising sequence when enabled.
#pragma once
#include <memory>
#include <vector>

#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"

namespace Engine {
struct Collision;
} // namespace Engine

enum class PlayType {
    PlayOnPuzzleBoard = 0,
    PlayOnSelf = 1,
    PlayOnObject = 2,
    PlayAsGUISound = 3,
    PlayAsMusic = 4,
    PlayOnAudioListener = 5,
    PlayOnParent = 6,
};

class OrvAudioSource : public Engine::Behaviour {
public:
    std::shared_ptr<Engine::AudioClip> clip;
    std::vector<std::shared_ptr<Engine::AudioClip>> additionalClips;
    bool sequential = false;
    PlayType playType = PlayType::PlayOnSelf;
    Engine::Ref<Engine::GameObject> playOnObject;
    bool playOnAwake = true;
    bool playOnEnable = false;
    bool playOnDisable = false;
    bool oneShot = false;
    float minPitch = 1.0f;
    float maxPitch = 1.0f;
    bool dontPlayIfAlreadyPlaying = false;
    int maxInstanceCount = 20;
    bool loop = false;
    bool playSoundOnCollisionEnter = false;
    bool playSoundOnCollisionExit = false;
    int collisionLayerMask = ~0;
    bool playSoundWhenDestroyed = false;
    bool stopSoundWhenDestroyed = false;
    float spatialBlend = 1.0f;
    OrvCore::OrvSoundSettings3D soundSettings3D;

    // The source and clip of the sound it started last.
    Engine::Ref<Engine::AudioSource> currAudioSource;
    std::shared_ptr<Engine::AudioClip> currAudioClip;
    // Position in the sequential order; -1 is the main clip.
    int currClipIndex = -1;

    // Stops the remembered sound first when stopSoundWhenDestroyed, then plays the next clip.
    void Play();
    void ResetSequence() { currClipIndex = -1; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Engine::Collision& collision);
    void OnCollisionExit(const Engine::Collision& collision);

private:
    std::shared_ptr<Engine::AudioClip> NextClip();
    void StopRemembered();
};

namespace OrvCore {

class SFXPitch : public Engine::Behaviour {
public:
    int pitch_group = 0;
    Engine::Ref<Engine::AudioSource> src;

    void OnEnable() override;
};

// Makes both components available to object templates, with every setting they are placed with.
// Clips are named as the audio clips are ("SFX_Race_CoinPickup").
void RegisterAudioComponentTypes();

} // namespace OrvCore
