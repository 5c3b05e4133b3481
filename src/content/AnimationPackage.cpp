#include "content/AnimationPackage.h"

#include <algorithm>

#include "engine/components/Animator.h"

namespace OrvCore {

void AnimationPackage::LoadAnimationPackage(Engine::Animator& controller) {
    for (auto& [fieldName, clip] : ClipFields()) {
        if (std::find(controller.baseClips.begin(), controller.baseClips.end(), fieldName) ==
            controller.baseClips.end()) {
            continue;
        }
        if (clip->empty()) {
            controller.ClearClipOverride(fieldName);
        } else {
            controller.OverrideClip(fieldName, *clip);
        }
    }
}

} // namespace OrvCore
