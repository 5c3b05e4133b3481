#include "tutorial/table/TutorialDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<TutorialDataManager, TutorialState>;
template class OrvCore::DataManager<TutorialDataManager, TutorialState>;
