// The board's match finding: runs of one colour, grown through crossing runs into groups, and the
// scan of the shown rows.
#include <algorithm>
#include <memory>

#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GroupGemType.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "engine/util/Enum.h"

namespace GXProto {

namespace {
// Finds groups of matching blocks and hands them out as match records. A straight run from one
// cell grows recursively through the runs that cross it, with one table of colour locks passed
// down the search. A first-match query walks the live cells until a group appears, while a full
// query scans a plain copy of the board and reuses the last scan if the board is unchanged. Full
// results are sorted by priority, and the remaining helpers look up or compare such records.
bool Contains(const std::vector<PZGameGridCell*>& cells, const PZGameGridCell* cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}
} // namespace

// Without a driver the count falls back to 3, so the board can still be searched.
int PZGameBoard::StandardMatchCount() const {
    const PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    return driver ? driver->STANDARD_MATCH_COUNT() : 3;
}

PZGameBoard::ColorLocks PZGameBoard::GetColorLockedArray() const {
    // A colour is locked while a listed block locks it (the base obstacle locks none), also one
    // being destroyed until it leaves the list. Every named type that shares a bit with a locked
    // colour is locked with it, so a locked red also locks the rainbow; a type not listed is free.
    GemType locked = GemType::None;
    for (const auto& block : blocks) {
        if (block) {
            locked = GemType(int(locked) | int(block->GetDamageLockedColor()));
        }
    }
    ColorLocks locks;
    // An empty table means that nothing is locked, because IsColorLocked treats a missing entry as
    // free.
    if (locked == GemType::None) {
        return locks;
    }
    for (const auto& member : Engine::EnumTraits<GemType>::members) {
        if ((int(member.value) & int(locked)) != 0) {
            locks[member.value] = true;
        }
    }
    return locks;
}

bool PZGameBoard::IsColorLocked(GemType gemType, const ColorLocks* locks) const {
    // Without a table from the caller, each call walks all the blocks again, so searches build one
    // table and pass it along.
    const ColorLocks computed = locks ? ColorLocks() : GetColorLockedArray();
    const ColorLocks& table = locks ? *locks : computed;
    const auto it = table.find(gemType);
    return it != table.end() && it->second;
}

// Returns the start cell first, then the cells after it, then those before it, so the run is not
// in board order: a start in column 2 with matches in 1, 3 and 4 gives 2, 3, 4, 1. A start that
// cannot trigger a match gives an empty run, and direction None gives the start alone.
std::vector<PZGameGridCell*> PZGameBoard::FindRun(PZGameGridCell* start, MatchDirection dir,
                                                  const ColorLocks* locks) const {
    std::vector<PZGameGridCell*> run;
    if (!start || !start->block || !start->CanTriggerMatch(true) || start->block->gemType == GemType::Item ||
        start->block->gemType == GemType::Chest) {
        return run;
    }
    run.push_back(start);
    GemType runType = start->block->gemType;
    if (dir == MatchDirection::None) {
        return run;
    }
    // The run's colour carries over from the first direction to the second. A rainbow start with
    // red on its right becomes a red run, so its left neighbour is then compared with red.
    for (int step : {1, -1}) {
        int c = start->gridColumn, r = start->gridRow;
        while (true) {
            (dir == MatchDirection::Horizontal ? c : r) += step;
            PZGameGridCell* cell = GetGridCell(c, r);
            if (!cell || !cell->block || !cell->CanBeMatched(false)) {
                break;
            }
            const GemType type = cell->block->gemType;
            // Locks are tested only when a neighbour is reached, so a locked start still returns
            // itself; FindConnectingBlocks turns that run away.
            if (!ColoursMatch(runType, type) || IsColorLocked(runType, locks) || IsColorLocked(type, locks)) {
                break;
            }
            if (runType == GemType::Rainbow) {
                runType = type;
            }
            run.push_back(cell);
        }
    }
    return run;
}

GemType PZGameBoard::GetGemType(const std::vector<PZGameGridCell*>& cells) {
    // Cells that are null or empty are passed to the shared rule as a null colour.
    return GroupGemTypeOf(cells.begin(), cells.end(), [](const PZGameGridCell* cell) -> const GemType* {
        return cell && cell->block ? &cell->block->gemType : nullptr;
    });
}

// Adds the run through this cell to the group, then searches both directions from each member not
// yet processed. With a count of 3, a row of three whose last cell also heads a column of three
// grows to a group of 5: the row first, then the two further cells of the column.
void PZGameBoard::FindConnectingBlocks(PZGameGridCell* cell, std::vector<PZGameGridCell*>& group, MatchDirection dir,
                                       int matchCount, std::vector<PZGameGridCell*>& processed,
                                       const ColorLocks& locks) const {
    GemType a = GetGemType(group);
    const std::vector<PZGameGridCell*> run = FindRun(cell, dir, &locks);
    const GemType t = GetGemType(run);
    // A run below the count is dropped unless its type is a power gem, which may match on its own.
    if (int(run.size()) < matchCount && !GemTypeExtension::IsPowerGem(t)) {
        return;
    }
    // An empty group accepts the run's colour. Otherwise the two must match, and a rainbow group
    // takes the run's colour for the lock test below.
    if (a != GemType::None) {
        if (!ColoursMatch(t, a)) {
            return;
        }
        if (a == GemType::Rainbow) {
            a = t;
        }
    } else {
        a = t;
    }
    if (IsColorLocked(a, &locks) || IsColorLocked(t, &locks)) {
        return;
    }
    for (PZGameGridCell* member : run) {
        if (!Contains(group, member)) {
            group.push_back(member);
        }
        // Marking the member before recursing lets each cell be expanded once at most, which ends
        // the recursion. Group membership is checked separately, so a processed cell can still be
        // added.
        if (!Contains(processed, member)) {
            processed.push_back(member);
            FindConnectingBlocks(member, group, MatchDirection::Horizontal, matchCount, processed, locks);
            FindConnectingBlocks(member, group, MatchDirection::Vertical, matchCount, processed, locks);
        }
    }
}

std::vector<PZGameGridCell*> PZGameBoard::FindMatch(PZGameGridCell* cell, int matchCount, const ColorLocks& locks) const {
    std::vector<PZGameGridCell*> group;
    // The start counts as processed because both its directions are searched right here. The
    // second search sees the group left by the first and must match its colour.
    std::vector<PZGameGridCell*> processed{cell};
    FindConnectingBlocks(cell, group, MatchDirection::Horizontal, matchCount, processed, locks);
    FindConnectingBlocks(cell, group, MatchDirection::Vertical, matchCount, processed, locks);
    return group;
}

// The board is captured on every call, but the groups are worked out again only when the capture
// differs from the last one. A new scan replaces the old object instead of changing it, so a
// caller still holding the earlier pointer keeps a consistent scan.
std::shared_ptr<const PZGameBoard::GroupScan> PZGameBoard::ScanGroups(int matchCount) const {
    PlainBoard plain = PlainBoard::Capture(*this, matchCount, GetColorLockedArray());
    if (!lastGroupScan || !(lastGroupScan->board == plain)) {
        auto fresh = std::make_shared<GroupScan>();
        fresh->board = std::move(plain);
        fresh->groups = fresh->board.Groups();
        lastGroupScan = std::move(fresh);
    }
    return lastGroupScan;
}

bool PZGameBoard::FillListWithMatches(std::vector<std::shared_ptr<GemMatch>>* list, int matchCount,
                                      bool returnAfterFirstMatch, int) const {
    std::vector<PZGameGridCell*> firstGroup;
    std::shared_ptr<const GroupScan> scan;
    if (returnAfterFirstMatch) {
        // A swap trial asks this of a board that changes with every trial: no record is kept.
        const ColorLocks locks = GetColorLockedArray();
        // Hidden rows are left out: with topRow 0, a height of 10 and 2 hidden rows, rows 0 to 7
        // are searched. Both loops stop at the first group.
        for (int r = topRow; r < topRow + gridHeight - hiddenRowCount && firstGroup.empty(); ++r) {
            for (int c = 0; c < gridWidth && firstGroup.empty(); ++c) {
                if (PZGameGridCell* cell = GetGridCell(c, r)) {
                    firstGroup = FindMatch(cell, matchCount, locks);
                }
            }
        }
        if (firstGroup.empty()) {
            return false;
        }
    } else {
        scan = ScanGroups(matchCount);
        if (scan->groups.empty()) {
            return false;
        }
    }
    // Each asker gets records of its own, made from the blocks as they are now.
    std::vector<std::shared_ptr<GemMatch>> found;
    if (scan) {
        found = MatchesOf(*scan);
    } else {
        auto match = std::make_shared<GemMatch>(true);
        match->matches.reserve(firstGroup.size());
        match->gems.reserve(firstGroup.size());
        for (PZGameGridCell* member : firstGroup) {
            match->Add(member);
        }
        found.push_back(std::move(match));
    }
    // Matches are appended, so earlier entries stay, and a null list turns the call into a plain
    // yes or no test.
    if (list) {
        list->insert(list->end(), found.begin(), found.end());
    }
    return true;
}

std::vector<std::shared_ptr<GemMatch>> PZGameBoard::MatchesOf(const GroupScan& scan) {
    std::vector<std::shared_ptr<GemMatch>> found;
    found.reserve(scan.groups.size());
    for (const auto& group : scan.groups) {
        auto match = std::make_shared<GemMatch>(true);
        match->matches.reserve(group.size());
        match->gems.reserve(group.size());
        for (int i : group) {
            // Group entries are indices into this scan's own cells and mean nothing for another
            // scan.
            match->Add(scan.board.cells[std::size_t(i)].cell);
        }
        found.push_back(std::move(match));
    }
    // The highest priority comes first, and equal ones keep the order of the scan.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& x, const auto& y) { return x->CachedAIPriority > y->CachedAIPriority; });
    return found;
}

bool PZGameBoard::AreThereAnyMatches(std::vector<std::shared_ptr<GemMatch>>* list, bool returnAfterFirstMatch) const {
    return FillListWithMatches(list, StandardMatchCount(), returnAfterFirstMatch);
}

std::vector<std::shared_ptr<GemMatch>> PZGameBoard::FindMatches() const {
    std::vector<std::shared_ptr<GemMatch>> list;
    FillListWithMatches(&list, StandardMatchCount(), false);
    return list;
}

bool PZGameBoard::MatchListContainsGridCell(const std::vector<std::shared_ptr<GemMatch>>& matches,
                                            const PZGameGridCell* cell) {
    return std::any_of(matches.begin(), matches.end(), [&](const auto& m) { return m && m->Contains(cell); });
}

// Looks for the cell through where each record's blocks stand now, not through the cells stored in
// the record. Without an early return, matchIndex ends at the last hit: records 0 and 2 holding
// the cell give 2. It is -1 when there is no hit.
bool PZGameBoard::IsInMatchList(const PZGameGridCell* cell, const std::vector<std::shared_ptr<GemMatch>>& matches,
                                int& matchIndex, std::vector<std::shared_ptr<GemMatch>>* resultList,
                                bool returnAfterFirstMatch) {
    matchIndex = -1;
    bool hit = false;
    for (std::size_t i = 0; i < matches.size(); ++i) {
        const auto& m = matches[i];
        if (!m || !cell) {
            continue;
        }
        const bool holds = std::any_of(m->gems.begin(), m->gems.end(), [&](const GemMatch::GemInfo& g) {
            return g.block && g.block->gridCell.Get() == cell;
        });
        if (!holds) {
            continue;
        }
        hit = true;
        matchIndex = int(i);
        if (resultList) {
            resultList->push_back(m);
        }
        if (returnAfterFirstMatch) {
            return true;
        }
    }
    return hit;
}

// Returns -1 when the first is heavier, so sorting on a negative result puts heavy matches in
// front: 5 against 3 gives -1. A null match weighs 0.
int PZGameBoard::CompareMatchWeights(const GemMatch* a, const GemMatch* b) {
    const int pa = a ? a->CachedAIPriority : 0, pb = b ? b->CachedAIPriority : 0;
    return pa > pb ? -1 : (pa < pb ? 1 : 0);
}

// Only the front records are compared, which are the heaviest in lists sorted by MatchesOf. An
// empty list weighs 0.
int PZGameBoard::CompareMatchWeights(const std::vector<std::shared_ptr<GemMatch>>& a,
                                     const std::vector<std::shared_ptr<GemMatch>>& b) {
    return CompareMatchWeights(a.empty() ? nullptr : a.front().get(), b.empty() ? nullptr : b.front().get());
}

} // namespace GXProto
