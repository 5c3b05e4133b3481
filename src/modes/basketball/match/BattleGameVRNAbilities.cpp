// Ability use in a basketball match: the request check and the routine that rolls, empties the
// meters, takes the clock, scores and ends or continues the turn.
#include <algorithm>
#include <limits>
#include <memory>
#include <cstdio>
#include <string>
#include <vector>

#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/abilities/ConsumableAbilityState.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "fightcard/formations/BasketballSubZone.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/components/CinemaTLController.h"
#include "modes/basketball/court/CrowdController.h"
#include "content/audio/OrvSoundPlayer.h"
#include "modes/basketball/data/SportsBattleParamsDataManager.h"
#include "fightcard/formations/FormationLayoutDataManager.h"
#include "collapse/board/driver/PZGame.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Time.h"
#include "engine/util/Enum.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "teams/court/SportsAbilityData.h"
#include "modes/basketball/hud/BattleHudActionBar.h"
#include "modes/basketball/hud/BattleHudControllerVRN.h"
#include "classic/board/effects/BattleHudVFXController.h"
#include "ui/widgets/FlyFXTargetData.h"
#include "modes/basketball/hud/GameClockTile.h"
#include "modes/basketball/hud/HUDConsumableFlyoutScript.h"
#include "modes/basketball/hud/VRNAbilityButtons.h"
#include "modes/basketball/hud/VRNMomentumBar.h"
#include "modes/basketball/match/BattleGameVRN.h"
#include "modes/basketball/match/RandomizedAbilityState.h"

namespace {

// Three fixed decimals keep the log lines uniform: 0.5 reads as 0.500. snprintf is given the
// buffer's size, so text that doesn't fit is cut off instead of running past the end.
std::string ThreeDecimals(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", double(value));
    return text;
}

// A missing ability, item or form, or a form that isn't sports data, counts as 0 points, because
// dynamic_cast gives null for all of those. The sign of the row's value is kept here;
// UseAbilityAsync clamps it.
int PointsOf(const AbilityState* ability) {
    const auto* row =
        ability && ability->Item ? dynamic_cast<const SportsAbilityData*>(ability->Item->Form()) : nullptr;
    return row ? row->PointsValue : 0;
}

// Anything missing along the chain costs 0. A null ability therefore passes the move limit check
// in TryUseAbility and is dealt with at the top of UseAbilityAsync instead.
int MoveLimitCostOf(const AbilityState* ability) {
    return ability && ability->Item && ability->Item->Form() ? ability->Item->Form()->MoveLimitCost : 0;
}

// HasInstance is asked first, so Instance is not called when there is none. The pointer is good
// for the moment of asking: a routine that waits must wrap it in a Ref or ask again after the
// wait.
template <class T> T* Present() {
    return T::HasInstance() ? T::Instance() : nullptr;
}

// Where momentum flights land: the momentum bar's rectangle, else the bar itself.
Engine::Transform* MomentumBarTarget(const BattleHudControllerVRN* hud) {
    // Null when there is no HUD or no bar; callers hand that on to GenericFlyFX as the target
    // without a check of their own.
    if (!hud || !hud->momentumBar) {
        return nullptr;
    }
    return hud->momentumBar->BarRect ? static_cast<Engine::Transform*>(hud->momentumBar->BarRect.Get())
                                     : hud->momentumBar->transform();
}

} // namespace

// True means the routine was started, not that the ability succeeded or has finished. On false
// nothing has changed: no meter is emptied and no clock is taken.
bool BattleGameVRN::TryUseAbility(AbilityState* ability) {
    if (gameState != GameState::PlayerTurn) {
        Engine::Debug::LogWarning("cannot use ability during gameState: " + Engine::EnumToString(gameState));
        return false;
    }
    // A cost equal to the moves left is allowed: with 3 left a cost of 3 passes and 4 is refused.
    // The moves are not taken here; UseAbilityAsync hands the cost to
    // OnFinishedProcessingGemMatching at its end.
    if (UseGemMatchLimit() && GemMatchLimit < MoveLimitCostOf(ability)) {
        Engine::Debug::LogWarning("ability move limit cost is too much.");
        return false;
    }
    StartRoutine(UseAbilityAsync(ability));
    return true;
}

// Skips the state and move limit checks of TryUseAbility, so the caller must know that the moment
// is right. The extra data goes through untouched to the ability's trigger script.
void BattleGameVRN::UseAbility(AbilityState* ability, const TriggerScriptData* extra) {
    StartRoutine(UseAbilityAsync(ability, extra));
}

// The order is fixed: roll, empty meters, take the clock, play the scene, start effects, score,
// show banner and count, then hand over the turn. Outcome and team switch are decided before the
// first wait, so later scene changes can't alter them. The ability must stay alive until the
// routine ends, since it is read to the last line.
Engine::Routine BattleGameVRN::UseAbilityAsync(AbilityState* ability, const TriggerScriptData* extra) {
    // Set before the first wait, so that TryUseAbility and UseConsumable refuse further requests
    // while this ability is being processed.
    gameState = GameState::ProcessingAbility;
    // AddMomentum reads this to decide whose favour an amount counts in, so it stays set until the
    // trigger scripts have finished.
    usingAbilityState_ = ability;
    if (GXProto::PZGame* board = CollapseGame()) {
        board->StopPuzzleGameplay();
    }
    // With nothing to play the turn still has to move on, so it ends with a switch of teams rather
    // than leaving the match in ProcessingAbility.
    if (!ability || !ability->Item) {
        usingAbilityState_ = nullptr;
        EndTurn(true);
        co_return;
    }
    // Passives and consumables happen within a turn: they take no clock, use no director or
    // ability text, and do not end the turn.
    const bool isActiveAbility = !ability->Item->isPassive && !ability->Item->isConsumable;
    PlayerState* owner = ability->OwnerPlayer();
    bool isCharacterAbility = false;
    if (owner) {
        // Compared by address, so only an ability held in the owner's AbilitySet counts as the
        // character's own. One from PassiveAbilitySet does not.
        for (const auto& own : owner->AbilitySet) {
            isCharacterAbility = isCharacterAbility || own.get() == ability;
        }
    }
    bool isSuccessful = true;
    float chance = 1;
    // Minus one stands for "no roll was made" and is logged as a dash.
    float roll = -1;
    auto* rndAbility = dynamic_cast<RandomizedAbilityState*>(ability);
    if (rndAbility) {
        chance = rndAbility->SuccessChance();
        isSuccessful = rndAbility->DetermineSuccess(rules, &roll);
    } else {
        // An ability without a random roll always succeeds here; its fill share only goes to the
        // log. 30 filled of 40 gives 0.75. It has to be read before the meters are emptied below,
        // or it would come out as 0.
        chance = ability->MaxFillAmount > 0 ? ability->CostFilled / float(ability->MaxFillAmount) : 1.0f;
    }
    // Meters and cooldowns: a character's whole set takes the used ability's cooldown.
    const float cooldown = float(ability->Item->CoolDown());
    if (isCharacterAbility) {
        for (auto& own : owner->AbilitySet) {
            own->CostFilled = 0;
            own->CurrentCooldown = cooldown;
        }
    } else {
        ability->CostFilled = 0;
        ability->CurrentCooldown = cooldown;
    }
    // A row with negative points scores nothing (and waits for no scoreboard).
    const int pointsValue = std::max(0, PointsOf(ability));
    const OrvCore::PlayerType& side = ability->Owner();
    const int ownerIndex = owner ? GetTeammateIndex(owner) : -1;
    Engine::Journey::Log("basketball ability " + ability->Item->AbilityID + " " + (side.Index() == 0 ? "user" : "opponent") +
                         ":" + std::to_string(ownerIndex) + " chance=" + ThreeDecimals(chance) +
                         " roll=" + (roll >= 0 ? ThreeDecimals(roll) : std::string("-")) + " " +
                         (isSuccessful ? "make" : "miss") + " pts=" + std::to_string(pointsValue));
    SportsPlayerState* putbackPlayer = nullptr;
    // A putback needs a missed play worth points that had some chance of going in, and is ruled
    // out on the last play. RollPutback comes last in the condition, so it draws from the match's
    // rules generator only when the rest holds.
    if (pointsValue >= 1 && chance > 0 && !isSuccessful && !BattleGameVRNExtensions::IsLastPlay(CurrentMatchMoment)) {
        putbackPlayer = RollPutback(ability);
    }
    const bool shouldEndTurn = isActiveAbility;
    // Sides are compared by address, as PlayerType values are shared objects. The team with the
    // ball gives it up after its ability, and so it does when the defence uses one worth no
    // points. When the defence's ability is worth points, the switch is left out.
    const bool shouldSwitchTeams = isActiveAbility && (&side == currentTeam || pointsValue < 1);
    float seconds = 0;
    if (isActiveAbility) {
        // In the last phase one second more than is left is taken, so 12 remaining asks for 13 and
        // the clock is sure to run out. Otherwise an action costs SecondsPerAction, except the
        // OffensiveAbility, which costs nothing here.
        if (IsLastPhase) {
            seconds = GameSecondsRemaining + 1;
        } else if (ability != OffensiveAbility && GameSecondsRemaining > 0) {
            seconds = SecondsPerAction;
        }
    }
    // Taken before the play starts, because the period-end checks further down have to see the
    // clock as it stands after this action.
    ConsumeSecondsForAction(seconds);
    // Held by reference, and asked after every wait: the HUD and the director are scene objects of
    // their own and may go while the routine waits.
    Engine::Ref<BattleHudControllerVRN> matchHud(isActiveAbility ? Present<BattleHudControllerVRN>() : nullptr);
    if (matchHud) {
        matchHud->PresentAbilityText(*this, ability, isCharacterAbility, pointsValue);
    }
    // A user's ability is played by its own player: the side with the ball focuses the player at
    // that place; on the user's possession the ball is passed to it first (below).
    int passFrom = -1;
    if (isActiveAbility && side.Index() == 0 && owner) {
        const TeamInfo* user = Team(OrvCore::PlayerType::User());
        TeamInfo* withBall = Team(*currentTeam);
        // The owner's index is applied to the team with the ball, which may be the other team, so
        // it is checked against that team's size. The old focus is kept in passFrom as the place
        // to pass from; -1 means no pass.
        if (user && withBall && user->FocusedTeammate() != owner && ownerIndex >= 0 &&
            ownerIndex < int(withBall->Players.size())) {
            passFrom = withBall->FocusedTeammateIndex;
            withBall->FocusedTeammateIndex = ownerIndex;
        }
    }
    co_await Engine::NextFrame{};
    // Starts as the ability's own points and becomes 2 on a putback, so everything after the play
    // must use this rather than pointsValue.
    int scored = pointsValue;
    PlayerState* scorer = owner;
    const float abilityUseStartTime = Engine::Time::time();
    // The action-bar shot waits for the bar and the move counter to settle, then a moment more.
    if (matchHud && ability == OffensiveAbility && matchHud->actionBar && matchHud->actionBar->isShowing) {
        // Holds the last time something was seen moving. If nothing moves, the wait is 0.2 s from
        // the start; if the bar settles 0.5 s in, the routine goes on at about 0.7 s.
        float settled = abilityUseStartTime;
        while (matchHud && matchHud->actionBar &&
               (matchHud->actionBar->IsTweening() || matchHud->IsMoveLimitTweening())) {
            co_await Engine::NextFrame{};
            settled = Engine::Time::time();
        }
        while (Engine::Time::time() - settled < 0.2f) {
            co_await Engine::NextFrame{};
        }
    }
    // passFrom is set for the user's own abilities, but the ball is passed only when the user also
    // has possession. On the opponent's possession just the focus has moved.
    if (passFrom >= 0 && currentTeam->Index() == 0) {
        if (matchHud) {
            if (ability != OffensiveAbility) {
                matchHud->ShowActionBar(false, {});
            }
            if (matchHud->opponentAbilityDisplay) {
                matchHud->opponentAbilityDisplay->Show(false, {});
            }
        }
        if (BattleWorldController::HasInstance()) {
            // Shared: the court may call back after this routine is gone.
            auto passing = std::make_shared<bool>(true);
            BattleWorldController::Instance()->PassBallToAbilityPlayer(owner, [passing] { *passing = false; }, passFrom);
            // The court is asked for again each frame, because without it the callback that clears
            // the flag might not come.
            while (*passing && BattleWorldController::HasInstance()) {
                co_await Engine::NextFrame{};
            }
        }
    }
    // A play with a scene is flashed in first; the play is watched without the turn's parts (the
    // action bar stays for the shot it carries).
    if (matchHud) {
        const auto* flashRow = dynamic_cast<const SportsAbilityData*>(ability->Item->Form());
        // The flash is for plays that have a scene; with an empty trigger the routine goes
        // straight to hiding the turn's parts.
        if (flashRow && !flashRow->AnimTrigger().empty()) {
            co_await ShowAbilityFlashAsync(matchHud.Get());
        }
    }
    if (matchHud) {
        matchHud->HideTurnParts(ability != OffensiveAbility);
        matchHud->ShowAbilityFlash(false, {});
    }
    // A scoring play is watched without the scoreboard.
    bool waitingOnScoreBoard = false;
    if (matchHud && pointsValue >= 1) {
        matchHud->ShowScoreboard(false, true);
    }
    // Stays empty for passives and consumables, so the court scenes, early set-up and fade-out
    // wait below are skipped for them.
    Engine::Ref<CinemaTLController> director(isActiveAbility ? Present<CinemaTLController>() : nullptr);
    const bool playedOnCourt = bool(director);
    const PlayerState* reboundPlayer = nullptr;
    if (director) {
        director->CurrentTeam = currentTeam->Index();
        // The result plays cast the ability's user and its defender; the last one passes to the
        // rebound (a scoring defence is a fast break). A character's own ability plays its own
        // scene, not a variation picked by its player's slot.
        const bool dramatic = BattleGameVRNExtensions::IsLastPlayDramatic(CurrentMatchMoment);
        using TLType = CinemaTLController::ResultTLType;
        const TLType timelineType = pointsValue >= 1 && &side != currentTeam ? TLType::fastBreak : TLType::other;
        reboundPlayer = putbackPlayer;
        if (!reboundPlayer && BattleWorldController::HasInstance()) {
            reboundPlayer = BattleWorldController::Instance()->GetReboundPlayer();
        }
        // The setting belongs to the director and outlasts this ability, so the old value is put
        // back once the scenes, putback included, are done.
        const bool variationBefore = director->useAnimVariation;
        director->useAnimVariation = !isCharacterAbility;
        // Cast for the lead-in scenes, with no rebound player and a plain result type. The last
        // scene gets its own cast just before it plays.
        director->SetResultCast(owner, isCharacterAbility, dramatic, TLType::other, nullptr);
        const bool couldTie = BattleGameVRNExtensions::IsLastPlayCouldTie(CurrentMatchMoment);
        const auto* row = dynamic_cast<const SportsAbilityData*>(ability->Item->Form());
        std::vector<std::string> triggers;
        if (row) {
            for (std::string trigger : row->GetAnimTriggers()) {
                triggers.push_back(std::move(trigger));
            }
        }
        // Stays attached over all of the ability's scenes and is removed near the end of the
        // routine, whereas PlayScoringTimeline attaches and removes the score marker's handler for
        // each scene it plays.
        director->SetTLMarkerReceivedEvent(this, &BattleGameVRN::OnAbilityFadeoutMarkerReceived);
        if (triggers.empty()) {
            Engine::Debug::LogError("ability does not have an anim trigger specified: " + ability->Item->AbilityID);
        } else {
            // All triggers but the last play through to their stop here. With three triggers, 0
            // and 1 run in this loop and 2 goes to PlayScoringTimeline. Writing i + 1 < size
            // avoids subtracting from an unsigned size.
            for (std::size_t i = 0; i + 1 < triggers.size() && director; ++i) {
                // The flag is shared because the director may call back after this routine has
                // been stopped and its locals are gone.
                auto busy = std::make_shared<bool>(true);
                director->PlayResultTL(triggers[i], isSuccessful, couldTie, 0, false, [busy] { *busy = false; });
                while (*busy && director) {
                    co_await Engine::NextFrame{};
                }
            }
            if (director) {
                director->SetResultCast(owner, isCharacterAbility, dramatic, timelineType, reboundPlayer);
                // Comes back at the score marker, not at the end of the scene, so the score can
                // appear while the animation is still running.
                co_await PlayScoringTimeline(director, triggers.back(), isSuccessful, couldTie);
            }
        }
        // The play is over: its action bar goes before the putback, banners and score.
        if (matchHud) {
            matchHud->ShowActionBar(false, {});
        }
        if (putbackPlayer && director) {
            const SportsBattleParamsDataManager* battle = SportsBattleParamsDataManager::Sports();
            const std::vector<std::string> picks = battle ? battle->PutbackAnims : std::vector<std::string>();
            // The scene is picked with the director's presentation generator instead of the rules
            // one, so a choice that is only for show doesn't change the match's own draws.
            const std::string pick =
                picks.empty() ? std::string() : picks[std::size_t(director->presentation.Next(0, int(picks.size())))];
            // A missing scene affects the picture alone: the putback's 2 points are still given
            // below.
            if (pick.empty()) {
                Engine::Debug::LogError("putback anim trigger not specified: " + ability->Item->AbilityID);
            } else {
                // Both teams' focus moves, to the putback player and to his defender, before the
                // cast is set and the scene is played.
                if (TeamInfo* team = Team(*currentTeam)) {
                    team->SetFocusedTeammate(putbackPlayer);
                }
                if (TeamInfo* other = Team(!*currentTeam)) {
                    other->SetFocusedTeammate(GetDefender(putbackPlayer));
                }
                director->useAnimVariation = false;
                director->SetResultCast(putbackPlayer, isCharacterAbility, dramatic, TLType::putback, nullptr);
                // Always played as a make that can't tie, because RollPutback has already decided
                // that the putback goes in.
                co_await PlayScoringTimeline(director, pick, true, false);
            }
        }
        if (director) {
            director->useAnimVariation = variationBefore;
        }
    }
    if (matchHud && !playedOnCourt) {
        // Nothing was played on the court: the play is over at once.
        matchHud->ShowActionBar(false, {});
    }
    if (putbackPlayer) {
        // The teammate who put the miss back in is the scorer (the owner missed).
        Engine::Journey::Log(std::string("basketball putback ") + (currentTeam->Index() == 0 ? "user" : "opponent") +
                             ":" + std::to_string(GetTeammateIndex(putbackPlayer)));
        // A putback is worth 2 whatever the missed ability was worth, so a missed 3 scores 2. From
        // here on the play counts as a make for the effects, crowd, banner and score.
        scored = 2;
        isSuccessful = true;
        scorer = putbackPlayer;
    }
    // The shot's resolution play and the next phase's set-up, while the period goes on.
    bool shotResolutionPending = false;
    // The next phase's placement may start before this routine ends. With a shot resolution it
    // waits for that to stop; otherwise it waits for the ability's animation. When the period is
    // ending there is no next phase to prepare.
    if (director && !IsLastPhase && !ShouldEndGamePeriod()) {
        // A character's own scene and a putback carry their own ending, so only other abilities
        // get a separate make or miss resolution, and only if the director has a trigger for it.
        if (!isCharacterAbility && !putbackPlayer) {
            const int outcome = isSuccessful ? CinemaTLController::ShotMake : CinemaTLController::ShotMiss;
            if (director->HasShotResolutionAnimTrigger(outcome)) {
                shotResolutionPending = true;
            } else {
                Engine::Debug::LogError(std::string("missing shot resolution TL name for: ") +
                                        (isSuccessful ? "Make" : "Miss"));
            }
        }
        const OrvCore::PlayerType& next = shouldSwitchTeams ? !*currentTeam : *currentTeam;
        // Chosen now for the side that will have the ball, and kept for StartEarly1v1Setup, which
        // may run much later from a director callback.
        early1v1SetupFocusedActor = GetFocusedTeammatesForPhase(next, false);
        if (shotResolutionPending) {
            early1v1Setup = Early1v1SetupState::onShotResolutionFinished;
        } else {
            early1v1Setup = Early1v1SetupState::onAbilityAnimFinished;
            // The animation may have stopped before the state was set, in which case
            // OnAbilityAnimationFinished found nothing to start and won't be called again for it.
            // The set-up is then started from here.
            if (!waitingOnAbilityAnimationFinished) {
                StartEarly1v1Setup();
            }
        }
    }
    Engine::RoutineHandle waitToStartShotRes;
    if (shotResolutionPending) {
        // The resolution starts 0.3 s after the score moment, unless the director has gone.
        const int outcome = isSuccessful ? CinemaTLController::ShotMake : CinemaTLController::ShotMiss;
        // The director keeps the resolution's stop callback past this routine: it holds the
        // match by a live handle, as the director may outlive the match.
        waitToStartShotRes = StartRoutine([](Engine::Ref<BattleGameVRN> game, Engine::Ref<CinemaTLController> tl,
                                             const PlayerState* rebound, int result) -> Engine::Routine {
            // The lambda captures nothing and takes what it needs as parameters. A coroutine
            // copies its parameters into its own frame, while captures would stay in the lambda
            // object, which is gone by the time this wait ends.
            co_await Engine::WaitForSeconds{0.3f};
            if (tl) {
                tl->PlayShotResolution(rebound, result, [game] {
                    if (game) {
                        game->OnShotResolutionFinished();
                    }
                });
            }
        }(Engine::Ref<BattleGameVRN>(this), director, reboundPlayer, outcome));
    }
    // The home crowd's success sound for its own character's ability.
    if (isSuccessful && isCharacterAbility && &side == HomeTeam && crowdReactSuccessSound) {
        OrvCore::OrvSoundPlayer::PlaySound(crowdReactSuccessSound, true, false, false, 1.0f, 20, 1.0f);
    }
    // The scoreboard comes back after the play; the score waits for it. The tiles light nobody.
    auto scoreboardBack = std::make_shared<bool>(true);
    // scoreboardBack begins as true, so if the board was not hidden, the score count below doesn't
    // wait for it.
    if (matchHud && !matchHud->isShowingScoreboard) {
        waitingOnScoreBoard = true;
        *scoreboardBack = false;
        matchHud->ShowScoreboard(true, true, [scoreboardBack] { *scoreboardBack = true; });
    }
    if (matchHud) {
        matchHud->SetFocusedTeammate(nullptr);
        matchHud->EndAbilityText(isCharacterAbility);
    }
    // The buzzer when this play ends the period.
    if (shouldEndTurn && matchHud && matchHud->gameClock && ShouldEndGamePeriod()) {
        matchHud->gameClock->PlayBuzzerSound();
    }
    // The effects run while the clock goes on, or when the clock is out only if the game does.
    bool runEffects = GameSecondsRemaining > 0;
    if (!runEffects) {
        // The play's points are not in the score yet, so they are added to the difference by hand.
        // At 50 to 48 with no time left, an opponent's 2 gives 0, a tie, and the effects run even
        // in the last period; an opponent's 3 gives -1 and they don't.
        int difference = GetScore(OrvCore::PlayerType::User()) - GetScore(OrvCore::PlayerType::Opponent());
        if (isSuccessful && scored >= 1) {
            difference += side.Index() == 0 ? scored : -scored;
        }
        runEffects = difference == 0 || GamePeriod < GAME_PERIOD_COUNT;
    }
    if (runEffects && isSuccessful) {
        // Raised before the script starts, so that a script which finishes at once still leaves
        // the flag down.
        waitingOnTriggerScripts_ = true;
        StartRoutine(UseAbilityTriggerScript(ability, extra, [this] { waitingOnTriggerScripts_ = false; }));
        // Its momentum, while it is still the ability being played (an opponent's counts against);
        // it comes with the ability's effects, so a miss, which has none, moves none.
        AddAbilityMomentum(ability);
    }
    if (isSuccessful && (scored > 0 || isCharacterAbility)) {
        if (CrowdController* crowd = Present<CrowdController>()) {
            const bool home = &side == HomeTeam;
            // The away side is booed. The home side gets a cheer for a character's ability that
            // scores and a clap for the rest. An ability that is neither a character's nor worth
            // points gets no reaction.
            crowd->PlayAnimation(!home                                ? CrowdController::AnimState::Boo
                                 : isCharacterAbility && scored > 0 ? CrowdController::AnimState::Cheer
                                                                      : CrowdController::AnimState::Clap);
        }
    }
    // The points follow the scorer's own side, and fall back to the ability's side when there is
    // no owner to name as scorer.
    const OrvCore::PlayerType& scoringSide = scorer ? OrvCore::PlayerType::FromIndex(scorer->GetPlayerIndex()) : side;
    if (isSuccessful && scored >= 1) {
        // The stored score changes here, while the display is updated later, after the banner and
        // once the scoreboard is back.
        AddScore(scoringSide, scored, scorer);
        Engine::Journey::Log("basketball score " + std::to_string(GetScore(OrvCore::PlayerType::User())) + "-" +
                             std::to_string(GetScore(OrvCore::PlayerType::Opponent())) + " period " +
                             std::to_string(GamePeriod));
    }
    // The shot's banner holds the routine until it has been shown.
    const ResultBanner banner = ChooseResultBanner(isSuccessful, isCharacterAbility, scored, CurrentMatchMoment);
    if (banner.kind != ResultBanner::Kind::none) {
        Engine::Ref<BattleHudControllerVRN> bannerHud(Present<BattleHudControllerVRN>());
        // Starts as false when there is no HUD, so the wait below ends at once. The loop also ends
        // if the HUD goes while the banner is up.
        auto busy = std::make_shared<bool>(bannerHud != nullptr);
        const auto shown = [busy] { *busy = false; };
        if (bannerHud && banner.kind == ResultBanner::Kind::moment) {
            bannerHud->ShowMomentBanner(banner.text, shown);
        } else if (bannerHud) {
            bannerHud->ShowBlurBanner(banner.text, banner.kind == ResultBanner::Kind::points, shown, banner.value);
        }
        while (*busy && bannerHud) {
            co_await Engine::NextFrame{};
        }
    }
    // The scorer's side counts up once the scoreboard is back.
    int countedSide = -1;
    if (isSuccessful && scored >= 1) {
        while (waitingOnScoreBoard && !*scoreboardBack && matchHud) {
            co_await Engine::NextFrame{};
        }
        countedSide = scoringSide.Index();
        UpdateScoreDisplay(countedSide, true);
    }
    // Remembers what the running count is heading for. Trigger scripts may still add points, and
    // the comparison after them shows whether that count has become wrong.
    const int countedScore = countedSide >= 0 ? GetScore(scoringSide) : 0;
    // The ability must remain the current one until its scripts are done, because momentum they
    // add takes its sign from it.
    while (waitingOnTriggerScripts_) {
        co_await Engine::NextFrame{};
    }
    usingAbilityState_ = nullptr;
    // What the scripts scored shows too; a count still running to the right score runs on.
    for (int team = 0; team < 2; ++team) {
        // If side 0 was counted up to 52 and the scripts added nothing, only side 1 is refreshed.
        // If they took side 0 to 54, its display is set again as well.
        if (team != countedSide || GetScore(scoringSide) != countedScore) {
            UpdateScoreDisplay(team, false);
        }
    }
    if (rndAbility) {
        // Clears the stored outcome so that the next use of this ability rolls afresh.
        rndAbility->ResetSuccess();
    }
    if (director && (isCharacterAbility || BattleGameVRNExtensions::IsLastPlayDramatic(CurrentMatchMoment))) {
        // Ends at the fade-out marker or when the animation stops, as the stop handler lowers the
        // same flag. Without that a scene lacking the marker would hold the turn.
        while (waitingOnFadeoutTimelineMarker && director) {
            co_await Engine::NextFrame{};
        }
    }
    if (director) {
        director->RemoveTLMarkerReceivedEvent(this, &BattleGameVRN::OnAbilityFadeoutMarkerReceived);
    }
    // A resolution not yet started stays unplayed: the turn it belongs to is over.
    if (waitToStartShotRes) {
        StopRoutine(waitToStartShotRes);
    }
    // A set-up still waiting for its signal is dropped, so a late callback can't start it in the
    // next turn. One that is running or finished is kept.
    if (early1v1Setup == Early1v1SetupState::onAbilityAnimFinished ||
        early1v1Setup == Early1v1SetupState::onShotResolutionFinished) {
        early1v1Setup = Early1v1SetupState::none;
    }
    if (shouldEndTurn) {
        // An active ability ends the turn. Others return to the current one, where the move cost
        // is settled; the second argument is false for passives and true for consumables.
        EndTurn(shouldSwitchTeams);
    } else {
        OnFinishedProcessingGemMatching(MoveLimitCostOf(ability), !ability->Item->isPassive);
    }
}

// Depends on its arguments alone. Worthless plays get no banner, and a miss is tested before the
// character check, so a character's own miss is announced too. A made 3 gives a points banner with
// "3", and a putback arrives here as a successful 2.
BattleGameVRN::ResultBanner BattleGameVRN::ChooseResultBanner(bool isSuccessful, bool isCharacterAbility,
                                                              int pointsValue, MatchMoment moment) {
    ResultBanner banner;
    if (pointsValue < 1) {
        return banner;
    }
    if (!isSuccessful) {
        banner.kind = ResultBanner::Kind::miss;
        banner.text = "!!BATTLE_ABILITY_MISS";
    } else if (isCharacterAbility) {
        // A character's own ability has had its presentation already.
    } else if (moment == MatchMoment::playerCouldWinGame) {
        banner.kind = ResultBanner::Kind::moment;
        banner.text = "!!MATCH_MOMENT_ITS_GOOD";
    } else {
        banner.kind = ResultBanner::Kind::points;
        banner.text = "!!BATTLE_POINTS_VALUE_SUCCESS";
        banner.value = std::to_string(pointsValue);
    }
    return banner;
}

// ---- result timelines ----------------------------------------------------------------------------

Engine::Routine BattleGameVRN::ShowAbilityFlashAsync(BattleHudControllerVRN* hudNow) {
    // The raw pointer is turned into a Ref at once, since the HUD may be destroyed between frames.
    Engine::Ref<BattleHudControllerVRN> hud(hudNow);
    // A flash already on screen is left alone, and this returns without waiting for it.
    if (!hud || hud->isShowingAbilityFlash) {
        co_return;
    }
    auto flashed = std::make_shared<bool>(false);
    hud->ShowAbilityFlash(true, [flashed] { *flashed = true; });
    while (hud && !*flashed) {
        co_await Engine::NextFrame{};
    }
}

// Returns when the scene reaches its score marker, or when it stops without one, and leaves the
// rest of the animation running. The director must be alive on entry. The trigger is taken by
// reference, so the caller has to keep the string until the scene has been started.
Engine::Routine BattleGameVRN::PlayScoringTimeline(Engine::Ref<CinemaTLController> director, const std::string& trigger,
                                                   bool success, bool couldTie) {
    // All three flags go up before the scene starts. Raised afterwards, they would wipe out a
    // marker or stop that came during the start, and the waits would not end.
    waitingOnAbilityTimelineMarker = true;
    waitingOnFadeoutTimelineMarker = true;
    waitingOnAbilityAnimationFinished = true;
    director->SetTLMarkerReceivedEvent(this, &BattleGameVRN::OnAbilityMarkerReceived);
    // The handler left from the scene before is removed first, so a stop of that scene can't lower
    // the flags just raised for this one.
    director->RemoveTLStoppedEvent(kAbilityAnimationFinishedKey);
    director->PlayResultTL(trigger, success, couldTie, 0, false, nullptr);
    // The stop (or a play that never started) ends every wait, so a timeline without its score
    // marker cannot hold the turn.
    director->SetTLStoppedEvent(AbilityAnimationFinishedHandler(), kAbilityAnimationFinishedKey);
    if (!director->activePlayer) {
        director->ForceStop();
    }
    while (waitingOnAbilityTimelineMarker && director) {
        co_await Engine::NextFrame{};
    }
    if (!director) {
        // A director that went takes its markers and its stop with it.
        OnAbilityAnimationFinished();
        co_return;
    }
    // Only the score handler is taken off. The stop handler stays on to report the end of the
    // animation, and the fade-out handler belongs to UseAbilityAsync.
    director->RemoveTLMarkerReceivedEvent(this, &BattleGameVRN::OnAbilityMarkerReceived);
}

void BattleGameVRN::OnAbilityMarkerReceived(const TimelineMarker& marker) {
    if (marker.kind == TimelineMarkerKinds::Score) {
        waitingOnAbilityTimelineMarker = false;
    }
}

void BattleGameVRN::OnAbilityFadeoutMarkerReceived(const TimelineMarker& marker) {
    if (marker.kind == TimelineMarkerKinds::Fadeout) {
        waitingOnFadeoutTimelineMarker = false;
    }
}

// The director may keep this past the match, so it holds a Ref and does nothing once the match is
// gone.
std::function<void()> BattleGameVRN::AbilityAnimationFinishedHandler() {
    return [game = Engine::Ref<BattleGameVRN>(this)] {
        if (game) {
            game->OnAbilityAnimationFinished();
        }
    };
}

// Marker handlers are registered under this match's address and the same method, so both must
// match to remove them. Removing all of them together leaves the director with no marker callback
// into this match from the methods named here.
void BattleGameVRN::RemoveDirectorHandlers(CinemaTLController& director) {
    director.RemoveTLMarkerReceivedEvent(this, &BattleGameVRN::OnAbilityMarkerReceived);
    director.RemoveTLMarkerReceivedEvent(this, &BattleGameVRN::OnAbilityFadeoutMarkerReceived);
    director.RemoveTLMarkerReceivedEvent(this, &BattleGameVRN::OnVictoryAnimationMarkerReceived);
    director.RemoveTLStoppedEvent(kAbilityAnimationFinishedKey);
}

// The common end for a scene: it lowers every flag the ability waits on, whichever markers came or
// didn't. If UseAbilityAsync has already asked for the early set-up, it starts here; if not, that
// routine sees the lowered flag and starts it itself.
void BattleGameVRN::OnAbilityAnimationFinished() {
    waitingOnAbilityTimelineMarker = false;
    waitingOnFadeoutTimelineMarker = false;
    waitingOnAbilityAnimationFinished = false;
    if (early1v1Setup == Early1v1SetupState::onAbilityAnimFinished) {
        StartEarly1v1Setup();
    }
}

// Does nothing unless the set-up is still waiting for this signal. UseAbilityAsync resets the
// state when the turn is over, which makes a late stop harmless to the next one.
void BattleGameVRN::OnShotResolutionFinished() {
    if (early1v1Setup == Early1v1SetupState::onShotResolutionFinished) {
        StartEarly1v1Setup();
    }
}

void BattleGameVRN::StartEarly1v1Setup() {
    Engine::Debug::Log("using early 1v1 setup for next phase before end of current phase.");
    // Set before the director is called, so a callback that comes at once can still move the state
    // to finished. It also keeps the two stop signals from starting the set-up a second time.
    early1v1Setup = Early1v1SetupState::running;
    // The next phase's ball carrier, not this phase's focus: the turn that follows skips its own
    // navigation and starts from this placement.
    const PlayerState* holder = early1v1SetupFocusedActor;
    // Used once and cleared, so a later phase can't pick up an old player.
    early1v1SetupFocusedActor = nullptr;
    CinemaTLController* director = Present<CinemaTLController>();
    const auto finished = [game = Engine::Ref<BattleGameVRN>(this)] {
        if (game) {
            game->early1v1Setup = Early1v1SetupState::finished;
        }
    };
    // With no chosen player the director gets the current team's index instead. With no director
    // there is nothing to place, so the set-up counts as finished right away.
    if (director && holder) {
        director->NoPlayNavigationTL(holder, finished);
    } else if (director) {
        director->NoPlayNavigationTL(currentTeam->Index(), finished);
    } else {
        early1v1Setup = Early1v1SetupState::finished;
    }
}

// ---- putback -------------------------------------------------------------------------------------

namespace {

// A null player or one without a formation slot is in no zone. Such a player adds nothing to the
// interior ratings and is picked for a putback only when no candidate has a zone.
BasketballZoneEnum ZoneOf(const SportsPlayerState* player) {
    return player && player->formationSlot
               ? BasketballSubZoneEnumExtensions::GetParentZone(player->formationSlot->SubZone())
               : BasketballZoneEnum::None;
}

} // namespace

// Compares the two teams' interior ratings to decide whether a miss is put back in, then picks the
// teammate who does it. Null means the miss stands. It reads currentTeam, so it has to be called
// before the turn passes on.
SportsPlayerState* BattleGameVRN::RollPutback(const AbilityState* ability) {
    const TeamInfo* offense = Team(*currentTeam);
    const TeamInfo* defense = Team(!*currentTeam);
    if (!offense || !defense) {
        return nullptr;
    }
    int offenseSum = 0;
    int defenseSum = 0;
    for (const auto& player : offense->Players) {
        offenseSum += ZoneOf(player.get()) == BasketballZoneEnum::Interior ? player->OffenseStats.rating : 0;
    }
    for (const auto& player : defense->Players) {
        defenseSum += ZoneOf(player.get()) == BasketballZoneEnum::Interior ? player->DefenseStats.rating : 0;
    }
    const SportsBattleParamsDataManager* battle = SportsBattleParamsDataManager::Sports();
    const float percent = battle ? float(battle->PutbackChance) * 0.01f : 0.0f;
    // Interior ratings of 100 against 150 with a PutbackChance of 30 give 100 * 0.3 / 150 = 0.2. A
    // defence with no interior rating gives 1 and avoids a division by zero. Without the battle
    // data the percentage is 0.
    const float chance = defenseSum < 1 ? 1.0f : float(offenseSum) * percent / float(defenseSum);
    // A draw equal to the chance still counts: at 0.2 a draw of 0.2 goes on and 0.21 leaves the
    // miss.
    if (chance < rules.value()) {
        return nullptr;
    }
    std::vector<SportsPlayerState*> candidates;
    for (const auto& player : offense->Players) {
        // The player who missed can't put back his own shot.
        if (player.get() != ability->OwnerPlayer()) {
            candidates.push_back(player.get());
        }
    }
    if (candidates.empty()) {
        return nullptr;
    }
    // The zones are tried from the basket outwards, and the first with a candidate decides. With
    // one teammate inside and three on the perimeter, the inside one is certain; the draw only
    // chooses among players of the same zone.
    for (const BasketballZoneEnum zone :
         {BasketballZoneEnum::Interior, BasketballZoneEnum::MidRange, BasketballZoneEnum::Perimeter}) {
        std::vector<SportsPlayerState*> inZone;
        for (SportsPlayerState* candidate : candidates) {
            if (ZoneOf(candidate) == zone) {
                inZone.push_back(candidate);
            }
        }
        if (!inZone.empty()) {
            return inZone[std::size_t(rules.Next(0, int(inZone.size())))];
        }
    }
    // Reached when none of the candidates stands in one of the three zones, so the choice is made
    // among them all.
    return candidates[std::size_t(rules.Next(0, int(candidates.size())))];
}

// ---- passives and consumables --------------------------------------------------------------------

bool BattleGameVRN::TryUsePlayerPassiveAbility() {
    // Passives are started here for the user's side alone, and only while it has the ball.
    if (currentTeam->Index() != 0) {
        return false;
    }
    // The flag makes the cooldowns go down once each time it is raised, however often this is
    // called in between. It is lowered even if no passive turns out to be usable.
    if (shouldProcessPlayerPassives) {
        for (PlayerState* player : GetActivePlayers(0)) {
            // Empty ability slots hold no state.
            for (auto* set : {&player->AbilitySet, &player->PassiveAbilitySet}) {
                for (auto& ability : *set) {
                    if (ability) {
                        ability->DecrementCooldown();
                    }
                }
            }
        }
        shouldProcessPlayerPassives = false;
        if (BattleHudControllerVRN::HasInstance()) {
            BattleHudControllerVRN::Instance()->UpdateCharacterTileAbilityDisplays();
        }
    }
    const TeamInfo* user = Team(OrvCore::PlayerType::User());
    // Cooldowns go down for all the user's active players, but only the focused player's passives
    // can start.
    SportsPlayerState* focused = user ? user->FocusedTeammate() : nullptr;
    if (!focused) {
        return false;
    }
    for (auto& passive : focused->PassiveAbilitySet) {
        // The first usable passive in the set's order starts, and one call starts no more than
        // one. True tells the caller that an ability routine is now under way.
        if (passive && passive->CanBeUsed()) {
            StartRoutine(UseAbilityAsync(passive.get()));
            return true;
        }
    }
    return false;
}

// False means nothing was used up. The done callback is run as soon as the consumable has been
// accepted and its routine started, not when its effects have finished, and it isn't called on a
// refusal.
bool BattleGameVRN::UseConsumable(const std::string& consumableId, const std::function<void()>& done) {
    if (gameState != GameState::PlayerTurn) {
        Engine::Debug::LogWarning("cannot use consumable during gameState: " + Engine::EnumToString(gameState));
        return false;
    }
    ConsumableAbilityState* found = nullptr;
    for (const auto& consumable : Consumables) {
        if (consumable && consumable->consumableId() == consumableId) {
            found = consumable.get();
            break;
        }
    }
    if (!found || found->quantity < 1) {
        Engine::Debug::LogWarning("consumable is missing or out of stock: " + consumableId);
        return false;
    }
    // Stricter than TryUseAbility: with no moves left even a free consumable is refused, whereas
    // there a cost of 0 passes at a limit of 0.
    if (UseGemMatchLimit() && (GemMatchLimit < 1 || GemMatchLimit < MoveLimitCostOf(found))) {
        Engine::Debug::LogWarning("consumable move limit cost is more than available, or move limit is down to zero: " +
                                  consumableId);
        return false;
    }
    UseConsumableApproved(found);
    if (done) {
        done();
    }
    return true;
}

// Checks neither the game state nor the move limit; UseConsumable does that first. The stock goes
// down before the routine starts and can't fall below zero.
void BattleGameVRN::UseConsumableApproved(ConsumableAbilityState* consumable) {
    if (auto* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->AddBattleConsumableUsed(consumable->Index, consumable->consumableId().value_or(""));
    }
    if (consumable->quantity > 0) {
        --consumable->quantity;
    }
    StartRoutine(UseAbilityAsync(consumable));
}

// ---- momentum ------------------------------------------------------------------------------------

void BattleGameVRN::SetMomentum(float momentum) {
    // A set without momentum keeps it where it is.
    if (!UseMomentum()) {
        return;
    }
    const float before = PlayerMomentum;
    // Momentum is kept between -1 and 1, so 0.9 plus 0.3 stops at 1.
    PlayerMomentum = std::clamp(momentum, -1.0f, 1.0f);
    // Only a real change is logged. Adding to a bar that is already full logs nothing, but the
    // display is still refreshed below.
    if (PlayerMomentum != before) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", double(PlayerMomentum));
        std::string value(text);
        // Trailing zeros go first, then a bare point: 0.250 becomes 0.25, and 1.000 becomes 1. The
        // point stops the loop, so the text can't run empty. A tiny negative such as -0.0001
        // prints as -0.000 and ends up as -0, which is logged as 0.
        while (value.back() == '0') {
            value.pop_back();
        }
        if (value.back() == '.') {
            value.pop_back();
        }
        Engine::Journey::Log("basketball momentum " + (value == "-0" ? std::string("0") : value));
    }
    UpdateMomentumDisplay();
}

void BattleGameVRN::OnFlyFXDoneAddMomentum(const OnFlyFXDoneCallbackData& data) {
    AddMomentum(data.amount);
}

void BattleGameVRN::AddAbilityMomentum(AbilityState* ability) {
    const auto* row = ability && ability->Item ? dynamic_cast<const SportsAbilityData*>(ability->Item->Form()) : nullptr;
    // denorm_min is the smallest positive float, so zero and negative values stop here and only a
    // row that gives momentum goes on.
    if (!row || row->MomentumValue < std::numeric_limits<float>::denorm_min()) {
        return;
    }
    BattleHudControllerVRN* hud = Present<BattleHudControllerVRN>();
    Engine::GameObject* tile = nullptr;
    Engine::Vector3 start{};
    if (hud) {
        // The flight starts from the tile that shows the ability, and each kind has its own place:
        // milestones on the momentum bar, consumables in their flyout, the rest among the ability
        // buttons.
        if (const auto* milestone = dynamic_cast<const MomentumMilestoneAbilityState*>(ability)) {
            if (VRNMomentumMilestoneTile* t = hud->momentumBar ? hud->momentumBar->GetMilestoneTile(milestone) : nullptr) {
                tile = t->gameObject();
            }
        } else if (ability->Item->isConsumable) {
            if (HUDConsumableFlyoutTileScript* t = hud->consumablesView ? hud->consumablesView->GetConsumableTile(ability) : nullptr) {
                tile = t->gameObject();
            }
        } else if (VRNButtonAnimPlayer* button = hud->abilityTilesController ? hud->abilityTilesController->GetAbilityTile(ability) : nullptr) {
            tile = button->gameObject();
            start = button->GetMomentumPosition();
        }
        // A tile with a button player keeps the start position which that button gave; others use
        // the centre of their own transform.
        if (tile && !tile->GetComponent<VRNButtonAnimPlayer>()) {
            start = tile->transform()->position();
        }
    }
    BattleHudVFXController* vfx = Present<BattleHudVFXController>();
    Engine::Transform* bar = MomentumBarTarget(hud);
    const OnFlyFXDoneCallbackData data(nullptr, row->MomentumValue, 1, {});
    // The amount is added once either way: by the landing callback if a flight starts, or at once
    // if there is no tile, no effects controller or the flight is refused. Momentum thus doesn't
    // depend on the visuals.
    if (!tile || !vfx || !vfx->GenericFlyFX(nullptr, start, bar, ::GemType::Yellow,
                                           MomentumLanding(), &data)) {
        AddMomentum(row->MomentumValue);
    }
}

// A momentum flight lands on a later frame: only a live match takes its momentum (a forfeit may
// end the match meanwhile).
std::function<void(const OnFlyFXDoneCallbackData&)> BattleGameVRN::MomentumLanding() {
    return [game = Engine::Ref<BattleGameVRN>(this)](const OnFlyFXDoneCallbackData& landed) {
        if (game) {
            game->OnFlyFXDoneAddMomentum(landed);
        }
    };
}

// The callback runs in both cases: at once when there is nothing to convert, otherwise after the
// leftover moves have been turned into momentum.
void BattleGameVRN::AddExtraTurnMomentum(std::function<void()> callback) {
    const ParamSet* set = GetParamSet();
    if (UseMomentum() && UseGemMatchLimit() && set && set->MomentumAddedForExtraTurns > 0 && GemMatchLimit > 0) {
        StartRoutine(AddExtraTurnsMomentumAsync(std::move(callback)));
        return;
    }
    if (callback) {
        callback();
    }
}

// Turns each move left into a flight of momentum, 0.1 s apart. Three moves at 0.05 each add 0.15,
// unless the limit of 1 is reached. The callback follows the last launch, not the last landing, so
// some momentum may still be in the air.
Engine::Routine BattleGameVRN::AddExtraTurnsMomentumAsync(std::function<void()> callback) {
    const ParamSet* set = GetParamSet();
    const OnFlyFXDoneCallbackData data(nullptr, set ? set->MomentumAddedForExtraTurns : 0.0f, 1, {});
    while (GemMatchLimit > 0) {
        // The move is taken before the display is told, so the counter shows what is left, and the
        // loop is sure to end.
        --GemMatchLimit;
        // Looked up again for each move, because either object may have gone during the wait.
        BattleHudControllerVRN* hud = Present<BattleHudControllerVRN>();
        BattleHudVFXController* vfx = Present<BattleHudVFXController>();
        if (hud) {
            hud->SetMoveLimit(GemMatchLimit, true, false);
        }
        Engine::Transform* bar = MomentumBarTarget(hud);
        // Without a flight the move's momentum adds at once.
        if (!vfx || !hud ||
            !vfx->GenericFlyFX(nullptr, hud->GetMoveLimitPosition(), bar, ::GemType::Yellow,
                               MomentumLanding(), &data)) {
            OnFlyFXDoneAddMomentum(data);
        }
        // No pause after the last move, so the callback isn't held up by it.
        if (GemMatchLimit > 0) {
            co_await Engine::WaitForSeconds{0.1f};
        }
    }
    if (callback) {
        callback();
    }
}

void BattleGameVRN::AddMomentum(float amount) {
    if (!UseMomentum()) {
        return;
    }
    // Momentum is kept from the user's point of view, so an amount earned by the opponent's
    // ability in play is subtracted: 0.2 with an opponent's 0.3 becomes -0.1. With no ability in
    // play the amount is added as it is.
    const bool opponents = usingAbilityState_ && usingAbilityState_->Owner().Index() == 1;
    SetMomentum(PlayerMomentum + (opponents ? -amount : amount));
}
