#include "gear/gearslots/RecipeDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<RecipeDataManager, RecipeData>;
template class OrvCore::DataManager<RecipeDataManager, RecipeData>;
