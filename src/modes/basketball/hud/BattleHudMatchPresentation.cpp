// The steps at which the match hands its state to the HUD, each in the order the HUD's parts are
// told (so that the match's own code stays one call per step).
#include <algorithm>
#include <string>
#include <vector>

#include "battle/abilities/ConsumableAbilityState.h"
#include "collapse/board/tables/GemType.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Log.h"
#include "engine/objects/GameObject.h"
#include "modes/basketball/SportsPlayerState.h"
#include "modes/basketball/hud/AbilityPresentation.h"
#include "modes/basketball/hud/BattleHudActionBar.h"
#include "modes/basketball/hud/BattleHudControllerVRN.h"
#include "modes/basketball/hud/BattleHudPeriodViews.h"
#include "modes/basketball/hud/GameClockTile.h"
#include "modes/basketball/hud/PhaseShutters.h"
#include "modes/basketball/hud/VRNMomentumBar.h"

// Collects plain pointers from the match's own containers and passes them to the HUD's parts. The
// lists own nothing, so the teams, milestones and consumables stay the match's property and must
// live as long as a part still uses them.
void BattleHudControllerVRN::InitializeFor(const BattleGameVRN& match) {
    std::vector<const BattleGameVRN::TeamInfo*> teams;
    for (const auto& team : match.Teams) {
        teams.push_back(team.get());
    }
    std::vector<MomentumMilestoneAbilityState*> milestones;
    for (const auto& milestone : match.MomentumAbilitySet) {
        milestones.push_back(milestone.get());
    }
    Initialize(teams, milestones);
    // Before the first period there is no time to show.
    if (match.GamePeriod >= 1) {
        PresentGameClock(match, false);
        SetShotClockSeconds(match.ShotClockSecondsRemaining, false);
    }
    if (consumablesView) {
        std::vector<ConsumableAbilityState*> consumables;
        for (const auto& consumable : match.Consumables) {
            consumables.push_back(consumable.get());
        }
        consumablesView->Populate(consumables);
        // The use handler calls UseConsumable later through this reference, so the const of the
        // parameter is cast off here. That holds only while the match object itself was not
        // created const.
        Engine::Ref<BattleGameVRN> game(const_cast<BattleGameVRN*>(&match));
        // Clearing first keeps a single handler when InitializeFor runs again; otherwise one press
        // would ask the match to use the consumable twice.
        consumablesView->OnUseConsumable.Clear();
        consumablesView->OnUseConsumable.Subscribe([game](const std::string& id, std::function<void()> done) {
            if (game) {
                game->UseConsumable(id, done);
            }
        });
        // With nothing to offer the flyout stays off the screen rather than showing an empty tray.
        if (consumables.empty()) {
            consumablesView->gameObject()->SetActive(false);
        } else {
            consumablesView->Show();
        }
    }
}

void BattleHudControllerVRN::PresentTurnIntro(const BattleGameVRN&) {
    const auto* set = BattleGameVRN::GetParamSet();
    // The first-to banner follows the turn's own banner a second and a half later, once.
    if (set && set->WinningScore >= 1 && !hasShownFirstToXBanner && !firstToXDelay_) {
        // The stored routine is part of the test above, so a turn that begins during the delay
        // does not start a second banner.
        firstToXDelay_ = StartRoutine(ShowFirstToXSequenceLater());
    }
}

Engine::Routine BattleHudControllerVRN::ShowFirstToXSequenceLater() {
    co_await Engine::WaitForSeconds{1.5f};
    ShowFirstToXSequence();
}

void BattleHudControllerVRN::PresentTurnStart(const BattleGameVRN& match, int pointsValue, int fullCost, float fill,
                                              const Callback& shown) {
    // Index 0 is the user's team and index 1 the opponent's. Both entries must exist in Teams,
    // though the pointers in them may be null.
    const BattleGameVRN::TeamInfo* user = match.Teams[0].get();
    if (actionBar) {
        const SportsPlayerState* focused = user ? user->FocusedTeammate() : nullptr;
        // The bar gets a points value only on the user's turn: a value of 3 is passed as 3 when
        // team 0 is playing and as 0 when the opponent is.
        actionBar->Init(focused, fullCost, match.CurrentTeam().Index() == 0 ? pointsValue : 0);
        actionBar->SetFilledAmount(fill, false);
        actionBar->SetTurnsRemaining(match.GetMoveLimit());
    }
    if (countdownDisplay) {
        countdownDisplay->SetCountDown(match.GetMoveLimit(), false);
    }
    std::vector<SportsPlayerState*> players;
    if (user) {
        for (const auto& player : user->Players) {
            players.push_back(player.get());
        }
    }
    PopulateCharacterTiles(players);
    if (opponentAbilityDisplay) {
        const BattleGameVRN::TeamInfo* opponent = match.Teams[1].get();
        opponentAbilityDisplay->Populate(opponent ? opponent->FocusedTeammate() : nullptr);
        opponentAbilityDisplay->Show(true, {});
    }
    // Comes after PopulateCharacterTiles, so that the effects are applied to this turn's players
    // and not to the tiles of the turn before.
    UpdateCharacterTileStatusEffects();
    ShowUserActiveTurn(true);
    ShowMoveLimit(true, true, {});
    ShowCharacterTiles(true);
    // A bar that is still up plays no show, and would never call back.
    if (actionBar && actionBar->isShowing) {
        if (shown) {
            // The callback is run here and the method returns, so ShowActionBar does not receive
            // it as well.
            shown();
        }
        return;
    }
    ShowActionBar(true, shown);
}

void BattleHudControllerVRN::PresentActionBarFill(float fill, bool animate) {
    // A fill that arrives while the bar is down is dropped; PresentTurnStart sets the fill itself
    // before it shows the bar.
    if (actionBar && actionBar->isShowing) {
        actionBar->SetFilledAmount(fill, animate);
    }
}

void BattleHudControllerVRN::PresentPraise(const std::string& key, GemType colour) {
    if (!actionBar || key.empty()) {
        return;
    }
    actionBar->ShowMessage(OrvCore::OrvLocalization::Get(key),
                           BattleHudActionBar::DisplayColor(GXProto::GemTypeExtension::ToGXGemType(colour)));
}

void BattleHudControllerVRN::PresentGameClock(const BattleGameVRN& match, bool animate) {
    // Regular periods pass an empty label. The first period past GAME_PERIOD_COUNT, and those
    // after it, pass the overtime text.
    const std::string period = match.GamePeriod > BattleGameVRN::GAME_PERIOD_COUNT
                                   ? OrvCore::OrvLocalization::Get("!!GAME_CLOCK_OVERTIME")
                                   : std::string();
    // A match still at period 0 is shown as period 1.
    ShowGameClock(std::max(1, match.GamePeriod), match.GameSecondsRemaining, period, animate);
}

bool BattleHudControllerVRN::PresentPeriodView(BattleGameVRN& match,
                                               const std::vector<BattleGameVRNSimulation::Results>& results) {
    BattleHudGameSimulationViewBase* view = GetGameSimulationView();
    if (!view) {
        return false;
    }
    // The handlers are replaced before Populate, and that order matters: the start view invokes
    // OnContinue inside Populate when the results are empty. Clearing also stops a reused view
    // from calling the match twice for one press.
    view->OnContinue.Clear();
    view->OnContinueSim.Clear();
    view->OnForfeit.Clear();
    Engine::Ref<BattleGameVRN> game(&match);
    view->OnContinue.Subscribe([game] {
        if (game) {
            game->EndSimulation();
        }
    });
    view->OnContinueSim.Subscribe([game] {
        if (game) {
            game->ContinueSimulation();
        }
    });
    view->OnForfeit.Subscribe([game] {
        if (game) {
            game->ForfeitGame();
        }
    });
    view->Populate(results, {match.Teams[0].get(), match.Teams[1].get()});
    // Only the quick start view has a blackout. It is raised when LastGamePeriodActivePlay is
    // below 1, and the view's own intro routine takes it down again.
    if (auto* quick = dynamic_cast<BattleHudGameQuickStartView*>(view)) {
        quick->ShowBlackout(match.LastGamePeriodActivePlay < 1);
    }
    return true;
}

void BattleHudControllerVRN::PresentAbilityText(const BattleGameVRN& match, const AbilityState* ability,
                                                bool isCharacterAbility, int pointsValue) {
    waitingOnAbilityText = false;
    PlayerAbilityPresentation* presentation = playerAbilityPresentation.Get();
    if (ability && presentation) {
        if (ability->Owner().Index() == 0 && isCharacterAbility) {
            // Set before the banner is shown, so that a callback arriving during the call still
            // leaves the flag false.
            waitingOnAbilityText = true;
            Engine::Ref<BattleHudControllerVRN> self(this);
            presentation->SetAndShowAbility(ability, [self] {
                if (self) {
                    self->waitingOnAbilityText = false;
                }
            }, "");
        } else if (pointsValue >= 1 && match.CurrentMatchMoment == BattleGameVRN::MatchMoment::playerCouldWinGame) {
            // This banner and the one below pass no callback, so EndAbilityText does not treat
            // them as something still being waited for.
            presentation->SetAndShowAbility(ability, {}, "!!MATCH_MOMENT_FOR_THE_WIN");
        } else if (pointsValue >= 1 && match.CurrentMatchMoment == BattleGameVRN::MatchMoment::opponentCouldWinGame) {
            presentation->SetAndShowAbility(ability, {}, "!!MATCH_MOMENT_DEFEND_TO_WIN");
        }
    }
    // Runs for every ability, and also when there is none, so the focused teammate is refreshed
    // even if no banner was shown.
    const BattleGameVRN::TeamInfo* user = match.Teams[0].get();
    SetFocusedTeammate(user ? user->FocusedTeammate() : nullptr);
}

void BattleHudControllerVRN::EndAbilityText(bool isCharacterAbility) {
    PlayerAbilityPresentation* presentation = playerAbilityPresentation.Get();
    // The flag is still up only if the banner's callback has not come yet, which means the banner
    // is being cut short. It is lowered even without a presentation, so the wait cannot outlast
    // this call.
    if (waitingOnAbilityText) {
        Engine::Debug::Log("Ability text banner will be cut short because the score marker is quick.");
        if (presentation) {
            presentation->HideAbilityTween();
        }
        waitingOnAbilityText = false;
    }
    if (!isCharacterAbility && presentation) {
        presentation->HideAbilityTween();
    }
}

bool BattleHudControllerVRN::PresentSwitchTeams(std::function<void()> then) {
    if (!BattleGameVRN::UsePhaseShutters || !phaseShutters || phaseShutters->IsShowingOrTweeningSwitchTeamEffect()) {
        // On false the callback has been neither stored nor called, so the caller has to carry on
        // by itself.
        return false;
    }
    phaseShutters->ShowSwitchTeamEffect(true, std::move(then));
    return true;
}

bool BattleHudControllerVRN::IsSwitchingTeams() const {
    return phaseShutters && phaseShutters->IsShowingOrTweeningSwitchTeamEffect();
}
