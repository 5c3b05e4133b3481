// The popup "frontEnd_loot_info": what one quest can give (its one-time reward and everything its
// loot tables drop) and, with sim tickets, the quest simulated a chosen number of times by the
// server, its rewards shown one tile at a time with the rank XP last. For a whole fight-card
// event it shows each quest's one-time reward and the event's loot, and simulates the event
// through the fight card's own request.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/util/Math.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/widgets/UIButtonArtSpawner.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Slider;
class Sprite;
class TextLabel;
class Transform;
} // namespace Engine
class FightCard;
class QuestData;
class RewardEntry;
class RewardRangeEntry;
class SimRewardTileScript;

enum class LootInfoMode { SIM_NOT_AVAILABLE = 0, SIM_AVAILABLE = 1, SIM_RESULT = 2, SIM_COMPLETE = 3, LOOT = 4 };

class LootInfoController : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_loot_info";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/LootInfo";
    static constexpr const char* infoQuest = "quest";
    static constexpr const char* infoMode = "mode";
    static constexpr const char* infoDiff = "difficulty";
    static constexpr const char* infoItemHighlight = "itemToHighlight";
    static constexpr const char* infoFightCard = "fightCard";
    static constexpr const char* infoJoinWrestlers = "joinWrestlers";
    static constexpr const char* kHealthPack = "HealthPack";
    static constexpr const char* kSimTicket = "SimTicket";
    static constexpr int kMaxRuns = 20;
    static constexpr float initialPresentationWait = 1.0f;
    static constexpr float kTileStep = 0.2f;
    static constexpr float kRankUpWait = 0.2f;

    using Rewards = std::vector<std::shared_ptr<RewardEntry>>;
    using Ranges = std::vector<std::shared_ptr<RewardRangeEntry>>;

    // Queues the screen for a quest; the highlighted item is passed only when there is one.
    static void CreateLootInfoPopup(QuestData* quest, LootInfoMode mode, int difficulty,
                                    const std::optional<std::string>& highlightedItem);
    // Queues the screen for a whole fight-card event with the lineup's character ids.
    static void CreateLootInfoPopup(std::shared_ptr<FightCard> card, std::vector<std::string> lineup, LootInfoMode mode);
    static void RegisterTemplate();
    static const char* ModeName(LootInfoMode mode);

    // The whole run count of a slider value.
    static int RunCount(float value) { return static_cast<int>(value + 0.5f); }
    // The most runs on offer: one for a fight-card quest, else the tickets, no more than the plays
    // left of a limited quest, and never above kMaxRuns.
    static int SliderMaxFor(bool oneTime, bool limited, int remaining, int tickets);
    // The presentation order of a simulation's rewards: merged by item id (the first entry of an
    // id takes the later amounts), sorted, the rank XP last.
    static Ranges PresentationOrder(const Rewards& rewards);
    // What runs of the quest cost: one ticket a run, then each currency of its entry cost a run.
    static std::map<std::string, int> SimCosts(const QuestData* quest, int runs);
    // What runs of a whole event cost: a ticket per quest a run, the tier's entry fee for the runs
    // past the free plays left, and (with health on) the packs that heal the lineup to full. The
    // price shown and the charge both come from here.
    static std::map<std::string, int> EventSimCosts(const FightCard& card, int runs, bool healthOn);
    // Whether the health feature is on (health packs are priced and charged only then).
    static bool HealthOn();

    // --- state ------------------------------------------------------------------------------------------
    LootInfoMode Mode = LootInfoMode::LOOT;
    QuestData* Quest = nullptr;
    int Difficulty = 0;
    int selectedLevel = 0;
    int sliderMin = 0;
    int sliderMax = 0;
    bool bOneTime = false;
    // The whole event of fightCard is simulated (no quest).
    bool bSimEvent = false;
    std::shared_ptr<FightCard> fightCard;
    std::vector<std::string> joinWrestlers;
    bool bTriggerQuestUnlock = false;
    // A boss quest simulated with no quest after it in the match context: the fight card's
    // result would follow. Recorded only; nothing reads it when the screen closes.
    bool bTriggerFightCardResultScreen = false;
    // The player's rank when the simulation was sent; a rank-up since holds the presentation's end.
    int preSimPlayerLevel = 0;
    std::optional<std::string> highlightedItemID;
    Ranges rewardsLoot;
    Rewards simRewardResult;
    // The refresh date of a limited quest's used-up plays, as the progress gives it.
    std::string refreshDate;

    // --- view parts -------------------------------------------------------------------------------------
    // The quest view's header (its one-time reward), the event view's guaranteed rewards.
    Engine::Ref<Engine::GameObject> headerGroup, oneTimeNode, oneTimeCheck, guaranteedHeader, guaranteedGrid;
    Engine::Ref<Engine::GameObject> lootGrid, simGroup, notAvailableGroup, rewardsGroup, sliderGroup,
        prizeGrid, simAnimation, fightCardCurrencyGroup, healthPackCurrencyGroup;
    // Inactive templates: a loot tile and a prize tile, each with its tile script.
    Engine::Ref<Engine::GameObject> lootTileTemplate, prizeTileTemplate;
    // The quest's and the whole event's sim buttons; the price button is the shown one's.
    Engine::Ref<Engine::Button> unlockButton, getMoreButton, simAgainButton, finishedButton, simButton,
        eventSimButton, infoButton;
    Engine::Ref<UIButtonArtSpawner> simPriceButton, questPriceButton, eventPriceButton;
    Engine::Ref<Engine::TextLabel> ticketsText, headerText, sliderMinText, sliderMaxText, sliderValueText,
        priceText, eventPriceText, unlockPriceText, rewardsTitle;
    Engine::Ref<Engine::Slider> slider;
    // The prize grid's scroll view: the grid is its content, the grid's parent its window.
    Engine::Ref<Engine::ScrollRect> prizeScrollView;
    std::shared_ptr<Engine::Sprite> simTicketSprite, healthPackSprite;
    // Where the help tip opens, and how.
    Engine::Ref<Engine::GameObject> toolTipAnchor;
    UIToolTipController::ConfigPtr toolTipConfig;
    // Lit in the ready colour while the slider is offered, else the not-ready colour.
    std::vector<Engine::Ref<Engine::Image>> pipingImages;
    Engine::Color pipingReadyColor = Engine::Color(0.3f, 0.85f, 0.45f);
    Engine::Color pipingNotReadyColor = Engine::Color(0.35f, 0.35f, 0.4f);

    // The text of a range's count: "x<min> - x<max>" with the small raised x.
    static std::string RangeCountText(int min, int max);

    Engine::Routine PushRoutine(InfoPtr info) override;
    void OnFocus() override;
    void OnDestroy() override;

    void UpdateSimState();
    void OnPressSim();
    void OnPressSliderPlus();
    void OnPressSliderMinus();
    void OnSliderValueChanged(float value);
    // A press or release on the slider changes nothing by itself.
    void OnPointerDownSlider() {}
    void OnPointerUpSlider() {}
    void OnPressGetMore();
    void OnPressSimAgain();
    void OnPressUnlock();
    // The help tip of the quest's or the whole event's simulation.
    void OnPressInfo();

    // The completions a simulation's reply reaches through the bus's simulation event.
    void SimMatch_CompleteCallback(const Rewards& rewards);
    void SimMatchWithReplayLimit_CompleteCallback(const Rewards& rewards);
    // Waits on the bus's simulation event for the rewards of the request about to go.
    void ListenForRewards(bool limited);
    // The request's own reply: one that came without the rewards event ends the wait.
    void OnSimulationReplied(bool success, int runs);
    // The listener waiting for the running simulation's rewards, if any.
    bool IsWaitingForRewards() const { return simListener_ != 0; }

private:
    void ShowOneTimeRewards();
    void ShowLoot();
    // The price button: one price, sprite and currency row per cost of the runs chosen.
    void UpdateSimMultiCurrencyButton();
    void SendSimulation(int runs);
    // The whole event: each quest's one-time reward, the costs covered (and the lineup healed
    // first when it needs packs), then the fight card's simulate request.
    void ShowEventRewards();
    // The card's one-time reward for a quest of its league (none past the tier's reward rows).
    Rewards CardOneTimeRewards(const QuestData* quest) const;
    void SimulateEvent();
    void SendEventSimulation(int runs);
    void OnEventSimulated(bool success, int runs);
    std::map<std::string, int> CurrentCosts() const;
    void StopListening();
    // A tile of a range under parent from the template, highlighted when it is the item the
    // player looks for; its tile script when the template has one.
    SimRewardTileScript* CreateRewardTile(Engine::Transform* parent, const RewardRangeEntry& range,
                                          Engine::GameObject* tileTemplate);
    Engine::Routine PresentRewards(Rewards rewards);
    Engine::Routine RefreshCountdown();

    Engine::SubscriptionToken simListener_ = 0;
    // The event's lineup was healed for the simulation under way.
    bool eventHealed_ = false;
    // An event simulation is being paid for, healed for or answered.
    bool eventBusy_ = false;
    Engine::RoutineHandle presentation_;
    Engine::RoutineHandle countdown_;
};
