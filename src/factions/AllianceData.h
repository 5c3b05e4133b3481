// A faction's record as the server sends it: so far what the player menu and the faction lists
// name a faction by (id, names, owner, members); the rest of the record belongs to the faction
// screens.
#pragma once
#include <string>
#include <vector>

#include "engine/util/JsonFwd.h"

class AllianceData {
public:
    // Reads "syndicate_id", "syndicate_display_name" (else "syndicate_name"), "syndicate_tag" (else
    // the id), "owner_id", "member_count" and "member_ids"; the member records of "user_data" join
    // the faction manager's cache.
    void LoadFromDict(const Engine::Json::Object& record);

    std::string ID;
    std::string Name;
    std::string Tag = " ";
    std::string Owner;
    int MemberCount = 0;
    std::vector<std::string> MemberIds;
};
