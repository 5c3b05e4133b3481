/*
 * Records the cells of one match together with a snapshot of the gem in each, and answers
 * questions about colour, modifiers, counts and damage. Add fills the two lists in step, so an
 * index means the same entry in both. Queries by index read the snapshot and still work after a
 * block has gone, while the damage sum and the colour query without an index read the blocks now
 * in the cells. Membership in the IsInGemMatch sense uses the separate list of destroyed gems.
 * DropBlocks works on the board alone and lets blocks fall into empty cells.
 */
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/grid/PZGameBoard.h"

#include <algorithm>

#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/tables/GemModifierDataManager.h"

namespace GXProto {

GemMatch::GemInfo::GemInfo(const PZGameBlock* b) {
    // An empty cell yields an entry with default values, which keeps the gem list aligned with the
    // cells.
    if (!b) {
        return;
    }
    multiplier = b->GetMultiplier();
    gemType = b->gemType;
    gemModifier = b->gemModifier();
    // Data is looked up only for a real modifier. A gem left without it is treated by AppliesTo as
    // applying to everyone.
    if (gemModifier != GemModifier::None && GemModifierDataManager::HasInstance()) {
        gemModifierData = GemModifierDataManager::Instance().GetData(Engine::EnumToString(gemModifier), true);
    }
    gemModifierParam1 = b->gemModifierParam1;
    gemModifierParam2 = b->gemModifierParam2;
    block = const_cast<PZGameBlock*>(b);
    ownerPlayerIndex = b->ownerPlayerIndex();
    blockInstanceID = b->GetInstanceID();
}

bool GemMatch::GemInfo::AppliesTo(int s) const {
    if (!gemModifierData) {
        return true;
    }
    // Modifier data is consulted only for sides 0 and 1; any other number, including a negative
    // one, is refused.
    if (s != 0 && s != 1) {
        return false;
    }
    return gemModifierData->AffectsPlayer(s, ownerPlayerIndex);
}

int GemMatch::GemInfo::GetMultiplier() const {
    if (!gemModifierData) {
        return multiplier;
    }
    // The block's own current player is preferred, and the board's side is used once the block is
    // gone. A modifier that does not affect that side reduces the gem to a plain one: a multiplier
    // of 3 then counts as 1.
    const int side = block ? block->CurrentPlayerIndex() : PZGameBoard::CurrentSide();
    return AppliesTo(side) ? multiplier : 1;
}

void GemMatch::Add(PZGameGridCell* cell) {
    if (!cell) {
        return;
    }
    // Both lists grow together, and a null cell adds to neither. The same cell added twice gets
    // two entries, and the index searches return the first.
    matches.push_back(cell);
    gems.emplace_back(cell->block.Get());
}

// The null test matters because the search compares raw pointers and could otherwise find an entry
// whose cell has been destroyed.
bool GemMatch::Contains(const PZGameGridCell* cell) const { return cell && GetMatchIndex(cell) >= 0; }

int GemMatch::GetMatchIndex(const PZGameGridCell* cell) const {
    for (std::size_t i = 0; i < matches.size(); ++i) {
        if (matches[i].Get() == cell) {
            return int(i);
        }
    }
    return -1;
}

// Looks at what the cells hold now, not at the snapshot, so a block that has left its cell is not
// found by this search.
int GemMatch::GetMatchIndex(const PZGameBlock* block) const {
    for (std::size_t i = 0; i < matches.size(); ++i) {
        if (matches[i] && matches[i]->block.Get() == block) {
            return int(i);
        }
    }
    return -1;
}

GemType GemMatch::GetGemType() const {
    for (const auto& cell : matches) {
        // Rainbow is passed over so that the match takes its colour from an ordinary gem; a match
        // with nothing but Rainbow gives None.
        if (cell && cell->block && cell->block->gemType != GemType::Rainbow) {
            return cell->block->gemType;
        }
    }
    return GemType::None;
}

GemType GemMatch::GetGemType(int matchIndex) const {
    return matchIndex >= 0 && matchIndex < int(gems.size()) ? gems[std::size_t(matchIndex)].gemType : GemType::None;
}

int GemMatch::GetMultiplier(int matchIndex) const {
    // An index out of range gives 0, so it adds nothing to a sum, whereas a valid gem whose
    // modifier does not apply gives 1.
    return matchIndex >= 0 && matchIndex < int(gems.size()) ? gems[std::size_t(matchIndex)].GetMultiplier() : 0;
}

GemModifier GemMatch::GetGemModifier(int matchIndex, int targetPlayerIndex) const {
    if (matchIndex < 0 || matchIndex >= int(gems.size())) {
        return GemModifier::None;
    }
    const GemInfo& gem = gems[std::size_t(matchIndex)];
    // A modifier that does not affect the target player is reported as None, and the two parameter
    // getters likewise return an empty value, so callers must test before casting.
    return gem.AppliesTo(targetPlayerIndex) ? gem.gemModifier : GemModifier::None;
}

std::any GemMatch::GetGemModifierParam1(int matchIndex, int targetPlayerIndex) const {
    if (matchIndex < 0 || matchIndex >= int(gems.size())) {
        return {};
    }
    const GemInfo& gem = gems[std::size_t(matchIndex)];
    return gem.AppliesTo(targetPlayerIndex) ? gem.gemModifierParam1 : std::any();
}

std::any GemMatch::GetGemModifierParam2(int matchIndex, int targetPlayerIndex) const {
    if (matchIndex < 0 || matchIndex >= int(gems.size())) {
        return {};
    }
    const GemInfo& gem = gems[std::size_t(matchIndex)];
    return gem.AppliesTo(targetPlayerIndex) ? gem.gemModifierParam2 : std::any();
}

int GemMatch::GetBlockInstanceID(int matchIndex) const {
    return matchIndex >= 0 && matchIndex < int(gems.size()) ? gems[std::size_t(matchIndex)].blockInstanceID : 0;
}

// Adds multipliers rather than entries: two fitting gems with multipliers 1 and 3 give 4. None for
// the colour or the modifier means no filter on it.
int GemMatch::GetGemCount(GemType gemType, GemModifier gemModifier, int ownerPlayerIndex) const {
    int count = 0;
    for (const GemInfo& gem : gems) {
        if (gemType != GemType::None &&
            !PZGameBlock::DoBlockColorsMatch(gem.gemType, gemType, PZGameBlock::BlockColorMatchType::MatchAny)) {
            continue;
        }
        if (gemModifier != GemModifier::None) {
            if (gem.gemModifier != gemModifier) {
                continue;
            }
            // Owners are compared only when a modifier was asked for and both numbers are known; a
            // negative owner on either side passes. ContainsGemModifier is stricter and refuses a
            // gem with a negative owner when a player is given.
            if (ownerPlayerIndex >= 0 && gem.ownerPlayerIndex >= 0 && ownerPlayerIndex != gem.ownerPlayerIndex) {
                continue;
            }
        }
        count += gem.GetMultiplier();
    }
    return count;
}

bool GemMatch::ContainsGemType(GemType gemType) const {
    return std::any_of(gems.begin(), gems.end(), [&](const GemInfo& g) { return g.gemType == gemType; });
}

bool GemMatch::MatchesGemType(GemType gemType) const {
    return std::any_of(gems.begin(), gems.end(), [&](const GemInfo& g) {
        return g.gemType == gemType &&
               PZGameBlock::DoBlockColorsMatch(g.gemType, gemType, PZGameBlock::BlockColorMatchType::MatchAny);
    });
}

bool GemMatch::ContainsGemModifier(GemModifier gemModifier, int ownerPlayerIndex) const {
    return std::any_of(gems.begin(), gems.end(), [&](const GemInfo& g) {
        return g.gemModifier == gemModifier && (ownerPlayerIndex < 0 || g.ownerPlayerIndex == ownerPlayerIndex);
    });
}

std::vector<int> GemMatch::GetGemIndices(GemType gemType) const {
    std::vector<int> indices;
    // Bounded by both lists, so a returned index can be used with either.
    for (std::size_t i = 0; i < gems.size() && i < matches.size(); ++i) {
        if (PZGameBlock::DoBlockColorsMatch(gems[i].gemType, gemType, PZGameBlock::BlockColorMatchType::MatchAny)) {
            indices.push_back(int(i));
        }
    }
    return indices;
}

// A Loot gem passes at once. A gem that merely matches Loot passes only if the match holds a type
// other than Rainbow that matches it too, so Rainbow beside Loot can count, but Rainbow alone
// cannot.
bool GemMatch::MatchesLoot(int index) const {
    const GemType type = GetGemType(index);
    if (type == GemType::Loot) {
        return true;
    }
    const auto matchesLoot = [](GemType t) {
        return PZGameBlock::DoBlockColorsMatch(t, GemType::Loot, PZGameBlock::BlockColorMatchType::MatchAny);
    };
    if (!matchesLoot(type)) {
        return false;
    }
    for (GemType other : GetUniqueGemTypes()) {
        if (other != GemType::Rainbow && matchesLoot(other)) {
            return true;
        }
    }
    return false;
}

int GemMatch::CalculateDamage(int player, int matchCount) const {
    if (player < 0) {
        player = PZGameBoard::CurrentSide();
    }
    const std::vector<GemType> types = GetUniqueGemTypes();
    // A negative matchCount takes the whole match, and a larger one is cut to its size: with 5
    // cells, 3 takes the first three and 9 takes all five. The colour list above still covers the
    // whole match.
    const std::size_t count = matchCount < 0 ? matches.size() : std::min(matches.size(), std::size_t(matchCount));
    int damage = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Cells that have lost their block since the match was made add no damage.
        if (matches[i] && matches[i]->block) {
            damage += matches[i]->block->CalculateDamage(player, types);
        }
    }
    return damage;
}

// The distance stays squared, which is enough for comparing: 2 rows and 1 column apart give 5.
// Missing input gives 0, the same as a block measured against its own cell.
float GemMatch::CalcDistSqr(const PZGameBlock* block, const PZGameGridCell* cell) {
    if (!block || !block->gridCell || !cell) {
        return 0;
    }
    const float dr = float(cell->gridRow - block->gridCell->gridRow);
    const float dc = float(cell->gridColumn - block->gridCell->gridColumn);
    return dr * dr + dc * dc;
}

bool GemMatch::DoesGemColorMatchSubmissionGem(GemType gemType, const PZGameBlock* block) {
    return block && PZGameBlock::DoBlockColorsMatch(block->gemType, gemType, PZGameBlock::BlockColorMatchType::MatchAny);
}

bool GemMatch::DoesGemColorMatchSubmissionGems(GemType gemType, const std::vector<PZGameBlock*>& blocks) {
    return std::any_of(blocks.begin(), blocks.end(),
                       [&](const PZGameBlock* b) { return DoesGemColorMatchSubmissionGem(gemType, b); });
}

bool GemMatch::IsInGemMatch(const PZGameGridCell* cell) const { return cell && IsInGemMatch(cell->block.Get()); }

// Searches destroyedGems, not matches, so a cell that was added to the match is not found until
// its block is in that list.
bool GemMatch::IsInGemMatch(const PZGameBlock* block) const {
    return block && std::any_of(destroyedGems.begin(), destroyedGems.end(),
                                [&](const Engine::Ref<PZGameBlock>& b) { return b.Get() == block; });
}

bool GemMatch::IsInGemMatch(const std::vector<GemInfo>& list) const {
    return std::any_of(list.begin(), list.end(), [&](const GemInfo& g) { return IsInGemMatch(g); });
}

bool GemMatch::IsInGemMatch(const PZGameGridCell* cell, const std::vector<GemMatch*>& matchList) {
    return std::any_of(matchList.begin(), matchList.end(), [&](const GemMatch* m) { return m && m->IsInGemMatch(cell); });
}

bool GemMatch::IsInGemMatch(const PZGameGridCell* cell, const std::vector<std::vector<GemMatch*>>& matchLists) {
    return std::any_of(matchLists.begin(), matchLists.end(),
                       [&](const std::vector<GemMatch*>& list) { return IsInGemMatch(cell, list); });
}

// Types keep the order of their first appearance, and the default type of an empty entry is
// included.
std::vector<GemType> GemMatch::GetUniqueGemTypes() const {
    std::vector<GemType> types;
    for (const GemInfo& gem : gems) {
        if (std::find(types.begin(), types.end(), gem.gemType) == types.end()) {
            types.push_back(gem.gemType);
        }
    }
    return types;
}

// The block is stored beside the cell because the cell may hold another one later. Only slots 0
// and 1 exist, other indices are ignored, and a null cell clears both records of its slot.
void GemMatch::SetSwappedGridCell(int index, PZGameGridCell* cell) {
    if (index < 0 || index >= 2) {
        return;
    }
    swappedGridCells[std::size_t(index)] = cell;
    swappedGems[std::size_t(index)] = cell ? cell->block.Get() : nullptr;
}

Engine::Routine GemMatch::DropBlocks(bool sliced) {
    PZGameBoard* board = PZGameBoard::Instance();
    if (!board) {
        co_return;
    }
    for (int c = 0; c < board->gridWidth; ++c) {
        // Rows are taken from the highest index down, so a cell vacated by one block is already
        // empty when the blocks at lower indices in that column are tried.
        for (int r = board->gridHeight - 1; r >= 0; --r) {
            PZGameGridCell* cell = board->GetGridCell(c, r);
            PZGameBlock* block = cell ? cell->block.Get() : nullptr;
            if (block) {
                int col = c, row = r, nextCol = 0, nextRow = 0;
                bool found = false;
                // Follows the fall one step at a time without touching the board, passing the
                // block's size so that large blocks need room for their whole area. A block that
                // falls from row 1 through row 2 to row 3 is placed once, in row 3.
                while (board->GetEmptyGridCellBelow(0, block, block->gridWidth, block->gridHeight, col, row, nextCol,
                                                    nextRow, false)) {
                    col = nextCol;
                    row = nextRow;
                    found = true;
                }
                // A block with nowhere to fall is not placed again.
                if (found) {
                    board->PlaceBlockInGridCell(block, board->GetGridCell(col, row), true, false);
                }
            }
            // Asked after each cell, so sliced work can pause between blocks but not in the middle
            // of a fall.
            if (PZGameBoard::ShouldYield(sliced)) {
                co_await Engine::NextFrame{};
            }
        }
    }
}

} // namespace GXProto
