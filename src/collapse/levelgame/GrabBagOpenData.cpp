/*
 * Turns server reply objects into records of items taken from grab bags, and groups a flat list of
 * such records back into bags. Reading is tolerant of absent keys, which fall back to defaults,
 * but raises on a token flag that it cannot interpret. Grouping relies on the bag's equality,
 * which looks at the key fields and not at the items.
 */
#include "collapse/levelgame/GrabBagOpenData.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>

#include "core/RJUtils.h"
#include "core/RJUtilsRecords.h"
#include "engine/util/Json.h"

namespace GXProto {

// Fields without a parameter keep their defaults, so a record made this way has an Unknown obtain
// method and groups apart from LevelReward records of the same bag.
GrabBagOpenData::GrabBagOpenData(std::string bagId, int index, std::string itemId, int itemCount)
    : bagID(std::move(bagId)), itemID(std::move(itemId)), amount(itemCount), bagIndex(index) {}

namespace {
// An absent key gives an empty string; a value of another kind is converted to text, not refused.
std::string TextOf(const Engine::Json::Object& data, const char* key) {
    const Engine::Json::Value* v = data.if_contains(key);
    return v ? Engine::Json::ToText(*v) : std::string();
}

// The token flag refuses a value it cannot read rather than taking it as false: a reply that
// says "lots" is broken, not a bag without a token.
bool StrictFlag(const Engine::Json::Object& data, const char* key) {
    const Engine::Json::Value* v = data.if_contains(key);
    if (!v) {
        return false;
    }
    switch (v->kind()) {
    case Engine::Json::Kind::null:
        return false;
    case Engine::Json::Kind::bool_:
        return v->get_bool();
    case Engine::Json::Kind::int64:
        return v->get_int64() != 0;
    case Engine::Json::Kind::uint64:
        return v->get_uint64() != 0;
    case Engine::Json::Kind::double_:
        return v->get_double() != 0;
    case Engine::Json::Kind::string: {
        const std::string_view text = v->get_string();
        if (const std::optional<bool> flag = OrvCore::RJDetail::ParseBool(text)) {
            return *flag;
        }
        // Digits as text are accepted beside whatever ParseBool reads; other text leaves the
        // switch and reaches the throw.
        if (text == "0" || text == "1") {
            return text == "1";
        }
        break;
    }
    default:
        break;
    }
    // Arrays, objects and unreadable text end here. The call must not return, since no result
    // follows it.
    OrvCore::RJDetail::ThrowCast(*v, key, "bool");
}
} // namespace

GrabBagOpenData::GrabBagOpenData(const Engine::Json::Object& data) {
    using OrvCore::RJUtils;
    bagID = TextOf(data, "bag_id");
    remainingStock = RJUtils::LoadInt(data, "remaining_stock", 0);
    isToken = StrictFlag(data, "is_token");
    itemID = TextOf(data, "item_id");
    amount = RJUtils::LoadInt(data, "amount", 0);
    convertedToItemID = TextOf(data, "converted_to");
    convertedToAmount = RJUtils::LoadInt(data, "converted_to_amount", 0);
    bagIndex = RJUtils::LoadInt(data, "bag_index", 0);
    // Read as a number, and the usage is New whatever it says.
    (void)RJUtils::LoadInt(data, "poster_usage", 0);
    posterUsage = PosterUsageType::New;
    balance = RJUtils::LoadInt(data, "balance", 0);
    const auto method = Engine::ParseEnum<ObtainMethodType>(TextOf(data, "obtain_method"));
    // Text that does not parse, or parses to a number outside 0 to 2, becomes Unknown, so the
    // record is kept.
    obtainMethod = method && int(*method) >= 0 && int(*method) <= 2 ? *method : ObtainMethodType::Unknown;
}

std::size_t GrabBagReassembled::Hash() const {
    // Built from the same three fields as equality, so equal bags hash alike. The parts are joined
    // without a separator: id "a1" with index 2 and id "a" with index 12 share a hash if obtained
    // alike, and equality still tells them apart.
    return std::hash<std::string>{}(bagID + std::to_string(bagIndex) + Engine::EnumToString(obtainMethod));
}

std::vector<GrabBagReassembled> GrabBagReassembled::ReassembleBags(const std::vector<GrabBagOpenData>& bagData) {
    std::vector<GrabBagReassembled> bags;
    for (const GrabBagOpenData& record : bagData) {
        GrabBagReassembled bag(record.bagID, record.bagIndex, record.obtainMethod);
        // A linear search keeps the order of first appearance. Records A, B, A give bag A with two
        // items, then bag B with one.
        auto it = std::find(bags.begin(), bags.end(), bag);
        if (it == bags.end()) {
            bag.grabBagOpenDataList.push_back(record);
            bags.push_back(std::move(bag));
        } else {
            it->grabBagOpenDataList.push_back(record);
        }
    }
    return bags;
}

} // namespace GXProto
