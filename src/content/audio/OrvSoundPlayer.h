// Plays the interface's one-shot sounds. The client is headless: a play is counted and remembered
// (clip name), so that code and tests can tell what would have sounded. Main thread only.
#pragma once
#include <memory>
#include <string>

#include "engine/components/AudioSource.h"

namespace OrvCore {

class OrvSoundPlayer {
public:
    // Plays the clip once; nothing without a clip.
    static void PlayOneShot(const std::shared_ptr<Engine::AudioClip>& clip, bool randomPitch = false,
                            float spatialBlend = 0.0f);
    // Plays the error clip once.
    static void PlayErrorSound();
    // Plays the first button-click clip once.
    static void PlayClickSound1();

    static int playCount() { return playCount_; }
    static const std::string& lastClipName() { return lastClipName_; }
    static void ResetCounts();

    static constexpr const char* kErrorClip = "UI_Error";
    static constexpr const char* kClickClip1 = "UI_Click_1";

private:
    static inline int playCount_ = 0;
    static inline std::string lastClipName_;
};

} // namespace OrvCore
