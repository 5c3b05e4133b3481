// The device-notification facade and its providers. The facade forwards to a provider that talks
// to the device's notification service (the device provider; a logging stub stands in where there
// is none). It also offers a table-driven road: reminders named by id in db_Notifications, one
// channel per reminder type, types the player switched off, and a late night (21:00 to 08:59 on
// the device's clock) in which reminders are dropped unless the player allows them. The game's own
// reminders go through QFLocalNotificationManager on the default channel; nothing in the game
// calls the table road.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/objects/Event.h"
#include "engine/util/DateTime.h"
#include "engine/util/JsonFwd.h"

namespace OrvNotifications {

// What the facade asks of the device's notification service.
class IProvider {
public:
    virtual ~IProvider() = default;

    Engine::Event<> OnNotificationsEnabled;
    // Calls back at once.
    virtual void RegisterOnNotificationsEnabled(const std::function<void()>& callback) = 0;
    virtual void EnableNotifications() = 0;
    // The default channel's id, name and description; false when refused.
    virtual bool Initialize(const std::string& id, const std::string& name, const std::string& description) = 0;
    virtual bool IsEnabled() const { return _enabled; }
    virtual void RegisterCategory(const std::string& id, const std::string& name, const std::string& description,
                                  bool highImportance) = 0;
    virtual void RequestAuthorization() = 0;
    virtual void CancelNotification(const std::string& id) = 0;
    virtual void CancelAllNotifications() = 0;
    // The table row's reminder on its type's channel.
    virtual void ScheduleNotification(const std::string& id, int seconds) = 0;
    virtual void ScheduleNotification(const std::string& message, int seconds, const std::string& channel,
                                      const std::string& title, const std::string& subtitle,
                                      const std::string& iconName) = 0;
    // Whether the device's settings switched the channel of that type off.
    virtual bool IsNotificationTypeDisabledInOS(const std::string& type) = 0;

    bool IsInitialized() const { return DEFAULT_CATEGORY_ID.has_value(); }

protected:
    bool _enabled = false;
    std::optional<std::string> DEFAULT_CATEGORY_ID, DEFAULT_CATEGORY_NAME, DEFAULT_CATEGORY_DESCRIPTION;
};

// The device's notification service (DeviceNotifications stands in for it here).
class OrvNotificationsProviderAndroid : public IProvider {
public:
    void RegisterOnNotificationsEnabled(const std::function<void()>& callback) override;
    void EnableNotifications() override;
    bool Initialize(const std::string& id, const std::string& name, const std::string& description) override;
    void RegisterCategory(const std::string& id, const std::string& name, const std::string& description,
                          bool highImportance) override;
    void RequestAuthorization() override {}
    // Only an id that reads as a 32-bit integer names a notification.
    void CancelNotification(const std::string& id) override;
    void CancelAllNotifications() override;
    void ScheduleNotification(const std::string& id, int seconds) override;
    void ScheduleNotification(const std::string& message, int seconds, const std::string& channel,
                              const std::string& title, const std::string& subtitle,
                              const std::string& iconName) override;
    bool IsNotificationTypeDisabledInOS(const std::string& type) override;
};

// Where there is no notification service: it logs what it is asked.
class OrvNotificationsProviderStub : public IProvider {
public:
    void RegisterOnNotificationsEnabled(const std::function<void()>& callback) override;
    void EnableNotifications() override;
    bool Initialize(const std::string& id, const std::string& name, const std::string& description) override;
    void RegisterCategory(const std::string& id, const std::string& name, const std::string& description,
                          bool highImportance) override;
    void RequestAuthorization() override;
    void CancelNotification(const std::string& id) override;
    void CancelAllNotifications() override;
    void ScheduleNotification(const std::string& id, int seconds) override;
    void ScheduleNotification(const std::string& message, int seconds, const std::string& channel,
                              const std::string& title, const std::string& subtitle,
                              const std::string& iconName) override;
    bool IsNotificationTypeDisabledInOS(const std::string&) override { return false; }
};

} // namespace OrvNotifications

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

    // The provider, made on first use (the device's).
    OrvNotifications::IProvider& Impl();
    // Puts another provider in place (the stub where there is no notification service).
    void SetImpl(std::unique_ptr<OrvNotifications::IProvider> provider) { impl = std::move(provider); }

    // Each forwards to the provider (most of them logging the call first).
    bool Initialize(const std::string& id, const std::string& name, const std::string& description);
    void EnableNotifications();
    bool IsEnabled();
    void RegisterCategory(const std::string& id, const std::string& name, const std::string& description,
                          bool highImportance);
    void RequestAuthorization();
    void RegisterOnNotificationsEnabled(const std::function<void()>& callback);
    void CancelNotification(const std::string& id);
    // Only once the session is ready (see IsReady).
    void CancelAllNotifications();
    // Sent when the message, trimmed, is not empty.
    void ScheduleNotification(const std::string& message, int seconds, const std::string& channel,
                              const std::string& title, const std::string& subtitle, const std::string& iconName);
    bool IsNotificationTypeDisabledInOS(const std::string& type);
    static bool IsReady();
    // Registers the default channel under the facade's own names and enables the provider.
    void EnableNotification();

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
    std::unique_ptr<OrvNotifications::IProvider> impl;
    Engine::SubscriptionToken postLoadToken_ = 0;
    bool waitingForTable_ = false;
};
