// A reward tile of a simulation's results: the node its item tile goes under, its pre-reveal look
// played when it is made, its reveal when the results come to it, and the mark of the item the
// player is looking for.
#pragma once
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "ui/tweens/UITweenController.h"

namespace Engine {
class GameObject;
}

class SimRewardTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> rewardAttachNode, findItemHighlight;
    Engine::Ref<UITweenController> revealTween, preRevealTween;
    bool revealed = false;
};
