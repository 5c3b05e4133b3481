// The table "db_EventCarousel.json": how each limited-time thing is advertised on the home's
// carousel: the tile template, its texts, art, prizes, link, priority and dates.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/DataManager.h"
#include "engine/util/Math.h"
#include "engine/util/DateTime.h"

class RewardEntry;

class EventCarouselData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override;

    // Localised when the row is read.
    std::string Title;
    std::string Description;
    std::string Prefab;
    std::string MiniPrefab = "frontEnd_mail_event_tile";
    std::string LinkUri;
    int Priority = 9999;
    // Comma lists: absent when the column is empty or missing; empty entries stay.
    std::optional<std::vector<std::string>> Logos;
    std::optional<std::vector<std::string>> Textures;
    std::optional<std::vector<std::string>> StarburstText;
    std::optional<std::vector<std::string>> StarburstNum;
    std::optional<std::vector<std::string>> TexturesForInbox;
    std::vector<std::shared_ptr<RewardEntry>> PrizeSlotOption1;
    std::vector<std::shared_ptr<RewardEntry>> PrizeSlotOption2;
    std::vector<std::string> ExtraImages = {"", ""};
    Engine::Color Color = Engine::Color::white();
    bool ColorProvided = false;
    std::optional<Engine::DateTime> StartDate;
    std::optional<Engine::DateTime> EndDate;

    // Both ends inclusive; a missing end is open. now defaults to the server clock.
    bool IsActive(std::optional<Engine::DateTime> now = std::nullopt) const;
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
