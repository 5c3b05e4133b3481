// The level board's goals as a level names them: clear pieces, reach a score, use power pieces,
// clear tiles, assemble a sequence. A goal is measured against the level board at every question;
// only a sequence keeps a state (the piece it waits for).
#pragma once
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battle/board/ObstacleType.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/tables/GemType.h"
#include "engine/util/Enum.h"

namespace GXProto {

class PZGameGridCell;

class GXGameGoal {
public:
    enum class GoalType { ClearPieces = 0, ScorePoints = 1, UsePowerPieces = 2, ClearTiles = 3, AssemblePieces = 4 };
    enum class ScoreType { Score = 0, None = -1 };
    enum class PowerPieceType { LineClear = 0, AreaClear = 1, ColorClear = 2, None = -1 };

    static constexpr float DEFAULT_ACTIVE_WEIGHT_SCALE = 1.0f;

    // One piece of a sequence: a spawn entry and where its raised weight applies.
    struct AssembledPieceInfo {
        // The block template's resource path (none: no template).
        std::optional<std::string> blockPrefab;
        int weight = 1;
        std::string spawnParams;
        bool disableSpawnDuringInitialFill = false;
        int minSpawnRow = -1;
        int maxSpawnRow = -1;
        float activeWeightScale = DEFAULT_ACTIVE_WEIGHT_SCALE;
        std::string columns = "-1";
        // The columns the piece may spawn in, parsed from columns.
        std::set<int> columnSet;
        void PopulateColumnSet();
        bool ContainsColumn(int column);
        void Reset() { PopulateColumnSet(); }
    };

    struct GoalInfo;
    using DestroyType = PZGameBlock::DestroyType;
    // A goal's progress between questions. Copies of a goal share their state, so the goal it
    // measures is passed to each call rather than kept.
    struct GoalState {
        virtual ~GoalState() = default;
        virtual void Reset() = 0;
        virtual bool IsGoalCompleted(const GoalInfo& goal) const = 0;
        virtual bool OnBlockDestroyed(const GoalInfo& goal, const PZGameBlock* block, DestroyType destroyType,
                                      bool silent) = 0;
        virtual bool OnTileDestroyed(const GoalInfo& goal, const PZGameGridCell* gridCell, DestroyType destroyType,
                                     bool silent) = 0;
    };
    // A sequence's progress: the piece it waits for next; tiles play no part in it.
    struct GoalStateAssemblePieces : GoalState {
        int currentPieceIndex = 0;
        void Reset() override { currentPieceIndex = 0; }
        bool IsGoalCompleted(const GoalInfo& goal) const override;
        bool OnBlockDestroyed(const GoalInfo& goal, const PZGameBlock* block, DestroyType destroyType,
                              bool silent) override;
        bool OnTileDestroyed(const GoalInfo&, const PZGameGridCell*, DestroyType, bool) override { return false; }
    };

    struct GoalInfo {
        int goalIndex = 0;
        GoalType goalType = GoalType::ClearPieces;
        GemType gemType = GemType::None;
        ObstacleType obstacleType = ObstacleType::None;
        int gemCount = -1;
        ScoreType scoreType = ScoreType::None;
        int score = 0;
        PowerPieceType powerPieceType = PowerPieceType::None;
        int powerPieceCount = 0;
        std::optional<std::string> tileName;
        int tileCount = 0;
        std::optional<std::vector<AssembledPieceInfo>> assembledPieces;

        // Only a sequence has one (made by Reset).
        std::shared_ptr<GoalState> goalState;

        void SetGoalIndex(int index) { goalIndex = index; }
        void Reset();
        bool IsGoalCompleted() const;
        int GetTargetCount() const;
        int GetRemainingCount() const;
        int GetCurrentAssembledPieceIndex() const;
        // The state's answer; false without one.
        bool OnBlockDestroyed(const PZGameBlock* block, DestroyType destroyType, bool silent);
        bool OnTileDestroyed(const PZGameGridCell* gridCell, DestroyType destroyType, bool silent);

    private:
        std::shared_ptr<GoalState> CreateGoalState() const;
    };
};

} // namespace GXProto

template <> struct Engine::EnumTraits<GXProto::GXGameGoal::GoalType> {
    using T = GXProto::GXGameGoal::GoalType;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<T> members[] = {{"ClearPieces", T::ClearPieces},
                                                        {"ScorePoints", T::ScorePoints},
                                                        {"UsePowerPieces", T::UsePowerPieces},
                                                        {"ClearTiles", T::ClearTiles},
                                                        {"AssemblePieces", T::AssemblePieces}};
};
template <> struct Engine::EnumTraits<GXProto::GXGameGoal::ScoreType> {
    using T = GXProto::GXGameGoal::ScoreType;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<T> members[] = {{"Score", T::Score}, {"None", T::None}};
};
template <> struct Engine::EnumTraits<GXProto::GXGameGoal::PowerPieceType> {
    using T = GXProto::GXGameGoal::PowerPieceType;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<T> members[] = {
        {"LineClear", T::LineClear}, {"AreaClear", T::AreaClear}, {"ColorClear", T::ColorClear}, {"None", T::None}};
};
