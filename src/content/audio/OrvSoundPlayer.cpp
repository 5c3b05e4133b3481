#include "content/audio/OrvSoundPlayer.h"

#include <algorithm>

#include "engine/objects/Time.h"
#include "engine/util/Random.h"

namespace OrvCore {

int OrvSoundPlayer::InstancesOf(const std::string& clipName) {
    const double now = Engine::Time::realtimeSinceStartupAsDouble();
    std::erase_if(instances_, [now](const Instance& i) { return i.endsAt <= now; });
    const auto count = std::count_if(instances_.begin(), instances_.end(),
                                     [&](const Instance& i) { return i.clip == clipName; });
    return int(count) + (loops_.count(clipName) ? 1 : 0);
}

bool OrvSoundPlayer::PlaySound(const std::shared_ptr<Engine::AudioClip>& clip, bool oneshot, bool loop,
                               bool dontPlayIfAlreadyPlaying, float pitch, int maxInstanceCount, float spatialBlend,
                               const SoundSettings3D* soundSettings3D) {
    (void)spatialBlend;
    (void)soundSettings3D;
    if (!clip) {
        return false;
    }
    const int sounding = InstancesOf(clip->name);
    if ((dontPlayIfAlreadyPlaying && sounding > 0) || (maxInstanceCount > 0 && sounding >= maxInstanceCount)) {
        return false;
    }
    ++playCount_;
    lastClipName_ = clip->name;
    if (loop && !oneshot) {
        loops_.insert(clip->name);
    } else {
        const float rate = pitch > 0 ? pitch : 1.0f;
        instances_.push_back({clip->name, Engine::Time::realtimeSinceStartupAsDouble() + clip->length / rate});
    }
    return true;
}

bool OrvSoundPlayer::PlaySound(Engine::AudioSource* source, const std::shared_ptr<Engine::AudioClip>& clip,
                               bool oneshot, bool loop, bool dontPlayIfAlreadyPlaying, float pitch, float spatialBlend,
                               const SoundSettings3D* soundSettings3D) {
    if (!source || !clip) {
        return false;
    }
    if (dontPlayIfAlreadyPlaying && source->isPlaying() && source->clip == clip) {
        return false;
    }
    source->SetEnabled(true);
    source->loop = loop && !oneshot;
    source->pitch = pitch;
    source->spatialBlend = spatialBlend;
    if (soundSettings3D) {
        source->minDistance = soundSettings3D->minDistance;
        source->maxDistance = soundSettings3D->maxDistance;
        source->rolloffMode = soundSettings3D->rolloffMode;
    }
    source->clip = clip;
    source->Play();
    ++playCount_;
    lastClipName_ = clip->name;
    return true;
}

void OrvSoundPlayer::PlayLoopSound(const std::shared_ptr<Engine::AudioClip>& clip) {
    if (!clip || loops_.count(clip->name)) {
        return;
    }
    loops_.insert(clip->name);
    ++playCount_;
    lastClipName_ = clip->name;
}

void OrvSoundPlayer::StopLoopSound(const std::shared_ptr<Engine::AudioClip>& clip) {
    if (clip) {
        loops_.erase(clip->name);
    }
}

void OrvSoundPlayer::PlayOneShot(const std::shared_ptr<Engine::AudioClip>& clip, bool randomPitch,
                                 float spatialBlend) {
    (void)spatialBlend;
    if (!clip) {
        return;
    }
    ++playCount_;
    lastClipName_ = clip->name;
    const float pitch = randomPitch ? Engine::Random::Range(0.5f, 1.5f) : 1.0f;
    if (pitch != 1.0f) {
        // The pitch goes back to 1 once the clip has played out at its own pitch (one-shot voices
        // are not counted as instances).
        oneShotPitch_ = pitch;
        pitchResetAt_ = Engine::Time::realtimeSinceStartupAsDouble() + PitchResetDelay(clip->length, pitch);
    }
}

float OrvSoundPlayer::oneShotPitch() {
    return Engine::Time::realtimeSinceStartupAsDouble() < pitchResetAt_ ? oneShotPitch_ : 1.0f;
}

void OrvSoundPlayer::PlayErrorSound() {
    ++playCount_;
    lastClipName_ = kErrorClip;
}

void OrvSoundPlayer::PlayClickSound1() {
    ++playCount_;
    lastClipName_ = kClickClip1;
}

void OrvSoundPlayer::ResetCounts() {
    playCount_ = 0;
    lastClipName_.clear();
    instances_.clear();
    loops_.clear();
    oneShotPitch_ = 1.0f;
    pitchResetAt_ = 0;
}

} // namespace OrvCore
