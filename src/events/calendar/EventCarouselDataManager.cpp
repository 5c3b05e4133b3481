#include "events/calendar/EventCarouselDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<EventCarouselDataManager, EventCarouselData>;
template class OrvCore::DataManager<EventCarouselDataManager, EventCarouselData>;
