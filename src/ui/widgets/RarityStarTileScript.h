// The star images and tweens of a rarity display; the rarity and evolution presentations read the
// stars and play the tweens.
#pragma once
#include <memory>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/Graphic.h"
#include "ui/tweens/UITweenController.h"

class RarityStarTileScript : public Engine::Behaviour {
public:
    Engine::Ref<UITweenController> EvolveTween;
    Engine::Ref<UITweenController> GlowTween;
    Engine::Ref<UITweenController> PulseTween;
    Engine::Ref<UITweenController> AmbientTween;
    Engine::Ref<UITweenController> FadeOutTween;
    std::vector<Engine::Ref<Engine::Image>> mStars;
    std::vector<std::shared_ptr<Engine::Sprite>> StarSprites;

    Engine::Image* MainStar() const { return mStars.size() > 0 ? mStars[0].Get() : nullptr; }
    Engine::Image* EvoStar() const { return mStars.size() > 1 ? mStars[1].Get() : nullptr; }
    void Populate() {}
};
