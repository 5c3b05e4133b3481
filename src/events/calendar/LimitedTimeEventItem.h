// One entry of the home's event carousel: a limited-time thing the player can take part in now
// (a rules-based event, the PVP tournament, a limited-time league, an offer, a gacha event, a grab
// bag, a fight card, the faction feud) or a bare entry (the onboarding tile, a rewarded-video advert) that has only its carousel
// row. It answers what a tile shows (name, description, countdown, activity, priority) and goes
// to its feature.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "loot/gacha/GachaEventDataManager.h"

namespace Engine {
class ScrollRect;
class Transform;
} // namespace Engine
class EventCarouselData;
class LiveEventAdvertisementTileScript;
class FactionFeudData;
class FightCardData;
class GrabBagData;
class LeagueData;
class OffersData;
class PVPTournamentEntry;
class RBEEventData;

class LimitedTimeEventItem {
public:
    static constexpr const char* kAssetFolder = "UI/Advertisements/";
    // A carousel asset's path: the advertisements folder followed by the file.
    static std::string GetAssetPath(const std::string& file) { return kAssetFolder + file; }

    std::optional<GachaEventStatus> Gacha;
    LeagueData* League = nullptr;
    std::shared_ptr<PVPTournamentEntry> PvPTournament;
    OffersData* Offer = nullptr;
    EventCarouselData* EventCarousel = nullptr;
    GrabBagData* GrabBag = nullptr;
    FightCardData* FightCardD = nullptr;
    FactionFeudData* FactionFeudD = nullptr;
    std::shared_ptr<RBEEventData> RBEEventD;
    int Priority = 9999;
    // The feud was still being prepared when the entry was made.
    bool isFactionFeudPrepState = false;
    bool isAdvert = false;

    // A bare entry with its row.
    explicit LimitedTimeEventItem(EventCarouselData* row = nullptr);
    explicit LimitedTimeEventItem(const GachaEventStatus& gacha);
    explicit LimitedTimeEventItem(LeagueData* league);
    explicit LimitedTimeEventItem(std::shared_ptr<PVPTournamentEntry> tournament);
    explicit LimitedTimeEventItem(OffersData* offer);
    explicit LimitedTimeEventItem(GrabBagData* grabBag);
    explicit LimitedTimeEventItem(FightCardData* fightCard);
    explicit LimitedTimeEventItem(FactionFeudData* feud);
    explicit LimitedTimeEventItem(std::shared_ptr<RBEEventData> rbeEvent);

    // The row's priority, else the source kind's default (offers 9 ... rules-based events 159).
    int GetPriority();
    // The carousel row the source names, found once; null for none.
    EventCarouselData* GetEventCarouselData();
    // The source is live (a tournament, grab bag, rules-based event or bare entry always is).
    bool IsEventActive() const;
    // A row that is active by its dates (a grab bag's own dates too).
    bool IsCarouselActive();
    std::string GetName();
    std::string GetDescription();
    // The countdown text of the source's time left; empty for kinds without one.
    std::string GetCountDownTime() const;
    // The link "sorrelbay://<row link>", with "/<event id>" after a rules-based event's; empty
    // without a row or link.
    std::string GetLink();
    // The item's name for the log: the carousel row's id, else the source's id.
    std::string LogName();
    // The entry's carousel tile, made under root from its template and filled; none while the
    // carousel's spawning is switched off, for a loot event without a carousel row, or without a
    // template. A loot entry whose row links to a loot event the table does not have gets none (a
    // DATA ERROR in the log).
    // A tile that hides its content while off screen is bound to scrollRect, the view it scrolls in.
    static LiveEventAdvertisementTileScript*
    SpawnAdvertisementTile(const std::shared_ptr<LimitedTimeEventItem>& item, Engine::Transform* root,
                           Engine::ScrollRect* scrollRect = nullptr);
    // Takes the player to the feature: the row's link through the deep-link manager while the
    // item is active; else the source's own jump, when it has one.
    void JumpToEvent();

    // The tile's template: the carousel row's, in the advertisements folder; a league, tournament
    // or offer without a carousel id has its own; empty for none.
    std::string TileTemplatePath();

private:
    std::string CarouselIdOfSource() const;
    int DefaultPriority() const;
    bool resolved_ = false;
};

// Orders carousel entries: its sort functions run in turn, the first that tells two entries
// apart decides (negated when the function is reversed).
class EventItemComparer {
public:
    using CompareFunction = int (*)(LimitedTimeEventItem& a, LimitedTimeEventItem& b);
    struct SortFunction {
        CompareFunction Function = nullptr;
        bool Reversed = false;
        SortFunction(CompareFunction function, bool reversed) : Function(function), Reversed(reversed) {}
    };
    std::vector<SortFunction> mSortFunctions;

    // By priority, reversed: lower numbers first.
    EventItemComparer() { mSortFunctions.emplace_back(&Priority, true); }
    int Compare(LimitedTimeEventItem& a, LimitedTimeEventItem& b) const;
    // b's priority compared with a's: negative when b's is lower.
    static int Priority(LimitedTimeEventItem& a, LimitedTimeEventItem& b);
};

// The carousel's list operations live here as free functions rather than as statics of the tile
// class, so the tile and the lists can be used apart.
namespace EventCarousel {

// The active entries from every source, unsorted: the onboarding tile, gacha events, grab bags,
// leagues, the tournament; after the first-run tutorial, offers, an advert and the rules-based
// events, the player's current fight cards and the feuds being prepared or running.
std::vector<std::shared_ptr<LimitedTimeEventItem>> GetLimitedTimeEventList();
// Ordered by EventItemComparer (lower priority first); equal priorities keep their order. Returns
// the list.
std::vector<std::shared_ptr<LimitedTimeEventItem>>&
SortLimitedTimeEvent(std::vector<std::shared_ptr<LimitedTimeEventItem>>& list);
bool IsPvPTournamentExist(const std::vector<std::shared_ptr<LimitedTimeEventItem>>& list);
// None when the tournament has less than a second left or neither a template nor a row.
std::shared_ptr<LimitedTimeEventItem> CreatePVPTournamentItem(const std::shared_ptr<PVPTournamentEntry>& entry);

} // namespace EventCarousel
