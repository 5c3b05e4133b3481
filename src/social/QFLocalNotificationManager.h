// The reminders of a game left in the background. When the app pauses (once the session is
// ready) every earlier reminder is cancelled and each reminder type the player did not switch off
// is collected: characters healed, the contract's next bag, leagues about to open, the game
// modules' own, feud ends, energy full and the four absence reminders; the 64 soonest go to the
// device. A resume cancels them all. The device's notification service is a stand-in that keeps
// the scheduled set in notifications.json in the home folder.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"

enum class DisableNotificationType;

// The device's notifications: what is scheduled, written to <home>/notifications.json as a list
// of {id, title, text, channel, fire_time, small_icon, large_icon, big_text, data} with the fire
// time on the device's local clock. The providers of OrvNotificationsManager talk to it.
class DeviceNotifications {
public:
    struct Scheduled {
        int id = 0;
        std::string title, text, channel;
        // "yyyy-MM-dd HH:mm:ss" on the device's local clock.
        std::string fireTime;
        std::string smallIcon, largeIcon;
        // Shown with the big-text style (the whole text when expanded).
        bool bigText = false;
        // Handed back to the app when the player opens the notification.
        std::string data;
    };
    // Schedules the notification that many seconds from the device's now; its id and fire time
    // are the device's.
    static void Schedule(Scheduled notification, int seconds);
    static void Cancel(int id);
    static void CancelAll();
    static const std::vector<Scheduled>& All();
    // The device's channels by id (a later registration of an id renames it).
    struct Channel {
        std::string id, name, description;
        bool highImportance = false;
        // Switched off in the device's settings.
        bool switchedOff = false;
    };
    static void RegisterChannel(const std::string& id, const std::string& name, const std::string& description,
                                bool highImportance = false);
    static const std::vector<Channel>& Channels();
    // The device's settings: the player switches a channel off or on there.
    static void SwitchOffChannel(const std::string& id, bool off);
    static bool IsChannelSwitchedOff(const std::string& id);
    static std::string FilePath();

private:
    static void Write();
};

// The generic local-reminder base (enable on first send, the default channel) is folded in here.
class QFLocalNotificationManager : public OrvCore::OrvSingleton<QFLocalNotificationManager> {
public:
    static constexpr int LOCAL_NOTIFICATION_COUNT_LIMIT = 64;
    static constexpr const char* DEFAULT_CATEGORY_ID = "default";

    struct LocalNotificationCategory {
        std::string locId;
        DisableNotificationType type;
    };
    // The reminders' categories. Nothing schedules FREE_LOOT: its type only carries the
    // player's switch.
    static const LocalNotificationCategory CASHCONTRACT_BAG_READY, CHARACTER_FULL_HEALTH_ALL,
        NEW_DAILY_PATROL, FREE_LOOT, FEUD_ENDED, NEW_LTE, INACTIVE_1, INACTIVE_2, INACTIVE_3, INACTIVE_4,
        PVE_ENERGY_FULL, PVP_ENERGY_FULL;
    struct QueueItem {
        int secondsFromNow = 0;
        std::string message;
        std::string buttonText;
    };

    // Registers the default channel under the game's name for it.
    void EnableNotification();
    bool notificationsEnabled = false;
    static inline std::string DEFAULT_CATEGORY_NAME, DEFAULT_CATEGORY_DESCRIPTION;

    // Cancels and reschedules every reminder.
    void ScheduleLocalNotifications();
    void CancelLocalNotifications();
    void ScheduleLocalNotification(int secondsFromNow, const LocalNotificationCategory& category);
    void ScheduleLocalNotification(int secondsFromNow, const std::string& message, const std::string& buttonText);
    // Sends the collected reminders, soonest first, at most the limit; the rest are dropped.
    void ScheduleQueuedLocalNotifications();
    static bool CompareQueueItems(const QueueItem& a, const QueueItem& b) { return a.secondsFromNow < b.secondsFromNow; }
    static bool IsReady();

    // The reminder of a league opening in that many seconds: five minutes before it, when the
    // start is within the ignore time and the reminder still lies ahead.
    static std::optional<int> LeagueReminderDelay(double secondsToStart, int ignoreTimeSeconds);
    // Seconds until the regenerating currency is full: -1 when it is full or cannot be told.
    // max, amount, regeneration minutes and the seconds to the next unit (0 none known, -1 due).
    static long long CurrencyFullTime(int max, int amount, int regenMinutes, long long secondsToNextUnit);
    static long long GetCurrencyFullTimeInSecs(const std::string& currencyId);

    // The reminders the active game modules report, in module order, as (text, type, seconds).
    struct ModuleReminder {
        std::string text;
        DisableNotificationType type;
        int seconds = 0;
    };
    static std::vector<ModuleReminder> ModuleReminders();
    // The longest time until full health over the player's injured characters that are neither in
    // a Fight Card nor in a feud: none when every one is full or one never heals.
    static std::optional<int> FullHealthAllDelay();
    // The reminder that every character is healed, that many seconds ahead.
    void ScheduleFullHealthAll(int secondsFromNow);
    // The feud rows' end times as Unix seconds, filled by the composition root from the feud
    // table; the time left is taken when scheduling, not when the rows were read.
    static inline std::function<std::vector<long long>()> feudEndTimes;

    bool queueLocalNotifications = false;
    std::vector<QueueItem> queue;
    // The pass's queue and send lines, written as one log entry each time the pass writes them.
    std::vector<std::string> logs;
    int scheduledBatches = 0;
    int cancelledBatches = 0;

private:
    void SendEnergyFullMessages();
    void WriteLogs();
};
