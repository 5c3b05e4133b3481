// The ability effects on the board, through the driver: each takes the puzzle from Play (or holds
// the driver by its destroy count when it must not), handles its targets with a pause after each
// and hands the puzzle back; none leaves UsingAbility or a raised count behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ClassicKit.h"
#include "GemEffectsSeen.h"
#include "battle/BattleSceneRegistry.h"
#include "battle/scripts/AbilityTriggerScript.h"
#include "classic/board/driver/GemMatch.h"
#include "engine/objects/Time.h"

namespace {

using ClassicTest::ClassicBoard;
using ClassicTest::GemEffectsSeen;
using PS = PZGame::PuzzleState;

class ClassicBoardEffects : public ClassicBoard {
protected:
    // A board with its driver, in Play.
    void Start(const std::string& picture) {
        board = BoardFromPicture(picture, true);
        driver = PZGame::Instance();
        board->QueueSpawnedGemType(GemType::Black);
        driver->SetPuzzleState(PS::Play, false);
        ASSERT_TRUE(driver->IsInPuzzleGameplay());
    }
    // Steps until the driver has left UsingAbility and nothing is being destroyed.
    void Settle() {
        ASSERT_TRUE(world.StepUntil(
            [&] { return driver->GetPuzzleState() != PS::UsingAbility && driver->destroyBlockCount == 0; }, 1200));
    }
    std::string Row(int row) const {
        std::string out;
        for (int c = 0; c < board->gridWidth; ++c) {
            const PZGameGridCell* cell = board->GetGridCell(c, row);
            out += cell && cell->block ? GXProto::BoardPicture::ClassicGemLetter(cell->block->gemType) : '.';
        }
        return out;
    }
    PZGameBoard* board = nullptr;
    PZGame* driver = nullptr;
};

TEST_F(ClassicBoardEffects, ARepeatedRowIsDestroyedOnceColumnByColumnWithAPauseAfterEachGem) {
    Start("RGBY/GBYR/BYRG/YRGB");
    std::vector<std::pair<int, float>> destroyed;
    const float start = Engine::Time::time();
    board->DestroyGemsInRows(nullptr, {2, 2, 9});
    EXPECT_EQ(driver->GetPuzzleState(), PS::UsingAbility);
    for (int c = 0; c < 4; ++c) {
        EXPECT_TRUE(board->GetGridCell(c, 2)->block->willChange) << c;
    }
    EXPECT_FALSE(board->GetGridCell(0, 1)->block->willChange);
    std::vector<Engine::Ref<PZGameBlock>> row;
    for (int c = 0; c < 4; ++c) {
        row.emplace_back(board->GetGridCell(c, 2)->block.Get());
    }
    ASSERT_TRUE(world.StepUntil(
        [&] {
            for (int c = 0; c < 4; ++c) {
                if (row[std::size_t(c)] && row[std::size_t(c)]->isBeingDestroyed &&
                    std::find_if(destroyed.begin(), destroyed.end(), [c](const auto& d) { return d.first == c; }) ==
                        destroyed.end()) {
                    destroyed.emplace_back(c, Engine::Time::time() - start);
                }
            }
            return destroyed.size() == 4;
        },
        400));
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(destroyed[std::size_t(c)].first, c);
        if (c > 0) {
            EXPECT_NEAR(destroyed[std::size_t(c)].second - destroyed[std::size_t(c - 1)].second, 0.1f,
                        2 * Engine::Testing::World::kFrame);
        }
    }
    Settle();
    EXPECT_NE(driver->GetPuzzleState(), PS::UsingAbility);
}

// Picked lines shuffle all at once, not one after the other.
TEST_F(ClassicBoardEffects, PickedRowsShuffleTogether) {
    Start("RGBYPK/GBYRKP/BYRGPK/YRGBKP/KPRGBY/PKGBYR");
    board->ShufflePickedLines(nullptr, {1, 4}, true);
    const auto moving = [&](int row) {
        for (int c = 0; c < board->gridWidth; ++c) {
            const PZGameGridCell* cell = board->GetGridCell(c, row);
            if (cell && cell->block && cell->block->IsMoving()) {
                return true;
            }
        }
        return false;
    };
    bool both = false;
    ASSERT_TRUE(world.StepUntil(
        [&] {
            both = both || (moving(1) && moving(4));
            return driver->GetPuzzleState() != PS::UsingAbility;
        },
        1200));
    EXPECT_TRUE(both) << "the second row waited for the first";
    CheckBoardConsistent(*board);
}

// Columns picked for a swap trade their gems cell by cell; a gem beside a hole moves into it, and
// the hole is filled where it went.
TEST_F(ClassicBoardEffects, SwappedColumnsTakeEachOthersGemsAndAGemBesideAHoleMovesToo) {
    Start("R.B/GYP/KRY");
    board->SwapPickedLines(nullptr, {0, 1}, false);
    Settle();
    EXPECT_EQ(Row(0), "KRB") << "the red beside the hole stayed";
    EXPECT_EQ(Row(1), "YGP");
    EXPECT_EQ(Row(2), "RKY");
    CheckBoardConsistent(*board);
}

// Each gem an ability destroys plays a match effect of its own, which the battle game hears.
TEST_F(ClassicBoardEffects, EveryGemAnAbilityDestroysIsAMatchEffectOfItsOwn) {
    ClassicTest::RecordingBattle battle;
    Engine::GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>()->Register(&battle);
    std::vector<std::string> alone;
    battle.onExtraEffects = ClassicTest::KeepLoneCells(alone);
    Start("RGBY/GBYR/BYRG/YRGB");
    board->DestroyGemsInRows(nullptr, {2});
    Settle();
    EXPECT_EQ(alone, (std::vector<std::string>{"0,2", "1,2", "2,2", "3,2"}));
}

TEST_F(ClassicBoardEffects, RecolouringTurnsEveryRedBlueAndLeavesBlueAlone) {
    Start("RGB/BRG/GBR");
    board->GetGridCell(2, 2)->block->willChange = true; // another effect's
    board->SwapGemColor(nullptr, GemType::Red, GemType::Blue, ScriptTriggerType::ActiveAbility);
    board->GetGridCell(2, 2)->block->willChange = false;
    ASSERT_TRUE(world.StepUntil([&] { return driver->GetPuzzleState() != PS::UsingAbility; }, 600));
    EXPECT_EQ(Row(0), "BGB");
    EXPECT_EQ(Row(1), "BBG");
    EXPECT_EQ(board->GetGridCell(2, 2)->block->gemType, GemType::Red) << "a gem another effect holds is passed over";
}

// Started outside Play, or set off by a countdown or trap, an effect holds the driver by its
// count and never takes the state; its ending always gives the count back.
TEST_F(ClassicBoardEffects, EffectsThatMustNotTakeTheStateHoldTheCountAndGiveItBack) {
    struct Case {
        const char* name;
        PS state;
        ScriptTriggerType trigger;
    };
    for (const Case& c : {Case{"countdown steal in Play", PS::Play, ScriptTriggerType::Countdown},
                          Case{"trap steal in Play", PS::Play, ScriptTriggerType::Trap},
                          Case{"active steal while matches resolve", PS::DestroyBlocks, ScriptTriggerType::ActiveAbility}}) {
        Start("RGB/BRG/GBR");
        for (int r = 0; r < 3; ++r) {
            for (int col = 0; col < 3; ++col) {
                PZGameBlock* b = board->GetGridCell(col, r)->block.Get();
                if (b->gemType == GemType::Red) {
                    b->SetGemModifier(GemModifier::Multiplier, 2, std::any(), nullptr, 0, false, true);
                    ASSERT_TRUE(b->HasOwnership());
                }
            }
        }
        driver->puzzleState = c.state;
        board->StealRandomGems(1, 3, GemType::Red, c.trigger);
        EXPECT_EQ(driver->GetPuzzleState(), c.state) << c.name;
        EXPECT_EQ(driver->destroyBlockCount, 1) << c.name;
        world.StepSeconds(0.5f);
        EXPECT_EQ(driver->destroyBlockCount, 0) << c.name;
        EXPECT_EQ(board->GetModifiedGemCount(GemModifier::Multiplier, 1), 3) << c.name << ": the reds were taken";
        Engine::Object::Destroy(board->gameObject());
        Engine::Object::Destroy(driver->gameObject());
        world.Step();
    }
}

TEST_F(ClassicBoardEffects, AnAreaWiderThanTheBoardDestroysNothingAndStillHandsBack) {
    Start("RGB/GBR/BRG");
    board->DestroyRandomArea(nullptr, 4, 4, ScriptTriggerType::ActiveAbility);
    EXPECT_EQ(driver->GetPuzzleState(), PS::UsingAbility);
    Settle();
    EXPECT_EQ(board->Picture(), "RGB/GBR/BRG");
}

// A random index lies in 0..n-1; a count with no index gives -1 whatever its size, so an area
// too big for the board starts one cell before it, never as far out as it overflows.
TEST_F(ClassicBoardEffects, ARandomIndexOfNoCountIsMinusOneAndOfACountIsInsideIt) {
    for (const auto& [count, index] : {std::pair{-5, -1}, std::pair{-2, -1}, std::pair{-1, -1}, std::pair{0, -1}, std::pair{1, 0}}) {
        EXPECT_EQ(PZGameBoard::GetRandomIndex(count), index) << count;
    }
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        seen.insert(PZGameBoard::GetRandomIndex(5));
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(ClassicBoardEffects, TheFullestAreaIsDestroyedWithItsOwnPause) {
    Start("RGBY/GBYR/BYRG/YRGB");
    board->GetGridCell(0, 0)->block->willChange = true;
    board->DestroyRandomArea(nullptr, 3, 3, ScriptTriggerType::ActiveAbility);
    // Of the four 3 x 3 areas the three without the held gem have 9 cells.
    int marked = 0;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            marked += board->GetGridCell(c, r)->block->willChange ? 1 : 0;
        }
    }
    EXPECT_EQ(marked, 10) << "nine targets and the held gem";
    board->GetGridCell(0, 0)->block->willChange = false;
    Settle();
}

// Two equally full areas are taken about evenly over seeds, and an area's gems go with a pause of
// 0.1 s shared among them (here well under a frame each), not 0.1 s apiece.
TEST_F(ClassicBoardEffects, EqualAreasAreChosenEvenlyAndAnAreaSharesItsPause) {
    int left = 0;
    int right = 0;
    for (int seed = 1; seed <= 30; ++seed) {
        Start("RGBY/GBYR/BYRG/YRGB");
        PZGameBoard::SetRuleSeed(seed);
        for (int c = 0; c < 4; ++c) {
            board->GetGridCell(c, 3)->block->willChange = true; // another effect holds the bottom row
        }
        board->DestroyRandomArea(nullptr, 3, 3, ScriptTriggerType::ActiveAbility);
        left += board->GetGridCell(0, 0)->block->willChange ? 1 : 0;
        right += board->GetGridCell(3, 0)->block->willChange ? 1 : 0;
        for (int c = 0; c < 4; ++c) {
            board->GetGridCell(c, 3)->block->willChange = false;
        }
        const float start = Engine::Time::time();
        Settle();
        if (seed == 1) {
            EXPECT_LT(Engine::Time::time() - start, 0.9f) << "nine gems do not take 0.1 s each";
        }
        Engine::Object::Destroy(board->gameObject());
        Engine::Object::Destroy(driver->gameObject());
        world.Step();
    }
    EXPECT_EQ(left + right, 30);
    EXPECT_GT(left, 5);
    EXPECT_GT(right, 5);
}

TEST_F(ClassicBoardEffects, RandomGemsPreferGemsWithoutTheOwnersModifierUntilTooFewRemain) {
    Start("RRR/GGG/BBB");
    for (int c = 0; c < 2; ++c) {
        board->GetGridCell(c, 0)->block->SetGemModifier(GemModifier::Multiplier, 2, std::any(), nullptr, 0, false, true);
    }
    board->DestroyRandomGems(nullptr, 1, ScriptTriggerType::ActiveAbility, GemType::Red);
    EXPECT_TRUE(board->GetGridCell(2, 0)->block->willChange) << "the one plain red";
    Settle();
    Start("RRR/GGG/BBB");
    for (int c = 0; c < 2; ++c) {
        board->GetGridCell(c, 0)->block->SetGemModifier(GemModifier::Multiplier, 2, std::any(), nullptr, 0, false, true);
    }
    board->DestroyRandomGems(nullptr, 5, ScriptTriggerType::ActiveAbility, GemType::Red);
    for (int c = 0; c < 3; ++c) {
        EXPECT_TRUE(board->GetGridCell(c, 0)->block->willChange) << "too few plain reds: all are taken, " << c;
    }
    Settle();
}

TEST_F(ClassicBoardEffects, ADummyEffectPassesThroughUsingAbility) {
    Start("RGB/BRG/GBR");
    board->DummyAbility(ScriptTriggerType::ActiveAbility);
    Settle();
    EXPECT_EQ(board->Picture(), "RGB/BRG/GBR");
}

// Every gem a recolouring effect changes shows the ability's gem effect at its cell, once; gems it
// leaves alone show none. A count of -1 takes every modified gem.
TEST_F(ClassicBoardEffects, EachRecolouredGemShowsTheGemEffectAtItsCell) {
    struct Case {
        const char* name;
        std::function<void(PZGameBoard*)> fire;
        const char* after; // "?" where the random picks decide
        std::size_t changed;
    };
    const auto multipliers = [](PZGameBoard* b) {
        for (const auto& [c, r] : {std::pair{0, 0}, std::pair{2, 1}, std::pair{1, 2}}) {
            b->GetGridCell(c, r)->block->SetGemModifier(GemModifier::Multiplier, 2, std::any(), nullptr, 0, false, true);
        }
    };
    const Case cases[] = {
        {"swap two random reds to blue",
         [](PZGameBoard* b) { b->SwapRandomGems(nullptr, 2, GemType::Blue, ScriptTriggerType::ActiveAbility, GemType::Red); },
         "?", 2},
        {"swap more greens than there are", [](PZGameBoard* b) {
             b->SwapRandomGems(nullptr, 9, GemType::Purple, ScriptTriggerType::ActiveAbility, GemType::Green);
         }, "PRRP/PYBP/YRPB/PPYP", 3},
        {"every red to blue",
         [](PZGameBoard* b) { b->SwapGemColor(nullptr, GemType::Red, GemType::Blue, ScriptTriggerType::ActiveAbility); },
         "PBBP/PYBG/YBGB/PPYG", 3},
        {"every modified gem to yellow", [&](PZGameBoard* b) {
             multipliers(b);
             b->SwapModifiedGemColor(nullptr, GemModifier::Multiplier, GemType::Yellow, -1);
         }, "YRRP/PYYG/YYGB/PPYG", 3},
    };
    for (const Case& c : cases) {
        GemEffectsSeen seen;
        // No recolour here makes a match or leaves the board without a move.
        Start("PRRP/PYBG/YRGB/PPYG");
        const std::string before = board->Picture();
        c.fire(board);
        Settle();
        const std::string after = board->Picture();
        if (std::string(c.after) != "?") {
            EXPECT_EQ(after, c.after) << c.name;
        }
        std::vector<std::string> changed;
        for (int r = 0; r < 4; ++r) {
            for (int col = 0; col < 4; ++col) {
                const std::size_t at = std::size_t(r * 5 + col);
                if (before[at] != after[at]) {
                    changed.push_back(std::to_string(col) + "," + std::to_string(r));
                }
            }
        }
        std::sort(changed.begin(), changed.end());
        EXPECT_EQ(changed.size(), c.changed) << c.name << ": " << after;
        EXPECT_EQ(seen.Cells(), changed) << c.name;
        Engine::Object::Destroy(board->gameObject());
        Engine::Object::Destroy(driver->gameObject());
        Engine::Object::Destroy(seen.effects->gameObject());
        world.Step();
    }
}

// The named columns go whole (one named twice is no trouble) and the rest stays; of the modified
// gems only as many as asked go, and plain gems stay.
TEST_F(ClassicBoardEffects, ColumnsAndModifiedGemsAreDestroyedAsAsked) {
    Start("RGBY/GBYR/BYRG/YRGB");
    const auto held = [&](int col, int row) { return Engine::Ref<PZGameBlock>(board->GetGridCell(col, row)->block.Get()); };
    std::vector<Engine::Ref<PZGameBlock>> column, others;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            (c == 1 ? column : others).push_back(held(c, r));
        }
    }
    // Read as the effect hands the board back, before the refill can match anything away.
    const auto handedBack = [&] {
        ASSERT_TRUE(world.StepUntil([&] { return driver->GetPuzzleState() != PS::UsingAbility; }, 1200));
    };
    board->DestroyGemsInColumns(nullptr, {1, 1});
    handedBack();
    for (std::size_t i = 0; i < column.size(); ++i) {
        EXPECT_FALSE(column[i]) << "row " << i << " of column 1 stays";
    }
    for (const auto& gem : others) {
        EXPECT_TRUE(gem) << "a gem outside the column went";
    }
    Settle();
    Engine::Object::Destroy(board->gameObject());
    Engine::Object::Destroy(driver->gameObject());
    world.Step();

    Start("RGB/GBR/BRG");
    std::vector<Engine::Ref<PZGameBlock>> modified, plain;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            PZGameBlock* b = board->GetGridCell(c, r)->block.Get();
            if (r == c) {
                b->SetGemModifier(GemModifier::Multiplier, 2, std::any(), nullptr, 0, false, true);
                modified.emplace_back(b);
            } else {
                plain.emplace_back(b);
            }
        }
    }
    board->DestroyModifiedGems(nullptr, 2, GemModifier::Multiplier, ScriptTriggerType::ActiveAbility);
    handedBack();
    EXPECT_EQ(std::count_if(modified.begin(), modified.end(), [](const auto& g) { return !g; }), 2);
    for (const auto& gem : plain) {
        EXPECT_TRUE(gem) << "a plain gem went";
    }
}

} // namespace

namespace {

class ClassicModifyEffects : public ClassicBoardEffects {
protected:
    void SetUp() override {
        ClassicBoardEffects::SetUp();
        std::string rows(ClassicTest::kModifierRows);
        rows.erase(rows.rfind(']'));
        rows += R"(, {"GemModifierID": "Countdown", "GemDisplayName": "Countdown", "AffectedPlayer": "Both",
                      "ValidGemIDs": "Gem_Red,Gem_Blue,Gem_Green,Gem_Yellow,Gem_Purple,Gem_Black"}])";
        TableRows::Reload(GemModifierDataManager::Instance(), rows);
    }
    PZGameBlock* At(int c, int r) { return board->GetGridCell(c, r)->block.Get(); }
};

// A larger multiplier replaces the owner's smaller one, a shorter countdown its longer one; an
// unowned modified gem always takes the new one.
TEST_F(ClassicModifyEffects, RowsReplaceOnlyWeakerModifiersOfTheOwner) {
    struct Case {
        GemModifier modifier;
        int existing;
        int owner;
        int placed;
        int expected;
    };
    for (const Case& c : {Case{GemModifier::Multiplier, 2, 0, 3, 3}, Case{GemModifier::Multiplier, 3, 0, 3, 3},
                          Case{GemModifier::Multiplier, 4, 0, 3, 4}, Case{GemModifier::Multiplier, 4, -1, 3, 3},
                          Case{GemModifier::Countdown, 4, 0, 2, 2}, Case{GemModifier::Countdown, 2, 0, 2, 2},
                          Case{GemModifier::Countdown, 1, 0, 2, 1}}) {
        Start("RGB/GBR/BRG");
        ASSERT_TRUE(At(0, 0)->SetGemModifier(c.modifier, c.existing, std::any(), nullptr, c.owner, false, true));
        At(0, 0)->SetOwnerPlayerIndex(c.owner);
        board->ModifyGemsInRow(0, 0, c.modifier, c.placed, std::any(), nullptr);
        Settle();
        EXPECT_EQ(At(0, 0)->Counter(), c.expected) << int(c.modifier) << " " << c.existing << " owner " << c.owner;
        EXPECT_EQ(At(1, 0)->gemModifier(), c.modifier) << "a plain gem takes it";
        Engine::Object::Destroy(board->gameObject());
        Engine::Object::Destroy(driver->gameObject());
        world.Step();
    }
}

TEST_F(ClassicModifyEffects, CountdownsCountOnNotBelowZeroAndExpiredOnesGoTogether) {
    Start("RGB/GBR/BRG");
    At(0, 0)->SetGemModifier(GemModifier::Countdown, 3, std::any(), nullptr, 0, false, true);
    At(2, 2)->SetGemModifier(GemModifier::Countdown, 1, std::any(), nullptr, 1, false, true);
    board->AddToCountdownGems(GemModifierAffectedPlayer::Both, -5, false);
    EXPECT_EQ(At(0, 0)->Counter(), 0);
    EXPECT_EQ(At(2, 2)->Counter(), 0);
    EXPECT_EQ(driver->destroyBlockCount, 0) << "a count raised within the call is given back";
    std::vector<PZGameBoard::CountdownHit> reported;
    board->onCountdownExpired = [&](const std::vector<PZGameBoard::CountdownHit>& hits) { reported = hits; };
    ASSERT_TRUE(board->ProcessNextCountdownGem());
    ASSERT_EQ(reported.size(), 2u) << "both in one routine";
    EXPECT_EQ(reported[0].damage, 0) << "no script id: no damage";
    EXPECT_EQ(At(0, 0)->gemModifier(), GemModifier::None);
    EXPECT_EQ(At(0, 0)->Counter(), 1);
    Settle();
    EXPECT_FALSE(board->ProcessNextCountdownGem()) << "nothing left to process";
}

// A strength change touches the side's and unowned gems of the modifier, keeps each counter at
// its floor, and as an ability takes the puzzle from Play and drops the board after.
TEST_F(ClassicModifyEffects, StrengthChangesCountTheSidesGemsAndHandTheBoardBack) {
    Start("RGB/GBR/BRG");
    At(0, 0)->SetGemModifier(GemModifier::Multiplier, 3, std::any(), nullptr, 0, false, true);
    At(1, 1)->SetGemModifier(GemModifier::Multiplier, 3, std::any(), nullptr, 1, false, true);
    At(2, 2)->SetGemModifier(GemModifier::Multiplier, 2, std::any(), nullptr, -1, false, true);
    At(2, 2)->SetOwnerPlayerIndex(-1);
    At(1, 0)->SetGemModifier(GemModifier::Countdown, 2, std::any(), nullptr, 0, false, true);
    ClassicTest::GemEffectsSeen seen;
    board->AddToGemCounter(0, GemModifier::Multiplier, -4, true);
    EXPECT_EQ(seen.Cells(), (std::vector<std::string>{"0,0", "2,2"})) << "each changed gem shows the effect";
    EXPECT_EQ(At(0, 0)->Counter(), 2) << "a multiplier stays at least 2";
    EXPECT_EQ(At(2, 2)->Counter(), 2);
    EXPECT_EQ(At(1, 1)->Counter(), 3) << "the other side's gem is left alone";
    EXPECT_EQ(At(1, 0)->Counter(), 2) << "another modifier is left alone";
    EXPECT_EQ(driver->GetPuzzleState(), PS::WaitForBlocksToDrop) << "the board is dropped and played on";
    EXPECT_EQ(driver->destroyBlockCount, 0);

    board->AddToGemCounter(-1, GemModifier::Multiplier, 5, false);
    EXPECT_EQ(At(2, 2)->Counter(), 7) << "side -1 takes only unowned gems";
    EXPECT_EQ(At(0, 0)->Counter(), 2);
    board->AddToGemCounter(1, GemModifier::Countdown, -9, true);
    EXPECT_EQ(At(1, 0)->Counter(), 2) << "side 0's countdown is not side 1's";
    EXPECT_EQ(driver->destroyBlockCount, 0) << "outside Play the count is raised and given back";
}

// A passive's random modifier is put in one frame; when it took the state it hands it back.
TEST_F(ClassicModifyEffects, APassiveRandomModifierHandsBackTheStateItTook) {
    Start("RGB/GBR/BRG");
    bool done = false;
    board->ModifyRandomGems(0, 2, GemModifier::Multiplier, 2, std::any(), nullptr, true, GemType::None, GemType::None, true,
                            [&] { done = true; });
    EXPECT_EQ(driver->GetPuzzleState(), PS::UsingAbility);
    Settle();
    EXPECT_TRUE(done);
    EXPECT_EQ(board->GetModifiedGemCount(GemModifier::Multiplier, 0), 2);
}

} // namespace
