// A move on the classic board from swap to rest, through the driver: the matched gems go one by
// one, the gems above fall and new ones drop in, cascades follow, a match of five leaves a
// Rainbow gem with the wild modifier in the first swapped cell, and a swap without a match goes
// back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>
#include <string>

#include "ClassicKit.h"
#include "battle/BattleSceneRegistry.h"
#include "classic/ClassicBattleGame.h"
#include "classic/board/driver/GemMatch.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"

namespace {

using ClassicTest::ClassicBoard;

class ClassicDestruction : public ClassicBoard {
protected:
    // A board and its driver, filled from the map's rows and refill and at rest.
    PZGame* Start(const std::string& picture, const std::string& refill) { return StartFilled(picture, refill, board); }
    // Plays the swap and steps until the board rests again, checking it after every frame.
    void Play(PZGame& driver, int c1, int r1, int c2, int r2, PZGame::PuzzleState how) {
        driver.OnBeginTurn();
        driver.BeginPuzzleGameplay(true);
        ASSERT_TRUE(driver.IsInPuzzleGameplay());
        driver.SwapBlocks(board->GetGridCell(c1, r1), board->GetGridCell(c2, r2), how);
        const PZGame::PuzzleState rest =
            how == PZGame::PuzzleState::SwapBlocks ? PZGame::PuzzleState::Ready : PZGame::PuzzleState::Play;
        for (int frame = 0; frame < 1200 && driver.GetPuzzleState() != rest; ++frame) {
            world.Step();
            if (PZGameBoard::isDroppingBlocks || driver.destroyBlockCount > 0) {
                continue;
            }
            CheckBoardConsistent(*board);
        }
        ASSERT_EQ(driver.GetPuzzleState(), rest);
    }
    // Destroys the gem of a cell silently as the one gem of a match, the match kept for its routines.
    void DestroySilently(PZGame& driver, PZGameBoard& b, int col, int row) {
        match = std::make_unique<GemMatch>(true);
        match->Add(b.GetGridCell(col, row));
        PZGame::DestroyBlockArgs args;
        args.block = b.GetGridCell(col, row)->block.Get();
        args.match = match.get();
        args.destroyType = PZGameBlock::DestroyType::ColorMatch;
        args.silent = true;
        args.matchIndex = 0;
        driver.DestroyBlock(args);
    }
    PZGameBoard* board = nullptr;
    std::unique_ptr<GemMatch> match;
};

TEST_F(ClassicDestruction, TheDuelsFirstMoveClearsYellowThenAGreenCascade) {
    PZGame* driver = Start("KGBGYPKR/BGYPKRBG/YPKRBGYP/KYBGRPKR/BGYYKRBG/PPKPBGYP/KRPGYBKR/BGYPKRBB",
                           "GRKRYPGYKRKBYGKRB");
    std::vector<std::string> swaps;
    driver->onMoveSwap = [&](PZGameGridCell* a, PZGameGridCell* b, bool valid) {
        swaps.push_back(std::to_string(a->gridColumn) + "," + std::to_string(a->gridRow) + " " +
                        std::to_string(b->gridColumn) + "," + std::to_string(b->gridRow) + (valid ? " valid" : " invalid"));
    };
    const std::string opening = board->Picture();
    Play(*driver, 0, 0, 0, 1, PZGame::PuzzleState::InvalidMove_SwapBlocks);
    EXPECT_EQ(board->Picture(), opening) << "the gems went back";
    EXPECT_EQ(driver->GetTurnCount(), 1) << "no move was counted";

    Play(*driver, 1, 3, 1, 4, PZGame::PuzzleState::SwapBlocks);
    EXPECT_EQ(board->Picture(), "KPRKYPKR/BYBGKRBG/YRYPBGYP/KPKRRPKR/BGBGKRBG/PPKPBGYP/KRPGYBKR/BGYPKRBB");
    EXPECT_EQ(driver->GetTurnCount(), 2);
    EXPECT_EQ(swaps, (std::vector<std::string>{"0,0 0,1 invalid", "1,3 1,4 valid"}));
    EXPECT_TRUE(board->AreThereAnyPotentialMatches(false, false, 0, false, false, 3));
    EXPECT_EQ(driver->destroyBlockCount, 0);
    EXPECT_EQ(driver->directionalGemCount, 0);
}

// A wave of matches that starts while an ability's destruction still runs keeps that
// destruction's count: the drop waits for it, and every count ends at 0.
TEST_F(ClassicDestruction, AWaveStartedDuringAnAbilitysDestructionDropsOnlyAfterIt) {
    PZGame* driver = Start("KGBGYPKR/BGYPKRBG/YPKRBGYP/KYBGRPKR/BGYYKRBG/PPKPBGYP/KRPGYBKR/BGYPKRBB",
                           "RKBPYGRKBPYGRKBPY");
    Engine::Ref<PZGameBlock> struck = board->GetGridCell(7, 7)->block;
    PZGame::DestroyBlockArgs args;
    args.block = struck.Get();
    args.destroyType = PZGameBlock::DestroyType::Ability;
    args.delay1 = 0.8f; // after the wave's last gem
    driver->DestroyBlock(args);
    driver->OnBeginTurn();
    driver->BeginPuzzleGameplay(true);
    driver->SwapBlocks(board->GetGridCell(1, 3), board->GetGridCell(1, 4), PZGame::PuzzleState::SwapBlocks);
    ASSERT_TRUE(world.StepUntil([&] { return driver->GetPuzzleState() == PZGame::PuzzleState::DestroyBlocks; }, 300));
    ASSERT_TRUE(world.StepUntil([&] { return driver->GetPuzzleState() != PZGame::PuzzleState::DestroyBlocks; }, 600));
    EXPECT_TRUE(!struck || board->GetGridCell(7, 7)->block.Get() != struck.Get())
        << "the drop came before the ability's gem went";
    EXPECT_EQ(driver->destroyBlockCount, 0);
    ASSERT_TRUE(world.StepUntil([&] { return driver->IsReady(); }, 1200));
    EXPECT_EQ(driver->destroyBlockCount, 0);
    EXPECT_EQ(driver->directionalGemCount, 0);
    CheckBoardConsistent(*board);
}

TEST_F(ClassicDestruction, AMatchOfFiveLeavesAWildRainbowInTheFirstSwappedCell) {
    PZGame* driver = Start("KRBGYPKR/BGYPKRBG/YPKRBGYP/KRBGYPKR/PPYPPRBG/YPPRBGYP/KRBGYPKR/BGYPKRBG", "KBYG");
    Play(*driver, 2, 4, 2, 5, PZGame::PuzzleState::SwapBlocks);
    EXPECT_EQ(board->Picture(), "KBBYGPKR/KRYGYRBG/BGKPKGYP/YPBRBPKR/KRWGYRBG/YPYRBGYP/KRBGYPKR/BGYPKRBG");
    EXPECT_EQ(ClassicBattleGame::ModifierList(*board), "2,4=WildBlast:1:0");
}

TEST_F(ClassicDestruction, ARowOfFourClearsTheRestOfItsRowOutwardsOneCellAtATime) {
    // Columns 2-5 of row 3 line up four reds once (4,2) and (4,3) swap.
    PZGame* driver = Start("YKYGBYBB/KYKPYBGB/KGYBRKBY/YPRRGRKY/KGKBBGYB/PBBYBBGP/BBPYPPYP/BGYGKKPY", "");
    driver->OnBeginTurn();
    driver->BeginPuzzleGameplay(true);
    driver->SwapBlocks(board->GetGridCell(4, 2), board->GetGridCell(4, 3), PZGame::PuzzleState::SwapBlocks);
    ASSERT_TRUE(world.StepUntil([&] { return driver->GetPuzzleState() == PZGame::PuzzleState::DestroyBlocks; }, 300));
    // Columns 1, 0 start after 0.05 s and 6, 7 after 0.25 s, one cell every 0.1 s.
    EXPECT_TRUE(board->GetGridCell(0, 3)->block);
    world.StepSeconds(0.2f);
    EXPECT_FALSE(board->GetGridCell(1, 3)->block) << "column 1 has gone";
    EXPECT_TRUE(board->GetGridCell(7, 3)->block) << "column 7 still waits";
    ASSERT_TRUE(world.StepUntil([&] { return driver->IsReady(); }, 1200));
    EXPECT_EQ(driver->destroyBlockCount, 0);
    EXPECT_EQ(driver->directionalGemCount, 0);
    CheckBoardConsistent(*board);
}

// A match of four sounds its clear once its walk is done, also when the walk found no line; one
// that turns a corner ends the rule at once, silent and without a clear.
TEST_F(ClassicDestruction, AMatchOfFourSoundsItsClearUnlessItTurnsACorner) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> cells;
        bool sounds;
        bool clears;
    };
    const Case cases[] = {
        {"a row", {{0, 1}, {1, 1}, {2, 1}, {3, 1}}, true, true},
        {"no line", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, true, false},
        {"a corner", {{0, 0}, {1, 0}, {1, 1}, {1, 2}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PZGameBoard* b = BoardFromPicture("RGBYPK/BKYPKR/YPRKRG/PKRBGY/KRGBYP", true);
        PZGame* driver = PZGame::Instance();
        driver->RowClearSound = Engine::AudioClip::Named("SFX_Gem_RowClear");
        auto four = std::make_shared<GemMatch>(false);
        for (const auto& [col, row] : c.cells) {
            four->Add(b->GetGridCell(col, row));
        }
        four->origMatchCount = 4;
        OrvCore::OrvSoundPlayer::ResetCounts();
        driver->OnDestroyMatch_ClearRowOrColumn(four, nullptr);
        const std::vector<std::string>& heard = OrvCore::OrvSoundPlayer::heardClips();
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "SFX_Gem_RowClear"), c.sounds ? 1 : 0);
        ASSERT_TRUE(world.StepUntil([&] { return driver->IsDoneDestroyingBlocks(); }, 600));
        EXPECT_EQ(!b->GetGridCell(5, 1)->block, c.clears) << "the row's far end";
        Engine::Object::DestroyImmediate(b->gameObject());
        Engine::Object::DestroyImmediate(driver->gameObject());
        world.Step();
    }
    OrvCore::OrvSoundPlayer::ResetCounts();
}

// The gems a row of four clears are each a match effect of their own, which the battle game hears
// too; the line effect of the row's colour runs along it.
TEST_F(ClassicDestruction, EachGemARowOfFourClearsPlaysItsOwnEffectAndTheRowShowsItsLine) {
    ClassicTest::RecordingBattle battle;
    Engine::GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>()->Register(&battle);
    std::vector<std::string> alone;
    battle.onExtraEffects = ClassicTest::KeepLoneCells(alone);
    PZGame* driver = Start("YKYGBYBB/KYKPYBGB/KGYBRKBY/YPRRGRKY/KGKBBGYB/PBBYBBGP/BBPYPPYP/BGYGKKPY", "");
    Engine::GameObject* row = Engine::GameObject::Create("RowClearFX");
    row->SetActive(false);
    driver->horizontalLineClearPrefabs.assign(9, {});
    driver->horizontalLineClearPrefabs[2] = row; // Red
    driver->OnBeginTurn();
    driver->BeginPuzzleGameplay(true);
    driver->SwapBlocks(board->GetGridCell(4, 2), board->GetGridCell(4, 3), PZGame::PuzzleState::SwapBlocks);
    ASSERT_TRUE(world.StepUntil([&] { return alone.size() >= 4; }, 300));
    EXPECT_EQ(alone, (std::vector<std::string>{"1,3", "0,3", "6,3", "7,3"}));
    Engine::GameObject* line = nullptr;
    for (Engine::Transform* child : board->transform()->children()) {
        if (child->gameObject()->name.rfind("RowClearFX", 0) == 0) {
            line = child->gameObject();
        }
    }
    ASSERT_NE(line, nullptr) << "the red row shows no line";
    EXPECT_FLOAT_EQ(line->transform()->position().x, board->transform()->position().x);
    EXPECT_FLOAT_EQ(line->transform()->position().y, board->GetGridCell(0, 3)->transform()->position().y);
    ASSERT_TRUE(world.StepUntil([&] { return driver->IsReady(); }, 1200));
}

TEST_F(ClassicDestruction, AMatchsGemsGoOneByOneAndTheWaveEndsAfterTheLastWait) {
    PZGame* driver = Start("YKYGBYBB/KYKPYBGB/KGYBRKBY/YPRRGRKY/KGKBBGYB/PBBYBBGP/BBPYPPYP/BGYGKKPY", "");
    driver->OnBeginTurn();
    driver->BeginPuzzleGameplay(true);
    // (4,2) and (4,3) swapped: the reds of (2..5, 3) go 0.05 s apart, each routine 0.4 s after.
    driver->SwapBlocks(board->GetGridCell(4, 2), board->GetGridCell(4, 3), PZGame::PuzzleState::SwapBlocks);
    ASSERT_TRUE(world.StepUntil([&] { return driver->GetPuzzleState() == PZGame::PuzzleState::DestroyBlocks; }, 300));
    const auto present = [&](int c) { return bool(board->GetGridCell(c, 3)->block); };
    EXPECT_TRUE(present(2) && present(3) && present(4) && present(5));
    world.StepSeconds(0.07f);
    EXPECT_FALSE(present(2)) << "the first gem goes after 0.05 s";
    EXPECT_TRUE(present(3));
    world.StepSeconds(0.05f);
    EXPECT_FALSE(present(3)) << "the second after 0.10 s";
    EXPECT_TRUE(present(4));
    world.StepSeconds(0.05f);
    EXPECT_FALSE(present(4)) << "the third after 0.15 s";
    world.StepSeconds(0.25f);
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::DestroyBlocks) << "each gem's routine still waits";
    ASSERT_TRUE(world.StepUntil([&] { return driver->GetPuzzleState() != PZGame::PuzzleState::DestroyBlocks; }, 120));
}

TEST_F(ClassicDestruction, DirectionalAndBlastGemsTakeTheirCellsWithThem) {
    TableRows::Reload(GemModifierDataManager::Instance(), R"([
      {"GemModifierID": "Directional_X", "ValidGemIDs": "Gem_Red,Gem_Blue,Gem_Green,Gem_Yellow,Gem_Purple,Gem_Black"},
      {"GemModifierID": "Blast", "ValidGemIDs": "Gem_Red,Gem_Blue,Gem_Green,Gem_Yellow,Gem_Purple,Gem_Black"},
      {"GemModifierID": "WildBlast", "ValidGemIDs": "Gem_Rainbow"}])");
    struct Case {
        int col, row;
        GemModifier modifier;
        GemType type;
        std::string after; // "." where a gem went
    };
    const Case cases[] = {
        {0, 0, GemModifier::Directional_X, GemType::Red, ".GBYP/B.YPK/YP.KR/PKR.G/KRGB."},
        {2, 0, GemModifier::Blast, GemType::Red, "R...P/B...K/YPRKR/PKRBG/KRGBY"}, // its five neighbours
        {2, 2, GemModifier::WildBlast, GemType::Rainbow, "RGBYP/B...K/Y...R/P...G/KRGBY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Engine::EnumToString(c.modifier));
        PZGameBoard* b = BoardFromPicture("RGBYP/BKYPK/YPRKR/PKRBG/KRGBY", true);
        PZGame* driver = PZGame::Instance();
        PZGameBlock* gem = b->GetGridCell(c.col, c.row)->block.Get();
        gem->gemType = c.type;
        ASSERT_TRUE(gem->SetGemModifier(c.modifier, {}, {}, nullptr, -1, false, true));
        DestroySilently(*driver, *b, c.col, c.row);
        ASSERT_TRUE(world.StepUntil([&] { return driver->IsDoneDestroyingBlocks(); }, 600));
        EXPECT_EQ(b->Picture(), c.after);
        Engine::Object::DestroyImmediate(b->gameObject());
        Engine::Object::DestroyImmediate(driver->gameObject());
    }
}

// A blast leaves the gem the player is holding.
TEST_F(ClassicDestruction, ABlastLeavesTheGemUnderTheFinger) {
    TableRows::Reload(GemModifierDataManager::Instance(), R"([
      {"GemModifierID": "Blast", "ValidGemIDs": "Gem_Red,Gem_Blue,Gem_Green,Gem_Yellow,Gem_Purple,Gem_Black"}])");
    PZGameBoard* b = BoardFromPicture("RGBYP/BKYPK/YPRKR/PKRBG/KRGBY", true);
    PZGame* driver = PZGame::Instance();
    driver->SetPuzzleState(PZGame::PuzzleState::Play, false);
    driver->OnGridCellPress(b->GetGridCell(1, 0), true, 0);
    ASSERT_TRUE(driver->IsBlockSelected(b->GetGridCell(1, 0)->block.Get()));
    PZGameBlock* gem = b->GetGridCell(2, 0)->block.Get();
    ASSERT_TRUE(gem->SetGemModifier(GemModifier::Blast, {}, {}, nullptr, -1, false, true));
    DestroySilently(*driver, *b, 2, 0);
    ASSERT_TRUE(world.StepUntil([&] { return driver->IsDoneDestroyingBlocks(); }, 600));
    EXPECT_EQ(b->Picture(), "RG..P/B...K/YPRKR/PKRBG/KRGBY") << "the held green stays";
}

} // namespace
