// Animation-state behaviours of camera animators; they take no part in a state's enter, update or
// exit, and one reports the clips a layer plays.
#pragma once
#include <string>

#include "engine/components/Animator.h"

class CameraAnimSmb : public Engine::StateBehaviour<CameraAnimSmb> {};

class MMCameraAnimSmb : public Engine::StateBehaviour<MMCameraAnimSmb> {
public:
    bool IsIdle = false;
    // The names of the clips playing on the layer, each followed by a line break.
    static std::string GetAnimClipName(const Engine::Animator& animator, int layerIndex) {
        std::string out;
        if (const auto found = animator.playingClips.find(layerIndex); found != animator.playingClips.end()) {
            for (const std::string& clip : found->second) {
                out += clip;
                out += "\n";
            }
        }
        return out;
    }
};
