/*
 * Works out playback from a start instant on the real-time clock instead of advancing a position.
 * Play and PlayScheduled set that instant, SetTimeSamples shifts it, and isPlaying, time and
 * timeSamples derive their answers from it when asked. Clips come from one shared table keyed by
 * name.
 */
#include "engine/components/AudioSource.h"

#include "engine/objects/Time.h"

#include <algorithm>
#include <cmath>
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

// Changes the shared clip in place, so sources already holding it see the new length; an empty
// name registers nothing and returns null.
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

// With a clip, a future instant already counts as playing: the elapsed time is negative, so
// isPlaying is true while timeSamples stays 0.
void AudioSource::PlayScheduled(double time) {
    ++playCount_;
    playing_ = clip != nullptr;
    startedAt_ = time;
}

int AudioSource::timeSamples() const {
    if (!isPlaying()) {
        return 0;
    }
    const double rate = pitch > 0.0f ? pitch : 1.0f;
    double played = (Time::realtimeSinceStartupAsDouble() - startedAt_) * rate;
    if (played <= 0) {
        return 0;
    }
    if (loop && clip->length > 0) {
        // With pitch 2, 0.75 s after the start is 1.5 s played; a looping 1 s clip wraps that to
        // 0.5 s, sample 22050 at 44100 Hz.
        played = std::fmod(played, double(clip->length));
    }
    return int(played * clip->frequency);
}

void AudioSource::SetTimeSamples(int samples) {
    if (!clip || clip->frequency <= 0) {
        return;
    }
    const double rate = pitch > 0.0f ? pitch : 1.0f;
    // Dividing by the rate turns clip time into real time: sample 22050 at 44100 Hz and pitch 2
    // puts the start 0.25 s back.
    startedAt_ = Time::realtimeSinceStartupAsDouble() - double(samples) / clip->frequency / rate;
}

namespace AudioSettings {
double dspTime() {
    return Time::realtimeSinceStartupAsDouble();
}
} // namespace AudioSettings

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
    return isPlaying() ? float(std::max(0.0, Time::realtimeSinceStartupAsDouble() - startedAt_)) : 0.0f;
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
