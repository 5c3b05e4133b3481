/*
 * Turns JSON rows into boost records and answers which of them are in force. Populate reads one
 * row, settles its dates and enums, and enters a row with a BoostType in LTBoostDict; the queries
 * later filter the loaded rows by source type and schedule, and some also by feature lock, match
 * mode and target. Facts about characters, sides, eras and trophies come through GearModelHooks,
 * whose EnsureInstalled has to run before a slot is read. LTBoostDict holds plain pointers to
 * rows, so it is emptied whenever the table is unloaded.
 */
#include "gear/boosts/BoostDataManager.h"

#include "core/data/TableInstance.h"

// The header declares both templates extern, which stops other files from instantiating them;
// without these two lines the link could fail on the base class's members.
template class OrvCore::DataManagerCore<BoostDataManager, BoostData>;
template class OrvCore::DataManager<BoostDataManager, BoostData>;

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>

#include "core/ColumnSet.h"
#include "core/RJUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "core/features/MenuType.h"
#include "gear/GearPlayerHooks.h"
#include "gear/GearModelHooks.h"
#include "gear/boosts/BoostItem.h"
#include "gear/parts/BuffData.h"

using OrvCore::RJUtils;

namespace {

// A missing key gives MinValue, the mark IsPerpetual tests for, so a row without dates counts as
// permanent. A date that is present is stamped as UTC because the schedule is compared with the
// server's UTC time.
Engine::DateTime ReadUtcDate(const Engine::Json::Object& row, std::string_view key) {
    if (!row.contains(key)) {
        return Engine::DateTime::MinValue();
    }
    const Engine::DateTime date = RJUtils::LoadDateTimeHelper(row, key, Engine::DateTime::MinValue());
    return Engine::DateTime::SpecifyKind(date, Engine::DateTimeKind::Utc);
}

// +1 above zero, -1 below, 0 at zero or for text that is no number.
int NumberNetSign(std::string_view text) {
    double value = 0;
    if (!Engine::TryParseDouble(text, value)) {
        return 0;
    }
    // The smallest positive float, about 1.4e-45, so only values that are practically zero count
    // as zero. "0.05" gives 1, "-5" gives -1, and a word such as "Green" has already returned 0.
    const double epsilon = std::numeric_limits<float>::denorm_min();
    return value > epsilon ? 1 : (value < -epsilon ? -1 : 0);
}

// Tells whether a row's event kind covers a match mode. FF is the strict case: it takes FF rows
// but not Both, so a Both row passes PVP, PVE and FC and fails FF. A row marked All passes
// everywhere, and the mode ALL accepts every row.
bool EventFitsMode(Boost_Event_Type event, MatchMode mode) {
    if (event == Boost_Event_Type::All) {
        return true;
    }
    switch (mode) {
    case MatchMode::PVP:
        return event == Boost_Event_Type::Both || event == Boost_Event_Type::PVP;
    case MatchMode::FF:
        return event == Boost_Event_Type::FF;
    case MatchMode::ALL:
        return true;
    case MatchMode::PVE:
    case MatchMode::FC:
        return event == Boost_Event_Type::Both || event == Boost_Event_Type::PVE;
    }
    // Reached only by a mode value that none of the cases lists.
    return false;
}

// The limited-time character boosts are a menu feature; perpetual rows do not wait for it.
bool LimitedTimeBoostsUnlocked() {
    return GearPlayerHooks::FeatureUnlocked(MenuType::LTECharacterBoosts);
}

// Keeps the order in which values first appear, which a sorted set would lose. The search is
// linear, so it suits short lists.
void AppendDistinct(std::vector<std::string>& list, std::string value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) {
        list.push_back(std::move(value));
    }
}

// The break goes in only once some text has been written, so empty lines at the front vanish while
// later ones stay: {"", "a"} gives "a", and {"a", "", "b"} gives "a", a blank line, then "b".
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        if (!out.empty()) {
            out += '\n';
        }
        out += line;
    }
    return out;
}

// The text and number columns of a boost row; its dates are read by their own reader.
#define BOOST_COLUMNS(X)                                                                                     \
    X(ID)                                                                                                    \
    X(Name)                                                                                                  \
    X(LogoTexture)                                                                                           \
    X(Type)                                                                                                  \
    X(EventAffected)                                                                                         \
    X(WrestlerGroupID)                                                                                       \
    X(Duration)                                                                                              \
    X(BoostResultValue1)                                                                                     \
    X(BoostResultValue2)                                                                                     \
    X(Description)                                                                                           \
    X(BuffType)                                                                                              \
    X(BoostType)

// Makes from the list above the indices (kID, kName and so on), their count and the BoostColumns()
// accessor that Populate uses, so a new text column starts as one more X() entry.
ORV_DECLARE_COLUMNS(BOOST_COLUMNS, BoostColumn, kBoostColumnCount, BoostColumns)

} // namespace

void BoostData::Populate(const Engine::Json::Object* object) {
    const Engine::Json::Object& row = OrvCore::DataTables::RowOrEmpty(object);
    // The columns found in one pass; a present number goes through the table's integer reader,
    // for its rules, errors and their log.
    const OrvCore::ColumnSet<kBoostColumnCount>& columns = BoostColumns();
    const auto cells = columns.Find(row);
    auto text = [&](BoostColumn column) {
        return OrvCore::CellTextOr(cells[column], columns.Name(column), "");
    };
    // Set before anything else because the messages further down quote ID().
    SetID(text(kID));
    Name = text(kName);
    LogoTexture = "UI/JobIcons/" + text(kLogoTexture);
    const std::string type = text(kType);
    const std::string eventAffected = text(kEventAffected);
    WrestlerGroupID = text(kWrestlerGroupID);
    Duration = cells[kDuration] ? RJUtils::LoadInt(row, "Duration", 0) : 0;
    BoostResultValue1 = text(kBoostResultValue1);
    BoostResultValue2 = text(kBoostResultValue2);
    // Starts at 1 to leave the first character as written; an empty or one-character text skips
    // the loop. BoostItem::ParseValData matches member names exactly, so a colour has to arrive in
    // this casing. The cast to unsigned char is needed because std::tolower is undefined for
    // negative char values.
    for (std::size_t i = 1; i < BoostResultValue2.size(); ++i) {
        BoostResultValue2[i] =
            static_cast<char>(std::tolower(static_cast<unsigned char>(BoostResultValue2[i])));
    }
    Description = text(kDescription);
    Buff = text(kBuffType);
    BoostType = text(kBoostType);

    // These three names are no members of Boost_Source_Type, so they have to be caught before the
    // lookup by name, which would send them to the error branch.
    if (type == "FightCard" || type == "FactionFeud" || type == "Trophy") {
        SourceType = Boost_Source_Type::ConditionLimited;
        if (type == "Trophy") {
            // Replaces whatever group the row named. It has to happen before CharacterType is
            // worked out below, where this text matches the enum member of the same name.
            WrestlerGroupID = "All_Gantreks_Hybrids";
        }
    } else if (type == "Persistent" || type == "TimeLimited") {
        // Old names that still load: "Persistent" becomes Item and "TimeLimited" becomes
        // Automatic, each with a warning that names its replacement.
        SourceType = type == "Persistent" ? Boost_Source_Type::Item : Boost_Source_Type::Automatic;
        Engine::Debug::LogWarning(Engine::Format("Boost Type '{0}' is deprecated, please use '{1}' instead.",
                                                 type, Engine::EnumToString(SourceType)));
    } else if (std::optional<Boost_Source_Type> source =
                   OrvCore::DataTables::FindEnumByName<Boost_Source_Type>(type)) {
        SourceType = *source;
    } else {
        Engine::Debug::LogError("DATA ERROR: Type field could not convert to defined type [" + type +
                                "] on ID [" + ID() + "]");
        // OneTime keeps a row of unknown type out of GetActiveBoosts, which takes only Automatic
        // rows.
        SourceType = Boost_Source_Type::OneTime;
    }

    StartTime = ReadUtcDate(row, "StartTime");
    EndTime = ReadUtcDate(row, "EndTime");

    // Stays in place for an empty column and also for an unknown name, which is only warned about.
    EventAffectType = Boost_Event_Type::Both;
    if (!eventAffected.empty()) {
        if (std::optional<Boost_Event_Type> event =
                OrvCore::DataTables::FindEnumByName<Boost_Event_Type>(eventAffected)) {
            EventAffectType = *event;
        } else {
            Engine::Debug::LogWarning("EventAffected field could not convert to defined type [" +
                                      eventAffected + "] on ID [" + ID() + "]");
        }
    }
    // A row with another parent, or none, leaves the manager's dictionary alone. BoostType has to
    // be read by now, since it is the key, and the row must stay at this address while it is
    // listed.
    if (!BoostType.empty() && Parent() == &BoostDataManager::Instance()) {
        BoostDataManager::Instance().RegisterLTBoost(this);
    }

    // The target is settled in a fixed order: an empty name means everyone, then a member name
    // such as "User" means that member, then a known era means Group, and whatever is left is
    // taken as the ID of one superstar group.
    if (WrestlerGroupID.empty()) {
        CharacterType = Boost_Character_Type::Persistent;
    } else if (std::optional<Boost_Character_Type> target =
                   OrvCore::DataTables::FindEnumByName<Boost_Character_Type>(WrestlerGroupID)) {
        CharacterType = *target;
    } else {
        GearModelHooks::EnsureInstalled();
        // With the slot unfilled no name counts as an era, so the row becomes Single.
        const bool era = GearModelHooks::IsEraCategory && GearModelHooks::IsEraCategory(WrestlerGroupID);
        CharacterType = era ? Boost_Character_Type::Group : Boost_Character_Type::Single;
    }
}

// Tests the target alone. Schedule, match mode and the feature lock are left to the caller, as
// GetActiveBoosts does.
bool BoostData::IsBoostActive(const CharacterData* character, const OrvCore::PlayerType& side) const {
    GearModelHooks::EnsureInstalled();
    // Without a character or a filled slot the target is a default one, which is why Single and
    // Group test the pointer again before they use its groupId.
    const GearModelHooks::RowTarget target = character && GearModelHooks::RowTargetOf
                                                 ? GearModelHooks::RowTargetOf(*character)
                                                 : GearModelHooks::RowTarget{};
    // -1 equals neither side's index, so without the slot both User and Opponent rows answer
    // false.
    const int sideIndex = GearModelHooks::SideIndex ? GearModelHooks::SideIndex(side) : -1;
    switch (CharacterType) {
    case Boost_Character_Type::Single:
        return character && target.groupId == WrestlerGroupID;
    case Boost_Character_Type::Group:
        return character && IsInEraLinkGroup(target.groupId);
    case Boost_Character_Type::Persistent:
    case Boost_Character_Type::All:
        return true;
    case Boost_Character_Type::All_Gantreks_Hybrids:
        return target.kind == GearModelHooks::RowTarget::kHuman;
    case Boost_Character_Type::All_Morvath:
        return target.kind == GearModelHooks::RowTarget::kZombie;
    case Boost_Character_Type::User:
        return sideIndex == 0;
    case Boost_Character_Type::Opponent:
        return sideIndex == 1;
    }
    return false;
}

// Looks up in two steps: WrestlerGroupID picks the era's entry in the link table, then groupId is
// searched for in that entry's list.
bool BoostData::IsInEraLinkGroup(const std::string& groupId) const {
    GearModelHooks::EnsureInstalled();
    const auto* links = GearModelHooks::EraLinkGroups ? GearModelHooks::EraLinkGroups() : nullptr;
    // Returns ahead of the error below, so the row's single message is not used up while there are
    // no links to check against.
    if (!links) {
        return false;
    }
    const auto& eras = *links;
    const auto era = eras.find(WrestlerGroupID);
    if (era == eras.end()) {
        // Asked for every character on every screen: say it once per row.
        if (!unknownEraLogged_) {
            unknownEraLogged_ = true;
            Engine::Debug::LogError("DATA ERROR: boost [" + ID() + "] names the era link group [" +
                                    WrestlerGroupID + "] that no link row lists");
        }
        return false;
    }
    return std::find(era->second.begin(), era->second.end(), groupId) != era->second.end();
}

// A stored Description comes back as the raw key; unlike the manager's description methods, this
// one does not localise it.
std::string BoostData::GetBoostDescription(bool playerSide) const {
    return Description.empty() ? GetBoostDescriptionForceUpdate(playerSide) : Description;
}

// Builds a temporary BoostItem and a BuffData from it on every call and returns one of its two
// texts. Nothing is cached, so avoid calling it in a tight loop.
std::string BoostData::GetBoostDescriptionForceUpdate(bool playerSide) const {
    const BuffData buff{BoostItem(*this)};
    return playerSide ? buff.Desc : buff.DescAI;
}

bool BoostData::IsPerpetual() const {
    return StartTime == Engine::DateTime::MinValue() &&
           (EndTime == Engine::DateTime::MinValue() || EndTime == Engine::DateTime::MaxValue());
}

// The end is exclusive: with a window from 10:00 to 12:00, 12:00 itself is already outside, so
// back-to-back windows never overlap. A row with only an end runs until that end. A row with a
// start but no end is not perpetual and never in its window, since no time lies before MinValue.
bool BoostData::IsScheduleActive(Engine::DateTime t) const {
    return IsPerpetual() || (StartTime <= t && t < EndTime);
}

// Ranges from -2 to 2. "10" with "-5" cancels out to 0, while "10" with "Green" gives 1 because a
// word adds nothing.
int BoostData::GetBoostNetDirection() const {
    return NumberNetSign(BoostResultValue1) + NumberNetSign(BoostResultValue2);
}

std::vector<int> BoostData::GetRangeFromString(std::string_view text) {
    if (text.empty()) {
        return {1};
    }
    // The first minus is taken as the separator, so "-5" is never read as a negative number.
    const std::size_t minus = text.find('-');
    if (minus == std::string_view::npos) {
        int value = 0;
        Engine::TryParseInt(text, value);
        return {value};
    }
    int from = 0;
    int to = 0;
    // Both halves must parse and must rise: "3-5" gives 3, 4, 5, while "5-3" and "3-3" fall
    // through to the error.
    if (Engine::TryParseInt(text.substr(0, minus), from) && Engine::TryParseInt(text.substr(minus + 1), to) &&
        from < to) {
        std::vector<int> out;
        for (int i = from; i <= to; ++i) {
            out.push_back(i);
        }
        return out;
    }
    Engine::Debug::LogError("BoostDataManager: Invalid Int Range from String -- " + std::string(text));
    return {1};
}

// The first row of a type creates its list. Nothing checks for repeats, so registering a row twice
// would list it twice.
void BoostDataManager::RegisterLTBoost(BoostData* row) {
    LTBoostDict[row->BoostType].push_back(row);
}

void BoostDataManager::Unload() {
    OrvCore::DataManager<BoostDataManager, BoostData>::Unload();
    // Filled by the rows while they are read: a reload must not list each row twice.
    LTBoostDict.clear();
}

std::vector<BoostData*> BoostDataManager::GetActiveBoosts(const CharacterData* character,
                                                          const OrvCore::PlayerType& side,
                                                          MatchMode mode) const {
    // Time and lock are read once, so every row is judged at the same instant.
    const Engine::DateTime now = RJUtils::ServerTimeUtc();
    const bool unlocked = LimitedTimeBoostsUnlocked();
    std::vector<BoostData*> out;
    for (BoostData* row : DatabaseArray) {
        // The target test comes last on purpose: it goes through the hooks and may log an unknown
        // era, so it runs only for rows that pass everything else.
        if (row->SourceType == Boost_Source_Type::Automatic && row->IsScheduleActive(now) &&
            (unlocked || row->IsPerpetual()) && EventFitsMode(row->EventAffectType, mode) &&
            row->IsBoostActive(character, side)) {
            out.push_back(row);
        }
    }
    return out;
}

std::vector<BoostData*> BoostDataManager::GetAllActiveBoosts() const {
    const Engine::DateTime now = RJUtils::ServerTimeUtc();
    const bool unlocked = LimitedTimeBoostsUnlocked();
    std::vector<BoostData*> out;
    GearModelHooks::EnsureInstalled();
    // Rows of type "Trophy" load as ConditionLimited, which the Automatic filter below passes
    // over; they are therefore added here and are not listed twice. Their schedule and the feature
    // lock are not tested.
    const std::vector<const BoostData*> trophies =
        GearModelHooks::TrophyBoosts ? GearModelHooks::TrophyBoosts() : std::vector<const BoostData*>{};
    // The list must hold no null entries, since each one's ID is read at once.
    for (const BoostData* trophy : trophies) {
        // The controller answers with rows of this table: look them up here to hand them on as
        // the table's own.
        if (BoostData* row = const_cast<BoostDataManager*>(this)->GetData(trophy->ID(), true)) {
            // A trophy whose ID the table does not know gives null above and is left out.
            out.push_back(row);
        }
    }
    for (BoostData* row : DatabaseArray) {
        if (row->SourceType == Boost_Source_Type::Automatic && row->IsScheduleActive(now) &&
            (unlocked || row->IsPerpetual())) {
            out.push_back(row);
        }
    }
    return out;
}

// Looks only at the kind of target, not at schedule or character, so pass rows that are already
// filtered. A null list and an empty one both give false.
bool BoostDataManager::IsIndividualBoostActive(const std::vector<BoostData*>* rows) {
    if (!rows) {
        return false;
    }
    return std::any_of(rows->begin(), rows->end(), [](const BoostData* row) {
        return row->CharacterType == Boost_Character_Type::Single ||
               row->CharacterType == Boost_Character_Type::Group;
    });
}

// Unlike GetActiveBoosts, this does not ask whether the limited-time feature is unlocked; a caller
// that cares has to check that itself.
std::optional<std::vector<std::string>>
BoostDataManager::CheckActiveLTBoost(std::string_view boostType) const {
    auto it = LTBoostDict.find(boostType);
    if (it == LTBoostDict.end()) {
        // Kept apart from an empty list, which means that the type is known but no row with a
        // group is in force now.
        return std::nullopt;
    }
    const Engine::DateTime now = RJUtils::ServerTimeUtc();
    std::vector<std::string> groups;
    for (const BoostData* row : it->second) {
        // Rows with an empty group target everyone and so have no name to add.
        if (row->SourceType == Boost_Source_Type::Automatic && row->IsScheduleActive(now) &&
            !row->WrestlerGroupID.empty()) {
            AppendDistinct(groups, row->WrestlerGroupID);
        }
    }
    return groups;
}

// Walks the same rows as CheckActiveLTBoost but also takes those without a group. An unknown type
// and a type with nothing in force both give an empty text.
std::string BoostDataManager::GetActiveBoostDescription(std::string_view boostType) const {
    auto it = LTBoostDict.find(boostType);
    if (it == LTBoostDict.end()) {
        return {};
    }
    const Engine::DateTime now = RJUtils::ServerTimeUtc();
    std::vector<std::string> lines;
    for (const BoostData* row : it->second) {
        if (row->SourceType == Boost_Source_Type::Automatic && row->IsScheduleActive(now)) {
            // Duplicates are judged after localisation, so two different keys with the same
            // wording make one line.
            AppendDistinct(lines, OrvCore::OrvLocalization::Get(row->Description));
        }
    }
    return JoinLines(lines);
}

// Describes the rows exactly as handed in, with no test of schedule or source type, so the caller
// decides which ones count.
std::string BoostDataManager::GetBoostsDescription(const std::vector<BoostData*>& rows) {
    std::vector<std::string> lines;
    for (const BoostData* row : rows) {
        AppendDistinct(lines, OrvCore::OrvLocalization::Get(row->Description));
    }
    return JoinLines(lines);
}
