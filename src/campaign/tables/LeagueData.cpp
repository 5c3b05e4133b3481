/*
 * Turns one league row of the campaign tables into a league and answers what the game asks about
 * it: whether it is open, when it next opens, which quest stands at a node and whether the player
 * may play it. Populate must come first, since it reads the columns, hands the league to the book
 * index and then reads the schedule windows. UpdateAvailability works out the open window and the
 * moment of the next change, and the check methods reuse that result until that moment. Quests
 * arrive later through SetQuestData and need SortQuests before lookups by position, while a league
 * with a map template answers from its nodes instead.
 */
#include "campaign/tables/LeagueData.h"

#include <algorithm>
#include <array>
#include <deque>
#include <set>

#include "campaign/progress/MapNodeTemplateDataManager.h"
#include "campaign/tables/CampaignText.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/LeagueManager.h"
#include "campaign/tables/LeagueRewardDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "core/ColumnSet.h"
#include "core/RJUtils.h"
#include "core/ReaderErrors.h"
#include "core/data/DataTables.h"
#include "core/data/MiscParams.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "session/PlayerInfoScript.h"
#include "gear/economy/RewardEntry.h"

using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::TimeSpan;

namespace {

using OrvCore::DataTables::RowText;

// The columns of a league row but for its numbered ones, which a row names by the counts the
// parameters give.
#define LEAGUE_COLUMNS(X)                                                                                    \
    X(ID)                                                                                                    \
    X(Name)                                                                                                  \
    X(QuestLine)                                                                                             \
    X(BookID)                                                                                                \
    X(BookName)                                                                                              \
    X(BookDesc)                                                                                              \
    X(BookTexture)                                                                                           \
    X(LogoArt)                                                                                               \
    X(LeagueArt)                                                                                             \
    X(AdvertisementPrefab)                                                                                   \
    X(EventCarousel_ID)                                                                                      \
    X(TileBackgroundTextureLeft)                                                                             \
    X(TileBackgroundTextureRight)                                                                            \
    X(MapPrefab)                                                                                             \
    X(Arena)                                                                                                 \
    X(SuperStarID)                                                                                           \
    X(EraAndStableID)                                                                                        \
    X(IsFightCard)                                                                                           \
    X(Priority)                                                                                              \
    X(RosterSizeRequirement)                                                                                 \
    X(Unlock)                                                                                                \
    X(r)                                                                                                     \
    X(BookTitleColor)                                                                                        \
    X(BookFeatureItems)

// Populate indexes the found cells with enumerators named after the list, such as kArena or kr, so
// a column must be in the list above before it can be read that way.
ORV_DECLARE_COLUMNS(LEAGUE_COLUMNS, LeagueColumn, kLeagueColumnCount, LeagueColumns)

std::optional<std::string> PrefixedOrNone(const std::string& prefix, const std::string& value) {
    // An empty name gives no value rather than the bare folder prefix, so a caller can tell "no
    // art" from a path.
    return value.empty() ? std::nullopt : std::optional<std::string>(prefix + value);
}

// "true" or "false" in any case (a JSON boolean as it stands); false for anything else.
bool CellFlag(const Engine::Json::Value* v) {
    if (v && v->is_bool()) {
        return v->as_bool();
    }
    return v && v->is_string() && OrvCore::RJUtils::GetBoolValue(v->as_string(), false);
}

// "<red>,<green>,<blue>" of 0..255; black when absent. Fewer than three numbers fail the table.
Engine::Color ReadColor(const Engine::Json::Value* cell, std::string_view key) {
    const std::string text(OrvCore::CellText(cell, key));
    // Only an absent cell falls back to black. A cell that is there but holds empty text splits
    // into one empty part and ends in the exception below.
    if (!cell) {
        return Engine::Color(0, 0, 0, 1);
    }
    const std::vector<std::string> parts = CampaignText::SplitTrimmed(text);
    std::optional<float> rgb[3];
    // Parts after the third are ignored, and a missing or unreadable part leaves its slot empty
    // for the check below.
    for (std::size_t i = 0; i < 3 && i < parts.size(); ++i) {
        rgb[i] = CampaignText::ParseFloat(parts[i]);
    }
    if (!rgb[0] || !rgb[1] || !rgb[2]) {
        throw OrvCore::FormatException("the book title colour '" + text + "' is not <red>,<green>,<blue>");
    }
    // The channels are scaled from 0..255 to 0..1 without clamping: "255, 128, 0" becomes about 1,
    // 0.502, 0.
    return Engine::Color(*rgb[0] / 255.0f, *rgb[1] / 255.0f, *rgb[2] / 255.0f, 1.0f);
}

DateTime Utc(const DateTime& value) {
    return DateTime::SpecifyKind(value, DateTimeKind::Utc);
}

// The default clock of the methods here that take an optional time. A method that needs several
// answers for one moment reads it once and passes it on, so the answers cannot straddle a change.
DateTime ServerNow() {
    return Utc(OrvCore::RJUtils::ServerTimeUtc());
}

// 1 January 1900, a Monday, moved forward to the weekday, at the time of the second part.
std::optional<DateTime> ParseWeekly(std::string_view text) {
    // Monday must stay first: the index is added as days to 1 January 1900, which was a Monday.
    static constexpr std::string_view kDays[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                 "Friday", "Saturday", "Sunday"};
    // Without a comma the whole text is the day name, and the result is midnight at the start of
    // that day.
    const std::size_t comma = text.find(',');
    const std::string_view dayName = Engine::Trim(text.substr(0, comma));
    int dayIndex = -1;
    for (int i = 0; i < 7; ++i) {
        if (Engine::EqualsIgnoreCase(kDays[i], dayName)) {
            dayIndex = i;
        }
    }
    if (dayIndex < 0) {
        return std::nullopt;
    }
    // "Wednesday, 18:30" has index 2 and becomes 3 January 1900, 18:30. The date only carries the
    // weekday; GetCurrentSchedule later moves it to a real week.
    DateTime date = DateTime(1900, 1, 1, DateTimeKind::Utc).AddDays(dayIndex);
    if (comma == std::string_view::npos) {
        return date;
    }
    const std::string_view clock = text.substr(comma + 1);
    const std::size_t colon = clock.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    // ParseInt trims, so the blank after the comma does no harm. A part that is no integer is
    // logged and counts as 0, which keeps the window. Hours are not limited to 23: "Sunday, 24:00"
    // runs on to 8 January, 00:00.
    const auto hours = CampaignText::ParseInt(clock.substr(0, colon));
    const auto minutes = CampaignText::ParseInt(clock.substr(colon + 1));
    if (!hours) {
        Engine::Debug::LogError("Failed to parse Hour. [" + std::string(clock) + "]");
    }
    if (!minutes) {
        Engine::Debug::LogError("Failed to parse Minutes. [" + std::string(clock) + "]");
    }
    return date.AddHours(hours.value_or(0)).AddMinutes(minutes.value_or(0));
}

// Pairs a written date format with the way a window in that format repeats.
struct WindowPattern {
    const char* pattern; // null: the weekly form read by hand
    QuestAvailabilityType type;
};
// The order matters: the first pattern that reads the start text fixes the window's type, and the
// end text is tried with that pattern alone. The less of the date a format writes, the more often
// its window repeats: no year means yearly, no month monthly, a weekday name weekly.
constexpr WindowPattern kWindowPatterns[] = {
    {"MM/dd/yyyy hh:mm tt", QuestAvailabilityType::FixedDate},
    {"MM/dd/yyyy hh:mm:ss tt", QuestAvailabilityType::FixedDate},
    {"MM/dd/yyyy, HH:mm", QuestAvailabilityType::FixedDate},
    {"MM/dd/yyyy HH:mm", QuestAvailabilityType::FixedDate},
    {"MM/dd, HH:mm", QuestAvailabilityType::Annual},
    {"MM/dd HH:mm", QuestAvailabilityType::Annual},
    {"dd, HH:mm", QuestAvailabilityType::Monthly},
    {nullptr, QuestAvailabilityType::Weekly},
};

std::optional<DateTime> ParseWith(const WindowPattern& pattern, std::string_view text) {
    if (!pattern.pattern) {
        return ParseWeekly(text);
    }
    // The two styles ask for text without a zone to be read as UTC and kept in UTC, so that
    // windows compare directly with the server's UTC time.
    const auto parsed = DateTime::TryParseExact(text, pattern.pattern, Engine::CultureInfo::Invariant(),
                                                Engine::DateTimeStyles::AssumeUniversal |
                                                    Engine::DateTimeStyles::AdjustToUniversal);
    return parsed ? std::optional<DateTime>(Utc(*parsed)) : std::nullopt;
}

// How far past the last window read a left-out window is looked for.
constexpr int kWindowGapLookAhead = 8;

// Formats without a year still parse to a date with some year. Moving both ends to 1900 gives them
// a common base, so a later comparison looks only at month, day and time.
DateTime InYear1900(const DateTime& value) {
    return value.AddYears(1900 - value.Year());
}

} // namespace

// ---- windows --------------------------------------------------------------------------------------

void LeagueData::StartEndTime::Add(TimeSpan span) {
    // Both ends move by the same span, so the window keeps its length, as it also does in AddDays.
    StartTime = StartTime.Add(span);
    EndTime = EndTime.Add(span);
}
void LeagueData::StartEndTime::AddDays(double days) {
    StartTime = StartTime.AddDays(days);
    EndTime = EndTime.AddDays(days);
}
void LeagueData::StartEndTime::AddMonths(int months) {
    // Each end moves by the calendar on its own, so the length in days can change: 20 January to 5
    // February is 16 days, but one month on, 20 February to 5 March is 13 in a common year.
    StartTime = StartTime.AddMonths(months);
    EndTime = EndTime.AddMonths(months);
}
void LeagueData::StartEndTime::AddYears(int years) {
    StartTime = StartTime.AddYears(years);
    EndTime = EndTime.AddYears(years);
}

// Gives a window in base form: fixed dates as written, repeating ones placed in 1900 with the end
// moved one cycle on when it falls before the start. GetCurrentSchedule relies on that form.
std::optional<LeagueData::StartEndTime> LeagueData::TryParseStartEndTime(std::string_view start,
                                                                         std::string_view end) {
    if (start.empty() || end.empty()) {
        return std::nullopt;
    }
    for (const WindowPattern& pattern : kWindowPatterns) {
        const auto startTime = ParseWith(pattern, start);
        if (!startTime) {
            continue;
        }
        const auto endTime = ParseWith(pattern, end);
        // A start that parses settles the format, so a mismatch gives up instead of trying later
        // patterns. "12/20 08:00" reads as yearly, and an end of "01/05/2025 08:00" then fails.
        if (!endTime) {
            Engine::Debug::LogError("DATA ERROR: schedule end format does not match start format: " +
                                    std::string(start) + ", " + std::string(end));
            return std::nullopt;
        }
        StartEndTime window;
        window.AvailabilityType = pattern.type;
        window.StartTime = *startTime;
        window.EndTime = *endTime;
        if (window.StartTime == DateTime::MinValue() && window.EndTime == DateTime::MinValue()) {
            return std::nullopt;
        }
        switch (pattern.type) {
        case QuestAvailabilityType::Weekly:
            // The window runs over the turn of the week: "Friday, 20:00" to "Monday, 08:00" is
            // first read as 5 January to 1 January, and the end then moves to 8 January. Equal
            // times are left alone and make a window of no length, which is never open.
            if (window.StartTime > window.EndTime) {
                window.EndTime = window.EndTime.AddDays(7);
            }
            break;
        case QuestAvailabilityType::Monthly:
            window.StartTime = InYear1900(window.StartTime);
            window.EndTime = InYear1900(window.EndTime);
            // From the 25th to the 5th means the 5th of the following month.
            if (window.StartTime > window.EndTime) {
                window.EndTime = window.EndTime.AddMonths(1);
            }
            break;
        case QuestAvailabilityType::Annual:
            window.StartTime = InYear1900(window.StartTime);
            window.EndTime = InYear1900(window.EndTime);
            // "12/20, 00:00" to "01/05, 00:00" becomes 20 December 1900 to 5 January 1901. From
            // here on the end's year can differ from the start's, which is why GetCurrentSchedule
            // measures its shift from the end.
            if (window.StartTime > window.EndTime) {
                window.EndTime = window.EndTime.AddYears(1);
            }
            break;
        default:
            // Fixed dates have no next cycle to move the end into, so a reversed pair is rejected.
            if (window.StartTime > window.EndTime) {
                Engine::Debug::LogError("DATA ERROR: StartTime is after the EndTime. StartTime: " +
                                        std::string(start) + ", EndTime: " + std::string(end));
                return std::nullopt;
            }
            break;
        }
        return window;
    }
    Engine::Debug::LogError("DATA ERROR: league schedule has unexpected format: " + std::string(start));
    return std::nullopt;
}

// Moves a repeating window to the occurrence whose end comes next after the given time. That
// occurrence may be running already or still lie ahead, so callers must compare its start
// themselves. A fixed window comes back unchanged, even when it is long past.
LeagueData::StartEndTime LeagueData::GetCurrentSchedule(const StartEndTime& window, DateTime now) {
    StartEndTime period = window.Clone();
    switch (window.AvailabilityType) {
    case QuestAvailabilityType::Weekly: {
        // Shifting by whole days puts the end on today's date and keeps both times of day. The
        // steps below then move it forward to its own weekday. For Friday 20:00 to Monday 08:00,
        // asked on a Wednesday, that is (1 - 3 + 7) % 7 = 5 days, to the coming Monday, and the
        // start follows to the Friday before.
        period.Add(now.Date() - window.EndTime.Date());
        const int wanted = int(window.EndTime.DayOfWeek());
        int days = (wanted - int(period.EndTime.DayOfWeek()) + 7) % 7;
        // Today is the end's weekday, but its time has been reached, so this week's occurrence is
        // over.
        if (days == 0 && period.EndTime <= now) {
            days = 7;
        }
        period.AddDays(days);
        break;
    }
    case QuestAvailabilityType::Monthly:
        // Years and months are shifted so that the end lands in the current month, which lets the
        // test below compare only day and time. A window held as 25 January to 5 February 1900,
        // asked on 10 March 2025, first becomes 25 February to 5 March 2025, then one month later
        // because the 10th is past the 5th.
        period.AddYears(now.Year() - window.EndTime.Year());
        period.AddMonths(now.Month() - window.EndTime.Month());
        if (now.Day() > period.EndTime.Day() ||
            (now.Day() == period.EndTime.Day() && now.TimeOfDay() >= period.EndTime.TimeOfDay())) {
            period.AddMonths(1);
        }
        break;
    case QuestAvailabilityType::Annual:
        period.AddYears(now.Year() - window.EndTime.Year());
        // 20 December 1900 to 5 January 1901, asked on 28 December 2025, first becomes the window
        // that ended on 5 January 2025. The extra year then gives the one that is open now.
        if (now >= period.EndTime) {
            period.AddYears(1);
        }
        break;
    default:
        break;
    }
    return period;
}

// ---- the row --------------------------------------------------------------------------------------

LeagueData::LeagueData() = default;
LeagueData::~LeagueData() = default;

// Sets the values a league has before a row is read. Populate replaces all of them, and a row
// without a title colour then gets black instead of this white.
void LeagueData::Init() {
    BookTitleColor = Engine::Color(1, 1, 1, 1);
    BookTexture = "UI/EventLogos/FrontEnd_EventLogo_Generic";
    // A negative count is raised to 0 first, since as an unsigned size it would ask for a huge
    // list.
    DailyQuestIDs.assign(std::size_t(std::max(MiscParams::DailyPvEQuestCount(), 0)), std::string());
    DailyLeague = QuestLine == QuestLineEnum::Daily;
}

// Fills the league from its row. Most fields are overwritten or cleared, so a second row leaves
// little of the first; an empty quest line or arena, however, keeps the value already held. A bad
// quest line or title colour throws midway, with the earlier fields already set.
void LeagueData::Populate(const Engine::Json::Object* row) {
    if (!row) {
        // The code below dereferences the row, so it relies on this call not returning for a null
        // one.
        OrvCore::RJDetail::Require(row, "ID");
    }
    const OrvCore::ColumnSet<kLeagueColumnCount>& columns = LeagueColumns();
    // A cell is null where the row lacks its column, which is what the tests on single cells below
    // look at.
    const auto cells = columns.Find(*row);
    auto text = [&](LeagueColumn column) {
        return std::string(OrvCore::CellText(cells[column], columns.Name(column)));
    };
    SetID(text(kID));
    name_.SetKey(text(kName));
    if (const std::string line = text(kQuestLine); !line.empty()) {
        const auto parsed = Engine::ParseEnum<QuestLineEnum>(line, true);
        if (!parsed) {
            throw OrvCore::ArgumentException("league '" + ID() + "' has the quest line '" + line +
                                             "', which names no quest line");
        }
        QuestLine = *parsed;
    }
    BookID = text(kBookID);
    BookName = text(kBookName);
    BookDescription = text(kBookDesc);
    // The prefix is added even to an empty name here, unlike the paths that go through
    // PrefixedOrNone.
    BookTexture = "UI/Book/" + text(kBookTexture);
    LogoArt = PrefixedOrNone("UI/EventLogos/", text(kLogoArt));
    LeagueArt = PrefixedOrNone("UI/Cups/", text(kLeagueArt));
    AdvertisementPrefab = "UI/Advertisements/" + text(kAdvertisementPrefab);
    EventCarouselID = text(kEventCarousel_ID);
    BackgroundTextureL = PrefixedOrNone("UI/FactionFeuds/", text(kTileBackgroundTextureLeft));
    BackgroundTextureR = PrefixedOrNone("UI/Tours/", text(kTileBackgroundTextureRight));
    MapPrefab = "UI/Maps/" + text(kMapPrefab);
    if (std::string arena = text(kArena); !arena.empty()) {
        Arena = std::move(arena);
    }
    SuperStarID = text(kSuperStarID);
    EraAndStableID = text(kEraAndStableID);
    IsFightCard = CellFlag(cells[kIsFightCard]);
    // A present number goes through the table's integer reader, for its errors and their log.
    Priority = cells[kPriority] ? OrvCore::DataTables::RowInt(row, "Priority", 0) : 0;
    RosterSizeRequirement =
        cells[kRosterSizeRequirement] ? OrvCore::DataTables::RowInt(row, "RosterSizeRequirement", 0) : 0;
    LeagueRequirements.clear();
    if (const std::string unlock = text(kUnlock); !unlock.empty()) {
        // Empty parts are dropped, so "A,,B" gives two requirements. Their order is kept, because
        // SetQuestData passes them on as ordered slots.
        for (std::string& id : CampaignText::SplitTrimmed(unlock)) {
            if (!id.empty()) {
                LeagueRequirements.push_back(std::move(id));
            }
        }
    }
    RewardsByDifficulty.clear();
    if (cells[kr]) {
        // The position in this list is the difficulty, so an empty id is stored rather than
        // dropped, which would shift the rewards after it. GetLeagueRewardData reads an empty id
        // as no reward.
        for (const std::string& id : OrvCore::RJUtils::LoadList<std::string>(row, "r")) {
            RewardsByDifficulty.emplace_back(Engine::Trim(id));
        }
    }
    BookTitleColor = ReadColor(cells[kBookTitleColor], "BookTitleColor");
    // This only logs: the league still loads, and with no requirements IsLeaguePlayable lets
    // everyone in.
    if (QuestLine == QuestLineEnum::Character && LeagueRequirements.empty()) {
        Engine::Debug::LogError(
            "### DATA ERROR ### QuestLine is Character. But Requirement Character is not Set. "
            "Please check Unlock column for League ID [" +
            ID() + "]");
    }

    // Second step: the book index takes the row before its windows are read.
    if (LeagueDataManager::HasInstance()) {
        // The index gets the league while its feature items, daily quests, map templates and
        // windows are not yet read from this row, so only the fields set above can be relied on
        // during the call.
        LeagueDataManager::Instance().AddToBookIndex(this);
    }
    BookFeatureItems.clear();
    if (const std::string items = text(kBookFeatureItems); !items.empty()) {
        for (const std::string& item : CampaignText::SplitTrimmed(items)) {
            // An item that yields no entry is left out, so positions in the list need not match
            // those in the cell.
            if (auto entry = QuestData::CreateRewardEntry(item, 1, 0, 0, PosterUsageType::None, 0, true)) {
                BookFeatureItems.push_back(std::move(entry));
            }
        }
    }
    DailyLeague = QuestLine == QuestLineEnum::Daily;
    DailyQuestIDs.clear();
    // These columns count from 1 and the map templates below from 0: Daily_Q1 is stored at index
    // 0, and MapNodeTemplateID_0 at index 0 as well. Empty texts are kept so that the positions
    // hold.
    for (int i = 1; i <= MiscParams::DailyPvEQuestCount(); ++i) {
        DailyQuestIDs.push_back(RowText(row, OrvCore::DataTables::NumberedColumn("Daily_Q", i).View()));
    }
    MapNodeTemplateIDs.clear();
    for (int d = 0; d < MiscParams::DifficultyTypeCount(); ++d) {
        MapNodeTemplateIDs.push_back(RowText(row, OrvCore::DataTables::NumberedColumn("MapNodeTemplateID_", d).View()));
    }
    AvailabilityTimes.clear();
    if (row) {
        ReadWindows(*row);
    }
    currentAvailability.reset();
    // No windows means open at all times. A row whose windows were all skipped as unreadable ends
    // up here too.
    if (AvailabilityTimes.empty()) {
        active_ = true;
    } else {
        active_ = false;
        // Recalculates directly, because the refresh time may still belong to an earlier row and
        // the cheaper check could then keep its old answer.
        UpdateAvailability();
    }
}

void LeagueData::ReadWindows(const Engine::Json::Object& row) {
    // The columns set no upper number; the first empty start ends the reading.
    for (int n = 1;; ++n) {
        const std::string start = RowText(&row, OrvCore::DataTables::NumberedColumn("StartTime", n).View());
        if (start.empty()) {
            // Windows are read in their order: one after a gap is never read.
            for (int later = n + 1; later <= n + kWindowGapLookAhead; ++later) {
                // With StartTime1 and StartTime3 but no StartTime2, the search covers 3 to 10 and
                // warns once, about 3.
                if (!RowText(&row, OrvCore::DataTables::NumberedColumn("StartTime", later).View()).empty()) {
                    Engine::Debug::LogWarning("league '" + ID() + "' has StartTime" + std::to_string(later) +
                                              " without StartTime" + std::to_string(n) + "; it is not read");
                    break;
                }
            }
            return;
        }
        const std::string end = RowText(&row, OrvCore::DataTables::NumberedColumn("EndTime", n).View());
        // A missing end stops the reading altogether, while a pair that is written but cannot be
        // parsed is skipped below and the next one is still read. A window's index in the list can
        // therefore be lower than its column number suggests.
        if (end.empty()) {
            Engine::Debug::LogWarning(
                "No Event end date. You need to set End date as well, if you set a Start date. League ID [" +
                ID() + "]");
            return;
        }
        if (auto window = TryParseStartEndTime(start, end)) {
            AvailabilityTimes.push_back(*window);
        } else {
            Engine::Debug::LogWarning("league '" + ID() + "' skips its window " + std::to_string(n));
        }
    }
}

// ---- availability ---------------------------------------------------------------------------------

bool LeagueData::Active() {
    // Refreshes before answering, as the stored flag alone may be out of date.
    UpdateAvailabilityCheck();
    return active_;
}

void LeagueData::UpdateAvailabilityCheck(std::optional<DateTime> now) {
    if (AvailabilityTimes.empty()) {
        active_ = true;
        return;
    }
    const DateTime at = now ? *now : ServerNow();
    // The last result holds until the moment of the next change, so most calls cost one
    // comparison. A time earlier than that moment gets the stored answer, even if it lies before
    // the time the answer was worked out for.
    if (at >= refreshAvailabilityTime) {
        UpdateAvailability(at);
    }
}

// Finds the open window and when to look again. The flag and the current window are cleared first,
// so both stay unset when nothing is open.
void LeagueData::UpdateAvailability(std::optional<DateTime> now) {
    if (AvailabilityTimes.empty()) {
        active_ = true;
        return;
    }
    const DateTime at = now ? *now : ServerNow();
    active_ = false;
    currentAvailability.reset();
    DateTime next = DateTime::MaxValue();
    for (const StartEndTime& window : AvailabilityTimes) {
        const StartEndTime period = GetCurrentSchedule(window, at);
        // The start belongs to the window and the end does not, matching GetCurrentSchedule, which
        // moves on at the very end. The first open window in row order wins: with the 1st to the
        // 10th and the 5th to the 20th, the first stays current until the 10th, and the
        // recalculation due then finds the second.
        if (period.StartTime <= at && at < period.EndTime) {
            active_ = true;
            currentAvailability = period;
            next = period.EndTime;
            break;
        }
        // While closed, the nearest future start is the next change. Fixed windows that are over
        // add nothing, and if no window lies ahead the time stays at the maximum.
        if (period.StartTime > at && period.StartTime < next) {
            next = period.StartTime;
        }
    }
    refreshAvailabilityTime = next;
    didUpdateAvailability = true;
}

// Whole seconds until the open window ends, with fractions cut off. A league without windows also
// gives 0 although it is open, so 0 does not mean closed.
std::uint32_t LeagueData::GetTimeLeft() {
    const DateTime now = ServerNow();
    UpdateAvailabilityCheck(now);
    if (!currentAvailability || currentAvailability->EndTime <= now) {
        return 0;
    }
    return std::uint32_t((currentAvailability->EndTime - now).Ticks() / TimeSpan::TicksPerSecond);
}

// Without a refresh this reports the window stored last, which may have ended since. It gives 0
// when there is none.
std::uint32_t LeagueData::GetEndTimestamp(bool refresh) {
    if (refresh) {
        UpdateAvailabilityCheck();
    }
    if (!currentAvailability) {
        return 0;
    }
    return std::uint32_t(OrvCore::RJUtils::EpochTime(currentAvailability->EndTime));
}

// One start for each window, in row order. Starts that have passed are included, such as those of
// a running occurrence or a fixed window that is over.
std::vector<DateTime> LeagueData::GetLeagueStartDateTimes(std::optional<DateTime> now) const {
    const DateTime at = now ? *now : ServerNow();
    std::vector<DateTime> starts;
    for (const StartEndTime& window : AvailabilityTimes) {
        starts.push_back(GetCurrentSchedule(window, at).StartTime);
    }
    return starts;
}

DateTime LeagueData::GetNextStartTime(std::optional<DateTime> now) const {
    const DateTime at = now ? *now : ServerNow();
    DateTime nearest = DateTime::MaxValue();
    for (const StartEndTime& window : AvailabilityTimes) {
        StartEndTime period = GetCurrentSchedule(window, at);
        // A repeating window that has already started is asked again as of its own end. The end is
        // exclusive, so the answer is the following occurrence: during Friday 20:00 to Monday
        // 08:00 this gives the next Friday. A fixed window has no next one and is dropped by the
        // test below.
        if (period.StartTime < at && window.AvailabilityType != QuestAvailabilityType::FixedDate) {
            period = GetCurrentSchedule(window, period.EndTime);
        }
        if (period.StartTime >= at && period.StartTime < nearest) {
            nearest = period.StartTime;
        }
    }
    // The maximum date stands for no coming start. GetTimeUntilStart does not treat it specially
    // and then returns a very large number of seconds.
    return nearest;
}

double LeagueData::GetTimeUntilStart(std::optional<DateTime> now) const {
    const DateTime at = now ? *now : ServerNow();
    return (GetNextStartTime(at) - at).TotalSeconds();
}

// A character league goes by its story, other leagues by whether the latest start so far is later
// than the player's last look. With that start on 8 May and a last look on 3 May the league is
// new; after a look on 9 May it is not.
bool LeagueData::IsNew(std::optional<DateTime> now) const {
    if (QuestLine == QuestLineEnum::Character) {
        return IsNewSurvivorStory();
    }
    if (AvailabilityTimes.empty()) {
        return false;
    }
    const DateTime at = now ? *now : ServerNow();
    std::optional<DateTime> latest;
    for (const DateTime& start : GetLeagueStartDateTimes(at)) {
        if (start <= at && (!latest || start > *latest)) {
            latest = start;
        }
    }
    // No listed start has been reached, either before a first opening or between two occurrences.
    // That counts as new without asking for the last look.
    if (!latest) {
        return true;
    }
    return LeagueDataManager::GetLastSeenTime(this) < *latest;
}

bool LeagueData::IsNewSurvivorStory() const {
    if (QuestLine != QuestLineEnum::Character) {
        return false;
    }
    if (Quests.empty()) {
        return true;
    }
    const QuestData* first = GetFirstQuest(0);
    // Quests without an entry at difficulty 0 fall back to the first quest of the whole list. If
    // no PreNodeStorySeen function is set, the story counts as unseen.
    return !(PreNodeStorySeen && PreNodeStorySeen(first ? first : Quests.front()));
}

// ---- weekly bonuses -------------------------------------------------------------------------------

void LeagueData::GetBonusStatus(bool& active, QuestBonusType& bonusType, std::string& timeText,
                                std::optional<DateTime> now) const {
    const DateTime at = now ? *now : ServerNow();
    auto onDay = [&](Engine::DayOfWeek day, TimeSpan time) {
        // Gives today or the nearest later day with that weekday, 0 to 6 days ahead: asked on a
        // Thursday, Monday is (1 - 4 + 7) % 7 = 4 days away.
        const int days = (int(day) - int(at.DayOfWeek()) + 7) % 7;
        return at.Date().AddDays(days).Add(time);
    };
    for (const QuestBonus& bonus : QuestBonuses) {
        const DateTime start = onDay(bonus.StartDay, bonus.StartTime);
        const DateTime end = onDay(bonus.EndDay, bonus.EndTime);
        // Both ends are included here, unlike in the schedule windows, and the first matching
        // bonus wins.
        if (start <= at && end >= at) {
            active = true;
            bonusType = bonus.BonusType;
            timeText = " for " + FormatTimeString(int((end - at).TotalMinutes()));
            return;
        }
    }
    active = false;
    bonusType = QuestBonusType::None;
    timeText.clear();
}

std::string LeagueData::FormatTimeString(int minutes) {
    // The caller passes minutes with the fraction cut off, so one is added to round up and the
    // text does not reach 0:00 while time remains. 59 gives "1:00", and 90 gives "1:31".
    const int total = minutes + 1;
    return Engine::Format("{0}:{1:D2}", total / 60, total % 60);
}

// ---- quests ---------------------------------------------------------------------------------------

void LeagueData::SetQuestData(int difficulty, QuestData* quest) {
    if (!quest) {
        return;
    }
    // The lists are sized once, at the first quest, with at least one difficulty.
    if (QuestsWithDifficulty.empty()) {
        QuestsWithDifficulty.resize(std::size_t(std::max(MiscParams::DifficultyTypeCount(), 1)));
    }
    // The quest is kept as a plain pointer that this class does not delete, so it must outlive the
    // league's use of it. A difficulty out of range is logged and leaves the quest in this list
    // only.
    Quests.push_back(quest);
    if (difficulty >= 0 && difficulty < int(QuestsWithDifficulty.size())) {
        QuestsWithDifficulty[std::size_t(difficulty)].push_back(quest);
    } else {
        Engine::Debug::LogError("DATA ERROR: quest '" + quest->ID() + "' of league '" + ID() +
                                "' has difficulty " + std::to_string(difficulty) +
                                ", beyond the difficulties");
    }
    if (QuestLine == QuestLineEnum::Character) {
        // Copies the requirements as they are now, so the league's row must have been read before
        // its quests are added.
        std::vector<std::optional<std::string>> slots(LeagueRequirements.begin(), LeagueRequirements.end());
        quest->SetQuestRequirements(std::move(slots));
    }
}

// Must run after the last SetQuestData, because without a map template node numbers and the last
// quest are positions in these lists. Quests that compare equal keep the order in which they were
// added.
void LeagueData::SortQuests() {
    auto before = [](const QuestData* a, const QuestData* b) { return a->CompareTo(*b) < 0; };
    std::stable_sort(Quests.begin(), Quests.end(), before);
    for (auto& list : QuestsWithDifficulty) {
        std::stable_sort(list.begin(), list.end(), before);
    }
}

const std::vector<QuestData*>* LeagueData::QuestsAt(int difficulty) const {
    // Null means there is no such difficulty, while a known one without quests gives an empty
    // list. Callers check for both.
    if (difficulty < 0 || difficulty >= int(QuestsWithDifficulty.size())) {
        return nullptr;
    }
    return &QuestsWithDifficulty[std::size_t(difficulty)];
}

bool LeagueData::HasDifficulty(int difficulty) const {
    const auto* list = QuestsAt(difficulty);
    return list && !list->empty();
}

// Tells only that the row names a template; GetMapNodeTemplate may still find none.
bool LeagueData::UsesMapNodeTemplate(int difficulty) const {
    return difficulty >= 0 && difficulty < int(MapNodeTemplateIDs.size()) &&
           !MapNodeTemplateIDs[std::size_t(difficulty)].empty();
}

// The template that the league manager has bound to this league and difficulty comes before the
// one the row names. Null sends the quest lookups back to the sorted lists.
MapNodeTemplateData* LeagueData::GetMapNodeTemplate(int difficulty) const {
    if (!UsesMapNodeTemplate(difficulty)) {
        return nullptr;
    }
    if (LeagueManager::HasInstance()) {
        if (MapNodeTemplateData* bound =
                LeagueManager::Instance()->GetLeagueMapTemplateData(ID(), difficulty)) {
            return bound;
        }
    }
    if (!MapNodeTemplateDataManager::HasInstance()) {
        return nullptr;
    }
    return MapNodeTemplateDataManager::Instance().GetData(MapNodeTemplateIDs[std::size_t(difficulty)], true);
}

QuestData* LeagueData::GetQuestByNodeNumber(int difficulty, int nodeNumber) const {
    // Once a template is found it alone decides: a node it lacks gives null even if the list has a
    // quest at that position. In the list, node 1 is index 0.
    if (const MapNodeTemplateData* map = GetMapNodeTemplate(difficulty)) {
        const MapNodeClass* node = map->GetNode("Q" + std::to_string(nodeNumber));
        return node ? QuestDataManager::GetDataWithDifficulty(node->qid, difficulty) : nullptr;
    }
    const auto* list = QuestsAt(difficulty);
    if (!list || nodeNumber < 1 || nodeNumber > int(list->size())) {
        return nullptr;
    }
    return (*list)[std::size_t(nodeNumber - 1)];
}

QuestData* LeagueData::GetLastQuest(int difficulty) const {
    if (const MapNodeTemplateData* map = GetMapNodeTemplate(difficulty)) {
        const MapNodeClass* boss = map->GetBossNode();
        if (!boss && !map->HasLayout()) {
            // Without a layout nothing marks the boss: the highest numbered node is the last.
            int highest = 0;
            for (const auto& [key, node] : map->MapNodesAssignDict()) {
                // The search starts from 0, so a key without a positive number cannot become the
                // last node.
                if (MapNodeTemplateData::NodeNumberOfKey(key) > highest) {
                    highest = MapNodeTemplateData::NodeNumberOfKey(key);
                    boss = node.get();
                }
            }
        }
        return boss ? QuestDataManager::GetDataWithDifficulty(boss->qid, difficulty) : nullptr;
    }
    const auto* list = QuestsAt(difficulty);
    return list && !list->empty() ? list->back() : nullptr;
}

// Three ways lead to the number: the node's key in a template without a layout, the distance from
// "Q1" in one with a layout, or the position in the sorted list. A failure is logged and gives -1.
int LeagueData::GetNodeNumberFromQuest(int difficulty, const QuestData* quest) const {
    int number = -1;
    if (quest) {
        if (const MapNodeTemplateData* map = GetMapNodeTemplate(difficulty)) {
            if (!map->HasLayout()) {
                for (const auto& [key, node] : map->MapNodesAssignDict()) {
                    if (node->qid == quest->ID() && MapNodeTemplateData::NodeNumberOfKey(key) >= 1) {
                        number = MapNodeTemplateData::NodeNumberOfKey(key);
                        break;
                    }
                }
            } else {
                // Breadth first from "Q1"; a node is visited once, so a layout that leads back to an
                // earlier node ends the walk instead of looping.
                std::deque<std::pair<const MapNodeClass*, int>> open;
                std::set<const MapNodeClass*> seen;
                if (const MapNodeClass* first = map->GetNode("Q1")) {
                    open.emplace_back(first, 1);
                    seen.insert(first);
                }
                while (!open.empty() && number < 0) {
                    const auto [node, depth] = open.front();
                    open.pop_front();
                    // The number is the step along the path, not the number in the key. If Q1
                    // leads to both Q2 and Q3, each of them is number 2.
                    if (node->qid == quest->ID()) {
                        number = depth;
                        break;
                    }
                    for (const std::string* next : {&node->NextQuestNode1, &node->NextQuestNode2}) {
                        const MapNodeClass* following = next->empty() ? nullptr : map->GetNode(*next);
                        if (following && seen.insert(following).second) {
                            open.emplace_back(following, depth + 1);
                        }
                    }
                }
            }
        } else if (const auto* list = QuestsAt(difficulty)) {
            // The list is searched for this very object, whereas the map branches compare quest
            // ids.
            const auto at = std::find(list->begin(), list->end(), quest);
            number = at == list->end() ? -1 : int(at - list->begin()) + 1;
        }
    }
    if (number < 0) {
        Engine::Debug::LogError(
            Engine::Format("DATA ERROR: league '{0}' does not contain quest '{1}' for difficulty {2}", ID(),
                           quest ? quest->ID() : std::string(), difficulty));
    }
    return number;
}

MapNodeClass* LeagueData::GetNodeByQuestID(int difficulty, std::string_view questId) const {
    const MapNodeTemplateData* map = GetMapNodeTemplate(difficulty);
    if (!map) {
        return nullptr;
    }
    for (const auto& entry : map->MapNodesAssignDict()) {
        // Nodes of other types are passed over even if they carry the same id. No match is logged
        // here, and a league without a template gives null.
        if (entry.second->NodeType == CylinderMapNodeType::Quest && entry.second->qid == questId) {
            return entry.second.get();
        }
    }
    return nullptr;
}

// ---- who may play ---------------------------------------------------------------------------------

bool LeagueData::IsLeaguePlayable() const {
    if (QuestLine != QuestLineEnum::Character) {
        // Asked of every league on every call, so kept out of the error log.
        Engine::Debug::Log("DATA ERROR: Quest Line Type Must be QuestLineEnum.Character for League Data with "
                           "Requirements.\n[" +
                           ID() + "] will be Always Unlocked State.");
        return true;
    }
    const QFResourceData* resources =
        PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->SaveData.ResourceData : nullptr;
    for (const std::string& requirement : LeagueRequirements) {
        // A requirement that the group table does not know, or cannot be asked about, is skipped
        // and so cannot lock the league.
        if (!SSGroupDataManager::HasInstance() ||
            !SSGroupDataManager::Instance().GetData(requirement, true)) {
            continue;
        }
        // Without player data a known requirement counts as unmet.
        if (!resources || !resources->GetCharacterBySSGroupID(requirement)) {
            return false;
        }
    }
    return true;
}

// Each requirement must be among the given groups and also be owned by the player. Unlike in
// IsLeaguePlayable, an id the group table does not know is not skipped.
bool LeagueData::CanStartSurvivorStory(const std::vector<std::string>& ssGroupIds) const {
    if (LeagueRequirements.empty()) {
        return true;
    }
    const QFResourceData* resources =
        PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->SaveData.ResourceData : nullptr;
    for (const std::string& requirement : LeagueRequirements) {
        const bool given = std::any_of(ssGroupIds.begin(), ssGroupIds.end(), [&](const std::string& id) {
            // Only the given id is trimmed, since requirements were trimmed when the row was read.
            // The comparison is case sensitive.
            return Engine::Trim(id) == requirement;
        });
        if (!given || !resources || !resources->GetCharacterBySSGroupID(requirement)) {
            return false;
        }
    }
    return true;
}

int LeagueData::GetOpponentCharacterCount() const {
    int count = 0;
    // This list spans all difficulties, so the opponents of every difficulty are added together. A
    // quest without waves adds nothing.
    for (const QuestData* quest : Quests) {
        if (const auto* waves = quest->Waves()) {
            for (std::size_t wave = 0; wave < waves->size(); ++wave) {
                count += quest->GetOpponentCharacterCount(int(wave));
            }
        }
    }
    return count;
}

LeagueRewardData* LeagueData::GetLeagueRewardData(int difficulty) const {
    // No id for this difficulty is a normal case and returns null silently. An id that finds no
    // data, also when the reward table is not there, is logged.
    if (difficulty < 0 || difficulty >= int(RewardsByDifficulty.size()) ||
        RewardsByDifficulty[std::size_t(difficulty)].empty()) {
        return nullptr;
    }
    const std::string& id = RewardsByDifficulty[std::size_t(difficulty)];
    LeagueRewardData* reward = LeagueRewardDataManager::HasInstance()
                                   ? LeagueRewardDataManager::Instance().GetData(id, true)
                                   : nullptr;
    if (!reward) {
        Engine::Debug::LogError("DATA ERROR: league reward data is not found: " + id);
    }
    return reward;
}

int LeagueData::GetIntLeagueId() const {
    // The whole ID must be an integer: "12" gives 12, while "12a" or a number too large for an int
    // gives -1.
    return CampaignText::ParseInt(ID()).value_or(-1);
}
