// The level game's records of items taken out of grab bags: one item of one opened bag (read
// from a server reply or made directly), and the items of one bag gathered again from a flat
// list. A bag is told apart by its id, its index among bags of that id and how it was obtained.
#pragma once
#include <cstddef>
#include <utility>
#include <string>
#include <vector>

#include "engine/util/Enum.h"
#include "engine/util/JsonFwd.h"
#include "gear/economy/RewardEntry.h"

namespace GXProto {

enum class ObtainMethodType { Unknown = 0, LevelReward = 1, SpawnedItem = 2 };

class GrabBagOpenData {
public:
    GrabBagOpenData(std::string bagId, int bagIndex, std::string itemId, int itemCount);
    // From a reply object; a value that is not a number where one goes raises (the reply is
    // refused, never half read).
    explicit GrabBagOpenData(const Engine::Json::Object& data);

    std::string bagID;
    int remainingStock = 0;
    bool isToken = false;
    std::string itemID;
    int amount = 0;
    PosterUsageType posterUsage = PosterUsageType::New;
    int balance = 0;
    std::string convertedToItemID;
    int convertedToAmount = 0;
    int bagIndex = 0;
    ObtainMethodType obtainMethod = ObtainMethodType::Unknown;
};

class GrabBagReassembled {
public:
    GrabBagReassembled(std::string newBagID, int newBagIndex, ObtainMethodType newObtainMethod)
        : bagID(std::move(newBagID)), bagIndex(newBagIndex), obtainMethod(newObtainMethod) {}
    // Equal keys (id, index, how obtained); the items are not compared.
    friend bool operator==(const GrabBagReassembled& a, const GrabBagReassembled& b) {
        return a.bagID == b.bagID && a.bagIndex == b.bagIndex && a.obtainMethod == b.obtainMethod;
    }
    std::size_t Hash() const;

    // One bag per distinct key, in the order of first appearance, each with its items in order.
    static std::vector<GrabBagReassembled> ReassembleBags(const std::vector<GrabBagOpenData>& bagData);

    std::string bagID;
    int bagIndex = 0;
    ObtainMethodType obtainMethod = ObtainMethodType::Unknown;
    std::vector<GrabBagOpenData> grabBagOpenDataList;
};

} // namespace GXProto

template <> struct Engine::EnumTraits<GXProto::ObtainMethodType> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<GXProto::ObtainMethodType> members[] = {
        {"Unknown", GXProto::ObtainMethodType::Unknown},
        {"LevelReward", GXProto::ObtainMethodType::LevelReward},
        {"SpawnedItem", GXProto::ObtainMethodType::SpawnedItem}};
};
