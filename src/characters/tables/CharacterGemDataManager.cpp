#include "characters/tables/CharacterGemDataManager.h"

#include "core/data/TableInstance.h"

ObstacleDataManager& CharacterGemDataManager::Instance() {
    return InstanceAs<CharacterGemDataManager>();
}
