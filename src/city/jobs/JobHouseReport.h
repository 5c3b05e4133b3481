// A job house as the analytics reports name it: its building id, level, type and display name.
#pragma once
#include "core/analytics/QFAnalyticsManager.h"

namespace OrvCore {
class JobHouse;
}

QFAnalyticsManager::JobHouse JobHouseReport(const OrvCore::JobHouse& house);
