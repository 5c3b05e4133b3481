/*
 * Reads and writes currency lists such as "gold:5,gem:2". Parse cuts the text at commas, passes
 * each piece to ParseSingle and sums the results through Add; the ToString pair goes the other
 * way. Text written with a default currency needs the same default when read back, because its
 * bare numbers would otherwise be taken as ids.
 */
#include "core/data/CurrencyAmountParser.h"

#include <algorithm>

#include "engine/util/Text.h"

#include "core/OrvDictionary.h"
#include "core/ReaderErrors.h"
#include "engine/util/Format.h"

namespace {
using Engine::Trim;
} // namespace

CurrencyAmount CurrencyAmountParser::ParseSingle(std::string_view dataString,
                                                 const std::optional<std::string>& defaultCurrency,
                                                 int defaultAmount) {
    const std::size_t colon = dataString.find(':');
    if (colon != std::string_view::npos) {
        std::string_view rest = dataString.substr(colon + 1);
        // Text after a second colon is dropped: "gold:5:x" gives gold 5.
        std::string_view amountText = Trim(rest.substr(0, rest.find(':')));
        int amount = 0;
        if (!Engine::TryParseInt(amountText, amount)) {
            throw OrvCore::FormatException("Input string was not in a correct format: '" +
                                           std::string(amountText) + "'");
        }
        return CurrencyAmount(std::string(Trim(dataString.substr(0, colon))), amount);
    }
    const std::string_view piece = Trim(dataString);
    // Without a default even a number is an id: "5" with defaultAmount 1 gives id "5", amount 1.
    if (!defaultCurrency) {
        return CurrencyAmount(std::string(piece), defaultAmount);
    }
    int amount = 0;
    // With default gold, "7" gives gold 7 and "gem" gives gem 0; defaultAmount plays no part.
    if (Engine::TryParseInt(piece, amount)) {
        return CurrencyAmount(*defaultCurrency, amount);
    }
    return CurrencyAmount(std::string(piece), 0);
}

CurrencyAmountMap CurrencyAmountParser::Parse(std::string_view dataString,
                                              const std::optional<std::string>& defaultCurrency,
                                              int defaultAmount) {
    CurrencyAmountMap out;
    // The loop reads at least one piece, so empty text would otherwise add an entry.
    if (dataString.empty()) {
        return out;
    }
    while (true) {
        const std::size_t comma = dataString.find(',');
        const CurrencyAmount item = ParseSingle(dataString.substr(0, comma), defaultCurrency, defaultAmount);
        Add(out, item.itemID, item.amount);
        // This must come before remove_prefix: npos + 1 wraps to 0, and the last piece would be
        // read forever.
        if (comma == std::string_view::npos) {
            break;
        }
        dataString.remove_prefix(comma + 1);
    }
    return out;
}

void CurrencyAmountParser::Add(CurrencyAmountMap& items, std::string_view currencyID, int amount) {
    DictionaryUtils::AddValue(items, currencyID, amount);
}

int CurrencyAmountParser::AmountOf(const CurrencyAmountMap& items, std::string_view currencyID) {
    auto it = std::find_if(items.begin(), items.end(), [&](const auto& e) { return e.first == currencyID; });
    // A listed id with amount 0 looks the same as an unlisted one.
    return it == items.end() ? 0 : it->second;
}

std::string CurrencyAmountParser::ToString(std::string_view currencyID, int amount,
                                           const std::optional<std::string>& defaultCurrency) {
    if (defaultCurrency && *defaultCurrency == currencyID) {
        return std::to_string(amount);
    }
    return std::string(currencyID) + ":" + std::to_string(amount);
}

std::string CurrencyAmountParser::ToString(const CurrencyAmountMap& items,
                                           const std::optional<std::string>& defaultCurrency) {
    std::string out;
    for (const auto& [id, amount] : items) {
        // Each item writes at least its amount, so out is empty only before the first.
        if (!out.empty()) {
            out += ',';
        }
        out += ToString(id, amount, defaultCurrency);
    }
    return out;
}
