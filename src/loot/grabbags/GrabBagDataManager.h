// The table "db_GrabBags.json": one row per bag, with its texts, schedule, price, stock limit, art,
// pull counts and the pools it draws from. The server's offer list overwrites the schedule and the
// stock limit of a row in place.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/data/DataManager.h"
#include "engine/util/DateTime.h"
#include "gear/economy/CurrencyDataManager.h"

class GrabBagData : public OrvCore::LoadableData {
public:
    void Init() { BagPoolIDs.clear(); }
    void Populate(const Engine::Json::Object* row) override;

    bool HasUnlimitedStock() const { return StockLimit < 1; }
    // No start (or the least date) and no end (or the least or the greatest date).
    bool IsPerpetual() const;
    // Inside its window on the server clock, and offered by the server right now.
    bool IsActive() const;
    // A token bag the player can open now: never one bought with gems or coins.
    bool IsClaimable() const;
    // Inside its window on the server clock (the table's own test, without the server's list).
    bool RunsAt(const Engine::DateTime& now) const;

    std::string DisplayName;
    std::string Description;
    std::string DescriptionStore;
    std::optional<Engine::DateTime> StartTime;
    std::optional<Engine::DateTime> EndTime;
    CurrencyData* Curency = nullptr;
    int Cost = 0;
    int StockLimit = 0;
    std::string BagTexture;
    std::string BagTextureOpen;
    std::string BagTextureStore;
    std::string BackgroundTexture;
    int PullCount_1 = 0;
    int PullCount_2 = 0;
    int PullCount_3 = 0;
    int PullCountWeight_1 = 0;
    int PullCountWeight_2 = 0;
    int PullCountWeight_3 = 0;
    std::string EventCarouselID;
    int PullCountMin = 0;
    int PullCountMax = 0;
    bool ShowInStore = false;
    std::vector<std::string> BagPoolIDs;
};

class GrabBagDataManager : public OrvCore::DataManager<GrabBagDataManager, GrabBagData> {
public:
    GrabBagDataManager() { AddDependency(CurrencyDataManager::Instance()); }

    // The first row in file order bought or opened with that currency.
    GrabBagData* GetGrabBagDataByCurrency(std::string_view currencyId);

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_GrabBags.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<GrabBagDataManager, GrabBagData>;
extern template class OrvCore::DataManager<GrabBagDataManager, GrabBagData>;
