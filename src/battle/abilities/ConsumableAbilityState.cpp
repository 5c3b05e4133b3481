#include "battle/abilities/ConsumableAbilityState.h"

#include <utility>

#include "battle/abilities/ConsumableAbilityDataManager.h"
#include "battle/scripts/ConsumableDataManager.h"
#include "engine/util/Log.h"

std::unique_ptr<ConsumableAbilityState> ConsumableAbilityState::Create(const ConsumableData* data,
                                                                       int quantity, int slotIndex) {
    const ConsumableAbilityData* ability = data ? data->ConsumableAbility() : nullptr;
    if (!ability) {
        // The table reported the missing ability when it loaded; a state without it would be used
        // and do nothing.
        Engine::Debug::LogError("consumable '" + (data ? data->ID() : std::string()) +
                                "' has no consumable ability; it is not carried into the match");
        return nullptr;
    }
    auto state = std::make_unique<ConsumableAbilityState>();
    // Rows are owned by their table for the run; the item only reads them.
    auto item = std::make_shared<AbilityItem>(const_cast<ConsumableAbilityData*>(ability), false, true);
    state->Init(nullptr, std::move(item), true);
    state->consumableData = data;
    state->quantity = quantity;
    state->Index = slotIndex;
    return state;
}

std::optional<std::string> ConsumableAbilityState::consumableId() const {
    if (!consumableData) {
        return std::nullopt;
    }
    return consumableData->ID();
}
