#include "content/audio/OrvSoundPlayer.h"

namespace OrvCore {

void OrvSoundPlayer::PlayOneShot(const std::shared_ptr<Engine::AudioClip>& clip, bool randomPitch,
                                 float spatialBlend) {
    (void)randomPitch;
    (void)spatialBlend;
    if (!clip) {
        return;
    }
    ++playCount_;
    lastClipName_ = clip->name;
}

void OrvSoundPlayer::PlayErrorSound() {
    ++playCount_;
    lastClipName_ = kErrorClip;
}

void OrvSoundPlayer::PlayClickSound1() {
    ++playCount_;
    lastClipName_ = kClickClip1;
}

void OrvSoundPlayer::ResetCounts() {
    playCount_ = 0;
    lastClipName_.clear();
}

} // namespace OrvCore
