// Bone adjustments a character model carries, applied every frame after animation: single bones
// scaled (BoneScaleController) and the pelvis lowered (TempCharOffset).
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

namespace Engine {
class Transform;
}

class BoneScaleController : public Engine::Behaviour {
public:
    struct BoneList {
        std::string BoneName;
        float Value = 1;
    };
    std::vector<BoneList> BoneList;
    // The bones found when the component was made, each with its row's value; a row whose bone
    // this object and its descendants lack is left out.
    std::vector<std::pair<Engine::Ref<Engine::Transform>, float>> BoneListArray;

    void Awake() override;
    void LateUpdate() override;
};

class TempCharOffset : public Engine::Behaviour {
public:
    static constexpr Engine::Vector3 kOffset{0, -0.2f, -0.05f};

    bool onoff = true;
    Engine::Ref<Engine::Transform> pelvis;

    // Adds the offset to the pose the animation gave the pelvis; a pose the animation did not set
    // again since (the offset one still in place) is offset from the pose before, so the offset
    // never adds up.
    void LateUpdate() override;

private:
    bool written_ = false;
    Engine::Vector3 base_{};
    Engine::Vector3 last_{};
};
