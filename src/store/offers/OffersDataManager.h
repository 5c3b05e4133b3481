// The store offers the server lists for the player. The table is not a data file: every offers
// reply replaces it. So far a row keeps its id, its store package and its stock; the presentation
// belongs to the store screens.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/Json.h"

class OffersData {
public:
    void Populate(const Engine::Json::Object& row);

    std::string ID;
    // The store row the offer stands for.
    std::string hardCurrencyPackageID;
    int stock = 0;
    // Below 1 means unlimited.
    int stockMax = 0;
};

class OffersDataManager {
public:
    static OffersDataManager& Instance();

    // Replaces the table by the server's list, in its order; a repeated id keeps the first row
    // under that id, with a warning.
    void SetOffers(const Engine::Json::Array& list);

    // The row of an id, or null.
    OffersData* GetData(std::string_view id) const;
    const std::vector<std::unique_ptr<OffersData>>& GetDatabase() const { return rows_; }

private:
    std::vector<std::unique_ptr<OffersData>> rows_;
    std::map<std::string, OffersData*, std::less<>> byId_;
};
