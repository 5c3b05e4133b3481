// The readers of the PVP tables, the tournament record and the schedule's zone.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/tables/QuestDataManager.h"
#include "core/RJUtils.h"
#include "core/ReaderErrors.h"
#include "core/ScenicUtils.h"
#include "core/data/DataTables.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/Format.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "engine/util/TimeZone.h"
#include "events/pvp/PVPConfigDataManager.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/PVPLeaderboardRankRewardsDataManager.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPMilestoneRewardDataManager.h"
#include "events/pvp/PVPScheduleDataManager.h"
#include "events/pvp/PVPScheduleZone.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "events/rbe/RBEBoardEntry.h"

namespace {

using Engine::Json::Object;
using Engine::Json::Value;

// A cell as text: numbers and flags as their text, missing or null as empty.
std::string Cell(const Object& row, std::string_view key) {
    // Missing and null cells both come back as empty text, so callers that need to tell an absent
    // cell from an empty one must test the record with contains themselves.
    const Value* v = row.if_contains(key);
    if (!v || v->is_null()) {
        return {};
    }
    return v->is_string() ? std::string(v->as_string()) : Engine::Json::ToText(*v);
}

// A whole-number cell; fallback when missing, empty or not a number.
int CellInt(const Object& row, std::string_view key, int fallback) {
    const Value* v = row.if_contains(key);
    if (!v || v->is_null()) {
        return fallback;
    }
    // Whole JSON numbers are taken as they are; fractional ones go through floor(x + 0.5), so 2.5
    // becomes 3 and -2.5 becomes -2. A flag is neither number nor text and gives the fallback.
    if (v->is_int64()) {
        return int(v->as_int64());
    }
    if (v->is_double()) {
        return int(std::floor(v->as_double() + 0.5));
    }
    if (!v->is_string()) {
        return fallback;
    }
    const std::string text(v->as_string());
    int n = fallback;
    if (Engine::TryParseInt(std::string_view(text), n)) {
        return n;
    }
    // A decimal text ("2.5") rounds half up, as a number cell does.
    char* end = nullptr;
    const double d = std::strtod(text.c_str(), &end);
    // The end pointer must reach the end of the text, so "12abc" gives the fallback rather than
    // 12. The empty check is needed because strtod then stops at the start, which is also the end.
    // isfinite keeps "inf" and "nan" out of the cast to int.
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(d) ? int(std::floor(d + 0.5))
                                                                                  : fallback;
}

// One reward cell is one reward ("HardCurrency:5"), commas and all: none for an empty cell or an
// item the game cannot grant.
void AddReward(std::vector<std::shared_ptr<RewardEntry>>& into, const std::string& cell) {
    if (cell.empty()) {
        return;
    }
    if (auto reward = RBEBoardEntry::ParseReward(cell)) {
        into.push_back(std::move(reward));
    }
}

// Splits one cell into its items, in the order Parse yields them, handing the parent record to the
// parser. Unlike AddReward, which makes one reward of a whole cell, a cell here may hold several.
std::vector<ItemDataStrings> Items(const OrvCore::LoadableDataCore* parent, const std::string& text) {
    std::vector<ItemDataStrings> items;
    for (ItemDataStrings item : ItemDataStrings::Parse(parent, text)) {
        items.push_back(std::move(item));
    }
    return items;
}

// Reads a cell that a transition cannot do without: missing, null and empty all throw, where Cell
// alone would return empty text.
std::string TransitionText(const Object& o, const char* key) {
    const std::string text = Cell(o, key);
    if (text.empty()) {
        throw OrvCore::KeyNotFoundException(std::string("transition without ") + key);
    }
    return text;
}

// Reads one switch between standard and daylight time. A fixed rule names a day of the month; a
// floating rule names a week and a weekday, such as the second Sunday of month 3. Only the fields
// of the chosen form are read from the record.
Engine::TransitionTime ReadTransitionTime(const Object& o) {
    Engine::TransitionTime t;
    t.isFixedDateRule = CellInt(o, "IsFixedDateRule", 0) != 0;
    t.timeOfDay = OrvCore::RJUtils::ParseDateTime(TransitionText(o, "TimeOfDay"), Engine::DateTime());
    t.month = CellInt(o, "Month", 1);
    if (t.isFixedDateRule) {
        t.day = CellInt(o, "Day", 1);
    } else {
        t.week = CellInt(o, "Week", 1);
        // The index in this array is cast straight to Engine::DayOfWeek, so the order must match
        // that enumeration, with Sunday as 0.
        static constexpr const char* kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                "Thursday", "Friday", "Saturday"};
        const std::string name = Cell(o, "DayOfWeek");
        const auto day = std::find_if(std::begin(kDays), std::end(kDays),
                                      [&](const char* d) { return Engine::EqualsIgnoreCase(d, name); });
        // A floating rule without DayOfWeek ends here too, since an empty name matches no day. The
        // exception passes through FromRulesText to Custom, which then drops all the rules, not
        // just this one.
        if (day == std::end(kDays)) {
            throw OrvCore::FormatException("transition day \"" + name + "\" is no day of the week");
        }
        t.dayOfWeek = static_cast<Engine::DayOfWeek>(day - std::begin(kDays));
    }
    return t;
}

} // namespace

// ---- configuration ---------------------------------------------------------------------------------

void PVPConfigDataManager::ParseRows(const Engine::Json::Array& list) {
    if (list.empty()) {
        // No rows read nothing: every setting is zero, not its default.
        fameBonus = maxWinStreak = MoveTrayPos1 = MoveTrayPos2 = MoveTrayPos3 = 0;
        UseFormations = false;
        DefaultTrackPrefab.reset();
        return;
    }
    // Settings are gathered from the rows first and picked by name afterwards, so the order of
    // different keys in the table doesn't matter.
    std::vector<std::pair<std::string, Value>> values;
    for (const Value& element : list) {
        if (!element.is_object()) {
            throw OrvCore::InvalidCastException("a PVP setting that is no record");
        }
        const Object& row = element.as_object();
        // A row without Value stops the read, but a Value of null is accepted and counts as not
        // given: number settings then take their default.
        const Value* value = row.if_contains("Value");
        if (!value) {
            throw OrvCore::KeyNotFoundException("PVP setting " + Cell(row, "Key") + " has no Value");
        }
        const std::string key = Cell(row, "Key");
        // The first row with a given key wins; later duplicates are ignored, though they must
        // still have a Value.
        if (std::none_of(values.begin(), values.end(), [&](const auto& kv) { return kv.first == key; })) {
            values.emplace_back(key, *value);
        }
    }
    // Returns a pointer into values, or null when the key has no row. The pointers hold because
    // values doesn't grow after this point.
    const auto find = [&](std::string_view key) -> const Value* {
        for (const auto& [k, v] : values) {
            if (k == key) {
                return &v;
            }
        }
        return nullptr;
    };
    // Wraps the value in a one-cell record so that it goes through CellInt and follows the same
    // rounding and fallback rules as table cells. A max_win_streak of "7" gives 7; one of "many"
    // gives 5.
    const auto number = [&](std::string_view key, int fallback) {
        Object one;
        if (const Value* v = find(key)) {
            one["v"] = *v;
        }
        return CellInt(one, "v", fallback);
    };
    fameBonus = number("fame_bonus", 5);
    maxWinStreak = number("max_win_streak", 5);
    MoveTrayPos1 = number("MoveTrayPos1", 100);
    MoveTrayPos2 = number("MoveTrayPos2", 200);
    MoveTrayPos3 = number("MoveTrayPos3", 300);
    if (const Value* v = find("use_formations")) {
        // A JSON flag is used directly. Otherwise only the exact texts "true" and "1" switch
        // formations on, so the number 1 works through its text, while "True" or "yes" leave them
        // off.
        UseFormations = v->is_bool()
                            ? v->as_bool()
                            : (Cell(Object{{"v", *v}}, "v") == "true" || Cell(Object{{"v", *v}}, "v") == "1");
    } else {
        UseFormations = false;
    }
    // Null leaves the prefab unset, but an empty text is stored as an empty name, so a reader has
    // to handle both.
    if (const Value* v = find("default_track_prefab"); v && !v->is_null()) {
        DefaultTrackPrefab = Cell(Object{{"v", *v}}, "v");
    } else {
        DefaultTrackPrefab.reset();
    }
}

void PVPConfigDataManager::Unload() {
    OrvCore::DataManager<PVPConfigDataManager, OrvCore::DummyData>::Unload();
    fameBonus = 0;
    maxWinStreak = 0;
}

// ---- leagues ------------------------------------------------------------------------------------------

void PVPLeaderboardData::Populate(const Engine::Json::Object* row) {
    // A null row is read as a record without cells, so each field falls to its default instead of
    // failing.
    const Object& cells = OrvCore::DataTables::RowOrEmpty(row);
    SetID(Cell(cells, "ID"));
    LeagueName = Cell(cells, "LeagueName");
    RankPointRangeStart = CellInt(cells, "RankPointRangeStart", 0);
    RankPointRangeEnd = CellInt(cells, "RankPointRangeEnd", 0);
    DemotionThreshold = CellInt(cells, "DemotionThreshold", 0);
    PromotionThreshold = CellInt(cells, "PromotionThreshold", 0);
    // One IconTexture cell names both pictures, told apart by folder: "Gold" gives
    // "UI/PVPLeague/Gold" and "UI/PVPLeagueBG/Gold". An empty cell leaves just the folder path,
    // not an empty name.
    IconTexture = "UI/PVPLeague/" + Cell(cells, "IconTexture");
    GemTexture = "UI/PVPLeagueBG/" + Cell(cells, "IconTexture");
    const std::string color = Cell(cells, "IconColor");
    GemColor = OrvCore::ScenicUtils::ColorFromHex(color.empty() ? "1FCCDDFF" : color);
    // A league without a division gets -1, which keeps it distinct from a division numbered 0.
    Division = CellInt(cells, "Division", -1);
    BotMinTalent = CellInt(cells, "PVPBotMinTalent", 0);
    BotMaxTalent = CellInt(cells, "PVPBotMaxTalent", 0);
    OneTimeRewards = Items(this, Cell(cells, "PVPOneTimeReward"));
}

// An end below 1 marks a league with no upper limit: start 1200 with end 0 reads "1200+", while
// 1000 with 1199 reads "1000 - 1199".
std::string PVPLeaderboardData::RangeText() const {
    if (RankPointRangeEnd < 1) {
        return std::to_string(RankPointRangeStart) + "+";
    }
    return std::to_string(RankPointRangeStart) + " - " + std::to_string(RankPointRangeEnd);
}

// Stores just the ID. Passing null stores empty text, which LoadFromPlayerPrefs reads as no
// league, so this is also how a saved league is forgotten.
void PVPLeaderboardData::SaveToPlayerPrefs(const PVPLeaderboardData* data) {
    Engine::SettingsStore::SetString(kPrefsKey, data ? data->ID() : std::string());
}

// Looks the saved ID up again in the current table and so returns the table's own record. The
// result is null when nothing was saved or when the league manager doesn't exist yet.
PVPLeaderboardData* PVPLeaderboardData::LoadFromPlayerPrefs() {
    const std::string id = Engine::SettingsStore::GetString(kPrefsKey, "");
    return id.empty() ? nullptr : PVPLeaderboardDataManager::Find(id);
}

// Last means last in table order; no points or divisions are compared. Null when the table is
// empty.
PVPLeaderboardData* PVPLeaderboardDataManager::GetLastLeague() const {
    return DatabaseArray.empty() ? nullptr : DatabaseArray.back();
}

// Checks for the manager before using it, so it may be called before the league table has been set
// up and then gives null.
PVPLeaderboardData* PVPLeaderboardDataManager::Find(const std::string& id) {
    return HasInstance() ? Instance().GetData(id, true) : nullptr;
}

// ---- league rewards -------------------------------------------------------------------------------

void PVPLeaderboardRewardData::AddEntry(const Engine::Json::Object& row) {
    PVPLeaderboardEntry entry;
    entry.LeaderboardID = Cell(row, "LeaderboardID");
    // The league is looked up while the row is being read, and the ID is kept beside it because
    // PositionOfLeague compares IDs, not records.
    entry.LeaderboardLeague = PVPLeaderboardDataManager::Instance().GetData(entry.LeaderboardID, false);
    // Empty cells and ungrantable items add nothing, so positions in RewardEntries don't follow
    // column numbers: with only rewards 1 and 3 filled, they sit at 0 and 1.
    for (const char* key :
         {"LeaderboardReward1", "LeaderboardReward2", "LeaderboardReward3", "LeaderboardReward4"}) {
        AddReward(entry.RewardEntries, Cell(row, key));
    }
    Entries.push_back(std::move(entry));
}

// Gives the zero-based position of the league among this group's entries, or nothing if it isn't
// there. The loop runs to the end, so the last duplicate wins: for A, B, A the position of A is 2.
std::optional<int> PVPLeaderboardRewardData::PositionOfLeague(const std::string& leagueId) const {
    std::optional<int> found;
    for (std::size_t i = 0; i < Entries.size(); ++i) {
        if (Entries[i].LeaderboardID == leagueId) {
            found = int(i);
        }
    }
    return found;
}

// Groups rows into reward tables. A row with "^" as its ID continues the table above; any other ID
// opens a new one, even if it repeats the current ID. The opening row also carries the first entry
// of its table.
void PVPLeaderboardRewardDataManager::ParseRows(const Engine::Json::Array& list) {
    PVPLeaderboardRewardData* current = nullptr;
    for (std::size_t index = 0; index < list.size(); ++index) {
        const Value& element = list[index];
        if (!element.is_object()) {
            throw OrvCore::InvalidCastException("a league reward row that is no record");
        }
        const Object& row = element.as_object();
        const std::string id = Cell(row, "LeaderboardRewardID");
        try {
            // The null test makes a first row marked "^" open a group of its own, so current is
            // set before AddEntry is called on it.
            if (!current || id != "^") {
                auto group = std::make_unique<PVPLeaderboardRewardData>();
                group->SetParent(this);
                group->SetID(id);
                // Ownership moves to the database here; current is a plain pointer kept only to
                // add the following rows.
                current = AddToDatabase(std::move(group), &row);
            }
            current->AddEntry(row);
        } catch (const std::exception& error) {
            OrvCore::DataTables::LogRowError(FilePath(), index, id, error);
            // The row is logged with its index and ID, then the error goes on to the caller, so
            // one bad row ends the read rather than being skipped.
            throw;
        }
    }
}

// ---- rank rewards ---------------------------------------------------------------------------------

std::string PVPLeaderboardRankRewardEntry::GetLeaderboardRankRangeString() const {
    // A band of a single rank is shown as one number: 1 to 1 reads "1", and 2 to 10 reads "2-10".
    if (LeaderboardMin == LeaderboardMax) {
        return std::to_string(LeaderboardMin);
    }
    return std::to_string(LeaderboardMin) + "-" + std::to_string(LeaderboardMax);
}

void PVPLeaderboardRankRewardsData::AddEntry(const Engine::Json::Object& row) {
    PVPLeaderboardRankRewardEntry entry;
    entry.LeaderboardID = Cell(row, "LeaderboardID");
    entry.LeaderboardMin = CellInt(row, "LeaderboardMin", 0);
    entry.LeaderboardMax = CellInt(row, "LeaderboardMax", 0);
    entry.LeaderboardRewards = Items(this, Cell(row, "LeaderboardRewards"));
    Entries.push_back(std::move(entry));
}

// Finds the band holding the rank, with both ends included. Where bands overlap, the first in
// table order wins. Null means the rank falls in no band, which GetNextLeaderboardEntry treats as
// being below them all.
const PVPLeaderboardRankRewardEntry* PVPLeaderboardRankRewardsData::GetCurrentEntry(int rank) const {
    for (const auto& entry : Entries) {
        if (entry.LeaderboardMin <= rank && rank <= entry.LeaderboardMax) {
            return &entry;
        }
    }
    return nullptr;
}

// Finds the next better band to aim for, where a smaller rank is better. With bands 1-1, 2-10 and
// 11-50, rank 20 gives 2-10, rank 1 gives null, and rank 100, outside them all, gives 11-50.
const PVPLeaderboardRankRewardEntry* PVPLeaderboardRankRewardsData::GetNextLeaderboardEntry(int rank) const {
    const PVPLeaderboardRankRewardEntry* current = GetCurrentEntry(rank);
    if (!current) {
        return Entries.empty() ? nullptr : &Entries.back();
    }
    // Scanning from the back returns the nearest better band only if the entries are in ascending
    // order of LeaderboardMin; in another order it could skip over a closer one.
    for (auto it = Entries.rbegin(); it != Entries.rend(); ++it) {
        if (it->LeaderboardMin < current->LeaderboardMin) {
            return &*it;
        }
    }
    return nullptr;
}

// Here a group is a run of rows repeating the same ID; "^" has no special meaning, unlike in the
// league reward and milestone tables. The IDs A, A, B, A open three groups, so rows of one table
// have to stay together.
void PVPLeaderboardRankRewardsDataManager::ParseRows(const Engine::Json::Array& list) {
    PVPLeaderboardRankRewardsData* current = nullptr;
    std::string currentId;
    for (std::size_t index = 0; index < list.size(); ++index) {
        const Value& element = list[index];
        if (!element.is_object()) {
            throw OrvCore::InvalidCastException("a rank reward row that is no record");
        }
        const Object& row = element.as_object();
        const std::string id = Cell(row, "PVPRankLeaderboardID");
        if (!current || id != currentId) {
            auto group = std::make_unique<PVPLeaderboardRankRewardsData>();
            group->SetParent(this);
            group->SetID(id);
            current = AddToDatabase(std::move(group), &row);
            currentId = id;
        }
        current->AddEntry(row);
    }
}

// ---- fame milestones ------------------------------------------------------------------------------

const PVPMilestoneEntry* PVPMilestoneRewardData::GetNextMilestoneEntry(int currentfame) const {
    // The comparison is strict, so a milestone just reached is no longer the next one. With
    // milestones at 100, 200 and 300, a fame of 200 gives 300, and 300 gives null. The first match
    // is the nearest only when rows ascend by fame.
    for (const auto& entry : MilestoneEntries) {
        if (entry.FamePointRequired > currentfame) {
            return &entry;
        }
    }
    return nullptr;
}

const PVPMilestoneEntry* PVPMilestoneRewardData::GetLastMilestoneEntry(int currentfame) const {
    // Also strict: at a fame of exactly 200 this gives the milestone at 100, not the one at 200.
    // Together with GetNextMilestoneEntry it yields the milestones on either side of the current
    // fame. Null when none lies below.
    for (auto it = MilestoneEntries.rbegin(); it != MilestoneEntries.rend(); ++it) {
        if (it->FamePointRequired < currentfame) {
            return &*it;
        }
    }
    return nullptr;
}

void PVPMilestoneRewardDataManager::ParseRows(const Engine::Json::Array& list) {
    PVPMilestoneRewardData* current = nullptr;
    for (const Value& element : list) {
        if (!element.is_object()) {
            throw OrvCore::InvalidCastException("a milestone row that is no record");
        }
        const Object& row = element.as_object();
        const std::string id = Cell(row, "MilestoneID");
        // Rows are grouped as in the league rewards: "^" adds a milestone to the table above, and
        // any other ID opens a new table.
        if (!current || id != "^") {
            auto group = std::make_unique<PVPMilestoneRewardData>();
            group->SetParent(this);
            group->SetID(id);
            current = AddToDatabase(std::move(group), &row);
        }
        PVPMilestoneEntry entry;
        entry.FamePointRequired = CellInt(row, "FamePointRequired", 0);
        for (const char* key :
             {"MilestoneReward1", "MilestoneReward2", "MilestoneReward3", "MilestoneReward4"}) {
            AddReward(entry.RewardEntries, Cell(row, key));
        }
        current->AddMilestoneEntry(std::move(entry));
    }
}

// ---- the schedule's zone ----------------------------------------------------------------------------

namespace PVPScheduleZone {

// Builds the zone from a JSON record whose members are the adjustment rules; member names are
// ignored and rules keep the order of the text. Text that isn't a record throws, and Custom turns
// that into a zone without rules.
std::shared_ptr<const Engine::TimeZoneInfo> FromRulesText(std::string_view json) {
    const Value parsed = Engine::Json::Parse(json);
    if (!parsed.is_object()) {
        throw OrvCore::InvalidCastException("the adjustment rules are no record");
    }
    std::vector<Engine::AdjustmentRule> rules;
    for (const auto& member : parsed.as_object()) {
        // Members that aren't records are passed over, so plain values may stand beside the rules.
        if (!member.value().is_object()) {
            continue;
        }
        const Object& o = member.value().as_object();
        Engine::AdjustmentRule rule;
        rule.dateStart = OrvCore::RJUtils::ParseDateTime(Cell(o, "DateStart"), Engine::DateTime());
        rule.dateEnd = OrvCore::RJUtils::ParseDateTime(Cell(o, "DateEnd"), Engine::DateTime());
        rule.daylightDelta =
            OrvCore::RJUtils::ParseTimeSpan(Cell(o, "DaylightDelta"), Engine::TimeSpan::Zero());
        // Both transitions are read by the same code through pointers into rule, which is why rule
        // is moved into the list only after this loop. A transition that is missing or no record
        // keeps its default value.
        for (auto [key, into] : {std::pair{"DaylightTransitionStart", &rule.daylightTransitionStart},
                                 std::pair{"DaylightTransitionEnd", &rule.daylightTransitionEnd}}) {
            if (const Value* t = o.if_contains(key); t && t->is_object()) {
                *into = ReadTransitionTime(t->as_object());
            }
        }
        rules.push_back(std::move(rule));
    }
    // The base offset is eight hours behind UTC; the rules add their daylight delta on top of it.
    return std::make_shared<const Engine::TimeZoneInfo>(kCustomZoneId, Engine::TimeSpan(-8, 0, 0),
                                                        kCustomZoneId, "Quillfen Pacific Standard Time",
                                                        "Quillfen Pacific Daylight Time", std::move(rules));
}

std::shared_ptr<const Engine::TimeZoneInfo> Custom() {
    // The static is built on the first call and shared by later ones, with the language making
    // concurrent first calls wait. A failed read is kept as well: the file isn't tried again while
    // the program runs.
    static const std::shared_ptr<const Engine::TimeZoneInfo> zone = [] {
        const std::string path = OrvCore::RJUtils::GetStreamingAssetsFile("PDTAdjustmentRules.json");
        try {
            return FromRulesText(OrvCore::RJUtils::GetJsonLocalContent(path));
        } catch (const std::exception& error) {
            // A packaging fault: the zone keeps its standard offset all year.
            Engine::Debug::LogError("the Pacific adjustment rules " + path +
                                    " cannot be read: " + error.what());
            return std::make_shared<const Engine::TimeZoneInfo>(
                kCustomZoneId, Engine::TimeSpan(-8, 0, 0), kCustomZoneId, "Quillfen Pacific Standard Time",
                "Quillfen Pacific Daylight Time", std::vector<Engine::AdjustmentRule>{});
        }
    }();
    return zone;
}

// Tries several names because platforms differ in what they call the Pacific zone. The first one
// found is used, and the bundled rules serve only when the system knows none of them.
std::shared_ptr<const Engine::TimeZoneInfo> Resolve() {
    for (const char* id : {"America/Los_Angeles", "America_Pacific", "Pacific Standard Time\\Dynamic DST"}) {
        if (auto zone = Engine::TimeZoneInfo::FindById(id)) {
            return zone;
        }
    }
    return Custom();
}

} // namespace PVPScheduleZone

// ---- tournaments --------------------------------------------------------------------------------------

Engine::DateTime PVPTournamentEntry::StringToDateTime(std::string_view s, const Engine::TimeZoneInfo* zone) {
    const Engine::DateTime parsed = OrvCore::RJUtils::ParseDateTime(s, Engine::DateTime());
    // Without a zone the clock time is taken to be UTC already and only labelled so. With the
    // Pacific zone it is shifted: 10:00 in winter becomes 18:00 UTC, and in summer 17:00 UTC.
    if (!zone) {
        return Engine::DateTime::SpecifyKind(parsed, Engine::DateTimeKind::Utc);
    }
    return zone->ConvertToUtc(parsed);
}

// Builds an entry from a lone record, with no parent and with its times read as UTC. Schedule rows
// use the other constructor, whose times are in Pacific time.
PVPTournamentEntry::PVPTournamentEntry(const Engine::Json::Object& dict)
    : PVPTournamentEntry(nullptr, dict, false) {}

PVPTournamentEntry::PVPTournamentEntry(const OrvCore::LoadableDataCore* parent,
                                       const Engine::Json::Object& dict, bool convertTime)
    : record_(dict) {
    TournamentID = Cell(dict, "TournamentID");
    TournamentName = Cell(dict, "TournamentDisplayName");
    // The zone is held here for the whole constructor, since the time lambda passes on only its
    // raw pointer. It is null when times are not to be converted.
    const std::shared_ptr<const Engine::TimeZoneInfo> zone =
        convertTime ? PVPScheduleZone::Resolve() : nullptr;
    const auto time = [&](const char* key) {
        const std::string text = Cell(dict, key);
        // An empty cell must give the default DateTime, unconverted, because
        // GetSecondsUntilTournamentStart and GetSecondsUntilTournamentEnd compare against that
        // value to recognise a time that isn't set.
        return text.empty() ? Engine::DateTime() : StringToDateTime(text, zone.get());
    };
    TournamentStartTime = time("Start");
    TournamentEndTime = time("End");
    Quest = QuestDataManagerShared::GetDataWithDifficulty(Cell(dict, "QuestID"), 0);
    PVPTournamentAdvertisementPrefab = "UI/Advertisements/" + Cell(dict, "AdvertisementPrefab");
    EventCarouselID = Cell(dict, "EventCarousel_ID");
    const auto art = [&](const char* key, const char* prefix, std::optional<std::string> fallback) {
        // The fallback applies only when the key is absent. Without a LogoArt key the logo is
        // "UI/EventLogos/FrontEnd_EventLogo_Vs"; with the key present but empty there is no logo
        // at all.
        std::string value = dict.contains(key) ? Cell(dict, key) : fallback.value_or("");
        return value.empty() ? std::optional<std::string>() : std::optional<std::string>(prefix + value);
    };
    BackgroundArt = art("BackgroundArt", "UI/Advertisements/", std::nullopt);
    BannerArt = art("BannerArt", "UI/Advertisements/", std::nullopt);
    LogoArt = art("LogoArt", "UI/EventLogos/", std::string("FrontEnd_EventLogo_Vs"));
    // Milestones are optional: without their manager the entry is built without a milestone
    // reward.
    if (PVPMilestoneRewardDataManager::HasInstance()) {
        MilestoneReward =
            PVPMilestoneRewardDataManager::Instance().GetData(Cell(dict, "MilestoneRewardTable"), true);
    }
    LeaderboardReward =
        PVPLeaderboardRewardDataManager::Instance().GetData(Cell(dict, "LeaderboardRewardTable"), false);
    SeasonID = Cell(dict, "SeasonID");
    SeasonName = Cell(dict, "SeasonDisplayName");
    const std::string isNew = Cell(dict, "SeasonNew");
    // A JSON flag arrives here as its text, so real flags and the usual spellings in text cells
    // are both accepted.
    IsNewSeason = isNew == "true" || isNew == "True" || isNew == "1";
    SeasonStartTime = time("SeasonStart");
    SeasonEndTime = time("SeasonEnd");
    const std::string entryType = Cell(dict, "EntryType");
    if (entryType == "Free") {
        EntryType = PVPEntryType::Free;
    } else if (entryType == "Paid") {
        EntryType = PVPEntryType::Paid;
    } else {
        // Any other entry type, a missing one included, becomes Cooldown, so a misspelt "Free"
        // doesn't open the tournament for free.
        EntryType = PVPEntryType::Cooldown;
    }
    FreePlayCount = CellInt(dict, "FreePlayCount", 1);
    // The default cost stands in only for an absent key; a cell that is present is used even when
    // empty.
    const std::string cost =
        dict.contains("EntryCurrencyCost") ? Cell(dict, "EntryCurrencyCost") : "HardCurrency:100";
    ItemDataStrings parsedCost(parent, cost);
    // A cost in an unknown currency is not stored. For a Paid tournament, HasFreePlay takes a
    // missing cost to mean that entry is free.
    if (parsedCost.CurrencyID() != ItemDataStrings::INVALID_CURRENCY) {
        EntryCurrencyCost = parsedCost;
    }
    CooldownTimeInSeconds = CellInt(dict, "CooldownTime", 600);
    // An empty ID means the tournament has no rank rewards, so the lookup is skipped.
    if (const std::string rank = Cell(dict, "RankRewardID"); !rank.empty()) {
        LeaderboardRankReward = PVPLeaderboardRankRewardsDataManager::Instance().GetData(rank, false);
    }
}

double PVPTournamentEntry::GetSecondsUntilTournamentStart() const {
    // Zero stands for a tournament without times as well as for one already started, so callers
    // can't tell the two apart by this value.
    if (TournamentStartTime == Engine::DateTime() && TournamentEndTime == Engine::DateTime()) {
        return 0;
    }
    return std::max(0.0, (TournamentStartTime - OrvCore::RJUtils::ServerTimeUtc()).TotalSeconds());
}

double PVPTournamentEntry::GetSecondsUntilTournamentEnd() const {
    if (TournamentEndTime == Engine::DateTime()) {
        return 0;
    }
    // Measured against server time, not the device clock, and clamped so that a tournament that is
    // over gives 0 rather than a negative number.
    return std::max(0.0, (TournamentEndTime - OrvCore::RJUtils::ServerTimeUtc()).TotalSeconds());
}

// The free count applies to each entry type: with FreePlayCount at 1, a Paid or Cooldown
// tournament is free while usedFreePlays is 0 and not at 1. Free tournaments ignore the count, as
// do Paid ones without a cost.
bool PVPTournamentEntry::HasFreePlay(int usedFreePlays) const {
    return EntryType == PVPEntryType::Free || usedFreePlays < FreePlayCount ||
           (EntryType == PVPEntryType::Paid && !EntryCurrencyCost);
}

// ---- the schedule -----------------------------------------------------------------------------------

Engine::DateTime PVPScheduleData::SeasonStartTime() const {
    // Takes the first tournament's start, as SeasonEndTime takes the last one's end. Nothing is
    // sorted, so the season's span is right only if its rows are in time order. An empty season
    // gives the default DateTime.
    return Tournaments.empty() ? Engine::DateTime() : Tournaments.front()->TournamentStartTime;
}

Engine::DateTime PVPScheduleData::SeasonEndTime() const {
    return Tournaments.empty() ? Engine::DateTime() : Tournaments.back()->TournamentEndTime;
}

// Each row is one tournament. A row whose SeasonID is "^" joins the season above; any other ID
// opens a new season, taking its name and league rewards from that opening row.
void PVPScheduleDataManager::ParseRows(const Engine::Json::Array& list) {
    PVPScheduleData* season = nullptr;
    for (std::size_t index = 0; index < list.size(); ++index) {
        const Value& element = list[index];
        if (!element.is_object()) {
            throw OrvCore::InvalidCastException("a schedule row that is no record");
        }
        const Object& row = element.as_object();
        const std::string id = Cell(row, "SeasonID");
        try {
            if (!season || id != "^") {
                auto opened = std::make_unique<PVPScheduleData>();
                opened->SetParent(this);
                opened->SetID(id);
                opened->SeasonName = Cell(row, "SeasonDisplayName");
                opened->LeaderboardReward = PVPLeaderboardRewardDataManager::Instance().GetData(
                    Cell(row, "LeaderboardRewardTable"), false);
                season = AddToDatabase(std::move(opened), &row);
            }
            // The season becomes the parent for the entry's cost, and true asks for the row's
            // times to be converted from Pacific time to UTC.
            auto tournament = std::make_shared<PVPTournamentEntry>(season, row, true);
            // The constructor copies SeasonID from the row, which is "^" on continuation rows;
            // this replaces it with the ID of the season the row belongs to.
            tournament->SeasonID = season->ID();
            season->Tournaments.push_back(std::move(tournament));
        } catch (const std::exception& error) {
            OrvCore::DataTables::LogRowError(FilePath(), index, id, error);
            throw;
        }
    }
}
