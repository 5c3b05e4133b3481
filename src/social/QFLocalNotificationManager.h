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
// of {id, title, text, channel, fire_time} with the fire time on the device's local clock.
class DeviceNotifications {
public:
    struct Scheduled {
        int id = 0;
        std::string title, text, channel;
        // "yyyy-MM-dd HH:mm:ss" on the device's local clock.
        std::string fireTime;
    };
    static void Schedule(const std::string& text, int seconds, const std::string& channel, const std::string& title);
    static void CancelAll();
    static const std::vector<Scheduled>& All();
    static std::string FilePath();

private:
    static void Write();
};

class QFLocalNotificationManager : public OrvCore::OrvSingleton<QFLocalNotificationManager> {
public:
    static constexpr int LOCAL_NOTIFICATION_COUNT_LIMIT = 64;
    static constexpr const char* DEFAULT_CATEGORY_ID = "default";

    struct LocalNotificationCategory {
        std::string locId;
        DisableNotificationType type;
    };
    struct QueueItem {
        int secondsFromNow = 0;
        std::string message;
        std::string buttonText;
    };

    void EnableNotification() { notificationsEnabled = true; }
    bool notificationsEnabled = false;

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

    // The reminders the game modules report, as (text, type, seconds); the modules fill it.
    struct ModuleReminder {
        std::string text;
        DisableNotificationType type;
        int seconds = 0;
    };
    static inline std::function<std::vector<ModuleReminder>()> moduleReminders;
    // The feud rows' end times as Unix seconds; the feud tables fill it when they exist.
    static inline std::function<std::vector<long long>()> feudEndTimes;

    bool queueLocalNotifications = false;
    std::vector<QueueItem> queue;
    int scheduledBatches = 0;
    int cancelledBatches = 0;

private:
    void SendEnergyFullMessages();
};
