/*
 * Turns JSON help records of the alliance chat into typed entries, compares entries, and words the
 * time a request has left. The From functions go through Read, which has ReadHelp check and fill
 * the shared fields and then stamps the entry's type; a record that fails gives an empty optional.
 * The request and update kinds add their own fields afterwards. Equality is layered the same way:
 * the derived Equals first asks the base one, then compares its own fields. Times are in epoch
 * seconds unless a name says milliseconds.
 */
#include "social/AllianceHelpEntries.h"

#include <cstdlib>
#include <string>

#include "core/RJUtilsClock.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

namespace {

std::string TextAt(const Engine::Json::Object& o, const char* key) {
    // A missing key and an explicit null both give an empty text, so callers have one case to
    // test. Values that are not strings are converted, which lets an id sent as a number pass.
    const auto* v = o.if_contains(key);
    if (!v || v->is_null()) {
        return {};
    }
    return v->is_string() ? std::string(v->as_string()) : Engine::Json::ToText(*v);
}

int Progress(const Engine::Json::Object& o, const char* key) {
    // An absent count reads as 1, so a record with neither count stands at 1 of 1. A key that is
    // present goes to ReadLong whatever its value.
    return o.contains(key) ? int(ChatEntryInfo::ReadLong(o.if_contains(key))) : 1;
}

// A number, or a text that is one whole.
bool IsNumber(const Engine::Json::Value* v) {
    if (!v) {
        return false;
    }
    if (v->is_int64() || v->is_uint64() || v->is_double()) {
        return true;
    }
    if (!v->is_string() || v->as_string().empty()) {
        return false;
    }
    const std::string text(v->as_string());
    char* end = nullptr;
    // strtoll stops at the first character it cannot use, so the text passes only if that is the
    // terminator: "120" passes, "12a" and "1.5" do not. The named copy must outlive the check,
    // because end points into it.
    std::strtoll(text.c_str(), &end, 10);
    return end && *end == '\0';
}

template <class Entry>
std::optional<Entry> Read(const Engine::Json::Object& o, ChatEntryInfo::EType type) {
    Entry entry;
    // ReadHelp leaves Type alone, so it is set below, once the record is accepted.
    if (!entry.ReadHelp(o)) {
        return std::nullopt;
    }
    entry.Type = type;
    return entry;
}

} // namespace

std::int64_t HelpClockNow() {
    return OrvCore::RJClockUtils::EpochTime(OrvCore::RJClockUtils::ServerTimeUtc());
}

bool AllianceHelpEntry::ReadHelp(const Engine::Json::Object& o) {
    const std::string id = TextAt(o, "wrestlerId");
    // Checked before a field is written, so a refused record leaves the entry as it was. The log
    // gets at most 200 characters of it.
    if (id.empty() || !IsNumber(o.if_contains("timeSubmission"))) {
        Engine::Debug::LogWarning("help record without a character or a submission time dropped: " +
                                  Engine::Json::Write(Engine::Json::Value(o)).substr(0, 200));
        return false;
    }
    timeToken = ReadLong(o.if_contains("timetoken"));
    UDID = TextAt(o, "UserId");
    // The empty test keeps a record without a sender from counting as the player's own when the
    // local id is empty too.
    isUser = !UDID.empty() && UDID == LocalPlayerId();
    UserName = TextAt(o, "playerName");
    wrestlerId = id;
    timeSubmission = ReadLong(o.if_contains("timeSubmission"));
    // Seconds to milliseconds: 1700000000 becomes 1700000000000. The conversion on the next line
    // needs the milliseconds.
    TimestampSubmissionMS = timeSubmission * 1000;
    TimeOfSubmission = OrvCore::RJClockUtils::EpochTimeMillisToUTC(TimestampSubmissionMS);
    return true;
}

bool AllianceHelpEntry::Equals(const ChatEntryInfo& other) const {
    const auto* help = dynamic_cast<const AllianceHelpEntry*>(&other);
    // The cast alone accepts any help entry, as the kinds share this base; comparing Type keeps a
    // request from equalling an update about the same character.
    return help && Type == other.Type && SameEntry(other) && wrestlerId == help->wrestlerId;
}

std::optional<AllianceHelpChat> AllianceHelpChat::From(const Engine::Json::Object& o) {
    auto entry = Read<AllianceHelpChat>(o, EType::AllianceHelp);
    if (entry) {
        entry->timeExpire = ReadLong(o.if_contains("timeExpire"));
        entry->progressCurrent = Progress(o, "progressCurrent");
        entry->progressMax = Progress(o, "progressMax");
    }
    return entry;
}

bool AllianceHelpChat::Equals(const ChatEntryInfo& other) const {
    const auto* help = dynamic_cast<const AllianceHelpChat*>(&other);
    // The qualified name calls the base version directly; an unqualified call would come back to
    // this function.
    return help && AllianceHelpEntry::Equals(other) && progressMax == help->progressMax &&
           progressCurrent == help->progressCurrent && timeExpire == help->timeExpire;
}

std::string AllianceHelpChat::GetExpireTime(std::int64_t now) const {
    // Tested before expiry, so a completed request stays "Complete" after its time has run out.
    if (IsComplete()) {
        return "Complete";
    }
    if (IsExpired(now)) {
        return "Expired";
    }
    const std::int64_t left = timeExpire - now;
    // Each figure is the whole time left in that unit, rounded down, not a remainder, so the
    // largest unit must be tested first. With 100000 seconds left, days is 1 and hours is 27, and
    // the text is "Expires in 1 Day".
    const std::int64_t days = left / 86400, hours = left / 3600, minutes = left / 60;
    if (days >= 2) {
        return "Expires in " + std::to_string(days) + " Days";
    }
    if (days == 1) {
        return "Expires in 1 Day";
    }
    if (hours >= 1) {
        return "Expires in " + std::to_string(hours) + " Hrs";
    }
    if (minutes >= 1) {
        return "Expires in " + std::to_string(minutes) + " Min";
    }
    // Under a minute is left here, or a negative time, which fails all the tests above.
    return left < 0 ? "Expired" : "Expires in " + std::to_string(left) + " Sec";
}

bool AllianceHelpChat::IsExpired() const {
    // The versions without an argument read the clock at each call. Pass one now to the others
    // when several answers must agree on the same moment.
    return IsExpired(HelpClockNow());
}
bool AllianceHelpChat::IsActive() const {
    return IsActive(HelpClockNow());
}
bool AllianceHelpChat::CanClick() const {
    return CanClick(HelpClockNow());
}
std::string AllianceHelpChat::GetExpireTime() const {
    return GetExpireTime(HelpClockNow());
}

std::optional<AllianceHelpUpdate> AllianceHelpUpdate::From(const Engine::Json::Object& o) {
    auto entry = Read<AllianceHelpUpdate>(o, EType::AllianceHelpUpdate);
    if (entry) {
        entry->progressCurrent = Progress(o, "progressCurrent");
        entry->progressMax = Progress(o, "progressMax");
        entry->helperPlayerId = TextAt(o, "helperPlayerId");
    }
    return entry;
}

bool AllianceHelpUpdate::Equals(const ChatEntryInfo& other) const {
    const auto* update = dynamic_cast<const AllianceHelpUpdate*>(&other);
    // The helper's id counts too, so updates with equal progress from two helpers stay distinct.
    return update && AllianceHelpEntry::Equals(other) && progressCurrent == update->progressCurrent &&
           progressMax == update->progressMax && helperPlayerId == update->helperPlayerId;
}

std::optional<AllianceHelpRemove> AllianceHelpRemove::From(const Engine::Json::Object& o) {
    // A removal carries only the shared fields, yet it is still dropped without a character or a
    // submission time.
    return Read<AllianceHelpRemove>(o, EType::AllianceHelpRemove);
}
