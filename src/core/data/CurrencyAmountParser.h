// Amounts of currency in their text form: a currency id and an amount joined by a colon.
#pragma once
#include <optional>
#include <string>
#include <string_view>

struct CurrencyAmount {
    std::string itemID;
    int amount = 0;
    CurrencyAmount() = default;
    CurrencyAmount(std::string id, int n) : itemID(std::move(id)), amount(n) {}
    CurrencyAmount Clone() const { return *this; }
    bool operator==(const CurrencyAmount&) const = default;
};

class CurrencyAmountParser {
public:
    // "<id>:<amount>" (both trimmed; an amount that is no integer raises FormatException). One
    // part: with a default currency and an integer part, that amount of the default currency;
    // otherwise the part trimmed with defaultAmount.
    static CurrencyAmount ParseSingle(std::string_view dataString,
                                      const std::optional<std::string>& defaultCurrency, int defaultAmount);
};
