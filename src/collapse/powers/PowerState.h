// A power in the level: its row and the charge it holds. Destroyed gems of the power's charge
// colour add one each; at the cost the top panel shows the trigger button, and using the power
// clears the charge.
#pragma once
#include <memory>

#include "battle/abilities/AbilityState.h"
#include "collapse/board/blocks/PZGameBlock.h"

namespace GXProto {

class PowerData;

class PowerState : public AbilityState {
public:
    explicit PowerState(PowerData* pd);

    // The row, or null when the item holds no power row.
    PowerData* powerData() const;
    void SetPowerData(PowerData* pd);
    float powerCharge() const { return CostFilled; }

    // Adds charge; never above the cost.
    void AddPowerCharge(float amount);
    void MaxOutPowerCharge();
    void ClearPowerCharge();
    void OnBlockDestroyed(PZGameBlock* block, PZGameBlock::DestroyType destroyType);
    bool IsCharged() const;
    bool IsInPreChargeState() const;
    // The row's cost plus the level's power boost, truncated; 0 without a row.
    int GetPowerCost() const;

private:
    void UpdatePowerInternals(int powerCost, float oldPowerValue);
    void LogCharge(float oldPowerValue) const;
};

} // namespace GXProto
