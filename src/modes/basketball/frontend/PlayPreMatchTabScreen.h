// The play hub's pre-match tab for a basketball game: the arena, both teams with their boosts, the
// rewards and the entry cost, the formation flyout and the way to the teams screen, and the play
// button that starts the match. Back from a season game, it first replays that game's result and
// then moves on to the next game (or closes the hub when it is on top).
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gear/boosts/MatchMode.h"
#include "core/data/CurrencyAmountParser.h"
#include "teams/court/SportsCharacterTeam.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/screens/UIScreen.h"
#include "ui/screens/UITabScreen.h"
#include "ui/tweens/UITweenController.h"

class FightCard;
class FormationLoadoutItemSet;
class FormationTile;
class PreMatchTeamTile;
class QuestData;
class SportsQuestData;
namespace Orv::GameFeatures {
class LoadoutServerController;
}

class PlayPreMatchTabScreen : public UITabScreen {
public:
    // Copied with its template (its teams and flyout set are shared until rebuilt).
    static constexpr const char* INFO_MATCHMODE = "info_matchmode";
    static constexpr const char* INFO_QUESTDATA = "info_questdata";
    static constexpr const char* INFO_FIGHTCARD = "info_fightcard";
    static constexpr const char* INFO_PVPMODE = "info_pvpmode";
    static constexpr const char* DEFAULT_IMG_OVERLAY = "UI/Misc/Prematch_Court_Overlay";
    enum class PVPMode { Offense = 0, Revenge = 1 };

    Engine::Ref<Engine::GameObject> MainContent, WinReqContent, PlayoffsReadyContent;
    Engine::Ref<Engine::Image> img_Overlay;
    std::vector<Engine::Ref<Engine::Image>> colorize_PlayerTeam, colorize_OpponentTeam;
    Engine::Ref<Engine::Image> lensFlarePlayer, lensFlareOpponent, colorize_Blend;
    Engine::Ref<Engine::TextLabel> val_GameName, val_ArenaName, val_WinReq, val_PVPWin, val_PVPLoss, val_PlayerScore,
        val_OpponentScore, val_PlayCost;
    Engine::Ref<Engine::GameObject> infoButton;
    Engine::Ref<PreMatchTeamTile> playerTeamTile, opponentTeamTile;
    Engine::Ref<Engine::Transform> Rewards_Grid;
    Engine::Ref<Engine::GameObject> WinLoss_Root;
    Engine::Ref<Engine::Button> playButton, playCostButton, changeFormationButton;
    Engine::Ref<Engine::GameObject> FormationTilePrefab;
    Engine::Ref<Engine::Transform> FormationFlyoutGrid;
    Engine::Ref<UITweenController> ShowFlyoutTween, HideFlyoutTween, PrevGameVictoryTween, PrevGameDefeatTween,
        SwapOutOppTween, SwapInOppTween, SwapOutGameTween, SwapInWinReqTween, SwapInPlayoffsReadyTween;

    bool usePrevQuest = false;
    bool showWinReq = false;
    bool showPlayoffsReady = false;
    MatchMode matchMode = MatchMode::PVE;
    SportsQuestData* questData = nullptr;
    std::shared_ptr<SportsCharacterTeam> playerTeam;
    std::shared_ptr<SportsCharacterTeam> opponentTeam;
    CurrencyAmountMap playCostDict;
    std::vector<Engine::Ref<FormationTile>> FormationSelectTiles;
    std::vector<std::string> formationSelection;
    Orv::GameFeatures::LoadoutServerController* loadoutServerController = nullptr;
    bool validateFormationOwnership = false;
    bool isFlyoutOpen = false;

    ~PlayPreMatchTabScreen() override;
    // The tab's object under the hub's root (the hub shows it for a basketball game).
    static PlayPreMatchTabScreen* Build(Engine::Transform* parent);
    FormationLoadoutItemSet* originalLoadoutSet() const { return originalLoadoutSet_; }
    void SetOriginalLoadoutSet(FormationLoadoutItemSet* set);
    // The season game just played, while the progress record remembers one.
    static SportsQuestData* prevQuestData();

    void Populate(UIScreen::InfoPtr info) override;
    void PopulatePVE(const UIScreen::InfoPtr& info);
    void PopulateFC(const UIScreen::InfoPtr& info);
    void PopulatePVP(const UIScreen::InfoPtr& info);
    void PopulateMatchInfo(bool usePrev);
    void PopulateArenaInfo(bool usePrev);
    void PopulateTeamTiles(bool usePrev);
    void RefreshTeamTiles() { PopulateTeamTiles(false); }
    void PopulateRewards(bool usePrev);
    void PopulatePlayCost(bool usePrev);
    bool CheckAndPopulateWinReq();
    bool CheckAndPopulatePlayoffsReady() { return false; }
    bool CheckForPreviousQuest() const { return prevQuestData() != nullptr; }
    void OnLostFocus() override;

    void OnClickPlay();
    void OnClickPlayCost();
    void OnClickViewLineups();
    void OnClickInfoButton();
    void OnClickEditTeams();
    void OnClickChangeFormation();
    void OnClickSelectFormation();
    void OnClickCalendar() {}
    void OnClickStartPlayoffs() {}
    void OnChangeFormation(const std::string& formationID) { SwitchTeam(formationID); }
    void OnSetupFormation(const std::string& formationID);
    void SwitchTeam(const std::string& formationID);
    void PopulateFormationFlyout();
    void SwapFromPrevGame();

    // The quest the tab shows, and the arena's home team background when the season gives one.
    const SportsQuestData* ShownQuest(bool usePrev) const;
    // The start of the match (the server's start request, then the battle scene).
    void OnPlay();
    // The characters the tab's team takes into the match, in slot order.
    std::vector<std::shared_ptr<CharacterItem>> TeamCharacters() const;
    // Where the hub's match starts, with the tab's team (filled by the match's mode; unset,
    // nothing starts).
    static inline std::function<void(const std::string& questId, const std::vector<std::shared_ptr<CharacterItem>>& team)>
        StartMatch;

private:
    Engine::Routine SwapSeq(bool isVictory);
    FormationLoadoutItemSet* originalLoadoutSet_ = nullptr;
    std::shared_ptr<FormationLoadoutItemSet> flyoutSet_;
    std::shared_ptr<FightCard> fightCard_;
    Engine::RoutineHandle swapCo_;
};
