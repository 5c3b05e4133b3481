#include "modes/racing/data/RacingGameSettingsData.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<RacingGameSettingsData, OrvCore::DummyData>;
template class OrvCore::DataManager<RacingGameSettingsData, OrvCore::DummyData>;
