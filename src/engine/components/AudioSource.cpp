#include "engine/components/AudioSource.h"

#include "engine/objects/Time.h"

#include <map>

namespace Engine {

namespace {
std::map<std::string, std::shared_ptr<AudioClip>>& Clips() {
    static std::map<std::string, std::shared_ptr<AudioClip>> clips;
    return clips;
}
} // namespace

std::shared_ptr<AudioClip> AudioClip::Named(const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    auto& slot = Clips()[name];
    if (!slot) {
        slot = std::make_shared<AudioClip>(AudioClip{name, kDefaultLength});
    }
    return slot;
}

std::shared_ptr<AudioClip> AudioClip::Register(const std::string& name, float length) {
    auto clip = Named(name);
    if (clip) {
        clip->length = length;
    }
    return clip;
}

void AudioSource::Play() {
    ++playCount_;
    playing_ = clip != nullptr;
    startedAt_ = Time::realtimeSinceStartupAsDouble();
}

void AudioSource::Stop() {
    playing_ = false;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& voice) {
    if (voice) {
        ++oneShotCount_;
        lastOneShot_ = voice;
    }
}

float AudioSource::time() const {
    return isPlaying() ? float(Time::realtimeSinceStartupAsDouble() - startedAt_) : 0.0f;
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) {
        return false;
    }
    if (loop) {
        return true;
    }
    float rate = pitch > 0.0f ? pitch : 1.0f;
    return Time::realtimeSinceStartupAsDouble() - startedAt_ < double(clip->length / rate);
}

} // namespace Engine
