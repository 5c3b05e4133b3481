#include "session/player/GameNoticeNode.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "session/PlayerInfoScript.h"
#include "session/SessionHooks.h"
#include "session/player/QFPlayerData.h"

namespace {

std::map<std::string, GameNoticeNode::Factory>& Kinds() {
    static std::map<std::string, GameNoticeNode::Factory> kinds;
    return kinds;
}

// Adds a notice to the player's saved notices, which saves them.
void SaveNotice(std::shared_ptr<GameNoticeNode> notice, int id, const char* member) {
    notice->ID = std::to_string(id);
    Engine::Json::Object data;
    data[member] = id;
    notice->Deserialize(data);
    if (PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData) {
        PlayerInfoScript::Instance()->SaveData.PlayerData->AddNotice(std::move(notice));
    }
}

} // namespace

void DailyRewardNoticeNode::CreateDailyRewardNotice(int day, const std::string&, int) {
    SaveNotice(std::make_shared<DailyRewardNoticeNode>(), day, "DailyReward_DayCount");
}

void RankupRewardNoticeNode::CreateRankupRewardNotice(int rank, float waitSec) {
    auto notice = std::make_shared<RankupRewardNoticeNode>();
    notice->WaitSec = waitSec;
    SaveNotice(std::move(notice), rank, kLevelKey);
}

int RankupRewardNoticeNode::Level() const {
    const Engine::Json::Value* level = mDataDict.if_contains(kLevelKey);
    long long rank = 0;
    if (level && level->is_int64()) {
        rank = level->as_int64();
    } else if (level && level->is_uint64()) {
        rank = level->as_uint64() > std::uint64_t(INT32_MAX) ? 0 : static_cast<long long>(level->as_uint64());
    } else if (level && level->is_double() && std::isfinite(level->as_double())) {
        rank = static_cast<long long>(level->as_double());
    }
    return rank < INT32_MIN || rank > INT32_MAX ? 0 : static_cast<int>(rank);
}

void RankupRewardNoticeNode::PopulateAndStart() {
    SessionHooks::EnsureInstalled();
    if (!presenter) {
        return;
    }
    mActive = true;
    presenter(*this);
}

void RankupRewardNoticeNode::GiveReward() {
    if (PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData) {
        PlayerInfoScript::Instance()->SaveData.PlayerData->RemoveNotice(ID);
    }
    mActive = false;
}

void GameNoticeNode::Deserialize(const Engine::Json::Object& data) {
    mDataDict.clear();
    for (const auto& member : data) {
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
    if (typeName == "DailyRewardNoticeNode") {
        return std::make_unique<DailyRewardNoticeNode>();
    }
    if (typeName == "RankupRewardNoticeNode") {
        return std::make_unique<RankupRewardNoticeNode>();
    }
    SessionHooks::EnsureInstalled();
    const auto it = Kinds().find(std::string(typeName));
    return it == Kinds().end() ? nullptr : it->second();
}

void GameNoticeNode::RegisterKind(std::string typeName, Factory factory) {
    Kinds()[std::move(typeName)] = factory;
}
