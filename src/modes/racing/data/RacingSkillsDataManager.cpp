/*
 * Generates the skills table's template code; it has no logic of its own.
 */
#include "modes/racing/data/RacingSkillsDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<RacingSkillsDataManager, RacingSkillsData>;
template class OrvCore::DataManagerV2<RacingSkillsDataManager, RacingSkillsData>;
