#include "social/NotificationsDataManager.h"

#include "core/data/TableInstance.h"

void FromJson(const Engine::Json::Object& in, NotificationData& row) {
    OrvCore::JsonFields::Read(in, "id", row.id);
    OrvCore::JsonFields::Read(in, "title", row.title);
    OrvCore::JsonFields::Read(in, "message", row.message);
    OrvCore::JsonFields::Read(in, "badgeIcon", row.badgeIcon);
    OrvCore::JsonFields::Read(in, "expandable", row.expandable);
    OrvCore::JsonFields::Read(in, "type", row.type);
    OrvCore::JsonFields::Read(in, "data", row.data);
}

void ToJson(Engine::Json::Object& out, const NotificationData& row) {
    OrvCore::JsonFields::Write(out, "id", row.id);
    OrvCore::JsonFields::Write(out, "title", row.title);
    OrvCore::JsonFields::Write(out, "message", row.message);
    OrvCore::JsonFields::Write(out, "badgeIcon", row.badgeIcon);
    OrvCore::JsonFields::Write(out, "expandable", row.expandable);
    OrvCore::JsonFields::Write(out, "type", row.type);
    OrvCore::JsonFields::Write(out, "data", row.data);
}

template class OrvCore::DataManagerCore<NotificationsDataManager, NotificationData>;
template class OrvCore::DataManagerV2<NotificationsDataManager, NotificationData>;
