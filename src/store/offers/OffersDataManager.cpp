/*
 * Turns offer rows into OffersData objects and decides, whenever asked, which of them are active.
 * SetOffers replaces the rows, then CheckOffers picks the unseen active ones and OfferTimerStart
 * stamps their seen time, raises the badge counter and posts the state; GetOfferList filters and
 * sorts the same rows for display. Activity is worked out on demand from stock, dates, segment and
 * seen time, so the answer can change between two calls. The clock, segmentation, posting and
 * badge are reached through one replaceable set of hooks kept by HookStore.
 */
#include "store/offers/OffersDataManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "campaign/tables/QuestDataManager.h"
#include "core/OrvLogger.h"
#include "core/RJUtils.h"
#include "core/RJUtilsClock.h"
#include "core/StackCountManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/DataTables.h"
#include "core/data/MiscParams.h"
#include "core/data/TableInstance.h"
#include "core/features/MenuType.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "gear/economy/RewardEntry.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/GrabBagManager.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/player/QFPlayerData.h"
#include "store/StoreDataManager.h"
#include "store/StoreFeatureHooks.h"
#include "store/offers/CashContracts.h"

// The header declares these two templates extern, so other sources that include it rely on the
// instantiation made here; without these lines their calls would not link.
template class OrvCore::DataManagerCore<OffersDataManager, OffersData>;
template class OrvCore::DataManager<OffersDataManager, OffersData>;

namespace {

using Engine::DateTime;
using OrvCore::RJUtils;

// The invariant culture keeps the reading of a date independent of the device's language settings.
// A value that is not text counts as no date.
std::optional<DateTime> ParseDate(const Engine::Json::Value& v) {
    if (!v.is_string()) {
        return std::nullopt;
    }
    return DateTime::TryParse(v.as_string(), Engine::CultureInfo::Invariant());
}

// Zero, which is also the default for a missing key, stands for "never happened" and gives no
// date. A value of 86400 gives EPOCH plus one day.
std::optional<DateTime> UnixSeconds(const Engine::Json::Object& row, std::string_view key) {
    const std::uint32_t seconds = RJUtils::LoadUint(row, key, 0);
    if (seconds == 0) {
        return std::nullopt;
    }
    return OrvCore::RJClockUtils::EPOCH.AddSeconds(static_cast<double>(seconds));
}

// Null until the player info exists and holds player data, so each hook below that uses it tests
// the pointer first.
QFPlayerData* PlayerData() {
    if (!PlayerInfoScript::HasInstance()) {
        return nullptr;
    }
    return PlayerInfoScript::Instance()->SaveData.PlayerData.get();
}

bool Contains(const std::vector<std::string>& ids, std::string_view id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The id an element of the server's list names, for a log line about an element that could not
// be read.
std::string ListedId(const Engine::Json::Object* element) {
    const Engine::Json::Value* id = element ? element->if_contains("OffersID") : nullptr;
    return id && id->is_string() ? std::string(id->as_string()) : std::string();
}

void RejectLine(const std::string& id, std::string_view reason) {
    Engine::Debug::Log("Offer [" + id + "] removed from the list, because " + std::string(reason));
}

// The two lists run in parallel: clicked[i] belongs to ids[i]. With no session the post is dropped
// without a retry, while the seen time already set on the row stays.
void DefaultPost(const std::vector<std::string>& ids, const std::vector<bool>& clicked) {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    if (!manager || !manager->session) {
        return;
    }
    auto op = Multiplayer::Multiplayer::StoreOffersState(*manager->session, ids, clicked, nullptr);
    if (op) {
        op->Execute();
    }
}

OffersDataManager::Hooks DefaultHooks() {
    OffersDataManager::Hooks h;
    h.now = [] { return OrvCore::RJClockUtils::ServerTimeUtc(); };
    // The return type must be spelled out. A deduced one would be a copy of the vector, and the
    // hook would then hand out a reference to a temporary that is already gone.
    h.segmentOfferIds = []() -> const std::vector<std::string>& {
        return GameSegmentationManager::Instance().allOfferIds;
    };
    h.segmentationReady = [] {
        return GameSegmentationManager::HasInstance() && GameSegmentationManager::Instance().IsInitialized;
    };
    h.inSegmentGroup = [](std::string_view id) { return GameSegmentationManager::Instance().IsOfferActive(id); };
    h.packageExists = [](std::string_view id) {
        return StoreDataManager::Instance().GetData(id, true) != nullptr;
    };
    h.postState = DefaultPost;
    h.storeUnlocked = [] {
        const QFPlayerData* player = PlayerData();
        return player && player->IsFeatureUnlocked(MenuType::Store);
    };
    h.badgeCounter = [] {
        const QFPlayerData* player = PlayerData();
        return player ? player->GetAccumulatedExperience(OffersDataManager::STORE_BADGE_COUNT) : 0;
    };
    h.addToBadgeCounter = [](int count) {
        if (QFPlayerData* player = PlayerData()) {
            player->AccumulateExperience(OffersDataManager::STORE_BADGE_COUNT, count);
        }
    };
    h.setBadgeCounter = [](int count) {
        if (QFPlayerData* player = PlayerData()) {
            player->SetExperience(OffersDataManager::STORE_BADGE_COUNT, count);
        }
    };
    // Token bags on offer that the player can open now also call for a look at the store.
    h.claimableBags = [] {
        int count = 0;
        for (const auto& [id, bag] : GrabBagManager::Instance().purchaseableGrabBags) {
            // The whole && chain is the condition of the ?:, so a null bag or one without Data
            // adds 0.
            count += bag && bag->Data && bag->Data->IsActive() && bag->Data->IsClaimable() ? 1 : 0;
        }
        return count;
    };
    h.showBadge = [](int count) { StackCountManager::Instance().Set(StackCountType::Stack_StoreOffer, count); };
    h.pushAttributes = [](const std::vector<OffersData*>& rows) {
        QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
        if (!analytics) {
            return;
        }
        std::vector<QFAnalyticsManager::MarketingOffer> offers;
        for (const auto& row : rows) {
            offers.push_back({row->ID(), row->OfferInteractedDate.has_value(),
                              row->OfferLastPurchaseDate.has_value(), row->ShouldShowStock()});
        }
        analytics->TrackLeanPlumSeenOffer(offers, false);
        analytics->TrackLeanPlumPurchasedOffer(offers, {}, false);
        analytics->TrackLeanPlumOfferStock(offers, true);
    };
    // An empty function rather than an unset hook: GetOfferList calls it unconditionally, and
    // calling an unset std::function throws.
    h.restartAttributePush = [] {};
    return h;
}

// Built on first use, so it does not depend on the order in which static objects are initialised.
// It is handed out by reference, so a hook replaced through GetHooks takes effect on the next
// call.
OffersDataManager::Hooks& HookStore() {
    static OffersDataManager::Hooks hooks = DefaultHooks();
    return hooks;
}

DateTime Now() { return HookStore().now(); }

} // namespace

// ---- schedule -------------------------------------------------------------------------------------

std::optional<OfferSchedule> OfferSchedule::FromJson(const Engine::Json::Value& entry) {
    if (!entry.is_array() || entry.as_array().size() < 2) {
        return std::nullopt;
    }
    const Engine::Json::Array& a = entry.as_array();
    const std::optional<DateTime> start = ParseDate(a[0]);
    const std::optional<DateTime> end = ParseDate(a[1]);
    if (!start || !end || !(*start < *end)) {
        return std::nullopt;
    }
    OfferSchedule s;
    s.start = *start;
    s.end = *end;
    // The third element is optional: when it is missing or not a boolean, the window happens once.
    // The size test must stay ahead of a[2].
    s.repeat = a.size() > 2 && a[2].is_bool() && a[2].as_bool();
    return s;
}

bool OfferSchedule::IsActive(DateTime now, DateTime& activeStart, DateTime& activeEnd) const {
    DateTime from = start;
    DateTime to = end;
    if (repeat) {
        // Whole weeks, back or forward, onto the latest start at or before now: the window keeps
        // its weekday and time of day, and dates set in a later year still repeat this week.
        const std::int64_t week = Engine::TimeSpan::TicksPerDay * 7;
        const std::int64_t offset = (now - from).Ticks();
        // Rounds down for negative offsets too, where plain division would round toward zero. A
        // start 10 days ago gives 1 week forward; a start 3 days ahead gives -((3 + 7 days - 1
        // tick) / 7 days) = -1, one week back. With plain division the second case would give 0
        // and leave the start after now.
        const std::int64_t weeks = offset >= 0 ? offset / week : -((-offset + week - 1) / week);
        from = from.AddTicks(weeks * week);
        to = to.AddTicks(weeks * week);
    }
    // The end is exclusive, so of two windows that meet, only the later one matches at the shared
    // instant. The out parameters are written only on success.
    if (from <= now && now < to) {
        activeStart = from;
        activeEnd = to;
        return true;
    }
    return false;
}

// ---- one offer ------------------------------------------------------------------------------------

void OffersData::Populate(const Engine::Json::Object* object) {
    // A null object is read as an empty row, so the loads below need no null test of their own.
    static const Engine::Json::Object kEmpty;
    const Engine::Json::Object& row = object ? *object : kEmpty;
    _ID = RJUtils::LoadString(row, "OffersID", "");
    // The folder prefix is added even when the row names no prefab, so an empty Prefab cannot be
    // used as the test for a missing one.
    Prefab = "UI/Advertisements/" + RJUtils::LoadString(row, "Prefab", "");
    hardCurrencyPackageID = RJUtils::LoadString(row, "HardCurrencyPackageID", "");
    EventCarousel_ID = RJUtils::LoadString(row, "EventCarousel_ID", "");
    stock = RJUtils::LoadInt(row, "StockQuantity", 0);
    stockMax = RJUtils::LoadInt(row, "StockMax", 0);
    showStock = RJUtils::LoadBool(row, "ShowStock", false);
    ShowInStore = RJUtils::LoadBool(row, "ShowInStore", true);
    featured = RJUtils::LoadBool(row, "Featured", false);

    bonuses.clear();
    // Bonuses are numbered from 1 and the first missing or empty one ends the list: with Bonus1
    // and Bonus3 but no Bonus2, only Bonus1 is read. An entry that throws is logged and skipped,
    // and the count goes on to the next number.
    for (int n = 1;; ++n) {
        const std::string number = std::to_string(n);
        const std::string text = RJUtils::LoadString(row, "Bonus" + number, "");
        if (text.empty()) {
            break;
        }
        try {
            auto entry = QuestData::CreateRewardEntry(text, RJUtils::LoadString(row, "BonusName" + number, ""),
                                                      RJUtils::LoadString(row, "BonusIcon" + number, ""),
                                                      RJUtils::LoadInt(row, "BonusCount" + number, -1));
            if (entry) {
                bonuses.push_back(std::move(entry));
            }
        } catch (const std::exception&) {
            Engine::Debug::LogError("Offer ID [" + _ID + "] failed to parse reward strings");
        }
    }
    gifts.clear();
    // Gifts come as an object whose keys are item ids and whose values are amounts, unlike the
    // numbered bonus keys. One that throws costs only itself.
    if (const auto* giftList = row.if_contains("Gifts"); giftList && giftList->is_object()) {
        const Engine::Json::Object& giftAmounts = giftList->as_object();
        for (const auto& pair : giftAmounts) {
            const std::string itemId(pair.key());
            try {
                // A number and a numeric text round the same way, half up, as every int of a row.
                const int count = RJUtils::LoadInt(giftAmounts, itemId, 0);
                if (auto entry = QuestData::CreateRewardEntry(itemId, count, 0, -1, PosterUsageType::None, 0)) {
                    gifts.push_back(std::move(entry));
                }
            } catch (const std::exception&) {
                Engine::Debug::LogError("Offer ID [" + _ID + "] failed to parse reward strings");
            }
        }
    }

    StoreItemName = RJUtils::TryLoadLocalizedString(row, "StoreItemName");
    StoreItemTagline = RJUtils::TryLoadLocalizedString(row, "StoreItemTagline");
    StoreItemDescription = RJUtils::TryLoadLocalizedString(row, "StoreItemDescription");
    StoreItemImage = RJUtils::LoadString(row, "StoreItemImage", "");
    StartDate = RJUtils::LoadDateTimeOrNull(row, "StartDate");
    EndDate = RJUtils::LoadDateTimeOrNull(row, "EndDate");
    if (StartDate && EndDate && *EndDate < *StartDate) {
        // The dates stay as the row gives them: such an offer is never in its window, so only a
        // magnet offer already seen shows, for its own duration.
        Engine::Debug::LogError("DATA ERROR: offers row [" + _ID + "] ends before it starts");
    }

    // A "schedules" array makes Schedules present even if it is empty or none of its entries can
    // be read. UpdateSchedule then finds no window and leaves the row's own dates in force, just
    // as when the key is absent.
    Schedules.reset();
    if (const auto* list = row.if_contains("schedules"); list && list->is_array()) {
        Schedules.emplace();
        for (const Engine::Json::Value& entry : list->as_array()) {
            if (auto s = OfferSchedule::FromJson(entry)) {
                Schedules->push_back(*s);
            } else {
                Engine::Debug::LogError("Offer schedule entry is not valid: " + Engine::Json::ToText(entry));
            }
        }
    } else {
        Engine::Debug::Log("Offer data doesn't have a schedules");
    }

    // Lower numbers come first in the list, so an offer without a priority goes to the end.
    _Priority = RJUtils::LoadInt(row, "Priority", 2147483647);
    // A negative duration means none; kept as it came, it would throw when added to the seen time.
    DurationInMin = std::max(0, RJUtils::LoadInt(row, "Duration", 0));
    LimitedTimeOffer = DurationInMin > 0;
    // A row that does not say whether it was clicked counts as clicked, so it is not new and
    // OfferInteracted will not post for it.
    NewOffer = !RJUtils::LoadBool(row, "IsClicked", true);
    MagnetOffer = RJUtils::LoadBool(row, "Magnet", false);
    OfferInteractedDate = UnixSeconds(row, "SeenTime");
    OfferLastPurchaseDate = UnixSeconds(row, "LastPurchaseTime");

    // Set before the lookup so that a missing or unknown type leaves the offer Standard. The text
    // is compared in lower case: "CashContract" matches "cashcontract".
    OfferType = OfferTypeEnum::Standard;
    const std::string type = RJUtils::LoadString(row, "OfferType", "");
    static const std::pair<const char*, OfferTypeEnum> kTypes[] = {{"none", OfferTypeEnum::None},
                                                                 {"standard", OfferTypeEnum::Standard},
                                                                 {"cashcontract", OfferTypeEnum::CashContract},
                                                                 {"hardcurrency", OfferTypeEnum::HardCurrency}};
    std::string lower = type;
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII text.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    bool found = false;
    for (const auto& [name, value] : kTypes) {
        if (lower == name) {
            OfferType = value;
            found = true;
        }
    }
    // The trace says which reading path met the row; it is taken only for a log that shows it.
    if (!found && OrvCore::DataTables::Logging()) {
        Engine::Debug::LogError(
            "Exception in OfferData.Populate Offer Type Data doesn't exist!:Requested value '" + type +
            "' was not found.\n" + OrvDebug::CaptureStackTrace());
    }
}

// Being seen moves an offer back by adding to its number. With the fallback drop of 100, an offer
// of priority 5 sorts as 105 once seen, behind an unseen one of priority 50.
int OffersData::Priority() const {
    if (!OfferInteractedDate) {
        return _Priority;
    }
    const int drop = MiscParams::HasInstance() ? MiscParams::OfferPriorityDropCountWhenSeen() : 100;
    // The unset priority is the largest int; seeing it must not wrap it to the front.
    const long long sum = static_cast<long long>(_Priority) + drop;
    return sum > 2147483647LL ? 2147483647 : static_cast<int>(sum);
}

// Uses the effective priority, so the order changes when an offer is seen. The values are compared
// rather than subtracted, since a difference of two ints could overflow. A null other sorts after
// this offer.
int OffersData::CompareTo(const OffersData* other) const {
    if (!other) {
        return -1;
    }
    const int a = Priority();
    const int b = other->Priority();
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool OffersData::ContainsItemID(std::string_view itemId) const {
    const auto has = [&](const std::vector<std::shared_ptr<RewardEntry>>& list) {
        return std::any_of(list.begin(), list.end(), [&](const std::shared_ptr<RewardEntry>& e) {
            return e && e->ItemRewarded && e->ItemRewarded->GetItemID() == itemId;
        });
    };
    return has(bonuses) || has(gifts);
}

void OffersData::SendAnalytics(int location, int index, int action, const std::string& context) {
    int timeInitial = 0, timeRemaining = 0;
    ImpressionTimes(timeInitial, timeRemaining);
    SendAnalytics(location, index, action, context, timeInitial, timeRemaining);
}

void OffersData::SendAnalytics(int location, int index, int action, const std::string& context,
                               int timeInitial, int timeRemaining) {
    QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
    // A store table that is not loaded yet is treated like a missing package, and the report is
    // dropped rather than sent without its store row.
    const StoreData* package =
        StoreDataManager::Instance().IsLoaded() ? StoreDataManager::Instance().GetData(hardCurrencyPackageID, true) : nullptr;
    if (!analytics || !package) {
        return;
    }
    const QFAnalyticsManager::StoreRow row{package->ID(), package->CurrencyConvertFrom,
                                           package->GetCostAndBenefitCurrencyQuantities().first,
                                           package->ProductID_Google};
    analytics->TrackProposal_Offer(
        _ID, &row, GetFeaturedItem(),
        QFAnalyticsManager::ProposalContext{QFAnalyticsManager::ProposalLocationType(location), context},
        QFAnalyticsManager::ProposalActionType(action), index, StoreItemTagline, StoreItemDescription, timeInitial,
        timeRemaining, {});
}

// The total of a limited-time offer is its full duration, so 60 minutes give 3600, whether or not
// the timer has started. Before it starts, the remaining time is counted to the window's end, or
// is 0 when there is no end. Multiplying by 60.0 keeps the product out of int arithmetic, where a
// large duration would overflow.
void OffersData::ImpressionTimes(int& timeInitial, int& timeRemaining) {
    std::optional<Engine::DateTime> start, end;
    GetStartEndTime(start, end);
    if (LimitedTimeOffer) {
        timeInitial = WholeSeconds(DurationInMin * 60.0);
        timeRemaining = WholeSeconds(GetTimeLeftInSec());
    } else if (start && end) {
        timeInitial = WholeSeconds((*end - *start).TotalSeconds());
        timeRemaining = WholeSeconds(GetTimeLeftInSec());
    } else {
        timeInitial = timeRemaining = 2147483647;
    }
}

const EventCarouselData* OffersData::EventCarousel() const {
    if (!eventCarousel_ && !EventCarousel_ID.empty()) {
        // Must run before carouselRow is read. The hook may still be empty afterwards; the result
        // is then null and nothing is cached.
        StoreFeatureHooks::EnsureInstalled();
        if (StoreFeatureHooks::carouselRow) {
            eventCarousel_ = StoreFeatureHooks::carouselRow(EventCarousel_ID);
        }
    }
    return eventCarousel_;
}

bool OffersData::CarouselTexts(std::string& title, std::string& description) const {
    const EventCarouselData* row = EventCarousel();
    if (!row || !StoreFeatureHooks::carouselRowTexts) {
        return false;
    }
    StoreFeatureHooks::carouselRowTexts(*row, title, description);
    return true;
}

// The choice depends on whether the carousel row was found, not on its text: an empty carousel
// title is returned as it is and does not fall back to StoreItemName.
std::string OffersData::Title() const {
    std::string title, description;
    return CarouselTexts(title, description) ? title : StoreItemName;
}

std::string OffersData::Description() const {
    std::string title, description;
    return CarouselTexts(title, description) ? description : StoreItemTagline;
}

// Only the first bonus is considered. If it is missing or has no item, the package id stands in,
// even when later bonuses have one.
std::string OffersData::GetFeaturedItem() const {
    if (!bonuses.empty() && bonuses.front() && bonuses.front()->ItemRewarded) {
        return bonuses.front()->rewardAsString();
    }
    return hardCurrencyPackageID;
}

// The first call wins, so calling again does not restart the personal timer. Unlike
// OfferTimerStart, this neither posts the state nor touches the badge.
void OffersData::SetInteractedTime() {
    if (!OfferInteractedDate) {
        OfferInteractedDate = Now();
    }
}

// Copies the first window active now into StartDate and EndDate, so with overlapping windows the
// order of the list decides. When none is active the dates stay as they were. The methods that
// read the dates call this first; otherwise they would judge a repeating offer by an earlier
// week's window.
void OffersData::UpdateSchedule() {
    if (!Schedules) {
        return;
    }
    const DateTime now = Now();
    for (const OfferSchedule& s : *Schedules) {
        DateTime from;
        DateTime to;
        if (s.IsActive(now, from, to)) {
            StartDate = from;
            EndDate = to;
            return;
        }
    }
}

// A missing date leaves that side open, so an offer with neither date is always in its window.
// Both ends are inclusive here, unlike in OfferSchedule::IsActive.
bool OffersData::InWindow(DateTime now) const {
    return (!StartDate || now >= *StartDate) && (!EndDate || now <= *EndDate);
}

// An offer that was never seen has no personal timer and gives false. Seen at 12:00 with 60
// minutes, it holds up to and including 13:00.
bool OffersData::WithinDuration(DateTime now) const {
    return OfferInteractedDate && now <= OfferInteractedDate->AddMinutes(DurationInMin);
}

bool OffersData::IsActive() {
    UpdateSchedule();
    const DateTime now = Now();
    // Stock 0 with a maximum of 5 is sold out; stock 0 with a maximum of 0 is unlimited and
    // passes.
    if (stock < 1 && stockMax >= 1) {
        return false;
    }
    if (InWindow(now)) {
        // Once a limited-time offer has been seen, its own timer decides alone, and it stays
        // active even if its id has left the segment's list. Before that, and for offers without a
        // duration, the segment must name it.
        if (LimitedTimeOffer && OfferInteractedDate) {
            return WithinDuration(now);
        }
        return Contains(HookStore().segmentOfferIds(), _ID);
    }
    // Outside the window only a magnet offer with a running timer survives, which lets it outlast
    // the end of its window.
    return MagnetOffer && WithinDuration(now);
}

bool OffersData::IsFullyActive() {
    // Magnet offers skip both the contract test and the segment group test; for them this equals
    // IsActive.
    if (MagnetOffer) {
        return IsActive();
    }
    // Only contract offers can be invalid for the player: one needs a proposal with time left.
    const bool validForContracts = QFCashContractOffers::ForPlayer().IsOfferValid(*this);
    return IsActive() && validForContracts && HookStore().inSegmentGroup(_ID);
}

// Reports the period the offer is in without asking the segment, so true does not mean that
// IsActive holds. The window is preferred to the personal timer. On true either date may still be
// empty, meaning open on that side; on false both are cleared.
bool OffersData::GetStartEndTime(std::optional<DateTime>& start, std::optional<DateTime>& end) {
    UpdateSchedule();
    const DateTime now = Now();
    if (InWindow(now) && (stock >= 1 || stockMax <= 0)) {
        start = StartDate;
        end = EndDate;
        return true;
    }
    if (MagnetOffer && OfferInteractedDate && (stock > 0 || stockMax < 1) && WithinDuration(now)) {
        start = OfferInteractedDate;
        end = OfferInteractedDate->AddMinutes(DurationInMin);
        return true;
    }
    start.reset();
    end.reset();
    return false;
}

// A started personal timer outranks the window's end even when the window closes sooner: seen at
// 12:00 with 90 minutes and a window ending at 13:00, the answer is 13:30.
std::optional<DateTime> OffersData::GetExpirationTime() {
    if (LimitedTimeOffer && OfferInteractedDate) {
        return OfferInteractedDate->AddMinutes(DurationInMin);
    }
    if (EndDate) {
        UpdateSchedule();
        return EndDate;
    }
    return std::nullopt;
}

// Returns 0 both when there is no end and when less than a second is left, so 0 alone does not
// prove that the offer is over. Past the end the value turns negative; it is not held at 0.
double OffersData::GetTimeLeftInSec() {
    DateTime endTime;
    if (LimitedTimeOffer && OfferInteractedDate) {
        endTime = OfferInteractedDate->AddMinutes(DurationInMin);
    } else {
        UpdateSchedule();
        if (!EndDate) {
            return 0;
        }
        endTime = *EndDate;
    }
    return std::trunc((endTime - Now()).TotalSeconds());
}

int OffersData::WholeSeconds(double seconds) {
    if (std::isnan(seconds)) {
        return 0;
    }
    constexpr double kLowest = std::numeric_limits<int>::min();
    constexpr double kHighest = std::numeric_limits<int>::max();
    // The clamp has to come before the cast, because converting a double outside the int range is
    // undefined, as it is for the NaN handled above. 3e9 gives 2147483647 and -1.9 gives -1.
    return static_cast<int>(std::clamp(std::trunc(seconds), kLowest, kHighest));
}

// A result of -1 means unknown, while a period already over gives 0. A start without an end leaves
// both at -1; an end alone fills only the remaining time. For a window from 10:00 to 11:00 asked
// about at 10:45, the results are 3600 and 900.
void OffersData::GetOfferTimes(std::optional<DateTime> startDate, std::optional<DateTime> endDate, int& timeInitial,
                               int& timeRemaining) {
    timeInitial = -1;
    timeRemaining = -1;
    if (startDate && !endDate) {
        return;
    }
    if (startDate && endDate) {
        timeInitial = std::max(0, WholeSeconds((*endDate - *startDate).TotalSeconds()));
    }
    if (endDate) {
        timeRemaining = std::max(0, WholeSeconds((*endDate - Now()).TotalSeconds()));
    }
}

// ---- the table ------------------------------------------------------------------------------------

OffersDataManager::OffersDataManager() {
    AddDependency(StoreDataManager::Instance());
}

OffersDataManager::Hooks& OffersDataManager::GetHooks() { return HookStore(); }

void OffersDataManager::ResetHooks() { HookStore() = DefaultHooks(); }

void OffersDataManager::SetOffers(const Engine::Json::Array& list) {
    ClearRows();
    Reserve(list.size());
    for (const Engine::Json::Value& element : list) {
        const Engine::Json::Object* object = element.is_object() ? &element.as_object() : nullptr;
        OffersData* row = nullptr;
        try {
            row = AddRowFromObject(object);
        } catch (const std::exception& error) {
            // The table is already emptied: one unreadable offer must not cost the offers after
            // it, nor the timers, report and badge below.
            Engine::Debug::LogError("Offer [" + ListedId(object) + "] skipped in SetOffers: " + error.what());
            continue;
        }
        // The lookup answers the row registered under the id. If that is not the row just added,
        // an earlier element already took the id. Rows without an id are not looked up.
        if (!row->ID().empty() && GetData(row->ID()) != row) {
            Engine::Debug::LogWarning("Duplicate ID: [" + row->ID() + "] in SetOffers");
        }
    }
    // The server's list is the table now: a table load still to come must not add the file's
    // rows to it.
    SetIsLoaded(true);
    CheckOffers();
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        std::vector<QFAnalyticsManager::OfferContent> contents;
        for (const OffersData* row : DatabaseArray) {
            contents.push_back({row->ID(), row->StoreItemName, row->stock});
        }
        analytics->TrackOfferContents(contents);
    }
    // Needed although OfferTimerStart also refreshes the badge: CheckOffers may return without
    // starting a timer, and the badge must still be brought up to date.
    UpdateStoreBadgeCount();
}

OffersData* OffersDataManager::GetData(std::string_view ID, bool allowNull) {
    return DataManagerCore::GetData(ID, allowNull);
}

bool OffersDataManager::Listable(OffersData* row, std::vector<std::string>& used) {
    if (!row || Contains(used, row->ID())) {
        return false;
    }
    // The id is recorded before the tests, so a magnet offer rejected among the given ids is not
    // tested and logged again when GetOfferList goes through the table.
    used.push_back(row->ID());
    if (row->hardCurrencyPackageID.empty()) {
        RejectLine(row->ID(), "HardCurrencyPackageID is null or empty.");
        return false;
    }
    if (!HookStore().packageExists(row->hardCurrencyPackageID)) {
        RejectLine(row->ID(), "HardCurrencyPackageID [" + row->hardCurrencyPackageID + "] is not available.");
        return false;
    }
    // IsActive below would also turn down an offer without stock; testing it here first gives the
    // log the precise reason.
    if (!row->HasAvailableStock()) {
        RejectLine(row->ID(), "Stock Count is 0.");
        return false;
    }
    if (!QFCashContractOffers::ForPlayer().IsOfferValid(*row)) {
        RejectLine(row->ID(), "this is cash contract, and not valid.");
        return false;
    }
    if (!row->IsActive()) {
        RejectLine(row->ID(), "offer is not active.");
        return false;
    }
    return true;
}

std::vector<OffersData*> OffersDataManager::GetOfferList(int, const std::vector<std::string>& ids) {
    std::vector<OffersData*> list;
    std::vector<std::string> used;
    for (const std::string& id : ids) {
        OffersData* row = GetData(id);
        if (Listable(row, used)) {
            list.push_back(row);
        }
    }
    for (OffersData* row : DatabaseArray) {
        if (row->MagnetOffer && Listable(row, used)) {
            list.push_back(row);
        }
    }
    // The sort is stable so that offers of equal priority keep the order they were collected in:
    // the caller's ids first, then magnet offers in table order.
    std::stable_sort(list.begin(), list.end(),
                     [](const OffersData* a, const OffersData* b) { return a->CompareTo(b) < 0; });
    // The whole table is pushed, not just the offers that made the list.
    HookStore().pushAttributes(DatabaseArray);
    HookStore().restartAttributePush();
    return list;
}

void OffersDataManager::CheckOffers() {
    // Before segmentation is ready no timer starts, and nothing here tries again later:
    // CheckOffers has to be called once more when it is.
    if (!HookStore().segmentationReady()) {
        return;
    }
    std::vector<std::string> ids;
    const std::vector<std::string>& segment = HookStore().segmentOfferIds();
    for (OffersData* row : DatabaseArray) {
        if (!row->OfferInteractedDate && Contains(segment, row->ID()) && row->IsActive()) {
            ids.push_back(row->ID());
        }
    }
    if (!ids.empty()) {
        OfferTimerStart(ids);
    }
}

// Starts the timer of offers not seen before; unknown, already seen and repeated ids are passed
// over, so calling it twice with the same ids raises the badge only once. The seen time is set at
// once from the local answer of the clock hook, without waiting for the post.
void OffersDataManager::OfferTimerStart(const std::vector<std::string>& ids) {
    std::vector<std::string> started;
    std::vector<bool> clicked;
    for (const std::string& id : ids) {
        OffersData* row = GetData(id);
        if (!row || row->OfferInteractedDate || Contains(started, id)) {
            continue;
        }
        started.push_back(id);
        clicked.push_back(!row->NewOffer);
        row->OfferInteractedDate = Now();
        Engine::Journey::Log("offer seen " + id);
    }
    if (!started.empty()) {
        SetOfferBadgeCount(static_cast<int>(started.size()));
        HookStore().postState(started, clicked);
    }
    HookStore().pushAttributes(DatabaseArray);
}

// NewOffer guards against repeated posts: after the first call the flag is cleared and later calls
// do nothing, until a new list brings a row that is unclicked again.
void OffersDataManager::OfferInteracted(OffersData* offer) {
    if (!offer || !offer->NewOffer) {
        return;
    }
    HookStore().postState({offer->ID()}, {true});
    offer->SetOfferClicked();
}

void OffersDataManager::DecrementStock(std::string_view offerID) {
    OffersData* row = GetData(offerID);
    if (!row) {
        return;
    }
    row->DecrementStock();
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackOfferContents({{row->ID(), row->StoreItemName, row->stock}});
    }
}

// Adds to the stored counter rather than replacing it: with 3 stored, a count of 2 makes 5.
void OffersDataManager::SetOfferBadgeCount(int count) {
    HookStore().addToBadgeCounter(count);
    UpdateStoreBadgeCount();
}

// A locked store shows 0, but the counter keeps growing underneath, so offers noticed before the
// unlock are included once it opens.
int OffersDataManager::GetOfferBadgeCount() const {
    if (!HookStore().storeUnlocked()) {
        return 0;
    }
    return HookStore().badgeCounter() + HookStore().claimableBags();
}

void OffersDataManager::UpdateStoreBadgeCount() const { HookStore().showBadge(GetOfferBadgeCount()); }

// Resets only the stored counter. The badge on screen changes at the next UpdateStoreBadgeCount,
// and claimable bags still count toward it.
void OffersDataManager::ClearOfferBadgeCount() { HookStore().setBadgeCounter(0); }
