// The spawner's choice under the level's limits: the sequence goal's pieces joining the list, the
// raised rates of the timed effects, the required and the prohibited kinds.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/board/tables/PZGameBlockSpawner.h"
#include "collapse/levelgame/GXBattleEffect.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/util/Log.h"

namespace GXProto {

namespace {

// Limits without the Obstacle gem type match on gem type alone, whatever their obstacleType holds.
bool SameKind(const PZGameBoardSpawnLimit& limit, GemType gemType, ObstacleType obstacleType) {
    return limit.gemType == gemType && (gemType != GemType::Obstacle || limit.obstacleType == obstacleType);
}

// Minimum and maximum limits both count through here, so they compare against the same number.
int BoardCount(const PZGameBoard& board, GemType gemType, ObstacleType obstacleType) {
    return board.GetBlockCount(gemType, PZGameBlock::BlockColorMatchType::MatchAll, false, -1, obstacleType, true);
}
} // namespace

std::vector<PZGameBlockSpawner::SpawnInfo> PZGameBlockSpawner::AddCurrentGoalSpawns(const std::vector<SpawnInfo>& entries) const {
    // Works on a copy, so the stored list keeps its own weights and each call starts from them
    // again.
    std::vector<SpawnInfo> list = entries;
    const GXGameBoard* board = GXGameBoard::Instance();
    const GXGameGoal::GoalInfo* goal = board ? board->GetCurrentActiveAssemblePiecesGoal() : nullptr;
    if (goal && goal->assembledPieces) {
        const int current = goal->GetCurrentAssembledPieceIndex();
        // Every piece of the goal is added, not just the current one; being current only decides
        // the weight.
        for (int i = 0; i < int(goal->assembledPieces->size()); ++i) {
            GXGameGoal::AssembledPieceInfo piece = (*goal->assembledPieces)[std::size_t(i)];
            SpawnInfo info;
            Engine::GameObject* object = piece.blockPrefab ? Engine::Resources::Load(*piece.blockPrefab) : nullptr;
            info.blockPrefab = object ? object->GetComponent<PZGameBlock>() : nullptr;
            info.spawnParams = piece.spawnParams;
            // The scale counts only for the current piece, and only in the columns it names. Row
            // limits and the initial-fill flag then stay at their defaults, so they do not hold
            // this piece back.
            if (i == current && piece.activeWeightScale != 1.0f && piece.ContainsColumn(column)) {
                // The raised piece is a fresh entry: template, parameters and the raised weight only.
                info.weight = int(std::trunc(piece.activeWeightScale * float(piece.weight)));
            } else {
                info.disableSpawnDuringInitialFill = piece.disableSpawnDuringInitialFill;
                info.minSpawnRow = piece.minSpawnRow;
                info.maxSpawnRow = piece.maxSpawnRow;
                info.weight = piece.weight;
            }
            list.push_back(std::move(info));
        }
    }
    // Runs last because a raised share is worked out from the sum of all weights, goal pieces
    // included.
    SetupIncreasedSpawnRates(list);
    return list;
}

void PZGameBlockSpawner::SetupIncreasedSpawnRates(std::vector<SpawnInfo>& list) {
    if (!GXBattleEffectManager::HasInstance()) {
        return;
    }
    const auto& effects = GXBattleEffectManager::Instance().battleEffects;
    // Effects on the same gem type do not add up: the one with the highest rate counts.
    const auto effectFor = [&](GemType type) -> const GXBattleEffectIncreaseSpawnRate* {
        const GXBattleEffectIncreaseSpawnRate* best = nullptr;
        for (const auto& e : effects) {
            const auto* raise = dynamic_cast<const GXBattleEffectIncreaseSpawnRate*>(e.get());
            if (raise && raise->targetGemType == type && (!best || raise->spawnRate > best->spawnRate)) {
                best = raise;
            }
        }
        return best;
    };
    int total = 0;
    for (const SpawnInfo& info : list) {
        total += info.weight;
    }
    if (list.empty() || total < 1) {
        return;
    }
    // The sum is taken once, before any change, so each entry is raised against the original
    // weights and the result does not depend on list order.
    const float s = float(total);
    bool takenOver = false;
    std::vector<bool> raised(list.size(), false);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const GXBattleEffectIncreaseSpawnRate* effect = effectFor(list[i].GetGemType());
        if (!effect) {
            continue;
        }
        raised[i] = true;
        // Rates outside 0 to 1 are pulled to the nearer end, so anything above 1 acts as a full
        // takeover.
        const float r = std::clamp(effect->spawnRate, 0.0f, 1.0f);
        const float w = float(list[i].weight);
        // Only raises: an entry already at or above its share keeps its weight, and so does one
        // that holds the whole sum.
        if (w / s < r && w < s) {
            // A rate just below 1 asks for a weight past any int: held where the list's sum still fits.
            const double ceiling = double(std::numeric_limits<int>::max()) / double(list.size() + 1);
            // Solves x / (x + others) = r for the new weight x, where others is s - w. For w = 1,
            // s = 5 and r = 0.5 this gives 4 / 0.5 - 4 = 4, and 4 out of 4 + 4 is half.
            const double raisedWeight = std::trunc(double((s - w) / (1 - r) - (s - w)));
            // At r = 1 the division above has no finite result, so the entry gets weight 1 and the
            // value is never converted to int. The takeover below then clears the competing
            // weights.
            list[i].weight = 1 - r <= 0 ? 1 : int(std::min(raisedWeight, ceiling));
        }
        if (r >= 1) {
            takenOver = true;
        }
    }
    // Done after the loop, because a full rate may turn up behind entries already passed. Entries
    // without an effect drop to 0; one with a weaker effect of its own keeps its weight and still
    // shares the draw.
    if (takenOver) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!raised[i]) {
                list[i].weight = 0;
            }
        }
    }
}

std::vector<PZGameBoardSpawnLimit> PZGameBlockSpawner::GetRequiredSpawns(const std::vector<SpawnInfo>& list) const {
    std::vector<PZGameBoardSpawnLimit> required;
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!board) {
        return required;
    }
    for (const PZGameBoardSpawnLimit& limit : board->spawnLimits) {
        for (const SpawnInfo& info : list) {
            // A limit counts only if the list has an entry of its kind. With a minimum of 2 and 1
            // on the board it is required; at 2 it no longer is. Repeats do no harm, as
            // LimitedList only asks whether a kind is present.
            if (SameKind(limit, info.GetGemType(), info.GetObstacleType()) && limit.minBoardCount > 0 &&
                BoardCount(*board, limit.gemType, limit.obstacleType) < limit.minBoardCount) {
                required.push_back(limit);
            }
        }
    }
    return required;
}

std::vector<PZGameBoardSpawnLimit> PZGameBlockSpawner::GetProhibitedSpawns(const std::vector<SpawnInfo>& list) const {
    std::vector<PZGameBoardSpawnLimit> prohibited;
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!board) {
        return prohibited;
    }
    for (const SpawnInfo& info : list) {
        const GemType type = info.GetGemType();
        for (const PZGameBoardSpawnLimit& limit : board->spawnLimits) {
            if (!SameKind(limit, type, info.GetObstacleType())) {
                continue;
            }
            // A maximum of 0 bars the kind outright, while a negative one sets no limit. The board
            // count can fall again and lift the first bar; the second goes by the number spawned
            // in the level.
            if ((limit.maxBoardCount >= 0 && BoardCount(*board, limit.gemType, limit.obstacleType) >= limit.maxBoardCount) ||
                (limit.maxSpawnsPerLevel >= 0 &&
                 board->GetSpawnedBlockCount(limit.gemType, limit.obstacleType) >= limit.maxSpawnsPerLevel)) {
                prohibited.push_back(limit);
            }
        }
        if (GXBattleEffectManager::HasInstance()) {
            for (const auto& e : GXBattleEffectManager::Instance().battleEffects) {
                const auto* prevent = dynamic_cast<const GXBattleEffectPreventSpawn*>(e.get());
                // Gem types are tested as bits, so one effect can bar several types at once.
                if (prevent && (int(prevent->targetGemType) & int(type)) != 0) {
                    PZGameBoardSpawnLimit limit;
                    limit.gemType = type;
                    // The zeros only mark the kind as barred: the later lookup through SameKind
                    // reads no counts.
                    limit.minBoardCount = limit.maxBoardCount = limit.maxSpawnsPerLevel = 0;
                    prohibited.push_back(limit);
                }
            }
        }
    }
    return prohibited;
}

bool PZGameBlockSpawner::SpawnLimitListContainsGemType(const std::vector<PZGameBoardSpawnLimit>& list, GemType gemType,
                                                       ObstacleType obstacleType) {
    return std::any_of(list.begin(), list.end(),
                       [&](const PZGameBoardSpawnLimit& limit) { return SameKind(limit, gemType, obstacleType); });
}

std::vector<PZGameBoardTileSpawnLimit> PZGameBlockSpawner::GetProhibitedTileSpawns(
    const std::vector<std::string>& tileNameList) const {
    std::vector<PZGameBoardTileSpawnLimit> prohibited;
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!board) {
        return prohibited;
    }
    for (const PZGameBoardTileSpawnLimit& limit : board->tileSpawnLimits) {
        for (const std::string& name : tileNameList) {
            // Empty names and limits without a tile name match nothing.
            if (name.empty() || !limit.tileName || *limit.tileName != name) {
                continue;
            }
            // Tiles spawned so far are taken as those on the board plus those destroyed. With 3 on
            // the board, 2 destroyed and a maxSpawnsPerLevel of 5, the tile is prohibited.
            const int onBoard = board->GetTileCount(name);
            if ((limit.maxBoardCount >= 0 && onBoard >= limit.maxBoardCount) ||
                (limit.maxSpawnsPerLevel >= 0 && onBoard + board->GetDestroyedTileCount(name) >= limit.maxSpawnsPerLevel)) {
                prohibited.push_back(limit);
            }
        }
    }
    return prohibited;
}

std::vector<PZGameBlockSpawner::SpawnInfo> PZGameBlockSpawner::LimitedList(const std::vector<SpawnInfo>& entries,
                                                                          bool own) const {
    // Required and prohibited kinds are both worked out from the full list before anything is
    // filtered, so an entry dropped below does not change how the others are judged.
    const std::vector<SpawnInfo> list = AddCurrentGoalSpawns(entries);
    const std::vector<PZGameBoardSpawnLimit> required = GetRequiredSpawns(list);
    const std::vector<PZGameBoardSpawnLimit> prohibited = GetProhibitedSpawns(list);
    const PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    // Without a running game the board counts as not being filled.
    const bool initialFill = driver && driver->GetPuzzleState() == PZGame::PuzzleState::FillingBoard;
    std::vector<SpawnInfo> out;
    bool requiredAdded = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const SpawnInfo& info = list[i];
        if (!info.blockPrefab) {
            if (!own) {
                Engine::Debug::LogWarning("spawn is null (i=" + std::to_string(i) + ")");
            }
            continue;
        }
        // This also drops the entries that a takeover by a raised rate set to 0.
        if (own && info.weight < 1) {
            continue;
        }
        const GemType type = info.GetGemType();
        const ObstacleType obstacle = info.GetObstacleType();
        // In the first fill, a level entry barred from it must not count as required, or it would
        // push out all others and then fail the landing test itself.
        const bool isRequired = SpawnLimitListContainsGemType(required, type, obstacle) &&
                                !(own && info.disableSpawnDuringInitialFill && initialFill);
        const bool isProhibited = SpawnLimitListContainsGemType(prohibited, type, obstacle);
        // The level's list leaves out what is prohibited first; the built-in colours take what is
        // required even when it is also prohibited.
        if (own ? isProhibited : (!isRequired && isProhibited)) {
            continue;
        }
        if (isRequired) {
            // The first required entry throws out the ordinary ones gathered before it, and from
            // then on only required ones are added. For Red, Blue, Green, Blue with Blue required,
            // the result is Blue, Blue.
            if (!requiredAdded) {
                out.clear();
                requiredAdded = true;
            }
            out.push_back(info);
        } else if (!requiredAdded) {
            out.push_back(info);
        }
    }
    return out;
}

bool PZGameBlockSpawner::TileSpawnLimitListContainsTile(const std::vector<PZGameBoardTileSpawnLimit>& list,
                                                        const std::string& tileName) {
    return std::any_of(list.begin(), list.end(),
                       [&](const PZGameBoardTileSpawnLimit& l) { return l.tileName && *l.tileName == tileName; });
}

} // namespace GXProto
