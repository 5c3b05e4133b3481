/*
 * Ties the effect a power piece fires to its gem type, and gives item blocks their own rules for
 * destruction, spawn parameters and collection. A type change goes through the base class, which
 * calls SetupBlock again; there the effect and cleared colour are derived afresh unless a flag
 * holds them. The convert and destroy templates are then chosen by that effect. Line pieces count
 * the turn ends they see and swap direction at a turn's start.
 */
#include "collapse/board/blocks/GXGameBlock.h"

#include <charconv>
#include <string>

#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/levelgame/BattlePanels.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "collapse/board/tables/GemDataManager.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Log.h"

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
    // Cleared before the lookup, so a type without a row, or a missing table, does not keep the
    // former type's colour.
    clearedColor = GemType::None;
    if (GemDataManager::HasInstance()) {
        if (const GemData* row = GemDataManager::Instance().GetDataByGemType(gemType)) {
            clearedColor = row->BlockSubColor;
        }
    }
}

void GXGameBlock::ChangeGemType(GemType newGemType, bool changePowerEffectType) {
    if (!changePowerEffectType) {
        // The base change sets the block up again, which must not take the effect from the new type.
        keepPowerEffect_ = true;
        // The base change reaches this class's SetupBlock, which reads the flag. It has to be
        // dropped right afterwards, or later set-ups would hold on to an old effect.
        PZGameBlock::ChangeGemType(newGemType);
        keepPowerEffect_ = false;
        return;
    }
    // The new type's preview clip comes from its template.
    if (SharedSpritesHolderGX::HasInstance()) {
        const PZGameBlock* prefab = SharedSpritesHolderGX::Instance()->GetGemPrefab(newGemType, true);
        // A template that is no GXGameBlock leaves the present mask values as they are.
        if (const auto* shape = dynamic_cast<const GXGameBlock*>(prefab)) {
            vfxMaskSprite = shape->vfxMaskSprite;
            vfxMaskSpriteOffset = shape->vfxMaskSpriteOffset;
            vfxMaskSpriteScale = shape->vfxMaskSpriteScale;
        }
    }
    PZGameBlock::ChangeGemType(newGemType);
    TakePowerEffectFromGemType();
}

void GXGameBlock::SetupBlock() {
    if (!keepPowerEffect_) {
        TakePowerEffectFromGemType();
    }
    PZGameBlock::SetupBlock();
}

void GXGameBlock::SetupBlockVfx() {
    if (powerEffectType == PowerEffectType::None) {
        // An ordinary gem has effect None too, so the gem type tells it from a power piece whose
        // effect was taken away.
        if (!GemTypeExtension::IsPowerGem(gemType)) {
            PZGameBlock::SetupBlockVfx();
        }
        return;
    }
    if (GemTypeExtension::IsColorClearGem(gemType)) {
        PZGameBlock::SetupBlockVfx();
        return;
    }
    const SharedSpritesHolderGX* holder = SharedSpritesHolderGX::HasInstance() ? SharedSpritesHolderGX::Instance() : nullptr;
    const SharedSpritesHolderGX::VfxInfo* entry = holder ? holder->GetPowerEffectVfx(int(powerEffectType)) : nullptr;
    // Without a holder or an entry both templates are emptied, so those of a former effect cannot
    // play.
    convertFxPrefab = entry ? entry->convertVfx : Engine::Ref<Engine::GameObject>{};
    destroyFxPrefab = entry ? entry->destroyVfx : Engine::Ref<Engine::GameObject>{};
}

void GXGameBlock::OnBeginTurn() {
    const bool line = gemType == GemType::Power_ClearVertical || gemType == GemType::Power_ClearHorizontal;
    // A count of 0 reaches 2 after two OnEndTurn calls, so the first swap comes at the third
    // start. The count is not reset here, so the piece swaps again at each later start; after
    // ResetTurnCount sets 1, one turn end is enough.
    if (line && turnCount >= 2) {
        // The one-argument form takes the effect along, so the piece clears in the direction it
        // now shows.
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

bool GXGameBlockItem::CanBeDestroyed(DestroyType destroyType, GemType matchGemType) const {
    // The base's refusal is final; the list below can only narrow what it allows. A destroy type
    // added to the enum leaves items standing until it is listed here.
    if (!PZGameBlock::CanBeDestroyed(destroyType, matchGemType)) {
        return false;
    }
    switch (destroyType) {
    case DestroyType::VerticalClear:
    case DestroyType::HorizontalClear:
    case DestroyType::AreaClear:
    case DestroyType::AdjacentMatch_Orthogonal:
    case DestroyType::PowerGem:
    case DestroyType::Ability:
    case DestroyType::SpaceRocket: return true;
    default: return false;
    }
}

void GXGameBlockItem::ProcessSpawnParams(const std::string& spawnParams) {
    // Reset first, so empty or refused text does not leave the index of an earlier spawn.
    _spawnItemIndex = -1;
    if (spawnParams.empty()) {
        return;
    }
    int value = 0;
    const char* end = spawnParams.data() + spawnParams.size();
    const auto [at, ec] = std::from_chars(spawnParams.data(), end, value);
    // Both tests are needed: "12a" parses as 12 without an error but stops before the end, while
    // "abc" or a number too large for int sets the error. "-3" passes, and SetupSprite treats it
    // as no index.
    if (ec != std::errc() || at != end) {
        Engine::Debug::LogError("item spawn parameters \"" + spawnParams + "\" are not a whole number");
        return;
    }
    _spawnItemIndex = value;
    SetupSprite();
}

void GXGameBlockItem::SetupSprite() {
    // The item keeps its template's sprite: an item row's own sprite is not set up.
    if (gemType == GemType::Item && MainImage() && _spawnItemIndex >= 0) {
        Engine::Debug::LogError("cannot spawn block item");
    }
    PZGameBlock::SetupSprite();
}

} // namespace GXProto

namespace GXProto {

void GXGameBlockItem::SpawnObjectiveSprites(Engine::GameObject* objectivePrefab, Engine::Vector3 offset) {
    if (!objectivePrefab) {
        return;
    }
    // The scale is restored before the checks below, so this happens even when no sprite can fly.
    transform()->SetLocalScale(origScale);
    BattleTopPanel* top = BattleTopPanel::HasInstance() ? BattleTopPanel::Instance() : nullptr;
    GXGameBoard* board = GXGameBoard::Instance();
    if (!top || !top->itemCounter || !board) {
        return;
    }
    const SharedSpritesHolderGX* holder = SharedSpritesHolderGX::HasInstance() ? SharedSpritesHolderGX::Instance() : nullptr;
    const Engine::Color colour = holder ? holder->GetGemColor(gemType) : Engine::Color::white();
    board->StartRoutine(board->SpawnObjectiveSprite(objectivePrefab, top->itemCounter.Get(), transform(), colour, offset,
                                                    {}, {}, false));
}

} // namespace GXProto
