#include "collapse/board/blocks/PZGameBlock.h"

#include "collapse/board/cells/PZGameGridCell.h"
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

bool PZGameBlock::DoGemTypesMatch(GemType blockColor, GemType tileColor, BlockColorMatchType matchType) {
    switch (matchType) {
    case BlockColorMatchType::ExactMatch: return blockColor == tileColor;
    case BlockColorMatchType::MatchAll: return (int(tileColor) & ~int(blockColor)) == 0;
    default: return (int(blockColor) & int(tileColor)) != 0;
    }
}

bool PZGameBlock::DoBlockColorsMatch(GemType blockColor, GemType tileColor, BlockColorMatchType matchType) {
    if (blockColor == GemType::Obstacle || tileColor == GemType::Obstacle) {
        return false;
    }
    if (GemTypeExtension::IsPowerGem(blockColor) && GemTypeExtension::IsPowerGem(tileColor)) {
        return true;
    }
    return DoGemTypesMatch(blockColor, tileColor, matchType);
}

int PZGameBlock::GetBlockColorIndex(GemType color) {
    unsigned bits = static_cast<unsigned>(int(color));
    if (bits == 0) {
        return -1;
    }
    int index = 0;
    for (int bit = 0; bit < 32; ++bit) {
        if (bits & (1u << bit)) {
            index = bit;
        }
    }
    return index;
}

bool PZGameBlock::CanTriggerMatch() const {
    if (blockType == BlockType::Obstacle || gemType == GemType::Obstacle || !gridCell) {
        return false;
    }
    return gridCell->CanTriggerMatch(false);
}

void PZGameBlock::OnDestroy() {
    if (PZGameBoard* board = PZGameBoard::Instance()) {
        board->OnDestroyBlock(this);
    }
}

} // namespace GXProto
