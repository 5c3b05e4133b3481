// Audio mixing, headless: a mixer is a set of exposed parameters (volumes in decibels, filter
// cut-offs in hertz) that game code sets and tests read back. Nothing is heard. The game has one
// master mixer, which every audio source is routed through.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AudioMixer {
public:
    // The decibel level of a linear level: 20 log10(level), and -144 for 0 (silence).
    static float LinearToDecibel(float linear);
    static float DecibelToLinear(float decibel);

    // False (and nothing set) for a parameter the mixer does not expose.
    bool SetFloat(std::string_view name, float value);
    std::optional<float> GetFloat(std::string_view name) const;
    // Exposes a parameter with its starting value.
    void Expose(std::string_view name, float value);

    // The mixer's groups, by name; the groups of that exact name, in the order they were added.
    void AddGroup(std::string_view name);
    std::vector<std::string> FindMatchingGroups(std::string_view name) const;

    // The game's master mixer, exposing "musicVol" and "sfxVol" (0 dB) and the low-pass cut-offs
    // "musicLPF" and "sfxLPF" (22000 Hz, open), with the groups "Master", "Music" and "SFX".
    static AudioMixer& Master();

private:
    std::map<std::string, float, std::less<>> parameters_;
    std::vector<std::string> groups_;
};

} // namespace Engine
