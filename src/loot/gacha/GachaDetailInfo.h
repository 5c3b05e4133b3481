// The player's record of one loot event as the server sends it in the details reply: whether the
// event is new to them, whether its bonus is available, the pulls the bonus needs and those
// counted so far, and the bonus rewards.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/JsonFwd.h"

class GachaDetailInfo {
public:
    GachaDetailInfo() = default;

    // The record of one reply object. Every key but "Timestamp" is required: a record lacking one
    // (or holding a value of the wrong kind) is none, with a log line naming the key, so the
    // other records of the reply still arrive.
    static std::optional<GachaDetailInfo> FromJson(const Engine::Json::Object& record);

    std::string ID;
    bool isNew = false;
    bool isAvailable = false;
    int requiredSpins = 0;
    std::int64_t timestamp = 0;
    int claimed = 0;
    // "<item>:<amount>" per bonus reward, in the reply's order.
    std::vector<std::string> rewardList;
};
