// The player's two volumes as the settings screens keep them: linear levels 0..1 stored under
// "SFX_Volume" and "Music_Volume", the effects level on the mixer's "sfxVol" in decibels, the music
// level through the music controller (which stores it itself). Shared by every screen with volume
// sliders, so that they read and write the same keys the same way.
#pragma once
#include "engine/objects/Object.h"

namespace Engine {
class AudioMixer;
class Slider;
} // namespace Engine

struct VolumeSettings {
    static constexpr const char* kSfxKey = "SFX_Volume";
    static constexpr const char* kMusicKey = "Music_Volume";

    Engine::AudioMixer* masterMixer = nullptr;
    Engine::Ref<Engine::Slider> sfxSlider, musicSlider;
    float SFXVolume = 1.0f;
    float MusicVolume = 1.0f;
    // A level changed since the last save.
    bool bVolumeUpdated = false;
    bool sfxMoved = false, musicMoved = false;

    Engine::AudioMixer& Mixer() const;
    // Both sliders span 0..1; each level comes from the store (1 when never stored). Reading the
    // stored levels is no change to save.
    void Load();
    void SetSfxVolume(float level);
    void SetMusicVolume(float level);
    // Writes both levels and saves the store, only after a change. True when it wrote.
    bool Save();
};
