/*
 * Chooses what a column's spawner puts out next and answers questions about the templates it can
 * drop. ApplyLevel fills the spawner from the level's entry for its column; while the level gives
 * no entries, a lazily built list of built-in colours stands in. GetNextSpawn then either steps
 * through the list by a running index, or has the limits narrow it, drops what cannot land, and
 * draws by weight from the board's rule stream. In both cases the chosen colour may still be
 * swapped for an item drop at the end.
 */
#include "collapse/board/tables/PZGameBlockSpawner.h"

#include <algorithm>

#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/LevelFile.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/levelgame/GXGame.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"

namespace GXProto {

GemType PZGameBlockSpawner::SpawnInfo::GetGemType() const {
    return blockPrefab ? blockPrefab->gemType : GemType::None;
}

ObstacleType PZGameBlockSpawner::SpawnInfo::GetObstacleType() const {
    return PZGameBoard::ObstacleTypeOf(blockPrefab.Get());
}

PZGameBlock* PZGameBlockSpawner::FindBlockPrefabByGemType(GemType gt) {
    Engine::GameObject* object = Engine::Resources::Load("Prefabs_GX/Battle/Blocks/Block_" + Engine::EnumToString(gt));
    return object ? object->GetComponent<PZGameBlock>() : nullptr;
}

void PZGameBlockSpawner::ApplyLevel(const LevelFile& level) {
    // A column outside the level's spawner list leaves the spawner as it was.
    if (column < 0 || column >= int(level.spawners.size())) {
        return;
    }
    const LevelFile::Spawner& keys = level.spawners[std::size_t(column)];
    spawningEnabled = keys.spawningEnabled;
    spawnOrder = keys.spawnOrder;
    disableItemDrops = keys.disableItemDrops;
    // Without a list in the level the three settings above still apply, and any list set earlier
    // stays.
    if (!keys.spawnList) {
        return;
    }
    // A fresh list replaces an earlier one, so applying a level again does not pile up entries.
    spawnList.emplace();
    for (const LevelFile::SpawnEntry& entry : *keys.spawnList) {
        SpawnInfo info;
        if (entry.spawnBlockPrefab && !entry.spawnBlockPrefab->empty()) {
            info.blockPrefabPath = *entry.spawnBlockPrefab;
            // An entry whose template does not load still joins the list with its path kept, so
            // the positions of the others do not shift. LimitedList leaves it out of a random
            // draw.
            if (Engine::GameObject* object = Engine::Resources::Load(*entry.spawnBlockPrefab)) {
                info.blockPrefab = object->GetComponent<PZGameBlock>();
            }
        }
        info.weight = entry.spawnWeight;
        info.spawnParams = entry.spawnParams;
        info.disableSpawnDuringInitialFill = entry.disableSpawnDuringInitialFill;
        info.minSpawnRow = entry.minSpawnRow;
        info.maxSpawnRow = entry.maxSpawnRow;
        spawnList->push_back(std::move(info));
    }
}

bool PZGameBlockSpawner::ValidateSpawnInfo(int col, int row, const SpawnInfo& info, bool) const {
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!board || !info.blockPrefab) {
        return false;
    }
    const int w = info.blockPrefab->gridWidth;
    const int h = info.blockPrefab->gridHeight;
    // From the spawner row just above the first shown row: with hidden rows a start above row 0
    // would never reach a shown cell.
    int landingCol = 0, landingRow = 0;
    if (!board->GetFurthestEmptyGridCellBelow(0, nullptr, w, h, col, board->topRow - 1, landingCol, landingRow, false)) {
        return false;
    }
    // The template covers h rows, so it may land up to h - 1 rows above the asked one. With h = 2
    // and row 5, landing at row 4 passes (1 is not above 1) and landing at row 3 fails (2 is).
    if (row - landingRow > h - 1) {
        return false;
    }
    // Some pieces only come once the level is under way, never in its first fill.
    if (info.disableSpawnDuringInitialFill && PZGame::HasInstance() &&
        PZGame::Instance()->GetPuzzleState() == PZGame::PuzzleState::FillingBoard) {
        return false;
    }
    // Level rows count from 1 and board rows from 0, hence the - 1: a minSpawnRow of 3 lets the
    // template land at row 2 or below. Values under 1 set no limit, and the same holds for
    // maxSpawnRow.
    if (info.minSpawnRow >= 1 && landingRow < info.minSpawnRow - 1) {
        return false;
    }
    if (info.maxSpawnRow >= 1 && landingRow > info.maxSpawnRow - 1) {
        return false;
    }
    return true;
}

void PZGameBlockSpawner::ValidateNewSpawnList(int col, int row, std::vector<SpawnInfo>& list,
                                              bool checkPreinstantiatedBlock) const {
    // Walks backwards because an erase shifts only the entries behind it, which were already
    // tested.
    for (std::size_t i = list.size(); i-- > 0;) {
        if (!ValidateSpawnInfo(col, row, list[i], checkPreinstantiatedBlock)) {
            list.erase(list.begin() + std::ptrdiff_t(i));
        }
    }
}

void PZGameBlockSpawner::BuildDefaultSpawns() const {
    // Built once and then kept, even when empty: a later change to defaultSpawnGemIDs has no
    // effect on a list that exists. Entries keep the default weight 1, so before limits and raised
    // rates each has the same chance.
    if (defaultSpawns) {
        return;
    }
    defaultSpawns.emplace();
    for (GemType gt : defaultSpawnGemIDs) {
        SpawnInfo info;
        info.blockPrefab = FindBlockPrefabByGemType(gt);
        defaultSpawns->push_back(std::move(info));
    }
}

std::optional<PZGameBlockSpawner::SpawnInfo> PZGameBlockSpawner::GetNextSpawn(int col, int row,
                                                                              bool checkPreinstantiatedBlock) {
    // Must come first, since defaultSpawns is dereferenced below whenever the level's list is
    // missing or empty.
    BuildDefaultSpawns();
    const bool own = spawnList && !spawnList->empty();
    const std::vector<SpawnInfo>& stored = own ? *spawnList : *defaultSpawns;
    if (spawnOrder == SpawnOrderType::Sequential) {
        // The index starts at -1, so the first call gives entry 0. Sequential order looks at
        // neither weights, limits nor the landing test.
        ++currIndex;
        if (stored.empty()) {
            return std::nullopt;
        }
        // Goal pieces join the cycle after the stored entries: 3 entries and 2 pieces give indices
        // 0 to 4, then 0 again. The list is rebuilt on each call and may have shrunk, so the index
        // is checked against its present size.
        const std::vector<SpawnInfo> entries = AddCurrentGoalSpawns(stored);
        if (currIndex < 0 || currIndex >= int(entries.size())) {
            currIndex = 0;
        }
        return CheckForItemDrop(entries[std::size_t(currIndex)]);
    }
    // Limits come before the landing test. If they narrow the list to required kinds and none of
    // those can land, nothing spawns.
    std::vector<SpawnInfo> list = LimitedList(stored, own);
    ValidateNewSpawnList(col, row, list, checkPreinstantiatedBlock);
    int total = 0;
    for (const SpawnInfo& info : list) {
        // Must count weights just as PickByWeight does, or a draw could run past the last entry.
        total += info.weight > 0 ? info.weight : 0;
    }
    PZGameBoard* board = PZGameBoard::Instance();
    // Returns before the draw, so a call with nothing to choose takes no number from the rule
    // stream.
    if (list.empty() || total <= 0 || !board) {
        return std::nullopt;
    }
    const int picked = PickByWeight(list, board->RuleStream().Next(0, total));
    if (picked < 0) {
        return std::nullopt;
    }
    return CheckForItemDrop(list[std::size_t(picked)]);
}

int PZGameBlockSpawner::PickByWeight(const std::vector<SpawnInfo>& list, int r) {
    int sum = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        sum += list[i].weight > 0 ? list[i].weight : 0;
        // With weights 2, 0 and 3, draws 0 and 1 give index 0 and draws 2 to 4 give index 2. An
        // entry of weight 0 never lifts the sum, so it is never picked.
        if (r < sum) {
            return int(i);
        }
    }
    return -1;
}

std::optional<PZGameBlockSpawner::SpawnInfo> PZGameBlockSpawner::CheckForItemDrop(std::optional<SpawnInfo> spawnInfo) const {
    if (!spawnInfo || !GemTypeExtension::IsColoredGem(spawnInfo->GetGemType()) || disableItemDrops ||
        !GXGame::HasInstance()) {
        return spawnInfo;
    }
    SpawnItemsData* items = nullptr;
    PZGameBlock* blockPrefab = nullptr;
    const int index = GXGame::Instance()->CheckForItemDrop(items, blockPrefab, false, false, false, false);
    if (index >= 0) {
        // The drop replaces the whole entry and carries the item's index as text in spawnParams.
        // Its weight of 0 no longer matters, as the choice is already made.
        SpawnInfo drop;
        drop.blockPrefab = blockPrefab;
        drop.weight = 0;
        drop.spawnParams = std::to_string(index);
        return drop;
    }
    return spawnInfo;
}

namespace {
// The obstacle kind is compared for obstacles only; for any other gem type the argument is
// ignored.
bool HoldsTemplateOf(const PZGameBlockSpawner::SpawnInfo& info, GemType gemType, ObstacleType obstacleType) {
    return info.blockPrefab && info.blockPrefab->gemType == gemType &&
           (gemType != GemType::Obstacle || info.GetObstacleType() == obstacleType);
}
} // namespace

bool PZGameBlockSpawner::Contains(GemType gemType, ObstacleType obstacleType) const {
    return spawnList && std::any_of(spawnList->begin(), spawnList->end(), [&](const SpawnInfo& info) {
               return HoldsTemplateOf(info, gemType, obstacleType);
           });
}

PZGameBlock* PZGameBlockSpawner::GetBlockPrefab(GemType gemType, ObstacleType obstacleType) const {
    // The built-in colours stand in only for a missing or empty list. A level list that lacks the
    // asked kind gives nullptr, with no second search.
    const bool own = spawnList && !spawnList->empty();
    if (!own) {
        BuildDefaultSpawns();
    }
    const std::optional<std::vector<SpawnInfo>>& list = own ? spawnList : defaultSpawns;
    if (list) {
        for (const SpawnInfo& info : *list) {
            if (HoldsTemplateOf(info, gemType, obstacleType)) {
                return info.blockPrefab.Get();
            }
        }
    }
    return nullptr;
}

std::vector<GemType> PZGameBlockSpawner::GetUsedColoredGemTypes() const {
    std::vector<GemType> out;
    int total = 0;
    if (spawnList) {
        for (const SpawnInfo& info : *spawnList) {
            total += info.weight;
        }
    }
    // A total above 0 also proves that spawnList exists, so the loop may dereference it. Entries
    // of Red 2, Red 1 and Blue 0 give Red, Red; a list with no drawable colour gives an empty
    // result, not the built-in colours.
    if (total > 0) {
        for (const SpawnInfo& info : *spawnList) {
            if (info.weight > 0 && GemTypeExtension::IsColoredGem(info.GetGemType())) {
                out.push_back(info.GetGemType());
            }
        }
        return out;
    }
    for (GemType gt : defaultSpawnGemIDs) {
        if (GemTypeExtension::IsColoredGem(gt) && std::find(out.begin(), out.end(), gt) == out.end()) {
            out.push_back(gt);
        }
    }
    return out;
}

GemType PZGameBlockSpawner::StringToGemType(std::string_view str) {
    if (str == "Black") return GemType::Black;
    if (str == "Red") return GemType::Red;
    if (str == "Blue") return GemType::Blue;
    if (str == "Green") return GemType::Green;
    if (str == "Yellow") return GemType::Yellow;
    if (str == "Purple") return GemType::Purple;
    if (str == "GemType.White") return GemType::White;
    return GemType::None;
}

} // namespace GXProto
