// The computer's search tries every swap and scores every match on the board's real cells: on
// boards with modifiers, loot, rainbows and holes, at every look-ahead, it must put each gem back
// as it was (type, modifier, owner, counter, cell), rank the same moves the same way when run
// again on the board it left, and give each move the priority its match scores alone.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <memory>
#include <string>

#include "ClassicKit.h"
#include "battle/model/PlayerState.h"
#include "classic/board/driver/GemMatch.h"

namespace {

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

} // namespace
