// The promote panel that slides in over the superstar hub: the shard bar, the promote button with
// its costs, the stars after promotion, the racer's moves and where to find more shards. Its
// button hands every promote cost to the purchase step, which offers what is short before the
// request goes; a granted promotion plays the hub's promote animation.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "gear/economy/ItemDataStrings.h"

namespace Engine {
class Image;
class TextLabel;
class Transform;
} // namespace Engine
class CharacterItem;
class GachaEventData;
class UIButtonArt;
class UIWidthFillBar;
class RosterSuperstarHubController;

class CharacterPromoteFlyout : public Engine::Behaviour {
public:
    // Seconds the animation waits after closing the panel before the hub refreshes.
    static constexpr float kCloseSeconds = 0.2f;
    // The move tooltips sit shrunk in the panel's moves row.
    static constexpr float kMoveTipScale = 0.25f;

    // Fills the panel for the racer; the hub calls it on every open and after a switch.
    void Populate(std::shared_ptr<CharacterItem> characterItem);
    void OnClickPromote();
    void OnClickDraft();
    void OnClickFindShard();
    void OnClickTrophy(int trophyIndex) { (void)trophyIndex; }
    // The hub's promote animation after a granted promotion.
    void PromoteAnimation();
    void PromoteCallback(bool success);

    // Builds the panel's parts under its own object.
    static void FillTemplate(CharacterPromoteFlyout& flyout);

    // Called with the rarity a promotion would bring; the hub points it at its star preview.
    std::function<void(int)> OnActionChangeRarity;
    std::shared_ptr<CharacterItem> currentCharacter;
    std::vector<ItemDataStrings> Costs;
    // The costs the button shows (the shards left out) and the stars after promotion.
    std::vector<ItemDataStrings> shownCosts;
    int starsShown = 0;
    float shardFill = 0;
    bool buttonEnabledLook = false;
    // The move tooltips built: ability ids, or the class gem's id.
    std::vector<std::string> moveTips;

    // The loot event that holds the racer's shards; none when no event does or its row is missing.
    const GachaEventData* loot_jump_event = nullptr;
    Engine::Ref<Engine::Image> shardArt;
    Engine::Ref<UIWidthFillBar> fillBar_Shards;
    Engine::Ref<UIButtonArt> PromoteButtonArt;
    // The stars are copies of the hidden RarityStar; the tooltips copies of MovesPrefab.
    Engine::Ref<Engine::GameObject> RarityStarsGrid, RarityStar, MovesPrefab;
    Engine::Ref<Engine::Transform> MovesGrid;
    Engine::Ref<Engine::TextLabel> val_TitleText, val_Shards, val_GoToGacha, val_NoGacha, val_ButtonName;
    Engine::Ref<Engine::GameObject> FX_PromoteBarReady, PromoteVFX, CannotPromoteRoot, MaxTierRoot, reqsGridObj,
        PromoteButton, shardCheckIcon, shardFindButtonObj;

private:
    RosterSuperstarHubController* Hub() const;
    void SendPromote();
    void PopulateMoves(const CharacterItem& character, bool canPromote);
    void PopulateShardSource(const CharacterItem& character, bool canPromote);
};
