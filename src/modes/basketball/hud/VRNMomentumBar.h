// The user's momentum from -1 (all with the opponent) to +1, with one tile per momentum
// milestone ability at the momentum that unlocks it; a tile lights while the momentum is at or
// above its threshold.
#pragma once
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "ui/widgets/ProgressBarTile.h"

namespace Engine {
class GameObject;
class Image;
class Transform;
} // namespace Engine
class MomentumMilestoneAbilityState;

class VRNMomentumMilestoneTile : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> img_EffectIcon;
    Engine::Ref<Engine::Image> img_BackgroundFill;
    MomentumMilestoneAbilityState* milestoneAbility = nullptr;
    // The threshold (the ability's percentNeeded, kept for a tile whose ability is gone).
    float percentNeeded = 0;

    void Initialize(MomentumMilestoneAbilityState* ability);
    void UpdateDisplay(float momentum);
    bool IsLit() const;
    // Explains the milestone's ability in the HUD's bubble (nothing to activate).
    void OnClick();
    // The ability's text for the bubble: without the battle-phase timing, for no ability state.
    std::string Description() const;
    void ShowUseEffect() {}
};

class VRNMomentumBar : public ProgressBarTile {
public:
    Engine::Ref<Engine::GameObject> MilestoneTilePrefab;
    Engine::Ref<Engine::Transform> MilestoneTilesRoot;
    std::vector<Engine::Ref<VRNMomentumMilestoneTile>> MilestoneTiles;

    // One tile per milestone, placed at its threshold on the bar's range as it is now. A
    // threshold outside the range is a data fault: the tile sits at the nearer end.
    void Initialize(const std::vector<MomentumMilestoneAbilityState*>& milestones);
    void UpdateDisplay(float momentum) override;
    VRNMomentumMilestoneTile* GetMilestoneTile(const MomentumMilestoneAbilityState* ability) const;
};
