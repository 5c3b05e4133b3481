#include "collapse/board/blocks/PZGameBlock.h"

#include "collapse/board/grid/PZGameBoard.h"

namespace GXProto {

void PZGameBlock::ChangeGemType(GemType newType) {
    gemType = newType;
    if (gemModifier() != GemModifier::None && !CanReceiveGemModifier(gemModifier())) {
        _SetGemModifier(GemModifier::None, true);
    } else {
        _SetGemModifier(gemModifier(), true);
    }
}

void PZGameBlock::OnDestroy() {
    if (PZGameBoard* board = PZGameBoard::Instance()) {
        board->OnDestroyBlock(this);
    }
}

} // namespace GXProto
