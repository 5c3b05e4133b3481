// The plain board against the same rules asked of the cell objects: over many boards drawn with
// every kind of letter (rainbows, power pieces, obstacles, items, chests, loot, empty cells and
// cells without a block), the groups come out the same cells in the same order, at both match
// sizes and with a colour locked, and the tap search names the same groups from the same cells.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BoardKit.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PlainBoard.h"
#include "engine/objects/GameObject.h"

namespace {

// Mostly a few colours (so groups are common) with a sprinkle of every other letter.
std::string RandomPicture(std::uint32_t seed, int width, int height) {
    static const std::string common = "RRRBBBGGGYY";
    static const std::string rare = "*vhaoitL.#PKW";
    std::uint32_t state = seed * 2654435761u + 1;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    std::string picture;
    for (int r = 0; r < height; ++r) {
        if (r) {
            picture += '/';
        }
        for (int c = 0; c < width; ++c) {
            picture += next() % 6 == 0 ? rare[next() % rare.size()] : common[next() % common.size()];
        }
    }
    return picture;
}

// The scan over the cell objects: each cell not yet in a group starts one.
std::vector<std::vector<GXProto::PZGameGridCell*>> CellGroups(const GXProto::PZGameBoard& board, int matchCount,
                                                              const GXProto::PZGameBoard::ColorLocks& locks) {
    std::vector<std::vector<GXProto::PZGameGridCell*>> groups;
    for (int r = board.topRow; r < board.topRow + board.gridHeight - board.hiddenRowCount; ++r) {
        for (int c = 0; c < board.gridWidth; ++c) {
            GXProto::PZGameGridCell* cell = board.GetGridCell(c, r);
            bool taken = !cell;
            for (const auto& g : groups) {
                taken = taken || std::find(g.begin(), g.end(), cell) != g.end();
            }
            if (taken) {
                continue;
            }
            auto group = board.FindMatch(cell, matchCount, locks);
            if (!group.empty()) {
                groups.push_back(std::move(group));
            }
        }
    }
    return groups;
}

std::vector<std::vector<GXProto::PZGameGridCell*>> PlainGroups(const GXProto::PlainBoard& plain) {
    std::vector<std::vector<GXProto::PZGameGridCell*>> groups;
    for (const auto& group : plain.Groups()) {
        groups.emplace_back();
        for (int i : group) {
            groups.back().push_back(plain.cells[std::size_t(i)].cell);
        }
    }
    return groups;
}

TEST(PlainBoard, GroupsAreTheCellRulesGroupsInTheirOrder) {
    Engine::Testing::World world;
    int boardsWithGroups = 0, rainbowGroups = 0;
    for (std::uint32_t seed = 1; seed <= 120; ++seed) {
        const std::string picture = RandomPicture(seed, 4 + int(seed % 6), 4 + int(seed % 5));
        GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture(picture);
        for (int matchCount : {2, 3}) {
            for (bool lockRed : {false, true}) {
                GXProto::PZGameBoard::ColorLocks locks;
                if (lockRed) {
                    locks[GXProto::GemType::Red] = true;
                }
                const auto expected = CellGroups(*board, matchCount, locks);
                const auto got = PlainGroups(GXProto::PlainBoard::Capture(*board, matchCount, locks));
                ASSERT_EQ(got, expected) << picture << " match " << matchCount << (lockRed ? " red locked" : "");
                boardsWithGroups += !expected.empty();
                for (const auto& g : expected) {
                    for (const auto* cell : g) {
                        rainbowGroups += cell->block && cell->block->gemType == GXProto::GemType::Rainbow;
                    }
                }
            }
        }
        Engine::GameObject::Destroy(board->gameObject());
        world.Step();
    }
    // The boards are not all trivial.
    EXPECT_GT(boardsWithGroups, 300);
    EXPECT_GT(rainbowGroups, 20);
}

// The tap search's moves, each as its cell, its neighbour and the cells of the groups it names.
std::vector<std::string> TapMoves(GXProto::PZGameBoard& board, bool findAll) {
    constexpr int kTap = int(GXProto::PZGame::GameMode::Tap1ToMatch2);
    board.AreThereAnyPotentialMatches(findAll, true, 0, false, false, -1, kTap);
    std::vector<std::string> moves;
    for (const auto& move : board.GetPossibleMatchList()) {
        std::string text;
        for (const auto& match : move) {
            text += match->swappedGridCells[0]->GetGridCellString() + ">" +
                    match->swappedGridCells[1]->GetGridCellString() + ":";
            for (const auto& cell : match->matches) {
                text += cell->GetGridCellString() + " ";
            }
            text += "| ";
        }
        moves.push_back(text);
    }
    return moves;
}

TEST(PlainBoard, TheTapSearchNamesTheGroupsOfEachNeighbour) {
    Engine::Testing::World world;
    Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>()->gameMode =
        GXProto::PZGame::GameMode::Tap1ToMatch2;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        const std::string picture = RandomPicture(seed, 5, 5);
        GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture(picture);
        const std::string before = board->Picture();
        // The expected moves from the cell rules: every cell, right, left, lower, upper neighbour;
        // the groups holding the neighbour's block, each named once per move.
        const auto groups = CellGroups(*board, 2, {});
        std::vector<std::string> expected;
        for (int row = 0; row < board->gridHeight; ++row) {
            for (int col = 0; col < board->gridWidth; ++col) {
                if (!board->GetGridCell(col, row)) {
                    continue;
                }
                const int next[4][2] = {{col + 1, row}, {col - 1, row}, {col, row + 1}, {col, row - 1}};
                for (const auto& n : next) {
                    const GXProto::PZGameGridCell* neighbour = board->GetGridCell(n[0], n[1]);
                    if (!neighbour || !neighbour->block) {
                        continue;
                    }
                    std::string text;
                    for (const auto& g : groups) {
                        const bool holds = std::any_of(g.begin(), g.end(), [&](const GXProto::PZGameGridCell* c) {
                            return c->block.Get() == neighbour->block.Get();
                        });
                        if (!holds) {
                            continue;
                        }
                        // A record shared by the row's moves carries the row's last move's cells.
                        text += "?:";
                        for (const auto* cell : g) {
                            text += cell->GetGridCellString() + " ";
                        }
                        text += "| ";
                    }
                    if (!text.empty()) {
                        expected.push_back(text);
                    }
                }
            }
        }
        std::vector<std::string> got = TapMoves(*board, true);
        ASSERT_EQ(got.size(), expected.size()) << picture;
        for (std::size_t i = 0; i < got.size(); ++i) {
            // The cells of the move are checked apart: a group named twice in one row is one record.
            std::string groupsOnly;
            for (std::size_t at = 0; at < got[i].size();) {
                const std::size_t colon = got[i].find(':', at);
                const std::size_t bar = got[i].find("| ", colon);
                groupsOnly += "?" + got[i].substr(colon, bar + 2 - colon);
                at = bar + 2;
            }
            EXPECT_EQ(groupsOnly, expected[i]) << picture << " move " << i;
        }
        // Asked for the first move only, it is the first of all with its first group.
        const std::vector<std::string> first = TapMoves(*board, false);
        ASSERT_EQ(first.size(), expected.empty() ? 0u : 1u) << picture;
        if (!first.empty()) {
            const std::string firstGroup = got[0].substr(got[0].find(':'), got[0].find("| ") + 2 - got[0].find(':'));
            EXPECT_EQ(first[0].substr(first[0].find(':')), firstGroup) << picture;
        }
        EXPECT_EQ(board->Picture(), before) << "the search leaves the board as it was";
        Engine::GameObject::Destroy(board->gameObject());
        world.Step();
    }
}

} // namespace
