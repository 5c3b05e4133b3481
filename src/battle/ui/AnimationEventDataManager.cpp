#include "battle/ui/AnimationEventDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<AnimationEventDataManager, AnimationEventData>;
template class OrvCore::DataManager<AnimationEventDataManager, AnimationEventData>;
