/*
 * Reads side-bar link rows from JSON and picks the ones to show at a location. Populate turns a
 * row's texts into flags, schedule windows, requirement maps and an offer id taken from the link.
 * GetActiveLinks then filters rows by type, location, feature gate, advert state, window and
 * offer, and sorts what remains. Category and superstar group ids are checked against their own
 * tables while a row is read, so those tables must exist before this one loads. Requirement ranges
 * stay as text until FulfillsOfferRequirements compares them with a character.
 */
#include "home/sidebar/SidebarLinkDataManager.h"

#include <algorithm>
#include <cmath>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/tables/WrestlerLinksDataManager.h"
#include "core/RJUtils.h"
#include "core/TextSplit.h"
#include "core/RJUtilsClock.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/data/TableInstance.h"
#include "core/features/FeatureGateManager.h"
#include "engine/util/Format.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "store/ads/QFAdsManager.h"
#include "tutorial/TutorialController.h"

// The header declares these instantiations extern, so other sources rely on this one to provide
// them; without these lines the program would not link.
template class OrvCore::DataManagerCore<SidebarLinkDataManager, SidebarLinkData>;
template class OrvCore::DataManager<SidebarLinkDataManager, SidebarLinkData>;

namespace {

using Engine::DateTime;
using OrvCore::RJUtils;

// The names serve twice: ReadLocations turns them into flags, and FulfillsOfferRequirements turns
// a flag back into the name that keys the requirement maps. Both use the exact spelling, including
// case.
constexpr std::pair<const char*, int> kLocations[] = {
    {"Home", SidebarLinkLocation::Home},
    {"Home2", SidebarLinkLocation::Home2},
    {"Map", SidebarLinkLocation::Map},
    {"Superstar", SidebarLinkLocation::Superstar},
    {"All", SidebarLinkLocation::All},
};

constexpr std::pair<const char*, SidebarLinkType> kTypes[] = {
    {"None", SidebarLinkType::None},
    {"Offer", SidebarLinkType::Offer},
    {"CashContract", SidebarLinkType::CashContract},
    {"RewardedVideo", SidebarLinkType::RewardedVideo},
    {"NonOffer", SidebarLinkType::NonOffer},
    {"All", SidebarLinkType::All},
};

// Trims each piece after the split, so "Home, Map" yields "Home" and "Map" without the space.
std::vector<std::string> SplitTrimmed(std::string_view text, char separator) {
    std::vector<std::string> parts = OrvCore::SplitAll(text, separator);
    for (std::string& part : parts) {
        part = std::string(Engine::Trim(part));
    }
    return parts;
}

// Accepts a type name in any letter case or the enum's number written as text: "rewardedvideo" and
// "2" both give RewardedVideo. A JSON number is not a string and gives None, as does a number
// outside the table such as "9".
SidebarLinkType ReadType(const Engine::Json::Object& row) {
    const Engine::Json::Value* value = row.if_contains("Type");
    if (!value || !value->is_string()) {
        return SidebarLinkType::None;
    }
    const std::string_view text = value->as_string();
    for (const auto& [name, type] : kTypes) {
        if (Engine::EqualsIgnoreCase(text, name)) {
            return type;
        }
    }
    int number = 0;
    if (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c == '-' || std::isdigit((unsigned char)c); })) {
        number = std::atoi(std::string(text).c_str());
        for (const auto& [name, type] : kTypes) {
            if (int(type) == number) {
                return type;
            }
        }
    }
    return SidebarLinkType::None;
}

DateTime Now(std::optional<DateTime> now) {
    return now ? *now : OrvCore::RJClockUtils::ServerTimeUtc();
}

} // namespace

// ---- the row -------------------------------------------------------------------------------------

void SidebarLinkData::Populate(const Engine::Json::Object* object) {
    if (!object) {
        return;
    }
    const Engine::Json::Object& row = *object;
    // The id is set first because the messages logged or thrown further down name the row by it.
    SetID(RJUtils::LoadString(row, "ID", ""));
    Type = ReadType(row);
    IconTexture = "UI/SidebarLinks/" + RJUtils::LoadString(row, "IconTexture", "");
    LinkUri = RJUtils::LoadString(row, "LinkUri", "");
    const std::string textKey = RJUtils::LoadString(row, "Text", "");
    Text = textKey.empty() ? std::string() : OrvCore::OrvLocalization::Get(textKey);
    ShowTimer = RJUtils::LoadBool(row, "ShowTimer", false);
    if (const Engine::Json::Value* duration = row.if_contains("Duration"); duration && duration->is_number()) {
        // Rounds to the nearest whole number with halves going up: 2.5 becomes 3 and 2.4 becomes
        // 2. A value that is not a number leaves Duration unchanged.
        Duration = int(std::floor(duration->to_number<double>() + 0.5));
    }
    ReadSchedules(row);
    ReadLocations(row);
    ReadRequirements(row);

    // The link must form a URI with the scheme; a link that does not is a data error.
    const std::string uri = GetUri();
    // The scheme is put in by GetUri, so "://" is always found. The host runs from there to the
    // first '/', '?' or '#', or to the end of the text. An empty LinkUri gives an empty host and
    // is rejected.
    const std::size_t hostStart = uri.find("://") + 3;
    const std::size_t hostEnd = uri.find_first_of("/?#", hostStart);
    const std::string host = uri.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    if (host.empty() || host.find_first_of(" \t\r\n") != std::string::npos) {
        throw std::invalid_argument("sidebar link " + ID() + ": \"" + uri + "\" is not a valid URI");
    }
    OfferId.clear();
    // For the link "dat.action.offer/abc?x=1" the host ends at the slash, the path is "abc?x=1"
    // and OfferId becomes "abc". Without a slash right after the host the row has no offer id,
    // which HasOfferId reports to the callers.
    if (Engine::EqualsIgnoreCase(host, "dat.action.offer") && hostEnd != std::string::npos && uri[hostEnd] == '/') {
        const std::string path = uri.substr(hostEnd + 1);
        OfferId = path.substr(0, path.find_first_of("/?#"));
    }
}

void SidebarLinkData::ReadSchedules(const Engine::Json::Object& row) {
    Schedules.clear();
    const Engine::Json::Value* list = row.if_contains("Schedules");
    if (!list || !list->is_array()) {
        return;
    }
    for (const Engine::Json::Value& entry : list->as_array()) {
        // These checks only log. Whether the entry is kept depends on FromJson below, so an entry
        // can be reported here and still add a window.
        const bool badRepeat = entry.is_array() && entry.as_array().size() > 2 && !entry.as_array()[2].is_bool();
        if (!entry.is_array() || entry.as_array().empty() || badRepeat) {
            Engine::Debug::LogError("DATA ERROR: schedule parse error - " +
                                    std::string(badRepeat ? "repeat is not a boolean" : "not a list of dates"));
        }
        std::optional<OfferSchedule> window = OfferSchedule::FromJson(entry);
        if (!window) {
            Engine::Debug::LogError("DATA ERROR: sidebar link schedule entry is not valid:" + Engine::Json::Write(entry));
            continue;
        }
        Schedules.push_back(*window);
    }
}

void SidebarLinkData::ReadLocations(const Engine::Json::Object& row) {
    const Engine::Json::Value* list = row.if_contains("Locations");
    // A missing column keeps the default, every location. A column that is present but not a list
    // leaves the flags at 0, which matches no location.
    if (!list) {
        return;
    }
    OfferLocationConditions = 0;
    if (!list->is_array()) {
        return;
    }
    // Joining the entries before splitting lets one string hold several names: ["Home", "Map"] and
    // ["Home, Map"] both give 1 | 4 = 5.
    std::string joined;
    for (const Engine::Json::Value& name : list->as_array()) {
        if (name.is_string()) {
            joined += std::string(name.as_string()) + ",";
        }
    }
    for (const std::string& piece : SplitTrimmed(joined, ',')) {
        if (piece.empty()) {
            continue;
        }
        const auto* found = std::find_if(std::begin(kLocations), std::end(kLocations),
                                         [&](const auto& location) { return piece == location.first; });
        if (found == std::end(kLocations)) {
            Engine::Debug::LogWarning("SBL ID[" + ID() + "]   Condition information is not Valid!! [" + piece +
                                      "]. This condition need to be matched to one of OfferLocationTypeEnum.");
            // An unknown name is dropped by itself; the other names in the list still count.
            continue;
        }
        OfferLocationConditions |= found->second;
    }
}

// Each key is a location name and each value a list such as "Class:a|b, Talent:50-80": commas part
// the conditions, the colon ends the name and bars part the accepted values. Pieces without a
// colon are skipped.
void SidebarLinkData::ReadRequirements(const Engine::Json::Object& row) {
    const Engine::Json::Value* value = row.if_contains("Requirements");
    if (!value || !value->is_object()) {
        return;
    }
    for (const auto& entry : value->as_object()) {
        const std::string location(entry.key());
        const Engine::Json::Value& conditions = entry.value();
        if (location.empty() || !conditions.is_string()) {
            continue;
        }
        // Creates the entries even if no condition follows. An empty entry restricts nothing,
        // because the check treats it like a missing one.
        OfferConditions[location];
        OfferSSConditions[location];
        for (const std::string& condition : SplitTrimmed(conditions.as_string(), ',')) {
            const std::size_t colon = condition.find(':');
            if (condition.empty() || colon == std::string::npos) {
                continue;
            }
            const std::string name(Engine::Trim(std::string_view(condition).substr(0, colon)));
            const std::vector<std::string> values = SplitTrimmed(std::string_view(condition).substr(colon + 1), '|');
            // The key already gives the location, so a condition of this name is ignored.
            if (name == "Location") {
                continue;
            }
            if (name == "SS_GROUP_ID") {
                for (const std::string& id : values) {
                    // Only ids found in the group table are kept. If none is known the list stays
                    // empty and the location has no group restriction. Repeated SS_GROUP_ID
                    // conditions add to the same list.
                    if (!id.empty() && SSGroupDataManager::HasInstance() &&
                        SSGroupDataManager::Instance().GetData(id, true)) {
                        OfferSSConditions[location].push_back(id);
                    }
                }
            } else if (name == "Talent" || name == "GearLevel") {
                // Only the first value is read as a range: "50-80" is stored as the texts "50" and
                // "80". A lone "5" becomes 5 to 5 for GearLevel but is ignored for Talent. A later
                // range for the same location replaces the earlier one.
                const std::vector<std::string> range = values.empty() ? values : SplitTrimmed(values.front(), '-');
                if (range.size() >= 2) {
                    (name == "Talent" ? OfferTalentConditions : OfferGearLevelConditions)[location] = {range[0], range[1]};
                } else if (name == "GearLevel" && range.size() == 1 && !range[0].empty()) {
                    OfferGearLevelConditions[location] = {range[0], range[0]};
                }
            } else {
                std::vector<std::string> ids;
                for (const std::string& id : values) {
                    if (!id.empty() && CharacterCategoryDataManager::HasInstance() &&
                        CharacterCategoryDataManager::Instance().GetData(id, true)) {
                        ids.push_back(id);
                    }
                }
                // With no known id left the condition is dropped altogether; stored empty, it
                // would be one that no character could meet.
                if (ids.empty()) {
                    continue;
                }
                auto& byName = OfferConditions[location];
                // emplace does not overwrite, so a second condition of the same name for a
                // location stops the load instead of being lost unnoticed.
                if (!byName.emplace(name, std::move(ids)).second) {
                    throw std::invalid_argument("sidebar link " + ID() + ": a second \"" + name + "\" condition for " +
                                                location);
                }
            }
        }
    }
}

bool SidebarLinkData::FulfillsOfferRequirements(const CharacterItem& wrestler, int location) const {
    const char* name = nullptr;
    for (const auto& [text, flag] : kLocations) {
        if (flag == location) {
            name = text;
            break;
        }
    }
    // Combined flags such as Home | Home2 = 3 have no name in the table and pass unchecked.
    // Requirements stored under "All" apply only when All itself is asked for, not to each single
    // location.
    if (!name) {
        return true;
    }
    // A null category never matches, so a character without a class, rarity or tier fails any
    // condition on it.
    const auto listed = [](const std::vector<std::string>& ids, const CharacterCategoryData* category) {
        return category && std::find(ids.begin(), ids.end(), category->ID()) != ids.end();
    };
    if (const auto it = OfferSSConditions.find(name); it != OfferSSConditions.end() && !it->second.empty()) {
        if (std::find(it->second.begin(), it->second.end(), wrestler.SSGroupID) == it->second.end()) {
            return false;
        }
    }
    if (const auto it = OfferConditions.find(name); it != OfferConditions.end() && !it->second.empty()) {
        const auto& byName = it->second;
        if (const auto era = byName.find("Era"); era != byName.end()) {
            // One matching link is enough, as a superstar may have several. Having no link table
            // or no link list fails the condition.
            std::optional<std::vector<CharacterCategoryData*>> links;
            if (WrestlerLinksDataManager::HasInstance()) {
                links = WrestlerLinksDataManager::Instance().GetSSLinkList(wrestler.SSGroupID);
            }
            if (!links || std::none_of(links->begin(), links->end(),
                                       [&](const CharacterCategoryData* link) { return listed(era->second, link); })) {
                return false;
            }
        }
        const std::pair<const char*, CharacterCategoryData*> categories[] = {
            {"Class", wrestler.GetClassData()}, {"Rarity", wrestler.GetRarityData()}, {"Tier", wrestler.GetTierData()}};
        for (const auto& [kind, category] : categories) {
            if (const auto wanted = byName.find(kind); wanted != byName.end() && !listed(wanted->second, category)) {
                return false;
            }
        }
    }
    // A bound that is no whole number fails the range, reported with the row.
    const auto within = [&](const std::map<std::string, MinMaxVal>& ranges, int value, const char* what) {
        const auto it = ranges.find(name);
        if (it == ranges.end()) {
            return true;
        }
        int min = 0, max = 0;
        if (!Engine::TryParseInt(it->second.min, min) || !Engine::TryParseInt(it->second.max, max)) {
            Engine::Debug::LogError("DATA ERROR: sidebar link " + ID() + ": " + what + " range \"" + it->second.min +
                                    "-" + it->second.max + "\" is not two whole numbers");
            return false;
        }
        return min <= value && value <= max;
    };
    return within(OfferTalentConditions, wrestler.Talent, "Talent") &&
           within(OfferGearLevelConditions, wrestler.GearLevel, "GearLevel");
}

OffersData* SidebarLinkData::GetOffer() const {
    // Can be null even when HasOfferId is true, if the id is not in the offers table, so callers
    // test the result.
    return OfferId.empty() ? nullptr : OffersDataManager::Instance().GetData(OfferId);
}

bool SidebarLinkData::IsActive(std::optional<DateTime> now) const {
    if (Type == SidebarLinkType::Offer) {
        // A magnet offer overrules the row's own windows here; an Offer row whose offer is absent
        // or not a magnet is judged by them.
        if (OffersData* offer = GetOffer(); offer && offer->MagnetOffer) {
            return offer->IsActive();
        }
    }
    return GetActiveStart(now).has_value();
}

// Windows may overlap, so all of them are checked. With windows 1 to 10 and 5 to 20, at time 7
// both are active and the start is 1. An empty result means that no window is active.
std::optional<DateTime> SidebarLinkData::GetActiveStart(std::optional<DateTime> now) const {
    const DateTime t = Now(now);
    std::optional<DateTime> earliest;
    for (const OfferSchedule& window : Schedules) {
        DateTime start, end;
        if (window.IsActive(t, start, end) && (!earliest || start < *earliest)) {
            earliest = start;
        }
    }
    return earliest;
}

std::optional<DateTime> SidebarLinkData::GetActiveEnd(std::optional<DateTime> now) const {
    if (Type == SidebarLinkType::Offer) {
        // The offer's expiry replaces the schedule windows, unlike in GetActiveStart, which reads
        // the windows for every type. The windows are used only when the offer cannot be found.
        if (OffersData* offer = GetOffer()) {
            return offer->GetExpirationTime();
        }
    }
    const DateTime t = Now(now);
    std::optional<DateTime> latest;
    for (const OfferSchedule& window : Schedules) {
        DateTime start, end;
        // Takes the latest end, so overlapping windows act as one: 1 to 10 and 5 to 20 at time 7
        // give 20.
        if (window.IsActive(t, start, end) && (!latest || *latest < end)) {
            latest = end;
        }
    }
    return latest;
}

bool SidebarLinkData::SupportsLocation(int location) const {
    // For these two places the row's own Locations are not consulted. If both flags are passed,
    // the home placement decides. Home2 and Superstar fall through to the flag test.
    if (Type == SidebarLinkType::RewardedVideo &&
        (location & (SidebarLinkLocation::Home | SidebarLinkLocation::Map)) != 0) {
        const int placement = (location & SidebarLinkLocation::Home) != 0 ? 1 : 2;
        return GameSegmentationManager::Instance().IsAdvertPlacementActive(placement);
    }
    return (location & OfferLocationConditions) != 0;
}

// ---- the table -----------------------------------------------------------------------------------

bool SidebarLinkDataManager::LinkDate::operator<(const LinkDate& other) const {
    const bool video = data->Type == SidebarLinkType::RewardedVideo;
    const bool otherVideo = other.data->Type == SidebarLinkType::RewardedVideo;
    // Dates do not matter when exactly one side is a video: all videos go to the same end of the
    // list, which keeps the order consistent for sorting. Two videos, or two rows that are not
    // videos, compare by date.
    if (data->Type != other.data->Type && (video || otherVideo)) {
        return MiscParams::SidebarLinksAdsPreferred() ? video : otherVideo;
    }
    return date < other.date;
}

std::vector<SidebarLinkData*> SidebarLinkDataManager::GetActiveLinks(int location, SidebarLinkType type) {
    if (!TutorialController::IsFTUEComplete()) {
        return {};
    }
    const DateTime now = OrvCore::RJClockUtils::ServerTimeUtc();
    std::vector<LinkDate> passing;
    for (SidebarLinkData* row : GetDatabase()) {
        if (!row) {
            continue;
        }
        // NonOffer lets through every type except Offer, videos and contracts included; any other
        // value must equal the row's type.
        const bool typeOk = type == SidebarLinkType::All ||
                            (type == SidebarLinkType::NonOffer ? row->Type != SidebarLinkType::Offer : row->Type == type);
        if (!typeOk || !row->SupportsLocation(location)) {
            continue;
        }
        if (row->Type == SidebarLinkType::CashContract && !FeatureGateManager::IsFeatureActive(FeatureGate::gate_hc_contract)) {
            continue;
        }
        if (row->Type == SidebarLinkType::RewardedVideo) {
            QFAdsManager* ads = QFAdsManager::HasInstance() ? QFAdsManager::Instance() : nullptr;
            if (!ads || !ads->isVideoExpectedToLoad()) {
                if (ads) {
                    // Asks for the load and leaves the row out this time, so the video can appear
                    // on a later call once it is expected to load.
                    ads->LoadRewardedVideo();
                }
                continue;
            }
        }
        // Needed for every type, so a magnet offer is listed only while one of the row's own
        // windows is active too.
        const std::optional<DateTime> start = row->GetActiveStart(now);
        if (!start) {
            continue;
        }
        // Tests the id and not the type, so a cash contract linked to an offer also needs that
        // offer to be fully active.
        if (row->HasOfferId()) {
            OffersData* offer = row->GetOffer();
            if (!offer || !offer->IsFullyActive()) {
                continue;
            }
        }
        passing.push_back({row, *start});
    }
    // Being stable, the sort leaves rows with equal starts in table order.
    std::stable_sort(passing.begin(), passing.end());
    if (type == SidebarLinkType::Offer) {
        // Lower priority numbers come first, and rows of equal priority keep the start order from
        // the first sort. Priorities 2, 1, 1 with starts 9:00, 10:00, 11:00 end up as 10:00,
        // 11:00, 9:00. A request for All skips this step.
        std::stable_sort(passing.begin(), passing.end(), [](const LinkDate& a, const LinkDate& b) {
            const OffersData* x = a.data->GetOffer();
            const OffersData* y = b.data->GetOffer();
            return (x ? x->Priority() : 0) < (y ? y->Priority() : 0);
        });
    }
    std::vector<SidebarLinkData*> rows;
    rows.reserve(passing.size());
    for (const LinkDate& entry : passing) {
        rows.push_back(entry.data);
    }
    return rows;
}
