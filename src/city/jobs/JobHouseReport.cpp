/*
 * Copies a job house's data id and level into an analytics record; type and display name keep
 * their defaults when its data row is missing.
 */
#include "city/jobs/JobHouseReport.h"

#include "city/jobs/JobHouse.h"
#include "city/jobs/JobHouseData.h"

QFAnalyticsManager::JobHouse JobHouseReport(const OrvCore::JobHouse& house) {
    QFAnalyticsManager::JobHouse report;
    report.dataId = house.DataID.value_or("");
    report.level = house.Level;
    if (const OrvCore::JobHouseData* row = house.GetData()) {
        report.type = row->t;
        report.displayName = row->nm;
    }
    return report;
}
