#include "social/AllianceHelpEntries.h"

#include <string>

#include "core/RJUtilsClock.h"
#include "engine/util/Json.h"

namespace {

std::string TextAt(const Engine::Json::Object& o, const char* key) {
    const auto* v = o.if_contains(key);
    if (!v || v->is_null()) {
        return {};
    }
    return v->is_string() ? std::string(v->as_string()) : Engine::Json::ToText(*v);
}

int Progress(const Engine::Json::Object& o, const char* key) {
    return o.contains(key) ? int(ChatEntryInfo::ReadLong(o.if_contains(key))) : 1;
}

} // namespace

void AllianceHelpEntry::ReadHelp(const Engine::Json::Object& o) {
    timeToken = ReadLong(o.if_contains("timetoken"));
    UDID = TextAt(o, "UserId");
    isUser = !UDID.empty() && UDID == LocalPlayerId();
    UserName = TextAt(o, "playerName");
    wrestlerId = TextAt(o, "wrestlerId");
    timeSubmission = ReadLong(o.if_contains("timeSubmission"));
    TimestampSubmissionMS = timeSubmission * 1000;
    TimeOfSubmission = OrvCore::RJClockUtils::EpochTimeMillisToUTC(TimestampSubmissionMS);
}

bool AllianceHelpEntry::Equals(const ChatEntryInfo& other) const {
    const auto* help = dynamic_cast<const AllianceHelpEntry*>(&other);
    return help && Type == other.Type && SameRequest(*help) && timeToken == other.timeToken;
}

AllianceHelpChat AllianceHelpChat::From(const Engine::Json::Object& o) {
    AllianceHelpChat entry;
    entry.ReadHelp(o);
    entry.Type = EType::AllianceHelp;
    entry.timeExpire = ReadLong(o.if_contains("timeExpire"));
    entry.progressCurrent = Progress(o, "progressCurrent");
    entry.progressMax = Progress(o, "progressMax");
    return entry;
}

AllianceHelpUpdate AllianceHelpUpdate::From(const Engine::Json::Object& o) {
    AllianceHelpUpdate entry;
    entry.ReadHelp(o);
    entry.Type = EType::AllianceHelpUpdate;
    entry.progressCurrent = Progress(o, "progressCurrent");
    entry.progressMax = Progress(o, "progressMax");
    entry.helperPlayerId = TextAt(o, "helperPlayerId");
    return entry;
}

AllianceHelpRemove AllianceHelpRemove::From(const Engine::Json::Object& o) {
    AllianceHelpRemove entry;
    entry.ReadHelp(o);
    entry.Type = EType::AllianceHelpRemove;
    return entry;
}
