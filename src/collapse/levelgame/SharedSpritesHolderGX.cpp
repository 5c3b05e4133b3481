/*
 * Answers which picture, colour, template or effect belongs to a gem, obstacle, tile or power-up,
 * mostly by turning the type into a row number and reading a table at that row. GetGemTypeIndex
 * fixes the row order that the gem tables share, so they must be filled in that order. Awake
 * builds plain art when no gem pictures are there yet, and the look-ups then read what it or the
 * scene left in the public tables. Look-ups through Row log a missing row; the others return null
 * silently.
 */
#include "collapse/levelgame/SharedSpritesHolderGX.h"

#include <string>
#include <tuple>
#include <utility>

#include "collapse/board/tables/PZGameBlockSpawner.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/TileDataManager.h"
#include "engine/util/Log.h"

namespace GXProto {

namespace {
// The stand-in art's own colours: obstacles a crate's brown, the pieces that are no coloured gem
// (power pieces, items) grey, on the board as in their goal pictures.
constexpr Engine::Color kObstacleArt(0.55f, 0.47f, 0.38f);
constexpr Engine::Color kPieceArt(0.6f, 0.6f, 0.64f);
} // namespace

// White and Loot share row 6, so 23 types need 22 rows. Renumbering a case moves that type to
// other art in every gem table at once. Obstacle has no case and takes the default.
int SharedSpritesHolderGX::GetGemTypeIndex(GemType gem, bool returnNegativeIfInvalid) {
    switch (gem) {
    case GemType::Black: return 0;
    case GemType::Red: return 1;
    case GemType::Blue: return 2;
    case GemType::Green: return 3;
    case GemType::Yellow: return 4;
    case GemType::Purple: return 5;
    case GemType::White: return 6;
    case GemType::Loot: return 6;
    case GemType::Power_ClearVertical: return 7;
    case GemType::Power_ClearHorizontal: return 8;
    case GemType::Power_ClearArea: return 9;
    case GemType::Power_ClearBlack: return 10;
    case GemType::Power_ClearRed: return 11;
    case GemType::Power_ClearBlue: return 12;
    case GemType::Power_ClearGreen: return 13;
    case GemType::Power_ClearYellow: return 14;
    case GemType::Power_ClearPurple: return 15;
    case GemType::Power_ClearWhite: return 16;
    case GemType::Item: return 17;
    case GemType::Chest: return 18;
    case GemType::Rainbow: return 19;
    case GemType::Power_ClearLine: return 20;
    case GemType::Power_ClearColor: return 21;
    default: return returnNegativeIfInvalid ? -1 : 6;
    }
}

// Loot is answered first because its row is White's, which has no entry among the six colours.
Engine::Color SharedSpritesHolderGX::GetGemColor(GemType gemType) const {
    if (gemType == GemType::Loot || gemType == GemType::Rainbow) {
        return lootColor;
    }
    const int index = GetGemTypeIndex(gemType, true);
    // The limit of 6 keeps the colours to Black through Purple, and the size check covers a
    // gemColors table the scene made shorter. Whatever fails gets white.
    if (GemTypeExtension::IsColoredGem(gemType) && index >= 0 && index < 6 && index < int(gemColors.size())) {
        return gemColors[std::size_t(index)];
    }
    return Engine::Color::white();
}

SharedSpritesHolderGX::SpritePtr SharedSpritesHolderGX::GetPieceSprite(GemType gemType) const {
    if (GemTypeExtension::IsColoredGem(gemType) || gemType == GemType::Loot || gemType == GemType::Rainbow) {
        return nullptr;
    }
    return gemType == GemType::Obstacle ? obstaclePieceSprite : powerPieceSprite;
}

PZGameBlock* SharedSpritesHolderGX::GetGemPrefab(GemType gemType, bool returnNullIfInvalid) const {
    // A type without a row of its own falls on the white gem's row unless none is asked for; a
    // type with a row but no template has none.
    if (GetGemTypeIndex(gemType, true) < 0) {
        // Obstacle, for one, has no row: it gives null with the flag set and the white gem's
        // template without it.
        return returnNullIfInvalid ? nullptr : PZGameBlockSpawner::FindBlockPrefabByGemType(GemType::White);
    }
    return PZGameBlockSpawner::FindBlockPrefabByGemType(gemType);
}

// FillStandInArt leaves this table alone, so every kind gives null until the table is filled from
// outside.
PZGameBlock* SharedSpritesHolderGX::GetObstaclePrefab(ObstacleType obstacleType) const {
    const int i = int(obstacleType);
    return i >= 0 && i < int(ObstaclePrefabs.size()) ? ObstaclePrefabs[std::size_t(i)].Get() : nullptr;
}

SharedSpritesHolderGX::VfxInfo SharedSpritesHolderGX::GetObstacleVfx(ObstacleType obstacleType) const {
    return Row(ObstacleVfx, int(obstacleType), "ObstacleVfx");
}

// Index never gives a negative number: a type without a row reads row 6, the picture of White and
// Loot.
std::shared_ptr<Engine::Sprite> SharedSpritesHolderGX::GetGemSprite(GemType gemType) const {
    return Row(GemIcons, Index(gemType), "GemIcons");
}

Engine::GameObject* SharedSpritesHolderGX::GetColorClearSpinVfx(GemType gemType) const {
    // The sound plays before the row is read, so it is heard even when no effect comes back. Call
    // this once per spin wanted, not merely to test for an effect.
    if (colorClearSound) {
        // Spins that start together sound once: the clip is not started over itself.
        OrvCore::OrvSoundPlayer::PlaySound(colorClearSound, true, false, true, 1.0f, 20, 1.0f);
    }
    return Row(colorClearSpinVfx, Index(gemType), "ColorClearSpinVfx").Get();
}

void SharedSpritesHolderGX::Awake() {
    OrvCore::Singleton<SharedSpritesHolderGX>::Awake();
    // GemIcons alone decides. A scene that sets other sprite tables but leaves this one empty has
    // those tables replaced.
    if (GemIcons.empty()) {
        FillStandInArt();
    }
}

void SharedSpritesHolderGX::FillStandInArt() {
    // Must stay one above the highest number GetGemTypeIndex gives, now 21, or the last types lose
    // their rows.
    constexpr int kGemRows = 22;
    constexpr int kPowerEffects = 10;
    const int obstacles = int(ObstacleType::Count);
    // Only the block pictures (icons and blanks) are noted: other art is put on pieces on purpose.
    auto sprites = [this](const std::string& prefix, int rows) {
        std::vector<SpritePtr> table;
        for (int i = 0; i < rows; ++i) {
            table.push_back(Engine::Sprite::Create(prefix + std::to_string(i), {64, 64}));
            // rfind with position 0 tests how the prefix begins: "GX_GemIconLineClear_" passes as
            // well as "GX_GemIcon_", while "GX_Gem_" and "GX_GemOutline_" do not.
            if (prefix.rfind("GX_GemIcon", 0) == 0 || prefix == "GX_GemBlank_") {
                standInArt_.insert(table.back());
            }
        }
        return table;
    };
    GemIcons = sprites("GX_Gem_", kGemRows);
    GemSpritesBlank = sprites("GX_GemBlank_", kGemRows);
    GemSpritesIcon = sprites("GX_GemIcon_", kGemRows);
    GemSpritesIcon_LineClear = sprites("GX_GemIconLineClear_", kGemRows);
    GemSpritesIcon_AreaClear = sprites("GX_GemIconAreaClear_", kGemRows);
    GemSpritesIcon_ColorClear = sprites("GX_GemIconColorClear_", kGemRows);
    GemSpritesOutline = sprites("GX_GemOutline_", kGemRows);
    GemSpritesFill = sprites("GX_GemFill_", kGemRows);
    GemSpritesFXMask = sprites("GX_GemFXMask_", kGemRows);
    gemObjectiveSprites = sprites("GX_Objective_", kGemRows);
    obstacleObjectiveSprites = sprites("GX_ObstacleObjective_", obstacles);
    // Tiles at index 8 or later in the tile table get no goal picture from this art.
    tileObjectiveSprites = sprites("GX_TileObjective_", 8);
    // The goal pictures of obstacles and tiles show a colour of their own (stone, slate); a
    // coloured gem's goal picture takes its gem's tint where it is shown.
    for (const auto& [table, colour] :
         {std::pair{&obstacleObjectiveSprites, kObstacleArt},
          std::pair{&tileObjectiveSprites, Engine::Color(0.35f, 0.48f, 0.58f)}}) {
        for (const SpritePtr& sprite : *table) {
            sprite->color = colour;
            sprite->colorGiven = true;
        }
    }
    // Goals of pieces that are no coloured gem (power pieces, items) show grey.
    for (std::size_t row = 6; row < gemObjectiveSprites.size(); ++row) {
        // Row 6, shared by White and Loot, is the first to turn grey; rows 0 to 5, Black to
        // Purple, are left to take their tint.
        gemObjectiveSprites[row]->color = kPieceArt;
        gemObjectiveSprites[row]->colorGiven = true;
    }
    for (auto& [sprite, name, colour] : {std::tuple{&obstaclePieceSprite, "GX_ObstaclePiece", kObstacleArt},
                                         std::tuple{&powerPieceSprite, "GX_PowerPiece", kPieceArt}}) {
        *sprite = Engine::Sprite::Create(name, {64, 64});
        (*sprite)->color = colour;
        (*sprite)->colorGiven = true;
    }
    // This is a copy, so a later change to gemColors does not reach GemFXColors.
    GemFXColors = gemColors;
    GemVfx.assign(std::size_t(kGemRows), VfxInfo{});
    // Only grows the table, so rows the scene has already filled keep their effects; assign, by
    // contrast, empties every row. colorClearSpinVfx below is treated the same way.
    if (ObstacleVfx.size() < std::size_t(obstacles)) ObstacleVfx.resize(std::size_t(obstacles));
    PowerEffectVfx.assign(std::size_t(kPowerEffects), VfxInfo{});
    if (colorClearSpinVfx.size() < std::size_t(kGemRows)) colorClearSpinVfx.resize(std::size_t(kGemRows));
}

SharedSpritesHolderGX::SpritePtr SharedSpritesHolderGX::GetIconGemSprite(GemType gemType,
                                                                        PZGameBlock::IconGemSpriteType style) const {
    using Style = PZGameBlock::IconGemSpriteType;
    const std::vector<SpritePtr>& table = style == Style::ColorClear  ? GemSpritesIcon_ColorClear
                                          : style == Style::AreaClear ? GemSpritesIcon_AreaClear
                                          : style == Style::LineClear ? GemSpritesIcon_LineClear
                                                                      : GemSpritesIcon;
    const int row = Index(gemType);
    if (row >= 0 && row < int(table.size())) {
        return table[std::size_t(row)];
    }
    // Reached only when the style's table is too short. A null entry inside that table is returned
    // as it is, without trying the plain icon.
    if (row >= 0 && row < int(GemSpritesIcon.size())) {
        return GemSpritesIcon[std::size_t(row)];
    }
    return nullptr;
}

SharedSpritesHolderGX::VfxInfo SharedSpritesHolderGX::GetGemVfx(GemType gemType) const {
    return Row(GemVfx, Index(gemType), "GemVfx");
}

// The pointer leads into the vector itself, so it must not be kept across a resize or refill of
// the table.
const SharedSpritesHolderGX::VfxInfo* SharedSpritesHolderGX::GetPowerEffectVfx(int powerEffectType) const {
    return powerEffectType >= 0 && powerEffectType < int(PowerEffectVfx.size()) ? &PowerEffectVfx[std::size_t(powerEffectType)]
                                                                                : nullptr;
}

const SharedSpritesHolderGX::VfxPrefabAndOffsetInfo*
SharedSpritesHolderGX::GetPowerEffectCombineVfxPrefab(int powerEffectType) const {
    // FillStandInArt does not fill this table; while it is empty every type gives null.
    return powerEffectType >= 0 && powerEffectType < int(powerEffectCombineVfx.size())
               ? &powerEffectCombineVfx[std::size_t(powerEffectType)]
               : nullptr;
}

SharedSpritesHolderGX::SpritePtr SharedSpritesHolderGX::GetObjectiveSprite(GemType gemType) const {
    const int row = Index(gemType);
    return row >= 0 && row < int(gemObjectiveSprites.size()) ? gemObjectiveSprites[std::size_t(row)] : nullptr;
}

SharedSpritesHolderGX::SpritePtr SharedSpritesHolderGX::GetObjectiveSprite(ObstacleType obstacleType) const {
    const int i = int(obstacleType);
    return i >= 0 && i < int(obstacleObjectiveSprites.size()) ? obstacleObjectiveSprites[std::size_t(i)] : nullptr;
}

SharedSpritesHolderGX::SpritePtr SharedSpritesHolderGX::GetObjectiveSpriteForTile(const std::string& tileName) const {
    // Asked before the tile table is loaded, this gives no picture instead of failing, so a caller
    // may need to ask again later.
    if (!TileDataManager::HasInstance() || !TileDataManager::Instance().IsLoaded()) {
        return nullptr;
    }
    const TileData* row = TileDataManager::Instance().GetData(tileName, true);
    if (!row) {
        return nullptr;
    }
    // The tile's position is the only link to its picture: reordering the tile table shifts the
    // goal pictures.
    const int i = TileDataManager::Instance().GetIndex(row);
    return i >= 0 && i < int(tileObjectiveSprites.size()) ? tileObjectiveSprites[std::size_t(i)] : nullptr;
}

Engine::GameObject* SharedSpritesHolderGX::GetPowerupVfxPrefab(const std::string& powerupID) const {
    for (const BoostVfx& entry : BoostVfxs) {
        // The first match ends the search, even if its effect is unset; later entries with the
        // same id are never reached.
        if (entry.ConsumableTriggerScriptID == powerupID) {
            return entry.Vfx.Get();
        }
    }
    return nullptr;
}

SharedSpritesHolderGX::SpritePtr SharedSpritesHolderGX::GetPowerupIcon(const std::string& powerupID) const {
    // Uses find because operator[] would add an empty entry for an unknown id and cannot be called
    // from a const method.
    const auto found = powerupIconImages.find(powerupID);
    return found == powerupIconImages.end() ? nullptr : found->second;
}

void SharedSpritesHolderGX::ReportMissingRow(const char* tableName, int index) const {
    // insert reports true only for a name not yet in the set. After GemIcons is logged for row 9,
    // a miss at row 12 of the same table stays silent, which keeps repeated look-ups from flooding
    // the log.
    if (reportedTables_.insert(tableName).second) {
        Engine::Debug::LogError(std::string("the art table ") + tableName + " holds no row " + std::to_string(index) +
                                "; nothing is shown for it");
    }
}

} // namespace GXProto
