// The match's clock and periods, its focused teammates and moments, the simulation of the
// stretches that are not played, and the end of the match.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/components/CinemaTLController.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Math.h"
#include "modes/basketball/VarnelloPrototypeFeature.h"
#include "modes/basketball/court/CrowdController.h"
#include "modes/basketball/data/SportsQuestData.h"
#include "modes/basketball/hud/BattleHudControllerVRN.h"
#include "modes/basketball/match/BattleGameVRN.h"
#include "modes/basketball/match/BattleGameVRNSimulation.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "session/PlayerInfoScript.h"
#include "teams/BattleServerController.h"
#include "fightcard/formations/FormationDataManager.h"
#include "teams/PostMatchUtils.h"
#include "fightcard/formations/FormationLayoutDataManager.h"

namespace {

// Gives null when the singleton has no instance, so callers test the result and the match runs on
// without a HUD, camera director or crowd.
template <class T> T* Present() {
    return T::HasInstance() ? T::Instance() : nullptr;
}

// Seconds in the journey's invariant form: whole seconds without a fraction.
std::string SecondsText(float seconds) {
    // A whole value goes through an integer, so 12.0 is written as 12 with no decimal point; 12.5
    // takes the formatter below.
    if (seconds == std::floor(seconds)) {
        return std::to_string(static_cast<long long>(seconds));
    }
    return Engine::Format("{0}", seconds);
}

// Falls back to 2 for a null player or one without a formation slot, so callers may pass an unset
// focused teammate straight in.
int SlotPoints(const SportsPlayerState* player) {
    return player && player->formationSlot ? player->formationSlot->GetPointsValue() : 2;
}

} // namespace

// ---- clock ---------------------------------------------------------------------------------------

void BattleGameVRN::ConsumeSecondsForAction(float seconds) {
    // The first test is true for zero alone, and a negative amount passes and gives time back.
    // Once the game clock is at zero nothing more is taken, so the shot clock stays put as well.
    if (std::fabs(seconds) < std::numeric_limits<float>::denorm_min() || GameSecondsRemaining <= 0) {
        return;
    }
    SetGameClockSecondsRemaining(GameSecondsRemaining - seconds, true);
    if (UseShotClock()) {
        SetShotClockSecondsRemaining(ShotClockSecondsRemaining - seconds, true);
    }
}

// The setter that play, simulation and overtime share: it floors the value, writes the journey,
// refreshes the HUD and ages the timed status effects. A direct write to GameSecondsRemaining
// skips all of that.
void BattleGameVRN::SetGameClockSecondsRemaining(float seconds, bool animate) {
    const float before = GameSecondsRemaining;
    // The clock counts whole milliseconds: a remainder below one is no time left.
    GameSecondsRemaining = seconds < 0.001f ? 0.0f : seconds;
    // Nothing is logged until some period has been actively played, so stretches simulated before
    // the first play leave no clock lines, and neither does setting the same value again.
    if (GameSecondsRemaining != before && LastGamePeriodActivePlay >= 1) {
        Engine::Journey::Log("basketball clock " + std::to_string(GamePeriod) + " " + SecondsText(GameSecondsRemaining));
    }
    UpdateGameClockDisplay(animate);
    // Measured after the floor, so effects age by the time that really passed: with 5 seconds left
    // and 8 consumed, d is 5. When time is added d is negative and the effects are left alone.
    const float d = before - GameSecondsRemaining;
    if (d > 0) {
        for (auto& team : Teams) {
            if (team) {
                team->statusEffects.ProcessTimedStatusEffects(d);
            }
        }
    }
}

// Unlike ConsumeSecondsForAction this has no check for an expired clock, so it can bring one back
// from zero. Both clocks move by the same amount when the shot clock is in use.
void BattleGameVRN::AddGameClockSecondsRemaining(float seconds, bool animate) {
    SetGameClockSecondsRemaining(GameSecondsRemaining + seconds, animate);
    if (UseShotClock()) {
        SetShotClockSecondsRemaining(ShotClockSecondsRemaining + seconds, animate);
    }
}

// Uses the same floor as the game clock, so 0.0004 seconds becomes exactly zero. It touches
// neither the journey nor the status effects.
void BattleGameVRN::SetShotClockSecondsRemaining(float seconds, bool animate) {
    ShotClockSecondsRemaining = seconds < 0.001f ? 0.0f : seconds;
    UpdateShotClockDisplay(animate);
}

void BattleGameVRN::UpdateGameClockDisplay(bool animate) {
    if (auto* hud = Present<BattleHudControllerVRN>()) {
        hud->PresentGameClock(*this, animate);
    }
}

void BattleGameVRN::UpdateShotClockDisplay(bool animate) {
    if (auto* hud = Present<BattleHudControllerVRN>()) {
        hud->SetShotClockSeconds(ShotClockSecondsRemaining, animate);
    }
}

// ---- focused teammates and moments ---------------------------------------------------------------

PlayerState* BattleGameVRN::GetFocusedTeammatesForPhase(const OrvCore::PlayerType& side, bool doSet) {
    // Picks the shooter for the side's next possession. With doSet false this is a pure preview;
    // with doSet true it stores the choice, advances the turn order and sets the defender, so call
    // it that way once per possession.
    TeamInfo* team = Team(side);
    TeamInfo* other = Team(!side);
    if (!team || team->Players.empty()) {
        return nullptr;
    }
    const int n = int(team->Players.size());
    // A layout without a turn order plays its slots in order.
    std::vector<int> order;
    if (const FormationLayoutData* layout = team->Formation ? team->Formation->GetLayout() : nullptr) {
        order = layout->TurnOrder();
    }
    if (order.empty()) {
        for (int i = 1; i <= n; ++i) {
            order.push_back(i);
        }
    }
    // The stored index may lie beyond a shorter layout's order, so it is clamped before use. The
    // order cannot be empty here, since a team without players has already returned.
    const int index = std::clamp(team->TurnOrderIndex, 0, int(order.size()) - 1);
    // Turn orders count players from 1 while Players counts from 0. Clamping to 1..n keeps an
    // order written for a larger team from reading past the list.
    const int a = std::clamp(order[std::size_t(index)], 1, n);
    int shooter = a - 1;
    const int score = team->Score;
    const int otherScore = other ? other->Score : 0;
    // Applies from the last regular period on, with no more than one shot clock left, when the
    // team trails by exactly 3 and the shooter's slot is not worth 3. Only a three can then tie
    // the game.
    if (GamePeriod >= GAME_PERIOD_COUNT && GameSecondsRemaining <= float(SECONDS_PER_SHOT_CLOCK) &&
        score + 3 == otherScore && SlotPoints(team->Players[std::size_t(shooter)].get()) != 3) {
        // Walks the other players once, starting after the planned shooter and wrapping round:
        // with a = 4 and n = 5 the indexes tried are 4, 0, 1, 2. If nobody has a three-point slot
        // the planned shooter stays.
        for (int i = 1; i < n; ++i) {
            const SportsPlayerState* candidate = team->Players[std::size_t((a - 1 + i) % n)].get();
            if (candidate->formationSlot && candidate->formationSlot->GetPointsValue() == 3) {
                shooter = (a - 1 + i) % n;
                Engine::Debug::Log("3 pointer switch: end of game, down by 3, offense switched to a 3 point shot");
                break;
            }
        }
    }
    SportsPlayerState* chosen = team->Players[std::size_t(shooter)].get();
    if (doSet) {
        team->FocusedTeammateIndex = shooter;
        // The order moves on by one even after a three-point switch, so the player passed over
        // loses that turn instead of shooting next.
        team->TurnOrderIndex = (team->TurnOrderIndex + 1) % int(order.size());
        // The defender is the opposing player at the shooter's place.
        if (other) {
            other->SetFocusedTeammate(GetCurrentTarget(chosen));
        }
    }
    return chosen;
}

// Asks what a basket worth the focused teammate's slot would do to the score. The focus must
// therefore be set for this possession first, and IsLastPhase must be current.
void BattleGameVRN::SetMatchMoment() {
    // The count is read before it is lowered, so the checks below use the old value. After a lead
    // moment the next MATCH_MOMENT_COOLDOWN calls show no other lead moment; the win moments
    // ignore the cooldown.
    const int c = CurrentMatchMomentCooldown;
    if (c > 0) {
        --CurrentMatchMomentCooldown;
    }
    const TeamInfo* withBall = Team(*currentTeam);
    const int p = SlotPoints(withBall ? withBall->FocusedTeammate() : nullptr);
    // The user's lead, negative when behind, whichever side has the ball. Trailing 50-51 with a
    // two-point slot gives d = -1 and after = 1, so the user could take the lead.
    const int d = GetScore(OrvCore::PlayerType::User()) - GetScore(OrvCore::PlayerType::Opponent());
    const bool userBall = currentTeam == &OrvCore::PlayerType::User();
    const int after = userBall ? d + p : d - p;
    CurrentMatchMoment = MatchMoment::none;
    // A tie counts as not leading, so any user basket from a tie qualifies. While the cooldown
    // runs the moment stays none, because this branch is taken and the last one is not tried.
    if (userBall && d <= 0 && after > 0) {
        if (IsLastPhase) {
            CurrentMatchMoment = MatchMoment::playerCouldWinGame;
        } else if (c <= 0) {
            CurrentMatchMoment = MatchMoment::playerCouldTakeLead;
            CurrentMatchMomentCooldown = MATCH_MOMENT_COOLDOWN;
        }
    } else if (!userBall && d >= 1 && after < 0) {
        if (IsLastPhase) {
            CurrentMatchMoment = MatchMoment::opponentCouldWinGame;
        } else if (c <= 0) {
            CurrentMatchMoment = MatchMoment::opponentCouldTakeLead;
            CurrentMatchMomentCooldown = MATCH_MOMENT_COOLDOWN;
        }
    } else if (IsLastPhase) {
        // Reached in the last phase when the basket would not turn the lead. After 0 means it
        // would level the score, as when the user trails by 2 and shoots for 2.
        CurrentMatchMoment = after == 0 ? (userBall ? MatchMoment::playerCouldTieGame : MatchMoment::opponentCouldTieGame)
                                        : MatchMoment::lastPlay;
    }
}

// True only when a HUD is present and it accepted the moment, so a caller can tell whether a
// banner is really on screen.
bool BattleGameVRN::ShowMatchMomentBanner() {
    auto* hud = Present<BattleHudControllerVRN>();
    return hud && hud->TryShowPhaseFeedbackBanner(CurrentMatchMoment);
}

void BattleGameVRN::ShowPhaseBanner() {
    if (auto* hud = Present<BattleHudControllerVRN>()) {
        hud->ShowPhaseBanner(currentTeam->Index() == 0);
    }
}

// Fires its event once per period, however often it is called. The period it stores also tells the
// rest of the match whether anything has been played at all: below 1 means everything so far was
// simulated.
bool BattleGameVRN::TryStartingGamePeriodActivePlay() {
    if (GamePeriod == LastGamePeriodActivePlay) {
        return false;
    }
    // Stored before the event is raised, so a listener that asks about active play already sees
    // this period as started.
    LastGamePeriodActivePlay = GamePeriod;
    StartingGamePeriodActivePlay.Invoke();
    return true;
}

// ---- periods -------------------------------------------------------------------------------------

void BattleGameVRN::BeginGamePeriod() {
    // Opens the next period with the ball on the user's side. The period number rises even in a
    // game without a clock, which then leaves the remaining seconds as they were.
    const ParamSet* set = GetParamSet();
    ++GamePeriod;
    currentTeam = &OrvCore::PlayerType::User();
    if (!set || set->GameClockTotalSeconds <= 0) {
        if (auto* hud = Present<BattleHudControllerVRN>()) {
            hud->HideGameClock();
        }
        return;
    }
    // The overtime length applies only past the last regular period and only when the set enables
    // overtime; otherwise the period gets the regular length.
    if (GamePeriod <= GAME_PERIOD_COUNT || set->OvertimeClockTotalSeconds < 1) {
        GameSecondsRemaining = float(SECONDS_PER_GAME_PERIOD);
    } else {
        GameSecondsRemaining = float(SECONDS_PER_OVERTIME_PERIOD);
    }
    // Shown at once: a period played from its first second has no simulated stretch to show it.
    UpdateGameClockDisplay(false);
    Engine::Journey::Log("basketball period " + std::to_string(GamePeriod) + " start " +
                         SecondsText(GameSecondsRemaining));
}

// A timed game ends its period on the clock alone. An untimed one ends when the side in
// currentTeam reaches the winning score, so currentTeam must still be the side that just scored. A
// winning score of 0 never ends it.
bool BattleGameVRN::ShouldEndGamePeriod() const {
    const ParamSet* set = GetParamSet();
    if (!set) {
        return false;
    }
    if (set->GameClockTotalSeconds > 0) {
        return GameSecondsRemaining <= 0;
    }
    return set->WinningScore > 0 && GetScore(*currentTeam) >= set->WinningScore;
}

// True means the flow has been handed on, either to the simulation of the next period or to the
// end of the match, and the caller must not continue the current turn.
bool BattleGameVRN::TryEndGamePeriod() {
    if (!ShouldEndGamePeriod()) {
        return false;
    }
    const ParamSet* set = GetParamSet();
    const bool tied = GetScore(OrvCore::PlayerType::User()) == GetScore(OrvCore::PlayerType::Opponent());
    // An overtime simulated whole with equal rates ends as tied as it began, and so would every
    // one after it: the match ends on a tie once such an overtime is over.
    const bool simulatedOvertimeTie = GamePeriod > GAME_PERIOD_COUNT && tied && LastGamePeriodActivePlay != GamePeriod;
    // In a timed game a regular period before the last leads to another whatever the score. From
    // the last one on, only a tie with overtime enabled does. An untimed game falls through to
    // EndMatch.
    if (set->GameClockTotalSeconds > 0 && !simulatedOvertimeTie &&
        (GamePeriod < GAME_PERIOD_COUNT || (set->OvertimeClockTotalSeconds >= 1 && tied))) {
        SetGameState(GameState::RunSimulation);
        return true;
    }
    EndMatch();
    return true;
}

// ---- simulation ----------------------------------------------------------------------------------

std::vector<std::array<int, 2>> BattleGameVRN::CalculateGamePeriodSimulationScores(int periods,
                                                                                   int secondsRemainingInLastPeriod) {
    // Draws a final score for each side and splits it over the periods. The result is indexed by
    // period from 0, then by side with 0 for the user.
    const ParamSet* set = GetParamSet();
    std::vector<std::array<int, 2>> plan(std::size_t(std::max(0, periods)));
    if (!set || periods < 1) {
        return plan;
    }
    // The generator leaves out its upper bound, hence the added 1 to make hi reachable. A reversed
    // range yields lo instead of asking for an impossible draw.
    const auto draw = [this](int lo, int hi) { return hi < lo ? lo : rules.Next(lo, hi + 1); };
    const int common = draw(set->CommonStartingScoreMin, set->CommonStartingScoreMax);
    std::array<int, 2> totals = {common + draw(set->PlayerStartingScoreMin, set->PlayerStartingScoreMax),
                                 common + draw(set->OpponentStartingScoreMin, set->OpponentStartingScoreMax)};
    // The whole rating difference goes to the stronger side as points: 84 against 80 gives the
    // user 4 more, and equal ratings add nothing.
    if (set->UseSimScoreFromOVR && Teams[0] && Teams[1]) {
        const int d = Teams[0]->OverallRating() - Teams[1]->OverallRating();
        totals[d >= 0 ? 0 : 1] += std::abs(d);
    }
    // Raises the earlier periods' share to allow for a last period that is not simulated to its
    // end. With 4 periods and half of the last one left, f is 1 + 0.5 / 3, about 1.17.
    float f = 1;
    if (periods >= 2 && secondsRemainingInLastPeriod >= 1) {
        f = 1.0f + (float(secondsRemainingInLastPeriod) / float(SECONDS_PER_GAME_PERIOD)) / float(periods - 1);
    }
    std::array<int, 2> given{};
    for (int i = 0; i < periods; ++i) {
        for (std::size_t t = 0; t < 2; ++t) {
            int points;
            if (i < periods - 1) {
                // For a total of 80 over 4 periods at that factor this is 23 before the random
                // shift of -5 to 4. The integer division drops a remainder, which the last period
                // picks up.
                points = Engine::Mathf::RoundToInt(f * float(totals[t] / periods)) + rules.Next(-5, 5);
            } else {
                // The last period takes whatever has not been given out, so the periods add up to
                // the drawn total exactly: 80 less three times 23 leaves 11.
                points = totals[t] - given[t];
            }
            plan[std::size_t(i)][t] = points;
            given[t] += points;
        }
    }
    return plan;
}

// Moves the match forward to the next stretch to be played, simulating what lies before it and
// opening new periods on the way. isRequiredSim says whether the current period may itself be one
// to stop in; periods opened by the loop always may.
void BattleGameVRN::RunSimulation(bool isRequiredSim) {
    const ParamSet* set = GetParamSet();
    if (!set) {
        EndSimulation();
        return;
    }
    // The plan is drawn once, before any active play, and only when the last regular period is the
    // sole one to be played. It is kept in a member, so a later call goes on with the same totals.
    if (!simulationPlan_ && LastGamePeriodActivePlay <= 0 && set->GameClockTotalSeconds >= 1 &&
        !set->UseSinglePossessionGamePlay && set->GamePeriodsToPlay == std::vector<int>{GAME_PERIOD_COUNT}) {
        simulationPlan_ = CalculateGamePeriodSimulationScores(GAME_PERIOD_COUNT, set->GameClockTotalSeconds);
    }
    // Seconds to simulate in the current period: all that is left, unless a stop below shortens
    // it.
    float x = GameSecondsRemaining;
    const OrvCore::PlayerType* next = &OrvCore::PlayerType::User();
    bool required = isRequiredSim;
    std::vector<BattleGameVRNSimulation::Results> simulated;
    while (true) {
        bool stop = false;
        if (set->UseSinglePossessionGamePlay) {
            // Both values count from the start of the match. With 600-second periods, period 2
            // ends at e = 1200, and 450 seconds left means t = 750.
            const int e = GamePeriod * SECONDS_PER_GAME_PERIOD;
            const int t = Engine::Mathf::RoundToInt(float(e) - GameSecondsRemaining);
            for (const KeyMomentGamePlayData& moment : set->KeyMomentsToPlay) {
                // Takes the first listed moment after t and within this period, so the list's
                // order matters. With t = 750 a moment at 900 simulates 150 seconds. The strict
                // comparison keeps a moment that has just been reached from being chosen again.
                if (t < moment.startTime && moment.startTime <= e) {
                    x = std::max(0.0f, float(moment.startTime - t));
                    next = moment.offenseOrDefense ? &OrvCore::PlayerType::User() : &OrvCore::PlayerType::Opponent();
                    ShotClockSecondsRemaining = float(moment.duration);
                    stop = true;
                    break;
                }
            }
        } else {
            if (set->GameClockTotalSeconds < 1) {
                break;
            }
            // Overtime with its own length is played, not simulated: the clock is set to that
            // length and the loop ends.
            if (GamePeriod > GAME_PERIOD_COUNT && set->OvertimeClockTotalSeconds >= 1) {
                SetGameClockSecondsRemaining(float(set->OvertimeClockTotalSeconds), false);
                break;
            }
            if (required) {
                const auto& periods = set->GamePeriodsToPlay;
                // An empty list makes every period playable. Otherwise a period that is not listed
                // is simulated to its end.
                if (periods.empty() || std::find(periods.begin(), periods.end(), GamePeriod) != periods.end()) {
                    // Leaves GameClockTotalSeconds to play: of 600 seconds with 120 to be played,
                    // 480 are simulated. If the played part covers the whole period x is 0 and the
                    // simulation is skipped.
                    x = std::max(0.0f, x - float(set->GameClockTotalSeconds));
                    stop = true;
                }
            }
        }
        if (x > 0) {
            std::array<BattleGameVRNSimulation::TeamView, 2> views;
            for (std::size_t side = 0; side < 2; ++side) {
                if (TeamInfo* team = Teams[side].get()) {
                    views[side].score = team->Score;
                    for (const auto& player : team->Players) {
                        // Pushed in the order of Players, because the scoring index that comes
                        // back in the results is used on that same list.
                        views[side].playerPoints.push_back(player->PointsEarned);
                    }
                    // The callback holds the raw team and set pointers, so a view must not outlive
                    // them.
                    views[side].stats = [team, set](float momentum, float elapsed) {
                        return BattleGameVRNSimulation::TeamStats{team->GetModifiedStat(true, momentum, elapsed, set),
                                                                  team->GetModifiedStat(false, momentum, elapsed, set)};
                    };
                }
            }
            std::optional<std::array<int, 2>> planned;
            // Periods count from 1 and the plan from 0. A period beyond the plan, such as an
            // overtime, is simulated without a planned score.
            if (simulationPlan_ && GamePeriod >= 1 && GamePeriod <= int(simulationPlan_->size())) {
                planned = (*simulationPlan_)[std::size_t(GamePeriod - 1)];
            }
            const BattleGameVRNSimulation::Results results = BattleGameVRNSimulation::SimulatePeriod(
                GamePeriod, GameSecondsRemaining, x, *currentTeam, PlayerMomentum, views, *next, planned,
                set->PointsPerSecond, rules);
            Engine::Journey::Log("basketball sim " + std::to_string(GamePeriod) + " " + SecondsText(x) +
                                 "s possessions=" + std::to_string(results.possessions.size()));
            // Must come before the next pass, which reads the scores, momentum and side with the
            // ball from the match again.
            SyncGameWithSimulationResults(results);
            simulated.push_back(results);
        }
        // After the last regular period the loop ends even without a stop; EndSimulation then
        // decides between overtime and the end of the match.
        if (stop || GamePeriod >= GAME_PERIOD_COUNT) {
            break;
        }
        BeginGamePeriod();
        x = float(SECONDS_PER_GAME_PERIOD);
        next = &OrvCore::PlayerType::User();
        required = true;
    }
    // With the set's period view the match goes on when the view's continue says so.
    if (auto* hud = Present<BattleHudControllerVRN>(); hud && set->UseSimScreen && !simulated.empty() &&
                                                       hud->PresentPeriodView(*this, simulated)) {
        return;
    }
    EndSimulation();
}

// Writes a simulated stretch into the match. The period is set first because the points below are
// booked to it.
void BattleGameVRN::SyncGameWithSimulationResults(const BattleGameVRNSimulation::Results& results) {
    GamePeriod = results.gamePeriod;
    if (!results.possessions.empty()) {
        // The ball goes to the side that did not have the last possession. The address is kept,
        // and SetMatchMoment compares it with the shared User object, so this must be that object
        // and not a copy.
        currentTeam = &!*results.possessions.back().team;
    }
    float momentum = PlayerMomentum;
    for (const BattleGameVRNSimulation::Possession& possession : results.possessions) {
        TeamInfo* team = Team(*possession.team);
        if (!team) {
            continue;
        }
        team->AddScore(possession.score, GamePeriod);
        momentum += possession.momentum;
        // A basket without a valid scorer still counts for the team, but no player is credited
        // with it.
        if (possession.score > 0 && possession.scoringTeammateIndex >= 0 &&
            possession.scoringTeammateIndex < int(team->Players.size())) {
            team->Players[std::size_t(possession.scoringTeammateIndex)]->PointsEarned += possession.score;
        }
    }
    for (int side = 0; side < 2; ++side) {
        UpdateScoreDisplay(side, false);
    }
    SetMomentum(momentum);
    // The time left comes from the stretch as a whole: summing each possession's share leaves a
    // single-precision residue that keeps a period from ending, or its last phase from being met.
    SetGameClockSecondsRemaining(results.startingGameTime - results.simTime, false);
    Engine::Journey::Log("basketball score " + std::to_string(GetScore(OrvCore::PlayerType::User())) + "-" +
                         std::to_string(GetScore(OrvCore::PlayerType::Opponent())) + " period " +
                         std::to_string(GamePeriod));
}

// A stretch simulated to zero ends its period here and goes no further. Otherwise play begins, and
// the puzzle is started only if no period has been actively played yet.
void BattleGameVRN::EndSimulation() {
    if (TryEndGamePeriod()) {
        return;
    }
    if (auto* world = Present<BattleWorldController>()) {
        world->EnableSetupGameCam(-1);
    }
    if (LastGamePeriodActivePlay < 1) {
        StartPuzzle();
    }
    SetGameState(GameState::AnimationBeforeTurn);
}

// ---- end of the match ----------------------------------------------------------------------------

int BattleGameVRN::ReportedStars() const {
    // A match's rating is always full; the server records the stars from the end type.
    return 3;
}

// Leads to the end view by one of two ways: through the victory scene after a win that was played,
// or at once after a loss, a tie or a fully simulated match.
void BattleGameVRN::EndMatch() {
    SetGameState(GameState::Idle);
    // Arms ShowEndGameUI, which both the scene's fade-out and its completion call. Without the
    // flag the end view and the report would come twice.
    waitingToShowEndGameUI = true;
    const int user = GetScore(OrvCore::PlayerType::User());
    const int opponent = GetScore(OrvCore::PlayerType::Opponent());
    const int d = user - opponent;
    if (d >= 1) {
        if (auto* feature = Orv::GameFeatures::VarnelloPrototypeFeature::Instance()) {
            // The maximum keeps a win on a lower level from reducing the progress already reached.
            feature->LevelsCompleted = std::max(feature->LevelsCompleted, std::uint32_t(feature->paramSetType));
        }
    }
    const bool played = LastGamePeriodActivePlay >= 1;
    Engine::Journey::Log(std::string("basketball result ") + (d >= 1 ? "win " : "lose ") + std::to_string(user) + "-" +
                         std::to_string(opponent) + " played=" + (played ? "1" : "0"));
    // The home crowd cheers its team's win and boos its loss; a tie leaves it be.
    if (d != 0) {
        if (auto* crowd = Present<CrowdController>()) {
            // True when both sides of the comparison agree: a user loss away from home is a home
            // win and brings cheers, while a user loss at home brings boos.
            const bool homeWon = (d >= 1) == (HomeTeam == &OrvCore::PlayerType::User());
            crowd->PlayAnimation(homeWon ? CrowdController::AnimState::Cheer : CrowdController::AnimState::Boo);
            if (homeWon && crowdVictorySound) {
                OrvCore::OrvSoundPlayer::PlaySound(crowdVictorySound, true, false, false, 1.0f, 20, 1.0f);
            }
        }
    }
    if (d < 1 || !played) {
        OnVictoryAnimationFinished();
        return;
    }
    currentTeam = &OrvCore::PlayerType::User();
    if (auto* director = Present<CinemaTLController>()) {
        // The victory scene is the user's side's, whoever had the last possession.
        director->CurrentTeam = currentTeam->Index();
        // The scene's fade-out opens the end view; its end runs the completion. Both are bound to
        // the match by a live handle: the director may outlive it (a forfeit during the scene).
        director->SetTLMarkerReceivedEvent(this, &BattleGameVRN::OnVictoryAnimationMarkerReceived);
        // The second argument relies on the moment still being that of the final possession, so
        // SetMatchMoment must not run again before this.
        director->PlayPostAbilityTL(true, CurrentMatchMoment == MatchMoment::playerCouldWinGame,
                                    [game = Engine::Ref<BattleGameVRN>(this)] {
                                        if (game) {
                                            game->OnVictoryAnimationFinished();
                                        }
                                    });
    } else {
        // With no director there is no marker or completion to wait for, so the finish is run
        // directly.
        OnVictoryAnimationFinished();
    }
}

void BattleGameVRN::OnVictoryAnimationMarkerReceived(const TimelineMarker& marker) {
    if (marker.kind == TimelineMarkerKinds::Fadeout) {
        ShowEndGameUI();
    }
}

void BattleGameVRN::OnVictoryAnimationFinished() {
    // The ball and models are hidden before the end view is asked for. If the fade-out has already
    // opened that view, the second call returns at once.
    ResetBattleSceneForEndOfGamePeriod();
    ShowEndGameUI();
}

void BattleGameVRN::ResetBattleSceneForEndOfGamePeriod() {
    if (auto* shooter = Present<BallShooterController>()) {
        shooter->EnableBall(false);
    }
    if (auto* director = Present<CinemaTLController>()) {
        director->ShowAllModels(false);
    }
}

// Shows the result and sends the report, once per EndMatch. Clearing the flag comes first, so a
// repeated call finds nothing to do.
void BattleGameVRN::ShowEndGameUI() {
    if (!waitingToShowEndGameUI) {
        return;
    }
    waitingToShowEndGameUI = false;
    if (auto* director = Present<CinemaTLController>()) {
        director->RemoveTLMarkerReceivedEvent(this, &BattleGameVRN::OnVictoryAnimationMarkerReceived);
    }
    const int user = GetScore(OrvCore::PlayerType::User());
    const int opponent = GetScore(OrvCore::PlayerType::Opponent());
    // A tie counts as not won here, matching the result that EndMatch logs.
    const bool win = user > opponent;
    const int stars = ReportedStars();
    if (auto* hud = Present<BattleHudControllerVRN>()) {
        hud->HideScoreboard(true);
        if (BattleHudGameEndView* view = hud->ShowGameEnd()) {
            // Leaving the match waits for the player's continue, while the report further down is
            // sent without waiting for it.
            view->OnContinue.Subscribe([] { PostMatchUtils::Exit(); });
            BattleHudGameEndView::TeamEntry mine;
            BattleHudGameEndView::TeamEntry theirs;
            mine.score = user;
            theirs.score = opponent;
            const PlayerInfoScript* info = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
            const std::string name =
                info && info->SaveData.PlayerData ? info->SaveData.PlayerData->MultiplayerPlayerName : std::string();
            // A missing profile and an empty player name both end in the localized default.
            mine.name = name.empty() ? OrvCore::OrvLocalization::Get("!!PLAYER_TEAM", "Your team") : name;
            theirs.name = OrvCore::OrvLocalization::Get("!!OPPONENT_TEAM", "Opponent");
            for (auto [entry, side] : {std::pair{&mine, 0}, std::pair{&theirs, 1}}) {
                // A side without team data keeps the entry's default logo, short name and ID, but
                // its name and score are still shown.
                if (const CharacterCategoryData* team = GetTeamData(side)) {
                    entry->logoTexturePath = team->LogoTexture();
                    entry->shortName = team->ShortName();
                    entry->teamID = team->ID();
                }
            }
            view->Populate(mine, theirs);
        }
    }
    Engine::Journey::Log(std::string("board basketball end ") + (win ? "win" : "lose") +
                         " score=" + std::to_string(user) + " stars=" + std::to_string(stars));
    // When set, this hook takes the place of the server report. The HUD has been filled by then,
    // so a test sees the same end view.
    if (ReportEndForTests) {
        ReportEndForTests(win, stars, user, opponent);
        return;
    }
    const Engine::Json::Object stats = SportsBattle::SportsBattleStatsExtensions::CreateSportsBattleStats(user, opponent);
    BattleServerController::MatchReport report;
    const PlayerInfoScript* info = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    report.quest = info ? info->StateData.CurrentActiveQuest() : nullptr;
    for (std::size_t side = 0; side < 2; ++side) {
        if (!Teams[side]) {
            continue;
        }
        for (const auto& player : Teams[side]->Players) {
            const auto& character = player->Character();
            // A player without a character or form still adds an entry, so the positions in the
            // list keep matching the team's order.
            const std::string id = character && character->Form ? character->Form->ID() : std::string();
            (side == 0 ? report.teamIds : report.opponentIds).push_back(id);
        }
    }
    report.score = user;
    BattleServerController::OnMatchOver(win ? GameEndType::win : GameEndType::lose, stars, Engine::Json::Write(stats),
                                        report);
}

void BattleGameVRN::ForfeitGame() {
    // Leaves without going through EndMatch, so the end view and the report made in ShowEndGameUI
    // are both bypassed.
    Engine::Journey::Log("basketball forfeit");
    PostMatchUtils::Exit();
}
