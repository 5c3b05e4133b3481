// What the classic board reports to the battle driver, in slot order. The driver is the scene's
// registered battle game; a battle game that does not implement this hears nothing and the board
// plays on without it.
#pragma once
#include <vector>

#include "core/data/GemType.h"
#include "ui/widgets/FlyFXTargetData.h"

class GemMatch;
class PZGameBlock;

class IPZGameEventHandler {
public:
    virtual ~IPZGameEventHandler() = default;
    // Before the board sets itself up.
    virtual void OnSetupBoard() = 0;
    // True just before the opening fill starts, false when it has landed.
    virtual void UpdateDropRate(bool initial) = 0;
    // Once a turn: the cascade waves after the first.
    virtual void OnFinishGemCascade(int cascadeCount) = 0;
    virtual void OnCreateGemMatch(GemMatch* match, bool clearList) = 0;
    virtual void OnBreakReinforcedModifierEvent(PZGameBlock* block) = 0;
    // A block is destroyed (not silently), before it leaves its cell.
    virtual void OnDestroyBlock(PZGameBlock* block, GemMatch* match, int matchIndex) = 0;
    virtual void OnDestroyMatch(GemMatch* match) = 0;
    virtual void OnFinishDestroyBlocksEvent() = 0;
    virtual std::vector<FlyFXTargetData> GetGemBreakTargets(GemType gemType) = 0;
    virtual void ProcessGemBreakExtraEffects(GemMatch* gemMatch) = 0;
};
