// The simulation popup: the player picks how many games to simulate (1 to 100) for a quest or a
// fight card, a banner shows while they are simulated, and a results step reveals the earned
// reward tiles. A fight card's runs go to the card's own simulation request, priced as the server
// charges them (sim tickets a match, the tier's ticket past the free plays); a quest's popup names
// no quest, so nothing can simulate it and its simulate button stays off rather than show a
// banner that nothing would end.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "session/tiles/SimRewardTileScript.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/screens/UITabScreen.h"

namespace Engine {
class Button;
class GameObject;
class TextLabel;
} // namespace Engine
class BannerController;
class UITweenController;
class FightCard;
class RewardEntry;

// An ability with its chance, read from "<ability id>:<probability>".
class SimulationAbilityInfo {
public:
    static constexpr float kDefaultProbability = 20.0f;

    std::string abilityID;
    float probability = 0;

    // The probability is 20 without a second part or when it is no number.
    void Populate(const std::string& value);
    // Lower probabilities first.
    int CompareTo(const SimulationAbilityInfo& other) const;
};

class SimulationPopupScreen : public PopupContentScreen {
public:
    static constexpr const char* PREFAB_NAME = "UI_FrontEnd_Simulation_Popup";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/Simulation/Popup";
    static constexpr const char* infoFightCard = "infoFightCard";
    static constexpr float kRevealStep = 0.1f;

    int numGames = 1;
    int minGames = 1;
    int maxGames = 100;
    std::map<std::string, int> simCosts;
    // The fight card's id; empty for a quest.
    std::string currentFightCard;
    Engine::Ref<BannerController> banner;
    std::vector<std::shared_ptr<RewardEntry>> earnedRewardEntries;
    std::vector<Engine::Ref<SimRewardTileScript>> earnedItems;
    bool TEST_StartClaim = false;
    bool TEST_SimCallback = false;

    Engine::Ref<Engine::TextLabel> val_Title, val_Description, val_SimLabel, val_SimCost;
    // Where the results' reward tiles go.
    Engine::Ref<Engine::GameObject> rewardsGrid;
    Engine::Ref<Engine::Button> simButton, collectButton, plusButton, minusButton;
    Engine::Ref<Engine::GameObject> headerBlock, scrollerBlock, simButtonBlock, collectButtonBlock, bannerParent;
    // Played once the results are in, before the tiles are revealed.
    Engine::Ref<UITweenController> claimTween;
    // The results scroller's vertical position, 0 to 1.
    float scrollValue = 0;
    // The screen shows the banner of a running simulation.
    bool simulating = false;

    static void RaiseQuestSimulation();
    static void RaiseFightCardSimulation(const std::string& fightCardId);
    static void RegisterTemplate();

    Engine::Routine PushRoutine(InfoPtr info) override;
    void PostPush() override;
    void Update() override;

    void ChangeSimCount(int count);
    void OnClickPlus() { ChangeSimCount(numGames + 1); }
    void OnClickMinus() { ChangeSimCount(numGames - 1); }
    void OnClickSim();
    void SimCallback();
    // The current fight card the popup was opened for; none for a quest or a card no longer listed.
    std::shared_ptr<FightCard> Card() const;
    // The scroller's eased position at a share b of the reveal's length (0 to 2).
    static float EasedScroll(float b);

private:
    void ShowTitle();
    void StartClaim();
    // The card's runs on the server; their rewards come back for the results step.
    void SendSimulation();
    void OnSimulated(bool success);
    void SetBlocks(bool results);
    std::vector<std::shared_ptr<RewardEntry>> pendingRewards_;
    Engine::Routine ClaimRoutine();
    Engine::RoutineHandle claimCo_;
};

// The play hub's leaderboard tab, which has no content yet.
class PlayLeaderboardTabScreen : public UITabScreen {};
