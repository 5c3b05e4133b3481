// The device-notification facade's table-driven road: reminders named by id in db_Notifications,
// one channel per reminder type, types the player switched off, and a late night (21:00 to 08:59
// on the device's clock) in which reminders are dropped unless the player allows them. The game's
// own reminders go through QFLocalNotificationManager on the default channel; nothing in the game
// calls this road.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/objects/Event.h"
#include "engine/util/DateTime.h"
#include "engine/util/JsonFwd.h"

class OrvNotificationsManager {
public:
    static constexpr const char* DEFAULT_CATEGORY_ID = "default";
    static constexpr int LATE_NIGHT_START = 21;
    static constexpr int LATE_NIGHT_END = 8;

    static OrvNotificationsManager& Instance();

    std::string DEFAULT_CATEGORY_NAME, DEFAULT_CATEGORY_DESCRIPTION;
    // Reminder type -> switched off.
    std::map<std::string, bool> disabledNotificationTypes;
    bool EnableLateNightNotifications = false;

    // The (reminder id, seconds) pairs the modules report to this road; none by default.
    static inline std::function<std::vector<std::pair<std::string, int>>()> moduleReminderIds;

    // Raised each time the device's notifications are enabled (the marketing kit listens, to
    // register for remote notifications).
    Engine::Event<> OnNotificationsEnabled;
    void FireOnNotificationsEnabled();

    // Gives every reminder type of the table a channel now, or once the table has loaded.
    void EnableNotificationsFromBlueprint();
    void EnableBlueprintNotifications();
    // True for an id the table does not have, else whether its type is switched off.
    bool IsNotificationDisabled(const std::string& id) const;
    // Replaces the scheduled set with the modules' reminders that are not switched off and, unless
    // allowed, do not fall in the late night.
    void ScheduleLocalNotifications();
    // A reminder firing then is kept: in the day, or at any hour when the late night is allowed.
    static bool FiresOutsideLateNight(const Engine::DateTime& localFireTime, bool lateNightAllowed);
    // Sends the row's reminder after that many seconds on its type's channel; a blank id or one
    // without a row is not sent (the latter logged as an error).
    void ScheduleNotification(const std::string& id, int seconds);

    void SaveNotificationDisable(Engine::Json::Object& dict) const;
    void LoadNotificationDisable(const Engine::Json::Object& dict);

private:
    Engine::SubscriptionToken postLoadToken_ = 0;
    bool waitingForTable_ = false;
};
