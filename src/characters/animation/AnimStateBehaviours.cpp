/*
 * In each of the three behaviours OnStateEnter stores what a later callback works from. Cloth is
 * released by a timer in OnStateUpdate, while scale and speed are put back in OnStateExit. The
 * scale and speed behaviours also depend on the current scene, asked through one shared helper.
 */
#include "characters/animation/AnimStateBehaviours.h"

#include "core/SceneFlowManager.h"
#include "engine/components/Cloth.h"
#include "engine/components/PhysicsQueries.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"

namespace {
// Without a scene flow manager the answer is None, which counts as neither the front end nor
// battle.
OrvCore::SceneFlowManager::Scene CurrentScene() {
    OrvCore::SceneFlowManager* flow = OrvCore::SceneFlowManager::Instance();
    return flow ? flow->GetCurrentScene() : OrvCore::SceneFlowManager::Scene::None;
}
} // namespace

void ClothAnimSmb::OnStateEnter(Engine::Animator& animator, int) {
    mObj = animator.gameObject();
    // A flagged entry returns before the timer and the held bodies are touched, so a countdown
    // still running from an earlier entry goes on.
    if (animator.GetBool("ClothSmbFlag")) {
        animator.SetBool("ClothSmbFlag", false);
        return;
    }
    for (Engine::Cloth* cloth : animator.gameObject()->GetComponentsInChildren<Engine::Cloth>(true)) {
        cloth->ClearTransformMotion();
        cloth->SetEnabled(false);
    }
    // Emptied before refilling, so entering again during a hold does not list a body twice.
    frozen_.clear();
    for (Engine::Rigidbody* body : animator.gameObject()->GetComponentsInChildren<Engine::Rigidbody>(true)) {
        if (body->gameObject()->name.find("Joint") != std::string::npos) {
            body->freezeRotation = true;
            frozen_.emplace_back(body);
        }
    }
    mStartTimer = Engine::Time::time();
    activate_ = true;
}

void ClothAnimSmb::OnStateUpdate(Engine::Animator&, int) {
    Engine::GameObject* model = mObj.Get();
    // With a start at 10.0 and a delay of 1.0, the release comes at the first update later than
    // 11.0.
    if (!activate_ || !model || !(Engine::Time::time() - mStartTimer > delay)) {
        return;
    }
    // The cloth is searched for again and not remembered from entry, so pieces added during the
    // hold are switched on too.
    for (Engine::Cloth* cloth : model->GetComponentsInChildren<Engine::Cloth>(true)) {
        cloth->ClearTransformMotion();
        cloth->SetEnabled(true);
    }
    for (const Engine::Ref<Engine::Rigidbody>& body : frozen_) {
        if (Engine::Rigidbody* held = body.Get()) {
            held->freezeRotation = false;
        }
    }
    frozen_.clear();
    activate_ = false;
}

void ScaleAnimSmb::OnStateEnter(Engine::Animator& animator, int) {
    Engine::Transform* model = animator.gameObject()->transform();
    // Saved before the scene is tested, because OnStateExit restores it whether or not this entry
    // scaled the model.
    OriginalModelScale = model->localScale();
    if (UseXMLData && (CurrentScene() == OrvCore::SceneFlowManager::Scene::FrontEnd || !RestrictToFrontEnd)) {
        const float s = animator.GetFloat("Wrestler_Scale");
        model->SetLocalScale({s, s, s});
    }
}

void ScaleAnimSmb::OnStateExit(Engine::Animator& animator, int) {
    if (ResetScaleAfterState) {
        animator.gameObject()->transform()->SetLocalScale(OriginalModelScale);
    }
}

void AnimSpeedSmb::OnStateEnter(Engine::Animator& animator, int) {
    // Asked once here; both later callbacks go by this answer even if the scene changes while the
    // state runs.
    mIsInBattle = CurrentScene() == OrvCore::SceneFlowManager::Scene::Battle;
    if (!mIsInBattle) {
        return;
    }
    mAlterSpeed = !SpeedParameter.empty() && !ControlParameter.empty();
    // Must be read before any override, since OnStateExit writes this value back.
    mOriginalSpeed = animator.GetFloat(SpeedParameter);
}

void AnimSpeedSmb::OnStateUpdate(Engine::Animator& animator, int) {
    // Exactly 100.0: see the class comment.
    if (!mIsInBattle || !mAlterSpeed || animator.GetLayerWeight(TargetLayer) != 100.0f) {
        return;
    }
    const int control = animator.GetInteger(ControlParameter);
    for (const auto& row : ControlSpeedList) {
        if (row && row->control_index == control) {
            animator.SetFloat(SpeedParameter, row->speed);
            break;
        }
    }
    // Cleared even when no row matched, so a control value that changes later in the same state is
    // not looked up.
    mAlterSpeed = false;
}

void AnimSpeedSmb::OnStateExit(Engine::Animator& animator, int) {
    if (mIsInBattle && !SpeedParameter.empty()) {
        animator.SetFloat(SpeedParameter, mOriginalSpeed);
    }
}
