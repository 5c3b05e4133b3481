/*
 * Fills the record of a match with cells and snapshots of their gems, and answers the questions
 * the search, the driver and the computer's scoring ask of it. The two lists run side by side:
 * entry i of gems describes the gem that cell i held when it joined, so whatever adds to one must
 * add to the other. Type, multiplier and modifier queries read the snapshot, while damage, match
 * index and notch count look at the gem now in the cell. The membership tests read destroyedGems,
 * which the priority scoring fills. The drop routines at the end work on the board's links and
 * touch no record.
 */
#include "classic/board/driver/GemMatch.h"
#include "classic/board/driver/GemMatchRefill.h"

#include <algorithm>

#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/PlayerState.h"
#include "classic/board/GemModifierDataManager.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/grid/PZGameBoard.h"
#include "core/OrvCoroutineManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/util/Enum.h"

namespace {
// Outside a battle the side is 0, so multipliers are then judged as if side 0 were to move.
int CurrentSide() {
    const BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    const IBattleGame* game = registry ? registry->BattleGame() : nullptr;
    return game ? game->CurrentTeam().Index() : 0;
}
// Gem types are compared as bit sets, where one common bit is enough: 6 and 4 share, 6 and 1 do
// not. A value of zero shares with nothing, not even with itself.
bool Shares(GemType a, GemType b) { return (int(a) & int(b)) != 0; }

// ref = object, without the temporary handle (records are made by the thousand in a search);
// while an object tree is being copied the assignment is made as it stands, to be redirected.
template <class T>
void SetRef(Engine::Ref<T>& ref, T* object) {
    if (Engine::CloneContext::Current()) {
        ref = object;
    } else {
        ref.Reset(object);
    }
}
} // namespace

// Goes through the same code as a refilled entry, so that both ways of making a snapshot set the
// same fields.
GemMatch::GemInfo::GemInfo(const PZGameBlock* b) { GemMatchRefill::Snapshot(*this, b); }

// Both branches write every field, because Cells hands in entries that may still describe an
// earlier gem. A field added to GemInfo needs a line in each branch.
void GemMatchRefill::Snapshot(GemMatch::GemInfo& info, const PZGameBlock* b) {
    if (!b) {
        // An empty cell has multiplier 0 and no modifier row, so GetMultiplier returns 0 and the
        // cell adds nothing to a gem count.
        info.multiplier = 0;
        info.gemType = GemType::None;
        info.ownerPlayerIndex = -1;
        SetRef<PZGameBlock>(info.block, nullptr);
        info.blockInstanceID = 0;
        info.gemModifier = GemModifier::None;
        info.gemModifierParam1.reset();
        info.gemModifierParam2.reset();
        info.gemModifierAbilityState = nullptr;
        info.gemModifierData = nullptr;
        return;
    }
    info.multiplier = b->GetMultiplier();
    info.gemType = b->gemType;
    info.gemModifier = b->gemModifier();
    // The modifier's own row by its name, also for a gem the row does not list (a modifier set
    // without the gem check), so that the row's side rules still hold for the snapshot.
    info.gemModifierData = info.gemModifier == GemModifier::None || !GemModifierDataManager::HasInstance()
                               ? nullptr
                               : GemModifierDataManager::Instance().GetData(Engine::EnumToString(info.gemModifier), true);
    // Only a gem's own parameters are copied; an empty one empties the snapshot's.
    if (b->gemModifierParam1.has_value()) {
        info.gemModifierParam1 = b->gemModifierParam1;
    } else {
        info.gemModifierParam1.reset();
    }
    if (b->gemModifierParam2.has_value()) {
        info.gemModifierParam2 = b->gemModifierParam2;
    } else {
        info.gemModifierParam2.reset();
    }
    info.gemModifierAbilityState = b->gemModifierAbilityState;
    SetRef(info.block, const_cast<PZGameBlock*>(b));
    info.ownerPlayerIndex = b->ownerPlayerIndex();
    // The id is a plain number, so it still tells which gem this was once the weak handle reads as
    // missing.
    info.blockInstanceID = b->gameObject()->GetInstanceID();
}

// Replaces the cells and snapshots in place, so a record can be used again without building its
// lists anew. The count must not be negative and each cell must exist, since its block is read
// directly; a cell without a gem is fine. The swapped pair, the counters and destroyedGems stay as
// they were.
void GemMatchRefill::Cells(GemMatch& match, PZGameGridCell* const* cells, int count) {
    match.matches.resize(std::size_t(count));
    match.gems.resize(std::size_t(count), GemMatch::GemInfo(nullptr));
    for (int i = 0; i < count; ++i) {
        SetRef(match.matches[std::size_t(i)], cells[i]);
        Snapshot(match.gems[std::size_t(i)], cells[i]->block.Get());
    }
}

// The answer follows the side to move at the time of the call, not at the time of the snapshot. A
// gem stored with multiplier 3 counts 3 while its modifier row affects the current side and 1
// while it does not.
int GemMatch::GemInfo::GetMultiplier() const {
    if (!gemModifierData) {
        return multiplier;
    }
    return gemModifierData->AffectsPlayer(CurrentSide(), ownerPlayerIndex) ? multiplier : 1;
}

// A null cell is ignored, but a cell without a gem joins with an empty snapshot, which keeps the
// indices of both lists aligned. Duplicates are not looked for: a cell added twice has two entries
// and counts twice.
void GemMatch::Add(PZGameGridCell* gc) {
    if (!gc) {
        return;
    }
    matches.emplace_back(gc);
    gems.emplace_back(gc->block.Get());
}

bool GemMatch::Contains(const PZGameGridCell* gc) const {
    // Null is refused first, since a handle whose cell is gone also reads as null and would
    // compare equal.
    return gc && std::any_of(matches.begin(), matches.end(), [gc](const auto& m) { return m.Get() == gc; });
}

void GemMatch::SetSwappedGridCell(int index, PZGameGridCell* gc) {
    if (index < 0 || index >= 2) {
        return;
    }
    SetRef(swappedGridCells[std::size_t(index)], gc);
    // The gem is noted as it is now; a later change of the cell's block does not alter it. A null
    // cell clears both handles.
    SetRef(swappedGems[std::size_t(index)], gc ? gc->block.Get() : nullptr);
}

GemType GemMatch::GetGemType(int matchIndex) const {
    return matchIndex >= 0 && matchIndex < int(gems.size()) ? gems[std::size_t(matchIndex)].gemType : GemType::None;
}

int GemMatch::GetMultiplier(int matchIndex) const {
    return matchIndex >= 0 && matchIndex < int(gems.size()) ? gems[std::size_t(matchIndex)].GetMultiplier() : 0;
}

GemModifier GemMatch::GetGemModifier(int matchIndex, int targetPlayerIndex) const {
    if (matchIndex < 0 || matchIndex >= int(gems.size())) {
        return GemModifier::None;
    }
    const GemInfo& g = gems[std::size_t(matchIndex)];
    // The side rule hides the modifier from a side it does not affect. Without a row there is no
    // rule to ask, and the modifier is returned for any target.
    if (g.gemModifierData && !g.gemModifierData->AffectsPlayer(targetPlayerIndex, g.ownerPlayerIndex)) {
        return GemModifier::None;
    }
    return g.gemModifier;
}

std::any GemMatch::GetGemModifierParam1(int matchIndex, int targetPlayerIndex) const {
    // None can mean a bad index, a side the modifier does not affect, or a gem without a modifier.
    // The second half lets only a valid index without a row go on, so the element access below is
    // always in range.
    if (GetGemModifier(matchIndex, targetPlayerIndex) == GemModifier::None &&
        (matchIndex < 0 || matchIndex >= int(gems.size()) || gems[std::size_t(matchIndex)].gemModifierData)) {
        return {};
    }
    return gems[std::size_t(matchIndex)].gemModifierParam1;
}

std::any GemMatch::GetGemModifierParam2(int matchIndex, int targetPlayerIndex) const {
    if (GetGemModifier(matchIndex, targetPlayerIndex) == GemModifier::None &&
        (matchIndex < 0 || matchIndex >= int(gems.size()) || gems[std::size_t(matchIndex)].gemModifierData)) {
        return {};
    }
    return gems[std::size_t(matchIndex)].gemModifierParam2;
}

// Uses the same test as the two parameters. The pointer is the one the gem carried when the
// snapshot was taken; the record does not own it.
AbilityState* GemMatch::GetGemModifierAbilityState(int matchIndex, int targetPlayerIndex) const {
    if (GetGemModifier(matchIndex, targetPlayerIndex) == GemModifier::None &&
        (matchIndex < 0 || matchIndex >= int(gems.size()) || gems[std::size_t(matchIndex)].gemModifierData)) {
        return nullptr;
    }
    return gems[std::size_t(matchIndex)].gemModifierAbilityState;
}

int GemMatch::GetBlockInstanceID(int matchIndex) const {
    return matchIndex >= 0 && matchIndex < int(gems.size()) ? gems[std::size_t(matchIndex)].blockInstanceID : 0;
}

bool GemMatch::MatchesLoot(int index) const {
    const GemType t = GetGemType(index);
    if (t == GemType::Loot) {
        return true;
    }
    if (!Shares(t, GemType::Loot)) {
        return false;
    }
    // The list includes the gem's own type, so a gem other than Rainbow that shares a bit with
    // Loot finds itself and passes. Only a Rainbow depends on the other gems of the record.
    for (GemType other : GetUniqueGemTypes()) {
        if (other != GemType::Rainbow && Shares(other, GemType::Loot)) {
            return true;
        }
    }
    return false;
}

int GemMatch::GetMatchIndex(const PZGameBlock* block) const {
    for (std::size_t i = 0; i < matches.size(); ++i) {
        const PZGameGridCell* cell = matches[i].Get();
        // Compares with the gem now in the cell, so the answer follows a swap or a drop. The
        // ability scoring relies on -1 for a gem outside the match, such as one reached by a row:
        // its fill is then 0.
        if (cell && cell->block.Get() == block) {
            return int(i);
        }
    }
    return -1;
}

// Adds multipliers, not entries: gems worth 1, 1 and 3 count as 5. None as type or modifier
// switches that filter off.
int GemMatch::GetGemCount(GemType gemType, GemModifier gemModifier, int ownerPlayerIndex) const {
    int count = 0;
    for (const GemInfo& g : gems) {
        if (gemType != GemType::None && !Shares(g.gemType, gemType)) {
            continue;
        }
        // The owner is looked at only together with a modifier, and a gem without an owner (-1)
        // passes for either side.
        if (gemModifier != GemModifier::None &&
            (g.gemModifier != gemModifier ||
             (ownerPlayerIndex >= 0 && g.ownerPlayerIndex >= 0 && g.ownerPlayerIndex != ownerPlayerIndex))) {
            continue;
        }
        count += g.GetMultiplier();
    }
    return count;
}

bool GemMatch::MatchesGemType(GemType gemType) const {
    // Differs from ContainsGemType only for a type whose value is zero, which never matches here.
    return std::any_of(gems.begin(), gems.end(), [gemType](const GemInfo& g) { return g.gemType == gemType && Shares(g.gemType, gemType); });
}

bool GemMatch::ContainsGemType(GemType gemType) const {
    return std::any_of(gems.begin(), gems.end(), [gemType](const GemInfo& g) { return g.gemType == gemType; });
}

bool GemMatch::ContainsGemModifier(GemModifier gemModifier, int ownerPlayerIndex) const {
    return std::any_of(gems.begin(), gems.end(), [&](const GemInfo& g) {
        // Stricter than GetGemCount: when an owner is asked for, a gem with owner -1 does not
        // match.
        return g.gemModifier == gemModifier && (ownerPlayerIndex < 0 || g.ownerPlayerIndex == ownerPlayerIndex);
    });
}

// Types are compared as whole values and kept in order of first appearance: 1, 2, 1, 3 gives 1, 2,
// 3, although 3 shares bits with both others.
std::vector<GemType> GemMatch::GetUniqueGemTypes() const {
    std::vector<GemType> out;
    for (const GemInfo& g : gems) {
        if (std::find(out.begin(), out.end(), g.gemType) == out.end()) {
            out.push_back(g.gemType);
        }
    }
    return out;
}

std::vector<int> GemMatch::GetGemIndices(GemType gemType) const {
    std::vector<int> out;
    for (std::size_t i = 0; i < matches.size() && i < gems.size(); ++i) {
        // One shared bit is enough, so a gem of mixed type is listed under each type it overlaps.
        if (Shares(gems[i].gemType, gemType)) {
            out.push_back(int(i));
        }
    }
    return out;
}

int GemMatch::CalculateDamage(const PlayerState* player, int matchCount) const {
    int damage = 0;
    // The limit applies to the index, so an empty cell uses up a place: with matchCount 3 and cell
    // 1 empty, cells 0 and 2 deal the damage.
    for (int i = 0; i < int(matches.size()) && (matchCount < 0 || i < matchCount); ++i) {
        const PZGameGridCell* cell = matches[std::size_t(i)].Get();
        if (cell && cell->block) {
            damage += PZGameBlock::CalculateDamage(player, *this, i, nullptr, nullptr);
        }
    }
    return damage;
}

int GemMatch::CalcAbilityFillAmount(int matchIndex, GemType matchGemType) const {
    if (matchIndex < 0 || matchIndex >= int(gems.size())) {
        return 0;
    }
    // A silenced gem, or one broken by an ability that makes no meter, charges nothing (and draws
    // no bonus).
    if (!PZGameBlock::CanChargeAbility(GetGemModifier(matchIndex, CurrentSide()))) {
        return 0;
    }
    int fill = GetMultiplier(matchIndex);
    // One draw per gem, also while the bonus chance is 0.
    if (PZGameBoard::RuleStream().Range(0.0f, 99.99999f) < CalculateEnergyBonusChance(matchGemType)) {
        fill += 1;
    }
    return fill;
}

int GemMatch::CalcAbilityFillAmount(GemType matchGemType) const {
    int fill = 0;
    for (int i : GetGemIndices(matchGemType)) {
        // A cell that no longer exists is passed over and takes no draw.
        if (matches[std::size_t(i)]) {
            fill += CalcAbilityFillAmount(i, matchGemType);
        }
    }
    return fill;
}

float GemMatch::CalcTotalAbilityFillAmount(const PlayerState& playerState) const {
    float total = 0;
    for (GemType type : GetUniqueGemTypes()) {
        if (type == GemType::Rainbow) {
            continue;
        }
        for (const std::unique_ptr<AbilityState>& ability : playerState.AbilitySet) {
            if (!ability || !ability->IsFilledBy(type)) {
                continue;
            }
            // An ability takes no more than it still needs: with 2 left to fill, a colour worth 5
            // adds 2. The fill is worked out again for each ability, with its own draws.
            total += std::min(ability->CalcRemainingFillAmount(), float(CalcAbilityFillAmount(type)));
        }
    }
    return total;
}

int GemMatch::CalcPinMeterNotchMovementCount(int) const {
    int count = 0;
    for (const Engine::Ref<PZGameGridCell>& cell : matches) {
        if (const PZGameGridCell* c = cell.Get(); c && c->block) {
            // Takes the multiplier of the gem now in the cell, without the side rule that
            // GemInfo::GetMultiplier applies.
            count += c->block->GetMultiplier();
        }
    }
    return count;
}

bool GemMatch::IsInGemMatch(const PZGameBlock* block) const {
    // The list is empty until a scoring has run. Null is refused because a destroyed gem's handle
    // reads as null too.
    return block && std::any_of(destroyedGems.begin(), destroyedGems.end(), [block](const auto& b) { return b.Get() == block; });
}

// Asks about the gem now in the cell, so the answer for a cell can change when blocks move.
bool GemMatch::IsInGemMatch(const PZGameGridCell* gc) const { return gc && gc->block && IsInGemMatch(gc->block.Get()); }

bool GemMatch::IsInGemMatch(const GemInfo* info) const { return info && IsInGemMatch(info->block.Get()); }

bool GemMatch::IsInGemMatch(const std::vector<GemInfo>& infos) const {
    // One gem taken in is enough; an empty list gives false.
    return std::any_of(infos.begin(), infos.end(), [this](const GemInfo& info) { return IsInGemMatch(&info); });
}

bool GemMatch::IsInGemMatch(const PZGameGridCell* gc, const std::vector<GemMatch*>& records) {
    return gc && std::any_of(records.begin(), records.end(), [gc](const GemMatch* r) { return r && r->IsInGemMatch(gc); });
}

bool GemMatch::IsInGemMatch(const PZGameGridCell* gc, const std::vector<std::vector<GemMatch*>>& lists) {
    return gc && std::any_of(lists.begin(), lists.end(), [gc](const auto& records) { return IsInGemMatch(gc, records); });
}

Engine::Behaviour* GemMatch::CoroutineRunner() {
    return BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
}

namespace {
// Moves one block as far down as the empty cells below it allow.
void DropBlockAt(PZGameBoard& board, int col, int row) {
    PZGameGridCell* cell = board.GetGridCell(col, row);
    PZGameBlock* block = cell ? cell->block.Get() : nullptr;
    if (!block) {
        return;
    }
    int atRow = row;
    int atCol = col;
    int nextRow = 0;
    int nextCol = 0;
    PZGameGridCell* destination = nullptr;
    // Each step looks on from the cell found last, while the block itself stays linked to its
    // starting cell until the lowest place is known.
    while (board.GetEmptyGridCellBelow(0, block, atRow, atCol, nextRow, nextCol)) {
        destination = board.GetGridCell(nextCol, nextRow);
        atRow = nextRow;
        atCol = nextCol;
    }
    // No destination means the block already rests, and its links are left alone. Otherwise the
    // old cell is emptied and both ends of the new link are set, since other code follows it from
    // either side.
    if (destination) {
        cell->block = nullptr;
        destination->block = block;
        block->gridCell = destination;
    }
}
} // namespace

Engine::Routine GemMatch::DropBlocks(bool runAsCoroutine) {
    PZGameBoard* board = PZGameBoard::Instance();
    if (!board) {
        co_return;
    }
    for (int col = 0; col < board->gridWidth; ++col) {
        // Rows run from the last to the first so that a gem settles before those above it look for
        // a place. With gems in rows 2 and 3 above empty rows 4 and 5, the one in 3 goes to 5 and
        // then the one in 2 to 4.
        for (int row = board->gridHeight - 1; row >= 0; --row) {
            // The wait falls between two blocks, never within a move, so the links agree in every
            // frame although the board may be only partly dropped.
            if (runAsCoroutine && OrvCore::OrvCoroutineManager::Instance()->ShouldYield()) {
                co_await Engine::NextFrame{};
            }
            DropBlockAt(*board, col, row);
        }
    }
}

// Serves callers that are not routines and cannot wait. It must keep the same order as DropBlocks,
// so that a scoring done at once and one spread over frames see the same board.
void GemMatch::DropBlocksNow() {
    if (PZGameBoard* board = PZGameBoard::Instance()) {
        for (int col = 0; col < board->gridWidth; ++col) {
            for (int row = board->gridHeight - 1; row >= 0; --row) {
                DropBlockAt(*board, col, row);
            }
        }
    }
}
