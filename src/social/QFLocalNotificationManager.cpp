/*
 * Turns game state into reminders and keeps the device's list of pending ones.
 * ScheduleLocalNotifications drops the earlier set, then gathers reminders from characters,
 * contract, leagues, modules, feuds, energy and absence while a flag diverts them into a queue;
 * the queue is then sorted, cut to a limit and sent through OrvNotificationsManager. The flag must
 * be down before the queue is sent. The DeviceNotifications half holds its list and channels in
 * memory for the life of the process, and rewrites a JSON file whenever the list changes.
 */
#include "social/QFLocalNotificationManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <utility>

#include "campaign/tables/LeagueDataManager.h"
#include "characters/CharacterItem.h"
#include "core/RJUtilsClock.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/data/QuestLineEnum.h"
#include "core/features/FeatureGateManager.h"
#include "core/features/GameFeatureManager.h"
#include "core/features/MenuType.h"
#include "engine/platform/Application.h"
#include "engine/util/DateTime.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionHooks.h"
#include "session/SessionManager.h"
#include "session/player/QFPlayerData.h"
#include "session/tutorial/TutorialHooks.h"
#include "social/OrvNotificationsManager.h"
#include "store/offers/CashContracts.h"

namespace {

using Category = QFLocalNotificationManager::LocalNotificationCategory;
using N = DisableNotificationType;

// Null both before the profile object exists and while it holds no player data, so callers test
// the result before using it.
QFPlayerData* ProfilePlayer() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
}

// Built on first use, so a call made while other statics are being initialised still finds a
// constructed list. It starts empty in each run.
std::vector<DeviceNotifications::Scheduled>& ScheduledList() {
    static std::vector<DeviceNotifications::Scheduled> scheduled;
    return scheduled;
}

std::vector<DeviceNotifications::Channel>& ChannelList() {
    static std::vector<DeviceNotifications::Channel> channels;
    return channels;
}

// Ids start at 1 in each run and are not handed out again within it, even after a cancel, so an
// old id cannot hit a newer notification.
int& NextId() {
    static int next = 1;
    return next;
}

} // namespace

// ---- the reminders' categories ------------------------------------------------------------------------

const Category QFLocalNotificationManager::CASHCONTRACT_BAG_READY{"!!LOCAL_PUSH_CASHCONTRACT_BAG_READY",
                                                                  N::CashContractBagReady};
const Category QFLocalNotificationManager::CHARACTER_FULL_HEALTH_ALL{"!!LOCAL_PUSH_WRESTLER_FULL_HEALTH_ALL",
                                                                     N::WrestlerFullHealthAll};
const Category QFLocalNotificationManager::NEW_DAILY_PATROL{"!!LOCAL_PUSH_NEW_DAILY_PATROL",
                                                            N::NewDailyPatrol};
const Category QFLocalNotificationManager::FREE_LOOT{"!!LOCAL_PUSH_FREE_LOOT", N::FreeLoot};
const Category QFLocalNotificationManager::FEUD_ENDED{"!!FF_MSG_FEUD_ENDED", N::FeudEnded};
const Category QFLocalNotificationManager::NEW_LTE{"!!LOCAL_PUSH_NEW_LTE", N::NewLTE};
// The four absence texts share one type, so a player who switches that type off silences all four.
const Category QFLocalNotificationManager::INACTIVE_1{"!!LOCAL_PUSH_INACTIVE_1", N::Inactive};
const Category QFLocalNotificationManager::INACTIVE_2{"!!LOCAL_PUSH_INACTIVE_2", N::Inactive};
const Category QFLocalNotificationManager::INACTIVE_3{"!!LOCAL_PUSH_INACTIVE_3", N::Inactive};
const Category QFLocalNotificationManager::INACTIVE_4{"!!LOCAL_PUSH_INACTIVE_4", N::Inactive};
// Both energy reminders answer to the same player switch, though each has its own text and
// currency.
const Category QFLocalNotificationManager::PVE_ENERGY_FULL{"!!LOCAL_PUSH_ENERGY_PVE", N::EnergyFull};
const Category QFLocalNotificationManager::PVP_ENERGY_FULL{"!!LOCAL_PUSH_ENERGY_PVP", N::EnergyFull};

// ---- the device's notifications ---------------------------------------------------------------------

std::string DeviceNotifications::FilePath() {
    return (std::filesystem::path(Engine::Application::persistentDataPath()) / "notifications.json").string();
}

// The id and fire time of the passed record are overwritten, so a caller need not fill them. The
// delay becomes an absolute time: 90 seconds at 12:00:00 is stored as 12:01:30. The entry stays
// listed until Cancel or CancelAll removes it.
void DeviceNotifications::Schedule(Scheduled notification, int seconds) {
    notification.id = NextId()++;
    notification.fireTime = Engine::DateTime::Now().AddSeconds(seconds).ToString("yyyy-MM-dd HH:mm:ss");
    ScheduledList().push_back(std::move(notification));
    Write();
}

// An id that is not listed changes nothing in memory; the file is rewritten all the same.
void DeviceNotifications::Cancel(int id) {
    auto& list = ScheduledList();
    list.erase(std::remove_if(list.begin(), list.end(), [id](const Scheduled& s) { return s.id == id; }), list.end());
    Write();
}

void DeviceNotifications::RegisterChannel(const std::string& id, const std::string& name,
                                          const std::string& description, bool highImportance) {
    auto& channels = ChannelList();
    const auto known = std::find_if(channels.begin(), channels.end(), [&](const Channel& c) { return c.id == id; });
    // A known id is updated in place, so repeated registration makes no duplicate. The new value
    // is complete before it is assigned, so the old switchedOff can still be read from the entry
    // being replaced.
    if (known != channels.end()) {
        // The player's choice in the device's settings outlives a new registration.
        *known = {id, name, description, highImportance, known->switchedOff};
    } else {
        channels.push_back({id, name, description, highImportance, false});
    }
}

// An unknown id is ignored, so a channel has to be registered before its switch can be remembered.
void DeviceNotifications::SwitchOffChannel(const std::string& id, bool off) {
    auto& channels = ChannelList();
    const auto known = std::find_if(channels.begin(), channels.end(), [&](const Channel& c) { return c.id == id; });
    if (known != channels.end()) {
        known->switchedOff = off;
    }
}

// A channel that was never registered counts as switched on.
bool DeviceNotifications::IsChannelSwitchedOff(const std::string& id) {
    const auto& channels = ChannelList();
    const auto known = std::find_if(channels.begin(), channels.end(), [&](const Channel& c) { return c.id == id; });
    return known != channels.end() && known->switchedOff;
}

const std::vector<DeviceNotifications::Channel>& DeviceNotifications::Channels() {
    return ChannelList();
}

// The file is rewritten with an empty list rather than deleted. Ids go on from where they were.
void DeviceNotifications::CancelAll() {
    ScheduledList().clear();
    Write();
}

// This is the live list, not a copy: Schedule and the cancels change it and can invalidate
// iterators and element references a caller still holds.
const std::vector<DeviceNotifications::Scheduled>& DeviceNotifications::All() {
    return ScheduledList();
}

void DeviceNotifications::Write() {
    // Without a data directory the list lives in memory alone.
    if (Engine::Application::persistentDataPath().empty()) {
        return;
    }
    Engine::Json::Array list;
    for (const auto& s : ScheduledList()) {
        Engine::Json::Object entry;
        entry["id"] = s.id;
        entry["title"] = s.title;
        entry["text"] = s.text;
        entry["channel"] = s.channel;
        entry["fire_time"] = s.fireTime;
        entry["small_icon"] = s.smallIcon;
        entry["large_icon"] = s.largeIcon;
        entry["big_text"] = s.bigText;
        entry["data"] = s.data;
        list.emplace_back(std::move(entry));
    }
    // Written whole to a side file and moved over, so a reader never sees half a list.
    const std::string path = FilePath();
    // The side file sits next to the real one, which keeps the rename within one directory.
    const std::string temp = path + ".tmp";
    {
        // The inner block closes the stream before the rename below; some platforms refuse to move
        // a file that is still open.
        std::ofstream out(temp, std::ios::trunc);
        out << Engine::Json::Write(Engine::Json::Value(list));
        // A stream that failed to open also tests false here. Returning now leaves the previous
        // notifications.json in place.
        if (!out) {
            Engine::Debug::LogWarning("notifications: " + temp + " could not be written");
            return;
        }
    }
    // With an error code the rename reports failure instead of throwing, so a full or locked disk
    // costs a warning and not the game.
    std::error_code error;
    std::filesystem::rename(temp, path, error);
    if (error) {
        Engine::Debug::LogWarning("notifications: " + path + " could not be replaced: " + error.message());
    }
}

// ---- the reminders ------------------------------------------------------------------------------------

void QFLocalNotificationManager::EnableNotification() {
    // Texts are looked up only while empty, so a name set beforehand is kept and a second call
    // does not replace it.
    if (DEFAULT_CATEGORY_NAME.empty()) {
        DEFAULT_CATEGORY_NAME = OrvCore::OrvLocalization::Get("!!DEFAULT_NOTIFICATIONS_CATEGORY_NAME", "Game Notifications");
    }
    if (DEFAULT_CATEGORY_DESCRIPTION.empty()) {
        DEFAULT_CATEGORY_DESCRIPTION = OrvCore::OrvLocalization::Get(
            "!!DEFAULT_NOTIFICATIONS_CATEGORY_DESCRIPTION", "Important messages to enhance your game experience.");
    }
    OrvNotificationsManager& facade = OrvNotificationsManager::Instance();
    facade.Initialize(DEFAULT_CATEGORY_ID, DEFAULT_CATEGORY_NAME, DEFAULT_CATEGORY_DESCRIPTION);
    facade.EnableNotifications();
    // ScheduleLocalNotification tests this flag and calls here on the first reminder it sends, so
    // no separate set-up call is needed before scheduling.
    notificationsEnabled = true;
}

// The order matters: each HasInstance test guards the Instance call after it, and the chain stops
// at the first one that fails.
bool QFLocalNotificationManager::IsReady() {
    return PlayerInfoScript::HasInstance() && ProfilePlayer() && SessionManager::HasInstance() &&
           SessionManager::Instance()->IsLoadDataDone() && SessionManager::Instance()->IsReady();
}

// Gives the delay for a notice 300 seconds before the start, or nothing when the start is past,
// too far off or too near. With a limit of 86400, a start in 3600.2 seconds rounds up to 3601 and
// gives 3301; a start in exactly 300 gives 0 and so no reminder. The negated comparison also turns
// away a NaN.
std::optional<int> QFLocalNotificationManager::LeagueReminderDelay(double secondsToStart, int ignoreTimeSeconds) {
    if (!(secondsToStart > 0) || secondsToStart > ignoreTimeSeconds) {
        return std::nullopt;
    }
    const int delay = static_cast<int>(std::ceil(secondsToStart)) - 300;
    return delay > 0 ? std::optional<int>(delay) : std::nullopt;
}

// The first missing unit takes what is left of the running interval, each further one a whole
// interval. With max 10, amount 7, 5 minutes a unit and 120 seconds to the next, 3 are missing:
// 120 + 2 * 5 * 60 = 720 seconds. At or above the maximum the answer is -1.
long long QFLocalNotificationManager::CurrencyFullTime(int max, int amount, int regenMinutes,
                                                       long long secondsToNextUnit) {
    const long long missing = static_cast<long long>(max) - amount;
    if (missing <= 0) {
        return -1;
    }
    return secondsToNextUnit + (missing - 1) * regenMinutes * 60LL;
}

// Answers -1 for a missing manager or an unknown currency as well as for a full one, so a caller
// only has to test for a positive value.
long long QFLocalNotificationManager::GetCurrencyFullTimeInSecs(const std::string& currencyId) {
    if (!CurrencyDataManager::HasInstance() || !PlayerInfoScript::HasInstance()) {
        return -1;
    }
    const CurrencyData* row = CurrencyDataManager::Instance().GetData(currencyId, true);
    if (!row) {
        return -1;
    }
    const QFResourceData& resources = PlayerInfoScript::Instance()->SaveData.ResourceData;
    const int regen = row->RegenerationTimeInMin();
    return CurrencyFullTime(row->RegenerationMax(), resources.GetCurrencyAmount(currencyId), regen,
                            resources.GetTimeToRefillRegenerationCurrency(currencyId, regen));
}

std::vector<QFLocalNotificationManager::ModuleReminder> QFLocalNotificationManager::ModuleReminders() {
    using Orv::GameFeatures::GameFeatureManager;
    std::vector<ModuleReminder> reminders;
    GameFeatureManager* modules = GameFeatureManager::GetInstance(false, false);
    if (!modules || !modules->IsInitialized()) {
        return reminders;
    }
    for (auto* module : modules->GetFeatures()) {
        if (!module || !module->IsFeatureActive()) {
            continue;
        }
        for (const auto& [text, type, seconds] : module->GetLocalNotificationData()) {
            // The module's plain number is cast to the enum unchecked; ScheduleLocalNotification
            // tests its range before using it as an index.
            reminders.push_back({text, static_cast<DisableNotificationType>(type), seconds});
        }
    }
    return reminders;
}

std::optional<int> QFLocalNotificationManager::FullHealthAllDelay() {
    if (!PlayerInfoScript::HasInstance()) {
        return std::nullopt;
    }
    return PlayerInfoScript::Instance()->SaveData.ResourceData.FullHealthAllDelay();
}

void QFLocalNotificationManager::ScheduleFullHealthAll(int secondsFromNow) {
    ScheduleLocalNotification(secondsFromNow, CHARACTER_FULL_HEALTH_ALL);
}

void QFLocalNotificationManager::CancelLocalNotifications() {
    // Counts requests, including those that stop below because the session is not ready.
    ++cancelledBatches;
    if (!IsReady()) {
        return;
    }
    OrvNotificationsManager::Instance().CancelAllNotifications();
    Engine::Journey::Log("notifications cancelled");
}

void QFLocalNotificationManager::ScheduleLocalNotification(int secondsFromNow, const Category& category) {
    const QFPlayerData* player = ProfilePlayer();
    const int type = static_cast<int>(category.type);
    // The range test protects the array index. A type outside the array, or a missing player,
    // means there is no switch to consult, and the reminder goes ahead.
    if (player && type >= 0 && type < QFPlayerData::kDisableNotificationCount && player->disableNotifications[type]) {
        return;
    }
    // The text is localized here, before any queueing, so the queue holds finished messages and
    // the player's switch has already been applied to them.
    ScheduleLocalNotification(secondsFromNow, OrvCore::OrvLocalization::Get(category.locId), "");
}

void QFLocalNotificationManager::ScheduleLocalNotification(int secondsFromNow, const std::string& message,
                                                           const std::string& buttonText) {
    // While a batch is being gathered the reminder is only stored, so that the whole set can be
    // sorted and cut before anything reaches the device. The number logged is the order of
    // arrival, not the final place.
    if (queueLocalNotifications) {
        logs.push_back("Queueing local notification #" + std::to_string(queue.size() + 1) + " in " +
                       std::to_string(secondsFromNow) + " seconds: " + message);
        queue.push_back({secondsFromNow, message, buttonText});
        return;
    }
    if (!notificationsEnabled) {
        EnableNotification();
    }
    Engine::Debug::Log("ScheduleLocalNotification in " + std::to_string(secondsFromNow) + " seconds: " + message);
    // Every reminder of the game goes to the default channel, without title, subtitle or icon.
    OrvNotificationsManager::Instance().ScheduleNotification(message, secondsFromNow, DEFAULT_CATEGORY_ID, "", "", "");
}

void QFLocalNotificationManager::ScheduleQueuedLocalNotifications() {
    // Sorting has to come before the cut, because the limit drops whatever stands at the end. The
    // stable sort keeps reminders that compare equal in the order they were queued.
    std::stable_sort(queue.begin(), queue.end(), CompareQueueItems);
    const std::size_t count = std::min<std::size_t>(queue.size(), LOCAL_NOTIFICATION_COUNT_LIMIT);
    for (std::size_t i = 0; i < count; ++i) {
        logs.push_back("Scheduling local notification #" + std::to_string(i + 1) + " in " +
                       std::to_string(queue[i].secondsFromNow) + " seconds: " + queue[i].message);
        // This overload queues again while queueLocalNotifications is set: the loop would then
        // grow the very queue it reads from, and the clear below would discard everything unsent.
        ScheduleLocalNotification(queue[i].secondsFromNow, queue[i].message, queue[i].buttonText);
    }
    queue.clear();
    Engine::Journey::Log("notifications scheduled " + std::to_string(count));
}

void QFLocalNotificationManager::SendEnergyFullMessages() {
    if (!MiscParams::HasInstance()) {
        return;
    }
    const std::pair<const std::optional<std::string>&, const Category&> energies[] = {
        {MiscParams::LocalNote_Energy_PVE_Currency_ID(), PVE_ENERGY_FULL},
        {MiscParams::LocalNote_Energy_PVP_Currency_ID(), PVP_ENERGY_FULL}};
    for (const auto& [currency, category] : energies) {
        // An energy without a configured currency gets no reminder.
        if (!currency) {
            continue;
        }
        const long long full = GetCurrencyFullTimeInSecs(*currency);
        if (full > 0) {
            // The cap is applied before narrowing, so a very long time becomes the largest int
            // instead of wrapping to a negative delay.
            ScheduleLocalNotification(static_cast<int>(std::min<long long>(full, INT32_MAX)), category);
        }
    }
}

void QFLocalNotificationManager::ScheduleLocalNotifications() {
    // Counts calls, whether or not the session is ready to schedule.
    ++scheduledBatches;
    if (!IsReady()) {
        return;
    }
    // Every reminder scheduled before goes: the new set replaces it.
    OrvNotificationsManager::Instance().CancelAllNotifications();
    const QFPlayerData* player = ProfilePlayer();
    // Tested after the cancel above, so a player who has turned reminders off is left with none
    // from an earlier batch.
    if (!TutorialHooks::IsFTUEComplete() || !player || !player->LocalNotificationsEnabled) {
        return;
    }
    // Read once, so leagues and feuds are measured against the same moment.
    const Engine::DateTime now = OrvCore::RJClockUtils::ServerTimeUtc();
    // From here until the flag is cleared, every reminder lands in the queue, including those sent
    // by code called from this method. A return added in between would leave the flag set, and
    // later reminders would pile up unsent.
    queueLocalNotifications = true;

    // The owned characters schedule their own all-healed reminder.
    if (PlayerInfoScript::HasInstance()) {
        PlayerInfoScript::Instance()->SaveData.ResourceData.SetLocalPushNotification();
    }
    // The contract's next bag.
    QFPlayerData::scheduleBagReadyNotification = [](int seconds) {
        // The handler belongs to the class QFPlayerData and stays set after this method ends. It
        // therefore captures nothing and looks the manager up on each call, doing nothing when
        // there is none.
        if (QFLocalNotificationManager* manager = QFLocalNotificationManager::GetInstance(false, false)) {
            manager->ScheduleLocalNotification(seconds, CASHCONTRACT_BAG_READY);
        }
    };
    player->SetLocalPushNotification();
    // Leagues about to open: five minutes' notice.
    if (LeagueDataManager::HasInstance()) {
        // This unlock holds back the special, event, recurrent and fight card leagues below; daily
        // ones are announced without it.
        const bool missionsOpen = player->IsFeatureUnlocked(MenuType::PVECircuitSelect_Missions);
        for (LeagueData* league : LeagueDataManager::Instance().GetDatabase()) {
            if (!league) {
                continue;
            }
            // A league can have several starts, and each one within the window gets its own
            // reminder.
            for (const Engine::DateTime& start : league->GetLeagueStartDateTimes(now)) {
                const auto delay =
                    LeagueReminderDelay((start - now).TotalSeconds(), MiscParams::Notification_IgnoreTime());
                if (!delay) {
                    continue;
                }
                switch (league->QuestLine) {
                case QuestLineEnum::Special:
                case QuestLineEnum::Event:
                case QuestLineEnum::Recurrent:
                case QuestLineEnum::FightCard:
                    if (missionsOpen) {
                        ScheduleLocalNotification(*delay, NEW_LTE);
                    }
                    break;
                case QuestLineEnum::Daily:
                    ScheduleLocalNotification(*delay, NEW_DAILY_PATROL);
                    break;
                default:
                    break;
                }
            }
        }
    }
    for (const ModuleReminder& reminder : ModuleReminders()) {
        // A reminder that is due now or already past is left out.
        if (reminder.seconds > 0) {
            ScheduleLocalNotification(reminder.seconds, Category{reminder.text, reminder.type});
        }
    }
    // A feud's time left is taken now, not when its row was read.
    SessionHooks::EnsureInstalled();
    if (feudEndTimes) {
        // Seconds since 1970, the scale the feud ends are compared on. An end at 1700000600 with
        // now at 1700000000 leaves 600 seconds; an end at or before now gives no reminder.
        const long long nowSeconds = static_cast<long long>((now - Engine::DateTime(1970, 1, 1)).TotalSeconds());
        for (long long end : feudEndTimes()) {
            const long long left = end - nowSeconds;
            if (left > 0) {
                ScheduleLocalNotification(static_cast<int>(std::min<long long>(left, INT32_MAX)), FEUD_ENDED);
            }
        }
    }
    SendEnergyFullMessages();
    const int inactive[] = {MiscParams::InactiveTime_1(), MiscParams::InactiveTime_2(), MiscParams::InactiveTime_3(),
                            MiscParams::InactiveTime_4()};
    // Parallel to the times above: the entry at each index is the text for the absence at that
    // index.
    const Category* absences[] = {&INACTIVE_1, &INACTIVE_2, &INACTIVE_3, &INACTIVE_4};
    for (int i = 0; i < 4; ++i) {
        // The settings are in minutes, so 1440 becomes 86400 seconds. The time runs from this
        // call, and as each new batch cancels the last, the absence is counted from the latest
        // batch.
        ScheduleLocalNotification(inactive[i] * 60, *absences[i]);
    }
    WriteLogs();
    // Cleared before the queue is sent, so that the calls made from there go through to the
    // device.
    queueLocalNotifications = false;
    ScheduleQueuedLocalNotifications();
    // The first call printed and emptied the queueing lines, so this one prints just the lines
    // about what was scheduled.
    WriteLogs();
}

// Joins the collected lines into a single log entry, with a line break between them and none at
// the start, then empties the list so no line is printed twice.
void QFLocalNotificationManager::WriteLogs() {
    if (logs.empty()) {
        return;
    }
    std::string entry;
    for (const std::string& line : logs) {
        if (!entry.empty()) {
            entry += '\n';
        }
        entry += line;
    }
    logs.clear();
    Engine::Debug::Log(entry);
}
