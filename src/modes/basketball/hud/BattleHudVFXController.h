// The match HUD's flights: a small effect flies from a point (a gem, a tile, a counter) to a HUD
// target, calls back when it lands, and is counted while in the air so that the match can wait
// until every flight has landed (isFlyDone). Each change of the count is a journey line
// "basketball fly <n>".
#pragma once
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include <functional>
#include <vector>

#include "engine/components/Camera.h"

#include "core/Singleton.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"
#include "collapse/board/tables/GemType.h"
#include "ui/widgets/FlyFXTargetData.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine
class PlayerState;
enum class GemType;

class BattleHudVFXController : public OrvCore::Singleton<BattleHudVFXController> {
public:
    enum class Ease { Linear, InOutQuad };

    Engine::Ref<Engine::GameObject> FlyFxPrefab;
    float FlyTime = 0.5f;
    float FlyStartDelay = 0.5f;
    Ease FlyInterpolation = Ease::Linear;

    // False when there is no template or no target (nothing counted); else the flight starts.
    bool GenericFlyFX(PlayerState* player, Engine::Vector3 startPosition, Engine::Transform* target, GemType tint,
                      FlyFXDoneCallback callback, const OnFlyFXDoneCallbackData* callbackData,
                      const Engine::GameObject* effectTemplate = nullptr);
    // A flight without an object: it calls back FlyTime later.
    void FlyWithoutObject(FlyFXDoneCallback callback, const OnFlyFXDoneCallbackData* callbackData);
    bool isFlyDone() const { return mFlyCounter < 1; }
    int FlyCount() const { return mFlyCounter; }
    // The point a flight aims at: the centre of a rectangle, else the transform's position.
    static Engine::Vector3 TargetPosition(const Engine::Transform* target);
    // The flight's middle point: halfway, its x a quarter of the way from the start.
    // The point as the flight's camera shows it: carried from the target's camera to the flying
    // object's through the screen when the two differ.
    Engine::Vector3 CarryToFlyCamera(Engine::Vector3 point, const Engine::Transform* target,
                                     const Engine::GameObject* fly);
    // Every camera of the scene, gathered on the first flight that needs them.
    std::vector<Engine::Ref<Engine::Camera>> activeCameras;
    static Engine::Vector3 MiddlePoint(Engine::Vector3 start, Engine::Vector3 end);
    bool disableFX() const { return false; }
    // The ability's mark on a collapse-board gem: a pre-glow (in the new type's colour with
    // overrideColor, else white), with overrideColor the new type's picture, and a short shake.
    void AbilityGemTreatment(Engine::GameObject* gem, bool overrideColor, GXProto::GemType gemType);
    static constexpr float kShakeAmount = 1.3f;
    static constexpr float kShakeSeconds = 0.25f;

private:
    Engine::Routine Flight(Engine::Ref<Engine::GameObject> fly, Engine::Vector3 start, Engine::Ref<Engine::Transform> target,
                           FlyFXDoneCallback callback, OnFlyFXDoneCallbackData data);
    void Count(int delta);
    Engine::Routine ShakeScale(Engine::Ref<Engine::GameObject> target);
    int mFlyCounter = 0;
};
