// The kart's engine loop and event sounds. The player's kart is heard through the shared sound
// player and carries the scene's listener; every other kart plays through a pool of sources of
// its own, placed on the kart; the front-end race's karts are silent. Clips are drawn from the
// race's presentation stream only, so sound never changes a race.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/components/AudioSource.h"
#include "engine/objects/Object.h"
#include "modes/racing/kart/KartPresentationRecorder.h"

namespace Engine {
class RandomStream;
}

namespace ZUProto {

class RacingGameVehicle;
class RacingGameVehicleReferences;

class RacingGameVehicleSound : public KartPresentationRecorder {
public:
    enum class SoundMode { None = 0, Player = 1, Opponent = 2 };

    // Sources the pool starts with, the kart's own one included.
    static constexpr int kStartingPool = 4;
    // Instances of one clip the player's kart lets sound at once.
    static constexpr int kPlayerMaxInstances = 20;

    // Chooses the mode for the kart's life: none in the front end, the player's or an opponent's.
    void Init();
    void OnStartRacing();
    void OnStopRacing();
    void StartEngineLoop();
    void StopEngineLoop();
    void OnUseTurbo();
    void OnSlimeCharge();
    void OnDrift();
    void OnJump();
    void OnJumpLand();
    void OnVehicleCollision();
    void OnShiftUp();
    // Plays one clip once, as the mode says; nothing in mode None or without a clip.
    void PlayClipBasedOnPlayer(const std::shared_ptr<Engine::AudioClip>& clip);

    // ---- read back ----
    SoundMode Mode() const { return mSoundMode; }
    // Clips started (one-shots and engine loops) since the race began.
    int SoundsStarted() const { return mSoundsStarted; }
    const std::vector<Engine::Ref<Engine::AudioSource>>& FreeSources() const { return mAudioSourcePool; }
    const std::vector<Engine::Ref<Engine::AudioSource>>& SourcesInUse() const { return mAudioSourcesInUse; }
    Engine::AudioSource* EngineLoopSource() const { return mEngineLoop.Get(); }
    // The engine loop clip this kart plays: its model's, else the scene's.
    const std::string& EngineLoopClip() const;
    Engine::AudioListener* KartListener() const { return mListener.Get(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // A pooled source: the last free one, or a new one when none is free.
    Engine::AudioSource* GetAudioSource();
    Engine::AudioSource* NewPoolSource();
    void FindKart();
    // One clip of a list, from the presentation stream; empty for an empty list.
    std::string RandomClip(const std::vector<std::string>& clips);
    void Play(const std::string& clipName);
    Engine::RandomStream* Stream() const;

    Engine::Ref<Engine::AudioListener> mOriginalListener;
    SoundMode mSoundMode = SoundMode::None;
    Engine::Ref<RacingGameVehicle> mVehicle;
    RacingGameVehicleReferences* mRefs = nullptr;
    Engine::Ref<Engine::AudioSource> mEngineLoop;
    Engine::Ref<Engine::AudioSource> mBaseAudioSource;
    std::vector<Engine::Ref<Engine::AudioSource>> mAudioSourcePool;
    std::vector<Engine::Ref<Engine::AudioSource>> mAudioSourcesInUse;
    Engine::Ref<Engine::AudioListener> mListener;
    // The clip names the kart plays: the model's, each empty one taking the scene's.
    std::string mPeelOut, mRaceLoop, mRevDown, mRevUp, mShiftGear;
    bool mPlayerLoopOn = false;
    int mSoundsStarted = 0;
};

} // namespace ZUProto
