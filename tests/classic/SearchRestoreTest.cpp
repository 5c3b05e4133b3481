// The computer's search tries every swap and scores every match on the board's real cells: on
// boards with modifiers, loot, rainbows and holes, at every look-ahead, it must put each gem back
// as it was (type, modifier, owner, counter, cell), rank the same moves the same way when run
// again on the board it left, and give each move the priority its match scores alone.
#include <gtest/gtest.h>

#include <any>
#include <array>
#include <cstdint>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "ClassicKit.h"
#include "battle/BattleSceneRegistry.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "classic/board/driver/GemMatch.h"
#include "core/OrvCoroutineManager.h"
#include "engine/util/Random.h"

namespace {

// A battle whose side to move is the one fighter given: the scorings fill its meters, drawing from
// the rule stream.
class OneFighterBattle : public IBattleGame {
public:
    PlayerState* fighter = nullptr;
    int TeamCount() const override { return 2; }
    const OrvCore::PlayerType& CurrentTeam() const override { return OrvCore::PlayerType::User(); }
    bool isMatchOver() const override { return false; }
    AbilityState* usingAbilityState() const override { return nullptr; }
    int GetTeamSize(int) const override { return 1; }
    bool TeamExists(int t) const override { return t == 0 || t == 1; }
    std::vector<PlayerState*> GetTeamPlayers(int) const override { return {fighter}; }
    PlayerState* GetTeammate(int, int) const override { return fighter; }
    int GetTeammateIndex(const PlayerState*) const override { return 0; }
    std::vector<PlayerState*> GetActivePlayers(int) const override { return {fighter}; }
    PlayerState* GetCurrentTarget(const PlayerState*) const override { return nullptr; }
    PlayerState* GetTeamTarget(int) const override { return nullptr; }
    bool OKToPause() const override { return true; }
    bool OKToAcceptInputForMoveSimple() const override { return true; }
    bool OKToAcceptInputForMove() const override { return true; }
    bool OKToAcceptInputForAbility() const override { return true; }
};

class ClassicSearchRestore : public ClassicTest::ClassicBoard {
protected:
    void SetUp() override {
        ClassicBoard::SetUp();
        player = PlayerState::Create(0);
        int stat = 3;
        for (GemType t : {GemType::Red, GemType::Blue, GemType::Green, GemType::Yellow, GemType::Purple, GemType::Black}) {
            player->SetStat(PlayerState::GetCharacterStatForGemType(t), stat++);
        }
    }

    // Every gem as the search must leave it.
    static std::string State(const PZGameBoard& board) {
        std::string out;
        for (int r = 0; r < board.gridHeight; ++r) {
            for (int c = 0; c < board.gridWidth; ++c) {
                const PZGameGridCell* cell = board.GetGridCell(c, r);
                const PZGameBlock* b = cell ? cell->block.Get() : nullptr;
                if (!b) {
                    out += ". ";
                    continue;
                }
                out += std::to_string(int(b->gemType)) + ":" + std::to_string(int(b->gemModifier())) + ":" +
                       std::to_string(b->ownerPlayerIndex()) + ":" + std::to_string(b->counter) +
                       (b->gridCell.Get() == cell ? " " : "! ");
            }
            out += "/";
        }
        return out;
    }

    // The ranked moves: each move's swap and its matches' cells, sizes and priorities.
    static std::string Ranking(const PZGameBoard& board) {
        std::string out;
        for (const auto& move : board.GetPossibleMatchList()) {
            out += "[";
            for (const auto& m : move) {
                const PZGameGridCell* a = m->swappedGridCells[0].Get();
                const PZGameGridCell* b = m->swappedGridCells[1].Get();
                if (a && b) {
                    out += std::to_string(a->gridColumn) + std::to_string(a->gridRow) + "-" +
                           std::to_string(b->gridColumn) + std::to_string(b->gridRow);
                }
                out += " p" + std::to_string(m->CachedAIPriority) + " n" + std::to_string(m->origMatchCount) + " c";
                for (const auto& cell : m->matches) {
                    if (const PZGameGridCell* c = cell.Get()) {
                        out += std::to_string(c->gridColumn) + std::to_string(c->gridRow) + ",";
                    }
                }
                out += ";";
            }
            out += "]";
        }
        return out;
    }

    // A board drawn from the seed: mostly the six colours (`plain` in a hundred), some loot,
    // rainbows and holes, and multipliers and immobile gems here and there; at rest or not.
    PZGameBoard* RandomBoard(std::uint32_t seed, bool atRest = true, std::uint32_t plain = 94) {
        std::uint32_t state = seed * 2654435761u + 7u;
        const auto next = [&state] {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            return state;
        };
        const std::string letters = std::string("RBGYPK") + GXProto::BoardPicture::ClassicGemLetter(GemType::Loot) +
                                    GXProto::BoardPicture::ClassicGemLetter(GemType::Rainbow) + ".";
        // At rest, as the computer meets a board: no colour closes a line of three.
        char grid[8][8];
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                char letter;
                do {
                    const std::uint32_t roll = next() % 100;
                    letter = roll < plain ? letters[roll % 6] : letters[std::size_t(6 + roll % 3)];
                } while (atRest && ((c >= 2 && grid[r][c - 1] == letter && grid[r][c - 2] == letter) ||
                         (r >= 2 && grid[r - 1][c] == letter && grid[r - 2][c] == letter)));
                grid[r][c] = letter;
            }
        }
        std::string picture;
        for (int r = 0; r < 8; ++r) {
            picture += r ? "/" : "";
            picture += std::string(grid[r], 8);
        }
        PZGameBoard* board = BoardFromPicture(picture, true);
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                const PZGameGridCell* cell = board->GetGridCell(c, r);
                PZGameBlock* b = cell ? cell->block.Get() : nullptr;
                const std::uint32_t roll = next() % 100;
                if (!b || roll >= 12) {
                    continue;
                }
                if (roll < 8) {
                    b->SetGemModifier(GemModifier::Multiplier, int(2 + roll % 3), std::any(), nullptr, int(roll % 2),
                                      false, true);
                } else {
                    b->SetGemModifier(GemModifier::Immobile, std::any(), std::any(), nullptr, int(roll % 2), false, true);
                }
            }
        }
        return board;
    }

    std::string Search(PZGameBoard* board, int lookahead) {
        board->StartRoutine(board->AreThereAnyPotentialMatchesCoroutine(true, true, false, nullptr, lookahead, false,
                                                                        false, 3, player.get(), nullptr));
        return Ranking(*board);
    }

    // The same search as a routine that waits a frame at every few of its steps, stepped to its end.
    std::string SearchOverFrames(PZGameBoard* board, int lookahead, int& frames, int yieldEvery = 40) {
        OrvCore::OrvCoroutineManager::ForceYieldEvery(yieldEvery);
        bool done = false;
        board->StartRoutine(board->AreThereAnyPotentialMatchesCoroutine(true, true, true, [&done] { done = true; },
                                                                        lookahead, false, false, 3, player.get(),
                                                                        nullptr));
        for (frames = 0; !done && frames < 20000; ++frames) {
            world.Step();
        }
        OrvCore::OrvCoroutineManager::ForceYieldEvery(0);
        EXPECT_TRUE(done) << "the search ends within " << frames << " frames";
        return Ranking(*board);
    }

    // Every record of the ranked moves as the driver and the effects read it: the swap (cells and
    // gems), the counters, each cell with its gem's snapshot, and the gems its scoring named.
    static std::string Records(const PZGameBoard& board) {
        const auto id = [](const PZGameBlock* b) { return b ? std::to_string(b->gameObject()->GetInstanceID()) : "-"; };
        const auto at = [](const PZGameGridCell* c) {
            return c ? std::to_string(c->gridColumn) + std::to_string(c->gridRow) : "-";
        };
        std::string out;
        for (const auto& move : board.GetPossibleMatchList()) {
            out += "[";
            for (const auto& m : move) {
                out += at(m->swappedGridCells[0].Get()) + at(m->swappedGridCells[1].Get()) + " g" +
                       id(m->swappedGems[0].Get()) + "," + id(m->swappedGems[1].Get()) + " p" +
                       std::to_string(m->CachedAIPriority) + " n" + std::to_string(m->origMatchCount) +
                       (m->isCombo ? " combo" : "") + " l" + std::to_string(m->cascadeLevel) + " c";
                for (std::size_t i = 0; i < m->matches.size(); ++i) {
                    const GemMatch::GemInfo* g = i < m->gems.size() ? &m->gems[i] : nullptr;
                    out += at(m->matches[i].Get()) + "=" + (g ? id(g->block.Get()) + ":" + std::to_string(int(g->gemType)) +
                                                                     "x" + std::to_string(g->multiplier)
                                                               : std::string("?")) + ",";
                }
                out += " d";
                for (const auto& b : m->destroyedGems) {
                    out += id(b.Get()) + ",";
                }
                out += ";";
            }
            out += "]";
        }
        return out;
    }

    std::unique_ptr<PlayerState> player;
};

TEST_F(ClassicSearchRestore, EveryGemIsPutBackAndEachMoveRanksAsItsMatchScoresAlone) {
    int withMoves = 0, calmBoards = 0;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        PZGameBoard* board = RandomBoard(seed);
        const std::string before = State(*board);
        for (int lookahead = 0; lookahead <= 2; ++lookahead) {
            const std::string first = Search(board, lookahead);
            ASSERT_EQ(State(*board), before) << "seed " << seed << " look-ahead " << lookahead;
            EXPECT_EQ(Search(board, lookahead), first) << "seed " << seed << " look-ahead " << lookahead;
            // Each move's best match scored alone comes to its ranked priority and leaves the
            // board as it was.
            for (const auto& move : board->GetPossibleMatchList()) {
                GemMatch& best = *move.front();
                const int ranked = best.CachedAIPriority;
                best.CacheAIPriority(false, lookahead, false, false, nullptr, nullptr, player.get());
                EXPECT_EQ(best.CachedAIPriority, ranked) << "seed " << seed << " look-ahead " << lookahead;
                ASSERT_EQ(State(*board), before) << "seed " << seed << " look-ahead " << lookahead;
            }
            withMoves += first.find(" p") != std::string::npos;
        }
        // On a board without a line, the moves listed are the swaps of two movable side
        // neighbours after which the board holds a line, each in both directions.
        if (board->FindMatches().empty()) {
            std::set<std::array<int, 4>> expected, listed;
            for (int r = 0; r < 8; ++r) {
                for (int c = 0; c < 8; ++c) {
                    for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}}) {
                        const PZGameGridCell* a = board->GetGridCell(c, r);
                        const PZGameGridCell* b = board->GetGridCell(c + dc, r + dr);
                        if (!a || !b || !a->CanBeSwapped(0) || !b->CanBeSwapped(0)) {
                            continue;
                        }
                        board->SwapBlocks(c, r, c + dc, r + dr);
                        const bool line = !board->FindMatches().empty();
                        board->SwapBlocks(c, r, c + dc, r + dr);
                        if (line) {
                            expected.insert({c, r, c + dc, r + dr});
                            expected.insert({c + dc, r + dr, c, r});
                        }
                    }
                }
            }
            Search(board, 0);
            for (const auto& move : board->GetPossibleMatchList()) {
                const PZGameGridCell* a = move.front()->swappedGridCells[0].Get();
                const PZGameGridCell* b = move.front()->swappedGridCells[1].Get();
                ASSERT_TRUE(a && b);
                listed.insert({a->gridColumn, a->gridRow, b->gridColumn, b->gridRow});
            }
            EXPECT_EQ(listed, expected) << "seed " << seed;
            ASSERT_EQ(State(*board), before) << "seed " << seed;
            ++calmBoards;
        }
        CheckBoardConsistent(*board);
        Engine::Object::DestroyImmediate(board->gameObject());
        Engine::Object::DestroyImmediate(PZGame::Instance()->gameObject());
    }
    EXPECT_GT(withMoves, 18) << "most boards hold moves to rank";
    EXPECT_GT(calmBoards, 0);
}

// The search run at once takes shortcuts (no copy of the board, a pair's second trial from its
// first, scorings without a routine); spread over frames it takes none. Both must rank the same
// moves with the same matches and priorities and leave the same board.
TEST_F(ClassicSearchRestore, ASearchAtOnceRanksAsTheSearchSpreadOverFrames) {
    int waited = 0;
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
        PZGameBoard* board = RandomBoard(seed);
        const std::string before = State(*board);
        for (int lookahead = 0; lookahead <= 2; ++lookahead) {
            const std::string atOnce = Search(board, lookahead);
            ASSERT_EQ(State(*board), before) << "seed " << seed << " look-ahead " << lookahead;
            int frames = 0;
            EXPECT_EQ(SearchOverFrames(board, lookahead, frames), atOnce) << "seed " << seed << " look-ahead " << lookahead;
            ASSERT_EQ(State(*board), before) << "seed " << seed << " look-ahead " << lookahead;
            waited += frames > 1;
        }
        CheckBoardConsistent(*board);
        Engine::Object::DestroyImmediate(board->gameObject());
        Engine::Object::DestroyImmediate(PZGame::Instance()->gameObject());
    }
    EXPECT_GT(waited, 40) << "the routine waited frames on most searches";
}

// Boards whose cascades branch at every match that falls into place (a board holding lines, a
// board at rest with many rainbows and holes, and seed 18 at rest): every match scored after
// another first works out what that one left pending, so the ways through the cascade multiply
// with each cycle. The search, at once and over frames, ends after a bounded amount of work,
// ranks moves by priority, puts every gem back, and ranks alike both ways.
TEST_F(ClassicSearchRestore, BranchingCascadesEndWithinABoundedAmountOfWork) {
    struct Case {
        std::uint32_t seed;
        bool atRest;
        std::uint32_t plain;
    };
    for (const Case& c : {Case{18, true, 94}, Case{18, false, 94}, Case{4, true, 70}, Case{11, true, 70}}) {
        PZGameBoard* board = RandomBoard(c.seed, c.atRest, c.plain);
        const std::string before = State(*board);
        for (int lookahead = 1; lookahead <= 2; ++lookahead) {
            const std::string where = "seed " + std::to_string(c.seed) + (c.atRest ? " at rest" : " with lines") +
                                      " plain " + std::to_string(c.plain) + " look-ahead " + std::to_string(lookahead);
            const std::uint64_t start = GemMatch::PendingArrangementsWorkedOut();
            const std::string atOnce = Search(board, lookahead);
            const std::uint64_t work = GemMatch::PendingArrangementsWorkedOut() - start;
            EXPECT_GT(work, 1000u) << where << ": the cascades branch";
            EXPECT_LE(work, 20000u) << where;
            ASSERT_EQ(State(*board), before) << where;
            const auto& moves = board->GetPossibleMatchList();
            ASSERT_GT(moves.size(), 10u) << where;
            EXPECT_GT(moves.front().front()->CachedAIPriority, 0) << where;
            for (std::size_t i = 1; i < moves.size(); ++i) {
                ASSERT_GE(moves[i - 1].front()->CachedAIPriority, moves[i].front()->CachedAIPriority) << where;
            }
            int frames = 0;
            const std::uint64_t slicedStart = GemMatch::PendingArrangementsWorkedOut();
            EXPECT_EQ(SearchOverFrames(board, lookahead, frames, 400), atOnce) << where;
            EXPECT_LE(GemMatch::PendingArrangementsWorkedOut() - slicedStart, 20000u) << where;
            EXPECT_LT(frames, 2000) << where;
            ASSERT_EQ(State(*board), before) << where;
        }
        CheckBoardConsistent(*board);
        Engine::Object::DestroyImmediate(board->gameObject());
        Engine::Object::DestroyImmediate(PZGame::Instance()->gameObject());
    }
}

// On a board of single colours the search run at once finds each trial's matches on a plain
// array and makes the records from their cells, scores a pair's second record from its first,
// and fills records kept from the search before; spread over frames it does none of that. Both
// must make the same records (swap, cells, snapshots, named gems, priorities), leave the board as
// it was and take as many rule draws: in a battle (where scorings draw), outside one with and
// without a fighter, on boards with a hidden row and with modifiers that score, searched again.
TEST_F(ClassicSearchRestore, OnSingleColoursTheSearchAtOnceMakesTheRecordsOfTheSearchOverFrames) {
    // A fighter of the side to move (its stats set again: a side starts without them).
    player->Init(OrvCore::PlayerType::User(), nullptr, nullptr);
    int stat = 3;
    for (GemType t : {GemType::Red, GemType::Blue, GemType::Green, GemType::Yellow, GemType::Purple, GemType::Black}) {
        player->SetStat(PlayerState::GetCharacterStatForGemType(t), stat++);
    }
    player->SetHP(100);
    int severalLines = 0, moves = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        PZGameBoard* board = RandomBoard(seed, true, 100);
        // Modifiers that score (a charge for its owner's side, a silenced gem fills no meter).
        for (int i = 0; i < 6; ++i) {
            const int cell = int((seed * 7 + std::uint32_t(i) * 23) % 64);
            PZGameBlock* b = board->GetGridCell(cell % 8, cell / 8)->block.Get();
            if (b && b->gemModifier() == GemModifier::None) {
                if (i % 2) {
                    b->SetGemModifier(GemModifier::Charge, 3, std::any(), nullptr, i % 4 == 1 ? 0 : 1, false, true);
                } else {
                    b->SetGemModifier(GemModifier::Silenced, std::any(), std::any(), nullptr, 0, false, true);
                }
            }
        }
        if (seed % 4 == 3) {
            board->topRow = 1;
            board->hiddenRowCount = 1;
        }
        OneFighterBattle battle;
        battle.fighter = player.get();
        BattleSceneRegistry* registry = nullptr;
        if (seed % 2 == 0) {
            registry = Engine::GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>();
            registry->Register(static_cast<IBattleGame*>(&battle));
        }
        const std::string where = "seed " + std::to_string(seed) + (registry ? " in a battle" : "");
        const std::string before = State(*board);
        const Engine::RandomStream& rules = PZGameBoard::RuleStream();
        std::uint64_t start = rules.Steps();
        Search(board, 0);
        const std::uint64_t atOnceDraws = rules.Steps() - start;
        const std::string atOnce = Records(*board);
        ASSERT_EQ(State(*board), before) << where;
        EXPECT_EQ((Search(board, 0), Records(*board)), atOnce) << where << ", searched again";
        int frames = 0;
        start = rules.Steps();
        SearchOverFrames(board, 0, frames);
        EXPECT_EQ(rules.Steps() - start, atOnceDraws) << where;
        EXPECT_EQ(Records(*board), atOnce) << where;
        ASSERT_EQ(State(*board), before) << where;
        EXPECT_EQ(atOnceDraws > 0, registry != nullptr) << where;
        if (!registry) {
            // Without a fighter nothing deals damage or fills a meter: the same records.
            std::unique_ptr<PlayerState> fighter = std::move(player);
            const std::string alone = (Search(board, 0), Records(*board));
            EXPECT_EQ((SearchOverFrames(board, 0, frames), Records(*board)), alone) << where << " without a fighter";
            ASSERT_EQ(State(*board), before) << where;
            player = std::move(fighter);
        }
        for (const auto& move : board->GetPossibleMatchList()) {
            severalLines += move.size() > 1;
            ++moves;
        }
        CheckBoardConsistent(*board);
        if (registry) {
            registry->Register(static_cast<IBattleGame*>(nullptr));
            Engine::Object::DestroyImmediate(registry->gameObject());
        }
        Engine::Object::DestroyImmediate(board->gameObject());
        Engine::Object::DestroyImmediate(PZGame::Instance()->gameObject());
    }
    EXPECT_GT(moves, 600);
    EXPECT_GT(severalLines, 20) << "some swaps make two lines at once";
}

} // namespace
