// A faction milestone line (roster size, a finished tour, a Fight Card score): a chat entry with
// the characters, names and numbers the faction chat shows beside its text. Its record is the
// plain chat record with these fields added.
#pragma once
#include <string>
#include <vector>

#include "social/ChatEntryInfo.h"

class MileStoneChatEntry : public ChatEntryInfo {
public:
    std::string SSID;
    std::string SSID_list;
    std::string SSID_list_Player;
    std::string TextureName;
    std::string EventName;
    std::string LevelName;
    int Score = 0;
    int RosterSize = 0;
    // The two lists split at ","; filled on reading, never sent.
    std::vector<std::string> SSIDs;
    std::vector<std::string> SSIDs_Player;

    // The non-empty ids joined by ",".
    static std::string JoinIds(const std::vector<std::string>& ids);

    // The chat record with the milestone's fields.
    std::string SerializeMileStone() const;
    // Reads the milestone record: no system message text, no team, tone or portrait.
    ChatEntryInfo& Deserialize(const Engine::Json::Object& record) override;
    using ChatEntryInfo::Deserialize;
    bool Equals(const ChatEntryInfo& other) const override;
};
