// The court's cameras besides the set-up ones: the game camera's mix and its pan towards the
// attacked hoop, the one-on-one framing of the ball holder, its defender and the hoop, and the
// pass cameras behind the thrower and the catcher.
#include <algorithm>
#include <cmath>
#include <string>

#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "battle/BattleSceneRegistry.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "engine/components/Tween.h"
#include "engine/components/VirtualCamera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/util/Enum.h"

namespace {

void Activate(Engine::Component* component, bool on) {
    if (component) {
        component->gameObject()->SetActive(on);
    }
}

// A null model, or one without a player, counts as side 0, the same value as the user's side.
int SideOf(const CharacterModelScript* model) { return model && model->Player ? model->Player->GetPlayerIndex() : 0; }

std::string SubZoneName(const CharacterModelScript* model) {
    return model ? Engine::EnumToString(model->subZone) : std::string();
}

// The model must not be null; only the pelvis may be unset, and then the model's own position
// stands in.
Engine::Vector3 PelvisOf(const CharacterModelScript* model) {
    return model->Pelvis ? model->Pelvis->position() : model->transform()->position();
}

} // namespace

void BattleWorldController::SetActive(Engine::Component* component, bool on) { Activate(component, on); }

// Mirrors the view through a negative x scale on the parent of the first set-up camera. Without a
// camera or a parent nothing changes.
void BattleWorldController::FlipGameCam(int side) {
    if (SetupGameCameras.empty() || !SetupGameCameras.front()) {
        return;
    }
    if (Engine::Transform* parent = SetupGameCameras.front()->transform()->parent()) {
        parent->SetLocalScale({side == 0 ? 1.0f : -1.0f, 1, 1});
    }
}

void BattleWorldController::NavigationCameraPan(int offense) {
    if (!VirtualGameCamera) {
        return;
    }
    // The user attacks the right-hand hoop: the left view fades out and the right one in.
    const float toLeft = float(offense);
    // The two weights are complements, so offense has to be 0 or 1: 0 gives left 0 and right 1.
    const float toRight = float(1 - offense);
    StartRoutine([this, toLeft, toRight]() -> Engine::Routine {
        // Both weights start at 0.1 whatever the mix was before. For offense 0, halfway through at
        // 0.9 s the easing gives 0.5, so left is 0.05 and right 0.55.
        const float from = 0.1f;
        for (float t = 0; t < 1.8f; t += Engine::Time::deltaTime()) {
            const float k = Engine::Easing::Evaluate(Engine::EaseType::easeInOutQuad, t / 1.8f);
            MixCamL(from + (toLeft - from) * k);
            MixCamR(from + (toRight - from) * k);
            co_await Engine::NextFrame{};
        }
        // The loop stops before the easing reaches 1, so the exact end weights are set here.
        MixCamL(toLeft);
        MixCamR(toRight);
    });
}

void BattleWorldController::Enable1on1Camera(bool on) { Activate(Virtual1on1CameraParent.Get(), on); }

void BattleWorldController::Flip1on1CamForOffenseSide(int offense) {
    if (Engine::Transform* rig = Virtual1on1CameraParent.Get()) {
        const Engine::Vector3 scale = rig->localScale();
        rig->SetLocalScale({offense == 0 ? 1.0f : -1.0f, scale.y, scale.z});
    }
}

// The result is weighed against the 2 of the ball holder and the 1 of the defender in the target
// group, so a larger value draws the framing towards the hoop. Zones outside the three named cases
// fall back to looking for "Center" in the sub-zone's name.
float BattleWorldController::HoopFramingWeight(BasketballZoneEnum zone, BasketballSubZoneEnum subZone, bool narrower) {
    switch (zone) {
    case BasketballZoneEnum::Interior:
        return narrower ? 1.2f : 1.6f;
    case BasketballZoneEnum::MidRange:
        return 0.7f;
    case BasketballZoneEnum::Perimeter:
        return subZone == BasketballSubZoneEnum::CenterPerim ? 0.4f : 0.6f;
    default:
        return Engine::EnumToString(subZone).find("Center") != std::string::npos ? 0.4f : 0.6f;
    }
}

void BattleWorldController::BindActorsTo1on1TargetGroup(CharacterModelScript* offense, CharacterModelScript* defense) {
    // Without both players the previous framing stays untouched.
    if (!offense || !defense) {
        return;
    }
    if (Virtual1on1CamScript* cam = virtual1on1CamScript.Get()) {
        cam->SetCharactersTo1v1Script(offense, defense);
    }
    if (Engine::Transform* rig = Virtual1on1CameraParent.Get()) {
        // The rig has to stand between the two players before Set1v1Camera runs, because that
        // method aims it at the hoop from where it stands.
        rig->SetPosition((PelvisOf(offense) + PelvisOf(defense)) * 0.5f);
    }
    // The hoop the defender's side defends is the one under attack.
    const auto hoop = hoops.find(SideOf(defense));
    Engine::Transform* hoopParent =
        hoop != hoops.end() && hoop->second ? hoop->second->transform()->parent() : nullptr;
    if (!hoopParent && hoop != hoops.end() && hoop->second) {
        hoopParent = hoop->second->transform();
    }
    if (Engine::TargetGroup* group = Virtual1on1TargetGroup.Get()) {
        // Cleared first, or the members of earlier pairings would still pull on the framing.
        group->members.clear();
        group->AddMember(offense->Pelvis ? offense->Pelvis.Get() : offense->transform(), 2, 1);
        group->AddMember(defense->Pelvis ? defense->Pelvis.Get() : defense->transform(), 1, 0);
        if (hoopParent) {
            group->AddMember(hoopParent, HoopFramingWeight(offense->parentZone, offense->subZone, narrowerCam), 0);
        }
    }
    if (hoopParent) {
        Set1v1Camera(hoopParent, offense);
    }
    // Both framed players take the side's rim light once the framing has settled.
    const bool offenseTurn = SideOf(offense) == 0;
    StartRoutine(offense->DelayedInitialRimLightSetup(0.05f, offenseTurn));
    StartRoutine(defense->DelayedInitialRimLightSetup(0.05f, offenseTurn));
    currentFocusActor = Engine::Ref<Engine::Transform>(offense->transform());
}

void BattleWorldController::BindActorsTo1on1TargetGroup(const PlayerState* player) {
    const IBattleGame* game = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance()->BattleGame() : nullptr;
    BattleCharacterController* models =
        BattleCharacterController::HasInstance() ? BattleCharacterController::Instance() : nullptr;
    if (!player || !game || !models) {
        return;
    }
    const PlayerState* target = game->GetCurrentTarget(player);
    // A player without a current target yields a null defender, and the other overload then
    // returns without changing the framing.
    BindActorsTo1on1TargetGroup(models->GetCharacterModel(player), target ? models->GetCharacterModel(target) : nullptr);
}

float BattleWorldController::GetAngleFromHoop(const Engine::Transform* hoop, const Engine::Transform* model) const {
    if (!hoop || !model) {
        return 0;
    }
    // The angle is measured at the hoop, between the court's own position and the model; 0 means
    // straight in front. With the hoop at (10, 0, 0), the court at the origin and the model at (5,
    // 0, 5) it is 45 degrees.
    return Engine::Vector3::Angle(hoop->position() - transform()->position(), hoop->position() - model->position());
}

void BattleWorldController::AdjustScreenOffsetY(float y) {
    if (Virtual1on1Camera) {
        oneOnOneScreenY = y;
    }
}

// Starts from a rig that faces the hoop, then adjusts yaw, mirroring and camera distance by the
// shooter's angle: up to 15 degrees, up to 65, and beyond. At 40 degrees in a "Right" sub-zone the
// user's yaw drops by 20 and x is mirrored; for the opponent yaw gains 70, z is mirrored and the
// sum is negated at the end.
void BattleWorldController::Set1v1Camera(Engine::Transform* hoop, CharacterModelScript* offense) {
    Engine::Transform* rig = Virtual1on1CameraParent.Get();
    Engine::Transform* camera = Virtual1on1Camera ? Virtual1on1Camera->transform() : nullptr;
    if (!rig || !hoop || !offense) {
        return;
    }
    const float a = GetAngleFromHoop(hoop, offense->transform());
    const bool user = SideOf(offense) == 0;
    const bool big = offense->sizeScale >= 1.02f;
    const std::string subZone = SubZoneName(offense);
    // Facing the hoop, upright, unflipped in depth.
    const Engine::Vector3 toHoop = hoop->position() - rig->position();
    // A rig standing exactly on the hoop has no direction to look along, so it keeps its rotation.
    if (toHoop.sqrMagnitude() > 0) {
        rig->SetRotation(Engine::Quaternion::LookRotation(toHoop));
    }
    // Read after the rig has been turned, so the offsets below start from the hoop's direction and
    // do not add up from call to call.
    float yaw = rig->localEulerAngles().y;
    Engine::Vector3 scale = rig->localScale();
    scale.z = 1;
    float distance = virtual1on1CamDistance;
    oneOnOneScreenY = narrowerCam ? 0.65f : 0.5f;
    if (big || narrowerCam) {
        distance = virtual1on1CamDistance - 0.4f;
    }
    if (a <= 15) {
        yaw += -20;
        if (!user) {
            scale.z = -1;
        }
        if (!narrowerCam) {
            distance += -0.5f;
        }
    } else if (a <= 65) {
        distance += -0.3f;
        if (subZone.find("Right") != std::string::npos) {
            scale.x = -1;
            if (user) {
                yaw += -20;
            } else {
                yaw += 70;
                scale.z = -1;
            }
        } else if (subZone.find("Left") != std::string::npos) {
            yaw += -30;
            if (!user) {
                yaw += -90;
                scale.z = -1;
            }
        }
    } else {
        // The wide screen's distance is assigned afresh, which drops the 0.4 already taken off for
        // a big player. On a narrow screen the cuts add up to 0.4 + 0.2 = 0.6.
        distance = narrowerCam ? distance - 0.2f : virtual1on1CamDistance - 0.5f;
        yaw += offense->parentZone == BasketballZoneEnum::Interior ? -45 : -20;
    }
    // Negated after all offsets are in, so the opponent's view mirrors the complete angle.
    if (!user) {
        yaw = -yaw;
    }
    rig->SetLocalEulerAngles({0, yaw, 0});
    rig->SetLocalScale(scale);
    if (camera) {
        Engine::Vector3 local = camera->localPosition();
        local.x = distance;
        camera->SetLocalPosition(local);
    }
    // Set last, so a big shooter's value replaces the one chosen above.
    if (big) {
        oneOnOneScreenY = narrowerCam ? 0.68f : 0.65f;
    }
}

namespace {

void PlacePassCamera(Engine::VirtualCamera* camera, Engine::TargetGroup* group, const CharacterModelScript* model,
                     Engine::Vector3 local, bool on) {
    if (!camera) {
        return;
    }
    // The camera is placed and given its target before it is switched on. Switching off leaves
    // both as they were, and switching on without a model shows the last placement.
    if (on && model) {
        camera->transform()->SetPosition(model->transform()->TransformPoint(local));
        if (group) {
            group->members.clear();
            group->AddMember(model->Pelvis ? model->Pelvis.Get() : model->transform(), 1, 1);
        }
    }
    camera->gameObject()->SetActive(on);
}

} // namespace

void BattleWorldController::EnableThrowerCamera(CharacterModelScript* thrower, bool leftCatch, bool on) {
    PlacePassCamera(VirtualCamThrower.Get(), VirtualCamThrowerTG.Get(), thrower,
                    {leftCatch ? OffsetSideTr : -OffsetSideTr, OffsetUpTr, OffsetBackTr}, on);
}

void BattleWorldController::EnableCatcherCamera(CharacterModelScript* catcher, bool leftCatch, bool on) {
    // The sideways sign is the reverse of the thrower camera's for the same catch.
    PlacePassCamera(VirtualCamCatcher.Get(), VirtualCamCatcherTG.Get(), catcher,
                    {leftCatch ? -OffsetSideCt : OffsetSideCt, OffsetUpCt, OffsetBackCt}, on);
}
