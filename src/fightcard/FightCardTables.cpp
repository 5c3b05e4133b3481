/*
 * Turns the Fight Card's table rows into typed objects and answers lookups on them. Populate reads
 * cells as text and parses them, with fallbacks for optional numbers and exceptions for missing
 * required columns or unreadable colours and card dates. PostLoad then links or checks what needs
 * other rows or tables, so the managers name those tables as dependencies in their constructors.
 * Tiers and loot are picked by talent ranges, and the ticket restore date is read once and moved
 * forward on each request.
 */
#include "fightcard/FightCardTables.h"

#include <algorithm>
#include <cctype>

#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueDataManager.h"
#include "core/RJUtils.h"
#include "core/ReaderErrors.h"
#include "core/data/CellText.h"
#include "core/data/TableInstance.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "fightcard/BotConstructionDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "loot/gacha/GachaWeightDataManager.h"
#include "loot/gacha/GachaWeightTable.h"

// The header declares these templates extern, so their code is built here alone; a manager
// declared there but left out here would fail to link. The two parameter tables also need the V2
// and ParamsDataManager layers they are built on.
template class OrvCore::DataManagerCore<FightCardDataManager, FightCardData>;
template class OrvCore::DataManager<FightCardDataManager, FightCardData>;
template class OrvCore::DataManagerCore<FightCardTiersDataManager, FightCardTierData>;
template class OrvCore::DataManager<FightCardTiersDataManager, FightCardTierData>;
template class OrvCore::DataManagerCore<FightCardLootDataManager, FightCardLootData>;
template class OrvCore::DataManager<FightCardLootDataManager, FightCardLootData>;
template class OrvCore::DataManagerCore<FightCardMapDataManager, FightCardMapData>;
template class OrvCore::DataManager<FightCardMapDataManager, FightCardMapData>;
template class OrvCore::DataManagerCore<FightCardParamsDataManager, OrvCore::ParamsData>;
template class OrvCore::DataManagerV2<FightCardParamsDataManager, OrvCore::ParamsData>;
template class OrvCore::ParamsDataManager<FightCardParamsDataManager>;
template class OrvCore::DataManagerCore<FightCardLoadoutParamDataManager, OrvCore::ParamsData>;
template class OrvCore::DataManagerV2<FightCardLoadoutParamDataManager, OrvCore::ParamsData>;
template class OrvCore::ParamsDataManager<FightCardLoadoutParamDataManager>;

namespace {

using OrvCore::RJUtils;

// The order must match Engine::DayOfWeek, starting with Sunday at 0, because ReadWeekday casts the
// index straight to that type.
constexpr const char* kWeekdays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Blank text gives an empty string. Once a first character is found, the search for the last
// cannot fail: " Monday " has first 1 and last 6, so 6 characters are kept.
std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

using OrvCore::DataTables::CellText;

// Goes through the cell's text, so a number exported as a string can be read as well.
int CellInt(const Engine::Json::Object& row, std::string_view key, int fallback) {
    return RJUtils::GetIntValue(CellText(row, key), fallback);
}

float CellFloat(const Engine::Json::Object& row, std::string_view key, float fallback) {
    return RJUtils::GetFloatValue(CellText(row, key), fallback);
}

// An empty cell gives no value rather than the bare folder, so a caller can tell that there is no
// art.
std::optional<std::string> ArtPath(const Engine::Json::Object& row, std::string_view key) {
    const std::string text = CellText(row, key);
    if (text.empty()) {
        return std::nullopt;
    }
    return "UI/FightCards/" + text;
}

} // namespace

// ---- texts -----------------------------------------------------------------------------------

Engine::Color FightCardText::ReadColour(std::string_view text) {
    // Brackets are dropped wherever they stand, so "[255,128,0]" and "255,128,0" read alike.
    std::string cleaned;
    for (char c : text) {
        if (c != '[' && c != ']') {
            cleaned += c;
        }
    }
    const std::vector<std::string> parts = OrvCore::DataTables::SplitList(cleaned, ',', true);
    // Three parts are the minimum; parts after the fourth are ignored.
    if (parts.size() < 3) {
        throw OrvCore::FormatException("the colour '" + std::string(text) + "' is not r,g,b[,a]");
    }
    // Alpha starts at 255, so a text with three parts ends up opaque.
    float values[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < parts.size() && i < 4; ++i) {
        const auto parsed = OrvCore::ParamsText::ParseFloat(parts[i]);
        if (!parsed) {
            throw OrvCore::FormatException("the colour part '" + parts[i] + "' is not a number");
        }
        values[i] = *parsed;
    }
    // Scales without clamping: 128 gives about 0.5, and a part above 255 gives a component above
    // 1.
    return {values[0] / 255.0f, values[1] / 255.0f, values[2] / 255.0f, values[3] / 255.0f};
}

// Compares whole names after trimming: " Monday " matches, "Mon" does not.
std::optional<Engine::DayOfWeek> FightCardText::ReadWeekday(std::string_view text, bool ignoreCase) {
    const std::string name = Trimmed(text);
    for (int d = 0; d < 7; ++d) {
        const std::string_view day = kWeekdays[d];
        // Equal length is required first, which keeps name[i] in range in the loop below.
        bool same = day.size() == name.size();
        for (std::size_t i = 0; same && i < day.size(); ++i) {
            // The casts matter: tolower is undefined for a negative char, which a non-ASCII byte
            // can be.
            same = ignoreCase ? std::tolower(static_cast<unsigned char>(day[i])) ==
                                    std::tolower(static_cast<unsigned char>(name[i]))
                              : day[i] == name[i];
        }
        if (same) {
            return static_cast<Engine::DayOfWeek>(d);
        }
    }
    return std::nullopt;
}

// ---- cards -----------------------------------------------------------------------------------

void FightCardData::ReadTime(const Engine::Json::Object& row, const char* key, bool start, Engine::DateTime& out) {
    const std::string text = CellText(row, key);
    // An empty cell leaves the time and the weekday fields as they were.
    if (text.empty()) {
        return;
    }
    // The date reader takes "Monday, 10:00" for today at 10:00: a text led by a weekday name is
    // the weekday form whatever that reader says.
    const bool weekday = FightCardText::ReadWeekday(OrvCore::DataTables::SplitList(text, ',', true).front(), true).has_value();
    // MaxValue marks a failed read: it is the parser's fallback, and the weekday form takes it
    // directly to skip the parser.
    const Engine::DateTime unread = Engine::DateTime::MaxValue();
    const Engine::DateTime parsed = weekday ? unread : RJUtils::ParseDateTime(text, unread);
    if (parsed != unread) {
        out = parsed;
        return;
    }
    // Both the weekday form and unreadable text get here; only the check below tells them apart,
    // so the warning is also logged just before the exception.
    Engine::Debug::LogWarning(std::string(start ? "Start" : "End") + ": Day of Week! " + ID() + "\n" + text);
    const std::vector<std::string> parts = OrvCore::DataTables::SplitList(text, ',', true);
    const auto day = FightCardText::ReadWeekday(parts.front(), true);
    if (!day) {
        throw OrvCore::FormatException("fight card '" + ID() + "': '" + text + "' is neither a date nor a weekday");
    }
    // Just the day is kept. "Monday, 10:00" sets DayActive to Monday, drops the hour and leaves
    // the time field untouched.
    DayActive = *day;
    // A weekday in the end cell does not make the row daily; that takes one in the start cell.
    if (start) {
        Daily = true;
    }
}

void FightCardData::Populate(const Engine::Json::Object* row) {
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    // Set first because the messages in ReadTime name the card by its ID.
    SetID(CellText(r, "FightCardID"));
    LeagueID = CellText(r, "LeagueID");
    RewardID = CellText(r, "RewardID");
    LootTableID = CellText(r, "LootTableID");
    BotConstructID = CellText(r, "BotConstructionID");
    SlotID_1 = CellText(r, "SlotID_1");
    SlotID_2 = CellText(r, "SlotID_2");
    SlotID_3 = CellText(r, "SlotID_3");
    FormationID = CellText(r, "FormationID");
    EventCarouselID = CellText(r, "EventCarouselID");
    FreePlays = CellInt(r, "FreePlays", 0);
    MinSuperstarsRequired = CellInt(r, "MinSuperstarsRequired", 0);
    OpponentNum = CellInt(r, "OpponentNum", 0);
    SlotNum = CellInt(r, "FightCardSlotNum", 0);
    // The fallbacks from here on repeat the field defaults in the header; change both together.
    FCDifficultyMod = CellFloat(r, "FCDifficultyMod", 0.8f);
    MinTalentScore = CellInt(r, "MinTalentScore", 500);
    DefaultSlope = CellInt(r, "DefaultSlope", 100);
    DefaultMaxPoint = CellInt(r, "DefaultMaxPoint", 9);
    // The column names differ from the fields for this value and the next two, so a search for the
    // field name will not find the column.
    BotMoveMod = CellFloat(r, "MovePercentMod", 0.33f);
    LowestTalent = CellFloat(r, "FightCardLowestTalentMod", 0.0f);
    ModifierAdjustment = CellFloat(r, "FightCardModifierAdjustment", 0.0f);
    BattleHubImageOTA = ArtPath(r, "BattleHubOTAArt");
    FightCardHubImageOTA = ArtPath(r, "BackgroundOTAArt");
    BattleHubTileArt = ArtPath(r, "BattleHubPlate");
    const std::pair<const char*, Engine::Color*> colours[] = {{"PrimaryColor_1", &PrimaryColor_1},
                                                              {"PrimaryColor_2", &PrimaryColor_2},
                                                              {"SecondaryColor_1", &SecondaryColor_1},
                                                              {"SecondaryColor_2", &SecondaryColor_2}};
    // A blank cell keeps the header's default of all zeros, alpha included; a malformed one throws
    // and ends the row's reading.
    for (const auto& [key, colour] : colours) {
        const std::string text = CellText(r, key);
        if (!text.empty()) {
            *colour = FightCardText::ReadColour(text);
        }
    }
    ReadTime(r, "StartTime", true, StartTime);
    ReadTime(r, "EndTime", false, EndTime);
}

bool FightCardData::CheckAvailability() const {
    // StartTime and EndTime play no part in this answer. A row that is neither daily nor linked to
    // a league is unavailable.
    if (Daily) {
        return RJUtils::ServerTimeUtc().DayOfWeek() == DayActive;
    }
    return League && League->Active();
}

// PostLoad searches the bot sets and the leagues, so both tables have to be in place before the
// cards are finished.
FightCardDataManager::FightCardDataManager() {
    AddDependency(LeagueDataManager::Instance());
    AddDependency(FightCardLootDataManager::Instance());
    AddDependency(BotConstructionDataManager::Instance());
}

// One card with an unknown bot set throws and ends the loop, so the rows after it are not linked
// either.
void FightCardDataManager::PostLoad() {
    for (FightCardData* row : DatabaseArray) {
        // Opponents are tuned by their set's rows: a card without one could never be raced.
        if (!BotConstructionDataManager::Instance().FindSet(row->BotConstructID)) {
            throw OrvCore::ArgumentException("fight card '" + row->ID() + "' names the bot set '" +
                                             row->BotConstructID + "', which db_BotConstruction.json lacks");
        }
        // The link stays null for a card without a league ID or while there is no league table, so
        // users of League must test it.
        row->League = row->LeagueID.empty() || !LeagueDataManager::HasInstance()
                          ? nullptr
                          : LeagueDataManager::Instance().GetData(row->LeagueID, true);
    }
}

// Compares the linked league, not the LeagueID text: before PostLoad has run nothing matches, nor
// does a card whose league was not found.
FightCardData* FightCardDataManager::FindByLeagueID(std::string_view leagueID) {
    for (FightCardData* row : DatabaseArray) {
        if (row->League && row->League->ID() == leagueID) {
            return row;
        }
    }
    return nullptr;
}

// ---- tiers -----------------------------------------------------------------------------------

void FightCardTierData::Populate(const Engine::Json::Object* row) {
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    // Tests only that the columns exist. An empty cell passes and is then read like any other.
    for (const char* key : {"id", "RewardTierID", "Tier"}) {
        if (!r.contains(key)) {
            throw OrvCore::KeyNotFoundException(std::string("fight card tier: the column '") + key + "' is missing");
        }
    }
    SetID(CellText(r, "id"));
    RewardTierID = CellText(r, "RewardTierID");
    Tier = CellInt(r, "Tier", 1);
    MinTalent = CellInt(r, "MinTalent", 0);
    MaxTalent = CellInt(r, "MaxTalent", 0);
    TicketID = CellText(r, "TicketID");
    TicketCost = CellInt(r, "TicketCost", 0);
    Name = CellText(r, "Name");
    IconOTAArt = CellText(r, "IconOTAArt");
    // Emptied first, so filling the same row again does not append a second set of matches.
    Items.clear();
    // Stops at the first missing number: with columns 1, 2 and 4, only the first two are read.
    for (int n = 1;; ++n) {
        const OrvCore::DataTables::NumberedColumn column("RewardTable_", n);
        if (!r.contains(column.View())) {
            break;
        }
        std::vector<RewardItem> match;
        for (const std::string& part : OrvCore::DataTables::SplitList(CellText(r, column.View()), ',', true)) {
            if (part.empty()) {
                continue;
            }
            try {
                auto entry = std::make_shared<RewardEntry>(part);
                match.push_back({std::move(entry), part});
            } catch (const std::exception&) {
                // A part that names no reward is skipped.
            }
        }
        // Pushed even when the cell is empty or nothing in it could be read, so Items[n - 1] keeps
        // standing for "RewardTable_" n.
        Items.push_back(std::move(match));
    }
}

std::string FightCardTierData::TicketCurrency() const {
    // A ticket ID that the currency table does not know gives the same empty answer as no ticket
    // at all.
    if (TicketID.empty() || !CurrencyDataManager::HasInstance() ||
        !CurrencyDataManager::Instance().GetData(TicketID, true)) {
        return {};
    }
    return TicketID;
}

// TicketCurrency looks its ID up among the currency rows, hence the dependency.
FightCardTiersDataManager::FightCardTiersDataManager() { AddDependency(CurrencyDataManager::Instance()); }

// Keeps the order of the table and does not sort by talent. The pointers lead to the table's own
// rows, and an unknown ID gives an empty list.
std::vector<FightCardTierData*> FightCardTiersDataManager::GetTiersForID(std::string_view id) const {
    std::vector<FightCardTierData*> tiers;
    for (FightCardTierData* row : DatabaseArray) {
        if (row->RewardTierID == id) {
            tiers.push_back(row);
        }
    }
    return tiers;
}

// With tiers 0-999, 1000-1999 and 2000-9999, the middle one is not the top because 2000 > 1999,
// while nothing starts above 9999. The comparison is strict, so a tier starting exactly at the
// row's MaxTalent does not count as above it.
bool FightCardTiersDataManager::IsTopTier(const FightCardTierData& row) {
    if (!HasInstance()) {
        return false;
    }
    for (const FightCardTierData* other : Instance().GetTiersForID(row.RewardTierID)) {
        if (other != &row && other->MinTalent > row.MaxTalent) {
            return false;
        }
    }
    return true;
}

// ---- loot ------------------------------------------------------------------------------------

void FightCardLootData::Populate(const Engine::Json::Object* row) {
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    // Adds one band per call and must not clear Entries: ParseRows calls this once for every row
    // that shares the table's ID.
    FightCardLootEntry entry;
    entry.MinTalent = CellInt(r, "MinTalent", 0);
    // A band without an upper bound is open-ended.
    entry.MaxTalent = CellInt(r, "MaxTalent", INT_MAX);
    // Unlike the tier columns, a gap does not end the reading, but later ids move up: "BasicPull1"
    // and "BasicPull3" land at places 0 and 1.
    for (int n = 1; n <= 10; ++n) {
        const OrvCore::DataTables::NumberedColumn pull("BasicPull", n);
        if (r.contains(pull.View())) {
            entry.BasicPull.push_back(CellText(r, pull.View()));
        }
        const OrvCore::DataTables::NumberedColumn box("LootBox", n);
        if (r.contains(box.View())) {
            entry.LootBox.push_back(CellText(r, box.View()));
        }
    }
    Entries.push_back(std::move(entry));
}

// Both bounds are inclusive and the earlier band wins: with 0-100 and 100-200, power 100 takes the
// first. A power below all bands also falls to the last one. The pointer leads into Entries, so
// adding another band can invalidate it.
const FightCardLootEntry* FightCardLootData::GetEntryForPower(int power) const {
    for (const FightCardLootEntry& entry : Entries) {
        if (entry.MinTalent <= power && power <= entry.MaxTalent) {
            return &entry;
        }
    }
    return Entries.empty() ? nullptr : &Entries.back();
}

std::vector<std::shared_ptr<RewardEntry>> FightCardLootData::GetAllPossibleRewards(int power,
                                                                                   int index) const {
    std::vector<std::shared_ptr<RewardEntry>> rewards;
    const FightCardLootEntry* entry = GetEntryForPower(power);
    // A table without bands gives no entry, and without the weight tables no id can be resolved;
    // both end in an empty list.
    if (!entry || !GachaWeightDataManager::HasInstance()) {
        return rewards;
    }
    for (const std::vector<std::string>* ids : {&entry->BasicPull, &entry->LootBox}) {
        for (std::size_t i = 0; i < ids->size(); ++i) {
            // The index is applied to each list on its own: 0 takes the first basic pull and the
            // first loot box, -1 takes all, and one past the end of both gives nothing.
            if (index >= 0 && i != std::size_t(index)) {
                continue;
            }
            if (const GachaWeightTable* table = GachaWeightDataManager::Instance().GetData((*ids)[i], true)) {
                const auto& possible = table->AllPossibleRewards();
                // Shares the weight table's entries instead of copying them. Nothing is merged, so
                // a reward found in two tables is listed twice.
                rewards.insert(rewards.end(), possible.begin(), possible.end());
            }
        }
    }
    return rewards;
}

void FightCardLootDataManager::ParseRows(const Engine::Json::Array& list) {
    for (const Engine::Json::Value& element : list) {
        const Engine::Json::Object* object = element.if_object();
        const std::string tableId = object ? CellText(*object, "TableID") : std::string();
        // Finds a table begun by an earlier row of this same list: rows A, A, B make two tables,
        // the second A joining the first.
        FightCardLootData* table = GetData(tableId, true);
        if (!table) {
            auto made = std::make_unique<FightCardLootData>();
            // The ID must be set before the table is added, since later rows look it up by that
            // ID.
            made->SetID(tableId);
            table = AddToDatabase(std::move(made), object);
        }
        // Runs for new and existing tables alike, as each row brings its own band.
        table->Populate(object);
    }
}

// ---- parameters ------------------------------------------------------------------------------

Engine::DateTime FightCardParamsDataManager::ReadRestoreDate(const std::optional<std::string>& text) {
    if (text && !text->empty()) {
        const bool weekday =
            FightCardText::ReadWeekday(OrvCore::DataTables::SplitList(*text, ',', true).front(), true).has_value();
        // Same order as in ReadTime: a text led by a weekday bypasses the date parser, and
        // MaxValue marks a failed read.
        const Engine::DateTime unread = Engine::DateTime::MaxValue();
        const Engine::DateTime parsed = weekday ? unread : RJUtils::ParseDateTime(*text, unread);
        if (parsed != unread) {
            // Marks the parsed value as UTC, in line with the server's UTC clock it is later
            // compared with.
            return Engine::DateTime::SpecifyKind(parsed, Engine::DateTimeKind::Utc);
        }
        const std::vector<std::string> parts = OrvCore::DataTables::SplitList(*text, ',', true);
        if (parts.size() >= 2) {
            // The case must match here, unlike in ReadTime: "monday,10:00" ends at the Sunday
            // fallback.
            const auto day = FightCardText::ReadWeekday(parts[0], false);
            const auto time = Engine::TimeSpan::TryParse(parts[1]);
            if (day && time) {
                try {
                    // Splits the time by whole-number division: "10:30" is 37800 seconds, so the
                    // hour is 37800 / 3600 = 10 and the minute 630 % 60 = 30.
                    const int hour = static_cast<int>(time->TotalSeconds()) / 3600;
                    const int minute = static_cast<int>(time->TotalSeconds()) / 60 % 60;
                    // The hour and minute only help to choose the day; Date() then cuts the result
                    // to midnight.
                    return RJUtils::ServerTimeNextDate(*day, hour, minute).Date();
                } catch (const std::exception&) {
                    // Falls back below.
                }
            }
        }
    }
    // Reached when the value is missing, has too few parts, cannot be read or made the calculation
    // throw, so the caller gets a date in each case.
    return RJUtils::ServerTimeNextDate(Engine::DayOfWeek::Sunday, 0, 0).Date();
}

Engine::DateTime FightCardParamsDataManager::FightCardTicketRestoreDate() const {
    const std::int64_t now = RJUtils::EpochTime(RJUtils::ServerTimeUtc());
    const std::int64_t stored = RJUtils::EpochTime(restoreDate_);
    // A stored date equal to now is not ahead and moves on by a week.
    if (stored > now) {
        return restoreDate_;
    }
    // Whole weeks, so a date read long ago still answers the next restore.
    constexpr std::int64_t kWeek = 7 * 24 * 3600;
    // The division drops the part week and the 1 carries the date past now: 10 days ago gives 1 +
    // 1 = 2 weeks, which is 4 days ahead. Exactly 7 days ago also gives 2 weeks, 7 days ahead. The
    // stored date itself is not changed.
    const std::int64_t weeks = (now - stored) / kWeek + 1;
    return restoreDate_.AddDays(static_cast<double>(weeks * 7));
}

void FightCardParamsDataManager::PostLoad() {
    // The fallbacks in this method repeat the header's initial values, so keep the two in step.
    FightCardLowestTalentMod = LoadFloat("FightCardLowestTalentMod", 0.9f);
    FightCardModifierAdjustment = LoadFloat("FightCardModifierAdjustment", 0.05f);
    const OrvCore::ParamsData* restore = GetData("TicketRestoreDate", true);
    // A missing row and a row without a value are treated alike; both reach the Sunday fallback.
    restoreDate_ = ReadRestoreDate(restore ? restore->v : std::nullopt);
    FightCardTicketRatio = LoadFloat("FightCardTicketRatio", 0.0f);
    FightCardTicketMin = LoadInt("FightCardTicketMin", 0);
    FightCardTicketMax = LoadInt("FightCardTicketMax", 0);
    MaxSimFightCardCap = LoadInt("MaxSimFightCardCap", 20);
    // This override stands in for the base step, so it has to call that step itself.
    OrvCore::ParamsDataManager<FightCardParamsDataManager>::PostLoad();
}

// ---- map templates ---------------------------------------------------------------------------

void FightCardMapData::Populate(const Engine::Json::Object* row) {
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    // Checks that the column exists, not that it holds text: an empty cell is accepted.
    auto required = [&r](std::string_view key) {
        if (!r.contains(key)) {
            throw OrvCore::KeyNotFoundException("fight card map: the column '" + std::string(key) + "' is missing");
        }
        return CellText(r, key);
    };
    SetID(required("MapTemplateID"));
    MapNodeJson = required("MapNodeJson");
    BGTheme = required("BGTheme");
    // Columns count from 1 and the array from 0, so "Opponent_12" fills Opponent[11]. All twelve
    // columns must exist, even if a map leaves some empty.
    for (int i = 0; i < 12; ++i) {
        Opponent[i] = required(OrvCore::DataTables::NumberedColumn("Opponent_", i + 1).View());
    }
}
