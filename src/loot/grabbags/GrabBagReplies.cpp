/*
 * Reads the server's grab-bag replies into plain structures. Three small readers take a field
 * whatever JSON type it arrives in, and the two constructors use them with a default for a field
 * that is missing or unreadable, so a partial reply still gives a usable object.
 */
#include "loot/grabbags/GrabBagReplies.h"

#include <climits>
#include <cmath>

#include "core/RJUtils.h"
#include "engine/util/Json.h"

namespace {

std::string TextAt(const Engine::Json::Object& o, std::string_view key) {
    const Engine::Json::Value* v = o.if_contains(key);
    if (!v || v->is_null()) {
        return {};
    }
    // A value that is no text is written out as JSON, so an id sent as the number 12 reads as
    // "12".
    return v->is_string() ? std::string(v->as_string()) : Engine::Json::Write(*v);
}

// None stands for a missing key, a null, text that does not parse, a list or object, and a number
// outside the int range; the caller picks the default.
std::optional<int> IntAt(const Engine::Json::Object& o, std::string_view key) {
    const Engine::Json::Value* v = o.if_contains(key);
    if (!v || v->is_null()) {
        return std::nullopt;
    }
    double number = 0;
    if (v->is_number()) {
        number = v->to_number<double>();
    } else if (v->is_bool()) {
        number = v->as_bool() ? 1 : 0;
    } else if (v->is_string()) {
        int parsed = 0;
        if (!OrvCore::RJUtils::TryParseInvariant<int>(v->as_string(), parsed)) {
            return std::nullopt;
        }
        return parsed;
    } else {
        return std::nullopt;
    }
    // A fraction rounds half to even (the default rounding mode), as the number reader does.
    const double rounded = std::nearbyint(number);
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused as well before the cast.
    if (!(rounded >= INT_MIN && rounded <= INT_MAX)) {
        return std::nullopt;
    }
    return static_cast<int>(rounded);
}

bool BoolAt(const Engine::Json::Object& o, std::string_view key) {
    const Engine::Json::Value* v = o.if_contains(key);
    if (v && v->is_bool()) {
        return v->as_bool();
    }
    if (v && v->is_string()) {
        return OrvCore::RJUtils::GetBoolValue(v->as_string(), false) || v->as_string() == "1";
    }
    // Everything else is judged as a rounded number: 2 is true, 0.4 rounds to 0 and is false, and
    // a missing or unreadable value is false.
    return IntAt(o, key).value_or(0) != 0;
}

} // namespace

GrabBagOpenData::GrabBagOpenData(const Engine::Json::Object& d) {
    bagID = TextAt(d, "bag_id");
    remainingStock = IntAt(d, "remaining_stock").value_or(0);
    isToken = BoolAt(d, "is_token");
    itemID = TextAt(d, "item_id");
    amount = IntAt(d, "amount").value_or(0);
    // Every drawn item is shown as new, whatever "poster_usage" holds.
    posterUsage = PosterUsageType::New;
    balance = IntAt(d, "balance").value_or(0);
    convertedToItemID = TextAt(d, "converted_to");
    convertedToAmount = IntAt(d, "converted_to_amount").value_or(0);
}

GrabBagPurchasableData::GrabBagPurchasableData(const Engine::Json::Object& d) {
    bagID = TextAt(d, "bag_id");
    remainingStock = IntAt(d, "remaining_stock").value_or(0);
    stockLimit = IntAt(d, "stock_limit");
    isToken = BoolAt(d, "is_token");
    StartDate = OrvCore::RJUtils::LoadDateTimeOrNull(d, "start");
    EndDate = OrvCore::RJUtils::LoadDateTimeOrNull(d, "end");
}
