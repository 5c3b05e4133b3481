// The classic board in a test world: small gem and modifier tables, a board of a given size with
// a gem template, a board laid out from rows of letters, and the check that every cell's gem
// points back to its cell. Tables are process-wide, so each test unloads what it loaded.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "classic/board/GemDataManager.h"
#include "classic/board/GemModifierDataManager.h"
#include "classic/board/blocks/PZGameBlock.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/driver/GemMatch.h"
#include "classic/board/driver/IPZGameEventHandler.h"
#include "classic/board/driver/PZGame.h"
#include "classic/board/grid/PZGameBoard.h"
#include "collapse/board/grid/BoardPicture.h"
#include "core/OrvCoroutineManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"
#include "support/TableRows.h"
#include "tutorial/TutorialController.h"

namespace ClassicTest {

// Only the black and red gems name a texture; the other rows leave that column out.
inline constexpr std::string_view kGemRows = R"([
  {"GemID": "Gem_Black", "DisplayName": "black", "BlockColor": "Black", "NormalWeight": 10, "Texture": "Gems/Black"},
  {"GemID": "Gem_Red", "DisplayName": "red", "BlockColor": "Red", "NormalWeight": 10, "Texture": "Gems/Red"},
  {"GemID": "Gem_Blue", "DisplayName": "blue", "BlockColor": "Blue", "NormalWeight": 10},
  {"GemID": "Gem_Green", "DisplayName": "green", "BlockColor": "Green", "NormalWeight": 10},
  {"GemID": "Gem_Yellow", "DisplayName": "yellow", "BlockColor": "Yellow", "NormalWeight": 10},
  {"GemID": "Gem_Purple", "DisplayName": "purple", "BlockColor": "Purple", "NormalWeight": 10},
  {"GemID": "Gem_Loot", "DisplayName": "loot", "BlockColor": "Loot", "NormalWeight": 5},
  {"GemID": "Gem_Rainbow", "DisplayName": "rainbow", "BlockColor": "Rainbow", "NormalWeight": 0}
])";

// The rows cover four values of AffectedPlayer: Owner, Opponent, Both and Custom. Silenced has no
// texture, and the two Multiplier paths carry a <multiplier> placeholder. A test that needs
// another modifier, such as Blast, loads its own rows after SetUp.
inline constexpr std::string_view kModifierRows = R"([
  {"GemModifierID": "Multiplier", "GemDisplayName": "Multiplier", "AffectedPlayer": "Owner",
   "ValidGemIDs": "Gem_Red,Gem_Blue,Gem_Green,Gem_Yellow,Gem_Purple,Gem_Black",
   "Texture1": "Mods/Mult_<multiplier>", "Texture2": "Mods/MultEnemy_<multiplier>"},
  {"GemModifierID": "Immobile", "GemDisplayName": "Immobile", "AffectedPlayer": "Owner",
   "ValidGemIDs": "Gem_Red,Gem_Blue", "Texture1": "Mods/Immobile"},
  {"GemModifierID": "Silenced", "GemDisplayName": "Silenced", "AffectedPlayer": "Both", "ValidGemIDs": "Gem_Red"},
  {"GemModifierID": "Submission", "GemDisplayName": "Submission", "AffectedPlayer": "Opponent",
   "ValidGemIDs": "Gem_Red", "Texture1": "Mods/Sub", "Texture2": "Mods/SubEnemy"},
  {"GemModifierID": "Charge", "GemDisplayName": "Charge", "AffectedPlayer": "Custom", "ValidGemIDs": "Gem_Red",
   "Texture1": "Mods/Charge"}
])";

// SetUp registers the gem template under this key and MakeBoard loads it by the same key.
inline constexpr const char* kGemTemplate = "Test_Classic/Gem";

// A battle game in which side 0 moves with the fighters of `team`; it tells the test of the
// board's reports it is asked about.
class RecordingBattle : public IBattleGame, public IPZGameEventHandler {
public:
    // Plain pointers that the battle does not own, so the test keeps the fighters alive. The list
    // is read afresh on each call, so a change shows at the next question.
    std::vector<PlayerState*> team;
    // Each listener is optional; a report whose listener is unset is dropped by Tell.
    std::function<void(int cascades)> onFinishGemCascade;
    std::function<void(GemMatch*, bool clearList)> onCreateGemMatch;
    std::function<void(PZGameBlock*)> onDestroyBlock;
    std::function<void(GemMatch*)> onDestroyMatch;
    std::function<void(GemMatch*)> onExtraEffects;

    int TeamCount() const override { return 2; }
    // The side to move; the user's unless a test hands the turn over.
    const OrvCore::PlayerType* current = &OrvCore::PlayerType::User();
    const OrvCore::PlayerType& CurrentTeam() const override { return *current; }
    bool isMatchOver() const override { return false; }
    AbilityState* usingAbilityState() const override { return nullptr; }
    // Counted from GetTeamPlayers so that the two agree: with three fighters in the team, side 0
    // has size 3 and side 1 has size 0.
    int GetTeamSize(int side) const override { return int(GetTeamPlayers(side).size()); }
    // True for side 1 as well, although its list of players is empty.
    bool TeamExists(int) const override { return true; }
    std::vector<PlayerState*> GetTeamPlayers(int side) const override {
        return side == 0 ? team : std::vector<PlayerState*>{};
    }
    PlayerState* GetTeammate(int, int) const override { return nullptr; }
    int GetTeammateIndex(const PlayerState*) const override { return -1; }
    std::vector<PlayerState*> GetActivePlayers(int side) const override { return GetTeamPlayers(side); }
    PlayerState* GetCurrentTarget(const PlayerState*) const override { return nullptr; }
    PlayerState* GetTeamTarget(int) const override { return nullptr; }
    bool OKToPause() const override { return true; }
    bool OKToAcceptInputForMoveSimple() const override { return true; }
    bool OKToAcceptInputForMove() const override { return true; }
    bool OKToAcceptInputForAbility() const override { return true; }
    void OnSetupBoard() override {}
    void UpdateDropRate(bool) override {}
    void OnFinishGemCascade(int count) override { Tell(onFinishGemCascade, count); }
    void OnCreateGemMatch(GemMatch* match, bool clearList) override { Tell(onCreateGemMatch, match, clearList); }
    void OnBreakReinforcedModifierEvent(PZGameBlock*) override {}
    // Only the gem is passed on, so a listener cannot tell from this report which match it
    // belonged to.
    void OnDestroyBlock(PZGameBlock* block, GemMatch*, int) override { Tell(onDestroyBlock, block); }
    void OnDestroyMatch(GemMatch* match) override { Tell(onDestroyMatch, match); }
    void OnFinishDestroyBlocksEvent() override {}
    std::vector<FlyFXTargetData> GetGemBreakTargets(GemType) override { return {}; }
    void ProcessGemBreakExtraEffects(GemMatch* match) override { Tell(onExtraEffects, match); }

private:
    template <class F, class... A> static void Tell(const F& listener, A... args) {
        // Calling an empty std::function throws, so an unset listener has to be skipped here.
        if (listener) {
            listener(args...);
        }
    }
};

// A listener of the battle game's extra effects that keeps the cell ("c,r") of each match of
// one gem, in the order heard.
inline std::function<void(GemMatch*)> KeepLoneCells(std::vector<std::string>& cells) {
    // The vector is captured by reference and must outlive the listener.
    return [&cells](GemMatch* match) {
        // The size test keeps whole matches out: a row of four adds nothing itself, while each gem
        // its line clear takes as a match of one adds an entry such as "1,3", column first.
        if (match->matches.size() == 1 && match->matches[0]) {
            cells.push_back(std::to_string(match->matches[0]->gridColumn) + "," +
                            std::to_string(match->matches[0]->gridRow));
        }
    };
}

// Sets up and clears the process-wide state around each test. A derived fixture that overrides
// SetUp calls this one first, and one that overrides TearDown destroys its own objects before
// calling this one, while the tables are still loaded.
class ClassicBoard : public ::testing::Test {
protected:
    void SetUp() override {
        TutorialController::sFTUEComplete = true;
        TableRows::Reload(GemDataManager::Instance(), kGemRows);
        TableRows::Reload(GemModifierDataManager::Instance(), kModifierRows);
        // A fixed seed, the same for each test, so that results do not depend on which tests ran
        // before.
        PZGameBoard::SetRuleSeed(7);
        // Reset at both ends of a test, so that a routine left waiting by one test cannot run on
        // in the next.
        OrvCore::OrvCoroutineManager::ResetForTests();
        // The registration outlives a single test, so only the first test to get here makes it.
        if (!Engine::Resources::HasTemplate(kGemTemplate)) {
            Engine::Resources::RegisterTemplate(kGemTemplate, [] {
                Engine::GameObject* root = Engine::GameObject::Create("Gem");
                root->AddComponent<PZGameBlock>();
                return root;
            });
        }
    }
    void TearDown() override {
        OrvCore::OrvCoroutineManager::ResetForTests();
        GemModifierDataManager::Instance().Unload();
        GemDataManager::Instance().Unload();
        TutorialController::sFTUEComplete.reset();
        // These flags are static: a test that stops in the middle of a drop or a fill would
        // otherwise leave them set for the next board.
        PZGameBoard::isDroppingBlocks = false;
        PZGameBoard::isFillingBoard = false;
    }

    // A board of that size (cell pitch 1), set up.
    PZGameBoard* MakeBoard(int width, int height, bool withDriver = false) {
        // With this option the driver exists before the board is set up. StartFilled leaves it off
        // because it makes its driver later.
        if (withDriver) {
            Engine::GameObject::Create("PZGame")->AddComponent<PZGame>();
        }
        PZGameBoard* board = Engine::GameObject::Create("PZGameBoard")->AddComponent<PZGameBoard>();
        // Size, spacing and gem template are all assigned before Setup runs.
        board->gridWidth = width;
        board->gridHeight = height;
        board->gridCellSpacing = {1, 1};
        board->gemPrefab = Engine::Resources::Load(kGemTemplate)->GetComponent<PZGameBlock>();
        board->Setup();
        return board;
    }

    // A board and its driver, filled through the driver from the rows' gems (queued bottom row
    // first) and then the refill's, at rest for the first move.
    PZGame* StartFilled(const std::string& picture, const std::string& refill, PZGameBoard*& made) {
        // The first row gives the width, so all rows need the same length: a shorter one would
        // queue too few gems and shift those after it.
        const std::vector<std::string> rows = Rows(picture);
        made = MakeBoard(int(rows[0].size()), int(rows.size()));
        // The text lists row 0 first, so it is walked backwards: "RRB/GYP" queues G, Y, P and then
        // R, R, B.
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            for (char letter : *row) {
                // The result is used without a check, so each letter must name a gem; "." works
                // only in BoardFromPicture.
                made->QueueSpawnedGemType(*GXProto::BoardPicture::ClassicLetterGem(letter));
            }
        }
        for (char letter : refill) {
            made->QueueSpawnedGemType(*GXProto::BoardPicture::ClassicLetterGem(letter));
        }
        // The driver is made and started only now, when the whole queue stands ready for the fill.
        PZGame* driver = Engine::GameObject::Create("PZGame")->AddComponent<PZGame>();
        driver->StartGame();
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. The driver is therefore returned even when the board has not come to rest within
        // 600 steps.
        EXPECT_TRUE(world.StepUntil([&] { return driver->IsReady(); }, 600));
        EXPECT_EQ(driver->GetTurnCount(), 1);
        return driver;
    }

    // A board laid out from rows of letters ("RRB/GYP/..."; "." an empty cell), every gem at rest.
    PZGameBoard* BoardFromPicture(const std::string& picture, bool withDriver = false) {
        const std::vector<std::string> rows = Rows(picture);
        PZGameBoard* board = MakeBoard(int(rows[0].size()), int(rows.size()), withDriver);
        for (int r = 0; r < int(rows.size()); ++r) {
            for (int c = 0; c < int(rows[std::size_t(r)].size()); ++c) {
                // Row comes first when indexing the text but column first on the board: in
                // "RRB/GYP" the P is rows[1][2] and goes to cell (2, 1).
                const auto gem = GXProto::BoardPicture::ClassicLetterGem(rows[std::size_t(r)][std::size_t(c)]);
                if (!gem) {
                    continue;
                }
                PZGameBlock* block = board->SpawnBlock(c, r, 0, 0, std::nullopt, *gem, false);
                EXPECT_NE(block, nullptr) << c << "," << r;
                // The check above records a failure but does not stop, so a null gem is skipped
                // here.
                if (block) {
                    block->FinishFalling();
                }
            }
        }
        return board;
    }

    // Splits at each slash. An empty picture still yields one empty row, so rows[0] exists for the
    // callers, and a trailing slash adds an empty last row.
    static std::vector<std::string> Rows(const std::string& picture) {
        std::vector<std::string> rows;
        for (std::size_t start = 0;;) {
            const std::size_t slash = picture.find('/', start);
            // For "RRB/GYP" the first pass takes 3 letters from 0 and moves start to 4; the second
            // finds no slash and takes the rest.
            rows.push_back(picture.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
            if (slash == std::string::npos) {
                return rows;
            }
            start = slash + 1;
        }
    }

    // Each cell's gem points back to its cell, no gem is in two cells, and the board's list holds
    // every gem a cell holds.
    static void CheckBoardConsistent(const PZGameBoard& board) {
        std::set<const PZGameBlock*> seen;
        for (int r = 0; r < board.gridHeight; ++r) {
            for (int c = 0; c < board.gridWidth; ++c) {
                const PZGameGridCell* cell = board.GetGridCell(c, r);
                // A failed ASSERT leaves only this function; the calling test goes on.
                ASSERT_NE(cell, nullptr);
                const PZGameBlock* block = cell->block.Get();
                // Empty cells are allowed, so a board with gaps can pass.
                if (!block) {
                    continue;
                }
                EXPECT_EQ(block->gridCell.Get(), cell) << "cell " << c << "," << r;
                // The insert reports false when an earlier cell already held this gem.
                EXPECT_TRUE(seen.insert(block).second) << "a gem in two cells, at " << c << "," << r;
                bool listed = false;
                // The check runs one way: a gem in the board's list that no cell holds goes
                // unnoticed.
                for (const auto& b : board.Blocks()) {
                    listed = listed || b.Get() == block;
                }
                EXPECT_TRUE(listed) << "cell " << c << "," << r;
            }
        }
    }

    // As a member, the world exists before SetUp runs and lasts until after TearDown.
    Engine::Testing::World world;
};

} // namespace ClassicTest
