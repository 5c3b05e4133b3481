/*
 * Records how a model's bones differ from the same-named bones of a base rig, then adds those
 * differences back in LateUpdate, on top of the pose the animation has just written. Both
 * components follow the same path: Init pairs the bones by index and fills two parallel lists, and
 * LateUpdate applies them. The face component shares one rig instance between models and also
 * turns the hands. The vehicle component rolls wheels in Update, fits the model to the ground in
 * FixedUpdate and, after the bone differences, blends in an aim turn. A change of shouldAim
 * restarts that blend, and switching it on also starts a charge light driven by chained tweens.
 */
#include "characters/visuals/components/AnimOffsets.h"

#include <functional>

#include "battle/model/PlayerState.h"
#include "battle/model/PlayerType.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/RosterWorldController.h"
#include "characters/visuals/WrestlerModel.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "engine/components/Light.h"
#include "engine/components/PhysicsQueries.h"
#include "engine/components/Tween.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"

namespace {

// The first active node of root's subtree (root included, in hierarchy order) with that name.
Engine::Transform* FirstActiveNamed(Engine::GameObject& root, const std::string& name) {
    Engine::Transform* found = nullptr;
    root.ForEachInHierarchy(
        [&](Engine::GameObject& node) {
            // A match does not stop the walk, so the test on found is what keeps the first node
            // instead of the last.
            if (!found && node.name == name) {
                found = node.transform();
            }
        },
        false);
    return found;
}

// Differences of each pair (model bone against base bone); a pair without a model bone adds a
// zero difference that is never applied.
void RecordDifferences(const std::array<std::vector<Engine::Ref<Engine::Transform>>, 2>& pairs,
                       std::vector<Engine::Vector3>& positions, std::vector<Engine::Quaternion>& rotations) {
    positions.clear();
    rotations.clear();
    for (std::size_t i = 0; i < pairs[0].size(); ++i) {
        const Engine::Transform* base = pairs[0][i].Get();
        const Engine::Transform* mine = pairs[1][i].Get();
        if (!base || !mine) {
            // The placeholder keeps the three lists in step: ApplyDifferences matches bones,
            // positions and rotations by index alone, so skipping an entry would shift the later
            // differences onto the wrong bones.
            positions.emplace_back();
            rotations.push_back(Engine::Quaternion::identity());
            continue;
        }
        // For example, a base bone at height 1.0 and a model bone at 1.2 record 0.2; when the
        // shared animation later puts the model's bone at 1.1, ApplyDifferences moves it to 1.3.
        positions.push_back(mine->localPosition() - base->localPosition());
        rotations.push_back(mine->localRotation() * base->localRotation().Inverse());
    }
}

// Adds to the pose each bone holds now, so it relies on the animation writing these bones afresh
// before each call; on a bone left untouched the difference would pile up frame after frame.
// Absent bones are skipped.
void ApplyDifferences(const std::vector<Engine::Ref<Engine::Transform>>& bones,
                      const std::vector<Engine::Vector3>& positions, const std::vector<Engine::Quaternion>& rotations) {
    for (std::size_t i = 0; i < bones.size() && i < positions.size(); ++i) {
        if (Engine::Transform* bone = bones[i].Get()) {
            bone->SetLocalPosition(bone->localPosition() + positions[i]);
            bone->SetLocalRotation(bone->localRotation() * rotations[i]);
        }
    }
}

// The roster's controller wins when both exist, and an empty rig on it is returned as none without
// trying the battle controller.
const Engine::GameObject* BaseRigTemplate() {
    if (RosterWorldController::HasInstance()) {
        return RosterWorldController::Instance()->AnimOffsetBaseRig.Get();
    }
    if (BattleCharacterController::HasInstance()) {
        return BattleCharacterController::Instance()->AnimOffsetBaseRig.Get();
    }
    return nullptr;
}

} // namespace

Engine::Ref<Engine::GameObject>& WrestlerAnimOffset::FacialTargetObj() {
    static Engine::Ref<Engine::GameObject> rig;
    return rig;
}

void WrestlerAnimOffset::Init() {
    Engine::Ref<Engine::GameObject>& rig = FacialTargetObj();
    // The first model to get here makes the rig and later ones reuse it. Without a template the
    // rig stays empty, both bone lists stay empty and no face difference is applied.
    if (!rig) {
        if (const Engine::GameObject* base = BaseRigTemplate()) {
            rig.Reset(Engine::Instantiate(base));
        }
    }
    FacialBones = {};
    if (Engine::GameObject* base = rig.Get()) {
        base->ForEachInHierarchy(
            [&](Engine::GameObject& node) {
                // Pairs are stored in the rig's hierarchy order, not in the order of the names,
                // and both sides are added together so that equal indexes mean the same bone.
                for (const std::string& name : offsetBoneNames) {
                    if (node.name == name) {
                        FacialBones[0].emplace_back(node.transform());
                        FacialBones[1].emplace_back(FirstActiveNamed(*gameObject(), name));
                        break;
                    }
                }
            },
            false);
    }
    RecordDifferences(FacialBones, mDifList, mRotDifList);
    mInitDone = true;
    model.Reset(GetComponent<CharacterModelScript>());
}

void WrestlerAnimOffset::LateUpdate() {
    if (!mInitDone) {
        Init();
    }
    if (!Align || !mInitDone) {
        return;
    }
    ApplyDifferences(FacialBones[1], mDifList, mRotDifList);
    const CharacterModelScript* script = model.Get();
    // sizeScale only decides whether the hands are turned; the amount comes from handRotOffset.
    if (!script || script->sizeScale == 0) {
        return;
    }
    for (const Engine::Ref<Engine::Transform>& hand : {script->HandL, script->HandR}) {
        if (Engine::Transform* bone = hand.Get()) {
            bone->SetLocalEulerAngles(bone->localEulerAngles() + Engine::Vector3{0, 0, handRotOffset});
        }
    }
}

// Each link from the model to its group may be missing, and then the answer is false, which makes
// the body the part that turns.
bool CharacterAnimOffsetScript::TurretRotatable() const {
    const WrestlerModel* model = modelScript.Get();
    const CharacterItem* character = model && model->Player ? model->Player->Character().get() : nullptr;
    const SSGroupData* group = character && character->Form ? character->Form->SSGroup() : nullptr;
    return group && group->RotatableTurret;
}

Engine::Transform* CharacterAnimOffsetScript::LerpingBone() const {
    return TurretRotatable() ? headBone.Get() : rootBone.Get();
}

// The target's angle sits at one end of the blend and 0 at the other: aiming runs from 0 to the
// target, and releasing runs from the target back to 0. Without a target both ends are 0 and the
// bone gets no turn.
float CharacterAnimOffsetScript::startAngle() const {
    const Engine::Transform* target = targetModel();
    return shouldAim || !target ? 0.0f : GetSignedAngle(*target);
}

float CharacterAnimOffsetScript::endAngle() const {
    const Engine::Transform* target = targetModel();
    return !shouldAim || !target ? 0.0f : GetSignedAngle(*target);
}

bool CharacterAnimOffsetScript::IsUserSide() const {
    const WrestlerModel* model = modelScript.Get();
    return model && model->Player && model->Player->Type() && *model->Player->Type() == OrvCore::PlayerType::User();
}

void CharacterAnimOffsetScript::Init() {
    Engine::GameObject* base = baseHierarchy.Get();
    // Leaves mInitDone false, so LateUpdate tries again.
    if (!base) {
        return;
    }
    modelScript.Reset(GetComponent<WrestlerModel>());
    if (WrestlerModel* model = modelScript.Get()) {
        // The model must have its bones by now, since they are copied here and their rest
        // rotations read before any aim turn is added.
        headBone = model->head;
        rootBone = model->RootBone;
        if (headBone) {
            originalRotHead = headBone->localRotation();
        }
        if (rootBone) {
            originalRotRoot = rootBone->localRotation();
        }
        isP2 = model->Player && model->Player->Type() && *model->Player->Type() == OrvCore::PlayerType::Opponent();
    }
    wheels.clear();
    // Inactive wheels are collected too, so they also roll; the object itself is left out even if
    // its name fits.
    gameObject()->ForEachInHierarchy(
        [&](Engine::GameObject& node) {
            if (&node != gameObject() && node.name.starts_with("Puppet_Wheel")) {
                wheels.emplace_back(node.transform());
            }
        },
        true);
    origin = transform()->position();

    OffsetBones = {};
    if (Engine::Transform* baseHead = FirstActiveNamed(*base, "Puppet_Head")) {
        baseHead->gameObject()->ForEachInHierarchy(
            [&](Engine::GameObject& node) { OffsetBones[0].emplace_back(node.transform()); }, false);
    }
    // Matches are searched below the model's own head only, so a bone of the same name elsewhere
    // in the body is not taken. Without a head every entry is empty and nothing is applied.
    Engine::Transform* myHead = FirstActiveNamed(*gameObject(), "Puppet_Head");
    for (const auto& baseBone : OffsetBones[0]) {
        Engine::Transform* mine = myHead && baseBone ? FirstActiveNamed(*myHead->gameObject(), baseBone->gameObject()->name)
                                                     : nullptr;
        OffsetBones[1].emplace_back(mine);
    }
    RecordDifferences(OffsetBones, mDifList, mRotDifList);
    mInitDone = true;
}

float CharacterAnimOffsetScript::GetSignedAngle(const Engine::Transform& target) const {
    const Engine::Transform* bone = LerpingBone();
    const Engine::Vector3 up = bone ? bone->rotation() * Engine::Vector3::up() : Engine::Vector3::up();
    return Engine::Vector3::SignedAngle(target.position() - transform()->position(), up * -1.0f,
                                        Engine::Vector3::up());
}

void CharacterAnimOffsetScript::Update() {
    const Engine::Transform* root = rootBone.Get();
    if (!root) {
        return;
    }
    const Engine::Vector3 now = root->position();
    localVector = transform()->rotation().Inverse() * (now - prevPosition);
    // Stored before the ApplyWheel check, so switching the wheels on later does not turn them by
    // all the distance covered meanwhile.
    prevPosition = now;
    if (!ApplyWheel) {
        return;
    }
    // Distance over radius gives radians, and 57.29578 turns them into degrees: with a diameter of
    // 0.68, moving 0.34 forward rolls each wheel by about 57.3 degrees, and moving backward rolls
    // it the other way.
    const float degrees = localVector.z / (wheelDiameter * 0.5f) * 57.29578f;
    for (const auto& wheel : wheels) {
        if (Engine::Transform* w = wheel.Get()) {
            w->SetLocalRotation(w->localRotation() * Engine::Quaternion::AngleAxis(degrees, Engine::Vector3::right()));
        }
    }
}

void CharacterAnimOffsetScript::FixedUpdate() {
    if (!AlignToLevel) {
        return;
    }
    const Engine::Vector3 down = transform()->rotation() * Engine::Vector3{0, -1, 0};
    Engine::RayHit hit;
    if (!Engine::Physics::CastRay(transform()->position(), down, Engine::Physics::kUnlimited, ~0,
                                  Engine::TriggerFilter::Ignore, hit)) {
        return;
    }
    const Engine::Vector3 forward = transform()->rotation() * Engine::Vector3::forward();
    // Keeps the facing while the ground's normal becomes the up direction, so the model leans with
    // a slope.
    transform()->SetRotation(Engine::Quaternion::LookRotation(forward, hit.normal));
    Engine::Vector3 local = transform()->localPosition();
    // Holds the origin 0.2 above the hit point: a hit at 0.5 lowers the model by 0.3, one at 0.1
    // raises it by 0.1.
    local.y += 0.2f - hit.distance;
    transform()->SetLocalPosition(local);
}

void CharacterAnimOffsetScript::Restore() {
    if (ApplyOffset) {
        ApplyDifferences(OffsetBones[1], mDifList, mRotDifList);
    }
}

void CharacterAnimOffsetScript::LateUpdate() {
    // Reached when Awake had no base rig; one assigned since then is compared now, after which the
    // handle is dropped because the recorded differences are enough.
    if (!mInitDone) {
        Init();
        baseHierarchy.Reset(nullptr);
    }
    if (!mInitDone) {
        return;
    }
    Restore();
    const bool rotatable = TurretRotatable();
    if (rotatable && headBone) {
        // Must come after Restore and before the aim turn: it puts the turret back to its rest
        // rotation, so the turn below starts from there each frame instead of adding to the last
        // one. It applies to the user's side as well, which leaves just below.
        headBone->SetLocalRotation(originalRotHead);
    }
    if (IsUserSide()) {
        return;
    }
    // Runs once per change of shouldAim, in either direction, and restarts the blend; the light is
    // charged only when aiming begins.
    if (shouldAim != currentShouldAim) {
        elapsed = 0;
        currentShouldAim = shouldAim;
        if (shouldAim) {
            ChargeEffect();
        }
        if (WrestlerModel* model = modelScript.Get()) {
            model->ForceBackToIdle();
        }
    }
    elapsed += Engine::Time::deltaTime();
    float angle = endAngle();
    if (elapsed < TurretAimingSpeed) {
        // Halfway through, at 0.15 seconds, a target angle of 40 gives a turn of 20; once the time
        // is up the end angle is used directly.
        angle = Engine::Mathf::Lerp(startAngle(), endAngle(), elapsed / 0.3f);
    }
    if (Engine::Transform* bone = LerpingBone()) {
        // A turret turns about its local x axis, the body about its local y axis with the opposite
        // sign.
        const Engine::Vector3 turn = rotatable ? Engine::Vector3{angle, 0, 0} : Engine::Vector3{0, -angle, 0};
        bone->SetLocalEulerAngles(bone->localEulerAngles() + turn);
    }
    DebugTargetModelObject.Reset(nullptr);
}

void CharacterAnimOffsetScript::ChargeEffect() {
    // The light is made on the first charge and reused afterwards; the muzzle's position is read
    // only when it is made.
    if (!pointLight) {
        Engine::GameObject* holder = Engine::GameObject::Create("ChargeLight");
        const WrestlerModel* model = modelScript.Get();
        if (model && model->MuzzleBone) {
            holder->transform()->SetPosition(model->MuzzleBone->position());
        }
        auto* light = holder->AddComponent<Engine::Light>();
        light->type = Engine::LightType::Point;
        pointLight.Reset(light);
    }
    pointLight->intensity = 0;
    FadeLight(0, 50, 0.3f, true);
}

void CharacterAnimOffsetScript::FadeLight(float from, float to, float seconds, bool thenFinish) {
    Engine::TweenArgs args;
    args.from = from;
    args.to = to;
    args.time = seconds;
    // The tween calls back in later frames, so the callbacks hold a Ref and test it instead of
    // relying on a plain this pointer.
    args.onupdate = [self = Engine::Ref<CharacterAnimOffsetScript>(this)](float value) {
        if (self) {
            self->LerpLightIntensity(value);
        }
    };
    if (thenFinish) {
        args.oncomplete = [self = Engine::Ref<CharacterAnimOffsetScript>(this)]() {
            if (self) {
                self->FinishCharge();
            }
        };
    }
    Engine::Tween::ValueTo(gameObject(), args);
}

void CharacterAnimOffsetScript::FinishCharge() {
    if (!pointLight) {
        return;
    }
    // Starts from 50, the value the rise ended on, so the light does not jump; passing false ends
    // the chain here.
    FadeLight(50, 0, 0.5f, false);
}

void CharacterAnimOffsetScript::LerpLightIntensity(float value) {
    if (Engine::Light* light = pointLight.Get()) {
        light->intensity = value;
    }
}

Engine::Routine CharacterAnimOffsetScript::delayDisableLightCo() {
    // The component is used again after the wait, so it has to exist for that whole second.
    co_await Engine::WaitForSeconds{1.0f};
    LerpLightIntensity(0);
}
