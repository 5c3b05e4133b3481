/*
 * Finds the match groups on a copy of the collapse grid and the taps that reach them. Capture
 * fills the copy, then Groups scans the shown rows and lets Connect grow a group from a starting
 * cell, with Run collecting one straight line at a time. IndexGroups turns the groups into a
 * sorted block list, which FindTapMoves reads to build moves. Results name cells and groups by
 * index, so they hold only for the copy and group list they came from.
 */
#include "collapse/board/grid/PlainBoard.h"

#include <algorithm>

#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/grid/GroupGemType.h"
#include "collapse/board/grid/PZGameBoard.h"

namespace GXProto {

namespace {
constexpr int kNone = 0, kHorizontal = 1, kVertical = 2;
} // namespace

PlainBoard PlainBoard::Capture(const PZGameBoard& board, int matchCount, const ColorLocks& locks) {
    PlainBoard plain;
    plain.width = board.gridWidth;
    plain.height = board.gridHeight;
    plain.topRow = board.topRow;
    plain.hiddenRows = board.hiddenRowCount;
    plain.matchCount = matchCount;
    plain.locks = locks;
    plain.cells.reserve(board.gridCells.size());
    for (const auto& ref : board.gridCells) {
        Cell entry;
        if (PZGameGridCell* cell = ref.Get()) {
            entry.cell = cell;
            entry.block = cell->block.Get();
            entry.gemType = entry.block ? entry.block->gemType : GemType::None;
            entry.column = cell->gridColumn;
            entry.row = cell->gridRow;
            entry.canTrigger = cell->CanTriggerMatch(true);
            entry.canBeMatched = cell->CanBeMatched(false);
        }
        // An empty reference still gets a default entry: At computes column + row * width, so a
        // skipped cell would shift all later ones. With width 7, column 2 of row 1 must stay at
        // index 9.
        plain.cells.push_back(entry);
    }
    return plain;
}

// Appends the start, then its matching neighbours on the side of higher indices, then those on the
// lower side. The start must be able to trigger a match, while the others only need canBeMatched.
// A start that fails appends nothing.
void PlainBoard::Run(int start, int direction, std::vector<int>& run) const {
    const Cell& first = cells[std::size_t(start)];
    if (!first.block || !first.canTrigger || first.gemType == GemType::Item || first.gemType == GemType::Chest) {
        return;
    }
    run.push_back(start);
    GemType runType = first.gemType;
    if (direction == kNone) {
        return;
    }
    for (int step : {1, -1}) {
        int c = first.column, r = first.row;
        while (true) {
            (direction == kHorizontal ? c : r) += step;
            const int i = At(c, r);
            if (i < 0) {
                break;
            }
            const Cell& next = cells[std::size_t(i)];
            if (!next.block || !next.canBeMatched) {
                break;
            }
            const GemType type = next.gemType;
            if (!ColoursMatch(runType, type) || Locked(runType) || Locked(type)) {
                break;
            }
            // A run begun on a rainbow takes the type of the first other gem it meets and keeps it
            // for the opposite side. With A on its right and B on its left, A joins first and B
            // must then match A.
            if (runType == GemType::Rainbow) {
                runType = type;
            }
            run.push_back(i);
        }
    }
}

GemType PlainBoard::GroupGemType(std::vector<int>::const_iterator begin, std::vector<int>::const_iterator end) const {
    return GroupGemTypeOf(begin, end, [this](int at) -> const GemType* {
        const Cell& entry = cells[std::size_t(at)];
        return entry.block ? &entry.gemType : nullptr;
    });
}

void PlainBoard::Connect(int index, std::vector<int>& group, std::vector<char>& inGroup, int direction,
                         std::vector<char>& processed, std::vector<int>& arena) const {
    // The run sits at the arena's end while its members are followed; nested runs go after it.
    const std::size_t base = arena.size();
    GemType a = GroupGemType(group.begin(), group.end());
    Run(index, direction, arena);
    const std::size_t length = arena.size() - base;
    const GemType t = GroupGemType(arena.begin() + std::ptrdiff_t(base), arena.end());
    const auto done = [&arena, base] { arena.resize(base); };
    // The group stays untouched when the line is shorter than matchCount and holds no power gem,
    // when its type does not match the group's, or when either colour is locked.
    if (int(length) < matchCount && !GemTypeExtension::IsPowerGem(t)) {
        return done();
    }
    if (a != GemType::None) {
        if (!ColoursMatch(t, a)) {
            return done();
        }
        if (a == GemType::Rainbow) {
            a = t;
        }
    } else {
        a = t;
    }
    if (Locked(a) || Locked(t)) {
        return done();
    }
    for (std::size_t k = 0; k < length; ++k) {
        // Read by index each time, because nested calls append to the arena and may move its
        // storage. They cut it back to their own base, so this run stays in place.
        const int member = arena[base + k];
        if (!inGroup[std::size_t(member)]) {
            inGroup[std::size_t(member)] = 1;
            group.push_back(member);
        }
        if (!processed[std::size_t(member)]) {
            processed[std::size_t(member)] = 1;
            Connect(member, group, inGroup, kHorizontal, processed, arena);
            Connect(member, group, inGroup, kVertical, processed, arena);
        }
    }
    done();
}

std::vector<std::vector<int>> PlainBoard::Groups() const {
    std::vector<std::vector<int>> found;
    std::vector<char> taken(cells.size(), 0), inGroup(cells.size(), 0), processed(cells.size(), 0);
    std::vector<int> arena;
    arena.reserve(cells.size() * 2);
    for (int r = topRow; r < topRow + height - hiddenRows; ++r) {
        for (int c = 0; c < width; ++c) {
            const int i = At(c, r);
            if (i < 0 || taken[std::size_t(i)]) {
                continue;
            }
            std::vector<int> group;
            // Cleared for each start, while taken lasts through the whole scan. Connect does not
            // look at taken, so a cell of an earlier group can still join a later one.
            std::fill(inGroup.begin(), inGroup.end(), 0);
            std::fill(processed.begin(), processed.end(), 0);
            // Both directions of the start are called right here, so it is marked to keep Connect
            // from following it again.
            processed[std::size_t(i)] = 1;
            Connect(i, group, inGroup, kHorizontal, processed, arena);
            Connect(i, group, inGroup, kVertical, processed, arena);
            if (group.empty()) {
                continue;
            }
            for (int member : group) {
                taken[std::size_t(member)] = 1;
            }
            found.push_back(std::move(group));
        }
    }
    return found;
}

namespace {
std::pair<int, int> EntriesOf(const PlainBoard::GroupIndex& index, const PZGameBlock* block) {
    const auto& entries = index.entries;
    // Group indices start at 0, so a pair with -1 sorts ahead of the block's entries. For (A,0),
    // (A,2), (B,1) block A gives {0, 2} and B gives {2, 3}; a block in no group gives an empty
    // range.
    auto it = std::lower_bound(entries.begin(), entries.end(), std::pair<const PZGameBlock*, int>(block, -1));
    const int first = int(it - entries.begin());
    while (it != entries.end() && it->first == block) {
        ++it;
    }
    return {first, int(it - entries.begin())};
}
} // namespace

PlainBoard::GroupIndex PlainBoard::IndexGroups(const std::vector<std::vector<int>>& groups, bool perCell) const {
    GroupIndex index;
    auto& entries = index.entries;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (int member : groups[g]) {
            entries.emplace_back(cells[std::size_t(member)].block, int(g));
        }
    }
    // Sorting puts a block's entries side by side, lowest group first, as EntriesOf needs. A block
    // standing in several cells of one group gives duplicates, which would list that group twice
    // in a move.
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    if (perCell) {
        index.ofCell.resize(cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            index.ofCell[i] = EntriesOf(index, cells[i].block);
        }
    }
    return index;
}

void PlainBoard::FindTapMoves(const GroupIndex& index, bool findAll, int firstRow, int endRow, TapMoves& out) const {
    for (int row = firstRow; row < endRow; ++row) {
        for (int col = 0; col < width; ++col) {
            if (At(col, row) < 0) {
                continue;
            }
            const std::pair<int, int> neighbours[] = {{col + 1, row}, {col - 1, row}, {col, row + 1}, {col, row - 1}};
            for (const auto& [c, r] : neighbours) {
                const int n = At(c, r);
                if (n < 0) {
                    continue;
                }
                const Cell& next = cells[std::size_t(n)];
                if (next.block && Locked(next.gemType)) {
                    continue;
                }
                // firstGroup is the current end of out.groups: with 3 indices already stored, a
                // move with two groups owns slots 3 and 4.
                TapMove move{col, row, c, r, int(out.groups.size()), 0};
                const auto [first, end] =
                    index.ofCell.empty() ? EntriesOf(index, next.block) : index.ofCell[std::size_t(n)];
                for (int e = first; e < end; ++e) {
                    out.groups.push_back(index.entries[std::size_t(e)].second);
                    ++move.groupCount;
                    if (!findAll) {
                        break;
                    }
                }
                if (!move.groupCount) {
                    continue;
                }
                out.moves.push_back(move);
                if (!findAll) {
                    return;
                }
            }
        }
    }
}

} // namespace GXProto
