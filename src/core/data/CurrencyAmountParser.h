// Amounts of currency in their text form: a currency id and an amount joined by a colon.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct CurrencyAmount {
    std::string itemID;
    int amount = 0;
    CurrencyAmount() = default;
    CurrencyAmount(std::string id, int n) : itemID(std::move(id)), amount(n) {}
    CurrencyAmount Clone() const { return *this; }
    bool operator==(const CurrencyAmount&) const = default;
};

// Amounts by id, in the order the ids were first seen.
using CurrencyAmountMap = std::vector<std::pair<std::string, int>>;

class CurrencyAmountParser {
public:
    // "<id>:<amount>" (both trimmed; an amount that is no integer raises FormatException). One
    // part: without a default currency, the part with defaultAmount; with one (the empty text
    // counts), an integer part is that amount of the default currency and any other part is that
    // id with 0.
    static CurrencyAmount ParseSingle(std::string_view dataString,
                                      const std::optional<std::string>& defaultCurrency, int defaultAmount);
    // A comma list read piece by piece with ParseSingle, amounts summed per id.
    static CurrencyAmountMap Parse(std::string_view dataString,
                                   const std::optional<std::string>& defaultCurrency, int defaultAmount);
    // Adds to the id's amount; an id not yet listed goes last.
    static void Add(CurrencyAmountMap& items, std::string_view currencyID, int amount);
    // The id's amount, 0 when it is not listed.
    static int AmountOf(const CurrencyAmountMap& items, std::string_view currencyID);
    // The amount alone for the default currency, else "<id>:<amount>".
    static std::string ToString(std::string_view currencyID, int amount,
                                const std::optional<std::string>& defaultCurrency = std::nullopt);
    static std::string ToString(const CurrencyAmountMap& items,
                                const std::optional<std::string>& defaultCurrency = std::nullopt);
};
