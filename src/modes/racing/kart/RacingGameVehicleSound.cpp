/*
 * Turns a kart's race events into sounds, in the mode that Init picks; until Init has run the mode
 * is None and nothing sounds. An event handler passes its name to Call, then gives a clip name to
 * Play, which looks up the clip and starts it as the mode says. The engine loop takes its own
 * path, because it has to be stopped again later. An opponent's sources move between two lists:
 * GetAudioSource takes one out of the free pool, and Update puts it back once it has stopped.
 */
#include "modes/racing/kart/RacingGameVehicleSound.h"

#include <algorithm>
#include <utility>

#include "content/audio/OrvSoundPlayer.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "modes/racing/MyExtensions.h"
#include "modes/racing/data/RacingGameSettings.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/kart/RacingGameVehicleReferences.h"

namespace ZUProto {

namespace {
// Returns a reference to one of its arguments, so both strings must outlive the result; the
// callers here copy it at once.
const std::string& Or(const std::string& own, const std::string& scene) {
    return own.empty() ? scene : own;
}
} // namespace

void RacingGameVehicleSound::Awake() {
    FindKart();
}

// Runs from Awake and again from Init, so it must be repeatable: the second pass picks up a model
// attached in between. Names written into the model by an earlier pass are no longer empty and
// then count as the model's own.
void RacingGameVehicleSound::FindKart() {
    mVehicle.Reset(GetComponent<RacingGameVehicle>());
    mRefs = GetComponentInChildren<RacingGameVehicleReferences>(true);
    const RacingGameSettings& scene = RacingGameSettings::OrDefaults();
    if (mRefs) {
        // The model's empty clips take the scene's, so whoever reads the references hears the same.
        for (auto [own, fallback] : {std::pair{&mRefs->EnginePeelOutSound, &scene.EnginePeelOutSound},
                                     std::pair{&mRefs->EngineRaceLoop, &scene.EngineRaceLoop},
                                     std::pair{&mRefs->EngineRevDownSound, &scene.EngineRevDownSound},
                                     std::pair{&mRefs->EngineRevUpSound, &scene.EngineRevUpSound},
                                     std::pair{&mRefs->ShiftDownSound, &scene.ShiftDownSound},
                                     std::pair{&mRefs->ShiftUpSound, &scene.ShiftUpSound},
                                     std::pair{&mRefs->ShiftGearSound, &scene.ShiftGearSound}}) {
            if (own->empty()) {
                *own = *fallback;
            }
        }
    }
    // With no model, this blank component gives empty names and Or picks the scene's. With a
    // model, the loop above has already filled the gaps, so Or returns the model's names.
    static const RacingGameVehicleReferences none;
    const RacingGameVehicleReferences& refs = mRefs ? *mRefs : none;
    mPeelOut = Or(refs.EnginePeelOutSound, scene.EnginePeelOutSound);
    mRaceLoop = Or(refs.EngineRaceLoop, scene.EngineRaceLoop);
    mRevDown = Or(refs.EngineRevDownSound, scene.EngineRevDownSound);
    mRevUp = Or(refs.EngineRevUpSound, scene.EngineRevUpSound);
    mShiftGear = Or(refs.ShiftGearSound, scene.ShiftGearSound);
}

const std::string& RacingGameVehicleSound::EngineLoopClip() const {
    return mRaceLoop;
}

// Null without a kart or a race; RandomClip then draws nothing.
Engine::RandomStream* RacingGameVehicleSound::Stream() const {
    RacingGame* race = mVehicle ? mVehicle->Race() : nullptr;
    return race ? &race->Streams().Presentation() : nullptr;
}

void RacingGameVehicleSound::Init() {
    Call("Setup");
    // The model is attached by now: its own clips win over the scene's.
    FindKart();
    // The count restarts here, before the early returns, so a silent kart reads zero as well.
    mSoundsStarted = 0;
    // A kart that has no race at all is not silenced by the front-end test; it goes on to the
    // player or opponent mode.
    if (!recording || !mVehicle || (mVehicle->Race() && mVehicle->Race()->Rules().InFrontEnd)) {
        mSoundMode = SoundMode::None;
        return;
    }
    if (mVehicle->IsUserControlled) {
        mSoundMode = SoundMode::Player;
        // A repeated Init keeps the listener already added, and with it the remembered original
        // that OnDestroy turns back on.
        if (!mListener) {
            // The race is heard from the player's kart.
            for (Engine::AudioListener* listener : Engine::FindObjectsOfType<Engine::AudioListener>()) {
                if (listener->gameObject() != gameObject() && listener->enabled()) {
                    listener->SetEnabled(false);
                    mOriginalListener.Reset(listener);
                    break;
                }
            }
            mListener.Reset(gameObject()->AddComponent<Engine::AudioListener>());
        }
        return;
    }
    mSoundMode = SoundMode::Opponent;
    // Built once, so a second Init adds no more sources. The base must be stored before the loop,
    // since NewPoolSource copies its settings. The base is the first entry and the loop adds
    // three, which makes kStartingPool's four.
    if (!mBaseAudioSource) {
        Engine::AudioSource* base = GetComponent<Engine::AudioSource>();
        if (!base) {
            base = gameObject()->AddComponent<Engine::AudioSource>();
            base->playOnAwake = false;
            // Fully positional sound. A source the kart already carried keeps its own blend, and
            // the pool takes that over.
            base->spatialBlend = 1.0f;
        }
        mBaseAudioSource.Reset(base);
        mAudioSourcePool.emplace_back(base);
        for (int i = 1; i < kStartingPool; ++i) {
            mAudioSourcePool.emplace_back(NewPoolSource());
        }
    }
}

Engine::AudioSource* RacingGameVehicleSound::NewPoolSource() {
    auto* source = gameObject()->AddComponent<Engine::AudioSource>();
    source->playOnAwake = false;
    if (const Engine::AudioSource* base = mBaseAudioSource.Get()) {
        source->panStereo = base->panStereo;
        source->spatialBlend = base->spatialBlend;
        source->reverbZoneMix = base->reverbZoneMix;
        source->dopplerLevel = base->dopplerLevel;
        source->spread = base->spread;
        source->rolloffMode = base->rolloffMode;
        source->minDistance = base->minDistance;
        source->maxDistance = base->maxDistance;
        source->outputAudioMixerGroup = base->outputAudioMixerGroup;
    }
    return source;
}

// Drops sources that have since been destroyed, then takes the last free one. With none free it
// makes a new one, so the pool grows with demand and no playing sound is cut off. The source is
// listed as in use before it plays; if the play fails, Update finds it idle and returns it.
Engine::AudioSource* RacingGameVehicleSound::GetAudioSource() {
    std::erase_if(mAudioSourcePool, [](const auto& s) { return !s; });
    Engine::AudioSource* source = mAudioSourcePool.empty() ? NewPoolSource() : mAudioSourcePool.back().Get();
    if (!mAudioSourcePool.empty()) {
        mAudioSourcePool.pop_back();
    }
    mAudioSourcesInUse.emplace_back(source);
    return source;
}

// The index advances only past a source that is still playing, because an erase moves the next one
// into the same slot. With A, B, C and B finished, C lands at index 1 and is checked next.
void RacingGameVehicleSound::Update() {
    // Finished sources go back to the pool.
    for (std::size_t i = 0; i < mAudioSourcesInUse.size();) {
        Engine::AudioSource* source = mAudioSourcesInUse[i].Get();
        if (!source) {
            mAudioSourcesInUse.erase(mAudioSourcesInUse.begin() + std::ptrdiff_t(i));
            continue;
        }
        if (!source->isPlaying() || !source->enabled()) {
            source->SetEnabled(false);
            mAudioSourcePool.emplace_back(source);
            mAudioSourcesInUse.erase(mAudioSourcesInUse.begin() + std::ptrdiff_t(i));
            continue;
        }
        ++i;
    }
}

void RacingGameVehicleSound::OnDestroy() {
    // The scene is heard from where it was again.
    if (Engine::AudioListener* original = mOriginalListener.Get()) {
        original->SetEnabled(true);
    }
    // The player's loop runs in the shared sound player rather than on a source of this kart, so
    // it has to be stopped by hand here.
    if (mSoundMode == SoundMode::Player && mPlayerLoopOn) {
        OrvCore::OrvSoundPlayer::StopLoopSound(Engine::AudioClip::Named(mRaceLoop));
    }
}

// Counts a sound only when it really started: an opponent's by the source that comes back, the
// player's by a rise in the shared play count.
void RacingGameVehicleSound::PlayClipBasedOnPlayer(const std::shared_ptr<Engine::AudioClip>& clip) {
    if (!clip || mSoundMode == SoundMode::None) {
        return;
    }
    bool played = false;
    if (mSoundMode == SoundMode::Opponent) {
        // The source takes the clip and plays it once, so its playing state tells when it is free.
        played = OrvCore::OrvSoundPlayer::PlaySound(GetAudioSource(), clip, false, false, false, 1.0f, 1.0f) != nullptr;
    } else {
        // Without a placed player the sound is only recorded, and no source comes back.
        const int before = OrvCore::OrvSoundPlayer::playCount();
        OrvCore::OrvSoundPlayer::PlaySound(clip, false, false, false, 1.0f, kPlayerMaxInstances, 1.0f);
        played = OrvCore::OrvSoundPlayer::playCount() > before;
    }
    if (played) {
        ++mSoundsStarted;
    }
}

void RacingGameVehicleSound::Play(const std::string& clipName) {
    PlayClipBasedOnPlayer(Engine::AudioClip::Named(clipName));
}

// The mode is tested before the draw, so a silent kart takes no number from the presentation
// stream. An empty list gives an empty name.
std::string RacingGameVehicleSound::RandomClip(const std::vector<std::string>& clips) {
    Engine::RandomStream* rng = Stream();
    if (!rng || mSoundMode == SoundMode::None) {
        return {};
    }
    return MyExtensions::RandomElement(clips, *rng).value_or(std::string());
}

// Safe to repeat while the loop runs: an opponent checks that its loop source is still playing,
// the player's kart checks mPlayerLoopOn.
void RacingGameVehicleSound::StartEngineLoop() {
    Call("StartEngineLoop");
    const auto clip = Engine::AudioClip::Named(mRaceLoop);
    if (!clip) {
        return;
    }
    if (mSoundMode == SoundMode::Opponent) {
        if (mEngineLoop && mEngineLoop->isPlaying()) {
            return;
        }
        Engine::AudioSource* source = GetAudioSource();
        // The source is kept as the loop only if it started; otherwise mEngineLoop stays as it was
        // and a later call can try again.
        if (OrvCore::OrvSoundPlayer::PlaySound(source, clip, false, true, false, 1.0f, 1.0f) != nullptr) {
            mEngineLoop.Reset(source);
            ++mSoundsStarted;
        }
    } else if (mSoundMode == SoundMode::Player && !mPlayerLoopOn) {
        OrvCore::OrvSoundPlayer::PlayLoopSound(clip);
        mPlayerLoopOn = true;
        ++mSoundsStarted;
    }
}

// The player's loop is stopped by clip name, so mRaceLoop must still hold the name that
// StartEngineLoop played.
void RacingGameVehicleSound::StopEngineLoop() {
    Call("StopEngineLoop");
    if (mSoundMode == SoundMode::Player) {
        if (mPlayerLoopOn) {
            OrvCore::OrvSoundPlayer::StopLoopSound(Engine::AudioClip::Named(mRaceLoop));
            mPlayerLoopOn = false;
        }
        return;
    }
    // The next frame returns the source to the pool.
    if (Engine::AudioSource* loop = mEngineLoop.Get()) {
        loop->Stop();
    }
    mEngineLoop.Reset(nullptr);
}

void RacingGameVehicleSound::OnStartRacing() {
    Call("OnStartRacing");
    Play(mPeelOut);
    StartEngineLoop();
}

void RacingGameVehicleSound::OnStopRacing() {
    Call("OnStopRacing");
    // On an opponent the rev-down gets a different source from the loop, which is still listed as
    // in use, so stopping the loop does not cut it off.
    Play(mRevDown);
    StopEngineLoop();
}

// The boost clip comes straight from the scene's settings, with no model override and no random
// draw.
void RacingGameVehicleSound::OnUseTurbo() {
    Call("OnBoost");
    Play(RacingGameSettings::OrDefaults().EngineBoostSound);
}

void RacingGameVehicleSound::OnSlimeCharge() {
    Call("OnSlimeCharge");
    Play(RandomClip(RacingGameSettings::OrDefaults().SlimeChargeSounds));
}

void RacingGameVehicleSound::OnDrift() {
    Call("OnDrift");
    Play(RandomClip(RacingGameSettings::OrDefaults().TireScreechSounds));
}

void RacingGameVehicleSound::OnJump() {
    Call("OnJump");
    Play(RandomClip(RacingGameSettings::OrDefaults().JumpSounds));
}

void RacingGameVehicleSound::OnJumpLand() {
    Call("OnLand");
    Play(RandomClip(RacingGameSettings::OrDefaults().JumpLandSounds));
}

void RacingGameVehicleSound::OnVehicleCollision() {
    Call("OnVehicleCollision");
    Play(RandomClip(RacingGameSettings::OrDefaults().JumpLandSounds));
}

// Both clips sound together, so an opponent takes two sources for one shift, besides the one its
// engine loop holds.
void RacingGameVehicleSound::OnShiftUp() {
    Call("OnShiftUp");
    Play(mShiftGear);
    Play(mRevUp);
}

} // namespace ZUProto
