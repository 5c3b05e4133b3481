// The advert spots of the game; analytics reports them by name, so the list lives with it.
#pragma once
#include "core/analytics/QFAdsPlacementType.h"
