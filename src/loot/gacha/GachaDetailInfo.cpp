/*
 * Converts one object of the details reply into a record, or into nothing when a required key is
 * missing or unreadable. FromJson passes numbers through IntOf and IDs and reward parts through
 * TextOf, so the reply may send either as text or as a number. The first bad key ends the
 * conversion with a warning, and no half-filled record is returned.
 */
#include "loot/gacha/GachaDetailInfo.h"

#include "core/RJUtils.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

namespace {

// A value as text: a text as it stands, anything else written as JSON (a number's digits).
std::string TextOf(const Engine::Json::Value& value) {
    return value.is_string() ? std::string(value.as_string()) : Engine::Json::Write(value);
}

// A value converted to an int: a whole number, or a text spelling one.
std::optional<int> IntOf(const Engine::Json::Value& value) {
    // The range is checked before narrowing, so 3000000000 is refused instead of wrapping. A
    // fractional number matches no branch and gives none.
    if (value.is_int64() && value.as_int64() >= INT32_MIN && value.as_int64() <= INT32_MAX) {
        return static_cast<int>(value.as_int64());
    }
    if (value.is_uint64() && value.as_uint64() <= INT32_MAX) {
        return static_cast<int>(value.as_uint64());
    }
    // Lets a flag arrive as true or false as well as 1 or 0.
    if (value.is_bool()) {
        return value.as_bool() ? 1 : 0;
    }
    if (value.is_string()) {
        int number = 0;
        if (OrvCore::RJUtils::TryParseInvariant<int>(value.as_string(), number)) {
            return number;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<GachaDetailInfo> GachaDetailInfo::FromJson(const Engine::Json::Object& record) {
    // Logs the key and yields the empty result, so a caller can return it directly; the record's
    // ID is added when there is one.
    auto skipped = [&](const char* key) {
        const Engine::Json::Value* id = record.if_contains("ID");
        Engine::Debug::LogWarning(std::string("loot details: a record ") + (id ? "of " + TextOf(*id) + " " : "") +
                                  "without a readable \"" + key + "\" is skipped");
        return std::nullopt;
    };
    GachaDetailInfo info;
    const Engine::Json::Value* id = record.if_contains("ID");
    if (!id || id->is_null()) {
        return skipped("ID");
    }
    info.ID = TextOf(*id);
    struct IntKey {
        const char* key;
        int* out;
    };
    int isNew = 0;
    int available = 0;
    for (const IntKey& k : {IntKey{"New", &isNew}, IntKey{"Available", &available},
                            IntKey{"Value", &info.requiredSpins}, IntKey{"Claimed", &info.claimed}}) {
        const Engine::Json::Value* value = record.if_contains(k.key);
        const std::optional<int> number = value ? IntOf(*value) : std::nullopt;
        if (!number) {
            return skipped(k.key);
        }
        *k.out = *number;
    }
    // Only exactly 1 sets a flag: 2 is readable but counts as false.
    info.isNew = isNew == 1;
    info.isAvailable = available == 1;
    info.timestamp = OrvCore::RJUtils::LoadLong(record, "Timestamp", 0);
    const Engine::Json::Value* rewards = record.if_contains("Rewards");
    if (!rewards || !rewards->is_array()) {
        return skipped("Rewards");
    }
    for (const Engine::Json::Value& reward : rewards->as_array()) {
        const Engine::Json::Object* pair = reward.if_object();
        const Engine::Json::Value* item = pair ? pair->if_contains("item") : nullptr;
        const Engine::Json::Value* amount = pair ? pair->if_contains("amount") : nullptr;
        // One incomplete reward drops the whole record, while an empty array is accepted and gives
        // no rewards.
        if (!item || !amount) {
            return skipped("Rewards");
        }
        // For example, item "A" with amount 5 becomes "A:5".
        info.rewardList.push_back(TextOf(*item) + ":" + TextOf(*amount));
    }
    return info;
}
