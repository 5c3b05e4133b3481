/*
 * Binding and following are split: TrySetup takes the bone from the model reference and fixes the
 * offset, and LateUpdate then copies that bone's position plus offset to the element's transform.
 * mInitDone and a filled attachBone together decide whether a frame has to bind first, so a bone
 * reference that turns empty leads back to binding.
 */
#include "characters/visuals/OpponentUIAttach.h"

#include "characters/visuals/WrestlerModel.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"

void OpponentUIAttach::Init(PlayerState* player, OpponentUIAttachType type, WrestlerModel* model) {
    AttachParam.player = player;
    AttachParam.type = type;
    wrestlerModel.Reset(model);
    mInitDone = false;
    TrySetup();
}

bool OpponentUIAttach::TrySetup() {
    // The model is read before anything is bound: the set-up needs its bones.
    const WrestlerModel* model = wrestlerModel.Get();
    if (!model) {
        return false;
    }
    const bool healthBar = AttachParam.type == OpponentUIAttachType::HealthBar;
    Engine::Transform* bone = healthBar ? model->RootBone.Get() : model->MuzzleBone.Get();
    if (!bone) {
        return false;
    }
    // The offset is added to the position unrotated, so the element stays above the bone however
    // the bone turns.
    AttachParam.attachBone.Reset(bone);
    AttachParam.offset = Engine::Vector3(0, healthBar ? OffsetHealthbar : OffsetInsignia, 0);
    mInitDone = true;
    return true;
}

Engine::Vector3 OpponentUIAttach::AttachPosition() const {
    if (const Engine::Transform* bone = AttachParam.attachBone.Get()) {
        return bone->position() + AttachParam.offset;
    }
    return transform()->position();
}

void OpponentUIAttach::LateUpdate() {
    if (!mInitDone || !AttachParam.attachBone) {
        mInitDone = false;
        if (!TrySetup()) {
            return;
        }
    }
    transform()->SetPosition(AttachPosition());
}
