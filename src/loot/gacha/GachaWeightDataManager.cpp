/*
 * Turns the rows of the weight sheet into one GachaWeightTable per weight column. ParseRows has
 * the pools resolve their drops, then walks each row's columns: WeightOf turns a cell into an int,
 * Named finds or makes the column's table, and AddEntry puts the row's item in it. The tables
 * gather in a local list and reach the database only after the last row, so a weight that raises
 * leaves before any table of this call is added.
 */
#include "loot/gacha/GachaWeightDataManager.h"

#include <climits>
#include <cmath>
#include <optional>

#include "core/ReaderErrors.h"
#include "core/RJUtils.h"
#include "core/data/TableInstance.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "gear/economy/RewardEntry.h"

template class OrvCore::DataManagerCore<GachaWeightDataManager, GachaWeightTable>;
template class OrvCore::DataManager<GachaWeightDataManager, GachaWeightTable>;

namespace {

// Names the columns that describe the row itself. Any other column not ending in "_Priority" is
// taken as a weight table, so a new descriptive column has to be listed here or its values are
// read as weights.
bool IsRowKey(std::string_view key) {
    return key == "GachaID" || key == "ItemID" || key == "ItemType" || key == "Amount" || key == "DropLevel" ||
           key == "gate";
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

int WeightInRange(double value, std::string_view key) {
    // Written as a negated "inside" test so that NaN, which fails both comparisons, is refused
    // too.
    if (!(value >= static_cast<double>(INT_MIN) && value <= static_cast<double>(INT_MAX))) {
        throw OrvCore::OverflowException("gacha weight of " + std::string(key) + " is outside the int range");
    }
    return static_cast<int>(value);
}

// A weight as the table reads it: a number as it stands (a fraction to the nearest, halves to
// even), a text that spells a whole number, a null as 0. None for a text of anything else; a value
// out of range raises and stops the load.
std::optional<int> WeightOf(const Engine::Json::Value& value, std::string_view key) {
    if (value.is_null()) {
        return 0;
    }
    if (value.is_int64()) {
        return WeightInRange(static_cast<double>(value.as_int64()), key);
    }
    if (value.is_uint64()) {
        return WeightInRange(static_cast<double>(value.as_uint64()), key);
    }
    if (value.is_double()) {
        return WeightInRange(std::nearbyint(value.as_double()), key);
    }
    if (value.is_bool()) {
        return value.as_bool() ? 1 : 0;
    }
    if (value.is_string()) {
        const std::string_view text = Engine::Trim(value.as_string());
        std::size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
        if (i == text.size()) {
            return std::nullopt;
        }
        for (std::size_t j = i; j < text.size(); ++j) {
            if (text[j] < '0' || text[j] > '9') {
                return std::nullopt;
            }
        }
        // Read as a double so that a text too big for int still reaches the range check:
        // "3000000000" becomes 3e9 and raises the overflow error.
        return WeightInRange(std::stod(std::string(text)), key);
    }
    throw OrvCore::InvalidCastException("gacha weight of " + std::string(key) + " is not a number");
}

} // namespace

void GachaWeightDataManager::ParseRows(const Engine::Json::Array& list) {
    using OrvCore::RJUtils;
    // The pools' skins have loaded by now (a dependency of this table, not of the pools).
    GachaPoolDataManager::Instance().ResolveDrops();
    std::vector<std::unique_ptr<GachaWeightTable>> made;
    for (const Engine::Json::Value& element : list) {
        if (!element.is_object()) {
            continue;
        }
        const Engine::Json::Object& row = element.get_object();
        const std::string gachaId = RJUtils::LoadString(row, "GachaID", "");
        const std::string itemId = RJUtils::LoadString(row, "ItemID", "");
        const int dropLevel = RJUtils::LoadInt(row, "DropLevel", -1);
        const int amount = RJUtils::LoadInt(row, "Amount", 0);
        bool failed = false;
        for (const auto& member : row) {
            const std::string_view key = member.key();
            // A "<table>_Priority" column is the item's priority in that table, read with the
            // table's weight below; taken as a weight column it would make a stray table of that
            // name holding priorities as weights.
            if (IsRowKey(key) || EndsWith(key, "_Priority")) {
                continue;
            }
            const std::optional<int> weight = WeightOf(member.value(), key);
            if (!weight) {
                // WeightOf gives none only for text cells, so as_string is valid for the message.
                Engine::Debug::LogError("DATA ERROR: for gachaID, " + gachaId + " itemID, " + itemId +
                                        " gacha weight [type, value] is not an int: \"[" + std::string(key) +
                                        ", " + std::string(member.value().as_string()) + "]\"");
                continue;
            }
            if (*weight < 0) {
                Engine::Debug::LogError("DATA ERROR: db_GachaWeights.json for gachaID, " + gachaId + " itemID, " +
                                        itemId + " gacha weight of " + std::string(key) + " is negative: " +
                                        std::to_string(*weight));
            }
            // Zero and negative weights stop here, before Named, so a column without a weight of 1
            // or more makes no table. A cell of 0.5 rounds to 0 and is skipped as well, while 1.5
            // counts as 2.
            if (*weight < 1) {
                continue;
            }
            GachaWeightTable& table = GachaWeightTable::Named(made, key, this);
            const int priority = RJUtils::LoadInt(row, std::string(key) + "_Priority", -1);
            // Once the row's item has failed, its later columns record only the id and weight,
            // without trying the reward or logging the error again.
            if (failed) {
                table.AddEntry(itemId, *weight, nullptr, priority);
                continue;
            }
            if (itemId.empty()) {
                failed = true;
                continue;
            }
            std::shared_ptr<RewardEntry> entry;
            try {
                // Each column gets its own entry, because the weight differs by table and AddEntry
                // writes the column's priority into the object; a shared one would carry the last
                // column's priority everywhere.
                entry = std::make_shared<RewardEntry>(itemId, amount, *weight, dropLevel, PosterUsageType::None, 0);
            } catch (const std::exception&) {
                Engine::Debug::LogError("DATA ERROR: db_GachaWeights.json for gachaID, " + gachaId + " itemID, " +
                                        itemId + " names no item and no pool");
                failed = true;
            }
            table.AddEntry(itemId, *weight, entry, priority);
        }
    }
    // Rows for one table can stand anywhere in the list, so completing it sooner would leave later
    // items out of its rewards.
    for (auto& table : made) {
        table->CompleteInitialization();
        AddToDatabase(std::move(table), nullptr);
    }
}
