/*
 * Creates, saves, restores and runs the notices that wait in the player's data. A new notice gets
 * its id and data in SaveNotice and joins the saved player; a stored one is made by Create from
 * its type name and filled by Deserialize. PopulateAndStart then hands it to a screen through a
 * hook, and GiveReward takes it out of the saved notices and ends it.
 * SessionHooks::EnsureInstalled runs before a hook or a registered kind is looked up.
 */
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
    // A function-local static is built on first use, so a kind can be registered during static
    // initialisation, whatever the order of the source files.
    static std::map<std::string, GameNoticeNode::Factory> kinds;
    return kinds;
}

// Adds a notice to the player's saved notices, which saves them.
void SaveNotice(std::shared_ptr<GameNoticeNode> notice, int id, const char* member) {
    notice->ID = std::to_string(id);
    Engine::Json::Object data;
    data[member] = id;
    // Deserialize replaces the notice's whole data, so this one member is all it holds. Without a
    // live player section the notice is dropped when the function returns.
    notice->Deserialize(data);
    if (PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData) {
        PlayerInfoScript::Instance()->SaveData.PlayerData->AddNotice(std::move(notice));
    }
}

} // namespace

void DailyRewardNoticeNode::CreateDailyRewardNotice(int day, const std::string&, int) {
    // One notice per reward of the day: each opens the calendar in its turn.
    SaveNotice(std::make_shared<DailyRewardNoticeNode>(), day, "DailyReward_DayCount");
}

namespace {

// A saved number as an int; 0 when absent, not a number, or out of range.
int WholeNumberOf(const Engine::Json::Value* value) {
    long long n = 0;
    if (value && value->is_int64()) {
        n = value->as_int64();
    } else if (value && value->is_uint64()) {
        // The limit is tested before the cast, since a huge unsigned value could turn negative and
        // look valid.
        n = value->as_uint64() > std::uint64_t(INT32_MAX) ? 0 : static_cast<long long>(value->as_uint64());
    } else if (value && value->is_double() && std::isfinite(value->as_double())) {
        const double d = value->as_double();
        // Converting an out-of-range double to an integer is undefined, so the range is tested
        // first. The fraction is cut: 7.9 gives 7, while 3000000000.0 gives 0.
        n = d < double(INT32_MIN) || d > double(INT32_MAX) ? 0 : static_cast<long long>(d);
    }
    return n < INT32_MIN || n > INT32_MAX ? 0 : static_cast<int>(n);
}

} // namespace

int DailyRewardNoticeNode::DayCount() const {
    return WholeNumberOf(mDataDict.if_contains(kDayKey));
}

bool DailyRewardNoticeNode::HasCalendarDay() const {
    SessionHooks::EnsureInstalled();
    // Calling an empty std::function throws, so the hook is tested first.
    return !calendarHasDay || calendarHasDay(DayCount());
}

void DailyRewardNoticeNode::PopulateAndStart() {
    // Both flags are set before the hook runs, so the calendar sees an active notice and a retry
    // drops the earlier waiting mark. Nothing sets mActive after a successful opening, so a
    // GiveReward made during the call keeps its effect.
    mActive = true;
    waitingToOpen_ = false;
    SessionHooks::EnsureInstalled();
    const CalendarOpening opening = ShowCalendar ? ShowCalendar(*this) : CalendarOpening::NoDay;
    if (opening == CalendarOpening::NoDay) {
        mActive = false;
        return;
    }
    if (opening == CalendarOpening::NotNow) {
        // Ending here would lose the day's notice: it stays on, for whoever waits on it to start again.
        waitingToOpen_ = true;
        return;
    }
    if (PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData) {
        PlayerInfoScript::Instance()->SaveData.PlayerData->DailyRewardAdvertViewed = false;
    }
}

void DailyRewardNoticeNode::GiveReward() {
    if (PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData) {
        QFPlayerData& player = *PlayerInfoScript::Instance()->SaveData.PlayerData;
        player.DailyRewardNotificationProgress = DayCount();
        for (const auto& notice : player.Notices) {
            // Matched by object and not by ID: two rewards of day 3 make two notices that both
            // have the ID "3", and only this one may go.
            if (notice.get() == this) {
                // Held while it is removed: the list may own the last reference.
                const std::shared_ptr<GameNoticeNode> self = notice;
                player.RemoveNotice(self);
                // The removal changes the list being walked, so the loop must not take another
                // step.
                break;
            }
        }
    }
    mActive = false;
}

void RankupRewardNoticeNode::CreateRankupRewardNotice(int rank, float waitSec) {
    auto notice = std::make_shared<RankupRewardNoticeNode>();
    // WaitSec is not part of the data SaveToDict writes, so a notice made again through Create
    // starts with a wait of 0.
    notice->WaitSec = waitSec;
    SaveNotice(std::move(notice), rank, kLevelKey);
}

int RankupRewardNoticeNode::Level() const {
    return WholeNumberOf(mDataDict.if_contains(kLevelKey));
}

void RankupRewardNoticeNode::PopulateAndStart() {
    SessionHooks::EnsureInstalled();
    if (!presenter) {
        return;
    }
    // Marked before the call because the presenter may clear the mark; setting it afterwards would
    // leave a notice active with nothing shown.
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
        // SaveToDict writes ID and Type from the object before copying these members, so a kept
        // copy would overwrite them. ID is not set here; the caller has to do it.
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
    // The two built-in names are answered above, so a kind registered under either of them is
    // never reached.
    const auto it = Kinds().find(std::string(typeName));
    return it == Kinds().end() ? nullptr : it->second();
}

void GameNoticeNode::RegisterKind(std::string typeName, Factory factory) {
    // Registering a name again replaces its earlier factory.
    Kinds()[std::move(typeName)] = factory;
}
