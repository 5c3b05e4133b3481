// Covers a missing amount of one or more currencies: for each cost, what the balance leaves
// missing and the store row that converts hard currency into it; then either converts at once,
// one request at a time and stopping at the first refusal, or lets the find-item screen confirm the
// conversions. A currency that cannot be converted is never reported as covered: the caller hears
// false and the find-item screen shows where to find it. The caller hears the result once.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "store/FindItemController.h"

class RewardEntry;
class StoreData;

class UpsellUtils : public std::enable_shared_from_this<UpsellUtils> {
public:
    using Finished = std::function<void(bool success)>;
    // Sends one conversion (package id, amount of the target currency) and calls back with the
    // reply's success flag. The game's sender goes through the currency manager; tests replace it.
    using ConversionSender =
        std::function<void(const std::string& packageId, int amount, std::function<void(bool success)> done)>;
    static inline ConversionSender SendConversion;
    // Sends through the replacement when one is set, else through the server.
    static void Send(const std::string& packageId, int amount, std::function<void(bool success)> done);

    UpsellUtils(const std::string& currencyId, int amountCost, bool convertExactAmount);
    // Costs by currency id, in their given order.
    UpsellUtils(const std::vector<std::pair<std::string, int>>& costs, bool convertExactAmount);
    // One conversion of the given row and amount as it stands; the find-item screen does not send it.
    UpsellUtils(StoreData* data, int amountNeeded, int storeIndex);

    // Runs once; the object must be owned by a shared pointer (the replies keep it alive).
    void Start(Finished onFinish, bool showConfirmation);

    const std::vector<FindItemController::FindUpsellConversion>& Conversions() const { return conversions; }
    const std::vector<std::shared_ptr<RewardEntry>>& NoConversions() const { return noConversions; }
    bool SkipConvert() const { return skipConvert; }
    int StoreIndex() const { return storeIndex; }

private:
    void AddConverstion(const std::string& currencyId, int amountCost);
    void ConvertCurrency(std::size_t index);
    void OnFinishConversion(bool success);

    std::vector<FindItemController::FindUpsellConversion> conversions;
    std::vector<std::shared_ptr<RewardEntry>> noConversions;
    bool convertExactAmount = false;
    Finished onFinish;
    bool skipConvert = false;
    int storeIndex = -1;
};
