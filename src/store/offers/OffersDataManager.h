// The store offers: the table "db_Offers.json", which every offers reply then replaces whole. The
// server owns an offer's schedule, stock and seen and clicked state; the client decides from them,
// on the server clock, which offers are active now, orders them, starts an offer's personal timer
// the first time it is noticed, keeps the store badge counter and reports seen and clicked offers
// back.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/DataManager.h"
#include "engine/util/DateTime.h"
#include "engine/util/Json.h"

class EventCarouselData;
class RewardEntry;

enum class OfferTypeEnum { None = -1, Standard = 0, CashContract = 1, HardCurrency = 2 };

// One window of an offer's schedule; a repeating window is moved onto the current week.
struct OfferSchedule {
    Engine::DateTime start;
    Engine::DateTime end;
    bool repeat = false;

    // Reads [start text, end text, repeat flag]; none when the dates are missing or unreadable or
    // the end is not after the start.
    static std::optional<OfferSchedule> FromJson(const Engine::Json::Value& entry);
    // start <= now < end, a repeating window first moved by whole weeks onto the latest start at
    // or before now.
    bool IsActive(Engine::DateTime now, Engine::DateTime& activeStart, Engine::DateTime& activeEnd) const;
};

class OffersData : public OrvCore::LoadableData {
public:
    // A row of the table file or an element of the server's list; missing keys (or a null row)
    // take their defaults.
    void Populate(const Engine::Json::Object* row) override;

    std::string Prefab;
    // The store row the offer stands for.
    std::string hardCurrencyPackageID;
    std::vector<std::shared_ptr<RewardEntry>> bonuses;
    std::vector<std::shared_ptr<RewardEntry>> gifts;
    std::string EventCarousel_ID;
    int stock = 0;
    // Below 1 means unlimited.
    int stockMax = 0;
    bool showStock = false;
    bool featured = false;
    std::optional<std::vector<OfferSchedule>> Schedules;
    bool ShowInStore = true;
    std::string StoreItemName;
    std::string StoreItemTagline;
    std::string StoreItemDescription;
    std::string StoreItemImage;
    std::optional<Engine::DateTime> StartDate;
    std::optional<Engine::DateTime> EndDate;
    OfferTypeEnum OfferType = OfferTypeEnum::Standard;
    bool MagnetOffer = false;
    bool LimitedTimeOffer = false;
    int _Priority = 2147483647;
    int DurationInMin = 0;
    bool NewOffer = false;
    std::optional<Engine::DateTime> OfferInteractedDate;
    std::optional<Engine::DateTime> OfferLastPurchaseDate;

    // The events carousel row EventCarousel_ID names, or null; a row once found is kept, a missing
    // one is asked for again on the next call.
    const EventCarouselData* EventCarousel() const;
    // The carousel row's texts when the offer names one the carousel table holds, else the
    // offer's own name and tagline.
    std::string Title() const;
    std::string Description() const;
    // The base priority, dropped by the "seen" amount once the offer has been seen.
    int Priority() const;
    int CompareTo(const OffersData* other) const;

    bool HasUnlimitedStock() const { return stockMax < 1; }
    bool HasAvailableStock() const { return stock >= 1 || stockMax < 1; }
    bool ShouldShowStock() const { return showStock && stockMax > 0; }
    void DecrementStock() {
        if (stock > 0) {
            --stock;
        }
    }
    bool ContainsItemID(std::string_view itemId) const;
    std::string GetFeaturedItem() const;
    bool IsOfferInteracted() const { return OfferInteractedDate.has_value(); }
    bool IsOfferTimerStarted() const { return OfferInteractedDate.has_value(); }
    void SetInteractedTime();
    void SetOfferClicked() { NewOffer = false; }

    void UpdateSchedule();
    bool IsActive();
    bool IsFullyActive();
    bool GetStartEndTime(std::optional<Engine::DateTime>& start, std::optional<Engine::DateTime>& end);
    std::optional<Engine::DateTime> GetExpirationTime();
    double GetTimeLeftInSec();
    // The times an impression report carries: a limited-time offer's duration and time left, else
    // its window's length and time left, else both 2147483647 (no end).
    void ImpressionTimes(int& timeInitial, int& timeRemaining);
    // Whole seconds of a span (the fraction dropped toward zero), held to the int range: an offer
    // that never really ends (an end in the year 9999) reads as the longest span an int holds.
    static int WholeSeconds(double seconds);
    static void GetOfferTimes(std::optional<Engine::DateTime> startDate, std::optional<Engine::DateTime> endDate,
                              int& timeInitial, int& timeRemaining);
    // The offer's proposal analytics for where it is shown (location and context as the analytics
    // name them, index its place there); nothing when its package is not in the store table.
    void SendAnalytics(int location, int index, int action, const std::string& context);
    // The same with the times the place it is shown at gives it.
    void SendAnalytics(int location, int index, int action, const std::string& context, int timeInitial,
                       int timeRemaining);

private:
    bool CarouselTexts(std::string& title, std::string& description) const;
    bool InWindow(Engine::DateTime now) const;
    // Whether now is within the personal duration counted from the seen time.
    bool WithinDuration(Engine::DateTime now) const;

    mutable const EventCarouselData* eventCarousel_ = nullptr;
};

class OffersDataManager : public OrvCore::DataManager<OffersDataManager, OffersData> {
public:
    static constexpr const char* STORE_BADGE_COUNT = "STORE_BADGE_COUNT";

    // What the table reads from the rest of the game; each has a default wired to the running
    // game, and tests replace them.
    struct Hooks {
        std::function<Engine::DateTime()> now;
        // The segmentation's offer ids and whether it has initialised.
        std::function<const std::vector<std::string>&()> segmentOfferIds;
        std::function<bool()> segmentationReady;
        std::function<bool(std::string_view)> inSegmentGroup;
        std::function<bool(std::string_view)> packageExists;
        // Posts the seen/clicked state; nothing waits for the reply.
        std::function<void(const std::vector<std::string>&, const std::vector<bool>&)> postState;
        std::function<bool()> storeUnlocked;
        std::function<int()> badgeCounter;
        std::function<void(int)> addToBadgeCounter;
        std::function<void(int)> setBadgeCounter;
        // Purchasable bags that are active and claimable.
        std::function<int()> claimableBags;
        std::function<void(int)> showBadge;
        // The seen, purchased and stock lists of the rows, to the marketing attributes.
        std::function<void(const std::vector<OffersData*>&)> pushAttributes;
        // The periodic attribute push is restarted after every list.
        std::function<void()> restartAttributePush;
    };

    // Reads after the store table: an offer stands for one of its packages.
    OffersDataManager();

    static Hooks& GetHooks();
    static void ResetHooks();

    // Replaces the rows by the given list, in its order; a repeated id keeps the first row under
    // that id, with a warning; an element whose values cannot be read is skipped with an error
    // line. Rows of an earlier list stay alive (unlisted), so a screen that kept one reads an
    // outdated offer rather than freed memory; screens find their offer again by its id. Then
    // starts the timers of newly active offers and updates the badge.
    void SetOffers(const Engine::Json::Array& list);

    // An offer comes and goes with every list: a missing id answers null unless told otherwise.
    using DataManagerCore::GetData;
    OffersData* GetData(std::string_view ID, bool allowNull = true) override;

    // The offers to show, ordered by priority: the given ids first, then magnet offers, each
    // once; a rejected offer is logged with its reason. The location does not change the list.
    std::vector<OffersData*> GetOfferList(int location, const std::vector<std::string>& ids);
    void CheckOffers();
    void OfferTimerStart(const std::vector<std::string>& ids);
    void OfferInteracted(OffersData* offer);
    // Nothing calls it yet: stock drops on an offer purchase, and offers are not sold for money here.
    void DecrementStock(std::string_view offerID);

    void SetOfferBadgeCount(int count);
    int GetOfferBadgeCount() const;
    void UpdateStoreBadgeCount() const;
    void ClearOfferBadgeCount();

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Offers.json"); }

private:
    // The list test; logs the reason of a rejection.
    bool Listable(OffersData* row, std::vector<std::string>& used);
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<OffersDataManager, OffersData>;
extern template class OrvCore::DataManager<OffersDataManager, OffersData>;
