// A team's status effects on the match HUD: a row of at most maxStatusIcons tiles; with more
// effects than tiles the last one shows how many effects it stands for.
#pragma once
#include "battle/ui/StatusEffectTiles.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine
class StatusEffectOwner;

class BattleHudStatusEffectView : public Engine::Behaviour {
public:
    int maxStatusIcons = 5;
    Engine::Ref<Engine::Transform> statusEffectGrid;
    Engine::Ref<Engine::GameObject> statusEffectPrefab;
    std::vector<Engine::Ref<StatusEffectTileScript>> statusEffectScripts;

    // Follows the owner's changes; a view that is gone is no longer called (the owner may outlive it).
    void Initialize(StatusEffectOwner* owner);
    void PopulateStatusEffects(StatusEffectOwner* owner, bool animate = true);

private:
    void OnAddOrRemove(StatusEffectOwner* owner) { PopulateStatusEffects(owner, true); }
};
