#include "content/audio/OrvAudioSource.h"

#include <string>

#include "content/audio/OrvMusicController.h"
#include "core/OrvRandom.h"
#include "engine/components/Physics.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/util/Log.h"

namespace {

[[maybe_unused]] const bool registered = [] {
    using C = OrvAudioSource;
    Engine::Methods::Register<C>(std::string(Engine::Physics::OnCollisionEnter), &C::OnCollisionEnter);
    Engine::Methods::Register<C>(std::string(Engine::Physics::OnCollisionExit), &C::OnCollisionExit);
    return true;
}();

Engine::GameObject* ListenerObject(Engine::GameObject* fallback) {
    for (Engine::AudioListener* listener : Engine::FindObjectsOfType<Engine::AudioListener>()) {
        if (listener->enabled() && listener->gameObject()->activeInHierarchy()) {
            return listener->gameObject();
        }
    }
    return fallback;
}

} // namespace

std::shared_ptr<Engine::AudioClip> OrvAudioSource::NextClip() {
    const int n = int(additionalClips.size());
    if (n == 0) {
        return clip;
    }
    if (sequential) {
        std::shared_ptr<Engine::AudioClip> chosen;
        if (currClipIndex < 0 || currClipIndex >= n) {
            currClipIndex = -1;
            chosen = clip;
        } else {
            chosen = additionalClips[std::size_t(currClipIndex)];
        }
        ++currClipIndex;
        if (currClipIndex >= n) {
            currClipIndex = -1;
        }
        return chosen;
    }
    const int index = OrvCore::OrvRandom::GetRandomIndex(n + 1);
    return index >= 0 && index < n ? additionalClips[std::size_t(index)] : clip;
}

void OrvAudioSource::StopRemembered() {
    if (stopSoundWhenDestroyed && currAudioSource && currAudioSource->clip == currAudioClip) {
        currAudioSource->Stop();
    }
    currAudioSource.Reset();
    currAudioClip.reset();
}

void OrvAudioSource::Play() {
    if (currAudioSource || currAudioClip) {
        StopRemembered();
    }
    const std::shared_ptr<Engine::AudioClip> chosen = NextClip();
    if (!chosen) {
        return;
    }
    const float pitch = OrvCore::OrvRandom::GetValue(minPitch, maxPitch);
    using Player = OrvCore::OrvSoundPlayer;
    Engine::AudioSource* source = nullptr;
    auto onObject = [&](Engine::GameObject* target) {
        return Player::PlaySound(target, chosen, oneShot, loop, dontPlayIfAlreadyPlaying, pitch, maxInstanceCount,
                                 spatialBlend, &soundSettings3D);
    };
    switch (playType) {
    case PlayType::PlayOnPuzzleBoard:
    case PlayType::PlayAsGUISound: source = Player::PlayGUISound(chosen, oneShot, loop, pitch, maxInstanceCount); break;
    case PlayType::PlayOnSelf: source = onObject(gameObject()); break;
    case PlayType::PlayOnObject: source = onObject(playOnObject.Get()); break;
    case PlayType::PlayOnParent: {
        Engine::Transform* parent = transform()->parent();
        source = onObject(parent ? parent->gameObject() : gameObject());
        break;
    }
    case PlayType::PlayOnAudioListener: source = onObject(ListenerObject(gameObject())); break;
    case PlayType::PlayAsMusic:
        if (OrvCore::OrvMusicController::HasInstance()) {
            OrvCore::OrvMusicController::Instance()->PlayMusic(chosen);
        }
        return;
    }
    currAudioSource.Reset(source);
    currAudioClip = chosen;
}

void OrvAudioSource::Awake() {
    if (playOnAwake) {
        Play();
    }
}

void OrvAudioSource::OnEnable() {
    if (playOnEnable) {
        Play();
    }
}

void OrvAudioSource::OnDisable() {
    if (playOnDisable) {
        Play();
    }
}

void OrvAudioSource::OnCollisionEnter(const Engine::Collision& collision) {
    if (playSoundOnCollisionEnter && collision.gameObject && (collisionLayerMask & (1 << collision.gameObject->layer))) {
        Play();
    }
}

void OrvAudioSource::OnCollisionExit(const Engine::Collision& collision) {
    if (playSoundOnCollisionExit && collision.gameObject && (collisionLayerMask & (1 << collision.gameObject->layer))) {
        Play();
    }
}

void OrvAudioSource::OnDestroy() {
    if (playSoundWhenDestroyed) {
        Play();
    }
    StopRemembered();
}

namespace OrvCore {

void SFXPitch::OnEnable() {
    src.Reset(GetComponent<Engine::AudioSource>());
    if (!src) {
        Engine::Debug::Log("WARNING - SFXPitch no audio source");
        return;
    }
    if (OrvSoundPlayer::HasInstance()) {
        src->pitch = OrvSoundPlayer::GetSFXPitch(pitch_group);
    }
}

} // namespace OrvCore
