/*
 * Turns a leaderboard reply into a list of ranked entries and finds a user in it. The constructor
 * reads the rows in the order sent and numbers them from 1; in debug mode it then pads the board
 * with made-up rows, gives out random scores, sorts and numbers again. Malformed values become
 * defaults instead of raising errors.
 */
#include "events/rbe/RBELeaderboard.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/util/Json.h"

namespace {

// Any scalar as its text, as the progress records read theirs: a numeric user id must still
// match the player's own when the board looks the player up.
std::string Text(const Engine::Json::Object& o, std::string_view key) {
    const auto* v = o.if_contains(key);
    return v ? Engine::Json::ToText(*v) : std::string();
}

// A number cut to a whole number, or a text of one; 0 otherwise.
int Whole(const Engine::Json::Object& o, std::string_view key) {
    // Examples: 12.9 gives 12, -12.9 gives -12 and "12" gives 12, while "12abc" gives 0 because
    // the whole text must parse. A boolean, null, list or record matches no branch and also ends
    // as 0.
    const auto* v = o.if_contains(key);
    double d = 0;
    if (!v) {
        return 0;
    }
    if (v->is_int64()) {
        d = double(v->as_int64());
    } else if (v->is_uint64()) {
        d = double(v->as_uint64());
    } else if (v->is_double()) {
        d = v->as_double();
    } else if (v->is_string()) {
        const std::string_view text = v->get_string();
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
        if (ec != std::errc() || end != text.data() + text.size()) {
            return 0;
        }
    }
    // A text such as "inf" or "nan" parses without error, but has no whole number to convert to.
    if (!std::isfinite(d)) {
        return 0;
    }
    d = std::trunc(d);
    // Clamped before the cast, since converting a double outside the range of int is undefined.
    // 3000000000 becomes 2147483647.
    return int(
        std::clamp(d, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

} // namespace

RBELeaderboard::RBELeaderboard(const Engine::Json::Object& data, bool useDebugLeaderboard,
                               std::mt19937* random) {
    EventID = Text(data, "eventID");
    if (const auto* lb = data.if_contains("lb"); lb && lb->is_array()) {
        for (const Engine::Json::Value& row : lb->as_array()) {
            RBEEntry entry;
            // The rank is the row's place on the board, whatever the server wrote.
            entry.Rank = int(LeaderboardEntries.size()) + 1;
            // A row that is no record still takes its place with default fields, so the ranks of
            // the rows after it do not shift.
            if (row.is_object()) {
                const Engine::Json::Object& o = row.as_object();
                entry.UserName = Text(o, "name");
                entry.UserId = Text(o, "user_id");
                entry.Score = Whole(o, "score");
                entry.AllianceID = Text(o, "alliance_id");
                entry.AllianceName = Text(o, "alliance_name");
                entry.AllianceSymbol = Text(o, "alliance_symbol");
                entry.AllianceMembers = Whole(o, "members");
                entry.AllianceLevel = Whole(o, "level");
                entry.AllianceMaxCount = Whole(o, "max_count");
            }
            LeaderboardEntries.push_back(std::move(entry));
        }
    }
    if (useDebugLeaderboard) {
        // A caller's generator makes the debug board repeatable from a known seed; otherwise each
        // board gets a freshly seeded one.
        if (random) {
            PadWithDebugRows(*random);
        } else {
            std::mt19937 own{std::random_device{}()};
            PadWithDebugRows(own);
        }
    }
}

void RBELeaderboard::PadWithDebugRows(std::mt19937& random) {
    // Both ends of the distribution are inclusive, so max itself is never drawn as a length.
    std::uniform_int_distribution<int> length(min, max - 1);
    std::uniform_int_distribution<std::size_t> glyph(0, glyphs.size() - 1);
    while (int(LeaderboardEntries.size()) < DebugRows) {
        RBEEntry entry;
        for (int i = length(random); i > 0; --i) {
            entry.UserName += glyphs[glyph(random)];
        }
        entry.Rank = int(LeaderboardEntries.size()) + 1;
        entry.Score = 1;
        LeaderboardEntries.push_back(std::move(entry));
    }
    std::uniform_int_distribution<int> score(0, 99);
    // The first DebugRows entries get new scores, real rows included. The loop above guarantees
    // that many exist; rows beyond them keep their scores.
    for (int i = 0; i < DebugRows; ++i) {
        LeaderboardEntries[std::size_t(i)].Score = score(random);
    }
    std::stable_sort(LeaderboardEntries.begin(), LeaderboardEntries.end(),
                     [](const RBEEntry& a, const RBEEntry& b) { return a.Score > b.Score; });
    // Sorting has moved the rows, so ranks are given anew. Scores 10, 70, 70 become 70, 70, 10
    // with ranks 1, 2, 3: ties keep their earlier order and do not share a rank.
    for (std::size_t i = 0; i < LeaderboardEntries.size(); ++i) {
        LeaderboardEntries[i].Rank = int(i) + 1;
    }
}

const RBEEntry* RBELeaderboard::FindUser(const std::string& userId) const {
    // Debug rows and rows without a user id have an empty UserId, so an empty search would
    // otherwise match one of them. The pointer returned refers into LeaderboardEntries and is
    // valid only while those entries stay unchanged.
    if (userId.empty()) {
        return nullptr;
    }
    for (const RBEEntry& entry : LeaderboardEntries) {
        if (entry.UserId == userId) {
            return &entry;
        }
    }
    return nullptr;
}
