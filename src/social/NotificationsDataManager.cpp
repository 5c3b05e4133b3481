/*
 * Maps notification rows to and from JSON and indexes them by id after each load. The index points
 * at rows the table holds, so it is emptied whenever the table unloads.
 */
#include "social/NotificationsDataManager.h"

#include <string>
#include <utility>
#include <vector>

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

// These match the extern template declarations in the header; without them users of the table
// would fail to link.
template class OrvCore::DataManagerCore<NotificationsDataManager, NotificationData>;
template class OrvCore::DataManagerV2<NotificationsDataManager, NotificationData>;

void NotificationsDataManager::PostLoad() {
    const std::vector<NotificationData*>& rows = std::as_const(*this).GetDatabase();
    std::map<std::string, NotificationData*> loaded;
    // Takes only the rows this load added. If the first load brings 3 rows they go under "0"; a
    // second bringing 2 starts at index 3 and fills "1".
    for (std::size_t i = rowsKept_; i < rows.size(); ++i) {
        if (rows[i]) {
            // When an id repeats within one load, the later row wins.
            loaded[rows[i]->id] = rows[i];
        }
    }
    rowsKept_ = rows.size();
    DataDict[std::to_string(DataDict.size())] = std::move(loaded);
    OnPostLoad.Invoke();
}

void NotificationsDataManager::Unload() {
    // Cleared before the base unloads, so the index holds no pointers to released rows.
    DataDict.clear();
    rowsKept_ = 0;
    OrvCore::DataManagerV2<NotificationsDataManager, NotificationData>::Unload();
}
