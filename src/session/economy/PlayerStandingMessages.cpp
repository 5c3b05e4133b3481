#include "session/economy/PlayerStandingMessages.h"

#include <charconv>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/MessageCursor.h"
#include "server/bus/WireVocabulary.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyValues.h"
#include "session/player/QFPlayerData.h"
#include "session/player/GameNoticeNode.h"

namespace {

using OrvCore::KQMultiplayer;
using OrvCore::MessageCursor;
using T = OrvCore::KQMPMessageType;

void Malformed(const std::string& type, const Engine::Json::Value* item) {
    Engine::Debug::LogError("message " + type + " has a malformed payload, nothing changed: " +
                            (item ? Engine::Json::ToText(*item).substr(0, 200) : std::string("(none)")));
}

void CheckRankUp(const std::string& type, const Engine::Json::Value* item, bool required) {
    std::optional<int> added = item ? Economy::ToInt32(*item) : std::nullopt;
    if (!added && !required && !item) {
        added = 0;
    }
    if (!added) {
        Malformed(type, item);
        return;
    }
    if (*added != 0 && PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData) {
        PlayerInfoScript::Instance()->SaveData.PlayerData->CheckForLevelUpFromXp(*added, true);
    }
}

// 3035: item 0 is the XP added.
void AddToXP(const std::string& type, MessageCursor payload) {
    CheckRankUp(type, payload.Current(), true);
}

// 3040: item 1 is the XP added, 0 when missing.
void SetXP(const std::string& type, MessageCursor payload) {
    payload.MoveNext();
    CheckRankUp(type, payload.Current(), false);
}

// A reward text's amount: the whole number after the colon, 1 without a colon, 0 when what
// follows the colon is no whole number.
int RewardAmount(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) {
        return 1;
    }
    int amount = 0;
    const char* first = text.data() + colon + 1;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, amount);
    return error == std::errc() && end == last && first != last ? amount : 0;
}

// 3080: the day, then one reward text per reward ("<currency>" or "<currency>:<amount>"). Each
// element makes its own notice for the day, so a day paying two rewards opens its calendar twice;
// the new day's resets run once however many notices the day has. The server has granted the
// rewards and the notice keeps only the day, so an element that does not read as a reward still
// opens the calendar (read as text, amount 0 when it is no whole number). A reply without a day
// changes nothing.
void DailyRewards(const std::string& type, MessageCursor payload) {
    const Engine::Json::Value* item = payload.Current();
    const Engine::Json::Array* list = item && item->is_array() ? &item->as_array() : nullptr;
    const std::optional<int> day = list && !list->empty() ? Economy::ToInt32(list->front()) : std::nullopt;
    if (!day || *day < 0) {
        Malformed(type, item);
        return;
    }
    for (std::size_t i = 1; i < list->size(); ++i) {
        const Engine::Json::Value& reward = (*list)[i];
        const std::string text =
            reward.is_string() ? std::string(reward.as_string()) : Engine::Json::ToText(reward);
        DailyRewardNoticeNode::CreateDailyRewardNotice(*day, text, RewardAmount(text));
    }
    int notices = 0;
    if (PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData) {
        for (const auto& notice : PlayerInfoScript::Instance()->SaveData.PlayerData->Notices) {
            notices += dynamic_cast<DailyRewardNoticeNode*>(notice.get()) ? 1 : 0;
        }
    }
    Engine::Journey::Log("daily reward day " + std::to_string(*day) + " notices " + std::to_string(notices));
}

} // namespace

void RegisterPlayerStandingHandlers(KQMultiplayer& bus) {
    const auto add = [&bus](T t, void (*handler)(const std::string&, MessageCursor)) {
        bus.AddCommMessageHandlerAction(t, [&bus, handler](const std::string& type, MessageCursor payload) {
            // A refusal is logged by the bus and changes nothing.
            if (!bus.IsRefused(type)) {
                handler(type, std::move(payload));
            }
        });
    };
    // ProcessUpdateXP
    add(T::ADD_TO_XP, &AddToXP);
    // ProcessSetXP
    add(T::SET_XP, &SetXP);
    // ProcessGetDailyRewards
    add(T::GET_DAILY_REWARDS, &DailyRewards);
}
