/*
 * Passes notification requests from the singleton facade to a replaceable provider, which turns
 * them into channels and scheduled messages on the device or, in the stub, into log lines.
 * Enabling runs back the other way: the provider sets its flag, raises its own event and then
 * calls the facade, whose listeners hear it last. Channels are set up before enabling, since the
 * stub refuses Initialize afterwards. Table rows supply channels and reminder texts, while
 * disabledNotificationTypes and the late night flag decide which module reminders get scheduled;
 * saving and loading carry both through a JSON object.
 */
#include "social/OrvNotificationsManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "core/data/OrvLocalization.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "session/player/QFPlayerData.h"
#include "session/PlayerInfoScript.h"
#include "social/NotificationsDataManager.h"
#include "social/QFLocalNotificationManager.h"
#include "session/tutorial/TutorialHooks.h"

namespace {

// Used for a table row that names no icon and for each free-text message.
constexpr const char* kSmallIcon = "icon_notify_small";

std::string Upper(std::string text) {
    // The lambda takes an unsigned char because std::toupper is undefined for negative values,
    // which a plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// True for an empty string as well as for one of blanks alone: in both cases no other character is
// found.
bool Blank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Null while there is no table, so that callers can treat a missing table like one without rows.
NotificationsDataManager* Table() {
    return NotificationsDataManager::HasInstance() ? &NotificationsDataManager::Instance() : nullptr;
}

} // namespace

// ---- the providers -----------------------------------------------------------------------------------

namespace OrvNotifications {

// The callback is not kept, and a later EnableNotifications does not run it again; a lasting
// listener subscribes to OnNotificationsEnabled instead.
void OrvNotificationsProviderAndroid::RegisterOnNotificationsEnabled(const std::function<void()>& callback) {
    if (callback) {
        callback();
    }
}

void OrvNotificationsProviderAndroid::EnableNotifications() {
    // Set before the events, so that a listener asking IsEnabled() already gets true.
    _enabled = true;
    OnNotificationsEnabled.Invoke();
    OrvNotificationsManager::Instance().FireOnNotificationsEnabled();
}

// Accepts repeated calls, because the table road calls it once per row; the default fields then
// hold the last row's values. The channel is registered without high importance.
bool OrvNotificationsProviderAndroid::Initialize(const std::string& id, const std::string& name,
                                                 const std::string& description) {
    DEFAULT_CATEGORY_ID = id;
    DEFAULT_CATEGORY_NAME = name;
    DEFAULT_CATEGORY_DESCRIPTION = description;
    DeviceNotifications::RegisterChannel(id, name, description, false);
    return true;
}

void OrvNotificationsProviderAndroid::RegisterCategory(const std::string& id, const std::string& name,
                                                       const std::string& description, bool highImportance) {
    DeviceNotifications::RegisterChannel(id, name, description, highImportance);
}

void OrvNotificationsProviderAndroid::CancelNotification(const std::string& id) {
    int number = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), number);
    // The whole text must be a number that fits an int: "42" cancels 42, while "42a" stops before
    // its end and an overflowing number returns an error, so neither cancels anything.
    if (error == std::errc() && end == id.data() + id.size() && !id.empty()) {
        DeviceNotifications::Cancel(number);
    }
}

void OrvNotificationsProviderAndroid::CancelAllNotifications() {
    DeviceNotifications::CancelAll();
}

// Builds the message from the table row; without a table or a row it logs an error and schedules
// nothing.
void OrvNotificationsProviderAndroid::ScheduleNotification(const std::string& id, int seconds) {
    NotificationsDataManager* table = Table();
    const NotificationData* row = table ? table->GetData(id, true) : nullptr;
    if (!row) {
        Engine::Debug::LogError("Tried to schedule an invalid notificationID: " + id);
        return;
    }
    DeviceNotifications::Scheduled notification;
    // Title and message in the row are localization keys, resolved when the reminder is scheduled
    // and not when it fires. The overload below takes finished text instead.
    notification.title = OrvCore::OrvLocalization::Get(row->title);
    notification.text = OrvCore::OrvLocalization::Get(row->message);
    // The same string EnableBlueprintNotifications passes to Initialize as the channel id; the two
    // must stay equal for the reminder to land on its type's channel.
    notification.channel = row->type;
    // The first badge icon is the small one and the second the large one. A row with one icon sets
    // no large icon, and a row with none falls back to kSmallIcon.
    notification.smallIcon = row->badgeIcon.empty() ? std::string(kSmallIcon) : row->badgeIcon[0];
    if (row->badgeIcon.size() > 1) {
        notification.largeIcon = row->badgeIcon[1];
    }
    notification.bigText = row->expandable;
    notification.data = row->data;
    DeviceNotifications::Schedule(std::move(notification), seconds);
}

// The unnamed parameter is the subtitle, which is not passed on to the device. The icon name
// becomes the large icon; the small one is fixed.
void OrvNotificationsProviderAndroid::ScheduleNotification(const std::string& message, int seconds,
                                                           const std::string& channel, const std::string& title,
                                                           const std::string&, const std::string& iconName) {
    DeviceNotifications::Scheduled notification;
    notification.title = title;
    notification.text = message;
    notification.channel = channel;
    notification.smallIcon = kSmallIcon;
    notification.largeIcon = iconName;
    DeviceNotifications::Schedule(std::move(notification), seconds);
}

bool OrvNotificationsProviderAndroid::IsNotificationTypeDisabledInOS(const std::string& type) {
    return DeviceNotifications::IsChannelSwitchedOff(type);
}

void OrvNotificationsProviderStub::RegisterOnNotificationsEnabled(const std::function<void()>& callback) {
    if (callback) {
        callback();
    }
}

void OrvNotificationsProviderStub::EnableNotifications() {
    Engine::Debug::Log("OrvNotificationsProviderStub: EnableNotifications");
    // Enabling has the same effects as on the device, so that listeners of both events also run
    // where nothing can be shown.
    _enabled = true;
    OnNotificationsEnabled.Invoke();
    OrvNotificationsManager::Instance().FireOnNotificationsEnabled();
}

// Stricter than the device provider: it takes one channel, and only before enabling. On the table
// road the first row is accepted, and each later one logs a warning and returns false.
bool OrvNotificationsProviderStub::Initialize(const std::string& id, const std::string& name,
                                              const std::string& description) {
    if (IsInitialized()) {
        Engine::Debug::LogWarning("OrvNotificationsProviderStub: already initialized");
        return false;
    }
    // Reached only if enabling came first, as a completed Initialize is already caught by the test
    // above.
    if (_enabled) {
        Engine::Debug::LogError("OrvNotificationsProviderStub: initialized after notifications were enabled");
        return false;
    }
    DEFAULT_CATEGORY_ID = id;
    DEFAULT_CATEGORY_NAME = name;
    DEFAULT_CATEGORY_DESCRIPTION = description;
    Engine::Debug::Log("OrvNotificationsProviderStub: registered channel " + id + " (" + name + ")");
    return true;
}

void OrvNotificationsProviderStub::RegisterCategory(const std::string& id, const std::string& name,
                                                    const std::string&, bool highImportance) {
    Engine::Debug::Log("OrvNotificationsProviderStub: RegisterCategory " + id + " (" + name + ")" +
                       (highImportance ? " high" : ""));
}

void OrvNotificationsProviderStub::RequestAuthorization() {
    Engine::Debug::Log("OrvNotificationsProviderStub: RequestAuthorization");
}

void OrvNotificationsProviderStub::CancelNotification(const std::string& id) {
    Engine::Debug::Log("OrvNotificationsProviderStub: CancelNotification " + id);
}

void OrvNotificationsProviderStub::CancelAllNotifications() {
    Engine::Debug::Log("OrvNotificationsProviderStub: CancelAllNotifications");
}

void OrvNotificationsProviderStub::ScheduleNotification(const std::string& id, int seconds) {
    Engine::Debug::Log("OrvNotificationsProviderStub: ScheduleNotification " + id + " in " + std::to_string(seconds));
}

void OrvNotificationsProviderStub::ScheduleNotification(const std::string& message, int seconds,
                                                        const std::string& channel, const std::string&,
                                                        const std::string&, const std::string&) {
    Engine::Debug::Log("OrvNotificationsProviderStub: ScheduleNotification \"" + message + "\" in " +
                       std::to_string(seconds) + " on " + channel);
}

} // namespace OrvNotifications

// ---- the facade -------------------------------------------------------------------------------------

OrvNotificationsManager& OrvNotificationsManager::Instance() {
    static OrvNotificationsManager manager;
    return manager;
}

// Creates the device provider only if none is set, so a stub has to be given to SetImpl before the
// first forwarded call. Replacing a provider later also drops its enabled flag and the listeners
// on its own event.
OrvNotifications::IProvider& OrvNotificationsManager::Impl() {
    if (!impl) {
        impl = std::make_unique<OrvNotifications::OrvNotificationsProviderAndroid>();
        Engine::Debug::Log("OrvNotificationsManager: added the device's notification provider");
    }
    return *impl;
}

bool OrvNotificationsManager::Initialize(const std::string& id, const std::string& name,
                                         const std::string& description) {
    Engine::Debug::Log("OrvNotificationsManager: Initialize " + id);
    // False comes from the provider; the callers in this class ignore it and go on to enable
    // notifications.
    return Impl().Initialize(id, name, description);
}

void OrvNotificationsManager::EnableNotifications() {
    Engine::Debug::Log("OrvNotificationsManager: EnableNotifications");
    Impl().EnableNotifications();
}

bool OrvNotificationsManager::IsEnabled() {
    return Impl().IsEnabled();
}

void OrvNotificationsManager::RegisterCategory(const std::string& id, const std::string& name,
                                               const std::string& description, bool highImportance) {
    Engine::Debug::Log("OrvNotificationsManager: RegisterCategory " + id);
    Impl().RegisterCategory(id, name, description, highImportance);
}

void OrvNotificationsManager::RequestAuthorization() {
    Engine::Debug::Log("OrvNotificationsManager: RequestAuthorization");
    Impl().RequestAuthorization();
}

void OrvNotificationsManager::RegisterOnNotificationsEnabled(const std::function<void()>& callback) {
    Impl().RegisterOnNotificationsEnabled(callback);
}

void OrvNotificationsManager::CancelNotification(const std::string& id) {
    Impl().CancelNotification(id);
}

// The one forwarding call that is held back until the session is ready; before that it does
// nothing.
void OrvNotificationsManager::CancelAllNotifications() {
    if (IsReady()) {
        Impl().CancelAllNotifications();
    }
}

void OrvNotificationsManager::ScheduleNotification(const std::string& message, int seconds,
                                                   const std::string& channel, const std::string& title,
                                                   const std::string& subtitle, const std::string& iconName) {
    // A blank message is dropped without a log line, before a provider is even created.
    if (!Blank(message)) {
        Impl().ScheduleNotification(message, seconds, channel, title, subtitle, iconName);
    }
}

bool OrvNotificationsManager::IsNotificationTypeDisabledInOS(const std::string& type) {
    return Impl().IsNotificationTypeDisabledInOS(type);
}

bool OrvNotificationsManager::IsReady() {
    return QFLocalNotificationManager::IsReady();
}

// Fills in only the names that are still empty, so texts set by a caller, or left by the table
// road, are kept.
void OrvNotificationsManager::EnableNotification() {
    if (DEFAULT_CATEGORY_NAME.empty()) {
        DEFAULT_CATEGORY_NAME = OrvCore::OrvLocalization::Get("!!DEFAULT_NOTIFICATIONS_CATEGORY_NAME", "Game Notifications");
    }
    if (DEFAULT_CATEGORY_DESCRIPTION.empty()) {
        DEFAULT_CATEGORY_DESCRIPTION = OrvCore::OrvLocalization::Get(
            "!!DEFAULT_NOTIFICATIONS_CATEGORY_DESCRIPTION", "Important messages to enhance your game experience.");
    }
    // Has to precede EnableNotifications, because the stub refuses to initialize once it is
    // enabled.
    Initialize(DEFAULT_CATEGORY_ID, DEFAULT_CATEGORY_NAME, DEFAULT_CATEGORY_DESCRIPTION);
    EnableNotifications();
}

void OrvNotificationsManager::FireOnNotificationsEnabled() {
    Engine::Debug::Log("FireOnNotificationsEnabled");
    OnNotificationsEnabled.Invoke();
}

// A table that exists but has no rows yet counts as not loaded, and the work is put off until
// OnPostLoad.
void OrvNotificationsManager::EnableNotificationsFromBlueprint() {
    NotificationsDataManager* table = Table();
    if (table && table->GetDataCount() > 0) {
        EnableBlueprintNotifications();
        return;
    }
    // Drops the subscription of an earlier call, so that one table load does not run the work
    // twice.
    if (waitingForTable_) {
        NotificationsDataManager::OnPostLoad.Unsubscribe(postLoadToken_);
    }
    postLoadToken_ = NotificationsDataManager::OnPostLoad.Subscribe([this] { EnableBlueprintNotifications(); });
    waitingForTable_ = true;
}

void OrvNotificationsManager::EnableBlueprintNotifications() {
    if (NotificationsDataManager* table = Table()) {
        for (const NotificationData* row : table->GetDatabase()) {
            // try_emplace leaves an existing entry alone, so a type the player switched off before
            // the table arrived stays off.
            disabledNotificationTypes.try_emplace(row->type, false);
            // A type "daily" gives the name key "!!NOTIFICATION_TYPE_DAILY" and the description
            // key "!!NOTIFICATION_TYPE_DAILY_DESC".
            const std::string key = "!!NOTIFICATION_TYPE_" + Upper(row->type);
            DEFAULT_CATEGORY_NAME = OrvCore::OrvLocalization::Get(key);
            DEFAULT_CATEGORY_DESCRIPTION = OrvCore::OrvLocalization::Get(key + "_DESC");
            Initialize(row->type, DEFAULT_CATEGORY_NAME, DEFAULT_CATEGORY_DESCRIPTION);
        }
    }
    // Comes after the loop so that the channels are in place first, and runs even when there is no
    // table.
    EnableNotifications();
    // Makes the wait a one-time matter: later table loads do not enable notifications again.
    if (waitingForTable_) {
        NotificationsDataManager::OnPostLoad.Unsubscribe(postLoadToken_);
        waitingForTable_ = false;
    }
}

// A type without an entry in the map counts as switched on; an id without a row counts as
// disabled, which keeps ScheduleLocalNotifications from asking for it.
bool OrvNotificationsManager::IsNotificationDisabled(const std::string& id) const {
    NotificationsDataManager* table = Table();
    const NotificationData* row = table ? table->GetData(id, true) : nullptr;
    if (!row) {
        return true;
    }
    const auto known = disabledNotificationTypes.find(row->type);
    return known != disabledNotificationTypes.end() && known->second;
}

bool OrvNotificationsManager::FiresOutsideLateNight(const Engine::DateTime& localFireTime, bool lateNightAllowed) {
    const int hour = localFireTime.Hour();
    // Both bounds are exclusive on whole hours: 08:59 has hour 8 and is dropped, 09:00 and 20:59
    // are kept, 21:00 is dropped.
    return lateNightAllowed || (hour > LATE_NIGHT_END && hour < LATE_NIGHT_START);
}

void OrvNotificationsManager::ScheduleLocalNotifications() {
    if (!QFLocalNotificationManager::IsReady()) {
        return;
    }
    // Cancelling comes before the player checks, so that a player who turned reminders off also
    // loses those already scheduled. It also keeps repeated calls from piling up duplicates.
    CancelAllNotifications();
    const QFPlayerData* player = PlayerInfoScript::Instance()->SaveData.PlayerData.get();
    if (!TutorialHooks::IsFTUEComplete() || !player || !player->LocalNotificationsEnabled || !moduleReminderIds) {
        return;
    }
    // Read once, so that all reminders are measured from the same moment. At 20:30 a delay of 1800
    // seconds gives 21:00 and is skipped, while 1700 seconds gives 20:58 and is kept.
    const Engine::DateTime now = Engine::DateTime::Now();
    for (const auto& [id, seconds] : moduleReminderIds()) {
        if (IsNotificationDisabled(id) || !FiresOutsideLateNight(now.AddSeconds(seconds), EnableLateNightNotifications)) {
            continue;
        }
        ScheduleNotification(id, seconds);
    }
}

void OrvNotificationsManager::ScheduleNotification(const std::string& id, int seconds) {
    if (!Blank(id)) {
        Impl().ScheduleNotification(id, seconds);
    }
}

// Writes only the types that are off, and leaves the list out when there are none; loading reads a
// missing list as nothing to switch off.
void OrvNotificationsManager::SaveNotificationDisable(Engine::Json::Object& dict) const {
    Engine::Json::Array disabled;
    for (const auto& [type, off] : disabledNotificationTypes) {
        if (off) {
            disabled.emplace_back(type);
        }
    }
    if (!disabled.empty()) {
        dict["DisabledNotificationTypes"] = std::move(disabled);
    }
    dict["EnableLateNightNotifications"] = EnableLateNightNotifications;
}

void OrvNotificationsManager::LoadNotificationDisable(const Engine::Json::Object& dict) {
    if (NotificationsDataManager* table = Table()) {
        // Gives each type of the table an entry, so that the map also names the types that are on.
        for (const NotificationData* row : table->GetDatabase()) {
            disabledNotificationTypes.try_emplace(row->type, false);
        }
    }
    if (const auto* list = dict.if_contains("DisabledNotificationTypes"); list && list->is_array()) {
        for (const auto& type : list->as_array()) {
            if (type.is_string()) {
                // A listed type is stored even if the table does not know it or has not loaded
                // yet.
                disabledNotificationTypes[std::string(type.as_string())] = true;
            }
        }
    }
    const auto* late = dict.if_contains("EnableLateNightNotifications");
    // A missing or non-boolean value reads as false, so late reminders need an explicit
    // permission.
    EnableLateNightNotifications = late && late->is_bool() && late->as_bool();
}
