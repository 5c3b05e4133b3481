#include "collapse/board/blocks/GXGameBlock.h"

#include "collapse/board/driver/PZGame.h"
#include "collapse/board/tables/GemDataManager.h"

namespace GXProto {

GXGameBlock::PowerEffectType GXGameBlock::GetPowerEffectType(GemType gemType) {
    switch (gemType) {
    case GemType::Power_ClearVertical: return PowerEffectType::ClearVertical;
    case GemType::Power_ClearHorizontal: return PowerEffectType::ClearHorizontal;
    case GemType::Power_ClearArea: return PowerEffectType::ClearArea3x3;
    case GemType::Power_ClearBlack:
    case GemType::Power_ClearRed:
    case GemType::Power_ClearBlue:
    case GemType::Power_ClearGreen:
    case GemType::Power_ClearYellow:
    case GemType::Power_ClearPurple:
    case GemType::Power_ClearWhite: return PowerEffectType::ClearColor;
    default: return PowerEffectType::None;
    }
}

void GXGameBlock::TakePowerEffectFromGemType() {
    powerEffectType = GetPowerEffectType(gemType);
    clearedColor = GemType::None;
    if (GemDataManager::HasInstance()) {
        if (const GemData* row = GemDataManager::Instance().GetDataByGemType(gemType)) {
            clearedColor = row->BlockSubColor;
        }
    }
}

void GXGameBlock::ChangeGemType(GemType newGemType, bool changePowerEffectType) {
    PZGameBlock::ChangeGemType(newGemType);
    if (changePowerEffectType) {
        TakePowerEffectFromGemType();
    }
}

void GXGameBlock::SetupBlock() {
    TakePowerEffectFromGemType();
    PZGameBlock::SetupBlock();
}

void GXGameBlock::OnBeginTurn() {
    const bool line = gemType == GemType::Power_ClearVertical || gemType == GemType::Power_ClearHorizontal;
    if (line && turnCount >= 2) {
        ChangeGemType(gemType == GemType::Power_ClearVertical ? GemType::Power_ClearHorizontal
                                                               : GemType::Power_ClearVertical);
        SetupSprite();
        if (PZGame::HasInstance()) {
            PZGame::Instance()->UpdateMatchedGemIcons(true);
        }
    }
    PZGameBlock::OnBeginTurn();
}

void GXGameBlock::OnEndTurn(bool matched) {
    PZGameBlock::OnEndTurn(matched);
    ++turnCount;
}

} // namespace GXProto
