#include "social/OrvNotificationsManager.h"

#include <algorithm>
#include <cctype>

#include "core/data/OrvLocalization.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "session/player/QFPlayerData.h"
#include "session/PlayerInfoScript.h"
#include "social/NotificationsDataManager.h"
#include "social/QFLocalNotificationManager.h"
#include "session/tutorial/TutorialHooks.h"

namespace {

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

bool Blank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

NotificationsDataManager* Table() {
    return NotificationsDataManager::HasInstance() ? &NotificationsDataManager::Instance() : nullptr;
}

} // namespace

OrvNotificationsManager& OrvNotificationsManager::Instance() {
    static OrvNotificationsManager manager;
    return manager;
}

void OrvNotificationsManager::FireOnNotificationsEnabled() {
    Engine::Debug::Log("FireOnNotificationsEnabled");
    OnNotificationsEnabled.Invoke();
}

void OrvNotificationsManager::EnableNotificationsFromBlueprint() {
    NotificationsDataManager* table = Table();
    if (table && table->GetDataCount() > 0) {
        EnableBlueprintNotifications();
        return;
    }
    if (waitingForTable_) {
        NotificationsDataManager::OnPostLoad.Unsubscribe(postLoadToken_);
    }
    postLoadToken_ = NotificationsDataManager::OnPostLoad.Subscribe([this] { EnableBlueprintNotifications(); });
    waitingForTable_ = true;
}

void OrvNotificationsManager::EnableBlueprintNotifications() {
    if (NotificationsDataManager* table = Table()) {
        for (const NotificationData* row : table->GetDatabase()) {
            disabledNotificationTypes.try_emplace(row->type, false);
            const std::string key = "!!NOTIFICATION_TYPE_" + Upper(row->type);
            DEFAULT_CATEGORY_NAME = OrvCore::OrvLocalization::Get(key);
            DEFAULT_CATEGORY_DESCRIPTION = OrvCore::OrvLocalization::Get(key + "_DESC");
            DeviceNotifications::RegisterChannel(row->type, DEFAULT_CATEGORY_NAME, DEFAULT_CATEGORY_DESCRIPTION);
        }
    }
    if (waitingForTable_) {
        NotificationsDataManager::OnPostLoad.Unsubscribe(postLoadToken_);
        waitingForTable_ = false;
    }
}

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
    return lateNightAllowed || (hour > LATE_NIGHT_END && hour < LATE_NIGHT_START);
}

void OrvNotificationsManager::ScheduleLocalNotifications() {
    if (!QFLocalNotificationManager::IsReady()) {
        return;
    }
    DeviceNotifications::CancelAll();
    const QFPlayerData* player = PlayerInfoScript::Instance()->SaveData.PlayerData.get();
    if (!TutorialHooks::IsFTUEComplete() || !player || !player->LocalNotificationsEnabled || !moduleReminderIds) {
        return;
    }
    const Engine::DateTime now = Engine::DateTime::Now();
    for (const auto& [id, seconds] : moduleReminderIds()) {
        if (IsNotificationDisabled(id) || !FiresOutsideLateNight(now.AddSeconds(seconds), EnableLateNightNotifications)) {
            continue;
        }
        ScheduleNotification(id, seconds);
    }
}

void OrvNotificationsManager::ScheduleNotification(const std::string& id, int seconds) {
    if (Blank(id)) {
        return;
    }
    NotificationsDataManager* table = Table();
    const NotificationData* row = table ? table->GetData(id, true) : nullptr;
    if (!row) {
        Engine::Debug::LogError("Tried to schedule an invalid notificationID: " + id);
        return;
    }
    DeviceNotifications::Schedule(OrvCore::OrvLocalization::Get(row->message), seconds, row->type,
                                  OrvCore::OrvLocalization::Get(row->title));
}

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
        for (const NotificationData* row : table->GetDatabase()) {
            disabledNotificationTypes.try_emplace(row->type, false);
        }
    }
    if (const auto* list = dict.if_contains("DisabledNotificationTypes"); list && list->is_array()) {
        for (const auto& type : list->as_array()) {
            if (type.is_string()) {
                disabledNotificationTypes[std::string(type.as_string())] = true;
            }
        }
    }
    const auto* late = dict.if_contains("EnableLateNightNotifications");
    EnableLateNightNotifications = late && late->is_bool() && late->as_bool();
}
