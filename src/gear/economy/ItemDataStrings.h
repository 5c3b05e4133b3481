// One id-and-amount item of a table row's item list ("HardCurrency:100", "250", "Boost_X").
#pragma once
#include <string>
#include <string_view>

#include "engine/util/Generator.h"

namespace OrvCore {
class LoadableDataCore;
}
class CurrencyData;

class ItemDataStrings {
public:
    static constexpr char arg_separator = ',';
    static constexpr char param_separator = ':';
    static constexpr const char* DEFAULT_CURRENCY = "SoftCurrency";
    static constexpr const char* INVALID_CURRENCY = "Invalid";

    // An empty item (invalid).
    ItemDataStrings() : parent_(nullptr), _CurrencyID(INVALID_CURRENCY) {}
    // Keeps the row that holds the item and reads the text.
    ItemDataStrings(const OrvCore::LoadableDataCore* parent, std::string_view _item_data_string);

    const std::string& Data() const { return _Data; }
    // Setting the text reads it again.
    void SetData(std::string_view text);
    const std::string& CurrencyID() const { return _CurrencyID; }
    int CurrencyAmount() const { return _CurrencyAmount; }
    // The id is neither empty nor "Invalid".
    bool IsValid() const;
    // The currency row of the id, or null.
    CurrencyData* GetCurrencyData() const;
    const OrvCore::LoadableDataCore* parent() const { return parent_; }

    // The valid items of a comma list (pieces trimmed, empty ones skipped), each read when the
    // walk reaches it; every walk starts again from the text.
    static Engine::Generator<ItemDataStrings> Parse(const OrvCore::LoadableDataCore* parent,
                                                    std::string _item_data_csv);

private:
    const OrvCore::LoadableDataCore* parent_;
    std::string _Data;
    std::string _CurrencyID;
    int _CurrencyAmount = 0;
};
