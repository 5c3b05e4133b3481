// A piece of the collapse board that cannot be matched and is worn down by hits instead: which
// kinds of destruction reach it, its layers in the block's counter, a picture and objects per
// layer, its damage effects, the turns it lived through and its points from the obstacle table.
// The themed obstacles derive from it and override a few hooks.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "battle/board/ObstacleType.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"

class ObstacleData;

namespace GXProto {

class PZGameBlockObstacle : public PZGameBlock {
public:
    using ObstacleType = GXProto::ObstacleType;
    // How a list of per-layer objects is shown for stage n: only item n, the items below n, or
    // the items from n on.
    enum class ObjectDisplaySequenceType { SingleSwitch = 0, ToggledOn = 1, ToggledOff = 2 };

    ObstacleType obstacleType = ObstacleType::None;
    // Layers the basketball host's decay step takes; the board does not read it.
    int decayRate = 0;
    // One picture per layer, the first intact.
    std::vector<std::shared_ptr<Engine::Sprite>> obstacleSprites;
    bool randomizeObstacleSprite = false;
    std::vector<Engine::Ref<Engine::GameObject>> obstacleFX;
    ObjectDisplaySequenceType obstacleFXDisplaySequence = ObjectDisplaySequenceType::SingleSwitch;
    std::vector<Engine::Ref<Engine::GameObject>> obstacleObjects;
    ObjectDisplaySequenceType obstacleObjectsDisplaySequence = ObjectDisplaySequenceType::ToggledOff;
    bool destroyedByPowerPieces = true;
    bool destroyedByAdjacentMatch_Orthogonal = false;
    bool destroyedByAdjacentMatch_Diagonal = false;
    bool destroyedByAbilities = true;
    bool destroyWhenAtBottom = false;
    bool destroyedBySpaceRocket = true;
    // When set, only adjacent matches of a colour sharing a bit with it hit the obstacle.
    GemType adjacentMatchGemType = GemType::None;
    bool colorizeToAdjacentMatchGemtype = false;
    bool showDamageFXOnObstacleObjects = false;
    Engine::Ref<Engine::GameObject> obstacleObjectsDamageFX;
    // Held for templates.
    std::string seekTargetBlockPrefabName;
    bool skipFirstTurn = false;
    Engine::Ref<Engine::GameObject> objectivePrefab;
    bool shouldShakeWhenDamagedButNotDead = false;
    bool ignoreDestroyBlock = false;
    Engine::Ref<PZGameBlock> seekTarget;
    int turnCount = 0;
    // The layer object shown last (-1: none); the picture chosen once when randomised (-1: not yet).
    int obstacleObjectIndex = -1;
    int obstacleSpriteIndex = -1;

    void Awake() override;
    ObstacleType GetObstacleType() const override { return obstacleType; }
    const ObstacleData* GetObstacleData() const;
    // The row's parsed description for a character gem row, else empty.
    std::string GetParsedDescription(bool showRosterDescription) const;

    // The destroy-type rule: which kinds of destruction may hit the obstacle at all.
    bool CanBeDestroyed(DestroyType destroyType, GemType matchGemType) const override;
    // A subclass accepts, refuses or reacts to a hit here; the base accepts every hit.
    virtual bool OnObstacleDamage(DestroyType destroyType, GemType matchGemType, bool silent);
    // One hit: a layer goes; true only when the obstacle left the board.
    bool DestroyBlock(GemMatch* match, int matchIndex, const BlockDestroyedCallback& callback, DestroyType destroyType,
                      bool silent) override;
    // Removal the obstacle asks for itself (a rocket at its flight's end, the birdhouses' clearing):
    // past the destroy-type rule, through the block's removal, tallies and goals. True when it left.
    bool ForceRemove(GemMatch* match, int matchIndex, bool silent);

    void SetupPoints() override;
    // The layer picture, the tint, and the per-layer effects and objects.
    void SetupSprite() override;
    bool PictureShownAfterFallDelay() const override { return layerPictureShown_; }
    // The effect templates of the shared effect table entry for the obstacle's kind.
    void SetupBlockVfx() override;
    void Deserialize(const Engine::Json::Object& map, int gridcellIndex) override;
    void OnEndTurn(bool matched) override;
    // A block collected at the bottom holds input while it falls into the bottom row.
    bool ShouldBlockInputWhileFalling() const override;
    Engine::GameObject* GetObjectivePrefab() const override;
    std::string GetDisplayName() const override;
    std::string OwnDescription(bool showRosterDescription) const override {
        return GetParsedDescription(showRosterDescription);
    }
    // A question for a level editor: whether the starting layers may be edited per cell.
    virtual int GetGemDamageReductionPercentage(GemType, bool) const { return 0; }

    // The stage of a per-layer list of `length` items for the current counter (0 below one layer).
    int LayerStage(int length) const;
    // The picture index for the current counter: counter ÷ the number of pictures across the
    // list, clamped to it (the first picture without layers).
    int LayerSpriteIndex() const;
    static void ShowByDisplaySequence(std::vector<Engine::Ref<Engine::GameObject>>& list,
                                      ObjectDisplaySequenceType sequence, int stage);
    // A draw in [0, count) from the board's rule stream (the obstacles' choices replay under the
    // run's seed); 0 for no count.
    static int RuleIndex(int count);
    // The cell's key "gridcell<index><suffix>".
    static std::string CellKey(int gridcellIndex, const char* suffix) {
        return "gridcell" + std::to_string(gridcellIndex) + suffix;
    }

protected:
    // Logs what one hit did to the obstacle (standing with its layers left, or cleared).
    void LogHit(bool cleared, int col, int row) const;
    bool forcedRemoval_ = false;
    // Whether the layer's picture is shown (kept off while a new obstacle waits to fall).
    bool layerPictureShown_ = true;
};

} // namespace GXProto
