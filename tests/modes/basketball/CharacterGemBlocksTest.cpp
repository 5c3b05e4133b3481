// The character gems' blocks on a collapse board: their spawn values by position, the countdown's
// cycle, locks and reductions, the prevent-spawn effect's life, the decay at a turn's end and the
// grey tint of locked colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleSceneRegistry.h"
#include "collapse/ObstacleKit.h"
#include "collapse/PlayKit.h"
#include "collapse/board/cells/PZGameGridCellOverlayTiles.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/levelgame/GXBattleEffect.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "modes/basketball/gems/VRNCharacterGems.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "modes/basketball/match/BattleGameVRN.h"

namespace {

using GXProto::GemType;
using GXProto::PZGameGridCell;

TEST(CharacterGemBlocks, SpawnValuesAreReadByPositionAndABadOneIsADataError) {
    // Empty fields are kept, so a value left out doesn't shift those after it: "Red,,x" still has
    // "x" at index 2. An empty string gives one empty field, not an empty list.
    EXPECT_EQ(SplitCharacterGemParams("Red,,x"), (std::vector<std::string>{"Red", "", "x"}));
    EXPECT_EQ(SplitCharacterGemParams(""), (std::vector<std::string>{""}));

    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("..../..../....");
    auto* lock = CollapseTest::PlaceObstacle<VRNCharacterGemColorLockAbility>(board, 0, 0, 1);
    auto* damage = CollapseTest::PlaceObstacle<VRNCharacterGemColorLockDamage>(board, 1, 0, 1);
    auto* charge = CollapseTest::PlaceObstacle<VRNCharacterGemReduceAbilityCharge>(board, 2, 0, 1);
    auto* shuffle = CollapseTest::PlaceObstacle<VRNCharacterGemShuffle>(board, 3, 0, 1);
    auto* bar = CollapseTest::PlaceObstacle<VRNCharacterGemChangePlayBar>(board, 0, 1, 1);
    ASSERT_TRUE(lock && damage && charge && shuffle && bar);
    lock->ProcessSpawnParams("Blue");
    EXPECT_EQ(lock->GetAbilityLockedColor(), GemType::Blue);
    EXPECT_EQ(lock->GetDamageLockedColor(), GemType::None) << "an ability lock leaves the board's colours";
    // Trailing empty fields are accepted: "Green,," splits into three, and the colour is still
    // read from the first.
    damage->ProcessSpawnParams("Green,,");
    EXPECT_EQ(damage->GetDamageLockedColor(), GemType::Green);
    // The order here is turns, colour, amount, so "3,Yellow,4" gives 3 turns and a reduction of 4.
    charge->ProcessSpawnParams("3,Yellow,4");
    EXPECT_EQ(charge->turnsLeft, 3);
    EXPECT_EQ(charge->colorToReduce, GemType::Yellow);
    EXPECT_EQ(charge->chargeReductionAmount, 4);
    EXPECT_TRUE(charge->skipFirstTurn);
    // The count is read only for the shuffles that take one.
    shuffle->ProcessSpawnParams("2,Board,5");
    EXPECT_EQ(shuffle->shuffleCount, 0);
    // The same gem is parsed a second time, so the difference between 0 and 5 comes from the
    // shuffle type alone.
    shuffle->ProcessSpawnParams("2,Row,5");
    EXPECT_EQ(shuffle->shuffleType, GXProto::PZGame::ShuffleType::Row);
    EXPECT_EQ(shuffle->shuffleCount, 5);
    bar->ProcessSpawnParams("1,25,Defense");
    EXPECT_EQ(bar->percentage, 25);
    EXPECT_EQ(bar->phase, VRNCharacterGemPhase::Defense);
    {
        // A bad field is logged and falls back to a neutral value, and parsing goes on to the
        // fields behind it: both errors appear from one call. The phase was Defense before, so
        // None shows that the old value is overwritten and not kept.
        Engine::LogCapture log;
        bar->ProcessSpawnParams("two,25,Sideways");
        EXPECT_TRUE(log.Contains("DATA ERROR: character gem turns is not a number: \"two\""));
        EXPECT_TRUE(log.Contains("DATA ERROR: character gem phase names nothing: \"Sideways\""));
        EXPECT_EQ(bar->turnsLeft, 0);
        EXPECT_EQ(bar->phase, VRNCharacterGemPhase::None);
    }
}

TEST(CharacterGemBlocks, ACountdownActsOnEveryNthMoveAndItsLabelCountsDownAndBack) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("../..");
    // A counting action: the plain reset after counting how often it ran.
    struct Counting : VRNCharacterGemCountdown {
        // The base call has to stay: it starts the count again, and without it the label would not
        // return to "2" after an action.
        void CountdownAction() override {
            ++actions;
            VRNCharacterGemCountdown::CountdownAction();
        }
        int actions = 0;
    };
    auto* gem = CollapseTest::PlaceObstacle<Counting>(board, 0, 0, 1);
    ASSERT_NE(gem, nullptr);
    // The label is attached before the parameters are parsed, because parsing is expected to write
    // the starting count into it straight away.
    gem->turnCountText = Engine::Ref<Engine::Text>(
        Engine::GameObject::Create("Count", gem->transform())->AddComponent<Engine::Text>());
    gem->ProcessSpawnParams("2");
    EXPECT_EQ(gem->turnCountText->text(), "2");
    std::vector<std::string> shown;
    std::vector<int> actions;
    std::vector<std::string> acted;
    // The handler holds a reference to the local list, so it must be unsubscribed before the test
    // returns. Only EXPECT checks stand in between, so a failed check can't skip that. The prefix
    // filter drops journey lines from elsewhere.
    const Engine::SubscriptionToken token = Engine::Journey::lineLogged().Subscribe([&acted](const std::string& line) {
        if (line.starts_with("basketball gem ")) {
            acted.push_back(line);
        }
    });
    for (int move = 0; move < 4; ++move) {
        gem->OnEndTurn(true);
        shown.push_back(gem->turnCountText->text());
        actions.push_back(gem->actions);
    }
    // With a count of 2, the first move shows "1"; the second reaches the end, acts and shows "2"
    // again at once, so the label is never seen at "0". The action total therefore rises on moves
    // two and four.
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "1", "2"}));
    EXPECT_EQ(actions, (std::vector<int>{0, 1, 1, 2}));
    EXPECT_EQ(acted, (std::vector<std::string>{"basketball gem acted None 0,0 hp=1", "basketball gem acted None 0,0 hp=1"}));
    // turnCount keeps rising through the resets: four turn ends give 4, while the countdown has
    // started again twice.
    EXPECT_EQ(gem->turnCount, 4) << "the obstacle's own step still counts its turns";
    Engine::Journey::lineLogged().Unsubscribe(token);
}

TEST(CharacterGemBlocks, AReductionCountsOnlyOnItsPhasesPossessionForItsColour) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("..");
    auto* gem = CollapseTest::PlaceObstacle<VRNCharacterGemReduceGemDamage>(board, 0, 0, 1);
    ASSERT_NE(gem, nullptr);
    struct Case {
        const char* params;
        GemType colour;
        bool offense;
        int expected;
    };
    // Colour and possession must both match. "Red,30,Offense" gives 30 for red on offense, but 0
    // for red on defense and 0 for blue. Rainbow also matches a colour it doesn't name, here
    // green, and a phase of None gives no reduction even when the colour fits.
    for (const Case& c : std::vector<Case>{
             {"Red,30,Offense", GemType::Red, true, 30},
             {"Red,30,Offense", GemType::Red, false, 0},
             {"Red,30,Offense", GemType::Blue, true, 0},
             {"Red,30,Defense", GemType::Red, false, 30},
             {"Rainbow,10,Offense", GemType::Green, true, 10},
             {"Red,30,None", GemType::Red, true, 0},
         }) {
        // One gem serves all the cases, so each parse must replace colour, percentage and phase
        // completely, or a case would see the values of the one before.
        gem->ProcessSpawnParams(c.params);
        EXPECT_EQ(gem->GetGemDamageReductionPercentage(c.colour, c.offense), c.expected)
            << c.params << " offense=" << c.offense;
    }
}

TEST(CharacterGemBlocks, APreventSpawnEffectLivesExactlyAsLongAsItsGem) {
    Engine::Testing::World world;
    // The effect manager is a singleton outside the world, so effects left by an earlier test
    // would spoil the empty and size checks below.
    GXProto::GXBattleEffectManager::Instance().Reset();
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("..");
    auto* none = CollapseTest::PlaceObstacle<VRNCharacterGemPreventSpawn>(board, 0, 0, 1);
    auto* red = CollapseTest::PlaceObstacle<VRNCharacterGemPreventSpawn>(board, 1, 0, 1);
    ASSERT_TRUE(none && red);
    // A gem that bans no colour registers no effect at all, rather than one that does nothing.
    none->ProcessSpawnParams("None");
    EXPECT_EQ(none->effect, nullptr);
    EXPECT_TRUE(GXProto::GXBattleEffectManager::Instance().GetBattleEffects().empty());
    red->ProcessSpawnParams("Red");
    ASSERT_NE(red->effect, nullptr);
    EXPECT_EQ(GXProto::GXBattleEffectManager::Instance().GetBattleEffects().size(), 1u);
    EXPECT_TRUE(GXProto::GXBattleEffectManager::Instance().ContainsBattleEffect(typeid(GXProto::GXBattleEffectPreventSpawn)));
    // Destroyed by other means than a hit: the effect goes with it.
    Engine::Object::DestroyImmediate(red->gameObject());
    EXPECT_TRUE(GXProto::GXBattleEffectManager::Instance().GetBattleEffects().empty());
}

TEST(CharacterGemBlocks, HealsReachEveryOtherObstacleButNoHealGem) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture<GXProto::GXGameBoard>("...");
    auto* healer = CollapseTest::PlaceObstacle<VRNCharacterGemHealCharacterGems>(board, 0, 0, 1);
    auto* otherHealer = CollapseTest::PlaceObstacle<VRNCharacterGemHealCharacterGems>(board, 1, 0, 1);
    auto* plain = CollapseTest::PlaceObstacle<GXProto::PZGameBlockObstacle>(board, 2, 0, 1);
    ASSERT_TRUE(healer && otherHealer && plain);
    healer->ProcessSpawnParams("1,2,3");
    EXPECT_EQ(healer->healAmount, 3);
    // No match object exists yet, so the heal lands inside this call and the plain obstacle can be
    // checked right after it. The other healer is skipped, which keeps healers from feeding each
    // other.
    healer->CountdownAction();
    EXPECT_EQ(plain->gemModifier(), GemModifier::Multiplier);
    EXPECT_NE(otherHealer->gemModifier(), GemModifier::Multiplier);
    EXPECT_EQ(healer->turnsLeft, 1) << "the countdown starts again";

    // In a match each heal is one of the match's own flights: it waits for the board to stop
    // dropping, the move waits for it, and the heal lands when it does.
    auto* match = Engine::GameObject::Create("Match")->AddComponent<BattleGameVRN>();
    // Read after the first heal, which already made the obstacle a multiplier; from here on a heal
    // adds to its counter, so the difference measures the second heal alone.
    const int before = plain->Counter();
    // Set by hand to imitate a board in motion. The flight is then counted in flyFXCount
    // immediately but may not land, which is why FlightsLanded is false while the counter is
    // unchanged.
    board->droppingBlocksCount = 1;
    healer->CountdownAction();
    EXPECT_EQ(plain->Counter(), before) << "still waiting to fly";
    // One flight, although the board holds two other obstacles: the second healer gets none.
    EXPECT_EQ(match->flyFXCount, 1);
    EXPECT_FALSE(match->FlightsLanded());
    world.Step(3);
    EXPECT_EQ(plain->Counter(), before) << "the board is still dropping";
    // Releasing the board is the only thing that changes here, so the landing that follows is due
    // to it. The limit of 300 steps keeps a stuck flight from hanging the test.
    board->droppingBlocksCount = 0;
    ASSERT_TRUE(world.StepUntil([match] { return match->FlightsLanded(); }, 300));
    EXPECT_EQ(plain->Counter(), before + 3) << "a multiplier gains the heal";
}

TEST(CharacterGemBlocks, AMovingGemActsOnlyPastItsFirstTurns) {
    Engine::Testing::World world;
    VRNCharacterGems::RegisterTemplates();
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture(".RR/RRR");
    // Placed with one turn on a board past its first turn: it first moves at the third end of turn.
    auto* mover = CollapseTest::PlaceObstacle<VRNCharacterGemPositionChange>(board, 0, 0, 1);
    ASSERT_NE(mover, nullptr);
    mover->ProcessSpawnParams("1");
    std::vector<bool> moved;
    for (int end = 0; end < 3; ++end) {
        // The cell is noted before the turn ends, since the gem's gridCell changes when it moves.
        // Comparing that old cell's block with the gem then tells whether it left.
        PZGameGridCell* before = mover->gridCell.Get();
        mover->OnEndTurn(true);
        moved.push_back(board->GetGridCell(before->gridColumn, before->gridRow)->block.Get() != mover);
    }
    EXPECT_EQ(moved, (std::vector<bool>{false, false, true}));
}

// A gem that moves to another cell is seen there: its object goes under that cell and travels to
// it, rather than staying where it stood.
TEST(CharacterGemBlocks, MovingAndSpreadingGemsTravelToTheirNewCellOnScreen) {
    Engine::Testing::World world;
    VRNCharacterGems::RegisterTemplates();
    // The first row of the picture is row 0, so the dots are cells (0,0) and (2,1), exactly where
    // the two gems are placed. The red gems around them are what they can move or spread into.
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture(".RR/RR.");
    auto* mover = CollapseTest::PlaceObstacle<VRNCharacterGemPositionChange>(board, 0, 0, 1);
    auto* spreader = CollapseTest::PlaceObstacle<VRNCharacterGemSpreader>(board, 2, 1, 1);
    ASSERT_TRUE(mover && spreader);
    for (VRNCharacterGemCountdown* gem : {static_cast<VRNCharacterGemCountdown*>(mover),
                                          static_cast<VRNCharacterGemCountdown*>(spreader)}) {
        gem->ProcessSpawnParams("1");
        gem->skipFirstTurn = false;
        PZGameGridCell* from = gem->gridCell.Get();
        // The action is called directly, so this checks the move itself and not the counting of
        // turns. The gem's gridCell changes within the call, while its object arrives only over
        // later frames.
        gem->CountdownAction();
        PZGameGridCell* to = gem->gridCell.Get();
        ASSERT_NE(to, from);
        if (gem == spreader) {
            // The basic gem left behind is made in the cell the spreader left, not flown in from the
            // board's origin.
            const GXProto::PZGameBlock* left = from->block.Get();
            ASSERT_NE(left, nullptr);
            // Checked before any further step, so the gem left behind must already stand in its
            // place.
            EXPECT_NEAR(left->transform()->position().x, board->GetWorldBlockX(from->gridColumn), 0.01f);
            EXPECT_NEAR(left->transform()->position().y, board->GetWorldBlockY(from->gridRow), 0.01f);
        }
        EXPECT_EQ(gem->transform()->parent(), to->transform());
        // The target includes the gem's own offset, because a block need not rest exactly on its
        // cell's position. Waiting for a distance under 0.01 allows for rounding in the movement.
        const Engine::Vector3 target = to->transform()->position() + gem->GetPositionOffset();
        EXPECT_TRUE(world.StepUntil(
            [gem, target] { return Engine::Vector3::Distance(gem->transform()->position(), target) < 0.01f; }, 120))
            << gem->gameObject()->name;
    }
}

TEST(CharacterGemBlocks, ASpreaderWithoutRoomOnlyCountsAgain) {
    Engine::Testing::World world;
    VRNCharacterGems::RegisterTemplates();
    // Hemmed in by obstacles beside it and cells that hold nothing below.
    GXProto::PZGameBoard* tight = CollapseTest::BoardFromPicture(".../###");
    // The spreader sits between two obstacles in the top row, above cells marked "#", so none of
    // its neighbours can take it.
    auto* spreader = CollapseTest::PlaceObstacle<VRNCharacterGemSpreader>(tight, 1, 0, 1);
    CollapseTest::PlaceObstacle<GXProto::PZGameBlockObstacle>(tight, 0, 0, 1);
    CollapseTest::PlaceObstacle<GXProto::PZGameBlockObstacle>(tight, 2, 0, 1);
    ASSERT_NE(spreader, nullptr);
    spreader->ProcessSpawnParams("1");
    // Cleared so that the single turn end below can already run the countdown out; otherwise the
    // gem might stay put merely because the turn was skipped.
    spreader->skipFirstTurn = false;
    EXPECT_FALSE(spreader->IsCandidate(tight->GetGridCell(0, 0)));
    EXPECT_FALSE(spreader->IsCandidate(tight->GetGridCell(1, 1))) << "a cell that holds nothing";
    EXPECT_FALSE(spreader->IsCandidate(nullptr));
    // The count of 1 runs out and the action finds no candidate. The gem keeps its cell and
    // turnsLeft is back at 1, so it will try again instead of stalling at zero.
    spreader->OnEndTurn(true);
    EXPECT_EQ(tight->GetGridCell(1, 0)->block.Get(), spreader);
    EXPECT_EQ(spreader->turnsLeft, 1);
}

// Gives each test a small board, with red at (0,0) and blue at (1,0), and a match in the same
// world. The cells of row 1 are free for the gems a test places.
class GemsOnTheMatchBoard : public ::testing::Test {
protected:
    GemsOnTheMatchBoard() {
        board = CollapseTest::BoardFromPicture("RB./...");
        game = Engine::GameObject::Create("Match")->AddComponent<BattleGameVRN>();
    }
    // Being a member, the world is constructed before the constructor body creates objects in it.
    // The two pointers below don't own what they point to.
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = nullptr;
    BattleGameVRN* game = nullptr;
};

TEST_F(GemsOnTheMatchBoard, DecayTakesItsRateEachTurnEndUntilTheGemIsGone) {
    // Held through a Ref because the decay destroys this gem during the test and the loop still
    // asks about it afterwards; a raw pointer would dangle.
    Engine::Ref<GXProto::PZGameBlockObstacle> gem(CollapseTest::PlaceObstacle<GXProto::PZGameBlockObstacle>(board, 2, 1, 5));
    auto* lasting = CollapseTest::PlaceObstacle<GXProto::PZGameBlockObstacle>(board, 1, 1, 2);
    ASSERT_TRUE(gem && lasting);
    gem->decayRate = 2;
    EXPECT_TRUE(BattleGameVRN::HasDecayingGems());
    std::vector<int> counters;
    for (int turn = 0; turn < 3; ++turn) {
        bool done = false;
        // The coroutine lambda captures nothing and takes its pointers as parameters. Parameters
        // are copied into the coroutine's frame, whereas captures would live in the temporary
        // lambda, which is gone before the routine resumes.
        game->StartRoutine([](BattleGameVRN* g, bool* d) -> Engine::Routine {
            co_await g->ProcessCharacterGemDecay();
            *d = true;
        }(game, &done));
        ASSERT_TRUE(world.StepUntil([&] { return done; }, 300));
        // A gem that is destroyed or out of play is recorded as 0. Starting at 5 with a rate of 2,
        // the turns leave 3, then 1, and the third takes more than is left and removes the gem.
        counters.push_back(gem && gem->IsInPlay() ? gem->Counter() : 0);
    }
    EXPECT_EQ(counters, (std::vector<int>{3, 1, 0}));
    // Both outcomes are accepted: the cell may still be empty or may already have been refilled
    // with an ordinary gem, as long as no obstacle is in it.
    EXPECT_EQ(board->GetGridCell(2, 1)->block.Get() == nullptr || !board->GetGridCell(2, 1)->block->IsObstacleBlock(), true);
    EXPECT_EQ(lasting->Counter(), 2) << "a gem without decay never decays";
    EXPECT_FALSE(BattleGameVRN::HasDecayingGems());
}

// A caged gem cannot be destroyed: decay that would destroy it is refused and leaves it every hit
// point it had (not the one the destroy would have taken), while a decay short of its hit points
// takes them as on any cell.
TEST_F(GemsOnTheMatchBoard, ADecayTheBoardRefusesLeavesTheGemItsHitPoints) {
    CollapseTest::RegisterObstacleTemplates();
    struct Case {
        int column, hitPoints, rate, after;
        const char* line;
    };
    // A decay is refused when the rate reaches the hit points, not only when it exceeds them: 3 at
    // rate 5 and 3 at rate 3 both stay at 3. At rate 2 the gem survives, so the cage doesn't
    // matter and 3 becomes 1.
    const Case cases[] = {
        {0, 3, 5, 3, "basketball gem decay refused "},
        {1, 3, 3, 3, "basketball gem decay refused "},
        {2, 3, 2, 1, "basketball gem decayed "},
    };
    std::vector<Engine::Ref<GXProto::PZGameBlockObstacle>> gems;
    for (const Case& c : cases) {
        ASSERT_NE(CollapseTest::MakeTile<GXProto::PZGameGridCellCageTile>(board, c.column, 1, "Cage"), nullptr);
        gems.emplace_back(CollapseTest::PlaceObstacle<GXProto::PZGameBlockObstacle>(board, c.column, 1, c.hitPoints));
        ASSERT_TRUE(gems.back());
        gems.back()->decayRate = c.rate;
    }
    std::vector<std::string> lines;
    const auto token = Engine::Journey::lineLogged().Subscribe([&lines](const std::string& l) { lines.push_back(l); });
    bool done = false;
    game->StartRoutine([](BattleGameVRN* g, bool* d) -> Engine::Routine {
        co_await g->ProcessCharacterGemDecay();
        *d = true;
    }(game, &done));
    // An EXPECT rather than an ASSERT, so that a timeout still reaches the unsubscribe below and
    // the handler never outlives the list it writes to.
    EXPECT_TRUE(world.StepUntil([&done] { return done; }, 300));
    Engine::Journey::lineLogged().Unsubscribe(token);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::to_string(c.hitPoints) + " hp at rate " + std::to_string(c.rate));
        const auto& gem = gems[i];
        ASSERT_TRUE(gem && gem->IsInPlay());
        EXPECT_EQ(gem->Counter(), c.after);
        EXPECT_EQ(board->GetGridCell(c.column, 1)->block.Get(), gem.Get());
        // The lines are searched rather than compared in order, since others may be logged as
        // well. The ending ties each to its gem: column 2 must end with "2,1 hp=1".
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.starts_with(c.line) && l.ends_with(std::to_string(c.column) + ",1 hp=" + std::to_string(c.after));
        }));
    }
}

// The turn end runs the decay step even when no gem decays: a board that has a shuffle pending
// shuffles first, and the next possession waits until the board has settled.
TEST_F(GemsOnTheMatchBoard, TheTurnEndWaitsForAPendingShuffleWithNoGemToDecay) {
    // A full board, so that the shuffle has gems to move.
    Engine::Object::DestroyImmediate(board->gameObject());
    board = CollapseTest::BoardFromPicture("RBR/BRB/RBR");
    auto* registry = Engine::GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>();
    GXProto::PZGame* driver = CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, nullptr);
    registry->Register(static_cast<IPuzzleGame*>(driver));
    ASSERT_FALSE(BattleGameVRN::HasDecayingGems());
    game->GamePeriod = 1;
    game->GameSecondsRemaining = 100;
    // The match is put into the state it must stay in while the board is busy; the test then
    // watches for the moment it leaves.
    game->SetGameState(BattleGameVRN::GameState::ProcessingAbility);
    driver->QueueShuffle(GXProto::PZGame::ShuffleType::Board, 1);
    game->EndTurn(false);
    using Puzzle = GXProto::PZGame::PuzzleState;
    // Both states count as one shuffle, so passing from the first to the second isn't mistaken for
    // its end.
    const auto shuffling = [driver] {
        return driver->GetPuzzleState() == Puzzle::Reshuffling ||
               driver->GetPuzzleState() == Puzzle::WaitForBlocksToDrop_Shuffle;
    };
    // No frame has been stepped since EndTurn, so the shuffle must have been started within that
    // call.
    ASSERT_TRUE(shuffling()) << "the turn end started the shuffle";
    // The shuffle is held for a while: the possession does not move on meanwhile.
    driver->SetEnabled(false);
    // The disabled driver can't finish the shuffle, so the frames pass for the match alone. A
    // match that waited a fixed time instead of for the board would move on here and fail.
    for (int frame = 0; frame < 10; ++frame) {
        world.Step();
        ASSERT_TRUE(shuffling());
        EXPECT_EQ(game->GetCurrentGameState(), BattleGameVRN::GameState::ProcessingAbility) << "frame " << frame;
    }
    driver->SetEnabled(true);
    EXPECT_TRUE(world.StepUntil([&] { return !shuffling(); }, 600));
    // The short limit of 10 steps is deliberate: once the shuffle is over, the match has to notice
    // it almost at once.
    EXPECT_TRUE(world.StepUntil(
        [this] { return game->GetCurrentGameState() != BattleGameVRN::GameState::ProcessingAbility; }, 10));
}

// A gem whose last hit points decay goes as decay, through the board's driver; a prevent-spawn gem
// lifts its colour's ban as it goes, before the board refills the cells decay left.
TEST_F(GemsOnTheMatchBoard, ADecayedGemGoesAsDecayAndLiftsItsSpawnBanBeforeTheRefill) {
    auto* registry = Engine::GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>();
    auto* driver = Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
    registry->Register(static_cast<IPuzzleGame*>(driver));
    // The match finds its driver through the registry, under the interface type used to register
    // it. Without this link the decay would not go through the driver and its event below would
    // stay silent.
    ASSERT_EQ(game->CollapseGame(), driver);
    GXProto::GXBattleEffectManager::Instance().Reset();
    Engine::Ref<VRNCharacterGemPreventSpawn> gem(CollapseTest::PlaceObstacle<VRNCharacterGemPreventSpawn>(board, 2, 1, 2));
    ASSERT_TRUE(gem);
    gem->ProcessSpawnParams("Red");
    // The rate equals the gem's 2 hit points, so the first decay already destroys it.
    gem->decayRate = 2;
    ASSERT_EQ(GXProto::GXBattleEffectManager::Instance().GetBattleEffects().size(), 1u);
    std::vector<GXProto::PZGameBlock::DestroyType> types;
    const auto token = driver->onBlockDestroyed.Subscribe(
        [&types](GXProto::PZGameBlock*, GXProto::PZGameBlock::DestroyType type, bool) { types.push_back(type); });
    bool done = false;
    game->StartRoutine([](BattleGameVRN* g, bool* d) -> Engine::Routine {
        co_await g->ProcessCharacterGemDecay();
        *d = true;
    }(game, &done));
    // The routine has destroyed the gem and asked for the refill, within this frame.
    EXPECT_TRUE(GXProto::GXBattleEffectManager::Instance().GetBattleEffects().empty());
    EXPECT_EQ(types, std::vector<GXProto::PZGameBlock::DestroyType>{GXProto::PZGameBlock::DestroyType::Decay});
    ASSERT_TRUE(world.StepUntil([&done] { return done; }, 300));
    // The object may be gone already or only marked as destroyed, so either is accepted.
    EXPECT_TRUE(!gem || gem->isDestroyed);
    // The extra test of the gem is needed because an empty cell and an emptied Ref would compare
    // equal as null, which must not count as the gem still being there.
    EXPECT_EQ(board->GetGridCell(2, 1)->block.Get() == gem.Get() && gem, false) << "its cell is free";
    driver->onBlockDestroyed.Unsubscribe(token);
}

TEST_F(GemsOnTheMatchBoard, ALockedColourIsTintedGreyAndFreedWhite) {
    auto* lock = CollapseTest::PlaceObstacle<VRNCharacterGemColorLockDamage>(board, 2, 1, 1);
    ASSERT_NE(lock, nullptr);
    GXProto::PZGameBlock* red = board->GetGridCell(0, 0)->block.Get();
    GXProto::PZGameBlock* blue = board->GetGridCell(1, 0)->block.Get();
    ASSERT_TRUE(red && blue);
    lock->ProcessSpawnParams("Red");
    BattleGameVRN::UpdateLockedGems();
    EXPECT_EQ(red->spriteColorOverride.r, 0.3f);
    EXPECT_EQ(blue->spriteColorOverride.r, 1.0f);
    // The lock gem stays on the board and only its colour is cleared, so the tint has to follow
    // the locked colour and not the gem's presence. The change shows only after UpdateLockedGems
    // runs again.
    lock->colorToLock = GemType::None;
    BattleGameVRN::UpdateLockedGems();
    EXPECT_EQ(red->spriteColorOverride.r, 1.0f);
}

TEST_F(GemsOnTheMatchBoard, AReducingGemLowersItsColoursValueOnItsPhasesPossession) {
    auto* gem = CollapseTest::PlaceObstacle<VRNCharacterGemReduceGemDamage>(board, 2, 1, 1);
    ASSERT_NE(gem, nullptr);
    gem->ProcessSpawnParams("Red,30,Offense");
    // The gem's reduction of 30 comes back from the match as an adjustment of -30, so the sign
    // turns here. The leading colons pick the global GemType, since the plain name is taken by the
    // using-declaration above.
    EXPECT_EQ(game->GetGemDamageAdjustmentPercentage(::GemType::Red, true), -30);
    EXPECT_EQ(game->GetGemDamageAdjustmentPercentage(::GemType::Red, false), 0);
    EXPECT_EQ(game->GetGemDamageAdjustmentPercentage(::GemType::Blue, true), 0);
}

} // namespace
