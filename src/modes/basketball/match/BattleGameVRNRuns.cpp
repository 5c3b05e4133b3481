// Scoring runs: a possession whose bar ended beyond full becomes a run of up to three plays;
// both teams' run points are added and the clock jumps by the run's seconds.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "characters/visuals/components/CinemaTLController.h"
#include "collapse/board/driver/PZGame.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Time.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Math.h"
#include "teams/court/SportsAbilityData.h"
#include "modes/basketball/hud/AbilityPresentation.h"
#include "modes/basketball/hud/BattleHudActionBar.h"
#include "modes/basketball/hud/BattleHudControllerVRN.h"
#include "modes/basketball/hud/GameClockTile.h"
#include "modes/basketball/match/BattleGameVRN.h"

// Picks up to three plays from the front of a pool, steering their worth towards the points. With
// 5 points and plays worth 2, 3 and 2 it takes the 2, drops the other 2 because 3 remain, and
// takes the 3. The candidates' order decides, so the caller shuffles them.
std::vector<BattleGameVRN::ScoringRunEntry>
BattleGameVRN::ChooseScoringRunPlays(int points, const std::vector<ScoringRunEntry>& candidates) {
    std::vector<ScoringRunEntry> chosen;
    std::vector<ScoringRunEntry> pool;
    int p = points;
    while (p > 0 && chosen.size() < 3) {
        // A pool that has been used up is refilled from the full list, so a short list can show
        // the same play more than once.
        if (pool.empty()) {
            pool = candidates;
        }
        const auto worth = [](const ScoringRunEntry& e) { return e.abilityData ? e.abilityData->PointsValue : 0; };
        // With 3 left a two would leave a single point, so the twos go. With 1, 2 or 4 left the
        // threes go, and 4 becomes 2 + 2. With 1 left a two may still overshoot, which simply ends
        // the loop.
        if (p == 3) {
            std::erase_if(pool, [&](const ScoringRunEntry& e) { return worth(e) == 2; });
        } else if (p == 1 || p == 2 || p == 4) {
            std::erase_if(pool, [&](const ScoringRunEntry& e) { return worth(e) == 3; });
        }
        // When nothing fits, the run shows fewer plays. The points awarded do not depend on the
        // plays chosen.
        if (pool.empty()) {
            break;
        }
        chosen.push_back(pool.front());
        p -= worth(pool.front());
        pool.erase(pool.begin());
    }
    return chosen;
}

// True means a routine has been started that will end the turn itself, so the caller must not end
// it too. False leaves the turn untouched.
bool BattleGameVRN::TryStartScoringRun(const OrvCore::PlayerType& runTeam) {
    const ParamSet* set = GetParamSet();
    if (!set || !set->UseScoringRunsV2) {
        return false;
    }
    // At least 1, so an unset bar size cannot lead to a division by zero.
    const float full = float(std::max(1, GetFullBarFill()));
    // The share of the bar in the run team's direction: the user fills it upwards, the opponent
    // pushes it below zero. With a full size of 100, a fill of 120 gives the user 1.2 and a fill
    // of -20 gives the opponent 1.2.
    const float r = runTeam.Index() == 0 ? ObjectiveBarFill / full : 1.0f - ObjectiveBarFill / full;
    // The epsilon lets an exactly full bar count even when the division lands a hair below 1.
    if (r + std::numeric_limits<float>::epsilon() < 1) {
        return false;
    }
    // An exactly full bar earns the base points, and the overshoot adds its share of MaxPoints: r
    // = 1.2 with 10 and 4 gives 6. The sum is not capped at MaxPoints.
    const int runPoints = Engine::Mathf::RoundToInt((r - 1) * float(set->ScoringRunTeam.MaxPoints) + float(set->ScoringRunTeam.BasePoints));
    const int otherPoints =
        Engine::Mathf::RoundToInt((r - 1) * float(set->ScoringRunOtherTeam.MaxPoints) + float(set->ScoringRunOtherTeam.BasePoints));
    std::array<int, 2> scores{};
    scores[std::size_t(runTeam.Index())] = runPoints;
    scores[std::size_t(1 - runTeam.Index())] = otherPoints;
    // Both teams' points take time: at 3 seconds a point, 6 and 2 points make a run of 24 seconds.
    const float seconds = float(set->ScoringRunSecondsPerPoint * (scores[0] + scores[1]));
    const TeamInfo* team = Team(runTeam);
    std::vector<SportsPlayerState*> left;
    if (team) {
        for (const auto& player : team->Players) {
            left.push_back(player.get());
        }
    }
    // Draws a random player and removes them, so nobody comes up twice in one round. The list must
    // not be empty, which both callers check first.
    const auto draw = [this, &left]() {
        const std::size_t i = std::size_t(rules.Next(0, int(left.size())));
        SportsPlayerState* player = left[i];
        left.erase(left.begin() + std::ptrdiff_t(i));
        return player;
    };
    std::vector<ScoringRunEntry> candidates;
    while (!left.empty()) {
        SportsPlayerState* player = draw();
        const AbilityState* offense = player->OffensiveAbility;
        const auto* row = offense && offense->Item ? dynamic_cast<const SportsAbilityData*>(offense->Item->Form()) : nullptr;
        // A player whose ability has no animation or no points is left out, though the draw has
        // already used them up.
        if (row && !row->AnimTrigger().empty() && row->PointsValue >= 1) {
            candidates.push_back({player, row, true});
        }
    }
    // The opponent also gets basic abilities, each given to a different random player. They are
    // added after the players' own abilities and so come up later. The list has been emptied by
    // the loop above and is filled again first.
    if (runTeam.Index() == 1 && team) {
        for (const auto& player : team->Players) {
            left.push_back(player.get());
        }
        for (const std::string& id : set->BasicAbilityIDs) {
            if (left.empty()) {
                break;
            }
            auto* row = dynamic_cast<SportsAbilityData*>(SportsAbilityDataManager::Instance().GetData(id, true));
            if (row) {
                candidates.push_back({draw(), row, false});
            }
        }
    }
    const std::vector<ScoringRunEntry> plays = ChooseScoringRunPlays(runPoints, candidates);
    Engine::Journey::Log(std::string("basketball run ") + (runTeam.Index() == 0 ? "user" : "opponent") + " points=" +
                         std::to_string(scores[0]) + "/" + std::to_string(scores[1]) + " plays=" +
                         std::to_string(plays.size()) + " seconds=" + std::to_string(int(seconds)));
    StartRoutine(ProcessScoringRunAsync(runTeam, plays, seconds, scores));
    return true;
}

// Shows the plays, then books the score, moves the clock and ends the turn; the last three happen
// even without a HUD or director. runTeam is a reference kept across the waits and compared by
// address below, so it must be one of the shared PlayerType objects.
Engine::Routine BattleGameVRN::ProcessScoringRunAsync(const OrvCore::PlayerType& runTeam,
                                                      std::vector<ScoringRunEntry> entries, float totalSeconds,
                                                      std::array<int, 2> runScores) {
    SetGameState(GameState::ProcessingAbility);
    if (GXProto::PZGame* board = CollapseGame()) {
        board->StopPuzzleGameplay();
    }
    // Held by reference: the HUD may go while the run waits.
    Engine::Ref<BattleHudControllerVRN> hud(BattleHudControllerVRN::HasInstance() ? BattleHudControllerVRN::Instance()
                                                                                   : nullptr);
    if (hud) {
        hud->UpdateConsumableButtonInteractability(0);
        if (hud->playerStatsDisplay) {
            hud->playerStatsDisplay->ShowStats(false, {});
        }
    }
    // The bar and the move counter finish showing the last move first, then a moment more.
    float settled = Engine::Time::time();
    // The handle is tested again on every pass because the HUD can go between frames. The time is
    // renewed while anything still moves, so the 0.2 seconds below count from the last moving
    // frame.
    while (hud && ((hud->actionBar && hud->actionBar->IsTweening()) || hud->IsMoveLimitTweening())) {
        co_await Engine::NextFrame{};
        settled = Engine::Time::time();
    }
    while (Engine::Time::time() - settled < 0.2f) {
        co_await Engine::NextFrame{};
    }
    // Each play shows its scene between its play markers, one after the other; a play without a
    // package goes on at once.
    CinemaTLController* director = CinemaTLController::HasInstance() ? CinemaTLController::Instance() : nullptr;
    bool shownAny = false;
    for (const ScoringRunEntry& entry : entries) {
        if (!entry.abilityData || entry.abilityData->AnimTrigger().empty()) {
            Engine::Debug::LogError("scoring run ability has no animation! " +
                                    (entry.abilityData ? entry.abilityData->ID() : std::string()));
            continue;
        }
        co_await ShowAbilityFlashAsync(hud.Get());
        // The turn's parts and the scoreboard are hidden once, at the first play that has an
        // animation.
        if (hud && !shownAny) {
            hud->HideTurnParts(true);
            hud->ShowScoreboard(false, true);
        }
        shownAny = true;
        if (hud) {
            hud->ShowAbilityFlash(false, {});
        }
        if (!director) {
            continue;
        }
        // Raised before the timeline starts: a finish signalled during the call would otherwise be
        // overwritten, and the loop below would wait for good.
        waitingOnAbilityTimelineMarker = true;
        director->CurrentTeam = runTeam.Index();
        // A run's plays pick no animation variation by the player's slot.
        const bool variationBefore = director->useAnimVariation;
        director->useAnimVariation = false;
        director->PlayResultTL(entry.player, entry.abilityData->AnimTrigger(), true, entry.bestAbility, false,
                               CinemaTLController::ResultTLType::other, nullptr, false, 0, true,
                               AbilityAnimationFinishedHandler());
        // Put back as soon as the timeline has been started, not when the scene ends, so the
        // setting does not stay changed over the waits.
        director->useAnimVariation = variationBefore;
        while (waitingOnAbilityTimelineMarker) {
            co_await Engine::NextFrame{};
        }
    }
    co_await Engine::NextFrame{};
    if (hud) {
        hud->ShowScoreboard(true, true);
    }
    // Both sides' run points; only the run team's score counts up.
    for (int side = 0; side < 2; ++side) {
        const OrvCore::PlayerType& team = OrvCore::PlayerType::FromIndex(side);
        if (TeamInfo* info = Team(team)) {
            // Booked before the clock moves, so all the points belong to the period in which the
            // run began.
            info->AddScore(runScores[std::size_t(side)], GamePeriod);
            if (hud) {
                hud->UpdateScoreDisplay(side, info->Score, &team == &runTeam, {});
            }
        }
    }
    const ParamSet* set = GetParamSet();
    if (set && set->GameClockTotalSeconds > 0) {
        float t = totalSeconds;
        // Each full period length in the run moves the match on one period. With 600-second
        // periods, 400 left and a run of 700, the period rises by one and 100 of the 400 are
        // taken, leaving 300.
        while (t >= float(SECONDS_PER_GAME_PERIOD)) {
            // No regular period follows the last one, so the time simply runs out there and the
            // rest of the run's seconds are dropped.
            if (GamePeriod == GAME_PERIOD_COUNT) {
                t = 0;
                GameSecondsRemaining = 0;
                if (hud && hud->gameClock) {
                    hud->gameClock->PlayBuzzerSound();
                }
                break;
            }
            ++GamePeriod;
            t -= float(SECONDS_PER_GAME_PERIOD);
        }
        GameSecondsRemaining = std::max(0.0f, GameSecondsRemaining - t);
        Engine::Journey::Log("basketball clock " + std::to_string(GamePeriod) + " " +
                             std::to_string(int(std::lround(GameSecondsRemaining))));
        if (hud) {
            hud->PresentGameClock(*this, false);
        }
    }
    // Comes last, so that the end of the turn sees the new score, period and clock.
    StartRoutine(EndTurnAsync(true));
}
