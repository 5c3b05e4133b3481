// The plain layered obstacles: each loses a layer per accepted hit and goes with its last one,
// with one small rule of its own.
#pragma once
#include <vector>

#include "collapse/board/obstacles/PZGameBlockObstacle.h"

namespace GXProto {

// Plain; its starting layers may be edited per cell.
class PZGameBlockObstacleCrate : public PZGameBlockObstacle {
public:
    bool IsStartingHPEditableInLevelEditor() const override { return true; }
};

// Once a hit leaves it standing, side-adjacent matches hit it.
class PZGameBlockObstacleCoconut : public PZGameBlockObstacle {
public:
    bool OnObstacleDamage(DestroyType destroyType, GemType matchGemType, bool silent) override;
};

// Once a hit leaves it standing, it no longer falls.
class PZGameBlockObstacleHoneyJar : public PZGameBlockObstacle {
public:
    bool OnObstacleDamage(DestroyType destroyType, GemType matchGemType, bool silent) override;
};

// Once a hit leaves it standing, it falls like a gem.
class PZGameBlockObstacleSnowGlobe : public PZGameBlockObstacle {
public:
    bool OnObstacleDamage(DestroyType destroyType, GemType matchGemType, bool silent) override;
};

// Once a hit leaves it standing, adjacent matches of any colour hit it.
class PZGameBlockObstacleVase : public PZGameBlockObstacle {
public:
    bool OnObstacleDamage(DestroyType destroyType, GemType matchGemType, bool silent) override;
};

// Leaves a random power piece in its cell when it goes.
class PZGameBlockObstacleBarrel : public PZGameBlockObstacle {
public:
    bool DestroyBlock(GemMatch* match, int matchIndex, const BlockDestroyedCallback& callback, DestroyType destroyType,
                      bool silent) override;
    // The piece for the colours the spawners use: a line piece (either way), an area piece or,
    // with colours, a colour's piece, each equally likely; None when that colour has no piece.
    static GemType ChoosePowerPiece(const std::vector<GemType>& colours);
};

// Once the level's goal for its kind is met, the birdhouses left on the board are cleared.
class PZGameBlockObstacleBirdhouse : public PZGameBlockObstacle {
public:
    void Start() override;
    bool DestroyBlock(GemMatch* match, int matchIndex, const BlockDestroyedCallback& callback, DestroyType destroyType,
                      bool silent) override;
    // During the goal's clearing only the plain block rule applies.
    bool CanBeDestroyed(DestroyType destroyType, GemType matchGemType) const override;
    // The clearing has happened (once a level).
    static bool birdhousesDestroyed;

private:
    void CheckGoal(int matchIndex, bool silent);
    // Set while the driver removes this house for the goal's clearing: that one removal passes
    // the destroy-type rule, which otherwise refuses the clearing's None.
    bool clearing_ = false;
};

// The gem colours the board's spawners use, in colour order.
std::vector<GemType> UsedColorGemTypes();

} // namespace GXProto
