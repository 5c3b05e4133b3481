// The tile of one fight card in the events tab: the league's name, its countdown, whether it is
// new, joined or locked, and for a joined card the next match, its opponent and the tier's icon.
// A tap opens the card's hub while it is not joined, else the card's own play hub.
#pragma once
#include <functional>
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
class UITweenController;
namespace Engine {
class Image;
}

class FightCardSelectTile : public ModeSelectPVETile {
public:
    Engine::Ref<Engine::TextLabel> val_Name, val_Timer, val_Desc, val_NextMatch, val_NextOpponent, val_LockedReq;
    Engine::Ref<Engine::Image> img_TierIcon;
    Engine::Ref<Engine::GameObject> joinedObject, completeCheck, newStackObject, lockedGroup;
    Engine::Ref<UITweenController> endTween;
    // Told once when the card's time runs out on a shown tile; the owning list sets it.
    std::function<void(FightCardSelectTile&)> endCallback;
    std::shared_ptr<FightCard> currentFightCard;
    bool mIsEnded = false;

    // A tile made under parent, its button wired to OnClick.
    static FightCardSelectTile* Create(Engine::Transform* parent);
    void Populate(const std::shared_ptr<FightCard>& card);
    void Update() override;
    void OnClick();
    LeagueData* TileLeague() const override;
    bool IsBadged() const;

private:
    void UpdateTimerDisplay(bool initialising = false);
    void OnEnded();
};
