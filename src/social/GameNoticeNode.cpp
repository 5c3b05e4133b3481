/*
 * Turns saved notices into typed nodes and back: Create picks the class from the type name,
 * Deserialize fills its data, and SaveToDict writes a record that the pair can read again.
 */
#include "social/GameNoticeNode.h"

void GameNoticeNode::Deserialize(const Engine::Json::Object& data) {
    mDataDict.clear();
    for (const auto& member : data) {
        // These two are left out because SaveToDict writes them from the node itself; kept here,
        // the old copies would overwrite its values.
        if (member.key() != "ID" && member.key() != "Type") {
            mDataDict[member.key()] = member.value();
        }
    }
}

void GameNoticeNode::SaveToDict(Engine::Json::Object& table) const {
    table["ID"] = ID;
    table["Type"] = MyType();
    for (const auto& member : mDataDict) {
        table[member.key()] = member.value();
    }
}

std::unique_ptr<GameNoticeNode> GameNoticeNode::Create(std::string_view typeName) {
    if (typeName == "ActivatePromoteNoticeNode") {
        return std::make_unique<ActivatePromoteNoticeNode>();
    }
    if (typeName == "DailyRewardNoticeNode") {
        return std::make_unique<DailyRewardNoticeNode>();
    }
    if (typeName == "RankupRewardNoticeNode") {
        return std::make_unique<RankupRewardNoticeNode>();
    }
    return nullptr;
}
