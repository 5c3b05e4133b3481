// The screen before joining a Fight Card: the card's remaining time, one tile per reward tier
// (the card's own highlighted), the chase prize of that tier, the lineup that will enter, and the
// buttons to make or edit that lineup, to view every reward and to join. The join spends nothing
// on the client: the server takes the free play or the ticket.
#pragma once
#include "fightcard/FightClubRewardsTile.h"
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/AnimationCurve.h"
#include "engine/util/JsonFwd.h"
#include "engine/util/Math.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/screens/UIScreen.h"

namespace Engine {
class Image;
class Button;
class GameObject;
class ScrollRect;
class TextLabel;
class Transform;
} // namespace Engine
class UIButtonArt;
class UITweenController;
class CharacterItem;
class FightCard;
class FightCardTierData;
class RewardEntry;

// One tier of the hub's list: its icon, name and highest talent, selected or not; its button picks
// the tier.
class FightCardTierTile : public Engine::Behaviour {
public:
    const FightCardTierData* Data = nullptr;
    Engine::Ref<Engine::Image> tierIcon;
    Engine::Ref<Engine::TextLabel> val_Name, val_MaxTalent, lbl_MaxTalent;
    Engine::Ref<Engine::GameObject> selectedBG, unselectedBG, checkMark;
    std::function<void(FightCardTierTile&)> OnSelected;

    void Populate(const FightCardTierData* tierData);
    void SetSelected(bool isSelected);
    void OnClickTier();
};

// One match node of the rewards browser: the match's name and an item tile per reward; a cleared
// node marks each item with its check and plays its cleared look, then its current one.
class FightCardRewardsTile : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> val_NodeName;
    Engine::Ref<Engine::Transform> itemGrid;
    Engine::Ref<UITweenController> clearedTween, currentTween;
    std::vector<Engine::Ref<ItemTileScript>> items;

    // isCurrent is not read: the node looks the same whether or not it is the next match.
    void Populate(const std::string& nodeName, const std::vector<std::shared_ptr<RewardEntry>>& rewardEntries,
                  bool isCurrent, bool isCleared);
};

// The hub's small lineup tile: the character's portrait and rating on its class colour, or an
// empty grey slot.
class FightCardCharcaterTile : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> val_Rating;
    Engine::Ref<Engine::GameObject> portrait, ratingGroup;
    // The portrait's picture, loaded on demand, and the tile's class-colour tint.
    Engine::Ref<Engine::Image> portraitImage, tint;
    // Shown while the character has a limited-time boost of its own in the current mode.
    Engine::Ref<Engine::GameObject> boostBadge;

    // A tile made under parent, empty until populated.
    static FightCardCharcaterTile* Create(Engine::Transform* parent, Engine::Vector2 at);
    void Populate(const std::shared_ptr<CharacterItem>& charcacterItem);
};

class FightCardHubScreen : public UIScreen {
public:
    // The lineup screen keeps "frontEnd_fight_card_hub"; this screen answers to its own name.
    static constexpr const char* PREFAB_NAME = "frontEnd_fight_card_prejoin_hub";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/FightCard/PreJoinHub";
    static constexpr const char* infoFightCard = "infoFightCard";

    Engine::Ref<Engine::TextLabel> val_Timer, val_ChasePrize, val_Feedback;
    Engine::Ref<Engine::Transform> tierGrid, characterGrid;
    Engine::Ref<Engine::Button> createTeamButton, editTeamButton, simButton, joinButton, viewAllButton;
    Engine::Ref<UIButtonArt> joinButtonArt;
    std::shared_ptr<FightCard> currentFightCard;
    std::vector<Engine::Ref<FightCardTierTile>> tierTiles;

    static void RaiseFightCardHub(const std::shared_ptr<FightCard>& fightCard);
    static void RegisterTemplate();

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    void PostPush() override;
    void OnFocus() override;
    // The league's name as the title, the card's currency bars and its hub picture behind.
    void SetTitleAndBackground();
    void Populate();
    int SelectedTier() const;
    void SetSelectedTier(int tier);
    void OnTierTileSelected(FightCardTierTile& selectedTile);
    void OnClickViewAll();
    void OnClickTeam();
    void OnClickJoin();
    // The card's simulation popup.
    void OnClickSim();
    // The join reply, decided on its own success flag and error code.
    void JoinCallback(bool success, const Engine::Json::Object* dict);

private:
    void PopulateCurrentFightCardLoadout();
    Engine::Routine Timer();
    Engine::RoutineHandle timerCo_;
    // The formation whose general team is being saved as the card's own (one save at a time).
    std::string savingFormation_;
};

// Every reward of a card, one tier at a time: a node per match, the last at the top; the arrows
// step through the tiers while the card is not joined.
class FightCardRewardsScreen : public PopupContentScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_fight_card_rewards";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/FightCard/RewardsBrowser";
    static constexpr const char* kCurrentFightCard = "currentFightCard";

    std::shared_ptr<FightCard> card;
    int selectedTierIndex = -1;
    int currentTierIndex = -1;
    bool isSwitching = false;
    // Where each fill's scroll starts and how it eases to the top of the column.
    float autoScrollStart = 0.0f;
    Engine::AnimationCurve autoScrollCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::Ref<Engine::TextLabel> val_TierName, val_TalentRange;
    // The match node's template, kept hidden outside the grid.
    Engine::Ref<FightCardRewardsTile> nodePrefab;
    Engine::Ref<Engine::Transform> nodeGrid;
    Engine::Ref<Engine::ScrollRect> nodeScroll;
    Engine::Ref<Engine::GameObject> tierBG, currentTierBG;
    Engine::Ref<Engine::Button> nextButton, prevButton, infoButton;
    // The card's event logo (the lineup's rewards only).
    Engine::Ref<Engine::Image> logoImage;
    Engine::Ref<UITweenController> switchStartTween, switchFinishTween;

    static void RaiseFightCardRewards(const std::shared_ptr<FightCard>& fightCard);
    // The lineup's popup: the card under "currentFightCard", optionally the tier to preview and
    // the match to scroll to (which also stops the progress animation).
    static void Show(const std::shared_ptr<FightCard>& fightCard, int tierPreview = 0, int questIndexPreview = -1);
    // Shows a joined card's rewards once the screens have settled.
    static void WaitAndShow(const std::shared_ptr<FightCard>& fightCard);
    static void RegisterTemplate();

    // ---- the lineup's popup: match tiles, their states, paging and the progress animation ------
    static constexpr const char* kTierPreview = "tierPreview";
    static constexpr const char* kQuestIndexPreview = "questIndexPreview";
    static constexpr const char* kFullScreenCloseButton = "fullScreenCloseButton";
    static constexpr const char* kLogo = "logo";
    // The tallest the match column's view grows to.
    static constexpr float kPrizeListMaxHeight = 610.0f;
    bool popupMode = false;
    bool fullScreenCloseButton = false;
    // The card's colours: the background groups (the first darkened), the accent groups (the
    // first brightened).
    std::vector<Engine::Ref<Engine::Image>> backgroundImages1, backgroundImages2, accentImages1, accentImages2;
    // Close buttons over the whole screen, shown in place of the paging and info buttons.
    std::vector<Engine::Ref<Engine::GameObject>> fullScreenCloseButtons;
    // The card's background art, tiled round the popup.
    Engine::Ref<Engine::Image> tilingBorder;
    std::vector<Engine::Ref<FightClubRewardsTileScript>> mTiles;
    std::vector<Engine::Ref<FightClubRewardsTileScript>> mActiveTiles;
    int mRewardCurrentUnlockedIndex = -1;
    int mCurrentTier = 1;
    int mCurrentRewardsDataIndex = 0;
    int mFocusIndex = -1;
    bool bRewardPreview = false;
    void PopulateTiles(int rowIndex);
    // Where the focus scroll ends (normalised) and how long it takes, for a match of a column.
    struct FocusScroll {
        float endPos = 0;
        float duration = 0;
    };
    static FocusScroll FocusScrollFor(int index, int tileCount);
    // The fill a tile of the progress animation runs to: the next match's quarter at the top
    // unless every match was won.
    static float AnimationFill(int i, int unlockedIndex, int animatedCount, float nextFill = 0.25f);
    // The progress animation of a match column (the results popup runs it too, with its own
    // partial fill): the animated tiles from the bottom up, the list following once they pass
    // the viewport. Extra routines run on owner.
    static Engine::Routine AnimateProgress(Engine::Ref<Engine::Behaviour> owner,
                                           std::vector<Engine::Ref<FightClubRewardsTileScript>> active,
                                           std::size_t tileCount, Engine::Ref<Engine::ScrollRect> scroll,
                                           int unlockedIndex, float nextFill);
    // Fills a match column from a tier row, the last match at the top (the rewards popup and the
    // results popup share it): tiles reused or created under grid, each shown with its match's
    // first reward, the card's accent and the quest's name; a tile still unset takes
    // firstState(match) and, when it animates, joins active. Tiles past the row are hidden.
    static void FillMatchColumn(Engine::Transform* grid, float minHeight, const FightCard& card,
                                const FightCardTierData& row,
                                const std::function<FightClubRewardsTileScript::State(int)>& firstState,
                                std::vector<Engine::Ref<FightClubRewardsTileScript>>& tiles,
                                std::vector<Engine::Ref<FightClubRewardsTileScript>>& active);
    // The tier row after paging by step, wrapping round.
    static int PagedRow(int row, int step, int rows);
    // Seconds the auto-scroll takes from one end of the column to the other.
    static float AutoScrollDuration(float from, float target, int tierRows);

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    // The browser's frame is open at the top, with no title: the tier strip heads it.
    void PostPush() override;
    void Populate(int tierIndex, bool autoScroll = true);
    void OnClickNext();
    void OnClickPrev();
    // The lineup's rewards: the help tip.
    void OnClickInfo();
    // A browser closed mid-scroll gives its input lock back.
    void OnDestroy() override;
    // The lineup's rewards: the column's view as tall as its tiles, up to its cap.
    void Update() override;

private:
    Engine::Routine PopupPush(InfoPtr info);
    Engine::Routine ProgressAnimation();
    Engine::Routine FocusOn(int index);
    void Page(int step);
    Engine::RoutineHandle progressCo_, focusCo_;
    void SwitchTo(int tierIndex);
    Engine::Routine AutoScroll(float target);
    Engine::Routine SwitchTier(int tierIndex);
    Engine::RoutineHandle autoScrollCo_, switchCo_;
    bool scrollLocked_ = false;
};
