/*
 * Reads, writes and compares milestone chat records. Writing starts from the plain chat record and
 * adds the milestone fields; reading fills the chat fields and the milestone fields in one pass,
 * then derives the id vectors from their comma-separated texts. Those vectors are not written
 * back, so the texts must hold whatever is to be sent.
 */
#include "social/MileStoneChatEntry.h"

#include "core/RJUtilsClock.h"
#include "engine/util/Json.h"

namespace {

std::string TextOf(const Engine::Json::Object& o, const char* key) {
    const Engine::Json::Value* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

// Empty pieces are kept: "a,,b" gives "a", "" and "b", and "a," gives "a" and "". Only an empty
// text gives no ids at all.
std::vector<std::string> SplitIds(const std::string& text) {
    std::vector<std::string> ids;
    if (text.empty()) {
        return ids;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        // At the last piece comma is npos, and the huge count makes substr stop at the end of the
        // text. For "a,b" the second pass starts at 2 and takes "b".
        ids.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return ids;
}

} // namespace

std::string MileStoneChatEntry::JoinIds(const std::vector<std::string>& ids) {
    std::string joined;
    for (const std::string& id : ids) {
        if (id.empty()) {
            continue;
        }
        joined += (joined.empty() ? "" : ",") + id;
    }
    return joined;
}

std::string MileStoneChatEntry::SerializeMileStone() const {
    Engine::Json::Value record = Engine::Json::Parse(Serialize());
    Engine::Json::Object& o = record.as_object();
    o["SSID"] = SSID;
    o["SSID_list"] = SSID_list;
    o["SSID_list_Player"] = SSID_list_Player;
    o["TextureName"] = TextureName;
    o["EventName"] = EventName;
    o["LevelName"] = LevelName;
    o["Score"] = Score;
    o["RosterSize"] = RosterSize;
    return Engine::Json::Write(record);
}

ChatEntryInfo& MileStoneChatEntry::Deserialize(const Engine::Json::Object& o) {
    // An entry being reused keeps its old time token when the record has none, and likewise its
    // UserName below; the other texts become empty when missing.
    if (const auto* t = o.if_contains("timetoken")) {
        timeToken = ReadLong(t);
    }
    UDID = TextOf(o, "UDID");
    // The empty test keeps a record without a sender from counting as the local player's, even if
    // the local id is empty too.
    isUser = !UDID.empty() && UDID == LocalPlayerId();
    SSID = TextOf(o, "SSID");
    SSID_list = TextOf(o, "SSID_list");
    SSIDs = SplitIds(SSID_list);
    SSID_list_Player = TextOf(o, "SSID_list_Player");
    SSIDs_Player = SplitIds(SSID_list_Player);
    EventName = TextOf(o, "EventName");
    LevelName = TextOf(o, "LevelName");
    RosterSize = static_cast<int>(ReadLong(o.if_contains("RosterSize")));
    Score = static_cast<int>(ReadLong(o.if_contains("Score")));
    TextureName = TextOf(o, "TextureName");
    if (const auto* name = o.if_contains("UserName"); name && name->is_string()) {
        UserName = std::string(name->as_string());
    }
    Message = TextOf(o, "Message");
    TargetAlliance = TextOf(o, "TargetAlliance");
    AllianceId = TextOf(o, "AllianceId");
    TimestampSubmissionMS = ReadLong(o.if_contains("TimestampSubmissionMS"));
    TimeOfSubmission = OrvCore::RJClockUtils::EpochTimeMillisToUTC(TimestampSubmissionMS);
    // An unknown or missing type is read as ordinary chat.
    Type = ParseType(TextOf(o, "Type")).value_or(EType::Chat);
    return *this;
}

bool MileStoneChatEntry::Equals(const ChatEntryInfo& other) const {
    if (!ChatEntryInfo::Equals(other)) {
        return false;
    }
    // A plain chat entry fails the cast and is never equal. The id vectors are not compared, being
    // derived from the two lists.
    const auto* m = dynamic_cast<const MileStoneChatEntry*>(&other);
    return m && SSID == m->SSID && SSID_list == m->SSID_list && SSID_list_Player == m->SSID_list_Player &&
           TextureName == m->TextureName && EventName == m->EventName && LevelName == m->LevelName &&
           Score == m->Score && RosterSize == m->RosterSize;
}
