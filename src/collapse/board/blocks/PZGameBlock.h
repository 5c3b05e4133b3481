// One piece on the collapse board: a gem, an obstacle or an item in one or more cells. Its anchor
// is the top-left cell of its footprint; every covered cell holds it. So far it carries its kind,
// footprint, gem row, counter and modifier; motion and destruction come with the drop rules.
#pragma once
#include <optional>
#include <string>

#include "collapse/board/blocks/PZGameBlockModifiers.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace GXProto {

class PZGameGridCell;
class PZGameBoard;

class PZGameBlock : public Engine::Behaviour, public PZGameBlockModifiers {
public:
    // Footprint in cells.
    int gridWidth = 1;
    int gridHeight = 1;
    // The anchor cell.
    Engine::Ref<PZGameGridCell> gridCell;
    // The gem row the block was set up from (empty: none).
    std::string gemID;
    int startingCounter = 0;
    bool canBePlacedInOutsideCell = false;
    // Set while the block is kept out of view until the fill shows it.
    bool hidden = false;

    // Takes the gem type (and keeps a modifier only when the new type can carry it).
    void ChangeGemType(GemType newType);
    // Kept as the board calls it; the value is not applied.
    void SetColorOverride(std::optional<GemType>) {}
    // Where the block sits relative to its anchor's centre.
    Engine::Vector3 GetPositionOffset() const { return {0, 0, 0}; }

    void OnDestroy() override;
};

} // namespace GXProto
