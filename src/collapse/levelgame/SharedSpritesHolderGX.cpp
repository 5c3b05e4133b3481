#include "collapse/levelgame/SharedSpritesHolderGX.h"

#include <string>

#include "collapse/board/tables/PZGameBlockSpawner.h"

namespace GXProto {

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

Engine::Color SharedSpritesHolderGX::GetGemColor(GemType gemType) const {
    if (gemType == GemType::Loot || gemType == GemType::Rainbow) {
        return lootColor;
    }
    const int index = GetGemTypeIndex(gemType, true);
    if (GemTypeExtension::IsColoredGem(gemType) && index >= 0 && index < 6 && index < int(gemColors.size())) {
        return gemColors[std::size_t(index)];
    }
    return Engine::Color::white();
}

PZGameBlock* SharedSpritesHolderGX::GetGemPrefab(GemType gemType, bool returnNullIfInvalid) const {
    PZGameBlock* found = PZGameBlockSpawner::FindBlockPrefabByGemType(gemType);
    if (!found && !returnNullIfInvalid) {
        found = PZGameBlockSpawner::FindBlockPrefabByGemType(GemType::Red);
    }
    return found;
}

PZGameBlock* SharedSpritesHolderGX::GetObstaclePrefab(ObstacleType obstacleType) const {
    const int i = int(obstacleType);
    return i >= 0 && i < int(ObstaclePrefabs.size()) ? ObstaclePrefabs[std::size_t(i)].Get() : nullptr;
}

SharedSpritesHolderGX::VfxInfo SharedSpritesHolderGX::GetObstacleVfx(ObstacleType obstacleType) const {
    const int i = int(obstacleType);
    return i >= 0 && i < int(ObstacleVfx.size()) ? ObstacleVfx[std::size_t(i)] : VfxInfo{};
}

std::shared_ptr<Engine::Sprite> SharedSpritesHolderGX::GetGemSprite(GemType gemType) const {
    const int index = GetGemTypeIndex(gemType, true);
    if (index < 0) {
        return nullptr;
    }
    return Engine::Sprite::Create("GX_Gem_" + std::to_string(index), {64, 64});
}

} // namespace GXProto
