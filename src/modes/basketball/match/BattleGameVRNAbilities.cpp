// Ability use in a basketball match: the request check and the routine that rolls, empties the
// meters, takes the clock, scores and ends or continues the turn.
#include <algorithm>
#include <cstdio>
#include <string>

#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "collapse/board/driver/PZGame.h"
#include "engine/objects/Routine.h"
#include "engine/util/Enum.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "modes/basketball/data/SportsAbilityData.h"
#include "modes/basketball/match/BattleGameVRN.h"
#include "modes/basketball/match/RandomizedAbilityState.h"

namespace {

std::string ThreeDecimals(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", double(value));
    return text;
}

int PointsOf(const AbilityState* ability) {
    const auto* row =
        ability && ability->Item ? dynamic_cast<const SportsAbilityData*>(ability->Item->Form()) : nullptr;
    return row ? row->PointsValue : 0;
}

int MoveLimitCostOf(const AbilityState* ability) {
    return ability && ability->Item && ability->Item->Form() ? ability->Item->Form()->MoveLimitCost : 0;
}

} // namespace

bool BattleGameVRN::TryUseAbility(AbilityState* ability) {
    if (gameState != GameState::PlayerTurn) {
        Engine::Debug::LogWarning("cannot use ability during gameState: " + Engine::EnumToString(gameState));
        return false;
    }
    if (UseGemMatchLimit() && GemMatchLimit < MoveLimitCostOf(ability)) {
        Engine::Debug::LogWarning("ability move limit cost is too much.");
        return false;
    }
    StartRoutine(UseAbilityAsync(ability));
    return true;
}

Engine::Routine BattleGameVRN::UseAbilityAsync(AbilityState* ability) {
    gameState = GameState::ProcessingAbility;
    usingAbilityState_ = ability;
    if (GXProto::PZGame* board = CollapseGame()) {
        board->StopPuzzleGameplay();
    }
    if (!ability || !ability->Item) {
        usingAbilityState_ = nullptr;
        EndTurn(true);
        co_return;
    }
    const bool isActiveAbility = !ability->Item->isPassive && !ability->Item->isConsumable;
    PlayerState* owner = ability->OwnerPlayer();
    bool isCharacterAbility = false;
    if (owner) {
        for (const auto& own : owner->AbilitySet) {
            isCharacterAbility = isCharacterAbility || own.get() == ability;
        }
    }
    bool isSuccessful = true;
    float chance = 1;
    float roll = -1;
    auto* rndAbility = dynamic_cast<RandomizedAbilityState*>(ability);
    if (rndAbility) {
        chance = rndAbility->SuccessChance();
        isSuccessful = rndAbility->DetermineSuccess(rules, &roll);
    } else {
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
    // The putback roll comes with the court's zones.
    const bool shouldEndTurn = isActiveAbility;
    const bool shouldSwitchTeams = isActiveAbility && (&side == currentTeam || pointsValue < 1);
    float seconds = 0;
    if (isActiveAbility) {
        if (IsLastPhase) {
            seconds = GameSecondsRemaining + 1;
        } else if (ability != OffensiveAbility && GameSecondsRemaining > 0) {
            seconds = SecondsPerAction;
        }
    }
    ConsumeSecondsForAction(seconds);
    // The court's presentation (ball pass, flash, result timelines) calls back at once.
    co_await Engine::NextFrame{};
    if (isSuccessful && pointsValue >= 1) {
        AddScore(side, pointsValue);
        if (auto* sports = dynamic_cast<SportsPlayerState*>(owner)) {
            sports->PointsEarned += pointsValue;
        }
    }
    usingAbilityState_ = nullptr;
    if (rndAbility) {
        rndAbility->ResetSuccess();
    }
    if (early1v1Setup == Early1v1SetupState::onAbilityAnimFinished ||
        early1v1Setup == Early1v1SetupState::onShotResolutionFinished) {
        early1v1Setup = Early1v1SetupState::none;
    }
    if (shouldEndTurn) {
        EndTurn(shouldSwitchTeams);
    } else {
        OnFinishedProcessingGemMatching(MoveLimitCostOf(ability), !ability->Item->isPassive);
    }
}
