#include "characters/visuals/packages/AnimationVariationDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<AnimationVariationDataManager, AnimationVariationData>;
template class OrvCore::DataManagerV2<AnimationVariationDataManager, AnimationVariationData>;
