// The level game's block: a gem or a power piece. A power piece carries the effect it fires when
// it is destroyed; a group of pieces fires one combined effect through its dominant piece.
#pragma once
#include <memory>
#include <string>

#include "engine/components/SpriteMask.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"

#include "collapse/board/blocks/PZGameBlock.h"
#include "engine/util/Enum.h"

namespace GXProto {

class GXGameBlock : public PZGameBlock {
public:
    enum class PowerEffectType {
        None = -1,
        ClearVertical = 0,
        ClearHorizontal = 1,
        ClearArea3x3 = 2,
        ClearArea5x5 = 3,
        ClearCross = 4,
        ClearCross3x3 = 5,
        ClearColor = 6,
        ColorIntoLineClear = 7,
        ColorIntoAreaClear = 8,
        ClearBoard = 9,
    };
    // The effect a single piece of the gem type carries (None for every other type).
    static PowerEffectType GetPowerEffectType(GemType gemType);

    PowerEffectType powerEffectType = PowerEffectType::None;
    // A colour piece's colour; for a group's dominant piece, the colour of the group's colour piece.
    GemType clearedColor = GemType::None;
    GemType dominantGemType = GemType::None;
    // Turn ends seen; a line piece turns across from the start of its third turn on.
    int turnCount = 0;
    // Set when the piece's clear starts: a clear started again for it ends at once.
    bool isPowerGemTriggered = false;

    // The gem type, with the effect type and cleared colour that follow from it.
    void ChangeGemType(GemType newGemType) override { ChangeGemType(newGemType, true); }
    // changePowerEffectType false: only the gem type changes.
    void ChangeGemType(GemType newGemType, bool changePowerEffectType);
    void ResetTurnCount() { turnCount = 1; }
    // The looping preview of an effect the piece's group would fire (None: no preview), spawned on
    // the particle canvas from the sprite holder's template for the type; it follows the piece,
    // is clipped to its shape and bounces with it. (blocks/GXGameBlockPreview.cpp)
    void ChangePowerEffectGemVfx(PowerEffectType type, const std::string& signature);
    void DestroyPowerEffectGemVfx();
    PowerEffectType gemPowerEffectType = PowerEffectType::None;
    std::string powerEffectSignature;
    Engine::Ref<Engine::GameObject> gemPowerEffectVfx;
    Engine::Vector3 origGemPowerEffectVfxScale{0, 0, 0};
    // The preview's clip: the sprite (the block's own without one), its scale and offset.
    std::shared_ptr<Engine::Sprite> vfxMaskSprite;
    Engine::Vector3 vfxMaskSpriteOffset{0, 0, 0};
    Engine::Vector3 vfxMaskSpriteScale{0, 0, 0};
    void Update() override;
    void LateUpdate() override;
    // Idle as a plain block is, and without a preview to place.
    bool FrameHooksIdle() const override;
    GXGameBlock* AsLevelBlock() override { return this; }
    void OnDestroy() override;
    bool DestroyBlock(GemMatch* match, int matchIndex, const BlockDestroyedCallback& callback, DestroyType destroyType,
                      bool silent) override;
    // The effect type and cleared colour follow the gem type the block was set up with.
    void SetupBlock() override;
    // A piece that fires plays its effect type's convert and destroy effects; a colour piece, a
    // gem and a piece that fires nothing keep their gem type's (a stripped piece keeps none).
    void SetupBlockVfx() override;
    void OnBeginTurn() override;
    void OnEndTurn(bool matched) override;

private:
    void TakePowerEffectFromGemType();
    // Set while ChangeGemType(type, false) sets the block up: the effect stays as it was.
    bool keepPowerEffect_ = false;
    void PlacePowerEffectGemVfx();
    void UpdateSpriteMask(Engine::GameObject* vfx);
    Engine::Ref<Engine::GameObject> shownPreviewTemplate_;
    Engine::Ref<Engine::GameObject> maskedPreview_;
    Engine::Ref<Engine::SpriteMask> previewMask_;
};

// An item block: never matched, taken only by clears, pieces, orthogonal neighbours' matches,
// abilities and rockets; its spawn parameters name its item row.
class GXGameBlockItem : public PZGameBlock {
public:
    int spawnItemIndex() const { return _spawnItemIndex; }
    bool CanBeMatched() const override { return false; }
    bool CanBeDestroyed(DestroyType destroyType, GemType matchGemType) const override;
    // A decimal index (empty: none); text that is no whole number is refused (logged, index -1)
    // instead of raising a format error: an exception must not escape the board's spawn road,
    // and the base step it would skip does nothing.
    void ProcessSpawnParams(const std::string& spawnParams) override;
    void SetupSprite() override;
    // The item flies to the top panel's item counter (not to a goal icon).
    void SpawnObjectiveSprites(Engine::GameObject* objectivePrefab, Engine::Vector3 offset) override;
    int _spawnItemIndex = -1;
};

} // namespace GXProto

template <> struct Engine::EnumTraits<GXProto::GXGameBlock::PowerEffectType> {
    using T = GXProto::GXGameBlock::PowerEffectType;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<T> members[] = {
        {"None", T::None},
        {"ClearVertical", T::ClearVertical},
        {"ClearHorizontal", T::ClearHorizontal},
        {"ClearArea3x3", T::ClearArea3x3},
        {"ClearArea5x5", T::ClearArea5x5},
        {"ClearCross", T::ClearCross},
        {"ClearCross3x3", T::ClearCross3x3},
        {"ClearColor", T::ClearColor},
        {"ColorIntoLineClear", T::ColorIntoLineClear},
        {"ColorIntoAreaClear", T::ColorIntoAreaClear},
        {"ClearBoard", T::ClearBoard},
    };
};
