// One line of a chat channel and the chat record it travels as: a JSON object with the sender,
// the text and the submission time. Reading a record fills the entry, makes the text of faction
// system messages and marks the local player's own lines; equality drops the same line arriving
// twice (live and again from history).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/DateTime.h"
#include "engine/util/JsonFwd.h"

class QFPlayerData;

class ChatEntryInfo {
public:
    enum class EType {
        Chat = 0,
        AllianceHelp = 1,
        AllianceHelpRemove = 2,
        System = 3,
        Request = 4,
        RequestAccepted = 5,
        RequestRejected = 6,
        RequestRevoked = 7,
        Management = 8,
        MileStone_RosterSize = 9,
        MileStone_PVE = 10,
        MileStone_FC = 11,
        FactionFeud_Chat = 12,
        FactionFeud_Starting = 13,
        FactionFeud_Started = 14,
        FactionFeud_BrawlSummary = 15,
        FactionFeud_Ending = 16,
        FactionFeud_Ended = 17,
        TrainerBuilds_v2 = 18,
        AllianceHelpUpdate = 19,
    };
    enum class PolarityType { Neutral = 0, Positive = 1, Negative = 2 };

    static const char* TypeName(EType type);
    static std::optional<EType> ParseType(const std::string& name);
    static const char* PolarityName(PolarityType polarity);
    static std::optional<PolarityType> ParsePolarity(const std::string& name);

    // The local player's id, which marks own lines (the session's player unless a test sets it).
    static inline std::function<std::string()> localPlayerId;
    // Whether a sender is in the local player's block list (the saved player data unless set).
    static inline std::function<bool(const std::string& udid)> isUserBlocked;
    static std::string LocalPlayerId();
    static bool IsUserBlocked(const std::string& udid);
    // The saved player data once the server's copy is read in; null before.
    static QFPlayerData* LoadedPlayer();
    // A record's whole number: an integer, a double cut to one, or a numeric text; else 0.
    static std::int64_t ReadLong(const Engine::Json::Value* v);

    // A new entry is dated server time now.
    ChatEntryInfo();
    virtual ~ChatEntryInfo() = default;

    std::string UDID;
    std::string UserName;
    std::string Message;
    std::string TargetAlliance;
    std::string AllianceId;
    std::string TeamID;
    bool isUser = false;
    std::optional<std::string> portrait;
    Engine::DateTime TimeOfSubmission;
    std::int64_t TimestampSubmissionMS = 0;
    std::int64_t timeToken = 0;
    EType Type = EType::Chat;
    PolarityType Polarity = PolarityType::Neutral;

    // The entry of a record's type: a milestone entry for the three milestone types, a trainer
    // build for its type, a plain entry for every other, missing or unknown type; read.
    static std::shared_ptr<ChatEntryInfo> FromRecord(const Engine::Json::Object& record);

    std::string Serialize() const;
    virtual ChatEntryInfo& Deserialize(const Engine::Json::Object& record);
    // False (the entry unchanged) for text that is not a JSON object.
    bool Deserialize(const std::string& input);
    // Any parsed value: read when it is a record (an object); false, the entry unchanged, otherwise.
    bool Deserialize(const Engine::Json::Value& input);

    std::string GetTimeAgo() const { return GetTimeAgo(TimeOfSubmission); }
    static std::string GetTimeAgo(Engine::DateTime date);
    // The text to show: the localised blocked text for a blocked sender.
    std::string GetMessageWithPlayerBlocking() const;
    virtual bool Equals(const ChatEntryInfo& other) const;

protected:
    // The record's members: the entry's, then a variant's own.
    virtual void WriteRecord(Engine::Json::Object& record) const;
    // "timetoken", "UDID" and whether that is the local player.
    void ReadSender(const Engine::Json::Object& record);
    // The type by its exact name; a missing one is Chat, and so is an unknown one (logged).
    void ReadType(const Engine::Json::Object& record);
    bool SameEntry(const ChatEntryInfo& other) const;

private:
    void MakeSystemMessage(const Engine::Json::Object* customData);
};

// A roster-size, campaign or Fight Card milestone of the sender.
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

    // The ids joined by ","; empty ids are left out.
    static std::string JoinIds(const std::vector<std::string>& ids);

    // Reads only what a milestone carries: no team, polarity, portrait or system text.
    ChatEntryInfo& Deserialize(const Engine::Json::Object& record) override;
    using ChatEntryInfo::Deserialize;
    bool Equals(const ChatEntryInfo& other) const override;

protected:
    void WriteRecord(Engine::Json::Object& record) const override;
};

// A superstar's trainers shared by the sender; Message lists them as "<id>:<talent>," each.
class TrainerBuildsChatEntry : public ChatEntryInfo {
public:
    std::string SSID;

    ChatEntryInfo& Deserialize(const Engine::Json::Object& record) override;
    bool Equals(const ChatEntryInfo& other) const override;

protected:
    void WriteRecord(Engine::Json::Object& record) const override;
};

// A row of a chat list.
struct ChatEntryData {
    static constexpr const char* kTemplate = "frontEnd_chatEntry_tile";
    std::shared_ptr<ChatEntryInfo> chatInfo;
};
