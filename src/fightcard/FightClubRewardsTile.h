// One match of a fight card's reward column: its number, name and reward, and its state (locked,
// the next match, collected) as a cover, a check mark and a two-part progress fill. The rewards
// popup decides each tile's state once and animates the joined card's progress along the column.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"
#include "fightcard/FightCardTables.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class ScrollRect;
class TextLabel;
class Transform;
} // namespace Engine
class ItemTileScript;
class UITweenController;

class FightClubRewardsTileScript : public Engine::Behaviour {
public:
    enum class State : std::int32_t { Unset = 0, Locked = 1, NextMatch = 2, Collected = 3 };

    int index = 0;
    bool isFightCardJoined = false;
    float tweenDuration = 0.4f;
    Engine::Ref<Engine::TextLabel> matchTitleText, matchTitleText2, matchNameText;
    Engine::Ref<Engine::GameObject> lockedCover, mysteryCover, completedCover, completedX, checkMark;
    // The item's alpha; its item tile is made under the spawn point at each fill.
    Engine::Ref<Engine::CanvasGroup> itemGroup;
    Engine::Ref<Engine::Transform> itemSpawnPoint;
    Engine::Ref<ItemTileScript> itemTile;
    Engine::Ref<Engine::Image> lineFill, hexFill;
    // Tinted with the card's accent at each fill.
    std::vector<Engine::Ref<Engine::Image>> tintImages;
    Engine::Ref<UITweenController> revealTween, completeTween;
    // Times the reveal and the complete tween were played.
    int revealPlays = 0, completePlays = 0;

    static FightClubRewardsTileScript* Create(Engine::Transform* parent, Engine::Vector2 at);

    void Populate(int aIndex, const FightCardTierData::RewardItem* data, Engine::Color colorizeColor, bool isJoined,
                  const std::string& nodeName);
    State state() const { return state_; }
    void SetState(State value) {
        if (value != state_) {
            state_ = value;
        }
    }
    void SetVisualState(State mState);
    void SetProgressFill(float pct);
    float progressFill() const { return fill_; }
    Engine::Routine FillSequence(float dur, float maxFill);
    void ChangeTier(bool currentTier, bool firstTile);
    void PlayReveal();
    void PlayComplete();

    // The state a tile first gets: locked without progress or above the player's tier, the next
    // match of a joined card, collected below it, locked otherwise.
    static State InitialState(int unlockedIndex, int playerTier, int rowTier, int aIndex, bool joined);

    // A match column's view is as tall as its tiles, up to maxHeight (the rest scrolls).
    static void FitViewToColumn(Engine::ScrollRect* view, Engine::Transform* column, float maxHeight);

private:
    State state_ = State::Unset;
    float fill_ = 0.0f;
};
