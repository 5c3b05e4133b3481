// A consumable carried into a match: the ability state of its consumable ability, with no fighter
// of its own, the number the player brings and its slot (the state's Index).
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "battle/abilities/AbilityState.h"

class ConsumableData;

class ConsumableAbilityState : public AbilityState {
public:
    // A state over the consumable's ability row, made as a consumable item; null for a consumable
    // without its ability.
    static std::unique_ptr<ConsumableAbilityState> Create(const ConsumableData* data, int quantity,
                                                          int slotIndex);

    const ConsumableData* consumableData = nullptr;
    int quantity = 0;

    // The consumable's ID; none without one.
    std::optional<std::string> consumableId() const;
};
