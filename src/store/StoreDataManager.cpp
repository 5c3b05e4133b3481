/*
 * Loads the store table's rows, prices their conversions and picks the rows the store lists at a
 * given moment. Populate fills a row from its JSON object, and PostLoad then stamps each row's
 * file position, which CompareTo needs to break ties. The listing filters rows by flag and sale
 * window, applies replacements and sorts with CompareTo. Conversion arithmetic is delegated to
 * ConversionPrice, while percent packages also read the player's current capacity and balance, so
 * their amounts can differ from one call to the next.
 */
#include "store/StoreDataManager.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "core/data/TableInstance.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "server/bus/ConversionPrice.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "gear/economy/RewardEntry.h"

// These definitions match the extern template declarations in the header, which stop other sources
// from instantiating the bases themselves.
template class OrvCore::DataManagerCore<StoreDataManager, StoreData>;
template class OrvCore::DataManager<StoreDataManager, StoreData>;

namespace {

using RJ = OrvCore::RJUtils;
namespace Price = OrvCore::ConversionPrice;

std::shared_ptr<RewardEntry> CurrencyReward(const std::string& currencyId) {
    if (currencyId.empty()) {
        return nullptr;
    }
    // "USD" and other ids that name no item are asked about first (the id as the reward text's
    // reader takes it), rather than raised and caught: nearly every row names one, and a raise
    // costs more than the rest of the row.
    const std::string_view text = currencyId;
    // Without a colon, find gives npos and substr keeps the whole id; "abc:5" is checked as "abc".
    if (!RewardEntry::ItemNamed(Engine::Trim(text.substr(0, text.find(':'))))) {
        return nullptr;
    }
    // An exception here costs the row only this reward: the side stays null and loading goes on.
    try {
        auto entry = std::make_shared<RewardEntry>(currencyId + ":1");
        return entry->ItemRewarded ? entry : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

// The ID is set before the null check, so a null row still passes through SetID and keeps the
// member defaults for everything else.
void StoreData::Populate(const Engine::Json::Object* row) {
    SetID(OrvCore::DataTables::RowText(row, "PackageID"));
    if (!row) {
        return;
    }
    PackageImage = RJ::LoadString(*row, "PackageImage", "");
    PackageImage2 = RJ::LoadString(*row, "PackageImage2", "");
    ProductID_Google = RJ::LoadString(*row, "ProductID_Google", "");
    PriceInUSD = RJ::LoadInt(*row, "PriceInUSDForAnalytics", 99);
    CurrencyCountTo = RJ::LoadInt(*row, "CurrencyCountTo", 0);
    CurrencyCountFrom = RJ::LoadInt(*row, "CurrencyCountFrom", 0);
    ConvertToPercent = RJ::LoadInt(*row, "ConvertToPercent", 0);
    // A missing date becomes DEFAULT_START_DATE, which the store listing reads as "no sale
    // window".
    StartDate = RJ::LoadDateTime(*row, "StartDate", RJ::NO_DATA_OK, DEFAULT_START_DATE());
    Duration = RJ::LoadInt(*row, "Duration", -1);
    ReplacePackageID = RJ::LoadString(*row, "ReplacePackageID", "");
    HideReplacedPackage = RJ::LoadBool(*row, "HideReplacedPackage", false);
    ShowInCurrencyStore = RJ::LoadBool(*row, "ShowInCurrencyStore", false);
    ShowInFeaturedTab = RJ::LoadBool(*row, "Featured", false);
    ConversionStoreItem = RJ::LoadBool(*row, "Conversion", false);
    CurrencyConvertFrom = RJ::LoadString(*row, "Convert_Currency_From", "");
    CurrencyConvertTo = RJ::LoadString(*row, "Convert_Currency_To", "");
    ConversionBonusPercent = RJ::LoadFloat(*row, "Conversion_Bonus", 0.0f);
    // Both rewards are built from the currency ids read just above, so they must come after them.
    CurrencyConvertFromReward = CurrencyReward(CurrencyConvertFrom);
    CurrencyConvertToReward = CurrencyReward(CurrencyConvertTo);
    Name = RJ::LoadLocalizedString(*row, "Name", "");
    Description = RJ::LoadLocalizedString(*row, "Description", "");
    UpsellText = RJ::LoadLocalizedString(*row, "UpsellText", "");
    Tagline = RJ::LoadLocalizedString(*row, "Tagline", "");
    ConfirmButtonText = RJ::LoadLocalizedString(*row, "ConfirmButtonText", "");
    // A row without a priority gets the largest int and so sorts behind every row with a smaller
    // one.
    Priority = RJ::LoadInt(*row, "Priority", kNoPriority);
    // The row is only reported, not dropped: it stays in the table with the values it has.
    if (ConversionStoreItem &&
        (CurrencyCountFrom <= 0 || CurrencyCountTo <= 0 || CurrencyConvertFrom.empty() || CurrencyConvertTo.empty())) {
        Engine::Debug::LogError("DATA ERROR: db_StoreData.json row '" + ID() +
                                "' is a conversion without both currencies and a cost and amount above 0");
    }
}

Engine::DateTime StoreData::EndDate() const {
    if (Duration < 0) {
        return Engine::DateTime::MaxValue();
    }
    // Whole days left between the start and the largest date. Comparing in days first keeps
    // AddTicks inside the date range: a start 10 days before the maximum with a Duration of 30
    // returns the maximum.
    const long long room = (Engine::DateTime::MaxTicks - StartDate.Ticks()) / Engine::TimeSpan::TicksPerDay;
    if (Duration > room) {
        return Engine::DateTime::MaxValue();
    }
    return StartDate.AddTicks(static_cast<std::int64_t>(Duration) * Engine::TimeSpan::TicksPerDay);
}

// Negative means this row comes first. The values are compared rather than subtracted, as a
// difference involving kNoPriority could overflow an int.
int StoreData::CompareTo(const StoreData* other) const {
    if (!other) {
        return -1;
    }
    if (Priority != other->Priority) {
        return Priority < other->Priority ? -1 : 1;
    }
    if (OriginalOrder != other->OriginalOrder) {
        return OriginalOrder < other->OriginalOrder ? -1 : 1;
    }
    return 0;
}

int StoreData::GetFromAmount(long long toAmount) const {
    return Price::FromAmount(CurrencyCountFrom, CurrencyCountTo, toAmount);
}

int StoreData::GetToAmount(long long fromAmount) const {
    return Price::ToAmount(CurrencyCountFrom, CurrencyCountTo, fromAmount);
}

int StoreData::GetToAmountInSmallestMultiple(long long toAmount) const {
    return Price::SmallestMultiple(CurrencyCountTo, toAmount);
}

int StoreData::PercentBenefit(long long capacity, long long balance) const {
    return Price::PercentBenefit(ConvertToPercent, capacity, balance);
}

// A ConvertToPercent below 1 marks a fixed package. Otherwise, at 50 percent with a capacity of
// 1000 and a balance of 400, the room is 600 and the benefit 300. Without resource data a percent
// package gives 0.
int StoreData::GetBenefitCurrencyQuantity() const {
    if (ConvertToPercent < 1) {
        return CurrencyCountTo;
    }
    const QFResourceData* resources = Economy::Resources();
    if (!resources) {
        return 0;
    }
    return PercentBenefit(resources->GetCurrencyCapacity(CurrencyConvertTo),
                          resources->GetCurrencyAmount(CurrencyConvertTo));
}

// A fixed package paid in "USD" takes its cost from PriceInUSD instead of CurrencyCountFrom. For a
// percent package the cost is derived from the benefit, so a full balance yields no benefit and
// costs 0.
std::pair<int, int> StoreData::GetCostAndBenefitCurrencyQuantities() const {
    if (ConvertToPercent < 1) {
        return {CurrencyConvertFrom == "USD" ? PriceInUSD : CurrencyCountFrom, CurrencyCountTo};
    }
    const int benefit = GetBenefitCurrencyQuantity();
    return {benefit < 1 ? 0 : GetFromAmount(benefit), benefit};
}

int StoreData::GetCostCurrencyQuantity() const {
    return GetCostAndBenefitCurrencyQuantities().first;
}

std::optional<std::string> StoreData::GetBenefitCurrencyName() const {
    if (!CurrencyDataManager::HasInstance()) {
        return std::nullopt;
    }
    const CurrencyData* currency = CurrencyDataManager::Instance().GetData(CurrencyConvertTo, true);
    if (!currency) {
        return std::nullopt;
    }
    return currency->CurrencyName();
}

// Positions are indexes into the loaded array, so the base class has to finish first.
void StoreDataManager::PostLoad() {
    DataManager::PostLoad();
    for (std::size_t i = 0; i < DatabaseArray.size(); ++i) {
        DatabaseArray[i]->OriginalOrder = static_cast<int>(i);
    }
}

// The start is inclusive and the end exclusive. With a duration of 1, 23 hours elapsed divides to
// 0 and is active, while 24 hours gives 1 and is not; a duration of 0 is never active.
bool StoreDataManager::IsDateTimeActive(Engine::DateTime dateTime, Engine::DateTime activeDateTime,
                                        int durationDays) {
    if (dateTime.Ticks() < activeDateTime.Ticks()) {
        return false;
    }
    if (durationDays < 0) {
        return true;
    }
    // The elapsed time against the window's length, so a long window never leaves the date range.
    const std::int64_t elapsed = dateTime.Ticks() - activeDateTime.Ticks();
    return elapsed / Engine::TimeSpan::TicksPerDay < durationDays;
}

// Returns pointers to the table's own rows, not copies.
std::vector<StoreData*> StoreDataManager::GetActiveDataForCurrencyStore(Engine::DateTime currentTime) const {
    std::vector<StoreData*> result;
    std::unordered_set<std::string> hidden;
    StoreDataManager& self = const_cast<StoreDataManager&>(*this);
    for (StoreData* row : DatabaseArray) {
        // The keyed rows only: the first row of each ID.
        if (row->ID().empty() || self.GetData(row->ID(), true) != row) {
            continue;
        }
        if (!row->ShowInCurrencyStore) {
            continue;
        }
        // A row with the default start date skips the window check, so its Duration has no effect
        // here.
        if (row->StartDate != StoreData::DEFAULT_START_DATE() &&
            !IsDateTimeActive(currentTime, row->StartDate, row->Duration)) {
            continue;
        }
        // A replacement counts only if the table holds the replaced ID; otherwise the row is
        // treated as an ordinary one below.
        if (!row->ReplacePackageID.empty() && self.ContainsKey(row->ReplacePackageID)) {
            if (row->HideReplacedPackage) {
                // The replaced row may already be listed, in which case this row takes its slot.
                // If a second row replaces the same ID, the search finds nothing and that row is
                // appended.
                auto replaced = std::find_if(result.begin(), result.end(), [&](const StoreData* listed) {
                    return listed->ID() == row->ReplacePackageID;
                });
                if (replaced != result.end()) {
                    *replaced = row;
                } else {
                    result.push_back(row);
                }
                // Covers a replaced row that comes later in the file: the check on hidden below
                // then leaves it out.
                hidden.insert(row->ReplacePackageID);
            } else {
                // Without HideReplacedPackage this row does not remove the one it names, so both
                // can be listed.
                result.push_back(row);
            }
            continue;
        }
        if (!hidden.count(row->ID())) {
            result.push_back(row);
        }
    }
    // Sorting comes last, so a replacement ends up at its own priority, not in the place of the
    // row it replaced.
    std::stable_sort(result.begin(), result.end(),
                     [](const StoreData* a, const StoreData* b) { return a->CompareTo(b) < 0; });
    return result;
}
