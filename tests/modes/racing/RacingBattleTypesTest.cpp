/*
 * Checks how the racing battle answers questions about sides, targets and input, and how it fills
 * its two sides from the shared match data. The first two tests need no fixture: one asks for the
 * parameter manager, the other sets up the sides by hand and steps the game through its states.
 * The last test uses the fixture's state data, where characters must be placed before
 * InitializeRacers reads them. The parameter manager, the tutorial flags and the type
 * CharacterItem creates are static state, so call order matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "RaceScreensTesting.h"
#include "battle/model/GameStateData.h"
#include "characters/CharacterItem.h"
#include "modes/basketball/data/SportsBattleParamsDataManager.h"
#include "modes/racing/battle/RacingBattleGame.h"
#include "modes/racing/battle/RacingBattleParamsDataManager.h"
#include "modes/racing/battle/RacingPlayerState.h"
#include "roster/racers/RacingCharacterItem.h"
#include "session/PlayerInfoScript.h"
#include "tutorial/TutorialController.h"

using namespace RaceScreensTest;

namespace {

using State = RacingBattleGame::GameState;

TEST(RacingBattleParams, TheBasketballFormAskedFirstLeavesNoRacingForm) {
    BattleParamsDataManager& shared = SportsBattleParamsDataManager::Instance();
    // The basketball form must be requested first: it then fills the single slot, and the racing
    // accessor answers null rather than replacing it.
    EXPECT_EQ(RacingBattleParamsDataManager::Instance(), nullptr);
    EXPECT_EQ(&SportsBattleParamsDataManager::Instance(), &shared) << "one instance for both forms";
}

TEST(RacingBattleGameAnswers, SidesTargetsAndInputFollowTheRaceState) {
    RacingBattleGame game;
    EXPECT_EQ(game.gameState, State::Loading);
    for (auto& racer : game.Racers) {
        EXPECT_EQ(racer, nullptr);
    }
    // Both sides get a null character, so the team and target answers below rest on the player
    // states alone.
    for (int side = 0; side < 2; ++side) {
        game.Racers[std::size_t(side)] = std::make_unique<RacingPlayerState>();
        game.Racers[std::size_t(side)]->Init(OrvCore::PlayerType::FromIndex(side), nullptr);
    }
    EXPECT_EQ(game.TeamCount(), 2);
    EXPECT_TRUE(game.TeamExists(0));
    EXPECT_TRUE(game.TeamExists(1));
    // Sides run from 0 to 1; an index just outside either end is answered with false, and the
    // player list for side 2 is empty.
    EXPECT_FALSE(game.TeamExists(2));
    EXPECT_FALSE(game.TeamExists(-1));
    EXPECT_TRUE(game.GetTeamPlayers(2).empty());
    EXPECT_EQ(game.GetTeamTarget(0), game.Racers[1].get());
    EXPECT_EQ(game.GetTeamTarget(1), game.Racers[0].get());
    EXPECT_EQ(game.GetCurrentTarget(game.Racers[1].get()), game.Racers[0].get());
    // The member index 5 does not matter, since a side has a single racer.
    EXPECT_EQ(game.GetTeammate(1, 5), game.Racers[1].get());
    EXPECT_THROW((void)game.usingAbilityState(), std::logic_error);
    EXPECT_THROW((void)game.OKToAcceptInputForAbility(), std::logic_error);

    struct Case {
        State state;
        bool over;
        bool input;
    };
    const Case cases[] = {
        {State::Idle, false, false},           {State::Loading, false, false},
        {State::RaceCountdown, false, true},   {State::Racing, false, true},
        {State::PlayerFinished, false, false}, {State::RaceFinished, true, false},
    };
    for (const Case& c : cases) {
        game.gameState = c.state;
        EXPECT_EQ(game.isMatchOver(), c.over) << int(c.state);
        EXPECT_EQ(game.OKToAcceptInputForMoveSimple(), c.input) << int(c.state);
        EXPECT_EQ(game.OKToAcceptInputForMove(), c.input) << int(c.state);
    }
    // The tutorial's pause and input switch each hold move input back, not the plain check.
    game.gameState = State::Racing;
    // Each flag is cleared before the next is set, so every pass tests one alone. EXPECT lets a
    // failing pass still reach that reset.
    for (bool* flag : {&TutorialController::IsBattlePaused, &TutorialController::IsBattleUserInputDisabled}) {
        *flag = true;
        EXPECT_FALSE(game.OKToAcceptInputForMove());
        EXPECT_TRUE(game.OKToAcceptInputForMoveSimple());
        *flag = false;
    }
    EXPECT_TRUE(game.OKToAcceptInputForMove());
}

using RacingBattleRacers = RaceScreens;

TEST_F(RacingBattleRacers, EachSideTakesItsFirstCharacterWhenItIsARacer) {
    GameStateData& context = holder->StateData;
    context.SetMatchMode(MatchMode::PVP);
    auto mine = Own("A");
    auto theirs = CharacterItem::Create();
    theirs->ID = "OppA";
    context.PlayerCharacters[0] = mine;
    context.OpponentCharacters[0] = theirs;

    RacingBattleGame game;
    game.InitializeRacers();
    // ASSERT stops the test here, because the lines below dereference both racers.
    ASSERT_NE(game.Racers[0], nullptr);
    ASSERT_NE(game.Racers[1], nullptr);
    EXPECT_EQ(game.Racers[0]->Type(), &OrvCore::PlayerType::User());
    EXPECT_EQ(game.Racers[1]->Type(), &OrvCore::PlayerType::Opponent());
    EXPECT_EQ(game.Racers[0]->Character(), mine.get());
    EXPECT_EQ(game.Racers[1]->Character(), theirs.get());
    EXPECT_FLOAT_EQ(game.Racers[0]->TopSpeed, game.Racers[0]->Character()->TopSpeed());

    // A character that is not a racer gives a side without a character.
    CharacterItem::ResetTypeToInstantiate();
    // The reset must come first; otherwise Create would again yield a racer, as it did for OppA.
    context.OpponentCharacters[0] = CharacterItem::Create();
    RacingPlayerState plain;
    plain.Init(OrvCore::PlayerType::Opponent(), context.OpponentCharacters[0]);
    EXPECT_EQ(plain.Character(), nullptr);
    // Running it again on the same game re-reads both sides: side 1 loses its character while side
    // 0 keeps its own.
    game.InitializeRacers();
    EXPECT_EQ(game.Racers[1]->Character(), nullptr);
    EXPECT_EQ(game.Racers[0]->Character(), mine.get());
}

} // namespace
