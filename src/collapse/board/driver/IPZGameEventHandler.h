// What the collapse board reports to the game that hosts it, one way. Every report has an empty
// default so that a host answers only those it needs; the reports that carry a match join with
// the match record.
#pragma once

namespace GXProto {

class PZGameBlock;

class IPZGameEventHandler {
public:
    virtual ~IPZGameEventHandler() = default;
    // Once per level, before the board sets itself up.
    virtual void OnSetupBoard() {}
    // True just before the first fill of a level starts, false when it has finished.
    virtual void UpdateDropRate(bool) {}
    virtual void OnFinishGemCascade(int) {}
    virtual void OnBreakReinforcedModifierEvent() {}
    virtual void OnCreateBlock(PZGameBlock*) {}
    virtual void OnConvertBlock(PZGameBlock*) {}
    virtual void OnDestroyBlock(PZGameBlock*) {}
    virtual void OnFinishDestroyBlocksEvent() {}
    virtual void OnSelectGridCell(int) {}
    virtual void OnSelectGridCellConfirm() {}
};

} // namespace GXProto
