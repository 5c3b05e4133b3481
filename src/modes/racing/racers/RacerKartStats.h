// A racer's driving numbers for its kart: its boosted racing stats and one skill hook per active
// skill, each with its own per-kart script state.
#pragma once
#include "modes/racing/kart/CarStats.h"

class RacingCharacterItem;

ZUProto::RacerStats RacerKartStats(const RacingCharacterItem& racer);
