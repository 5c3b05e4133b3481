// Small text and cost helpers the city's screens share.
#pragma once
#include <string>

#include "city/CityUpsellPopup.h"
#include "core/data/CurrencyAmountParser.h"
#include "core/data/OrvLocalization.h"

namespace CityText {

inline std::string Loc(const std::string& key) { return OrvCore::OrvLocalization::Get(key); }

// The text with the first marker replaced by the value.
inline std::string Replace(std::string text, const std::string& marker, const std::string& value) {
    if (const std::size_t at = text.find(marker); at != std::string::npos) {
        text.replace(at, marker.size(), value);
    }
    return text;
}

// A table's cost list as the shortfall popup's map, repeated ids summed.
inline CityUpsellPopup::CostMap ToCostMap(const CurrencyAmountMap& costs) {
    CityUpsellPopup::CostMap out;
    for (const auto& [id, amount] : costs) {
        CurrencyAmountParser::Add(out, id, amount);
    }
    return out;
}

} // namespace CityText
