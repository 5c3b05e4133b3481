// The table "db_StoreData.json": currency packs and conversions between in-game currencies, with
// the conversion arithmetic every price of a conversion comes from (the server's own, see
// server/bus/ConversionPrice.h).
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/RJUtils.h"
#include "core/data/DataManager.h"
#include "gear/boosts/BoostDataManager.h"
#include "engine/util/DateTime.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/economy/CurrencyDataManager.h"

class RewardEntry;

class StoreData : public OrvCore::LoadableData {
public:
    // The start date of a row without a sale window.
    static Engine::DateTime DEFAULT_START_DATE() { return Engine::DateTime::MinValue(); }
    static constexpr int kNoPriority = 2147483647;

    std::string PackageImage;
    std::string PackageImage2;
    std::string ProductID_Google;
    int PriceInUSD = 99;
    int CurrencyCountTo = 0;
    int CurrencyCountFrom = 0;
    int ConvertToPercent = 0;
    Engine::DateTime StartDate = DEFAULT_START_DATE();
    int Duration = -1;
    std::string ReplacePackageID;
    bool HideReplacedPackage = false;
    bool ShowInCurrencyStore = false;
    bool ShowInFeaturedTab = false;
    bool ConversionStoreItem = false;
    std::string CurrencyConvertFrom;
    std::string CurrencyConvertTo;
    float ConversionBonusPercent = 0.0f;
    // "<currency>:1" of each side as a reward; null when the side is empty or names no item.
    std::shared_ptr<RewardEntry> CurrencyConvertFromReward;
    std::shared_ptr<RewardEntry> CurrencyConvertToReward;
    std::string Name;
    std::string Description;
    std::string UpsellText;
    std::string Tagline;
    std::string ConfirmButtonText;
    int Priority = kNoPriority;
    int OriginalOrder = 0;

    void Populate(const Engine::Json::Object* row) override;

    // The end of the sale window; the largest date when the window has no end.
    Engine::DateTime EndDate() const;
    // Priority, then file position; a null row sorts after this one.
    int CompareTo(const StoreData* other) const;

    // The cost of toAmount of the bought currency: at least 1 when anything is bought.
    int GetFromAmount(long long toAmount) const;
    // What fromAmount of the paid currency buys, truncated, no lower bound.
    int GetToAmount(long long fromAmount) const;
    // toAmount rounded up to whole packages.
    int GetToAmountInSmallestMultiple(long long toAmount) const;
    // What the package gives now: CurrencyCountTo, or for a percent package that percent of the
    // room left below the bought currency's capacity (no capacity leaves no room).
    int GetBenefitCurrencyQuantity() const;
    int GetCostCurrencyQuantity() const;
    // (cost, benefit), the benefit computed once.
    std::pair<int, int> GetCostAndBenefitCurrencyQuantities() const;
    // The bought currency's display name; null when the currency table lacks it.
    std::optional<std::string> GetBenefitCurrencyName() const;

    // The percent package's benefit against a given capacity and balance.
    int PercentBenefit(long long capacity, long long balance) const;
};

class StoreDataManager : public OrvCore::DataManager<StoreDataManager, StoreData> {
public:
    StoreDataManager() {
        AddDependency(CurrencyDataManager::Instance());
        AddDependency(BoostDataManager::Instance());
        AddDependency(WeaponDataManager::Instance());
    }

    void PostLoad() override;

    // Whether dateTime lies in [activeDateTime, activeDateTime + durationDays); a negative
    // duration has no end.
    static bool IsDateTimeActive(Engine::DateTime dateTime, Engine::DateTime activeDateTime, int durationDays);
    // The packs the store lists at currentTime: in their windows, replacements applied, sorted by
    // priority then file position.
    std::vector<StoreData*> GetActiveDataForCurrencyStore(Engine::DateTime currentTime) const;

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_StoreData.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<StoreDataManager, StoreData>;
extern template class OrvCore::DataManager<StoreDataManager, StoreData>;
