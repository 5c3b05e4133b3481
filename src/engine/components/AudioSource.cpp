#include "engine/components/AudioSource.h"

#include "engine/objects/Time.h"

namespace Engine {

void AudioSource::Play() {
    ++playCount_;
    playing_ = clip != nullptr;
    startedAt_ = Time::realtimeSinceStartupAsDouble();
}

void AudioSource::Stop() {
    playing_ = false;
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
