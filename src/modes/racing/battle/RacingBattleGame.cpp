/*
 * Answers the battle scene's questions for a race with one racer on each side. InitializeRacers
 * fills Racers from the match context, and the team, teammate and target queries then go through
 * RacerOf, which turns a side index into a racer or null. Queries about abilities throw instead.
 */
#include "modes/racing/battle/RacingBattleGame.h"

#include <optional>
#include <stdexcept>

#include "battle/model/GameStateData.h"
#include "characters/CharacterItem.h"
#include "roster/racers/RacingCharacterItem.h"
#include "session/PlayerInfoScript.h"
#include "session/tutorial/TutorialHooks.h"

namespace {
// Looks at the first character only: if that one is no RacingCharacterItem the result is null,
// even when a racer follows it. The range is tested for empty before it is dereferenced.
std::shared_ptr<CharacterItem> FirstRacer(const std::shared_ptr<CharacterItem>* begin,
                                          const std::shared_ptr<CharacterItem>* end) {
    if (begin == end || !std::dynamic_pointer_cast<RacingCharacterItem>(*begin)) {
        return nullptr;
    }
    return *begin;
}
} // namespace

void RacingBattleGame::InitializeRacers() {
    std::shared_ptr<CharacterItem> sides[2];
    if (PlayerInfoScript::HasInstance()) {
        const GameStateData& context = PlayerInfoScript::Instance()->StateData;
        sides[0] = FirstRacer(context.PlayerCharacters.data(),
                              context.PlayerCharacters.data() + context.PlayerCharacters.size());
        if (context.IsPVP() || context.IsFactionFeud()) {
            sides[1] = FirstRacer(context.OpponentCharacters.data(),
                                  context.OpponentCharacters.data() + context.OpponentCharacters.size());
        } else if (const auto wave = context.GetCurrentWaveCharacters(-1, false)) {
            sides[1] = FirstRacer(wave->data(), wave->data() + wave->size());
        }
    }
    // Both sides get a state even when no character was found, in which case Init receives null. A
    // second call replaces the states and destroys the old ones, so racer pointers handed out
    // earlier must not be kept across it.
    for (int side = 0; side < 2; ++side) {
        auto state = std::make_unique<RacingPlayerState>();
        state->Init(OrvCore::PlayerType::FromIndex(side), sides[side]);
        Racers[std::size_t(side)] = std::move(state);
    }
}

AbilityState* RacingBattleGame::usingAbilityState() const {
    throw std::logic_error("a race has no ability in use");
}

bool RacingBattleGame::OKToAcceptInputForAbility() const {
    throw std::logic_error("a race takes no ability input");
}

std::vector<PlayerState*> RacingBattleGame::GetTeamPlayers(int teamIndex) const {
    if (!TeamExists(teamIndex)) {
        return {};
    }
    // Before InitializeRacers this is a list holding one null pointer, not an empty list.
    return {RacerOf(teamIndex)};
}

PlayerState* RacingBattleGame::GetCurrentTarget(const PlayerState* attacker) const {
    const OrvCore::PlayerType* side = attacker ? attacker->Type() : nullptr;
    // 1 - index swaps the sides, 0 to 1 and 1 to 0. Any other index falls outside the race, as 2
    // gives -1, and RacerOf answers null.
    return side ? RacerOf(1 - side->Index()) : nullptr;
}

RacingPlayerState* RacingBattleGame::RacerOf(int teamIndex) const {
    return TeamExists(teamIndex) ? Racers[std::size_t(teamIndex)].get() : nullptr;
}

bool RacingBattleGame::OKToAcceptInputForMove() const {
    return OKToAcceptInputForMoveSimple() && !TutorialHooks::IsBattlePaused &&
           !TutorialHooks::IsBattleUserInputDisabled;
}
