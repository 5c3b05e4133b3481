// The faction room's help entries: a member's request for help healing a character, the progress
// other members' help makes on it, and its removal once it is done or expired. A request is known
// by its player, character and submission second.
#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/util/JsonFwd.h"
#include "social/ChatEntryInfo.h"

class AllianceHelpEntry : public ChatEntryInfo {
public:
    std::string wrestlerId;
    std::int64_t timeSubmission = 0; // Unix seconds
    // Reads "timetoken", "UserId", "playerName", "timeSubmission" and "wrestlerId"; false (and a
    // log line) for a record without a character or with a submission time that is no number.
    // A request is known by its player, character and submission second, so such a record could
    // never be answered, updated or removed: it would stay in the room as a help nobody can give.
    bool ReadHelp(const Engine::Json::Object& record);
    bool SameRequest(const AllianceHelpEntry& other) const {
        return UDID == other.UDID && wrestlerId == other.wrestlerId && timeSubmission == other.timeSubmission;
    }
    bool Equals(const ChatEntryInfo& other) const override;
};

class AllianceHelpChat : public AllianceHelpEntry {
public:
    // The expiry of a withdrawn request: over from now on.
    static constexpr std::int64_t kWithdrawn = std::numeric_limits<std::int64_t>::min();

    std::int64_t timeExpire = 0; // Unix seconds
    int progressCurrent = 1;
    int progressMax = 1;
    // No record names the character; it stays empty.
    std::string WrestlerName;
    // The local player has helped with it.
    bool SelfClicked = false;
    std::string lastHelperId;

    static std::optional<AllianceHelpChat> From(const Engine::Json::Object& record);
    bool Equals(const ChatEntryInfo& other) const override;

    // All against the server clock's Unix second `now`.
    bool IsExpired(std::int64_t now) const { return now >= timeExpire; }
    bool IsComplete() const { return progressCurrent >= progressMax; }
    bool IsActive(std::int64_t now) const { return !SelfClicked && !IsExpired(now) && !IsComplete(); }
    bool CanClick(std::int64_t now) const { return !isUser && IsActive(now); }
    // "Complete", "Expired" or "Expires in " and the time left in its largest whole unit.
    std::string GetExpireTime(std::int64_t now) const;
    // The same at the server clock now.
    bool IsExpired() const;
    bool IsActive() const;
    bool CanClick() const;
    std::string GetExpireTime() const;
};

class AllianceHelpUpdate : public AllianceHelpEntry {
public:
    int progressCurrent = 1;
    int progressMax = 1;
    std::string helperPlayerId;
    static std::optional<AllianceHelpUpdate> From(const Engine::Json::Object& record);
    bool Equals(const ChatEntryInfo& other) const override;
};

class AllianceHelpRemove : public AllianceHelpEntry {
public:
    static std::optional<AllianceHelpRemove> From(const Engine::Json::Object& record);
};

// The server clock's Unix second now.
std::int64_t HelpClockNow();
