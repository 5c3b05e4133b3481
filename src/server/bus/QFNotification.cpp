/*
 * Turns the server's raw JSON notices into typed notification objects and sorts a fetched reply
 * into what to keep and what to acknowledge. SortNotifications hands each object entry to
 * CreateNotification, which picks a factory by the notice's name. The Parse methods are layered: a
 * derived one runs its base first, then reads its own keys through the strict readers below. A key
 * of the wrong kind fails the parse, while an absent one is mostly tolerated.
 */
#include "server/bus/QFNotification.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <functional>
#include <utility>

#include "engine/util/Json.h"
#include "engine/util/Log.h"

namespace {

using Engine::Json::Object;
using Engine::Json::Value;

// A text key: absent reads as "", another kind is unreadable.
bool ReadText(const Object& o, const char* key, std::string& out) {
    const Value* v = o.if_contains(key);
    if (!v) {
        out.clear();
        return true;
    }
    if (!v->is_string()) {
        return false;
    }
    // Reached only for a string; on a wrong kind the caller's old text stays in place.
    out = std::string(v->as_string());
    return true;
}

// A 32-bit integer key: absent reads as 0, a number out of range or of another kind is unreadable.
bool ReadInt(const Object& o, const char* key, int& out) {
    const Value* v = o.if_contains(key);
    // Cleared before the lookup, so a refused value leaves 0 behind and not a stale number.
    out = 0;
    if (!v) {
        return true;
    }
    long long n = 0;
    if (v->is_int64()) {
        n = v->as_int64();
    } else if (v->is_uint64()) {
        // Checked while still unsigned, because a value above the signed 64-bit range would turn
        // negative in the cast and could slip past the range test below. 3000000000 is refused
        // here.
        if (v->as_uint64() > static_cast<unsigned long long>(INT_MAX)) {
            return false;
        }
        n = static_cast<long long>(v->as_uint64());
    } else {
        return false;
    }
    if (n < INT_MIN || n > INT_MAX) {
        return false;
    }
    out = static_cast<int>(n);
    return true;
}

// Reads a non-negative 64-bit key. Unlike ReadText and ReadInt, an absent key succeeds and leaves
// out as it was, so the caller's initial value serves as the default. A negative number such as
// -1, or a fraction, is refused.
bool ReadU64(const Object& o, const char* key, std::uint64_t& out) {
    const Value* v = o.if_contains(key);
    if (!v) {
        return true;
    }
    if (v->is_uint64()) {
        out = v->as_uint64();
        return true;
    }
    if (v->is_int64() && v->as_int64() >= 0) {
        out = static_cast<std::uint64_t>(v->as_int64());
        return true;
    }
    return false;
}

// Pairs the server's notice names with their types and is searched in both directions. Matching is
// exact, including case. A new type needs a row here and another in the factory table of
// CreateNotification; with only one of them its notices are dropped as unrecognized.
constexpr std::pair<const char*, QFNotification::NotifyType> kNames[] = {
    {"NewTournament", QFNotification::NotifyType::NewTournament},
    {"LeaderboardReward", QFNotification::NotifyType::LeaderboardReward},
    {"MilestoneReward", QFNotification::NotifyType::MilestoneReward},
    {"RBELeaderboardReward", QFNotification::NotifyType::RBELeaderboardReward},
    {"RBEMilestoneReward", QFNotification::NotifyType::RBEMilestoneReward},
    {"LeagueChange", QFNotification::NotifyType::LeagueChange},
    {"GeneralReward", QFNotification::NotifyType::GeneralReward},
    {"CsAdminReward", QFNotification::NotifyType::CsAdminReward},
    {"FactionGift", QFNotification::NotifyType::FactionGift},
    {"FactionFeudReward", QFNotification::NotifyType::FactionFeudReward},
};

using Factory = std::function<std::shared_ptr<QFNotification>(const Object&)>;

// Wraps Create<T> in one common signature, so that factories for different notice classes fit in a
// single table.
template <class T> Factory Make() {
    return [](const Object& raw) -> std::shared_ptr<QFNotification> { return QFNotification::Create<T>(raw); };
}

} // namespace

// Linear search for the exact name; an unknown name gives nullopt, which callers treat as a notice
// they can't read.
std::optional<QFNotification::NotifyType> QFNotification::TypeOfName(std::string_view name) {
    for (const auto& [text, type] : kNames) {
        if (name == text) {
            return type;
        }
    }
    return std::nullopt;
}

// The reverse lookup; a type without a row gives an empty string, never null.
const char* QFNotification::NameOf(NotifyType type) {
    for (const auto& [text, t] : kNames) {
        if (t == type) {
            return text;
        }
    }
    return "";
}

// The common first step of the derived parsers. It fails on an unknown name, but an absent id or
// ts still passes. Fields are written as they are read, so a false result can leave the object
// partly filled.
bool QFNotification::Parse(const Object& dataRaw) {
    std::string name;
    if (!ReadText(dataRaw, "notify_id", name)) {
        return false;
    }
    const auto type = TypeOfName(name);
    if (!type) {
        return false;
    }
    notifyType = *type;
    return ReadText(dataRaw, "id", id) && ReadU64(dataRaw, "ts", ts);
}

// Reads the text strictly from left to right, checks the calendar ranges, then counts seconds from
// the Unix epoch. No time zone is applied, so the text is taken as UTC.
std::optional<long long> QFAnnouncementNewTournament::StringToDateTime(std::string_view text) {
    // "yyyy-MM-dd H:mm:ss": every field has its exact width but the hour, which takes one digit or
    // two; anything else (a one-digit month, a sign, a trailing character) is no date.
    std::size_t at = 0;
    // Takes at most `most` digits and leaves `at` on the first character not taken. For the hour,
    // "9:" yields 9 and stops at the colon, while "123:" yields 12 and then fails on the expected
    // colon. With at most four digits, out can't overflow.
    auto digits = [&](std::size_t least, std::size_t most, int& out) {
        std::size_t n = 0;
        out = 0;
        while (n < most && at < text.size() && text[at] >= '0' && text[at] <= '9') {
            out = out * 10 + (text[at] - '0');
            ++at;
            ++n;
        }
        return n >= least;
    };
    auto literal = [&](char c) {
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // The short-circuit order is the parse order, since each call moves `at` forward. The final
    // test against the size rejects trailing text.
    if (!digits(4, 4, y) || !literal('-') || !digits(2, 2, mo) || !literal('-') || !digits(2, 2, d) ||
        !literal(' ') || !digits(1, 2, h) || !literal(':') || !digits(2, 2, mi) || !literal(':') ||
        !digits(2, 2, s) || at != text.size()) {
        return std::nullopt;
    }
    static constexpr int kDaysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The month range must be tested before the day, because mo - 1 indexes kDaysIn. February 29
    // passes for year 2000 but not for 1900, which divides by 100 and not by 400.
    if (y < 1 || mo < 1 || mo > 12 || h > 23 || mi > 59 || s > 59 || d < 1 ||
        d > kDaysIn[mo - 1] + (mo == 2 && leap ? 1 : 0)) {
        return std::nullopt;
    }
    // Days from the civil date (proleptic Gregorian), zone-independent.
    const int yy = y - (mo <= 2 ? 1 : 0);
    const int era = (yy >= 0 ? yy : yy - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(yy - era * 400);
    // Day of the March-based year, from 0. March 1 gives 0; February 29 gives (153 * 11 + 2) / 5 +
    // 28 = 337 + 28 = 365, the last possible day.
    const unsigned doy = static_cast<unsigned>((153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1);
    // Day within the 400-year era: one leap day is added every fourth year and taken back every
    // hundredth. An era holds 400 * 365 + 97 = 146097 days.
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long long days = static_cast<long long>(era) * 146097 + static_cast<long long>(doe) - 719468;
    return days * 86400 + h * 3600 + mi * 60 + s;
}

// Reads the tournament announcement on top of the common fields. An absent new_season means false,
// but a number or text in its place fails the whole notice.
bool QFAnnouncementNewTournament::Parse(const Object& dataRaw) {
    if (!QFNotification::Parse(dataRaw)) {
        return false;
    }
    std::string startText, endText;
    if (!ReadText(dataRaw, "tourney", tournamentId) || !ReadText(dataRaw, "season", seasonId) ||
        !ReadText(dataRaw, "quest", questId) || !ReadText(dataRaw, "start", startText) ||
        !ReadText(dataRaw, "end", endText)) {
        return false;
    }
    const Value* fresh = dataRaw.if_contains("new_season");
    if (fresh && !fresh->is_bool()) {
        return false;
    }
    isNewSeason = fresh && fresh->as_bool();
    start = StringToDateTime(startText);
    end = StringToDateTime(endText);
    // An absent or empty time is allowed and stays nullopt; text that is present but isn't a valid
    // date rejects the notice.
    return (startText.empty() || start) && (endText.empty() || end);
}

// Reads the reward list shared by the reward notices. requireRewards_ decides only whether the key
// may be absent; an empty array passes either way.
bool QFNotificationGeneralReward::Parse(const Object& dataRaw) {
    if (!QFNotification::Parse(dataRaw)) {
        return false;
    }
    // Cleared first so that parsing into the same object again doesn't append to the earlier list.
    rewards.clear();
    const Value* list = dataRaw.if_contains("rewards");
    if (!list) {
        return !requireRewards_;
    }
    if (!list->is_array()) {
        return false;
    }
    for (const Value& entry : list->as_array()) {
        // A string entry is stored without quotes; an entry of another kind is kept as its JSON
        // text, so no entry is lost.
        rewards.push_back(entry.is_string() ? std::string(entry.as_string()) : Engine::Json::Write(entry));
    }
    return true;
}

// The base parse runs first and the chain stops at the first failure. An absent rank reads as 0,
// so 0 can mean that the server sent none.
bool QFNotificationLeaderboardReward::Parse(const Object& dataRaw) {
    return QFNotificationGeneralReward::Parse(dataRaw) && ReadText(dataRaw, "tourney", tournamentId) &&
           ReadText(dataRaw, "league", leagueId) && ReadInt(dataRaw, "rank", myRank);
}

bool QFNotificationMilestoneReward::Parse(const Object& dataRaw) {
    return QFNotificationGeneralReward::Parse(dataRaw) && ReadText(dataRaw, "tourney", tournamentId) &&
           ReadInt(dataRaw, "fame_req", fameRequired);
}

bool QFNotificationRBELeaderboardReward::Parse(const Object& dataRaw) {
    return QFNotificationGeneralReward::Parse(dataRaw) && ReadText(dataRaw, "event_id", eventId) &&
           ReadInt(dataRaw, "rank", myRank);
}

bool QFNotificationRBEMilestoneReward::Parse(const Object& dataRaw) {
    return QFNotificationGeneralReward::Parse(dataRaw) && ReadText(dataRaw, "event_id", eventId) &&
           ReadInt(dataRaw, "points_req", pointsRequired);
}

// promoted arrives as an integer, not a JSON boolean: absent or 0 means not promoted, any other
// value in range means promoted, and true or false fails the parse.
bool QFNotificationLeagueChange::Parse(const Object& dataRaw) {
    int promoted = 0;
    if (!QFNotification::Parse(dataRaw) || !ReadText(dataRaw, "tourney", tournamentId) ||
        !ReadText(dataRaw, "prev_league", prevLeagueId) || !ReadText(dataRaw, "league", leagueId) ||
        !ReadInt(dataRaw, "promoted", promoted)) {
        return false;
    }
    isPromoted = promoted != 0;
    return true;
}

// Picks the concrete class by notify_id before any object exists. It returns null for a missing,
// non-text or unknown name, so callers must test the result.
std::shared_ptr<QFNotification> QFNotification::CreateNotification(const Object& dataRaw) {
    // Built once, on the first call, and reused afterwards.
    static const std::pair<NotifyType, Factory> table[] = {
        {NotifyType::NewTournament, Make<QFAnnouncementNewTournament>()},
        {NotifyType::LeaderboardReward, Make<QFNotificationLeaderboardReward>()},
        {NotifyType::MilestoneReward, Make<QFNotificationMilestoneReward>()},
        {NotifyType::RBELeaderboardReward, Make<QFNotificationRBELeaderboardReward>()},
        {NotifyType::RBEMilestoneReward, Make<QFNotificationRBEMilestoneReward>()},
        {NotifyType::LeagueChange, Make<QFNotificationLeagueChange>()},
        {NotifyType::GeneralReward, Make<QFNotificationGeneralReward>()},
        {NotifyType::CsAdminReward, Make<QFNotificationCsAdminReward>()},
        {NotifyType::FactionGift, Make<QFNotificationFactionGift>()},
        {NotifyType::FactionFeudReward, Make<QFNotificationFactionFeudReward>()},
    };
    const Value* name = dataRaw.if_contains("notify_id");
    if (!name || !name->is_string()) {
        return nullptr;
    }
    const auto type = TypeOfName(name->as_string());
    if (!type) {
        return nullptr;
    }
    for (const auto& [t, make] : table) {
        if (t == *type) {
            return make(dataRaw);
        }
    }
    return nullptr;
}

// Either list may be null, which counts as empty. User notices are taken before broadcasts, and
// the stable sort below keeps that order between equal times.
NotificationBatch SortNotifications(const Engine::Json::Array* userNotifies, const Engine::Json::Array* broadcasts) {
    NotificationBatch batch;
    for (const Engine::Json::Array* list : {userNotifies, broadcasts}) {
        if (!list) {
            continue;
        }
        for (const Value& raw : *list) {
            // An entry that isn't an object takes the same path as a malformed one: it is logged
            // and skipped, and the rest of the list is still read.
            std::shared_ptr<QFNotification> made = raw.is_object() ? QFNotification::CreateNotification(raw.as_object())
                                                                   : nullptr;
            if (!made) {
                Engine::Debug::LogWarning("Unrecognized/Malformed user notification. Ignoring: " +
                                          Engine::Json::Write(raw));
                continue;
            }
            // Every reward notice (boards, milestones, gifts, feuds) reaches the player as mail,
            // whose custom data rebuilds the same notice, so keeping it here too would show it
            // twice; only the other kinds wait in the pending list.
            if (!made->IsReward()) {
                batch.kept.push_back(made);
            }
            // Tested apart from the keep decision above, so a reward that isn't kept still gets
            // its id into the batch. ProcessGetNotifications queues these ids for acknowledgement.
            if (made->notifyCategory() == QFNotification::QFNotifyCategory::UserNotificationAutoAck) {
                batch.autoAckIds.push_back(made->id);
            }
        }
    }
    // Only the newest league change is kept, and it goes last before the sort.
    std::shared_ptr<QFNotification> league;
    // league is captured by reference because the algorithm may copy its predicate, and it shares
    // ownership, so the chosen notice outlives its removal from the list.
    std::erase_if(batch.kept, [&league](const std::shared_ptr<QFNotification>& n) {
        if (n->notifyType != QFNotification::NotifyType::LeagueChange) {
            return false;
        }
        // The strict comparison keeps the earlier entry on a tie: with times 5, 9 and 9, the first
        // 9 stays.
        if (!league || n->ts > league->ts) {
            league = n;
        }
        return true;
    });
    if (league) {
        // Added after the others, so the stable sort places it behind notices with the same time.
        batch.kept.push_back(league);
    }
    // The full 64-bit times, compared as they are: a difference cut to 32 bits would order
    // times further apart than about 68 years (or any millisecond times) wrongly.
    std::stable_sort(batch.kept.begin(), batch.kept.end(),
                     [](const auto& a, const auto& b) { return a->ts < b->ts; });
    return batch;
}
