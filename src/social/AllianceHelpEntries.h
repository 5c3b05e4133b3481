// The faction room's help entries: a member's request for help healing a character, the progress
// other members' help makes on it, and its removal once it is done or expired. A request is known
// by its player, character and submission second.
#pragma once
#include <cstdint>
#include <string>

#include "engine/util/JsonFwd.h"
#include "social/ChatEntryInfo.h"

class AllianceHelpEntry : public ChatEntryInfo {
public:
    std::string wrestlerId;
    std::int64_t timeSubmission = 0; // Unix seconds
    // Reads "timetoken", "UserId", "playerName", "timeSubmission" and "wrestlerId".
    void ReadHelp(const Engine::Json::Object& record);
    bool SameRequest(const AllianceHelpEntry& other) const {
        return UDID == other.UDID && wrestlerId == other.wrestlerId && timeSubmission == other.timeSubmission;
    }
    bool Equals(const ChatEntryInfo& other) const override;
};

class AllianceHelpChat : public AllianceHelpEntry {
public:
    std::int64_t timeExpire = 0; // Unix seconds
    int progressCurrent = 1;
    int progressMax = 1;
    std::string lastHelperId;
    static AllianceHelpChat From(const Engine::Json::Object& record);
};

class AllianceHelpUpdate : public AllianceHelpEntry {
public:
    int progressCurrent = 1;
    int progressMax = 1;
    std::string helperPlayerId;
    static AllianceHelpUpdate From(const Engine::Json::Object& record);
};

class AllianceHelpRemove : public AllianceHelpEntry {
public:
    static AllianceHelpRemove From(const Engine::Json::Object& record);
};
