/*
 * Turns the rows of the cash contract table into objects and connects them to the player data.
 * Populate reads the texts and timings, then resolves currency and bag ids into pointers to rows
 * of two other tables, which the manager's constructor names as dependencies. RegisterPlayerLookup
 * hands QFPlayerData a set of functions through which it reaches these rows.
 */
#include "store/offers/CashContractDataManager.h"

#include "store/offers/CashContracts.h"

#include <cmath>

#include "campaign/tables/QuestDataManager.h"
#include "core/RJUtils.h"
#include "core/data/TableInstance.h"
#include "engine/util/Log.h"
#include "gear/economy/RewardEntry.h"
#include "session/player/QFPlayerData.h"

// These match the extern template declarations in the header; without them the table's users find
// no definitions at link time.
template class OrvCore::DataManagerCore<CashContractDataManager, CashContractData>;
template class OrvCore::DataManager<CashContractDataManager, CashContractData>;

namespace {

using OrvCore::RJUtils;

// An empty value stays empty instead of becoming the bare folder, so a test for an empty path
// still works: "host" gives "UI/CashContract/host", "" gives "".
std::string PicturePath(const std::string& value) {
    return value.empty() ? std::string() : "UI/CashContract/" + value;
}

} // namespace

void CashContractData::Populate(const Engine::Json::Object* row) {
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    // Set first, because the error messages below print ID().
    SetID(RJUtils::LoadString(r, "ContractID", ""));
    ContractName_ = RJUtils::LoadString(r, "ContractName", "");
    DropIntervalInHours_ = RJUtils::LoadFloat(r, "DropIntervalInHours", 0.0f);
    NextContractID_ = RJUtils::LoadString(r, "NextContractID", "");
    NextContractTimeoutInDays_ = RJUtils::LoadFloat(r, "NextContractTimeoutInDays", 0.0f);
    HostIcon_ = PicturePath(RJUtils::LoadString(r, "HostIcon", ""));
    LastBonusTexture_ = PicturePath(RJUtils::LoadString(r, "LastBonusTexture", ""));
    DetailsBagImage_ = PicturePath(RJUtils::LoadString(r, "DetailsBagImage", ""));
    SideBarAttractIcon_ = PicturePath(RJUtils::LoadString(r, "SideBarAttractIcon", ""));
    SpeechTextDescription_ = RJUtils::LoadString(r, "SpeechTextDescription", "");
    SpeechTextDropComing_ = RJUtils::LoadString(r, "SpeechTextDropComing", "");
    SpeechTextFinal_ = RJUtils::LoadString(r, "SpeechTextFinal", "");
    TitleEveryDrop_ = RJUtils::LoadString(r, "TitleEveryDrop", "");
    DescriptionEveryDrop_ = RJUtils::LoadString(r, "DescriptionEveryDrop", "");
    TitleFirstDrop_ = RJUtils::LoadString(r, "TitleFirstDrop", "");
    DescriptionFirstDrop_ = RJUtils::LoadString(r, "DescriptionFirstDrop", "");
    TitleLastDrop_ = RJUtils::LoadString(r, "TitleLastDrop", "");
    DescriptionLastDrop_ = RJUtils::LoadString(r, "DescriptionLastDrop", "");
    DropReceivedText_ = RJUtils::LoadString(r, "DropReceivedText", "");
    TotalBagCountText_ = RJUtils::LoadString(r, "TotalBagCountText", "");
    DiscountText_ = RJUtils::LoadString(r, "DiscountText", "");
    // Cleared before the lookup, so a row filled again cannot keep its former token. An empty
    // column is accepted silently; an unknown name is logged, and the pointer stays null.
    Currency_ = nullptr;
    if (const std::string currency = RJUtils::LoadString(r, "Currency", ""); !currency.empty()) {
        Currency_ = CurrencyDataManager::Instance().GetData(currency, true);
        if (!Currency_) {
            Engine::Debug::LogError("DATA ERROR: db_CashContract.json row [" + ID() + "] names the currency [" +
                                    currency + "], which db_Currency.json lacks; the contract has no token");
        }
    }

    // Required: a row without its schedule fails the table load.
    const std::vector<std::string> rewards = RJUtils::LoadList<std::string>(r, "Rewards");
    RewardsSchedule_.clear();
    RewardsSchedule_.reserve(rewards.size());
    for (const std::string& text : rewards) {
        CashContractReward drop;
        // The first piece names the bag's currency and the others are bonuses. The currency is cut
        // at the colon: "tokenA:1" gives "tokenA", and a piece without a colon is kept whole. A
        // text with no pieces still adds a drop, so NumDrops counts it.
        const std::vector<std::string> pieces = OrvCore::DataTables::SplitList(text);
        if (!pieces.empty()) {
            const std::string& first = pieces.front();
            const std::string currencyId = first.substr(0, first.find(':'));
            drop.BaseBagData = GrabBagDataManager::Instance().GetGrabBagDataByCurrency(currencyId);
        }
        // Only entries with an item are kept, so readers of BonusItems can use them without a null
        // test.
        for (std::size_t i = 1; i < pieces.size(); ++i) {
            auto entry = QuestData::CreateRewardEntry(pieces[i], {}, {}, -1, true);
            if (entry && entry->ItemRewarded) {
                drop.BonusItems.push_back(std::move(entry));
            } else if (!pieces[i].empty()) {
                Engine::Debug::LogError("DATA ERROR: db_CashContract.json row [" + ID() + "] has the bonus [" +
                                        pieces[i] + "], which names no item; it is left out");
            }
        }
        RewardsSchedule_.push_back(std::move(drop));
    }
}

// 1.5 hours give 5400 seconds; 0.0001 hours, or 0.36 seconds, give 0.
long long CashContractData::DropIntervalSeconds() const {
    return static_cast<long long>(std::trunc(static_cast<double>(DropIntervalInHours_) * 3600.0));
}

CashContractData* CashContractDataManager::GetFromCurrencyId(std::string_view currencyId) {
    for (CashContractData* row : GetDatabase()) {
        // Rows whose token was not resolved are passed over.
        if (row && row->Currency() && row->Currency()->ID() == currencyId) {
            return row;
        }
    }
    return nullptr;
}

void CashContractDataManager::RegisterPlayerLookup() {
    QFPlayerData::RegisterCashContractLookup({
        .find = [](const std::string& id) -> const CashContractData* {
            // Until the table exists and has loaded, the answer is null, so the lookup can be
            // registered before the load.
            if (!HasInstance() || !Instance().IsLoaded()) {
                return nullptr;
            }
            return Instance().GetData(id, true);
        },
        .id = [](const CashContractData& row) { return row.ID(); },
        .bagCount = [](const CashContractData& row) { return row.NumDrops(); },
        .dropIntervalSeconds = [](const CashContractData& row) { return row.DropIntervalSeconds(); },
        .removeOffersForOwnedTokens =
            [] { return QFCashContractOffers::ForPlayer().RemoveOffersForOwnedTokens(); },
    });
}
