// The tile of one fight card in the events tab: the league's name, its countdown and whether the
// player has joined. A tap opens the card's hub while it is not joined.
#pragma once
#include <memory>
#include <string>

#include "campaign/tiles/ModeSelectPVETile.h"
#include "engine/objects/Object.h"

namespace Engine {
class Button;
class GameObject;
class TextLabel;
class Transform;
} // namespace Engine
class FightCard;

class FightCardSelectTile : public ModeSelectPVETile {
public:
    Engine::Ref<Engine::TextLabel> val_Name, val_Timer, val_Desc;
    Engine::Ref<Engine::GameObject> joinedObject;
    std::shared_ptr<FightCard> currentFightCard;
    bool mIsEnded = false;

    // A tile made under parent, its button wired to OnClick.
    static FightCardSelectTile* Create(Engine::Transform* parent);
    void Populate(const std::shared_ptr<FightCard>& card);
    void Update() override;
    void OnClick();
    LeagueData* TileLeague() const override;

private:
    void UpdateTimerDisplay();
};
