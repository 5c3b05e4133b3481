// The table "db_RBEEvents.json": the rules-based events. The server sends rows of the same form
// in its event lists.
#pragma once
#include <climits>
#include <cstdint>
#include <string>

#include "core/data/DataManager.h"
#include "engine/util/DateTime.h"
#include "events/rbe/RBEEnums.h"
#include "events/rbe/RBEPointMethodGroupDataManager.h"
#include "events/rbe/RBESegmentDataManager.h"

class RBEEventData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override;

    RBEEventType EventType = RBEEventType::Individual;
    std::string EventName;
    std::string Description;
    std::string EventIcon;
    std::string EventHubBannerTexture;
    std::string EventSidebarIcon;
    std::string EventMarqueeText;
    std::string EventCarouselID;
    std::string EventTutorialBlockID;
    int ListPriority = INT_MAX;
    RBEPointMethodGroupData* PointMethodGroup = nullptr;
    RBESegmentData* SegmentData = nullptr;
    bool IsActive = true;
    Engine::DateTime StartTime;
    Engine::DateTime EndTime;
};

class RBEEventDataManager : public OrvCore::DataManager<RBEEventDataManager, RBEEventData> {
public:
    RBEEventDataManager() {
        AddDependency(RBEPointMethodGroupDataManager::Instance());
        AddDependency(RBESegmentDataManager::Instance());
    }

    // Whole seconds from the server clock's now to the event's end; 0 once it has ended or for none.
    static std::int64_t SecondsUntilEventEnd(const RBEEventData* event);

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_RBEEvents.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<RBEEventDataManager, RBEEventData>;
extern template class OrvCore::DataManager<RBEEventDataManager, RBEEventData>;
