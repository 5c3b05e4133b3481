/*
 * Wears an obstacle down hit by hit and keeps its picture, effects and objects in step with the
 * layers left. DestroyBlock takes a hit through CanBeDestroyed and the OnObstacleDamage hook,
 * lowers the counter, refreshes the view with SetupSprite, and hands over to the base block's
 * removal once no layer is left. ForceRemove goes straight to that removal. The counter and
 * startingCounter drive both the hits and the display, and SetupSprite leaves behind the object
 * index that the next hit's effect uses.
 */
#include "collapse/board/obstacles/PZGameBlockObstacle.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/board/ObstacleDataManager.h"
#include "characters/tables/CharacterGemDataManager.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "core/OrvRandom.h"
#include "engine/util/Random.h"
#include "core/RJUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Journey.h"

namespace GXProto {

// Each draw advances the board's stream, so adding, dropping or reordering calls changes the later
// results under the same seed. A count of zero or less returns before drawing; the 0 is then no
// valid index, so callers check for an empty list first.
int PZGameBlockObstacle::RuleIndex(int count) {
    if (count <= 0) {
        return 0;
    }
    if (PZGameBoard* board = PZGameBoard::Instance()) {
        return board->RuleStream().Next(0, count);
    }
    return OrvCore::OrvRandom::GetRandomIndex(count);
}

void PZGameBlockObstacle::Awake() {
    PZGameBlock::Awake();
    // Set after the base Awake, so these two values stand whatever the base step leaves in them.
    gemType = GemType::Obstacle;
    blockType = BlockType::Obstacle;
}

const ObstacleData* PZGameBlockObstacle::GetObstacleData() const {
    return ObstacleDataManager::HasInstance() ? ObstacleDataManager::Instance().GetDataByObstacleType(obstacleType)
                                              : nullptr;
}

std::string PZGameBlockObstacle::GetParsedDescription(bool showRosterDescription) const {
    // The rows answer from the character gem table when it made the shared instance. No
    // placeholder prefix goes before it: players read this text.
    if (const auto* row = dynamic_cast<const CharacterGemData*>(GetObstacleData())) {
        return row->GetParsedDescription(showRosterDescription);
    }
    return {};
}

std::string PZGameBlockObstacle::GetDisplayName() const {
    // A row without a name would show the player an empty name: the gem row's name stands in.
    const ObstacleData* row = GetObstacleData();
    return row && !row->DisplayName.empty() ? OrvCore::OrvLocalization::Get(row->DisplayName)
                                            : PZGameBlock::GetDisplayName();
}

bool PZGameBlockObstacle::CanBeDestroyed(DestroyType destroyType, GemType matchGemType) const {
    // A refusal by the base block is final, even for a forced removal.
    if (!PZGameBlock::CanBeDestroyed(destroyType, matchGemType)) {
        return false;
    }
    // Has to come before the switch: ForceRemove uses DestroyType::None, which would end in the
    // default case and be refused.
    if (forcedRemoval_) {
        return true;
    }
    const auto colourPasses = [&] {
        // Without a set colour any adjacent match passes. This test applies to the two adjacent
        // kinds only; power pieces and abilities hit whatever the colour.
        return adjacentMatchGemType == GemType::None ||
               DoBlockColorsMatch(adjacentMatchGemType, matchGemType, BlockColorMatchType::MatchAny);
    };
    switch (destroyType) {
    case DestroyType::VerticalClear:
    case DestroyType::HorizontalClear:
    case DestroyType::AreaClear:
    case DestroyType::ColorClear:
    case DestroyType::PowerGem: return destroyedByPowerPieces;
    case DestroyType::ReachedBottom: return destroyWhenAtBottom;
    case DestroyType::AdjacentMatch_Orthogonal: return destroyedByAdjacentMatch_Orthogonal && colourPasses();
    case DestroyType::AdjacentMatch_Diagonal: return destroyedByAdjacentMatch_Diagonal && colourPasses();
    case DestroyType::Ability: return destroyedByAbilities;
    case DestroyType::SpaceRocket: return destroyedBySpaceRocket;
    case DestroyType::Decay: return true;
    default: return false;
    }
}

bool PZGameBlockObstacle::OnObstacleDamage(DestroyType, GemType, bool) { return true; }

void PZGameBlockObstacle::LogHit(bool cleared, int col, int row) const {
    const std::string at = std::to_string(col) + " " + std::to_string(row);
    Engine::Journey::Log(cleared ? "board level obstacle cleared " + at + " " + Engine::EnumToString(obstacleType)
                                 : "board level obstacle hit " + at + " counter=" + std::to_string(Counter()));
}

bool PZGameBlockObstacle::DestroyBlock(GemMatch* match, int matchIndex, const BlockDestroyedCallback& callback,
                                       DestroyType destroyType, bool silent) {
    if (!gameObject()->activeSelf() || ignoreDestroyBlock) {
        return false;
    }
    const GemType matchGemType = match ? match->GetGemType(matchIndex) : GemType::None;
    // OnObstacleDamage stands last, so a subclass reacts only to a hit that has passed the type
    // rule and found the cell matchable.
    if (!CanBeDestroyed(destroyType, matchGemType) || !gridCell || !gridCell->CanBeMatched(false) ||
        !OnObstacleDamage(destroyType, matchGemType, silent)) {
        return false;
    }
    PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    // The index still points at the object shown before this hit. SetupSprite below moves it on,
    // so the effect must be spawned first to appear at the damaged layer.
    if (showDamageFXOnObstacleObjects && obstacleObjectIndex >= 0 && obstacleObjectIndex < int(obstacleObjects.size()) &&
        obstacleObjects[std::size_t(obstacleObjectIndex)]) {
        Engine::GameObject* fx = obstacleObjectsDamageFX ? obstacleObjectsDamageFX.Get() : destroyFxPrefab.Get();
        if (fx && driver) {
            driver->SpawnBoardVfx(obstacleObjects[std::size_t(obstacleObjectIndex)]->transform()->position(), fx, this);
        }
    }
    if (shouldShakeWhenDamagedButNotDead) {
        ShowInvalidClick();
    }
    // Read before the removal, so the log does not depend on gridCell still being set afterwards.
    const int col = gridCell->gridColumn, row = gridCell->gridRow;
    // A negative startingCounter means no layers, and the first accepted hit goes on to the
    // removal. Otherwise a counter of 3 drops to 2 and returns false, while 1 drops to 0 and falls
    // through.
    if (startingCounter >= 0) {
        _SetCounter(std::max(Counter() - 1, 0), false);
        UpdateGemText();
        SetupSprite();
        if (Counter() > 0) {
            SpawnDestroyFX(DestroyType::None);
            if (!silent) {
                LogHit(false, col, row);
            }
            return false;
        }
    }
    // The base removal runs first, so it takes place for a negative startingCounter too; the
    // result is then false and no clearing is logged.
    const bool removed = PZGameBlock::DestroyBlock(match, matchIndex, callback, destroyType, silent) && startingCounter >= 0;
    if (removed && !silent) {
        LogHit(true, col, row);
    }
    return removed;
}

bool PZGameBlockObstacle::ForceRemove(GemMatch* match, int matchIndex, bool silent) {
    if (isDestroyed || !gridCell) {
        return false;
    }
    const int col = gridCell->gridColumn, row = gridCell->gridRow;
    forcedRemoval_ = true;
    // The qualified call skips this class's DestroyBlock, so remaining layers, ignoreDestroyBlock
    // and OnObstacleDamage play no part. The flag is up only during the call, and later hits meet
    // the normal rules again.
    const bool removed = PZGameBlock::DestroyBlock(match, matchIndex, nullptr, DestroyType::None, silent);
    forcedRemoval_ = false;
    if (removed && !silent) {
        LogHit(true, col, row);
    }
    return removed;
}

void PZGameBlockObstacle::SetupPoints() {
    PZGameBlock::SetupPoints();
    if (const ObstacleData* row = GetObstacleData()) {
        // The table row overrides the base points; without a row the base value stays.
        Points = row->Points;
    }
}

void PZGameBlockObstacle::SetupBlockVfx() {
    if (!SharedSpritesHolderGX::HasInstance()) {
        return;
    }
    const SharedSpritesHolderGX::VfxInfo info = SharedSpritesHolderGX::Instance()->GetObstacleVfx(obstacleType);
    convertFxPrefab = info.convertVfx;
    destroyFxPrefab = info.destroyVfx;
}

void PZGameBlockObstacle::Deserialize(const Engine::Json::Object& map, int gridcellIndex) {
    PZGameBlock::Deserialize(map, gridcellIndex);
}

int PZGameBlockObstacle::LayerStage(int length) const {
    if (startingCounter < 1 || length <= 0) {
        return 0;
    }
    // With 3 starting layers and 3 items, counters 3, 2, 1 and 0 give stages 0, 1, 2 and 2.
    // Rounding up makes the first hit leave stage 0 whenever there is more than one item.
    const double stage = std::ceil((1.0 - double(Counter()) / double(startingCounter)) * double(length - 1));
    return int(stage);
}

int PZGameBlockObstacle::LayerSpriteIndex() const {
    const int count = int(obstacleSprites.size());
    if (count == 0) {
        return -1;
    }
    if (startingCounter < 1) {
        return 0;
    }
    // The counter against the number of pictures; a counter above that number would give a
    // negative index and hide the obstacle, so it stays on the first picture.
    const double index = std::ceil((1.0 - double(Counter()) / double(count)) * double(count - 1));
    return std::clamp(int(index), 0, count - 1);
}

void PZGameBlockObstacle::ShowByDisplaySequence(std::vector<Engine::Ref<Engine::GameObject>>& list,
                                                ObjectDisplaySequenceType sequence, int stage) {
    for (int i = 0; i < int(list.size()); ++i) {
        if (!list[std::size_t(i)]) {
            continue;
        }
        bool on = false;
        // For three items at stage 1, SingleSwitch shows item 1, ToggledOn shows item 0, and
        // ToggledOff shows items 1 and 2. At stage 0 ToggledOn shows none.
        switch (sequence) {
        case ObjectDisplaySequenceType::SingleSwitch: on = i == stage; break;
        case ObjectDisplaySequenceType::ToggledOn: on = i < stage; break;
        case ObjectDisplaySequenceType::ToggledOff: on = i >= stage; break;
        }
        list[std::size_t(i)]->SetActive(on);
    }
}

void PZGameBlockObstacle::SetupSprite() {
    // The block's colouring first (turn brightness, fade, flash), then the layer's picture.
    PZGameBlock::SetupSprite();
    Engine::Image* image = MainImage();
    if (image && !obstacleSprites.empty()) {
        const int count = int(obstacleSprites.size());
        int index = 0;
        if (randomizeObstacleSprite) {
            // Drawn once and kept, because this method runs again on each counted hit: a new draw
            // would swap the picture and use up another step of the rule stream. A randomised
            // picture does not follow the counter.
            if (obstacleSpriteIndex < 0) {
                obstacleSpriteIndex = RuleIndex(count);
            }
            index = obstacleSpriteIndex;
        } else {
            index = LayerSpriteIndex();
        }
        const bool shown = index >= 0 && index < count && obstacleSprites[std::size_t(index)];
        // Remembered without the fall delay, so PictureShownAfterFallDelay can tell whether the
        // picture belongs on screen once the wait is over.
        layerPictureShown_ = shown;
        image->SetEnabled(shown && !hiddenForFallDelay_);
        if (shown) {
            image->SetSprite(obstacleSprites[std::size_t(index)]);
        }
        // The base step fitted the picture it found; the layer's picture may have another aspect.
        FixSpriteAspect();
        // Comes after the base colouring and replaces the colour it set on the image.
        if (adjacentMatchGemType != GemType::None && colorizeToAdjacentMatchGemtype && SharedSpritesHolderGX::HasInstance()) {
            image->SetColor(SharedSpritesHolderGX::Instance()->GetGemColor(adjacentMatchGemType));
        }
    }
    if (!obstacleFX.empty()) {
        ShowByDisplaySequence(obstacleFX, obstacleFXDisplaySequence, LayerStage(int(obstacleFX.size())));
    }
    if (!obstacleObjects.empty()) {
        obstacleObjectIndex = LayerStage(int(obstacleObjects.size()));
        ShowByDisplaySequence(obstacleObjects, obstacleObjectsDisplaySequence, obstacleObjectIndex);
    } else {
        // With -1 DestroyBlock spawns no effect at a layer object.
        obstacleObjectIndex = -1;
    }
}

void PZGameBlockObstacle::OnEndTurn(bool matched) {
    // Only turns with a match count, and only while the obstacle is active, enabled and in play.
    if (matched && gameObject()->activeSelf() && enabled() && IsInPlay()) {
        ++turnCount;
    }
}

bool PZGameBlockObstacle::ShouldBlockInputWhileFalling() const {
    const PZGameBoard* board = PZGameBoard::Instance();
    // Rows count from 0, so on a grid of height 9 this holds for row 8.
    return destroyWhenAtBottom && gridCell && board && gridCell->gridRow + 1 == board->gridHeight;
}

Engine::GameObject* PZGameBlockObstacle::GetObjectivePrefab() const {
    return objectivePrefab ? objectivePrefab.Get() : PZGameBlock::GetObjectivePrefab();
}

} // namespace GXProto
