// The ability and trigger-script rows in their sports form. So far they read what the shared rows
// read; their sports columns come with the basketball match.
#pragma once
#include "battle/abilities/AbilityDataManager.h"
#include "battle/scripts/TriggerScriptDataManager.h"

class SportsAbilityData : public AbilityData {};

class SportsTriggerScriptData : public TriggerScriptData {};
