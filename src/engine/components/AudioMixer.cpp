/*
 * Stores mixer parameters and group names, and converts between linear volume and decibels. Expose
 * creates a parameter, after which SetFloat can change it; Master hands out one shared mixer with
 * its parameters and groups already set up.
 */
#include "engine/components/AudioMixer.h"

#include <cmath>

namespace Engine {

float AudioMixer::LinearToDecibel(float linear) {
    // Zero has no logarithm, so silence gets a floor of -144. Otherwise 1 gives 0 dB and 0.5 about
    // -6.
    return linear <= 0.0f ? -144.0f : 20.0f * std::log10(linear);
}

float AudioMixer::DecibelToLinear(float decibel) {
    // The floor does not return to exact zero: -144 gives about 0.00000006.
    return std::pow(10.0f, decibel / 20.0f);
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    auto it = parameters_.find(name);
    // An unknown name is refused, not added.
    if (it == parameters_.end()) {
        return false;
    }
    it->second = value;
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view name) const {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) {
        return std::nullopt;
    }
    return it->second;
}

void AudioMixer::Expose(std::string_view name, float value) {
    parameters_[std::string(name)] = value;
}

void AudioMixer::AddGroup(std::string_view name) {
    groups_.emplace_back(name);
}

std::vector<std::string> AudioMixer::FindMatchingGroups(std::string_view name) const {
    std::vector<std::string> found;
    for (const std::string& group : groups_) {
        if (group == name) {
            found.push_back(group);
        }
    }
    return found;
}

AudioMixer& AudioMixer::Master() {
    static AudioMixer master = [] {
        AudioMixer m;
        m.Expose("musicVol", 0.0f);
        m.Expose("sfxVol", 0.0f);
        m.Expose("musicLPF", 22000.0f);
        m.Expose("sfxLPF", 22000.0f);
        for (const char* group : {"Master", "Music", "SFX"}) {
            m.AddGroup(group);
        }
        return m;
    }();
    return master;
}

} // namespace Engine
