// What the collapse board reports to the game that hosts it, one way. Every report has an empty
// default so that a host answers only those it needs.
#pragma once
#include <functional>

#include "battle/scripts/AbilityTriggerScript.h"
#include "collapse/board/tables/GemType.h"

namespace GXProto {

class GemMatch;
class PZGameBlock;
class PZGameGridCell;

class IPZGameEventHandler {
public:
    virtual ~IPZGameEventHandler() = default;
    // Once per level, before the board sets itself up.
    virtual void OnSetupBoard() {}
    // True just before the first fill of a level starts, false when it has finished.
    virtual void UpdateDropRate(bool) {}
    // Once at the end of every move that is not closed as a shuffle: the move's re-matches.
    virtual void OnFinishGemCascade(int) {}
    // A match is being destroyed as a whole. The powers gather their targets with clearList true
    // (the host's list of the move's matches starts again); the tapped group announces itself
    // with clearList false (it joins the move's list).
    virtual void OnCreateGemMatch(GemMatch*, bool) {}
    virtual void OnBreakReinforcedModifierEvent(PZGameBlock*) {}
    virtual void OnCreateBlock(PZGameBlock*) {}
    virtual void OnConvertBlock(PZGameBlock*) {}
    // A block really destroyed (not silently): the match it went with (may be none) and its
    // index there.
    virtual void OnDestroyBlock(PZGameBlock*, GemMatch*, int) {}
    // Once per match the driver destroys (not silently), before its blocks go.
    virtual void OnDestroyMatch(GemMatch*) {}
    virtual void OnFinishDestroyBlocksEvent() {}
    virtual void OnSelectGridCell(int) {}
    // The computer side's turn to pick a cell for a power: the host picks by calling callback
    // itself, with no cell when it has finished. A host that does not pick finishes at once with
    // nothing picked, so that the power still ends.
    virtual void OnSelectGridCellAI(AbilityTriggerScript::ParameterValues&, int,
                                    std::function<void(PZGameGridCell*)> callback, std::function<void()>, GemType) {
        if (callback) {
            callback(nullptr);
        }
    }
    // The player confirmed the cells picked for the side of that index.
    virtual void OnSelectGridCellConfirm(int) {}
};

} // namespace GXProto
