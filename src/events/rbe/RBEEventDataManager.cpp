/*
 * Builds event records from table rows and measures the time an event has left. Populate resolves
 * the point method group and the segment through their own managers and stores both times as UTC,
 * which the countdown then compares with the current epoch time.
 */
#include "events/rbe/RBEEventDataManager.h"

#include <algorithm>

#include "core/RJUtils.h"
#include "core/data/TableInstance.h"
#include "engine/util/Log.h"
#include "events/rbe/RBEGroupedRows.h"

template class OrvCore::DataManagerCore<RBEEventDataManager, RBEEventData>;
template class OrvCore::DataManager<RBEEventDataManager, RBEEventData>;

using RBEGroupedRows::CellInt;
using RBEGroupedRows::CellText;

namespace {

// A missing column returns early with a default date that is not marked UTC; otherwise the parsed
// date is labelled UTC.
Engine::DateTime ReadUtcDate(const Engine::Json::Object& row, std::string_view key) {
    if (!row.contains(key)) {
        return {};
    }
    const Engine::DateTime date = OrvCore::RJUtils::ParseDateTime(CellText(row, key), Engine::DateTime());
    return Engine::DateTime::SpecifyKind(date, Engine::DateTimeKind::Utc);
}

} // namespace

void RBEEventData::Populate(const Engine::Json::Object* row) {
    const Engine::Json::Object& cells = OrvCore::DataTables::RowOrEmpty(row);
    SetID(CellText(cells, "EventID"));
    const std::string type = CellText(cells, "EventType");
    if (std::optional<RBEEventType> known = OrvCore::DataTables::FindEnumByName<RBEEventType>(type)) {
        EventType = *known;
    } else {
        // An unknown type is logged, yet the row still loads as an individual event.
        EventType = RBEEventType::Individual;
        Engine::Debug::LogError("ERROR!! EventType [" + type + "] is Not Registered!!");
    }
    EventName = CellText(cells, "EventName");
    Description = CellText(cells, "EventDescription");
    // The folder prefix is added unconditionally, so these three paths are never empty, even for a
    // blank cell.
    EventIcon = "UI/RBE/" + CellText(cells, "EventIcon");
    EventHubBannerTexture = "UI/RBE/" + CellText(cells, "EventHubBannerTexture");
    EventSidebarIcon = "UI/RBE/" + CellText(cells, "EventSidebarIcon");
    EventMarqueeText = CellText(cells, "EventMarqueeText");
    EventCarouselID = CellText(cells, "CarouselID");
    EventTutorialBlockID = CellText(cells, "FTUEBlockID");
    // The fallback is the largest int, which an ascending sort puts last.
    ListPriority = CellInt(cells, "ListPriority", INT_MAX);
    PointMethodGroup = RBEPointMethodGroupDataManager::Instance().GetData(CellText(cells, "PointMethodGroup"), true);
    SegmentData = RBESegmentDataManager::Instance().GetData(CellText(cells, "RBESegmentGroup"), true);
    IsActive = OrvCore::RJUtils::GetBoolValue(CellText(cells, "active"), true);
    StartTime = ReadUtcDate(cells, "StartTime");
    EndTime = ReadUtcDate(cells, "EndTime");
}

std::int64_t RBEEventDataManager::SecondsUntilEventEnd(const RBEEventData* event) {
    if (!event) {
        return 0;
    }
    const std::int64_t left = OrvCore::RJUtils::EpochTime(event->EndTime) - OrvCore::RJUtils::EpochTime();
    // An end at 1000 with the clock at 1600 gives -600, clamped to 0. A null event also gives 0,
    // so callers cannot tell the two apart.
    return std::max<std::int64_t>(0, left);
}
