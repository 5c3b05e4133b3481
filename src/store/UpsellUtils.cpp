/*
 * Works out which currencies a cost is short of and converts others to cover them. The
 * constructors sort each shortfall into conversions, which have a store row, or noConversions,
 * which do not. Start then shows a confirmation or sends the conversions one after another, and
 * each path ends in OnFinishConversion, which gives the caller one result. The object must be
 * owned by a shared_ptr, because pending callbacks keep it alive through shared_from_this.
 */
#include "store/UpsellUtils.h"

#include <utility>

#include "core/OrvLogger.h"
#include "core/data/MiscParams.h"
#include "engine/util/Log.h"
#include "session/economy/CurrencyManager.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "gear/economy/RewardEntry.h"
#include "store/StoreDataManager.h"

namespace {

// An unknown currency is logged and gives null instead of throwing out of a constructor, so the
// lists can hold null entries.
std::shared_ptr<RewardEntry> Entry(const std::string& currencyId, int amount) {
    try {
        return std::make_shared<RewardEntry>(currencyId, amount, 0);
    } catch (const std::exception&) {
        Engine::Debug::LogError("DATA ERROR: upsell names currency " + currencyId + ", which no table holds");
        return nullptr;
    }
}

void SendThroughServer(const std::string& packageId, int amount, std::function<void(bool)> done) {
    CurrencyManager* manager = CurrencyManager::HasInstance() ? CurrencyManager::Instance() : nullptr;
    if (!manager) {
        // No server to ask: refused, so nothing waits for a reply that never comes.
        done(false);
        return;
    }
    manager->ConvertCurrency(
        packageId, [done = std::move(done)](bool success, const Engine::Json::Object*) { done(success); }, amount);
}

} // namespace

UpsellUtils::UpsellUtils(const std::string& currencyId, int amountCost, bool convertExactAmount)
    : convertExactAmount(convertExactAmount) {
    AddConverstion(currencyId, amountCost);
}

UpsellUtils::UpsellUtils(const std::vector<std::pair<std::string, int>>& costs, bool convertExactAmount)
    : convertExactAmount(convertExactAmount) {
    for (const auto& [currencyId, amount] : costs) {
        AddConverstion(currencyId, amount);
    }
}

// The caller has already chosen the row and the amount, so neither the balance nor the row's
// multiples are looked at.
UpsellUtils::UpsellUtils(StoreData* data, int amountNeeded, int storeIndex) : skipConvert(true), storeIndex(storeIndex) {
    if (!data) {
        Engine::Debug::LogError("upsell: no store row to convert with");
        return;
    }
    conversions.push_back({data, amountNeeded, Entry(data->CurrencyConvertTo, amountNeeded), data->CurrencyConvertTo});
}

void UpsellUtils::AddConverstion(const std::string& currencyId, int amountCost) {
    const QFResourceData* resources = Economy::Resources();
    // A cost of 500 with 350 held is short by 150; with 500 or more held nothing is added. Without
    // resources the whole cost counts as missing. The subtraction is done in long long so that it
    // cannot overflow an int.
    const long long missing =
        static_cast<long long>(amountCost) - (resources ? resources->GetCurrencyAmount(currencyId) : 0);
    if (missing < 1) {
        return;
    }
    int amount = static_cast<int>(missing);
    StoreData* row = MiscParams::HasInstance() ? MiscParams::Instance().GetUpsellForCurrency(currencyId) : nullptr;
    if (row) {
        if (!convertExactAmount) {
            amount = row->GetToAmountInSmallestMultiple(amount);
        }
        conversions.push_back({row, amount, Entry(currencyId, amount), currencyId});
    } else {
        noConversions.push_back(Entry(currencyId, amount));
    }
}

void UpsellUtils::Start(Finished finished, bool showConfirmation) {
    onFinish = std::move(finished);
    // This true is not final: OnFinishConversion turns it into false if some currency has no
    // conversion.
    if (conversions.empty()) {
        OnFinishConversion(true);
        return;
    }
    if (!showConfirmation) {
        ConvertCurrency(0);
        return;
    }
    FindItemController::FindRequest request;
    request.conversions = conversions;
    request.skipConvert = skipConvert;
    request.storeIndex = storeIndex;
    // The currencies that cannot be converted are not on the confirmation: once it is done the
    // caller hears false and the player is shown where to find them.
    auto self = shared_from_this();
    request.finished = [self](bool success) {
        self->conversions.clear();
        self->OnFinishConversion(success);
    };
    FindItemController::ShowConversions(std::move(request));
}

// Sends one conversion at a time, the next only after the last succeeded. With two entries,
// indexes 0 and 1 are sent and index 2 ends the chain with true. A failure ends it at once, and
// conversions that already went through are not undone here.
void UpsellUtils::ConvertCurrency(std::size_t index) {
    if (index >= conversions.size()) {
        OnFinishConversion(true);
        return;
    }
    const FindItemController::FindUpsellConversion& next = conversions[index];
    auto self = shared_from_this();
    auto done = [self, index](bool success) {
        if (!success) {
            OrvDebug::LogCriticalError("convert currency Fail");
            self->OnFinishConversion(false);
            return;
        }
        self->ConvertCurrency(index + 1);
    };
    Send(next.storeData->ID(), next.amountNeeded, std::move(done));
}

void UpsellUtils::Send(const std::string& packageId, int amount, std::function<void(bool success)> done) {
    // The conditional yields a temporary, which the const reference keeps alive until the call is
    // over.
    const ConversionSender& send = SendConversion ? SendConversion : ConversionSender(SendThroughServer);
    send(packageId, amount, std::move(done));
}

void UpsellUtils::OnFinishConversion(bool success) {
    conversions.clear();
    // The player is shown where to find these currencies even if a conversion failed before, and
    // the cost is still not covered, so the result is false.
    if (!noConversions.empty()) {
        FindItemController::ShowWhereToFind(noConversions);
        success = false;
    }
    // onFinish is emptied before the call, so it runs once, and a callback that calls Start again
    // does not have its new handler wiped.
    if (Finished finished = std::exchange(onFinish, nullptr)) {
        finished(success);
    }
}
