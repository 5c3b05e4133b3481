// One reward shown as a token: its icon fitted into the icon box, "+ N", and a collected mark
// with its collect animation.
#pragma once
#include <any>
#include <memory>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Math.h"
#include "ui/tweens/UITweenController.h"

class RewardEntry;
namespace Engine {
class Texture;
}

class AwardTokenTile : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> TileBackground;
    Engine::Ref<Engine::Image> AwardIcon;
    Engine::Ref<Engine::Image> CollectedIcon;
    Engine::Ref<Engine::TextLabel> AmountText;
    Engine::Ref<Engine::TextLabel> TPValueText;
    Engine::Ref<UITweenController> CollectTween;
    bool mIsCollected = false;
    // The league whose token this is, for the journey line; empty for none.
    std::string leagueID;
    // The amount of the reward shown.
    int amount = 0;

    void Populate(const std::shared_ptr<RewardEntry>& reward);
    void SetCollected(bool isCollected);
    void Collect();
    void SetTint(Engine::Color color);
    // Fits the loaded sprite into the icon box of the given size (an Engine::Vector2 in param):
    // its long side takes the box's full length.
    void LoadMapRewardSpriteCallback(const std::string& textureName,
                                     const std::shared_ptr<Engine::Texture>& texture, const std::any& param);
};
