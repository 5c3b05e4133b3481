// The art tables of the collapse board: the row of each gem type in every table indexed by gem
// type, the gem sprites in their styles, the gem colours, the block templates, the effect
// templates of gems, obstacles and power pieces, the goal pictures and the power-up effects.
// Every look-up is bounds-checked: a table too short for a row gives none and is reported once.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/board/ObstacleType.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "engine/objects/GameObject.h"

#include "collapse/board/grid/GXGameGoal.h"
#include "collapse/board/tables/GemType.h"
#include "collapse/levelgame/TrailVFXSet.h"
#include "core/Singleton.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Math.h"

namespace Engine {
struct AudioClip;
}

namespace GXProto {

class PZGameBlock;

class SharedSpritesHolderGX : public OrvCore::Singleton<SharedSpritesHolderGX> {
public:
    using SpritePtr = std::shared_ptr<Engine::Sprite>;
    // A holder placed without art gets the code-built stand-in art (FillStandInArt).
    void Awake() override;
    // One named sprite per row of every sprite table, one empty effect row per gem type, obstacle
    // and power effect.
    void FillStandInArt();

    // Black 0 … Purple 5, White and Loot 6, the pieces 7 … 16, Item 17, Chest 18, Rainbow 19,
    // Power_ClearLine 20, Power_ClearColor 21; any other type -1 when asked, else 6.
    static int GetGemTypeIndex(GemType gem, bool returnNegativeIfInvalid);
    // The effect templates of a kind of piece: when it is converted and when it is destroyed.
    struct VfxInfo {
        Engine::Ref<Engine::GameObject> convertVfx;
        Engine::Ref<Engine::GameObject> destroyVfx;
    };
    // The obstacle block template of a kind (none for a negative value or one past the table).
    PZGameBlock* GetObstaclePrefab(ObstacleType obstacleType) const;
    // The effects of a kind of obstacle (none set for a kind past the table).
    VfxInfo GetObstacleVfx(ObstacleType obstacleType) const;
    // Indexed by obstacle type; the level scene fills them.
    std::vector<Engine::Ref<PZGameBlock>> ObstaclePrefabs;
    std::vector<VfxInfo> ObstacleVfx;
    // The effects of a gem an ability hits (the burst at its end is destroyVfx).
    VfxInfo AbilityGems;

    // A power piece's looping preview: its template and where it sits off the piece.
    struct VfxPrefabAndOffsetInfo {
        Engine::Ref<Engine::GameObject> vfxPrefab;
        Engine::Vector3 offset{0, 0, 0};
    };
    // Indexed by power effect type; none for a negative type or one past the table.
    const VfxPrefabAndOffsetInfo* GetPowerEffectGemVfx(int powerEffectType) const {
        return powerEffectType >= 0 && powerEffectType < int(PowerEffectGemVfx.size())
                   ? &PowerEffectGemVfx[std::size_t(powerEffectType)]
                   : nullptr;
    }
    std::vector<VfxPrefabAndOffsetInfo> PowerEffectGemVfx;
    // The prop a clear of the type shows as it fires; none for a negative type or one past the table.
    Engine::GameObject* GetPowerEffectTriggerPrefab(int powerEffectType) const {
        return powerEffectType >= 0 && powerEffectType < int(PowerEffectTriggerPrefabs.size())
                   ? PowerEffectTriggerPrefabs[std::size_t(powerEffectType)].Get()
                   : nullptr;
    }
    std::vector<Engine::Ref<Engine::GameObject>> PowerEffectTriggerPrefabs;

    // The spin of a colour clear in the gem's colour (plays the colour-clear sound); none past
    // the table. The board clear spins with the rainbow spin when there is one.
    Engine::GameObject* GetColorClearSpinVfx(GemType gemType) const;
    std::vector<Engine::Ref<Engine::GameObject>> colorClearSpinVfx;
    Engine::Ref<Engine::GameObject> rainbowSpinVfx;
    std::shared_ptr<Engine::AudioClip> colorClearSound;

    // The six colours from the colour table, one shared colour for Loot and Rainbow, white else.
    Engine::Color GetGemColor(GemType gemType) const;
    // The gem picture of the type, named "GX_Gem_<index>" after its row (the art sets come with the
    // level game's presentation); none for a type without a row.
    std::shared_ptr<Engine::Sprite> GetGemSprite(GemType gemType) const;
    // The picture a board piece with no colour of its own shows (an obstacle, a power piece, an
    // item); none for a coloured gem, Loot and Rainbow, which show as their colour.
    SpritePtr GetPieceSprite(GemType gemType) const;
    bool IsPieceSprite(const SpritePtr& sprite) const {
        return sprite && (sprite == obstaclePieceSprite || sprite == powerPieceSprite);
    }
    // Whether the picture is one of the plain ones the holder makes for itself when the scene
    // brings no art: a block does not show those.
    bool IsStandInArt(const SpritePtr& sprite) const { return sprite && standInArt_.count(sprite) > 0; }
    // The block template "Prefabs_GX/Battle/Blocks/Block_<name>" of the type, or none; a type
    // without a row takes the white gem's unless returnNullIfInvalid.
    PZGameBlock* GetGemPrefab(GemType gemType, bool returnNullIfInvalid) const;

    // ---- sprites by gem type and the goal pictures ----
    SpritePtr GetBlankGemSprite(GemType gemType) const { return Row(GemSpritesBlank, Index(gemType), "GemSpritesBlank"); }
    SpritePtr GetIconGemSprite(GemType gemType) const { return Row(GemSpritesIcon, Index(gemType), "GemSpritesIcon"); }
    // The style's table at the gem's row, else the plain icon, else none.
    SpritePtr GetIconGemSprite(GemType gemType, PZGameBlock::IconGemSpriteType style) const;
    SpritePtr GetGemOutlineIconSprite(GemType gemType) const {
        return Row(GemSpritesOutline, Index(gemType), "GemSpritesOutline");
    }
    SpritePtr GetGemFillIconSprite(GemType gemType) const { return Row(GemSpritesFill, Index(gemType), "GemSpritesFill"); }
    SpritePtr GetGemFXMaskSprite(GemType gemType) const { return Row(GemSpritesFXMask, Index(gemType), "GemSpritesFXMask"); }
    VfxInfo GetGemVfx(GemType gemType) const;
    // None for a negative type or one past the table.
    const VfxInfo* GetPowerEffectVfx(int powerEffectType) const;
    const VfxPrefabAndOffsetInfo* GetPowerEffectCombineVfxPrefab(int powerEffectType) const;
    // The goal pictures: none past the end of their tables (no report).
    SpritePtr GetObjectiveSprite(GemType gemType) const;
    SpritePtr GetObjectiveSprite(ObstacleType obstacleType) const;
    // By the tile's row position in the tile table; none for a tile the table does not hold.
    SpritePtr GetObjectiveSpriteForTile(const std::string& tileName) const;
    // The effect of the first power-up entry whose trigger script id is exactly the id.
    Engine::GameObject* GetPowerupVfxPrefab(const std::string& powerupID) const;
    SpritePtr GetPowerupIcon(const std::string& powerupID) const;

    std::vector<SpritePtr> GemIcons, GemSpritesBlank, GemSpritesIcon, GemSpritesIcon_LineClear, GemSpritesIcon_AreaClear,
        GemSpritesIcon_ColorClear, GemSpritesOutline, GemSpritesFill, GemSpritesFXMask;
    std::vector<SpritePtr> gemObjectiveSprites, obstacleObjectiveSprites, tileObjectiveSprites;
    SpritePtr obstaclePieceSprite, powerPieceSprite;
    std::vector<Engine::Color> GemFXColors;
    std::vector<VfxInfo> GemVfx, PowerEffectVfx;
    std::vector<VfxPrefabAndOffsetInfo> powerEffectCombineVfx;
    Engine::Ref<Engine::GameObject> rainbowDestroyVfx;
    std::shared_ptr<TrailVFXSet> BlenderTrailSet;
    SpritePtr rainbowBlenderSprite;
    std::map<std::string, SpritePtr> powerupIconImages;
    struct BoostVfx {
        std::string ConsumableTriggerScriptID;
        Engine::Ref<Engine::GameObject> Vfx;
    };
    std::vector<BoostVfx> BoostVfxs;

    std::vector<Engine::Color> gemColors = {{0.2f, 0.2f, 0.2f}, {0.9f, 0.1f, 0.1f}, {0.1f, 0.4f, 0.95f},
                                            {0.1f, 0.8f, 0.2f}, {0.95f, 0.85f, 0.1f}, {0.6f, 0.2f, 0.8f}};
    Engine::Color lootColor{1.0f, 0.75f, 0.2f};
    // The goals a level without goals plays (none are set in this scene); the level board takes
    // this array itself.
    std::shared_ptr<std::vector<GXGameGoal::GoalInfo>> defaultGoals = std::make_shared<std::vector<GXGameGoal::GoalInfo>>();
    // The flight every collected piece's copy takes to its goal icon unless it brings its own.
    std::shared_ptr<TrailVFXSet> defaultTrailVFXSet;

private:
    static int Index(GemType gemType) { return GetGemTypeIndex(gemType, false); }
    // The row, or none (reported once per table) when the table is too short.
    template <class T> T Row(const std::vector<T>& table, int index, const char* tableName) const {
        if (index >= 0 && index < int(table.size())) {
            return table[std::size_t(index)];
        }
        ReportMissingRow(tableName, index);
        return T{};
    }
    void ReportMissingRow(const char* tableName, int index) const;
    mutable std::set<std::string> reportedTables_;
    // Held so that no later picture can take a stand-in's place in memory.
    std::set<SpritePtr> standInArt_;
};

} // namespace GXProto
