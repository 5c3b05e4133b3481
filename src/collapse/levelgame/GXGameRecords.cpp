// The level game's records of a level: the play detail, the item drops and collected items, the
// reward filters, its own effect list and the level's music.
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/tables/GemType.h"
#include "collapse/levelgame/GXBattleEffect.h"
#include "collapse/levelgame/GXGame.h"
#include "content/audio/OrvMusicController.h"
#include "engine/util/Enum.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"

namespace GXProto {

// Starts the level's music and keeps the tallies that its end reports. Destroyed blocks and
// matches are counted as they go, and GetPlayDetailDictJson turns the counts into one JSON record.
// Collected spawn items are read back according to the result: a win yields the whole list, a loss
// only what a shard-capture effect saves. The reward filters build new lists and leave the one
// they are given unchanged.
void GXGame::OnSetupBoard() {
    if (OrvCore::ZUMusicController* music = OrvCore::ZUMusicController::Instance()) {
        music->StartPlayListMusic(1, false, OrvCore::FadeMode::None, -1.0f);
    }
}

void GXGame::AddBlastedBlockInfo(PZGameBlock* block) {
    if (!block) {
        return;
    }
    IncrementBlastedBlockInfo(Engine::EnumToString(block->gemType));
    // An obstacle is counted twice, once under its gem type and once under its obstacle type.
    if (block->gemType == GemType::Obstacle) {
        IncrementBlastedBlockInfo(Engine::EnumToString(PZGameBoard::ObstacleTypeOf(block)));
    }
}

void GXGame::AddBlastedCountInfo(GemMatch* match) {
    if (match) {
        IncrementBlastedBlockInfo(match->origMatchCount);
    }
}

std::string GXGame::GetPlayDetailDictJson() {
    // These two share the dictionary with the block counts. They are assigned, not added, so a
    // second call refreshes them.
    blastedBlockDict["moves_left"] = GetMovesLeft();
    blastedBlockDict["power_used"] = powerUseCount;
    Engine::Json::Object blocks, combos;
    for (const auto& [key, count] : blastedBlockDict) {
        blocks[key] = count;
    }
    for (const auto& [key, count] : blastedComboDict) {
        combos[key] = count;
    }
    Engine::Json::Object record;
    record["blast_block_info"] = std::move(blocks);
    record["blast_combo_info"] = std::move(combos);
    return Engine::Json::Write(record);
}

int GXGame::GetStarsToReward(int level) const {
    const GXGameBoard* board = GXGameBoard::Instance();
    return GetStarsToReward(level, board ? board->score : 0);
}

int GXGame::CheckForItemDrop(SpawnItemsData*& retSpawnItems, PZGameBlock*& retBlockPrefab, bool forceDrop,
                             bool forceItem, bool forceChest, bool) {
    if (forceDrop && (forceItem || forceChest)) {
        Engine::Debug::Log("availableSpawnIndices.Count=" + std::to_string(availableSpawnItemIndices.size()));
    }
    // Both outputs are cleared and -1 returned whatever the flags, so a caller gets no item from
    // here.
    retSpawnItems = nullptr;
    retBlockPrefab = nullptr;
    return -1;
}

const std::vector<int>& GXGame::GetCollectedSpawnsEarned(bool won) {
    if (won) {
        return collectedSpawnItemIndices;
    }
    // Stored in a member because the method returns a reference. The next call for a lost level
    // overwrites the list, so a caller that needs it longer must copy it.
    earnedShards_ = GetUncollectedCharacterShards();
    return earnedShards_;
}

std::vector<int> GXGame::GetUncollectedCharacterShards() const {
    std::vector<int> shards;
    // Only a shard-capture effect keeps shards from a lost level.
    if (!ContainsBattleEffect(typeid(GXBattleEffectShardCapture))) {
        return shards;
    }
    // Order and duplicates are kept: a shard collected twice is listed twice.
    for (int spawnItemIndex : collectedSpawnItemIndices) {
        if (IsCharacterShard(spawnItemIndex)) {
            shards.push_back(spawnItemIndex);
        }
    }
    return shards;
}

void GXGame::MarkCharacterShardsAsCollected() {
    // The server's grant records a kept shard: the walk leaves the level's lists as they are.
    for ([[maybe_unused]] int spawnItemIndex : GetUncollectedCharacterShards()) {
    }
}

void GXGame::IgnoreNeedlessShardBlocks(SpawnItemsData*) {}

namespace {
bool IsCategory(const std::shared_ptr<RewardEntry>& entry, CurrencyCategoryEnum category) {
    // A null entry, or one without an item, belongs to no category, so both filters below pass it
    // on as an ordinary reward.
    return entry && entry->ItemRewarded && entry->ItemRewarded->IsCurrencyCategory(category);
}
} // namespace

// Takes one pack off each health-pack entry: an amount of 3 becomes 2, and an amount of 1 drops
// out of the list.
std::vector<std::shared_ptr<RewardEntry>> GXGame::FilterOutOneHealthPack(const std::vector<std::shared_ptr<RewardEntry>>& rewards) {
    std::vector<std::shared_ptr<RewardEntry>> filtered;
    for (const auto& entry : rewards) {
        if (!IsCategory(entry, CurrencyCategoryEnum::HealthPack)) {
            filtered.push_back(entry);
        } else if (entry->Amount >= 2) {
            // A new entry is made because the old one is shared with the caller's list, where a
            // changed amount would show.
            filtered.push_back(std::make_shared<RewardEntry>(entry->ItemRewarded, entry->Amount - 1));
        }
    }
    return filtered;
}

void GXGame::SplitOutCharacterShards(const std::vector<std::shared_ptr<RewardEntry>>& rewards,
                                     std::vector<std::shared_ptr<RewardEntry>>& filteredRewards,
                                     std::vector<std::shared_ptr<RewardEntry>>& characterRewards) {
    // The outputs are emptied before the input is read, so neither may be the same vector as
    // rewards.
    filteredRewards.clear();
    characterRewards.clear();
    for (const auto& entry : rewards) {
        (IsCategory(entry, CurrencyCategoryEnum::CharacterShard) ? characterRewards : filteredRewards).push_back(entry);
    }
}

void GXGame::AddBattleEffect(const std::shared_ptr<GXBattleEffect>& effect, int turnCount) {
    // A null effect is ignored. The others join the list that GetScoreMultiplier and
    // GetPowerBoostAmount read.
    if (effect) {
        BattleEffects::Add(battleEffects, effect, turnCount);
    }
}

} // namespace GXProto
