// Muffles the match's music and sound effects while a menu or an info panel is over the match:
// low-pass cut-offs on the master mixer ("musicLPF", "sfxLPF", in hertz), and the info panel's
// show and hide sounds.
#pragma once
#include <memory>

#include "core/Singleton.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/Object.h"

namespace Engine {
class AudioMixer;
} // namespace Engine

class BattleAudioController : public OrvCore::Singleton<BattleAudioController> {
public:
    static constexpr float kMusicDown = 3000.0f;
    static constexpr float kSfxDown = 4500.0f;
    static constexpr float kMusicUp = 22000.0f;
    static constexpr float kSfxUp = 16755.0f;

    // The game's master mixer when unset.
    Engine::AudioMixer* masterMixer = nullptr;
    Engine::Ref<Engine::AudioSource> audioSource;
    std::shared_ptr<Engine::AudioClip> GemInfoShowSound;
    std::shared_ptr<Engine::AudioClip> GemInfoHideSound;

    void SetMusicFilter(float musicFilter);
    void SetSFXFilter(float sfxFilter);
    void FilterMusicDown();
    void FilterMusicUp();
    void PlayGemInfoSound(bool shown);

    // Takes its own audio source when none is set.
    void Awake() override;

private:
    Engine::AudioMixer& Mixer() const;
};
