/*
 * Switches the music and effect filters between two preset levels on one mixer, and plays the
 * sounds for showing and hiding gem info.
 */
#include "battle/ui/BattleAudioController.h"

#include "content/bundles/QFAssetBundleDownloader.h"
#include "engine/components/AudioMixer.h"
#include "engine/components/AudioSource.h"

Engine::AudioMixer& BattleAudioController::Mixer() const {
    return masterMixer ? *masterMixer : Engine::AudioMixer::Master();
}

void BattleAudioController::Awake() {
    OrvCore::Singleton<BattleAudioController>::Awake();
    // A bundle mixer replaces one already assigned. Without it the assigned one stays, and Mixer()
    // falls back to the master mixer if there is none.
    if (Engine::AudioMixer* bundles = OrvCore::QFAssetBundleDownloader::BundleMasterMixer()) {
        masterMixer = bundles;
    }
    if (!audioSource) {
        audioSource.Reset(GetComponent<Engine::AudioSource>());
    }
}

void BattleAudioController::SetMusicFilter(float musicFilter) {
    Mixer().SetFloat("musicLPF", musicFilter);
}

void BattleAudioController::SetSFXFilter(float sfxFilter) {
    Mixer().SetFloat("sfxLPF", sfxFilter);
}

void BattleAudioController::FilterMusicDown() {
    SetMusicFilter(kMusicDown);
    SetSFXFilter(kSfxDown);
}

void BattleAudioController::FilterMusicUp() {
    SetMusicFilter(kMusicUp);
    SetSFXFilter(kSfxUp);
}

void BattleAudioController::PlayGemInfoSound(bool shown) {
    // The filters change even when there is no source or clip to play.
    if (shown) {
        FilterMusicDown();
    } else {
        FilterMusicUp();
    }
    const auto& clip = shown ? GemInfoShowSound : GemInfoHideSound;
    if (audioSource && clip) {
        audioSource->clip = clip;
        // Cleared in case the source was set to loop, so that the clip plays once.
        audioSource->loop = false;
        audioSource->Play();
    }
}
