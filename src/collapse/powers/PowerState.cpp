/*
 * Keeps a power's charge in the inherited CostFilled and measures it against a cost worked out
 * anew on each call, since the level's boost can shift it. Adding and filling up both end in
 * UpdatePowerInternals, which shows or hides the trigger button and logs the change; clearing does
 * the same two things itself.
 */
#include "collapse/powers/PowerState.h"

#include <string>

#include "battle/abilities/AbilityItem.h"
#include "collapse/levelgame/BattlePanels.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/powers/PowerData.h"
#include "engine/util/Journey.h"

namespace GXProto {

PowerState::PowerState(PowerData* pd) {
    SetPowerData(pd);
    CostFilled = 0;
}

PowerData* PowerState::powerData() const {
    return Item ? dynamic_cast<PowerData*>(Item->Form()) : nullptr;
}

void PowerState::SetPowerData(PowerData* pd) {
    Item = std::make_shared<AbilityItem>(pd, false, false);
}

int PowerState::GetPowerCost() const {
    const PowerData* pd = powerData();
    if (!pd) {
        return 0;
    }
    float cost = float(pd->Cost());
    if (GXGame::HasInstance()) {
        cost += GXGame::Instance()->GetPowerBoostAmount(pd->Cost());
    }
    // The boost is added before the cut: cost 10 with a boost of -2.5 is 7.5, so 7.
    return int(cost);
}

bool PowerState::IsCharged() const {
    // The row check matters: without a row the cost is 0, and an empty charge would count as full.
    return powerData() && CostFilled >= float(GetPowerCost());
}

bool PowerState::IsInPreChargeState() const {
    const PowerData* pd = powerData();
    // With cost 10 and threshold 3, this holds from a charge of 7 on, full charge included.
    return pd && CostFilled >= float(GetPowerCost() - pd->PreChargeThreshold());
}

void PowerState::AddPowerCharge(float amount) {
    const float old = CostFilled;
    CostFilled += amount;
    const int cost = GetPowerCost();
    if (CostFilled > float(cost)) {
        CostFilled = float(cost);
    }
    UpdatePowerInternals(cost, old);
}

void PowerState::MaxOutPowerCharge() {
    const float old = CostFilled;
    const int cost = GetPowerCost();
    CostFilled = float(cost);
    UpdatePowerInternals(cost, old);
}

void PowerState::ClearPowerCharge() {
    const float old = CostFilled;
    if (BattleTopPanel::HasInstance()) {
        BattleTopPanel::Instance()->HideAbilityTriggerButton();
    }
    CostFilled = 0;
    LogCharge(old);
}

void PowerState::OnBlockDestroyed(PZGameBlock* block, PZGameBlock::DestroyType) {
    const PowerData* pd = powerData();
    if (block && pd && block->gemType == pd->ChargeGemType()) {
        AddPowerCharge(1);
    }
}

void PowerState::UpdatePowerInternals(int powerCost, float oldPowerValue) {
    if (!powerData()) {
        return;
    }
    if (BattleTopPanel::HasInstance()) {
        if (CostFilled >= float(powerCost)) {
            BattleTopPanel::Instance()->ShowAbilityTriggerButton();
        } else {
            BattleTopPanel::Instance()->HideAbilityTriggerButton();
        }
    }
    LogCharge(oldPowerValue);
}

void PowerState::LogCharge(float oldPowerValue) const {
    const PowerData* pd = powerData();
    // Only whole steps are logged: 3.2 to 3.8 writes nothing.
    if (!pd || int(oldPowerValue) == int(CostFilled)) {
        return;
    }
    Engine::Journey::Log("power charge " + pd->ID() + " " + std::to_string(int(CostFilled)) + "/" +
                         std::to_string(GetPowerCost()));
}

} // namespace GXProto
