#include "characters/tables/CharacterGemDataManager.h"

ObstacleDataManager& CharacterGemDataManager::Instance() {
    return InstanceAs<CharacterGemDataManager>();
}
