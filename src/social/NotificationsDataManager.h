// The table "db_Notifications.json": reminders named by id, each with its title and text keys,
// its icons, whether it opens to a long text, its reminder type (also its channel) and the text
// handed back to the app when the player opens it. The game's table list does not load it: only
// the table-driven road of OrvNotificationsManager reads it.
#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "core/data/DataManagerV2.h"
#include "engine/objects/Event.h"
#include "engine/util/JsonFwd.h"

class NotificationData : public OrvCore::LoadableDataV2 {
public:
    std::string id;
    std::string title;
    std::string message;
    // The small icon, then the large one.
    std::vector<std::string> badgeIcon;
    bool expandable = false;
    std::string type;
    std::string data;

    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }
};

void FromJson(const Engine::Json::Object& in, NotificationData& row);
void ToJson(Engine::Json::Object& out, const NotificationData& row);

class NotificationsDataManager : public OrvCore::DataManagerV2<NotificationsDataManager, NotificationData> {
public:
    // Raised after each load.
    static inline Engine::Event<> OnPostLoad;
    // The rows of each load by id, under the decimal number of the load ("0" the first); emptied
    // when the table unloads.
    static inline std::map<std::string, std::map<std::string, NotificationData*>> DataDict;

    void Unload() override;

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Notifications.json"); }
    void PostLoad() override;

private:
    // Rows already put in DataDict: a load without an unload appends its rows after them.
    std::size_t rowsKept_ = 0;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<NotificationsDataManager, NotificationData>;
extern template class OrvCore::DataManagerV2<NotificationsDataManager, NotificationData>;
