/*
 * Plays configured sounds in answer to object events and sets rising pitches on existing audio
 * sources. The event handlers of OrvAudioSource check their own flag and then go through Play,
 * which lets go of the previous sound, picks a clip and a pitch, and sends them to the sound
 * player or the music controller by play type. The source and clip remembered there are what a
 * later Play or the destruction of the component may stop. Both components take their settings
 * from templates through the registration function, which rejects malformed clip lists and 3D
 * settings by throwing.
 */
#include "content/audio/OrvAudioSource.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "content/audio/OrvMusicController.h"
#include "core/OrvRandom.h"
#include "engine/components/Physics.h"
#include "engine/objects/ComponentFactory.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/util/Log.h"

namespace {

// Runs during static initialisation, before any function here is called explicitly. The collision
// handlers are not virtual overrides, so they are registered under the physics message names
// instead.
[[maybe_unused]] const bool registered = [] {
    using C = OrvAudioSource;
    Engine::Methods::Register<C>(std::string(Engine::Physics::OnCollisionEnter), &C::OnCollisionEnter);
    Engine::Methods::Register<C>(std::string(Engine::Physics::OnCollisionExit), &C::OnCollisionExit);
    return true;
}();

// Takes the first listener that is enabled on an active object. With none, the sound is placed on
// the caller's object instead of being dropped.
Engine::GameObject* ListenerObject(Engine::GameObject* fallback) {
    for (Engine::AudioListener* listener : Engine::FindObjectsOfType<Engine::AudioListener>()) {
        if (listener->enabled() && listener->gameObject()->activeInHierarchy()) {
            return listener->gameObject();
        }
    }
    return fallback;
}

using Engine::Json::Value;

// A JSON null becomes a null clip rather than an error, and in a list it still takes up a place.
std::shared_ptr<Engine::AudioClip> ReadClip(const Value& v) {
    if (v.is_null()) {
        return nullptr;
    }
    std::string name;
    Engine::TemplateFields::Read(v, name);
    return Engine::AudioClip::Named(name);
}

// The positioned-sound settings as an object of the same member names; an absent member keeps
// its default.
void ReadSettings3D(const Value& v, OrvCore::OrvSoundSettings3D& out) {
    if (!v.is_object()) {
        throw std::invalid_argument("expected an object of 3D sound settings");
    }
    using Engine::TemplateFields::Read;
    for (const auto& member : v.as_object()) {
        const std::string_view key = member.key();
        const Value& value = member.value();
        if (key == "dopplerLevel") {
            Read(value, out.dopplerLevel);
        } else if (key == "spread") {
            Read(value, out.spread);
        } else if (key == "rolloffMode") {
            Read(value, out.rolloffMode);
        } else if (key == "minDistance") {
            Read(value, out.minDistance);
        } else if (key == "maxDistance") {
            Read(value, out.maxDistance);
        } else if (key == "rolloffCustomCurve") {
            Read(value, out.rolloffCustomCurve);
        } else if (key == "panLevelCustomCurve") {
            Read(value, out.panLevelCustomCurve);
        } else if (key == "spreadCustomCurve") {
            Read(value, out.spreadCustomCurve);
        } else if (key == "reverbZoneMixCustomCurve") {
            Read(value, out.reverbZoneMixCustomCurve);
        } else {
            // An unknown member is an error, so a misspelt setting does not pass unnoticed.
            // Members read before it have already been stored in the output.
            throw std::invalid_argument("no 3D sound setting \"" + std::string(key) + "\"");
        }
    }
}

} // namespace

// Chooses among the main clip and the variants. In sequential mode with two variants the index
// runs -1, 0, 1 and back to -1, which plays the main clip, the first variant, the second variant,
// then the main clip again.
std::shared_ptr<Engine::AudioClip> OrvAudioSource::NextClip() {
    const int n = int(additionalClips.size());
    if (n == 0) {
        return clip;
    }
    if (sequential) {
        std::shared_ptr<Engine::AudioClip> chosen;
        // Also catches an index left too high after the variant list was shortened; the sequence
        // then restarts at the main clip.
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
    // The extra value stands for the main clip: with two variants, 0 and 1 pick a variant and 2
    // picks the main clip.
    const int index = OrvCore::OrvRandom::GetRandomIndex(n + 1);
    return index >= 0 && index < n ? additionalClips[std::size_t(index)] : clip;
}

void OrvAudioSource::StopRemembered() {
    // The clip is compared because the source may have been given another sound since; that one
    // must not be cut off.
    if (stopSoundWhenDestroyed && currAudioSource && currAudioSource->clip == currAudioClip) {
        currAudioSource->Stop();
    }
    // Both are forgotten even if nothing was stopped, so without stopSoundWhenDestroyed the old
    // sound plays on untracked.
    currAudioSource.Reset();
    currAudioClip.reset();
}

void OrvAudioSource::Play() {
    if (currAudioSource || currAudioClip) {
        StopRemembered();
    }
    const std::shared_ptr<Engine::AudioClip> chosen = NextClip();
    // By now the previous sound has been let go and a sequence has moved on, so a null entry acts
    // as a silent step.
    if (!chosen) {
        return;
    }
    const float pitch = OrvCore::OrvRandom::GetValue(minPitch, maxPitch);
    using Player = OrvCore::OrvSoundPlayer;
    Engine::AudioSource* source = nullptr;
    // Shared by the play types that sound on an object, so they pass the same limits, blend and 3D
    // settings.
    auto onObject = [&](Engine::GameObject* target) {
        return Player::PlaySound(target, chosen, oneShot, loop, dontPlayIfAlreadyPlaying, pitch, maxInstanceCount,
                                 spatialBlend, &soundSettings3D);
    };
    switch (playType) {
    case PlayType::PlayOnPuzzleBoard:
    // The GUI path takes neither the spatial settings nor dontPlayIfAlreadyPlaying, so those have
    // no effect for these two play types.
    case PlayType::PlayAsGUISound: source = Player::PlayGUISound(chosen, oneShot, loop, pitch, maxInstanceCount); break;
    case PlayType::PlayOnSelf: source = onObject(gameObject()); break;
    case PlayType::PlayOnObject: source = onObject(playOnObject.Get()); break;
    case PlayType::PlayOnParent: {
        Engine::Transform* parent = transform()->parent();
        // An object at the root has no parent and plays the sound on itself.
        source = onObject(parent ? parent->gameObject() : gameObject());
        break;
    }
    case PlayType::PlayOnAudioListener: source = onObject(ListenerObject(gameObject())); break;
    case PlayType::PlayAsMusic:
        if (OrvCore::OrvMusicController::HasInstance()) {
            OrvCore::OrvMusicController::Instance()->PlayMusic(chosen);
        }
        // Leaves without remembering anything, so music started here is not stopped by
        // StopRemembered. The pitch and loop settings are not passed on either.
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
    // The mask has one bit per layer: layer 3 tests 1 << 3, which is 8, so a mask of 8 accepts
    // that layer alone and the default ~0 accepts them all.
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
    // Runs whether or not a sound was played above, so a sound started earlier can still be
    // stopped here.
    StopRemembered();
}

namespace OrvCore {

// Plain settings are bound straight to their members. Clips, the clip list and the 3D settings
// need a setter, since they are converted from names or from a nested object.
void RegisterAudioComponentTypes() {
    using C = OrvAudioSource;
    using Setter = std::function<void(C&, const Value&)>;
    Engine::ComponentFactory::Register<C>("OrvAudioSource")
        .Field("clip", Setter([](C& c, const Value& v) { c.clip = ReadClip(v); }))
        .Field("additionalClips", Setter([](C& c, const Value& v) {
                   if (!v.is_array()) {
                       throw std::invalid_argument("expected a list of clip names");
                   }
                   // Clearing first makes the given list replace the earlier one instead of
                   // extending it.
                   c.additionalClips.clear();
                   for (const Value& name : v.as_array()) {
                       c.additionalClips.push_back(ReadClip(name));
                   }
               }))
        .Field("sequential", &C::sequential)
        .Field("playType", &C::playType)
        .Field("playOnObject", &C::playOnObject)
        .Field("playOnAwake", &C::playOnAwake)
        .Field("playOnEnable", &C::playOnEnable)
        .Field("playOnDisable", &C::playOnDisable)
        .Field("oneShot", &C::oneShot)
        .Field("minPitch", &C::minPitch)
        .Field("maxPitch", &C::maxPitch)
        .Field("dontPlayIfAlreadyPlaying", &C::dontPlayIfAlreadyPlaying)
        .Field("maxInstanceCount", &C::maxInstanceCount)
        .Field("loop", &C::loop)
        .Field("playSoundOnCollisionEnter", &C::playSoundOnCollisionEnter)
        .Field("playSoundOnCollisionExit", &C::playSoundOnCollisionExit)
        .Field("collisionLayerMask", &C::collisionLayerMask)
        .Field("playSoundWhenDestroyed", &C::playSoundWhenDestroyed)
        .Field("stopSoundWhenDestroyed", &C::stopSoundWhenDestroyed)
        .Field("spatialBlend", &C::spatialBlend)
        .Field("soundSettings3D", Setter([](C& c, const Value& v) { ReadSettings3D(v, c.soundSettings3D); }));
    Engine::ComponentFactory::Register<SFXPitch>("OrvCore.SFXPitch")
        .Field("pitch_group", &SFXPitch::pitch_group);
}

void SFXPitch::OnEnable() {
    // Looked up afresh at each enabling, so an audio source added since the last time is found.
    src.Reset(GetComponent<Engine::AudioSource>());
    if (!src) {
        Engine::Debug::Log("WARNING - SFXPitch no audio source");
        return;
    }
    // Without a sound player the source keeps the pitch it has. This sets the pitch only; it does
    // not start the sound.
    if (OrvSoundPlayer::HasInstance()) {
        src->pitch = OrvSoundPlayer::GetSFXPitch(pitch_group);
    }
}

} // namespace OrvCore
