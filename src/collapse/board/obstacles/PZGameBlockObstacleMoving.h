// Obstacles that act on the cells around them between turns: a moving obstacle changes places
// with a neighbouring gem at each turn's end; a spawning obstacle puts a copy of its template in
// a neighbouring cell when asked; the jelly spreads so at the end of a turn in which none of its
// kind went, under a per-turn limit for the board; the pump spawns on a random cell when hit.
#pragma once
#include <optional>
#include <vector>

#include "collapse/board/obstacles/PZGameBlockObstacle.h"
#include "collapse/board/obstacles/PieceConnectionType.h"
#include "engine/util/Enum.h"

namespace GXProto {

class PZGameBlockMovingObstacle : public PZGameBlockObstacle {
public:
    enum class MovementType { Random = 0, Sequential = 1 };
    // Bit flags; an entry may combine several; 0 is no move.
    enum class MovementDirectionFlag { None = 0, Up = 1, Down = 2, Left = 4, Right = 8 };

    MovementType movementType = MovementType::Random;
    std::vector<MovementDirectionFlag> moveList;
    // Held for templates.
    bool canMoveOffScreen = true;
    bool loseWhenOffScreen = true;
    bool dontMoveIfDropped = true;
    int currIndex = -1;
    // The single directions still to try for the current move (none between moves).
    std::optional<std::vector<MovementDirectionFlag>> movements;
    bool droppedThisTurn = false;

    using PZGameBlock::FallTo;
    void FallTo(Engine::Vector3 point, bool silent, float initialDelay) override;
    void OnMatchMade() override { droppedThisTurn = false; }
    bool HasEndOfTurnEffect() const override { return !moveList.empty(); }
    // One move; false while the chosen neighbour is still moving (the same direction comes first
    // next time).
    bool ProcessEndOfTurnEffect() override;
    MovementDirectionFlag GetNextMovement();
    // The single flags of flags, Up, Down, Left, Right in that order.
    static std::vector<MovementDirectionFlag> GetMovementFlags(MovementDirectionFlag flags);
    static bool CanSwapWith(const PZGameBlock* block);
};

class PZGameBlockSpawningObstacle : public PZGameBlockObstacle {
public:
    Engine::Ref<PZGameBlock> blockToSpawn;
    std::vector<Engine::Ref<PZGameGridCell>> targets;

    // The cells left, right, above and below holding a coloured gem.
    std::vector<PZGameGridCell*> GetCandidates() const;
    // One spawn into a candidate (none: nothing); always true.
    virtual bool DoSpawnBlock();
    virtual void OnBlockSpawned(PZGameGridCell*) {}

protected:
    // Whether the board's spawn limits prohibit the template.
    bool Prohibited() const;
    // The template spawned in the cell, flown there from this obstacle's cell at speed (0 or
    // below: there at once).
    PZGameBlock* SpawnInto(PZGameGridCell* cell, float speed);
};

class PZGameBlockSpawningObstacleJelly : public PZGameBlockSpawningObstacle {
public:
    // The directions in which a jelly touches another; held for templates.
    using JellyConnectionType = PieceConnectionType;

    // Blocks spawned by jellies this turn, for every jelly.
    static int jellyCount;

    void OnBeginTurn() override;
    bool HasEndOfTurnEffect() const override;
    bool ProcessEndOfTurnEffect() override;
    bool DoSpawnBlock() override;
    void OnBlockSpawned(PZGameGridCell*) override { ++jellyCount; }
};

class PZGameBlockObstaclePump : public PZGameBlockSpawningObstacle {
public:
    bool OnObstacleDamage(DestroyType destroyType, GemType matchGemType, bool silent) override;
    static bool IsCandidate(const PZGameGridCell* gc);
};

} // namespace GXProto

template <> struct Engine::EnumTraits<GXProto::PZGameBlockMovingObstacle::MovementDirectionFlag> {
    using T = GXProto::PZGameBlockMovingObstacle::MovementDirectionFlag;
    static constexpr bool flags = true;
    static constexpr Engine::EnumMember<T> members[] = {
        {"None", T::None}, {"Up", T::Up}, {"Down", T::Down}, {"Left", T::Left}, {"Right", T::Right}};
};
