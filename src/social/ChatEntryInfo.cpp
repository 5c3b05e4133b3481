/*
 * Turns chat records into entries and back, and supplies the texts a chat list shows for them.
 * FromRecord picks the class from the record's type, then the virtual Deserialize fills it;
 * Serialize goes the other way through the virtual WriteRecord, so a variant only adds its own
 * members. Members of the wrong JSON kind are read as missing instead of failing the record.
 * Equality follows the same split: SameEntry compares the shared part and the exact class, and
 * each variant then compares its own fields. The local player and the block list come from
 * replaceable static hooks first, then from the session and the saved player data.
 */
#include "social/ChatEntryInfo.h"

#include <array>
#include <typeinfo>
#include <charconv>
#include <utility>

#include "core/RJUtilsClock.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/player/QFPlayerData.h"
#include "social/SocialFeatureHooks.h"

namespace {

// Indexed by the EType value, and also the exact text written to and matched in records, so the
// order must follow the enum: AllianceHelpUpdate is 19 and stands last. A new type needs its name
// at the same position, and a renamed one no longer matches records already sent.
constexpr std::array<const char*, 20> kTypeNames = {
    "Chat",       "AllianceHelp",         "AllianceHelpRemove",   "System",
    "Request",    "RequestAccepted",      "RequestRejected",      "RequestRevoked",
    "Management", "MileStone_RosterSize", "MileStone_PVE",        "MileStone_FC",
    "FactionFeud_Chat", "FactionFeud_Starting", "FactionFeud_Started", "FactionFeud_BrawlSummary",
    "FactionFeud_Ending", "FactionFeud_Ended", "TrainerBuilds_v2", "AllianceHelpUpdate",
};
// Same rule as the type names: the position is the PolarityType value.
constexpr std::array<const char*, 3> kPolarityNames = {"Neutral", "Positive", "Negative"};

// A text member; a value of another kind counts as missing.
std::string Text(const Engine::Json::Object& o, const char* key) {
    const auto* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

// The search resumes behind the inserted text, so a replacement that contains the placeholder
// itself is not expanded again and the loop ends. The placeholder must not be empty, since an
// empty one matches at every position.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

} // namespace

const char* ChatEntryInfo::TypeName(EType type) {
    // The unsigned cast turns a negative value into a huge one, so the single bound check below
    // covers both ends.
    const auto i = std::size_t(type);
    return i < kTypeNames.size() ? kTypeNames[i] : "Chat";
}

// Matching is exact, including case. An unknown name gives no value rather than Chat, so that
// ReadType can log it before falling back.
std::optional<ChatEntryInfo::EType> ChatEntryInfo::ParseType(const std::string& name) {
    for (std::size_t i = 0; i < kTypeNames.size(); ++i) {
        if (name == kTypeNames[i]) {
            return EType(i);
        }
    }
    return std::nullopt;
}

const char* ChatEntryInfo::PolarityName(PolarityType polarity) {
    const auto i = std::size_t(polarity);
    return i < kPolarityNames.size() ? kPolarityNames[i] : "Neutral";
}

std::optional<ChatEntryInfo::PolarityType> ChatEntryInfo::ParsePolarity(const std::string& name) {
    for (std::size_t i = 0; i < kPolarityNames.size(); ++i) {
        if (name == kPolarityNames[i]) {
            return PolarityType(i);
        }
    }
    return std::nullopt;
}

// Empty while there is no session; ReadSender relies on its own check for an empty UDID so that a
// senderless record is not taken for the player's line.
std::string ChatEntryInfo::LocalPlayerId() {
    if (localPlayerId) {
        return localPlayerId();
    }
    if (SessionManager::HasInstance()) {
        SessionManager* manager = SessionManager::Instance();
        if (manager && manager->session) {
            return manager->session->PlayerID;
        }
    }
    return {};
}

bool ChatEntryInfo::IsUserBlocked(const std::string& udid) {
    if (isUserBlocked) {
        return isUserBlocked(udid);
    }
    // Without player data there is no block list, so nobody counts as blocked.
    if (!PlayerInfoScript::HasInstance()) {
        return false;
    }
    const QFPlayerData* player = PlayerInfoScript::Instance()->SaveData.PlayerData.get();
    return player && player->IsUserBlocked(udid);
}

QFPlayerData* ChatEntryInfo::LoadedPlayer() {
    if (!PlayerInfoScript::HasInstance()) {
        return nullptr;
    }
    QFPlayerData* player = PlayerInfoScript::Instance()->SaveData.PlayerData.get();
    // Stricter than IsUserBlocked, which reads the player data as soon as the object exists: here
    // the loaded flag must be set too.
    return player && player->PlayerDataLoaded ? player : nullptr;
}

std::int64_t ChatEntryInfo::ReadLong(const Engine::Json::Value* v) {
    if (!v) {
        return 0;
    }
    if (v->is_int64()) {
        return v->as_int64();
    }
    if (v->is_uint64()) {
        return std::int64_t(v->as_uint64());
    }
    if (v->is_double()) {
        return std::int64_t(v->as_double());
    }
    if (v->is_string()) {
        std::int64_t out = 0;
        const std::string s(v->as_string());
        // from_chars neither throws nor skips blanks. It stops at the first character that is no
        // digit, so "123abc" gives 123, while text without leading digits or with a number out of
        // range leaves the 0.
        std::from_chars(s.data(), s.data() + s.size(), out);
        return out;
    }
    return 0;
}

ChatEntryInfo::ChatEntryInfo()
    : TimeOfSubmission(OrvCore::RJClockUtils::ServerTimeUtc()),
      TimestampSubmissionMS(OrvCore::RJClockUtils::EpochTimeMillis()) {}

// The type is looked at before anything else because it decides the class, which can't change once
// the entry exists. An unparsed type equals none of the cases and ends in the plain entry.
std::shared_ptr<ChatEntryInfo> ChatEntryInfo::FromRecord(const Engine::Json::Object& record) {
    const std::string typeName = Text(record, "Type");
    const std::optional<EType> type = ParseType(typeName);
    std::shared_ptr<ChatEntryInfo> entry;
    if (type == EType::MileStone_RosterSize || type == EType::MileStone_PVE || type == EType::MileStone_FC) {
        entry = std::make_shared<MileStoneChatEntry>();
    } else if (type == EType::TrainerBuilds_v2) {
        entry = std::make_shared<TrainerBuildsChatEntry>();
    } else {
        entry = std::make_shared<ChatEntryInfo>();
    }
    // Virtual call: the variant chosen above reads its own members too, and the type is parsed
    // again there to set the field.
    entry->Deserialize(record);
    return entry;
}

std::string ChatEntryInfo::Serialize() const {
    Engine::Json::Object o;
    WriteRecord(o);
    return Engine::Json::Write(Engine::Json::Value(std::move(o)));
}

// The time token and isUser are not written: the token is taken from a received record, and
// whether a line is the player's own is worked out again by each reader.
void ChatEntryInfo::WriteRecord(Engine::Json::Object& o) const {
    o["UDID"] = UDID;
    o["UserName"] = UserName;
    o["Message"] = Message;
    o["TargetAlliance"] = TargetAlliance;
    o["AllianceId"] = AllianceId;
    o["TeamID"] = TeamID;
    if (portrait) {
        o["portrait"] = *portrait;
    } else {
        // An explicit null keeps the member in the record; on reading it is not a string, so the
        // portrait becomes unset again.
        o["portrait"] = nullptr;
    }
    // This text holds whole seconds only. Deserialize ignores it and takes the date from
    // TimestampSubmissionMS, so a change to the submission time must set both fields.
    o["TimeOfSubmission"] = TimeOfSubmission.ToString("yyyy-MM-dd'T'HH:mm:ss") + "Z";
    o["TimestampSubmissionMS"] = TimestampSubmissionMS;
    o["Type"] = TypeName(Type);
    o["Polarity"] = PolarityName(Polarity);
}

bool ChatEntryInfo::Deserialize(const std::string& input) {
    auto value = Engine::Json::TryParse(input);
    // Picks the overload for a parsed value, which turns away arrays, numbers and other JSON that
    // is no object.
    return value && Deserialize(*value);
}

bool ChatEntryInfo::Deserialize(const Engine::Json::Value& input) {
    if (!input.is_object()) {
        return false;
    }
    Deserialize(input.as_object());
    return true;
}

void ChatEntryInfo::ReadSender(const Engine::Json::Object& o) {
    // A record without a token leaves the one already set on the entry.
    if (const auto* t = o.if_contains("timetoken")) {
        timeToken = ChatEntryInfo::ReadLong(t);
    }
    UDID = Text(o, "UDID");
    isUser = !UDID.empty() && UDID == LocalPlayerId();
}

void ChatEntryInfo::ReadType(const Engine::Json::Object& o) {
    const auto* typeValue = o.if_contains("Type");
    // A missing or non-text type becomes "Chat" here and parses without a warning; only a text
    // that matches no name is logged.
    const std::string typeName = typeValue && typeValue->is_string() ? std::string(typeValue->as_string()) : "Chat";
    if (auto t = ParseType(typeName)) {
        Type = *t;
    } else {
        Engine::Debug::LogWarning("ChatEntryInfo: cannot parse Type '" + typeName + "'");
        Type = EType::Chat;
    }
}

ChatEntryInfo& ChatEntryInfo::Deserialize(const Engine::Json::Object& o) {
    ReadSender(o);
    UserName = Text(o, "UserName");
    Message = Text(o, "Message");
    TargetAlliance = Text(o, "TargetAlliance");
    AllianceId = Text(o, "AllianceId");
    TeamID = Text(o, "TeamID");
    TimestampSubmissionMS = ChatEntryInfo::ReadLong(o.if_contains("TimestampSubmissionMS"));
    // Both times come from the one number, so two copies of a record get equal dates, which
    // SameEntry compares.
    TimeOfSubmission = OrvCore::RJClockUtils::EpochTimeMillisToUTC(TimestampSubmissionMS);
    ReadType(o);
    const auto* polarityValue = o.if_contains("Polarity");
    const std::string polarityName =
        polarityValue && polarityValue->is_string() ? std::string(polarityValue->as_string()) : "Neutral";
    if (auto p = ParsePolarity(polarityName)) {
        Polarity = *p;
    } else {
        Engine::Debug::LogWarning("ChatEntryInfo: cannot parse Polarity '" + polarityName + "'");
        Polarity = PolarityType::Neutral;
    }
    const auto* portraitValue = o.if_contains("portrait");
    portrait = portraitValue && portraitValue->is_string() ? std::optional<std::string>(portraitValue->as_string())
                                                           : std::nullopt;
    // Runs last because the system texts insert UserName and TargetAlliance, which must be read by
    // now. rfind from position 0 tests the prefix only, so "!!" further inside a message leaves it
    // as typed.
    if (Message.rfind("!!", 0) == 0) {
        const auto* custom = o.if_contains("CustomData");
        MakeSystemMessage(custom && custom->is_object() ? &custom->as_object() : nullptr);
    }
    return *this;
}

// Swaps a localisation key in Message for the finished text in the current language. The key is
// not kept, so serializing the entry afterwards writes the finished text.
void ChatEntryInfo::MakeSystemMessage(const Engine::Json::Object* customData) {
    const std::string key = Message;
    auto custom = [&](const char* name, const std::string& fallback) {
        // The fallback serves only a record without a CustomData object; with one, a missing
        // member gives empty text.
        return customData ? Text(*customData, name) : fallback;
    };
    std::string text;
    if (key == "!!FACTION_SYS_MES_CREATED") {
        text = OrvCore::OrvLocalization::Get(key);
        ReplaceAll(text, "<faction_name>", TargetAlliance);
    } else if (key == "!!FACTION_SYS_MES_PROMOTED" || key == "!!FACTION_SYS_MES_DEOMOTED") {
        text = OrvCore::OrvLocalization::Get(key);
        std::string role = custom("new_rank", "Recruit");
        // A role with a row in the permission table shows by its localised name.
        SocialFeatureHooks::EnsureInstalled();
        // The hooks must be installed before roleName is looked at. With no hook or no name for
        // the role, the raw role text is shown.
        if (const auto name = SocialFeatureHooks::roleName ? SocialFeatureHooks::roleName(role) : std::nullopt) {
            role = *name;
        }
        // The closing bracket is part of the placeholder, so this does not touch
        // "<member_name_by>", which is filled separately below.
        ReplaceAll(text, "<member_name>", UserName);
        ReplaceAll(text, "<role>", role);
        ReplaceAll(text, "<member_name_by>", custom("by", "member"));
    } else if (key == "!!FACTION_SYS_MES_LEVELUP") {
        text = OrvCore::OrvLocalization::Get(key);
        std::int64_t level = 1;
        if (customData) {
            // ReadLong accepts a number or a numeric text, so 7 and "7" both show level 7.
            level = ChatEntryInfo::ReadLong(customData->if_contains("faction_level"));
        }
        ReplaceAll(text, "<faction_name>", TargetAlliance);
        ReplaceAll(text, "<faction_level>", std::to_string(level));
    } else if (key == "!!FACTION_SYS_MES_ACCEPTED" || key == "!!FACTION_SYS_MES_REJECTED" ||
               key == "!!FACTION_SYS_MES_KICKED" || key == "!!FACTION_SYS_MES_TRANSFER") {
        text = OrvCore::OrvLocalization::Get(key);
        ReplaceAll(text, "<member_name>", UserName);
        ReplaceAll(text, "<member_name_by>", custom("by", "member"));
    } else if (key == "!!FACTION_SYS_MES_JOINED" || key == "!!FACTION_SYS_MES_LEFT") {
        text = OrvCore::OrvLocalization::Get(key);
        ReplaceAll(text, "<member_name>", UserName);
        ReplaceAll(text, "<faction_name>", TargetAlliance);
    } else {
        Engine::Debug::LogWarning("unrecognized loc string: " + key);
        // Message keeps the raw key, so an unknown system line still shows something.
        return;
    }
    Message = std::move(text);
}

std::string ChatEntryInfo::GetTimeAgo(Engine::DateTime date) {
    // Zero ticks mark a date that was never set; measured from there the age would be centuries.
    if (date.Ticks() == 0) {
        return "0 " + OrvCore::OrvLocalization::Get("!!SEC_AGO");
    }
    const Engine::TimeSpan elapsed = OrvCore::RJClockUtils::ServerTimeUtc() - date;
    const double seconds = elapsed.TotalSeconds();
    // Also catches a negative age, when the entry's date is ahead of the server clock.
    if (seconds < 60) {
        return OrvCore::OrvLocalization::Get("!!CHAT_NOW");
    }
    const std::int64_t whole = std::int64_t(seconds);
    // Each figure is the whole age in that unit, not a remainder, so the largest unit must be
    // tested first: 90000 seconds are 1 day, 25 hours or 1500 minutes, and the day wins. 7300
    // seconds fall through to 2 hours.
    const std::int64_t days = whole / 86400;
    const std::int64_t hours = whole / 3600;
    const std::int64_t minutes = whole / 60;
    if (days >= 1) {
        return std::to_string(days) + " " + OrvCore::OrvLocalization::Get(days == 1 ? "!!DAY_AGO" : "!!DAYS_AGO");
    }
    if (hours >= 1) {
        return std::to_string(hours) + " " + OrvCore::OrvLocalization::Get(hours == 1 ? "!!HR_AGO" : "!!HRS_AGO");
    }
    // Only 1 to 59 minutes get here.
    return std::to_string(minutes) + " " + OrvCore::OrvLocalization::Get("!!MIN_AGO");
}

// The block list is asked on each call and Message stays untouched, so unblocking a sender brings
// the text back the next time it is shown.
std::string ChatEntryInfo::GetMessageWithPlayerBlocking() const {
    if (IsUserBlocked(UDID)) {
        return OrvCore::OrvLocalization::Get("!!MESSAGE_BLOCKED");
    }
    return Message;
}

bool ChatEntryInfo::Equals(const ChatEntryInfo& other) const {
    return SameEntry(other);
}

bool ChatEntryInfo::SameEntry(const ChatEntryInfo& other) const {
    // The exact class is compared first, which is what lets the variants cast the other entry. The
    // time token, AllianceId, Type and Polarity are left out, so copies that differ only there
    // count as the same line.
    return typeid(*this) == typeid(other) && UDID == other.UDID && UserName == other.UserName &&
           Message == other.Message && TargetAlliance == other.TargetAlliance && TeamID == other.TeamID &&
           portrait == other.portrait && TimeOfSubmission == other.TimeOfSubmission &&
           TimestampSubmissionMS == other.TimestampSubmissionMS;
}

// ---- variants -------------------------------------------------------------------------------------------

namespace {

std::vector<std::string> SplitIds(const std::string& list) {
    std::vector<std::string> out;
    // Without this an empty list would give one empty id instead of none.
    if (list.empty()) {
        return out;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        // Empty pieces are kept: "a,,b" gives "a", "" and "b", and "a," gives "a" and "".
        out.push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) {
            return out;
        }
        start = comma + 1;
    }
}

} // namespace

std::string MileStoneChatEntry::JoinIds(const std::vector<std::string>& ids) {
    std::string out;
    for (const auto& id : ids) {
        if (!id.empty()) {
            // The comma depends on what is already written, not on the index, so skipped ids leave
            // no stray separator: "", "a", "", "b" become "a,b".
            out += (out.empty() ? "" : ",") + id;
        }
    }
    return out;
}

// Does not call the base version, so the members it skips keep their values, and a message
// starting with "!!" is not localised.
ChatEntryInfo& MileStoneChatEntry::Deserialize(const Engine::Json::Object& o) {
    ReadSender(o);
    SSID = Text(o, "SSID");
    SSID_list = Text(o, "SSID_list");
    SSIDs = SplitIds(SSID_list);
    SSID_list_Player = Text(o, "SSID_list_Player");
    SSIDs_Player = SplitIds(SSID_list_Player);
    EventName = Text(o, "EventName");
    LevelName = Text(o, "LevelName");
    RosterSize = int(ChatEntryInfo::ReadLong(o.if_contains("RosterSize")));
    Score = int(ChatEntryInfo::ReadLong(o.if_contains("Score")));
    TextureName = Text(o, "TextureName");
    if (const auto* name = o.if_contains("UserName"); name && name->is_string()) {
        UserName = std::string(name->as_string());
    }
    Message = Text(o, "Message");
    TargetAlliance = Text(o, "TargetAlliance");
    AllianceId = Text(o, "AllianceId");
    TimestampSubmissionMS = ChatEntryInfo::ReadLong(o.if_contains("TimestampSubmissionMS"));
    TimeOfSubmission = OrvCore::RJClockUtils::EpochTimeMillisToUTC(TimestampSubmissionMS);
    // Checked first so that an empty type text becomes Chat without the warning ReadType would
    // log.
    if (Text(o, "Type").empty()) {
        Type = EType::Chat;
    } else {
        ReadType(o);
    }
    return *this;
}

void MileStoneChatEntry::WriteRecord(Engine::Json::Object& o) const {
    // The base writes the shared members, including those a milestone doesn't read back. Of the
    // ids only the joined texts are written, so a change to SSIDs travels only if SSID_list is
    // rebuilt from it.
    ChatEntryInfo::WriteRecord(o);
    o["SSID"] = SSID;
    o["SSID_list"] = SSID_list;
    o["SSID_list_Player"] = SSID_list_Player;
    o["TextureName"] = TextureName;
    o["EventName"] = EventName;
    o["LevelName"] = LevelName;
    o["Score"] = Score;
    o["RosterSize"] = RosterSize;
}

bool MileStoneChatEntry::Equals(const ChatEntryInfo& other) const {
    // Must come before the cast below: it is true only when the other entry is a milestone as
    // well.
    if (!SameEntry(other)) {
        return false;
    }
    const auto& m = static_cast<const MileStoneChatEntry&>(other);
    return SSID == m.SSID && SSID_list == m.SSID_list && SSID_list_Player == m.SSID_list_Player &&
           TextureName == m.TextureName && EventName == m.EventName && LevelName == m.LevelName &&
           Score == m.Score && RosterSize == m.RosterSize;
}

ChatEntryInfo& TrainerBuildsChatEntry::Deserialize(const Engine::Json::Object& o) {
    SSID = Text(o, "SSID");
    // The qualified call runs the full base read without coming back here, so team, portrait,
    // polarity and system texts work as for a plain entry.
    return ChatEntryInfo::Deserialize(o);
}

void TrainerBuildsChatEntry::WriteRecord(Engine::Json::Object& o) const {
    ChatEntryInfo::WriteRecord(o);
    o["SSID"] = SSID;
}

bool TrainerBuildsChatEntry::Equals(const ChatEntryInfo& other) const {
    // The cast is reached only after SameEntry has confirmed the class, so the order of the two
    // tests matters.
    return SameEntry(other) && SSID == static_cast<const TrainerBuildsChatEntry&>(other).SSID;
}
