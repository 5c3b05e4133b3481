#include "modes/racing/data/RacingGameSettingsData.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<RacingGameSettingsData, OrvCore::DummyData>;
