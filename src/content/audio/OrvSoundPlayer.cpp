/*
 * Starts sound effects on a placed player's audio sources, or only keeps account of them when no
 * player is placed. Entry points ask Placed() first: with a player they pick a source, start it,
 * record the clip and tell the music controller so that it can duck. Without one, loops_ and
 * instances_ stand in for what would be sounding, keyed by clip name. AudioSources is kept in
 * order of use, newest at the front, and both reuse and trimming depend on that order. One-shots
 * and PlayLoopSound loops can use sources outside this pool.
 */
#include "content/audio/OrvSoundPlayer.h"

#include <algorithm>

#include "content/OrvResourceManager.h"
#include "content/audio/OrvMusicController.h"
#include "core/OrvRandom.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Time.h"
#include "engine/platform/Bundle.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace OrvCore {

namespace {

// The music controller is optional, so its absence must not stop a sound. Callers tell it after
// starting the source.
void TellMusic(Engine::AudioSource* source, const std::shared_ptr<Engine::AudioClip>& clip) {
    if (OrvMusicController::HasInstance()) {
        OrvMusicController::Instance()->OnSoundPlayed(source, clip);
    }
}

// Gives none, with a warning, both for a missing asset and for an asset without a clip, so the
// overloads that take a path need just one test.
std::shared_ptr<Engine::AudioClip> LoadClip(const std::string& path) {
    auto asset = OrvResourceManager::LoadResource<Engine::AudioClipAsset>(path);
    if (!asset || !asset->clip) {
        Engine::Debug::LogWarning("Audio clip resource not found: " + path);
        return nullptr;
    }
    return asset->clip;
}

// Overwrites the whole 3D set at once. The blend curve is written after PlaySound has set the
// plain spatialBlend value.
void Apply3D(Engine::AudioSource& source, const OrvSoundSettings3D& settings) {
    source.dopplerLevel = settings.dopplerLevel;
    source.spread = settings.spread;
    source.rolloffMode = settings.rolloffMode;
    source.minDistance = settings.minDistance;
    source.maxDistance = settings.maxDistance;
    source.rolloffCustomCurve = settings.rolloffCustomCurve;
    source.spatialBlendCurve = settings.panLevelCustomCurve;
    source.spreadCurve = settings.spreadCustomCurve;
    source.reverbZoneMixCurve = settings.reverbZoneMixCustomCurve;
}

} // namespace

// ---- set-up ----------------------------------------------------------------------------------------

void OrvSoundPlayer::Awake() {
    Singleton<OrvSoundPlayer>::Awake();
    // A placed player whose clips were not set still sounds the game's standard clips.
    if (!ErrorSound) {
        ErrorSound = Engine::AudioClip::Named(kErrorClip);
    }
    if (!clickSound1) {
        clickSound1 = Engine::AudioClip::Named(kClickClip1);
    }
    if (!clickSound2) {
        clickSound2 = Engine::AudioClip::Named(kClickClip2);
    }
}

// Can be reached twice: from the engine and earlier through Placed(). started_ makes the second
// call a no-op; otherwise the scene handler would be subscribed twice and the pool rebuilt while
// in use.
void OrvSoundPlayer::Start() {
    if (started_) {
        return;
    }
    started_ = true;
    // Comes before the sources are collected, so the mixer group copied at the end is the one they
    // hold after this call.
    OrvResourceManager::FixAudioMixers(gameObject());
    // The handler is not unsubscribed here, so it holds a Ref and tests it rather than keeping a
    // bare pointer to a player that may be gone.
    Engine::SceneManager::sceneLoaded().Subscribe(
        [self = Engine::Ref<OrvSoundPlayer>(this)](Engine::Scene* scene, Engine::LoadSceneMode) {
            if (self && scene) {
                self->OnSceneLoaded(scene->name());
            }
        });
    AudioSources.clear();
    for (Engine::AudioSource* source : gameObject()->GetComponents<Engine::AudioSource>()) {
        // The default source stays out of the pool; otherwise GetAvailableSource could hand it out
        // and change its loop, pitch and blend, and trimming could destroy it.
        if (source != defaultAudioSource.Get()) {
            AudioSources.emplace_back(source);
        }
    }
    ResetAbilityRegistry();
    if (!AudioSources.empty()) {
        // The first pooled source decides the routing for every source AddRoutedSource makes
        // later. With an empty pool the group keeps the value it had.
        outputAudioMixerGroup = AudioSources.front()->outputAudioMixerGroup;
    }
}

// Gives none when no player exists, which callers take as the signal to record only. A player
// returned from here has always run Start, so its pool and registries are ready.
OrvSoundPlayer* OrvSoundPlayer::Placed() {
    OrvSoundPlayer* player = HasInstance() ? mInstance.Get() : nullptr;
    if (player && !player->started_) {
        player->Start(); // a sound asked for in the player's first frame
    }
    return player;
}

void OrvSoundPlayer::OnSceneLoaded(const std::string& sceneName) {
    // Registered package and ability clips last across other scene changes and are dropped only
    // when the front-end scene loads.
    if (sceneName == kFrontEndScene) {
        PackageClips.clear();
        ResetAbilityRegistry();
    }
}

void OrvSoundPlayer::ResetAbilityRegistry() {
    // Sides 0 and 1 always have an entry, with empty clip lists. Other indexes appear only once
    // AbilityPackageSoundInit registers them.
    AbilityClips.clear();
    AbilityClips[0] = {};
    AbilityClips[1] = {};
}

// Counts one play and appends the name, empty for no clip. The oldest name goes before the new one
// is added, so the history never grows past kHeardHistory.
void OrvSoundPlayer::Record(const Clip& clip) {
    ++playCount_;
    lastClipName_ = clip ? clip->name : std::string();
    if (heardClips_.size() >= kHeardHistory) {
        heardClips_.erase(heardClips_.begin());
    }
    heardClips_.push_back(lastClipName_);
}

// ---- the pool --------------------------------------------------------------------------------------

Engine::AudioSource* OrvSoundPlayer::AddRoutedSource(Engine::GameObject* go) {
    // The source is not added to any list; the caller decides whether it is pooled, a loop source
    // or a fixed one. The group is copied now, so a later change of outputAudioMixerGroup does not
    // reach it.
    auto* source = go->AddComponent<Engine::AudioSource>();
    source->playOnAwake = false;
    source->outputAudioMixerGroup = outputAudioMixerGroup;
    return source;
}

// Adds a source at the front of the pool and trims the pool to the limit. The result can be none:
// with a limit of 3 and three playing loops, the walk from the back spares all three, reaches the
// new idle source at index 0 and removes that one.
Engine::AudioSource* OrvSoundPlayer::NewTrackedSource(Engine::GameObject* go) {
    Engine::AudioSource* source = AddRoutedSource(go);
    source->spatialBlend = 1.0f;
    AudioSources.insert(AudioSources.begin(), Engine::Ref<Engine::AudioSource>(source));
    const auto limit = std::size_t(MAX_TRACKED_AUDIO_SOURCES);
    // Least recently used first, sparing loops that play; then whatever is last.
    for (std::size_t i = AudioSources.size(); i-- > 0 && AudioSources.size() > limit;) {
        // An entry whose source is already gone falls through to the erase, so dead entries are
        // cleared on the way. A playing sound that does not loop is not spared and is cut off.
        Engine::AudioSource* old = AudioSources[i].Get();
        if (old && old->loop && old->isPlaying()) {
            continue;
        }
        if (old) {
            Engine::Object::Destroy(old);
        }
        // The walk runs downwards, so this erase shifts only entries already visited and the lower
        // indexes stay valid.
        AudioSources.erase(AudioSources.begin() + std::ptrdiff_t(i));
    }
    // Reached with work to do when the spared loops alone exceed the limit, for example when Start
    // collected more looping sources than that. The least recently used loops then go too.
    while (AudioSources.size() > limit) {
        if (Engine::AudioSource* old = AudioSources.back().Get()) {
            Engine::Object::Destroy(old);
        }
        AudioSources.pop_back();
    }
    // The new source may have been trimmed above, so its address is only compared here and never
    // followed.
    const bool kept = std::any_of(AudioSources.begin(), AudioSources.end(),
                                  [source](const auto& s) { return s.Get() == source; });
    return kept ? source : nullptr;
}

// Finds or makes a pooled source on go, or gives none when a limit is hit. maxPlayingCount covers
// every playing pooled source on that object, whatever its clip; maxPlayingCountThisFrame covers
// the same clip, started recently. A negative limit is off, while 0 refuses every request.
Engine::AudioSource* OrvSoundPlayer::GetAvailableSource(const Clip& clip, Engine::GameObject* go, bool allocateNew,
                                                        int maxPlayingCount, int maxPlayingCountThisFrame,
                                                        float alreadyPlayingTimeThreshold) {
    if (!go) {
        go = gameObject();
    }
    int playing = 0;
    int justStarted = 0;
    std::ptrdiff_t candidate = -1;
    // Walking from the back makes the first idle source found the least recently used one. In a
    // pool of A playing, B idle, C idle, C is taken and the order becomes C, A, B.
    for (std::size_t i = AudioSources.size(); i-- > 0;) {
        Engine::AudioSource* source = AudioSources[i].Get();
        if (!source || source->gameObject() != go) {
            continue;
        }
        if (source->isPlaying()) {
            ++playing;
            // A negative threshold counts every playing source with this clip. With a threshold of
            // 0.1, sources at 0.05 s and 2 s count as one just started, which is enough to refuse
            // the request when the limit is 1.
            if (source->clip == clip &&
                (alreadyPlayingTimeThreshold < 0 || source->time() < alreadyPlayingTimeThreshold)) {
                ++justStarted;
            }
        } else if (candidate < 0) {
            candidate = std::ptrdiff_t(i);
        }
    }
    // Limits are tested before a source is taken or made, so a refused request leaves the pool as
    // it was.
    if ((maxPlayingCount >= 0 && playing >= maxPlayingCount) ||
        (maxPlayingCountThisFrame >= 0 && justStarted >= maxPlayingCountThisFrame)) {
        return nullptr;
    }
    if (candidate < 0) {
        return allocateNew ? NewTrackedSource(go) : nullptr;
    }
    // The Ref is copied first because the erase destroys the element it came from. Reinserting it
    // at the front marks it as the most recently used.
    Engine::Ref<Engine::AudioSource> taken = AudioSources[std::size_t(candidate)];
    AudioSources.erase(AudioSources.begin() + candidate);
    AudioSources.insert(AudioSources.begin(), taken);
    // Clears what the last use left behind. PlayOneShotOn sets pitch and blend but not loop, so
    // without this a clip played on a source that last looped would repeat.
    taken->loop = false;
    taken->pitch = 1.0f;
    taken->spatialBlend = 1.0f;
    return taken.Get();
}

Engine::AudioSource* OrvSoundPlayer::DefaultSource() {
    // Made on first need and not put in the pool, so it is neither trimmed nor counted against the
    // limits.
    if (!defaultAudioSource) {
        defaultAudioSource.Reset(AddRoutedSource(gameObject()));
        defaultAudioSource->spatialBlend = 0.0f;
    }
    return defaultAudioSource.Get();
}

Engine::AudioSource* OrvSoundPlayer::GuiSource() {
    // Made on first need like the default source. The blend is left alone here because
    // PlayGUISound sets it to 0 before playing.
    if (!guiAudioSource) {
        guiAudioSource.Reset(AddRoutedSource(gameObject()));
    }
    return guiAudioSource.Get();
}

// ---- playing ---------------------------------------------------------------------------------------

Engine::AudioSource* OrvSoundPlayer::PlaySound(Engine::AudioSource* source, const Clip& clip, bool oneshot,
                                               bool loop, bool dontPlayIfAlreadyPlaying, float pitch,
                                               float spatialBlend, const OrvSoundSettings3D* soundSettings3D) {
    // The other PlaySound overloads end here when a player is placed. A refusal by
    // GetAvailableSource arrives as a null source, so a refused sound is neither recorded nor
    // reported to the music.
    if (!source || !clip) {
        return nullptr;
    }
    // The running sound goes on with its loop and pitch unchanged; only the blend is updated. The
    // source is returned as for a new start, but nothing is recorded, so play counts do not rise.
    if (dontPlayIfAlreadyPlaying && source->clip == clip && source->isPlaying()) {
        source->spatialBlend = spatialBlend;
        return source;
    }
    source->SetEnabled(true);
    // A one-shot never loops: asking for both gives a single play.
    source->loop = loop && !oneshot;
    source->pitch = pitch;
    source->spatialBlend = spatialBlend;
    if (soundSettings3D) {
        Apply3D(*source, *soundSettings3D);
    }
    if (oneshot) {
        source->PlayOneShot(clip);
    } else {
        source->clip = clip;
        source->Play();
    }
    Record(clip);
    TellMusic(source, clip);
    return source;
}

Engine::AudioSource* OrvSoundPlayer::PlaySound(const Clip& clip, bool oneshot, bool loop,
                                               bool dontPlayIfAlreadyPlaying, float pitch, int maxInstanceCount,
                                               float spatialBlend, const OrvSoundSettings3D* soundSettings3D) {
    if (!clip) {
        return nullptr;
    }
    // With no player the result is none even for a sound that was accepted and recorded, so a null
    // return does not by itself mean refusal.
    OrvSoundPlayer* player = Placed();
    if (!player) {
        // Recorded only: at most maxInstanceCount instances of the clip at once (0: no limit).
        const int sounding = InstancesOf(clip->name);
        // InstancesOf drops ended instances before it counts, so a limit of 2 refuses a third
        // instance only while two are still running.
        if ((dontPlayIfAlreadyPlaying && sounding > 0) || (maxInstanceCount > 0 && sounding >= maxInstanceCount)) {
            return nullptr;
        }
        Record(clip);
        // loops_ keeps one entry per name with no end time, whereas other sounds get an instance
        // that expires.
        if (loop && !oneshot) {
            loops_.insert(clip->name);
        } else {
            // Pitch shortens or stretches the time: a 3 s clip at pitch 1.5 ends after 2 s. A
            // pitch of 0 or less counts as 1, which avoids a division by zero or an end in the
            // past.
            const float rate = pitch > 0 ? pitch : 1.0f;
            instances_.push_back({clip->name, Engine::Time::realtimeSinceStartupAsDouble() + clip->length / rate});
        }
        return nullptr;
    }
    Engine::AudioSource* source = nullptr;
    // One-shots share the default source, are always 2D whatever blend was asked for, and skip the
    // instance limit. Other sounds need a pooled source of their own.
    if (oneshot) {
        source = player->DefaultSource();
        spatialBlend = 0.0f;
    } else {
        source = player->GetAvailableSource(clip, nullptr, true, maxInstanceCount, default_maxPlayingCountThisFrame,
                                            default_alreadyPlayingTimeThreshold);
    }
    return PlaySound(source, clip, oneshot, loop, dontPlayIfAlreadyPlaying, pitch, spatialBlend, soundSettings3D);
}

Engine::AudioSource* OrvSoundPlayer::PlaySound(Engine::GameObject* obj, const Clip& clip, bool oneshot, bool loop,
                                               bool dontPlayIfAlreadyPlaying, float pitch, int maxInstanceCount,
                                               float spatialBlend, const OrvSoundSettings3D* soundSettings3D) {
    OrvSoundPlayer* player = Placed();
    // Unlike the overload without an object, this one neither plays nor records anything when no
    // player is placed.
    if (!obj || !clip || !player) {
        return nullptr;
    }
    Engine::AudioSource* source = nullptr;
    // A one-shot uses the object's own source, which is added on first use and stays there. Its
    // mixer group is set again on each call, so a source placed with another routing follows the
    // player.
    if (oneshot) {
        source = obj->GetComponent<Engine::AudioSource>();
        if (!source) {
            source = player->AddRoutedSource(obj);
        }
        source->outputAudioMixerGroup = player->outputAudioMixerGroup;
    } else {
        // Passing obj restricts both the reuse and the limits to pooled sources on that object; an
        // idle source elsewhere is not moved to it.
        source = player->GetAvailableSource(clip, obj, true, maxInstanceCount, default_maxPlayingCountThisFrame,
                                            default_alreadyPlayingTimeThreshold);
    }
    return PlaySound(source, clip, oneshot, loop, dontPlayIfAlreadyPlaying, pitch, spatialBlend, soundSettings3D);
}

Engine::AudioSource* OrvSoundPlayer::PlaySound(const std::string& audioclipResource, bool oneshot, bool loop,
                                               bool dontPlayIfAlreadyPlaying, float pitch, int maxInstanceCount,
                                               float spatialBlend, const OrvSoundSettings3D* soundSettings3D) {
    // A failed load ends here after its warning, before a player or source is looked up.
    const Clip clip = LoadClip(audioclipResource);
    return clip ? PlaySound(clip, oneshot, loop, dontPlayIfAlreadyPlaying, pitch, maxInstanceCount, spatialBlend,
                            soundSettings3D)
                : nullptr;
}

Engine::AudioSource* OrvSoundPlayer::PlaySound(Engine::GameObject* obj, const std::string& audioclipResource,
                                               bool oneshot, bool loop, bool dontPlayIfAlreadyPlaying, float pitch,
                                               int maxInstanceCount, float spatialBlend,
                                               const OrvSoundSettings3D* soundSettings3D) {
    const Clip clip = LoadClip(audioclipResource);
    return clip ? PlaySound(obj, clip, oneshot, loop, dontPlayIfAlreadyPlaying, pitch, maxInstanceCount,
                            spatialBlend, soundSettings3D)
                : nullptr;
}

Engine::AudioSource* OrvSoundPlayer::PlaySound(Engine::AudioSource* source, const std::string& audioclipResource,
                                               bool oneshot, bool loop, bool dontPlayIfAlreadyPlaying, float pitch,
                                               float spatialBlend, const OrvSoundSettings3D* soundSettings3D) {
    // Tested before loading, so a call without a source costs no resource load.
    if (!source) {
        return nullptr;
    }
    const Clip clip = LoadClip(audioclipResource);
    return clip ? PlaySound(source, clip, oneshot, loop, dontPlayIfAlreadyPlaying, pitch, spatialBlend,
                            soundSettings3D)
                : nullptr;
}

Engine::AudioSource* OrvSoundPlayer::PlayGUISound(const Clip& clip, bool oneshot, bool loop, float pitch,
                                                  int maxInstanceCount) {
    OrvSoundPlayer* player = Placed();
    if (!clip) {
        return nullptr;
    }
    if (!player) {
        return PlaySound(clip, oneshot, loop, false, pitch, maxInstanceCount, 0.0f);
    }
    // GUI one-shots have their own source because pitch is set per source: a pitched GUI sound
    // leaves the default source's pitch alone.
    Engine::AudioSource* source =
        oneshot ? player->GuiSource()
                : player->GetAvailableSource(clip, nullptr, true, maxInstanceCount, default_maxPlayingCountThisFrame,
                                             default_alreadyPlayingTimeThreshold);
    // The source is none when a limit refused the sound; PlaySound then returns none as well.
    if (source) {
        source->spatialBlend = 0.0f;
    }
    return PlaySound(source, clip, oneshot, loop, false, pitch, 0.0f);
}

Engine::AudioSource* OrvSoundPlayer::PlayGUISound(const std::string& audioclipResource, bool oneshot, bool loop,
                                                  float pitch) {
    const Clip clip = LoadClip(audioclipResource);
    return clip ? PlayGUISound(clip, oneshot, loop, pitch, default_maxPlayingCount) : nullptr;
}

// Needs a clip, since its length is read below; the callers test for that. A pooled source is
// taken even for a one-shot, so its pitch can differ from that of other sounds.
Engine::AudioSource* OrvSoundPlayer::PlayOneShotOn(const Clip& clip, float pitch, bool ownClip, float spatialBlend) {
    Engine::AudioSource* source =
        GetAvailableSource(clip, nullptr, true, default_maxPlayingCount, default_maxPlayingCountThisFrame,
                           default_alreadyPlayingTimeThreshold);
    if (!source) {
        return nullptr;
    }
    source->spatialBlend = spatialBlend;
    source->pitch = pitch;
    // ownClip puts the clip on the source, which is the field StopSound and the same-clip limit
    // compare. Otherwise the clip is only passed to PlayOneShot and the field is not written here.
    if (ownClip) {
        source->clip = clip;
        source->Play();
    } else {
        source->PlayOneShot(clip);
    }
    Record(clip);
    TellMusic(source, clip);
    if (pitch != 1.0f) {
        // Back to 1 once the clip has sounded at its pitch: a higher pitch ends sooner.
        StartRoutine(ResetPitchAfter(Engine::Ref<Engine::AudioSource>(source), PitchResetDelay(clip->length, pitch)));
    }
    return source;
}

Engine::Routine OrvSoundPlayer::ResetPitchAfter(Engine::Ref<Engine::AudioSource> source, float seconds) {
    co_await Engine::WaitForSeconds{seconds};
    // Trimming the pool can destroy the source during the wait, so the Ref is tested again before
    // use.
    if (source) {
        source->pitch = 1.0f;
    }
}

void OrvSoundPlayer::PlayOneShot(const Clip& clip, bool randomPitch, float spatialBlend) {
    if (!clip) {
        return;
    }
    // The random pitch lies between half and one and a half times normal speed.
    const float pitch = randomPitch ? Engine::Random::Range(0.5f, 1.5f) : 1.0f;
    if (OrvSoundPlayer* player = Placed()) {
        player->PlayOneShotOn(clip, pitch, false, spatialBlend);
        return;
    }
    Record(clip);
    if (pitch != 1.0f) {
        // One pitch and one end time serve all clips when no player is placed, so a later pitched
        // one-shot replaces the earlier one. oneShotPitch() reads both.
        oneShotPitch_ = pitch;
        pitchResetAt_ = Engine::Time::realtimeSinceStartupAsDouble() + PitchResetDelay(clip->length, pitch);
    }
}

void OrvSoundPlayer::Play(const Clip& clip, bool randomPitch, float spatialBlend) {
    if (!clip) {
        return;
    }
    if (OrvSoundPlayer* player = Placed()) {
        // Drawn inside this branch because PlayOneShot draws its own pitch in the other; drawing
        // before the test would use up an extra random number.
        const float pitch = randomPitch ? Engine::Random::Range(0.5f, 1.5f) : 1.0f;
        player->PlayOneShotOn(clip, pitch, true, spatialBlend);
    } else {
        PlayOneShot(clip, randomPitch, spatialBlend);
    }
}

void OrvSoundPlayer::PlayOneShotWithPitchControl(const Clip& clip, float pitchAdjust, bool, float spatialBlend) {
    if (!clip) {
        return;
    }
    // An adjustment of 0 means normal pitch. The unnamed bool parameter has no effect.
    const float pitch = pitchAdjust != 0.0f ? pitchAdjust : 1.0f;
    if (OrvSoundPlayer* player = Placed()) {
        player->PlayOneShotOn(clip, pitch, false, spatialBlend);
    } else {
        Record(clip);
    }
}

void OrvSoundPlayer::StopSound(const Clip& clip) {
    if (!clip) {
        return;
    }
    if (OrvSoundPlayer* player = Placed()) {
        // Covers the pool only; loops started by PlayLoopSound are stopped by StopLoopSound.
        // Sources are matched by clip object here, but recorded instances below are matched by
        // name.
        for (const auto& source : player->AudioSources) {
            if (source && source->clip == clip) {
                source->Stop();
            }
        }
        return;
    }
    std::erase_if(instances_, [&](const Instance& i) { return i.clip == clip->name; });
}

void OrvSoundPlayer::ResetRandomPitch() {
    if (OrvSoundPlayer* player = Placed()) {
        for (const auto& source : player->AudioSources) {
            if (source) {
                source->pitch = 1.0f;
            }
        }
    }
    // Cleared with or without a player. An end time of 0 has already passed, so oneShotPitch()
    // gives 1 at once.
    oneShotPitch_ = 1.0f;
    pitchResetAt_ = 0;
}

void OrvSoundPlayer::PlayLoopSound(const Clip& clip) {
    if (!clip) {
        return;
    }
    OrvSoundPlayer* player = Placed();
    if (!player) {
        // The insert reports whether the name was new, so asking again for a loop that is already
        // running is not recorded as another play.
        if (loops_.insert(clip->name).second) {
            Record(clip);
        }
        return;
    }
    Engine::AudioSource* source = nullptr;
    // Each call takes a source of its own: a stopped one if there is one, else a new one. These
    // sources are outside the pool's limit and are not trimmed.
    for (const auto& loopSource : player->LoopAudioSources) {
        if (loopSource && !loopSource->isPlaying()) {
            source = loopSource.Get();
            break;
        }
    }
    if (!source) {
        source = player->AddRoutedSource(player->gameObject());
        // Set once, when the source is made; a reused loop source still has it.
        source->loop = true;
        player->LoopAudioSources.emplace_back(source);
    }
    source->clip = clip;
    source->Play();
    Record(clip);
    TellMusic(source, clip);
}

void OrvSoundPlayer::StopLoopSound(const Clip& clip) {
    if (!clip) {
        return;
    }
    if (OrvSoundPlayer* player = Placed()) {
        // Stops every loop source with this clip. The sources stay in the list for PlayLoopSound
        // to use again.
        for (const auto& source : player->LoopAudioSources) {
            if (source && source->clip == clip) {
                source->Stop();
            }
        }
        return;
    }
    loops_.erase(clip->name);
}

void OrvSoundPlayer::PlayExpBarSound(bool trigger) {
    OrvSoundPlayer* player = Placed();
    if (!player) {
        return;
    }
    // With no ExpLoopSound set, both calls return without doing anything.
    if (trigger) {
        PlayLoopSound(player->ExpLoopSound);
    } else {
        StopLoopSound(player->ExpLoopSound);
    }
}

bool OrvSoundPlayer::HasGenericSound(int index) {
    if (index < 0) {
        return false;
    }
    if (const OrvSoundPlayer* player = Placed()) {
        // A negative index was turned away above, so the cast is valid. An empty array does not
        // settle it: with entry 2 of the arrays empty and five generic sounds, index 2 still
        // counts as present through the second list.
        const bool inArrays = player->enable_sound_array_list && index < int(player->SoundArrayList.size()) &&
                              !player->SoundArrayList[std::size_t(index)].sounds.empty();
        return inArrays || index < int(player->GenericSoundList.size());
    }
    return index < int(unplacedGenericSounds_.size()) && unplacedGenericSounds_[std::size_t(index)];
}

void OrvSoundPlayer::PlayIndexedGenericSound(int index, float pitchAdjust) {
    OrvSoundPlayer* player = Placed();
    if (!player) {
        // Without a player, HasGenericSound also checks that the slot holds a clip, so the access
        // below is in range and has something to play.
        if (HasGenericSound(index)) {
            PlayOneShotWithPitchControl(unplacedGenericSounds_[std::size_t(index)], pitchAdjust, false, 0.0f);
        }
        return;
    }
    // Same precedence as HasGenericSound: a filled array wins and gives a random one of its clips
    // at normal pitch, without pitchAdjust. An empty or disabled one falls through to the single
    // clip at that index.
    if (index >= 0 && index < int(player->SoundArrayList.size()) && player->enable_sound_array_list &&
        !player->SoundArrayList[std::size_t(index)].sounds.empty()) {
        const auto& sounds = player->SoundArrayList[std::size_t(index)].sounds;
        PlayOneShot(sounds[std::size_t(OrvRandom::GetRandomIndex(int(sounds.size())))], false, 0.0f);
    } else if (index >= 0 && index < int(player->GenericSoundList.size())) {
        PlayOneShotWithPitchControl(player->GenericSoundList[std::size_t(index)], pitchAdjust, false, 0.0f);
    } else {
        Engine::Debug::Log("WARNING - index " + std::to_string(index) + " does not exist in the Generic Sound List");
    }
}

void OrvSoundPlayer::PlayRandomImpactSound() {
    OrvSoundPlayer* player = Placed();
    // The empty test comes before the random draw, so an index is only ever drawn from a list that
    // has clips.
    if (!player || player->ImpactSoundsForRandom.empty()) {
        Engine::Debug::Log("No impact sounds to play.");
        return;
    }
    const auto& clips = player->ImpactSoundsForRandom;
    PlayOneShot(clips[std::size_t(OrvRandom::GetRandomIndex(int(clips.size())))], false, 0.0f);
}

void OrvSoundPlayer::PlayErrorSound() {
    OrvSoundPlayer* player = Placed();
    // Without a player the standard clip is looked up by name, so the sound can still be recorded.
    PlayOneShot(player ? player->ErrorSound : Engine::AudioClip::Named(kErrorClip), false, 0.0f);
}

void OrvSoundPlayer::PlayClickSound1() {
    OrvSoundPlayer* player = Placed();
    PlayOneShot(player ? player->clickSound1 : Engine::AudioClip::Named(kClickClip1), false, 0.0f);
}

void OrvSoundPlayer::PlayClickSound2() {
    OrvSoundPlayer* player = Placed();
    PlayOneShot(player ? player->clickSound2 : Engine::AudioClip::Named(kClickClip2), false, 0.0f);
}

// ---- pitch groups ----------------------------------------------------------------------------------

float OrvSoundPlayer::GetSFXPitch(int index) {
    OrvSoundPlayer* player = Placed();
    // A bad index or no player gives the neutral pitch 1, so a caller can use the result without
    // testing it.
    if (!player || index < 0 || index >= int(player->SFXPitchGroupList.size())) {
        Engine::Debug::Log("WARNING SFXPitchGroupList does not contain index " + std::to_string(index));
        return 1.0f;
    }
    SFXPitchGroup& group = player->SFXPitchGroupList[std::size_t(index)];
    // Checked before the pitch is read, so a pitch equal to the maximum is still handed out once.
    // If a reset goes back to 1, each step adds 0.25 and the maximum is 1.5, calls give 1, 1.25,
    // 1.5 and then 1 again.
    if (group.pitch > group.pitch_max) {
        group.ResetPitch();
    }
    const float pitch = group.pitch;
    group.IncrementPitch();
    return pitch;
}

void OrvSoundPlayer::ResetSFXPitchList() {
    if (OrvSoundPlayer* player = Placed()) {
        for (SFXPitchGroup& group : player->SFXPitchGroupList) {
            group.ResetPitch();
        }
    }
}

// ---- registries ------------------------------------------------------------------------------------

void OrvSoundPlayer::AbilityPackageSoundInit(int playerIndex, int ability_index, const ClipList& clips) {
    OrvSoundPlayer* player = Placed();
    if (!player || ability_index < 0 || ability_index >= kAbilitySlots) {
        return;
    }
    // Registering again replaces the slot's clips. A player index not seen before gets its set of
    // slots created here.
    player->AbilityClips[playerIndex][std::size_t(ability_index)] = clips;
}

void OrvSoundPlayer::PlayAbilitySoundFromPackage(int ownerIndex, int abilityIndex, int nth) {
    OrvSoundPlayer* player = Placed();
    if (!player || abilityIndex < 0 || abilityIndex >= kAbilitySlots || nth < 0) {
        return;
    }
    // Uses find rather than the index operator, so asking about an unknown owner does not add an
    // entry.
    const auto side = player->AbilityClips.find(ownerIndex);
    if (side == player->AbilityClips.end()) {
        return;
    }
    const ClipList& clips = side->second[std::size_t(abilityIndex)];
    if (int(clips.size()) > nth) {
        PlayOneShot(clips[std::size_t(nth)], false, 0.0f);
    }
}

void OrvSoundPlayer::PackageSoundInit(const std::string& ssGroupId, const ClipList& clips) {
    if (OrvSoundPlayer* player = Placed()) {
        // The first registration of a group wins: a later one with the same id is ignored until
        // the front-end scene clears the registry, unlike ability clips, which are replaced.
        player->PackageClips.try_emplace(ssGroupId, clips);
    }
}

void OrvSoundPlayer::PlayPackageSound(const std::string& ssGroupId, int nth) {
    OrvSoundPlayer* player = Placed();
    if (!player || nth < 0) {
        return;
    }
    const auto it = player->PackageClips.find(ssGroupId);
    // An nth past the end plays nothing: with three clips, 0 to 2 play and 3 is ignored.
    if (it != player->PackageClips.end() && int(it->second.size()) > nth) {
        PlayOneShot(it->second[std::size_t(nth)], false, 0.0f);
    }
}

float OrvSoundPlayer::GetVolumeInSetting() {
    return Engine::SettingsStore::GetFloat(SFX_VOLUME_KEY, VolumeDefaultValue);
}

// ---- diagnostics -----------------------------------------------------------------------------------

void OrvSoundPlayer::Update() {
    // The search through every audio source below runs each frame, so it is done only while the
    // debug switch is on.
    if (!DebugPrintAudio) {
        return;
    }
    // The music's object is left out of the printout. With no controller this is none and no
    // source is left out.
    const Engine::GameObject* music =
        OrvMusicController::HasInstance() ? OrvMusicController::Instance()->gameObject() : nullptr;
    for (Engine::AudioSource* source : Engine::FindObjectsOfType<Engine::AudioSource>()) {
        if (source->isPlaying() && source->gameObject() != music) {
            Engine::Debug::Log(source->gameObject()->name + " is playing " + source->clip->name);
            Engine::Debug::Log("---------------------------");
        }
    }
}

// ---- what was heard --------------------------------------------------------------------------------

int OrvSoundPlayer::InstancesOf(const std::string& clipName) {
    if (OrvSoundPlayer* player = Placed()) {
        int count = 0;
        // The default source is in neither list, so one-shots on it are not counted.
        for (const auto* list : {&player->AudioSources, &player->LoopAudioSources}) {
            for (const auto& source : *list) {
                count += source && source->isPlaying() && source->clip && source->clip->name == clipName ? 1 : 0;
            }
        }
        return count;
    }
    const double now = Engine::Time::realtimeSinceStartupAsDouble();
    // Ended instances are removed here, when someone asks, not by a timer. One added at 10 s with
    // 2 s to run is gone from 12 s on.
    std::erase_if(instances_, [now](const Instance& i) { return i.endsAt <= now; });
    const auto count = std::count_if(instances_.begin(), instances_.end(),
                                     [&](const Instance& i) { return i.clip == clipName; });
    // A recorded loop adds one however often it was asked for, since loops_ holds each name once.
    return int(count) + (loops_.count(clipName) ? 1 : 0);
}

bool OrvSoundPlayer::IsLooping(const std::string& clipName) {
    if (OrvSoundPlayer* player = Placed()) {
        // Only the PlayLoopSound sources are asked; a loop started through PlaySound sits in the
        // pool and is not looked at.
        return std::any_of(player->LoopAudioSources.begin(), player->LoopAudioSources.end(), [&](const auto& s) {
            return s && s->isPlaying() && s->clip && s->clip->name == clipName;
        });
    }
    return loops_.count(clipName) > 0;
}

float OrvSoundPlayer::oneShotPitch() {
    // Works by comparing times, so the pitch falls back to 1 without a routine, which would need a
    // placed player to run on.
    return Engine::Time::realtimeSinceStartupAsDouble() < pitchResetAt_ ? oneShotPitch_ : 1.0f;
}

void OrvSoundPlayer::ResetCounts() {
    // Clears the record of what was heard and the sounds tracked without a player. A placed
    // player's sources go on playing and its clip registries stay.
    playCount_ = 0;
    lastClipName_.clear();
    heardClips_.clear();
    instances_.clear();
    loops_.clear();
    oneShotPitch_ = 1.0f;
    pitchResetAt_ = 0;
}

} // namespace OrvCore
