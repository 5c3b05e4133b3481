// The rules of a classic turn end to end through the driver: the turn's one cascade report with
// each teammate's damage and healing of the gems the move took, the computer's move shown gem by
// gem before its swap, and the end of a match: its stars by the health left and the front end
// after it.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ClassicKit.h"
#include "battle/BattleSceneRegistry.h"
#include "classic/ClassicBattleGame.h"
#include "engine/util/Journey.h"
#include "battle/model/CalculatedNumberComposite.h"
#include "battle/model/PlayerState.h"
#include "battle/ui/PlayerControlTypeManager.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityState.h"
#include "battle/abilities/ConsumableAbilityDataManager.h"
#include "battle/scripts/ConsumableDataManager.h"
#include "battle/scripts/ConsumableTriggerScriptDataManager.h"
#include "classic/board/driver/GemMatch.h"
#include "engine/objects/Time.h"

namespace {

using ClassicTest::ClassicBoard;

// Each cascade report with the driver's per-teammate totals at that moment.
struct Report {
    int cascades = 0;
    std::array<int, 2> damage{};
    std::array<int, 2> healing{};
};

class ClassicTurnRules : public ClassicBoard {
protected:
    void SetUp() override {
        ClassicBoard::SetUp();
        Engine::GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>()->Register(&battle);
        // Powers of ten apart, so that each colour's share of a total can be read off it.
        const std::map<GemType, std::array<int, 2>> stats = {
            {GemType::Black, {1, 2}}, {GemType::Red, {10, 20}}, {GemType::Blue, {100, 200}},
            {GemType::Green, {1000, 2000}}, {GemType::Yellow, {10000, 20000}}, {GemType::Purple, {100000, 200000}}};
        for (int i = 0; i < 2; ++i) {
            fighters[std::size_t(i)] = PlayerState::Create(0);
            // A fighter without health is out and deals nothing.
            fighters[std::size_t(i)]->SetMaxHP(100);
            fighters[std::size_t(i)]->SetHP(100);
            for (const auto& [type, values] : stats) {
                fighters[std::size_t(i)]->SetStat(PlayerState::GetCharacterStatForGemType(type), values[std::size_t(i)]);
            }
            battle.team.push_back(fighters[std::size_t(i)].get());
        }
        battle.onFinishGemCascade = [this](int count) {
            Report report;
            report.cascades = count;
            for (int i = 0; i < 2 && PZGame::HasInstance(); ++i) {
                report.damage[std::size_t(i)] = int(PZGame::Instance()->GetTotalGemDamage(i)->Value());
                report.healing[std::size_t(i)] = int(PZGame::Instance()->GetTotalGemHealing(i)->Value());
            }
            reports.push_back(report);
        };
        battle.onDestroyMatch = [this](GemMatch* match) { levels.push_back(match->cascadeLevel); };
    }
    // The board from the rows and the refill, at rest, nothing reported yet.
    PZGame* Start(const std::string& picture, const std::string& refill) {
        PZGame* driver = StartFilled(picture, refill, board);
        reports.clear();
        levels.clear();
        return driver;
    }
    // The swap as a move, stepped until the board rests.
    void Play(PZGame& driver, int c1, int r1, int c2, int r2) {
        driver.OnBeginTurn();
        driver.BeginPuzzleGameplay(true);
        driver.SwapBlocks(board->GetGridCell(c1, r1), board->GetGridCell(c2, r2), PZGame::PuzzleState::SwapBlocks);
        ASSERT_TRUE(world.StepUntil([&] { return driver.IsReady(); }, 2400));
    }

    ClassicTest::RecordingBattle battle;
    std::array<std::unique_ptr<PlayerState>, 2> fighters;
    std::vector<Report> reports;
    std::vector<int> levels;
    PZGameBoard* board = nullptr;
};

// The duel's yellow move; the refill decides how many waves follow it.
TEST_F(ClassicTurnRules, AMoveReportsItsWavesOnceWithEachTeammatesDamageAndHealing) {
    TableRows::Reload(GemModifierDataManager::Instance(),
                      R"([{"GemModifierID": "Heal", "AffectedPlayer": "Owner", "ValidGemIDs": "Gem_Yellow"}])");
    struct Case {
        const char* refill;
        int cascades;
        std::vector<int> levels;
        int damage; // the first teammate's: two yellows, then the waves' gems
    };
    const Case cases[] = {
        {"RKBPYGRKBPYGRKBPY", 0, {0}, 20000},
        {"GRKRYPGYKRKBYGKRB", 1, {0, 1}, 20000 + 3000},
        {"GGRYKRRGYPKPYRRBGY", 2, {0, 1, 2}, 20000 + 3000 + 30000},
    };
    for (const Case& c : cases) {
        PZGame* driver = Start("KGBGYPKR/BGYPKRBG/YPKRBGYP/KYBGRPKR/BGYYKRBG/PPKPBGYP/KRPGYBKR/BGYPKRBB", c.refill);
        // One gem of the yellow line heals its side by 4 instead of dealing damage.
        PZGameBlock* healer = board->GetGridCell(3, 4)->block.Get();
        healer->SetGemModifier(GemModifier::Heal, 4, 4, nullptr, 0, false, true);
        std::array<int, 2> expected{};
        // Gems that fall in may reuse the healer's memory: only its own destruction is left out.
        bool healerGone = false;
        battle.onDestroyBlock = [&](PZGameBlock* block) {
            if (block == healer && !healerGone) {
                healerGone = true;
                return;
            }
            for (int i = 0; i < 2; ++i) {
                expected[std::size_t(i)] += fighters[std::size_t(i)]->GetStat(
                    PlayerState::GetCharacterStatForGemType(block->gemType));
            }
        };
        Play(*driver, 1, 3, 1, 4);
        ASSERT_EQ(reports.size(), 1u) << c.refill;
        const Report& report = reports.front();
        EXPECT_EQ(report.cascades, c.cascades) << c.refill;
        EXPECT_EQ(levels, c.levels) << c.refill;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(report.damage[std::size_t(i)], expected[std::size_t(i)]) << c.refill << " teammate " << i;
            EXPECT_EQ(report.healing[std::size_t(i)], 4) << c.refill << " teammate " << i;
        }
        EXPECT_EQ(report.damage[0], c.damage) << c.refill;
        EXPECT_EQ(report.damage[1], 2 * c.damage) << c.refill;
        Engine::Object::DestroyImmediate(driver->gameObject());
        Engine::Object::DestroyImmediate(board->gameObject());
        world.Step();
    }
}

// A drop asked for while a move runs is made at each rest of the board, and the turn then ends
// at once: counted and reported once, at rest in Ready, the request cleared, the board full.
TEST_F(ClassicTurnRules, ADropAskedForDuringAMoveIsMadeAndTheTurnEndsOnce) {
    struct Restore {
        ~Restore() { PZGame::needToDropBlocks = false; }
    } restore;
    PZGame* driver = Start("KGBGYPKR/BGYPKRBG/YPKRBGYP/KYBGRPKR/BGYYKRBG/PPKPBGYP/KRPGYBKR/BGYPKRBB",
                           "GRKRYPGYKRKBYGKRB");
    PZGame::needToDropBlocks = true;
    Play(*driver, 1, 3, 1, 4);
    EXPECT_FALSE(PZGame::needToDropBlocks);
    EXPECT_EQ(driver->GetTurnCount(), 2);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.front().cascades, 1);
    for (int r = 0; r < board->gridHeight; ++r) {
        for (int c = 0; c < board->gridWidth; ++c) {
            EXPECT_TRUE(board->GetGridCell(c, r)->block) << c << "," << r;
        }
    }
    CheckBoardConsistent(*board);
}

// While the tutorial runs, each of the user's turns that could have charged an ability with a
// match and did not adds one to the tutorial's count; a turn whose matches charge one sets it back
// to 0, and the computer's turns leave it.
TEST_F(ClassicTurnRules, TheTutorialCountsTheUsersTurnsThatIgnoredAnAbilitysColour) {
    struct Restore {
        ~Restore() {
            PZGame::tutorialRunsForTests.reset();
            AbilityDataManager::Instance().Unload();
        }
    } restore;
    PZGame::tutorialRunsForTests = true;
    TableRows::Reload(AbilityDataManager::Instance(), R"([
        {"ID": "A_Blue", "b0": "1", "b1": "Blue", "b2": "4", "b3": "4", "b5": "0", "b6": "0", "c2": "false"}])");
    fighters[0]->AbilitySet.push_back(
        AbilityState::Create(fighters[0].get(), std::make_shared<AbilityItem>("A_Blue", false), false));
    // New gems are never blue, so only the board's blues can charge the ability.
    PZGame* driver = Start("KGBGYPKR/BGYPKRBG/YPKRBGYP/KYBGRPKR/BGYYKRBG/PPKPBGYP/KRPGYBKR/BGYPKRBB",
                           "GRKRYPGYKRKPYGKRGRKYPGRKYPGRKYPRKGYPGRKYPGRKYPRKGYPGRKYPGRKYPRKGYPGRKYPGRKYP");
    EXPECT_EQ(driver->GetAllColorsForAbilityCharge(0), std::vector<GemType>{GemType::Blue});
    bool blueMatched = false;
    battle.onDestroyMatch = [&](GemMatch* match) { blueMatched = blueMatched || match->ContainsGemType(GemType::Blue); };
    // A move of the user's whose matches hold blue (charge) or not; false when the board has none.
    const auto playMove = [&](bool charge, bool& couldCharge) {
        driver->OnBeginTurn();
        driver->BeginPuzzleGameplay(true);
        std::shared_ptr<GemMatch> chosen;
        couldCharge = false;
        for (const PZGameBoard::MatchList& move : board->GetPossibleMatchList()) {
            bool blue = false;
            for (const std::shared_ptr<GemMatch>& match : move) {
                blue = blue || match->ContainsGemType(GemType::Blue);
            }
            couldCharge = couldCharge || blue;
            if (!chosen && blue == charge && !move.empty()) {
                chosen = move.front();
            }
        }
        if (!chosen) {
            return false;
        }
        blueMatched = false;
        driver->PlayMove(chosen);
        return world.StepUntil([&] { return driver->IsReady(); }, 2400);
    };
    // The opening fill's end started the count at 0.
    EXPECT_EQ(driver->WrongMatchTurnCount(), 0);
    bool couldCharge = false;
    int expected = 0;
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(turn);
        ASSERT_TRUE(playMove(false, couldCharge));
        expected = blueMatched ? 0 : expected + (couldCharge ? 1 : 0);
        EXPECT_EQ(driver->WrongMatchTurnCount(), expected);
    }
    EXPECT_GT(expected, 0) << "no turn ignored a blue move";
    // The computer's turn leaves the count.
    battle.current = &OrvCore::PlayerType::Opponent();
    ASSERT_TRUE(playMove(false, couldCharge));
    EXPECT_EQ(driver->WrongMatchTurnCount(), expected);
    battle.current = &OrvCore::PlayerType::User();
    ASSERT_TRUE(playMove(true, couldCharge)) << "no blue move left";
    EXPECT_TRUE(blueMatched);
    EXPECT_EQ(driver->WrongMatchTurnCount(), 0);
}

// The computer's move shows its gems one by one, 0.2 s apart, and swaps 0.5 s after the last
// shows; a cell of the record without a gem shows nothing and takes no time.
TEST_F(ClassicTurnRules, TheComputersMoveShowsEachGemAFifthOfASecondApartAndSwapsHalfASecondAfterTheLast) {
    struct Case {
        std::vector<std::pair<int, int>> cells;
        std::vector<float> shown; // seconds after the move starts, a cell without a gem left out
        float swap;
    };
    const Case cases[] = {
        {{{0, 0}, {1, 0}, {3, 0}}, {0.0f, 0.2f, 0.4f}, 0.9f},
        {{{0, 1}, {1, 1}, {2, 1}, {3, 1}}, {0.0f, 0.2f, 0.4f, 0.6f}, 1.1f},
        {{{0, 0}, {3, 2}, {1, 0}}, {0.0f, 0.2f}, 0.7f},
    };
    for (const Case& c : cases) {
        PZGameBoard* b = BoardFromPicture("RRBR/GBGY/YGY.", true);
        PZGame* driver = PZGame::Instance();
        auto match = std::make_shared<GemMatch>(false);
        for (const auto& [col, row] : c.cells) {
            match->Add(b->GetGridCell(col, row));
        }
        match->SetSwappedGridCell(0, b->GetGridCell(2, 0));
        match->SetSwappedGridCell(1, b->GetGridCell(3, 0));
        std::vector<PZGameBlock*> gems;
        for (const auto& [col, row] : c.cells) {
            if (PZGameBlock* gem = b->GetGridCell(col, row)->block.Get()) {
                gems.push_back(gem);
            }
        }
        std::vector<float> shown(gems.size(), -1.0f);
        float swapped = -1;
        const float start = Engine::Time::time();
        driver->onMoveSwap = [&](PZGameGridCell*, PZGameGridCell*, bool) { swapped = Engine::Time::time() - start; };
        driver->PlayMove(match);
        for (int frame = 0; frame < 120 && swapped < 0; ++frame) {
            for (std::size_t i = 0; i < gems.size(); ++i) {
                if (shown[i] < 0 && gems[i]->selectedByAI) {
                    shown[i] = Engine::Time::time() - start;
                }
            }
            world.Step();
        }
        ASSERT_EQ(shown.size(), c.shown.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_NEAR(shown[i], c.shown[i], 1.5f / 60) << "gem " << i << " of " << c.cells.size();
        }
        EXPECT_NEAR(swapped, c.swap, 1.5f / 60) << c.cells.size() << " cells";
        for (PZGameBlock* gem : gems) {
            EXPECT_FALSE(gem->selectedByAI) << "the gems no longer show as picked once swapped";
        }
        Engine::Object::DestroyImmediate(driver->gameObject());
        Engine::Object::DestroyImmediate(b->gameObject());
        world.Step();
    }
}

TEST_F(ClassicTurnRules, AWinsStarsGoByTheHealthLeftALossHasNoneAndTheFrontEndFollowsTwoSecondsLater) {
    using End = ClassicBattleGame::MatchEnd;
    struct Case {
        End end;
        int hp;
        const char* line;
    };
    const Case cases[] = {
        {End::Win, 90, "board classic end win score=0 stars=3"},
        {End::Win, 60, "board classic end win score=0 stars=3"},
        {End::Win, 59, "board classic end win score=0 stars=2"},
        {End::Win, 30, "board classic end win score=0 stars=2"},
        {End::Win, 29, "board classic end win score=0 stars=1"},
        {End::Win, 1, "board classic end win score=0 stars=1"},
        {End::Lose, 90, "board classic end lose score=0 stars=0"},
        {End::Abandoned, 90, "board classic end abandoned score=0 stars=0"},
    };
    std::vector<std::string> lines;
    const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& l) {
        if (l.starts_with("board classic end ")) {
            lines.push_back(l);
        }
    });
    bool frontEnd = false;
    world.AddScene("FrontEndScene", [&](Engine::Scene&) { frontEnd = true; });
    for (const Case& c : cases) {
        lines.clear();
        auto* game = Engine::GameObject::Create("ClassicBattleGame")->AddComponent<ClassicBattleGame>();
        game->fighters[0] = PlayerState::Create(0);
        game->fighters[0]->SetMaxHP(90);
        game->fighters[0]->SetHP(c.hp);
        game->EndMatch(c.end);
        EXPECT_EQ(lines, std::vector<std::string>{c.line}) << c.hp;
        EXPECT_TRUE(game->isMatchOver());
        if (&c != &cases[0]) {
            Engine::Object::DestroyImmediate(game->gameObject());
            continue;
        }
        world.StepSeconds(1.9f);
        EXPECT_FALSE(frontEnd) << "the end shows for 2 s";
        world.StepSeconds(0.2f);
        EXPECT_TRUE(frontEnd) << "the front end follows the end";
        frontEnd = false;
    }
    Engine::Journey::lineLogged().Unsubscribe(token);
}

// A side's lone fighter stays the target whatever its own effects say: a stealthed side with no
// one else to hide behind is targeted all the same, a taunt draws the attack to itself, and a
// fallen fighter is no target.
TEST_F(ClassicTurnRules, TheTargetFollowsTheOtherSidesTauntsAndStealth) {
    auto* game = Engine::GameObject::Create("ClassicBattleGame")->AddComponent<ClassicBattleGame>();
    game->fighters[0] = PlayerState::Create(0);
    game->fighters[1] = PlayerState::Create(1);
    for (int s = 0; s < 2; ++s) {
        auto& f = game->fighters[std::size_t(s)];
        f->Init(OrvCore::PlayerType::FromIndex(s), nullptr);
        f->SetMaxHP(90);
        f->SetHP(90);
    }
    PlayerState* user = game->fighters[0].get();
    PlayerState* opponent = game->fighters[1].get();
    user->SetTargetCharacter(opponent, false);
    opponent->AddTargetingEffect(TargetingEffectInfo::Types::Stealth, 2, 0);
    EXPECT_EQ(game->GetTeamTarget(0), opponent);
    EXPECT_EQ(game->GetCurrentTarget(user), opponent);
    opponent->AddTargetingEffect(TargetingEffectInfo::Types::Taunt, 2, 0);
    EXPECT_EQ(game->GetCurrentTarget(user), opponent);
    opponent->SetHP(0);
    EXPECT_EQ(game->GetCurrentTarget(user), nullptr);
    EXPECT_EQ(game->GetTeamTarget(0), nullptr);
    Engine::Object::DestroyImmediate(game->gameObject());
}

// While the match runs a consumable that works on gems asks the board it plays on; once the match
// is gone no board holds any.
TEST_F(ClassicTurnRules, AConsumablesUsefulnessInTheMatchLooksAtItsBoard) {
    struct Tables {
        ~Tables() {
            ConsumableDataManager::Instance().Unload();
            ConsumableAbilityDataManager::Instance().Unload();
            ConsumableTriggerScriptDataManager::Instance().Unload();
        }
    } tables;
    TableRows::Reload(ConsumableTriggerScriptDataManager::Instance(), R"([
      {"ID": "T_Red", "a0": "DestroyNumColorGems", "b2": "Red", "b3": "Red"},
      {"ID": "T_Purple", "a0": "SwapRandomGemsByColor", "b2": "Purple", "b3": "Purple"},
      {"ID": "T_Mult", "a0": "DestroyModifiedGems", "b2": "Multiplier", "b3": "Multiplier"}])");
    TableRows::Reload(ConsumableAbilityDataManager::Instance(), R"([{"ID": "Ab_Red", "b4": "T_Red"},
      {"ID": "Ab_Purple", "b4": "T_Purple"}, {"ID": "Ab_Mult", "b4": "T_Mult"}])");
    TableRows::Reload(ConsumableDataManager::Instance(), R"([{"ID": "Red", "AbilityID": "Ab_Red"},
      {"ID": "Purple", "AbilityID": "Ab_Purple"}, {"ID": "Mult", "AbilityID": "Ab_Mult"}])");
    board = BoardFromPicture("RBG/GYB/BRY");
    using Reason = ConsumableData::UsefulReason;
    const auto useful = [](const char* id, Reason& reason) {
        return ConsumableDataManager::Instance().GetData(id)->IsUsefulInBattle(reason);
    };
    Reason reason = Reason::MAX_USEFUL_REASONS;

    auto* game = Engine::GameObject::Create("ClassicBattleGame")->AddComponent<ClassicBattleGame>();
    EXPECT_TRUE(useful("Red", reason));
    EXPECT_EQ(reason, Reason::USEFUL);
    EXPECT_FALSE(useful("Purple", reason)) << "no purple gem on the board";
    EXPECT_EQ(reason, Reason::NOT_USEFUL_NO_GEMS_OF_TYPE_ON_BOARD);
    EXPECT_FALSE(useful("Mult", reason));
    EXPECT_EQ(reason, Reason::NOT_USEFUL_NO_MODIFERS_OF_TYPE_ON_BOARD);
    ASSERT_TRUE(board->GetGridCell(0, 0)->block->SetGemModifier(GemModifier::Multiplier, 2, std::any(),
                                                                nullptr, 0, false, true));
    EXPECT_TRUE(useful("Mult", reason)) << "the user's side sees its multiplier";

    Engine::Object::DestroyImmediate(game->gameObject());
    EXPECT_FALSE(useful("Red", reason)) << "the match is over: no board answers";
    EXPECT_EQ(reason, Reason::NOT_USEFUL_NO_GEMS_OF_TYPE_ON_BOARD);
}

// An auto match gives the user's side to the computer, a plain one to the person; the other side
// is always the computer's, and listeners hear which it was.
TEST_F(ClassicTurnRules, TheAutoModeSetsBothSidesControlAndIsAnnounced) {
    auto* control =
        Engine::GameObject::Create("PlayerControlTypeManager")->AddComponent<PlayerControlTypeManager>();
    std::vector<bool> heard;
    control->OnAIvsAIUpdated.Subscribe([&](bool b) { heard.push_back(b); });
    for (const bool autoMode : {true, false}) {
        control->playerControlTypes = {PlayerControlType::Human, PlayerControlType::Human};
        ClassicBattleGame::Requested() = ClassicBattleGame::Request{"no_such_match", autoMode, std::nullopt};
        auto* game = Engine::GameObject::Create("ClassicBattleGame")->AddComponent<ClassicBattleGame>();
        world.Step();
        EXPECT_EQ(control->IsCPU(0), autoMode);
        EXPECT_TRUE(control->IsCPU(1)) << autoMode;
        Engine::Object::DestroyImmediate(game->gameObject());
    }
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

} // namespace
