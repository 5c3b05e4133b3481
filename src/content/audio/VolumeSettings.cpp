/*
 * Applies the two volume levels to the audio output and the sliders, and keeps them in the
 * settings store. Load sends the stored levels through the same setters a later change uses; a
 * setter takes effect at once but only marks the level unsaved, and Save writes the pair.
 */
#include "content/audio/VolumeSettings.h"

#include "content/audio/OrvMusicController.h"
#include "engine/components/AudioMixer.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Selectable.h"

Engine::AudioMixer& VolumeSettings::Mixer() const {
    return masterMixer ? *masterMixer : Engine::AudioMixer::Master();
}

void VolumeSettings::Load() {
    // Either slider may be absent; the range is set before the setters below place a value on it.
    for (Engine::Slider* slider : {musicSlider.Get(), sfxSlider.Get()}) {
        if (slider) {
            slider->SetMinValue(0);
            slider->SetMaxValue(1);
        }
    }
    SetSfxVolume(Engine::SettingsStore::HasKey(kSfxKey) ? Engine::SettingsStore::GetFloat(kSfxKey, 1.0f) : 1.0f);
    SetMusicVolume(Engine::SettingsStore::HasKey(kMusicKey) ? Engine::SettingsStore::GetFloat(kMusicKey, 1.0f)
                                                            : 1.0f);
    // Both setters have just raised these flags, so clearing them must come last, or the next Save
    // would write unchanged levels.
    bVolumeUpdated = sfxMoved = musicMoved = false;
}

void VolumeSettings::SetSfxVolume(float level) {
    Mixer().SetFloat("sfxVol", Engine::AudioMixer::LinearToDecibel(level));
    if (sfxSlider) {
        // Set silently, so a change handler that calls this setter is not triggered again.
        sfxSlider->SetValueWithoutNotify(level);
    }
    SFXVolume = level;
    bVolumeUpdated = sfxMoved = true;
}

void VolumeSettings::SetMusicVolume(float level) {
    // The music controller stores the level and applies it; without one the mixer takes it.
    if (OrvCore::OrvMusicController::HasInstance()) {
        OrvCore::OrvMusicController::Instance()->SetMusicVolume(level);
    } else {
        Mixer().SetFloat("musicVol", Engine::AudioMixer::LinearToDecibel(level));
    }
    if (musicSlider) {
        musicSlider->SetValueWithoutNotify(level);
    }
    MusicVolume = level;
    bVolumeUpdated = musicMoved = true;
}

bool VolumeSettings::Save() {
    if (!bVolumeUpdated) {
        return false;
    }
    // Leaves sfxMoved and musicMoved raised; a second call without a new change returns false.
    bVolumeUpdated = false;
    Engine::SettingsStore::SetFloat(kSfxKey, SFXVolume);
    Engine::SettingsStore::SetFloat(kMusicKey, MusicVolume);
    Engine::SettingsStore::Save();
    return true;
}
