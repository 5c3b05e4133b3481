// The templates of the gear screens (the slot view, the equip, equip-all and level-up popups and
// the upgrade sequence), registered under their short names, and the gear panel's own content in
// the hub's gear flyout.
#pragma once

class RosterSuperstarGearController;

namespace GearLayouts {

constexpr const char* kSlotPath = "UI/FrontEnd/GearSlot";
constexpr const char* kEquipPath = "UI/FrontEnd/GearEquip";
constexpr const char* kEquipAllPath = "UI/FrontEnd/GearEquipAll";
constexpr const char* kLevelUpPath = "UI/FrontEnd/GearLevelUp";
constexpr const char* kSequencePath = "UI/FrontEnd/GearUpgradeSequence";

void Register();
// The slot anchors, tier label and buttons, inside the flyout's panel (1000 x 360).
void FillPanel(RosterSuperstarGearController& panel);

} // namespace GearLayouts
