#include "store/offers/OffersDataManager.h"

#include <memory>
#include <string>
#include <string_view>

#include "core/RJUtils.h"
#include "engine/util/Log.h"

void OffersData::Populate(const Engine::Json::Object& row) {
    using OrvCore::RJUtils;
    ID = RJUtils::LoadString(row, "OffersID", "");
    hardCurrencyPackageID = RJUtils::LoadString(row, "HardCurrencyPackageID", "");
    stock = RJUtils::LoadInt(row, "StockQuantity", 0);
    stockMax = RJUtils::LoadInt(row, "StockMax", 0);
}

OffersDataManager& OffersDataManager::Instance() {
    static OffersDataManager instance;
    return instance;
}

void OffersDataManager::SetOffers(const Engine::Json::Array& list) {
    byId_.clear();
    rows_.clear();
    for (const Engine::Json::Value& element : list) {
        auto row = std::make_unique<OffersData>();
        row->Populate(element.is_object() ? element.as_object() : Engine::Json::Object{});
        if (byId_.contains(row->ID)) {
            Engine::Debug::LogWarning("Duplicate ID: [" + row->ID + "] in SetOffers");
        } else {
            byId_.emplace(row->ID, row.get());
        }
        rows_.push_back(std::move(row));
    }
}

OffersData* OffersDataManager::GetData(std::string_view id) const {
    const auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}
