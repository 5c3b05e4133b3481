#include "core/data/CurrencyAmountParser.h"

#include "engine/Text.h"

#include "core/ReaderErrors.h"
#include "engine/Format.h"

namespace {
using Engine::Trim;
} // namespace

CurrencyAmount CurrencyAmountParser::ParseSingle(std::string_view dataString,
                                                 const std::optional<std::string>& defaultCurrency,
                                                 int defaultAmount) {
    const std::size_t colon = dataString.find(':');
    if (colon != std::string_view::npos) {
        std::string_view rest = dataString.substr(colon + 1);
        std::string_view amountText = Trim(rest.substr(0, rest.find(':')));
        int amount = 0;
        if (!Engine::TryParseInt(amountText, amount)) {
            throw OrvCore::FormatException("Input string was not in a correct format: '" +
                                           std::string(amountText) + "'");
        }
        return CurrencyAmount(std::string(Trim(dataString.substr(0, colon))), amount);
    }
    int amount = 0;
    if (defaultCurrency && Engine::TryParseInt(dataString, amount)) {
        return CurrencyAmount(*defaultCurrency, amount);
    }
    return CurrencyAmount(std::string(Trim(dataString)), defaultAmount);
}
