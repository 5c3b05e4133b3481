// The server's grab-bag replies: one drawn item of an opened bag, and one bag on offer with its
// remaining stock. Numbers and flags are read from a number or a text; texts as text.
#pragma once
#include <optional>
#include <string>

#include "engine/util/DateTime.h"
#include "engine/util/JsonFwd.h"
#include "gear/economy/RewardEntry.h"

class GrabBagOpenData {
public:
    GrabBagOpenData() = default;
    explicit GrabBagOpenData(const Engine::Json::Object& dictionary);

    std::string bagID;
    int remainingStock = 0;
    bool isToken = false;
    // An item id, optionally followed by ":" and an amount.
    std::string itemID;
    int amount = 0;
    // Always New: a drawn item is shown as new whatever the reply says.
    PosterUsageType posterUsage = PosterUsageType::New;
    int balance = 0;
    std::string convertedToItemID;
    int convertedToAmount = 0;
};

class GrabBagPurchasableData {
public:
    GrabBagPurchasableData() = default;
    explicit GrabBagPurchasableData(const Engine::Json::Object& dictionary);

    std::string bagID;
    int remainingStock = 0;
    // None when the reply leaves it out (not the same as a limit of 0).
    std::optional<int> stockLimit;
    bool isToken = false;
    std::optional<Engine::DateTime> StartDate;
    std::optional<Engine::DateTime> EndDate;
};
