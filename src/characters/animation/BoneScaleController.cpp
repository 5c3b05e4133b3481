/*
 * Two LateUpdate adjustments that avoid building up in different ways: the scale is set outright
 * each frame on bones found once in Awake, while the pelvis offset is added and so has to
 * recognise its own last write.
 */
#include "characters/animation/BoneScaleController.h"

#include "core/ScenicExtensions.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"

void BoneScaleController::Awake() {
    BoneListArray.clear();
    for (const auto& row : BoneList) {
        if (Engine::GameObject* bone = ScenicExtensions::FindInChildren(gameObject(), row.BoneName)) {
            BoneListArray.emplace_back(bone->transform(), row.Value);
        }
    }
}

void BoneScaleController::LateUpdate() {
    for (const auto& [bone, value] : BoneListArray) {
        if (Engine::Transform* t = bone.Get()) {
            t->SetLocalScale({value, value, value});
        }
    }
}

void TempCharOffset::LateUpdate() {
    Engine::Transform* t = pelvis.Get();
    if (!onoff || !t) {
        return;
    }
    const Engine::Vector3 now = t->localPosition();
    // A pelvis at y 1.0 is written as 0.8; if the next frame still finds 0.8, the base stays 1.0.
    if (!written_ || !(now == last_)) {
        base_ = now;
    }
    last_ = base_ + kOffset;
    t->SetLocalPosition(last_);
    written_ = true;
}
