/*
 * Reads the short text form of an item into an id and an amount, and splits comma lists of such
 * texts. Parse cuts the list and builds one item per piece; SetData decides what the piece means,
 * and IsValid decides whether Parse yields it.
 */
#include "gear/economy/ItemDataStrings.h"

#include "engine/util/Text.h"

#include "engine/util/Format.h"
#include "gear/economy/CurrencyDataManager.h"

namespace {
using Engine::Trim;
} // namespace

ItemDataStrings::ItemDataStrings(const OrvCore::LoadableDataCore* parent, std::string_view _item_data_string)
    : parent_(parent) {
    SetData(_item_data_string);
}

void ItemDataStrings::SetData(std::string_view text) {
    _Data = std::string(text);
    const std::string_view trimmed = Trim(text);
    const std::size_t colon = trimmed.find(param_separator);
    if (colon != std::string_view::npos) {
        std::string_view rest = trimmed.substr(colon + 1);
        const std::string_view id = Trim(trimmed.substr(0, colon));
        int amount = 0;
        // Only the part up to a second colon is read as the amount, so "Gem:5:x" gives Gem with 5.
        if (Engine::TryParseInt(rest.substr(0, rest.find(param_separator)), amount)) {
            _CurrencyID = std::string(id);
            _CurrencyAmount = amount;
        } else if (CurrencyDataManager::Instance().ContainsKey(id)) {
            _CurrencyID = std::string(id);
            _CurrencyAmount = 1;
        } else {
            _CurrencyID = INVALID_CURRENCY;
        }
        return;
    }
    int amount = 0;
    // A bare number is an amount of the default currency: "250" gives 250 SoftCurrency.
    if (Engine::TryParseInt(trimmed, amount)) {
        _CurrencyID = DEFAULT_CURRENCY;
        _CurrencyAmount = amount;
    } else if (trimmed.empty()) {
        _CurrencyID = INVALID_CURRENCY;
        _CurrencyAmount = 0;
    } else {
        // Bare text is taken as an id with amount 1 and is not checked against the table, since it
        // may name something other than a currency.
        _CurrencyID = std::string(trimmed);
        _CurrencyAmount = 1;
    }
}

bool ItemDataStrings::IsValid() const {
    // The empty check matters for text such as ":5", which parses with an empty id and an amount
    // of 5.
    return !_CurrencyID.empty() && _CurrencyID != INVALID_CURRENCY;
}

CurrencyData* ItemDataStrings::GetCurrencyData() const {
    return CurrencyDataManager::Instance().GetData(_CurrencyID, true);
}

// The list is taken by value so that it lives in the coroutine's frame; the views below point into
// it between resumptions.
Engine::Generator<ItemDataStrings> ItemDataStrings::Parse(const OrvCore::LoadableDataCore* parent,
                                                          std::string _item_data_csv) {
    std::string_view rest = _item_data_csv;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(arg_separator);
        const std::string_view piece = Trim(rest.substr(0, comma));
        if (!piece.empty()) {
            ItemDataStrings item(parent, piece);
            if (item.IsValid()) {
                co_yield item;
            }
        }
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
}
