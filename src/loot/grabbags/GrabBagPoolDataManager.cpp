/*
 * Turns the bag pool table into weighted item lists, one list per pool column. The base class
 * parses a row and hands it to OnDataAdded, which walks the raw columns and files the row under
 * those that hold a usable weight. The lists point at the rows, so both have to be dropped
 * together on unload. A row can also make the inventory item it stands for, which needs the
 * poster, currency, skin and weapon tables.
 */
#include "loot/grabbags/GrabBagPoolDataManager.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/ReaderErrors.h"
#include "core/data/TableInstance.h"
#include "engine/util/Format.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "gear/economy/RewardEntry.h"

template class OrvCore::DataManagerCore<GrabBagPoolDataManager, GrabBagPoolData>;
template class OrvCore::DataManager<GrabBagPoolDataManager, GrabBagPoolData>;

namespace {

constexpr const char* kFile = "db_BagPools.json";

// A column's value as a weight: whole numbers within the int range, fractions rounded half to even,
// true 1 and false 0, or digit text; anything else does not convert and the row stays out of the
// column's pool.
std::optional<int> WeightOf(const Engine::Json::Value& v) {
    constexpr auto lo = std::numeric_limits<int>::min();
    constexpr auto hi = std::numeric_limits<int>::max();
    if (v.is_int64()) {
        // The range is tested on the 64-bit value before the cast: 3000000000 gives no weight
        // instead of a wrapped one.
        const std::int64_t n = v.as_int64();
        return n < lo || n > hi ? std::nullopt : std::optional<int>(static_cast<int>(n));
    }
    if (v.is_uint64()) {
        const std::uint64_t n = v.as_uint64();
        // An unsigned number cannot lie below the range, so one bound is enough; the limit is
        // widened so that both sides compare as unsigned 64-bit values.
        return n > static_cast<std::uint64_t>(hi) ? std::nullopt : std::optional<int>(static_cast<int>(n));
    }
    if (v.is_double()) {
        // nearbyint rounds by the default mode, half to even.
        const double rounded = std::nearbyint(v.as_double());
        // 2.5 becomes 2 and 3.5 becomes 4. Infinity and NaN are refused here, and the range test
        // has to stand before the cast, since casting a double outside the int range is undefined.
        if (!std::isfinite(rounded) || rounded < lo || rounded > hi) {
            return std::nullopt;
        }
        return static_cast<int>(rounded);
    }
    if (v.is_bool()) {
        return v.as_bool() ? 1 : 0;
    }
    int parsed = 0;
    if (v.is_string() && Engine::TryParseInt(v.as_string(), parsed)) {
        return parsed;
    }
    return std::nullopt;
}

} // namespace

void GrabBagPoolData::Populate(const Engine::Json::Object* row) {
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    // The item id is the row's key, so a row without the column is refused by an exception, while
    // the ranges below are read with a default of 0.
    if (!r.contains("ItemID")) {
        throw OrvCore::KeyNotFoundException("The given key 'ItemID' was not present in the dictionary.");
    }
    SetID(OrvCore::DataTables::RowText(row, "ItemID"));
    SoftCurrencyLow = OrvCore::DataTables::RowInt(row, "SoftCurrencyLow", 0);
    SoftCurrencyHigh = OrvCore::DataTables::RowInt(row, "SoftCurrencyHigh", 0);
    TokenLow = OrvCore::DataTables::RowInt(row, "TokenLow", 0);
    TokenHigh = OrvCore::DataTables::RowInt(row, "TokenHigh", 0);
    TPPostersLow = OrvCore::DataTables::RowInt(row, "TPPostersLow", 0);
    TPPostersHigh = OrvCore::DataTables::RowInt(row, "TPPostersHigh", 0);
    SSPostersHigh = OrvCore::DataTables::RowInt(row, "SSPostersHigh", 0);
}

// "Oil:500" gives "Oil". Without a colon find returns npos, and substr then takes the whole id.
std::string GrabBagPoolData::BaseItemID() const { return ID().substr(0, ID().find(':')); }

// Each call makes a new item. The amount after the colon is dropped here; a caller that needs it
// has to take it from the full id.
std::shared_ptr<InventoryItem> GrabBagPoolData::GenerateInventoryItem() const {
    const std::string id = BaseItemID();
    if (id.empty()) {
        return nullptr;
    }
    if (PosterData* poster = PosterDataManager::Instance().GetData(id, true)) {
        return std::make_shared<InventoryItem>(poster);
    }
    if (CurrencyData* currency = CurrencyDataManager::Instance().GetData(id, true)) {
        return std::make_shared<InventoryItem>(currency);
    }
    if (SkinData* skin = SkinDataManager::Instance().GetData(id, true)) {
        return std::make_shared<InventoryItem>(skin);
    }
    if (WeaponData* weapon = WeaponDataManager::Instance().GetData(id, true)) {
        return std::make_shared<InventoryItem>(weapon);
    }
    return nullptr;
}

// The pointer leads into the map itself, so it must not be kept across an Unload, which clears the
// lists.
const std::vector<GrabBagPoolWeight>* GrabBagPoolDataManager::GetPoolDataListByWeightID(std::string_view weightID) const {
    auto it = mPoolWeights.find(weightID);
    return it == mPoolWeights.end() ? nullptr : &it->second;
}

void GrabBagPoolDataManager::Unload() {
    DataManager::Unload();
    // The lists belong to this class and hold plain row pointers; left standing, they would be
    // extended by the next load instead of built anew.
    mPoolWeights.clear();
}

void GrabBagPoolDataManager::ParseRow(const Engine::Json::Value& element, std::size_t index) {
    // Rows are keyed by item: a later row of the same item joins no pool, which would quietly drop
    // its weights, so it is reported.
    if (element.is_object()) {
        const std::string id = OrvCore::DataTables::RowText(&element.get_object(), "ItemID");
        // Asked before the base class parses the row; afterwards the id found could be the row's
        // own.
        if (!id.empty() && ContainsKey(id)) {
            Engine::Debug::LogError("DATA ERROR: " + std::string(kFile) + " row " + std::to_string(index) + " (" + id +
                                    "): the item is listed before; this row joins no pool");
        }
    }
    DataManager::ParseRow(element, index);
}

void GrabBagPoolDataManager::OnDataAdded(GrabBagPoolData* row, const Engine::Json::Object* object) {
    if (!row || !object) {
        return;
    }
    // An amount that is no integer would break every screen that shows the bag: the item is left
    // out of its pools instead.
    const std::size_t colon = row->ID().find(':');
    if (colon != std::string::npos) {
        int amount = 0;
        // Only an id with a colon is tested, on the text after the first one: for "Oil:500" that
        // is "500".
        if (!Engine::TryParseInt(std::string_view(row->ID()).substr(colon + 1), amount)) {
            Engine::Debug::LogError("DATA ERROR: " + std::string(kFile) + " row " + row->ID() +
                                    ": the amount after \":\" is not an integer; the item joins no pool");
            return;
        }
    }
    // Columns are not checked against a list of known pools: whatever column holds a weight of at
    // least 1 becomes a pool of that name.
    for (const auto& [column, value] : *object) {
        if (std::string_view(column) == "ItemID") {
            continue;
        }
        const std::optional<int> weight = WeightOf(value);
        if (!weight || *weight < 1) {
            continue;
        }
        // The pool's list comes into being with its first member, so a stored list is never empty.
        mPoolWeights[std::string(column)].push_back({row, *weight});
    }
}
