// The passive abilities that the part effect table makes from its trigger-script rows; found
// through the passive ability table like any other.
#pragma once
#include "battle/abilities/PassiveAbilityDataManager.h"

class WeaponAbilityData : public PassiveAbilityData {};
