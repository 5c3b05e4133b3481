// The table "db_EventCarousel.json". So far its rows read only their ID; the rest belongs to the live events.
#pragma once
#include "core/data/DataManager.h"

class EventCarouselData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class EventCarouselDataManager : public OrvCore::DataManager<EventCarouselDataManager, EventCarouselData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_EventCarousel.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<EventCarouselDataManager, EventCarouselData>;
extern template class OrvCore::DataManager<EventCarouselDataManager, EventCarouselData>;
