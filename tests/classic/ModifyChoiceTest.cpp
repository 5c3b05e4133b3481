// The computer's cell for an ability that puts a modifier on a gem: each kind of modifier takes
// its own road (the best move, the other side's replies, the next move, each gem's worth), and
// every road leaves the board, its gems and its list of potential moves as they were. Also the
// traps such abilities leave: whichever side breaks one, it goes off with that side's script.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ClassicKit.h"
#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "classic/ai/AIPuzzleGameController.h"
#include "battle/model/CharacterStat.h"
#include "classic/board/driver/GemMatch.h"
#include "classic/board/driver/PZGame.h"
#include "classic/board/effects/AbilityHelp.h"
#include "classic/scripts/ClassicScriptRules.h"
#include "core/data/GemModifier.h"
#include "engine/util/Enum.h"
#include "ui/screens/ScreenLayout.h"

namespace {

// Two fighters, each the other's target. The choosing side is side 0 here: the model lets only
// that side's fighters attack when no ability is in use, and the choice reads whichever side owns
// the ability.
class DuelGame : public IBattleGame {
public:
    // Borrowed pointers indexed by side; the fixture owns the fighters and fills this in during
    // SetUp.
    std::array<PlayerState*, 2> fighters{};
    int TeamCount() const override { return 2; }
    // The side whose turn it is. Tests write it directly, as the trap test does to let each side
    // break a trap.
    int current = 0;
    const OrvCore::PlayerType& CurrentTeam() const override { return OrvCore::PlayerType::FromIndex(current); }
    bool isMatchOver() const override { return false; }
    // No ability is ever in use, which is the state in which the choosing side's fighters may
    // attack.
    AbilityState* usingAbilityState() const override { return nullptr; }
    int GetTeamSize(int) const override { return 1; }
    bool TeamExists(int t) const override { return t == 0 || t == 1; }
    std::vector<PlayerState*> GetTeamPlayers(int t) const override { return {fighters[std::size_t(t)]}; }
    // The position within the team is ignored, because a team has just one fighter.
    PlayerState* GetTeammate(int t, int) const override { return fighters[std::size_t(t)]; }
    int GetTeammateIndex(const PlayerState*) const override { return 0; }
    std::vector<PlayerState*> GetActivePlayers(int t) const override { return {fighters[std::size_t(t)]}; }
    PlayerState* GetCurrentTarget(const PlayerState* attacker) const override {
        // Side 0's fighter gets side 1's, and any other pointer, null included, gets side 0's.
        return fighters[attacker == fighters[0] ? 1u : 0u];
    }
    // Swaps 0 and 1, so the team must be one of these two; another number would index outside the
    // array.
    PlayerState* GetTeamTarget(int team) const override { return fighters[std::size_t(1 - team)]; }
    // This and the three answers below are always yes, so no routine is held up waiting for the
    // game to accept input.
    bool OKToPause() const override { return true; }
    bool OKToAcceptInputForMoveSimple() const override { return true; }
    bool OKToAcceptInputForMove() const override { return true; }
    bool OKToAcceptInputForAbility() const override { return true; }
};

// Each name is used three ways in SetUp: as a modifier ID, as a trigger "T_" plus the name, and as
// an ability "AT_" plus the name. A kind added here gets its rows without further work.
constexpr const char* kKinds[] = {"Immobile", "Reinforced", "Silenced", "Injured", "Directional_Horizontal", "Blast",
                                  "Charge", "Trap", "HealthSteal", "WildBlast"};

// Potential moves, among them GGG along the bottom and a vertical B and G elsewhere.
constexpr const char* kBoard = "KRBGYPKR/BGYPKRBG/YPKRBGYP/BRBGYPKR/BGYPKRBG/YPKRBGYP/KRBGYPKR/BGGPKRBG";

// Shared setting for the choice and trap tests. A test first sets the board, then usually calls
// SearchMoves, and then Choose. Snapshot and MovesNow are taken before and after a choice, since
// the choice may try modifiers and moves on the real board but has to put everything back.
class ClassicModifyChoice : public ClassicTest::ClassicBoard {
protected:
    void SetUp() override {
        ClassicBoard::SetUp();
        ClassicScripts::RegisterAll();
        // Three JSON arrays grow side by side, one row per kind. For Trap, ability AT_Trap names
        // trigger T_Trap, and that trigger names modifier Trap, so an ability leads to its
        // modifier through the tables.
        std::string modifiers = "[";
        std::string triggers = "[";
        std::string abilities = "[";
        for (const char* kind : kKinds) {
            const std::string k = kind;
            // While the text is still just "[", its size is 1 and no comma is written. The other
            // two arrays grow in the same rounds, so one test serves all three.
            const char* comma = modifiers.size() > 1 ? "," : "";
            // Six plain colours are listed as valid, so no gem on the test boards is ruled out by
            // its colour.
            modifiers += std::string(comma) + R"({"GemModifierID": ")" + k + R"(", "GemDisplayName": ")" + k +
                         R"(", "AffectedPlayer": "Owner", "ValidGemIDs": "Gem_Red,Gem_Blue,Gem_Green,Gem_Yellow,Gem_Purple,Gem_Black"})";
            triggers += std::string(comma) + R"({"ID": "T_)" + k + R"(", "a0": "ChooseGemsAndModify", "b0": "1", "b1": "1", "b2": ")" +
                        k + R"(", "b3": ")" + k + R"(", "b4": "2", "b5": "2"})";
            abilities += std::string(comma) + R"({"ID": "AT_)" + k + R"(", "b0": "1", "b1": "Red", "b2": "5", "b3": "5", "b4": "T_)" +
                         k + R"(", "c2": "false"})";
        }
        TableRows::Reload(GemModifierDataManager::Instance(), modifiers + "]");
        TableRows::Reload(TriggerScriptDataManager::Instance(), triggers + "]");
        TableRows::Reload(AbilityDataManager::Instance(), abilities + "]");
        registry = Engine::GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>();
        // The registry is given the address of the fixture's own game, through which the code
        // under test finds the fighters and the current side.
        registry->Register(&game);
        for (int s = 0; s < 2; ++s) {
            fighters[std::size_t(s)] = PlayerState::Create(s);
            fighters[std::size_t(s)]->Init(OrvCore::PlayerType::FromIndex(s), nullptr);
            // The game sees the same fighter through a raw pointer, while the unique_ptr in the
            // fixture keeps it alive.
            game.fighters[std::size_t(s)] = fighters[std::size_t(s)].get();
            fighters[std::size_t(s)]->SetMaxHP(100);
            fighters[std::size_t(s)]->SetHP(100);
            // Counting starts at 1, which leaves out the enum's first value. The formula keeps the
            // sides apart in each stat: stat 3 is 3 for side 0 and 5 for side 1.
            for (int stat = 1; stat < kCharacterStatCount; ++stat) {
                fighters[std::size_t(s)]->SetStat(CharacterStat(stat), stat + 2 * s);
            }
        }
    }
    void TearDown() override {
        TriggerScriptDataManager::Instance().Unload();
        AbilityDataManager::Instance().Unload();
        ClassicBoard::TearDown();
    }

    // Adds one more ability to side 0's fighter on each call, even for a kind given before. The
    // set holds pointers, so a reference returned earlier stays good when later calls make the set
    // grow.
    AbilityState& Give(const std::string& kind) {
        PlayerState& owner = *fighters[0];
        owner.AbilitySet.push_back(AbilityState::Create(&owner, std::make_shared<AbilityItem>("AT_" + kind, false), false));
        return *owner.AbilitySet.back();
    }
    // The computer's potential moves, as its turn finds them.
    void SearchMoves() {
        // The search has finished when StartRoutine returns, as the next line already reads its
        // result. It searches on behalf of side 0's fighter.
        board->StartRoutine(board->AreThereAnyPotentialMatchesCoroutine(true, true, false, nullptr, 0, false, false, 3,
                                                                        fighters[0].get(), nullptr));
        // Later code takes the first match of the first list as the best move, which needs a list
        // that is not empty.
        ASSERT_FALSE(board->GetPossibleMatchList().empty());
    }
    // Goes straight to the choice for the script name, with a fresh ability whose row tells which
    // modifier is meant. The answer is a cell; the modifier itself is not placed.
    PZGameGridCell* Choose(const std::string& kind) {
        return AIPuzzleGameController::ChooseByKind(&Give(kind), "ChooseGemsAndModify", *board);
    }

    // Which gem each cell holds with its colour, modifier, owner and counter.
    struct Gem {
        // Comparing the pointer as well as the colour reveals two gems of one colour that have
        // traded places.
        const PZGameBlock* block;
        GemType type;
        GemModifier modifier;
        int owner, counter;
        bool operator==(const Gem&) const = default;
    };
    // Walks column by column in a fixed order, so equal positions in two snapshots mean the same
    // cell.
    std::vector<Gem> Snapshot() const {
        std::vector<Gem> gems;
        for (int c = 0; c < board->gridWidth; ++c) {
            for (int r = 0; r < board->gridHeight; ++r) {
                const PZGameBlock* b = board->GetGridCell(c, r)->block.Get();
                // An empty cell still adds an entry, with a null gem and owner -1, so the entries
                // after it keep their positions.
                gems.push_back(b ? Gem{b, b->gemType, b->gemModifier(), b->ownerPlayerIndex(), b->Counter()}
                                 : Gem{nullptr, GemType::None, GemModifier::None, -1, 0});
            }
        }
        return gems;
    }
    // The list of moves, match by match, with the cells each holds and each one's priority.
    std::vector<std::string> MovesNow() const {
        std::vector<std::string> out;
        for (const auto& list : board->GetPossibleMatchList()) {
            for (const auto& match : list) {
                // The match's address is part of the line, so a list rebuilt with equal contents
                // would still differ. The tests thus demand the very same match objects, not
                // merely the same moves.
                std::string line = std::to_string(reinterpret_cast<std::uintptr_t>(match.get())) + " p" +
                                   std::to_string(match->CachedAIPriority);
                for (const auto& cell : match->matches) {
                    line += " " + std::to_string(cell->gridColumn) + "," + std::to_string(cell->gridRow);
                }
                // Swap cells are marked with "s" to tell them from matched cells. Both must be
                // set, as they are read without a null check.
                for (const auto& cell : match->swappedGridCells) {
                    line += " s" + std::to_string(cell->gridColumn) + "," + std::to_string(cell->gridRow);
                }
                out.push_back(line);
            }
        }
        return out;
    }
    // Gathers the gems that the computer's other worthwhile moves would destroy. It relies on
    // SearchMoves having filled the list and the destroyed gems of each match; a gem broken by
    // several moves is kept once.
    std::set<const PZGameBlock*> BrokenByMovesOtherThanTheBest() const {
        const auto& lists = board->GetPossibleMatchList();
        const GemMatch& best = *lists.front().front();
        std::set<const PZGameBlock*> blocks;
        for (const auto& list : lists) {
            for (const auto& match : list) {
                for (const auto& ref : match->destroyedGems) {
                    // Moves with a priority below 1 are left out, and so is a gem that the best
                    // move destroys as well, because that one will be gone first.
                    if (match->CachedAIPriority >= 1 && !best.IsInGemMatch(ref.Get())) {
                        blocks.insert(ref.Get());
                    }
                }
            }
        }
        return blocks;
    }

    // Hands out the fighters below to the code under test, through the pointers copied in SetUp.
    DuelGame game;
    BattleSceneRegistry* registry = nullptr;
    std::array<std::unique_ptr<PlayerState>, 2> fighters;
    // Null until a test builds its board. The helpers use it unchecked, so BoardFromPicture has to
    // come before them.
    PZGameBoard* board = nullptr;
};

TEST_F(ClassicModifyChoice, EveryKindChoosesAPlainGemAndLeavesTheBoardAndItsMovesAsTheyWere) {
    board = BoardFromPicture(kBoard);
    SearchMoves();
    // The pass with moves must run first, since the other one empties the list for good.
    for (const bool withMoves : {true, false}) {
        if (!withMoves) {
            board->SetPossibleMatchList({});  // no best move: the random passes alone
        }
        for (const char* kind : kKinds) {
            // Taken anew for each kind, so a change left behind is blamed on the kind that caused
            // it and not on the next one.
            const std::vector<Gem> before = Snapshot();
            const std::vector<std::string> moves = MovesNow();
            PZGameGridCell* cell = Choose(kind);
            ASSERT_NE(cell, nullptr) << kind;
            ASSERT_NE(cell->block.Get(), nullptr) << kind;
            // Asked after the choice returns, so this also catches a trial modifier left on the
            // chosen gem.
            EXPECT_EQ(cell->block->GetGemModifierForOwner(0), GemModifier::None) << kind;
            EXPECT_EQ(Snapshot(), before) << kind;
            EXPECT_EQ(MovesNow(), moves) << kind;
            EXPECT_EQ(board->Picture(), kBoard) << kind;
            CheckBoardConsistent(*board);
        }
    }
}

TEST_F(ClassicModifyChoice, AGemAlreadyPickedIsNeverChosenAndKeepsNoTrialModifier) {
    board = BoardFromPicture(kBoard);
    SearchMoves();
    AbilityHelp* help = AbilityHelp::Build(ScreenLayout::ScreenRoot("Hud", 10)->transform());
    // Prepares the selection for two gems, so one pick leaves it open for another.
    help->SetupForAI(2);
    // Row 7 starts B, G, G, P, and a G lies above the P at column 3, row 6. Swapping those two
    // lines up columns 1 to 3, and this cell is the middle one.
    PZGameGridCell* picked = board->GetGridCell(2, 7);  // a gem of the best move
    help->AddSelectedGridCell(picked, true, -1, false);
    ASSERT_TRUE(help->IsGridCellSelected(picked));
    const std::vector<Gem> before = Snapshot();
    for (const char* kind : kKinds) {
        // Ties may be drawn at random, so one lucky answer proves little; three tries per kind
        // make a wrong pick more likely to show.
        for (int i = 0; i < 3; ++i) {
            PZGameGridCell* cell = Choose(kind);
            ASSERT_NE(cell, nullptr) << kind;
            EXPECT_NE(cell, picked) << kind;
        }
        EXPECT_EQ(Snapshot(), before) << kind;
    }
}

TEST_F(ClassicModifyChoice, TrapAndChargeTakeOppositeEndsOfTheSameScale) {
    board = BoardFromPicture(kBoard);
    SearchMoves();
    // Worked out once before the choices, which is sound because a choice leaves the list of moves
    // as it was.
    const std::set<const PZGameBlock*> owned = BrokenByMovesOtherThanTheBest();
    ASSERT_FALSE(owned.empty());
    // A reference into the board's list, used through all five rounds; it would dangle if a choice
    // rebuilt the list.
    const GemMatch& best = *board->GetPossibleMatchList().front().front();
    for (int i = 0; i < 5; ++i) {
        PZGameGridCell* trap = Choose("Trap");
        PZGameGridCell* charge = Choose("Charge");
        // Both pointers are checked before the lines below read their gems.
        ASSERT_TRUE(trap && charge);
        // A trap waits on a gem the computer's other moves would break; a charge keeps clear of
        // them and of the best move.
        EXPECT_TRUE(owned.count(trap->block.Get())) << trap->gridColumn << "," << trap->gridRow;
        EXPECT_FALSE(owned.count(charge->block.Get())) << charge->gridColumn << "," << charge->gridRow;
        EXPECT_FALSE(best.IsInGemMatch(trap));
        EXPECT_FALSE(best.IsInGemMatch(charge));
    }
}

TEST_F(ClassicModifyChoice, TheOtherSidesRepliesComeAfterTheBestMoveWithoutItsGems) {
    board = BoardFromPicture(kBoard);
    SearchMoves();
    const std::vector<Gem> before = Snapshot();
    const std::vector<std::string> moves = MovesNow();
    // Held from before the call, to compare the gems reported as taken with those of the move that
    // was best beforehand.
    const GemMatch& best = *board->GetPossibleMatchList().front().front();
    std::vector<std::vector<std::shared_ptr<GemMatch>>> replies;
    GemMatch::BlockList destroyed;
    AbilityState& ability = Give("Immobile");
    // The last two arguments are filled by the call: the other side's possible moves, and the gems
    // that the best move removes before them.
    AIPuzzleGameController::GetOpponentMatchList(GemModifier::Immobile, 2, 2, &ability, 1, replies, destroyed);
    ASSERT_FALSE(replies.empty());
    // Sizes have to agree first, or the loop below could read past the end of the shorter list.
    ASSERT_EQ(destroyed.size(), best.destroyedGems.size());
    for (std::size_t i = 0; i < destroyed.size(); ++i) {
        EXPECT_EQ(destroyed[i].Get(), best.destroyedGems[i].Get());
    }
    // No reply breaks a gem the best move has already taken.
    for (const auto& list : replies) {
        for (const auto& match : list) {
            for (const auto& ref : destroyed) {
                EXPECT_FALSE(match->IsInGemMatch(ref.Get()));
            }
        }
    }
    // The replies are found by playing the best move through, so the board and the computer's own
    // list have to be back in place afterwards.
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(MovesNow(), moves);

    // An immobile gem goes on a swap gem of such a reply.
    std::set<const PZGameBlock*> swapGems;
    // Takes in the gems on both ends of each reply's swap; pinning either one would block that
    // move.
    for (const auto& list : replies) {
        for (const auto& match : list) {
            for (const auto& ref : match->swappedGems) {
                swapGems.insert(ref.Get());
            }
        }
    }
    PZGameGridCell* cell = Choose("Immobile");
    ASSERT_NE(cell, nullptr);
    // Choose ran its own search, yet the set still applies: the board was restored, so the same
    // gems stand in the same cells.
    EXPECT_TRUE(swapGems.count(cell->block.Get())) << cell->gridColumn << "," << cell->gridRow;
}

TEST_F(ClassicModifyChoice, ALineBreakerGoesOnAGemOfTheNextMove) {
    board = BoardFromPicture(kBoard);
    SearchMoves();
    const GemMatch& next = *board->GetPossibleMatchList().front().front();
    // Here the next move is the best one already on the list, and the modifier should land on a
    // gem which that move destroys.
    std::set<const PZGameBlock*> gems;
    for (const auto& ref : next.destroyedGems) {
        gems.insert(ref.Get());
    }
    // Any gem of the move is a right answer, so the choice is repeated and tested against the
    // whole set instead of one expected cell.
    for (int i = 0; i < 5; ++i) {
        PZGameGridCell* cell = Choose("Directional_Horizontal");
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(gems.count(cell->block.Get())) << cell->gridColumn << "," << cell->gridRow;
    }
}

TEST_F(ClassicModifyChoice, WithoutMovesTheNextMoveSearchFindsNothingAndTheRandomPassesChoose) {
    // Nothing to swap into a line: the directional road has no next move.
    board = BoardFromPicture("KRB/GYP/RBK");
    const std::vector<Gem> before = Snapshot();
    // No colour appears more than twice on this board, so three in a line cannot arise from any
    // swap. "RandomColor" is not in kKinds and SetUp made no rows for it, yet a cell is expected
    // all the same.
    for (const char* kind : {"Directional_Horizontal", "Trap", "Immobile", "RandomColor"}) {
        PZGameGridCell* cell = Choose(kind);
        ASSERT_NE(cell, nullptr) << kind;
        EXPECT_EQ(Snapshot(), before) << kind;
    }
}

TEST_F(ClassicModifyChoice, WithoutARoadOfItsOwnAPlainGemComesFirstThenOneWithoutTheModifierThenAny) {
    board = BoardFromPicture("RG/BY");
    AbilityState& ability = Give("WildBlast");
    // Places a modifier for side 0 and stops if the gem refuses it; the steps below depend on
    // exactly which gems carry what.
    const auto put = [&](int c, int r, GemModifier m) {
        ASSERT_TRUE(board->GetGridCell(c, r)->block->SetGemModifier(m, 2, 2, &ability, 0, false, true));
    };
    // Collects the different cells that 40 choices produce. With four equally likely cells, a
    // given one would be missed by all 40 draws about once in 100,000 runs, so the set shows the
    // full range of the draw.
    const auto chosen = [&] {
        std::set<std::pair<int, int>> cells;
        for (int i = 0; i < 40; ++i) {
            PZGameGridCell* cell = Choose("WildBlast");
            // ASSERT cannot be used in a lambda that returns a value, hence the softer check
            // followed by a test for null.
            EXPECT_NE(cell, nullptr);
            if (cell) {
                cells.insert({cell->gridColumn, cell->gridRow});
            }
        }
        return cells;
    };
    // After these three calls, only column 1, row 1 is still plain, so all 40 draws must agree on
    // it.
    put(0, 0, GemModifier::Immobile);
    put(1, 0, GemModifier::WildBlast);
    put(0, 1, GemModifier::WildBlast);
    EXPECT_EQ(chosen(), (std::set<std::pair<int, int>>{{1, 1}})) << "the plain gem";
    // Now no plain gem is left. The gem at 0,0 carries Immobile, a different modifier, which makes
    // it the sole candidate of the second pass.
    put(1, 1, GemModifier::WildBlast);
    EXPECT_EQ(chosen(), (std::set<std::pair<int, int>>{{0, 0}})) << "the one without this modifier";
    // Replaces Immobile, so all four gems carry WildBlast and the first two passes come up empty.
    put(0, 0, GemModifier::WildBlast);
    EXPECT_EQ(chosen().size(), 4u) << "any, drawn over all four";
}

TEST_F(ClassicModifyChoice, TheComputersPicksComeApartAndEndWithAnEmptyPick) {
    board = BoardFromPicture(kBoard);
    SearchMoves();
    AbilityHelp* help = AbilityHelp::Build(ScreenLayout::ScreenRoot("Hud", 10)->transform());
    help->SetupForAI(2);
    const std::vector<Gem> before = Snapshot();
    std::vector<PZGameGridCell*> picks;
    int done = 0;
    // Asks for two gems. The callbacks capture local variables by reference, so the routine has to
    // finish while this test is still running.
    board->StartRoutine(AIPuzzleGameController::SelectGridCell(
        &Give("Trap"), 2,
        [&](AbilityState*, PZGameGridCell* cell) {
            // Stores the closing null as well, because the test checks how the series of picks
            // ends.
            picks.push_back(cell);
            // Entering the pick in the selection is what keeps the next choice away from the same
            // cell.
            help->AddSelectedGridCell(cell, true, -1, false);
        },
        GemType::None, [&] { ++done; }));
    // The picks are spread over time, so the world is stepped until the finishing callback runs,
    // giving up after 120.
    ASSERT_TRUE(world.StepUntil([&] { return done > 0; }, 120));
    // Two gems were asked for, and the empty pick that ends the series makes three calls.
    ASSERT_EQ(picks.size(), 3u);
    EXPECT_TRUE(picks[0] && picks[1] && picks[0] != picks[1]);
    EXPECT_EQ(picks[2], nullptr) << "the last pick is empty: the choice is done";
    EXPECT_EQ(done, 1);
    // Selecting a gem does not modify it, so the board is still as it was before.
    EXPECT_EQ(Snapshot(), before);
}

using ClassicTraps = ClassicModifyChoice;

TEST_F(ClassicTraps, ATrapGoesOffWithTheScriptOfTheSideThatBreaksIt) {
    // The trap's row acts on its owner only; it goes off on either side's turn all the same.
    board = BoardFromPicture("RGB/GBR/BRG", true);
    AbilityState& ability = Give("Trap");
    std::vector<std::string> fired;
    // Stands in for the effect of a trap: it notes the script that would run and checks that the
    // ability which laid the trap is passed along, whichever side broke it.
    PZGame::Instance()->onTrap = [&](PZGameBlock*, AbilityState* by, const TriggerScriptData* row, int) {
        EXPECT_EQ(by, &ability);
        fired.push_back(row ? row->ID() : std::string("none"));
    };
    // Side 1 goes first, which fixes the order of the names expected after the loop.
    for (const int side : {1, 0}) {
        game.current = side;
        PZGameBlock* gem = board->GetGridCell(1, 1)->block.Get();
        // Laid again in each round, since going off removes the trap. The two parameters name
        // different scripts so that the record shows which one was used; both rows come from
        // SetUp.
        ASSERT_TRUE(gem->SetGemModifier(GemModifier::Trap, std::string("T_Immobile"), std::string("T_Charge"), &ability, 0,
                                        false, true));
        PZGame::Instance()->ProcessGemModifierOnDestroyedGem(gem, false, nullptr, nullptr);
        EXPECT_EQ(gem->gemModifier(), GemModifier::None) << side;
    }
    // The other side's turn names the first script, the owner's the second.
    EXPECT_EQ(fired, (std::vector<std::string>{"T_Immobile", "T_Charge"}));
    // A silent destruction takes the trap off without setting it off.
    PZGameBlock* gem = board->GetGridCell(0, 0)->block.Get();
    // The current side is still 0 from the last round, so a trap that did go off would add a third
    // name.
    ASSERT_TRUE(gem->SetGemModifier(GemModifier::Trap, std::string("T_Immobile"), std::string("T_Charge"), &ability, 0, false, true));
    PZGame::Instance()->ProcessGemModifierOnDestroyedGem(gem, true, nullptr, nullptr);
    EXPECT_EQ(gem->gemModifier(), GemModifier::None);
    // Still the two entries from the loop, so the hook was not called, although the modifier is
    // gone.
    EXPECT_EQ(fired.size(), 2u);
}

} // namespace
