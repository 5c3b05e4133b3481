/*
 * Wraps one advertised thing, such as a loot event, league, offer or plain carousel row, in a
 * common entry, and collects, sorts, draws and opens those entries. Constructing an entry looks up
 * its carousel row and priority; where a row exists, its texts and priority win over the source's
 * own. GetLimitedTimeEventList gathers entries from the managers, SortLimitedTimeEvent orders them
 * and SpawnAdvertisementTile turns one into a tile. A tap comes back through JumpToEvent, which
 * prefers the row's link and otherwise jumps by the kind of source.
 */
#include "events/calendar/LimitedTimeEventItem.h"

#include <algorithm>

#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueDataManager.h"
#include "core/RJUtilsClock.h"
#include "core/SceneFlowManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGate.h"
#include "core/features/FeatureGateManager.h"
#include "core/features/MenuType.h"
#include "content/OrvResourceManager.h"
#include "engine/objects/Resources.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "events/calendar/EventCarouselDataManager.h"
#include "events/calendar/LiveEventAdvertisementTileScript.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEManager.h"
#include "factions/feud/FactionFeudDataManager.h"
#include "factions/feud/FactionFeudManager.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardTables.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/GrabBagManager.h"
#include "navigation/DeepLinkHooks.h"
#include "navigation/BottomMenuController.h"
#include "navigation/redirects/Redirect.h"
#include "server/bus/KQMultiplayer.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/PlayerInfoScript.h"
#include "store/ads/QFAdsManager.h"
#include "store/offers/CashContracts.h"
#include "store/offers/OffersDataManager.h"
#include "session/tutorial/TutorialHooks.h"
#include "ui/lists/ScrollerTileAutoHide.h"

using Orv::GameFeatures::FightCardFeature;

namespace {

// Gives null for an empty id or while the table is not there. Callers treat null as an entry
// without a row and fall back on the source's own data.
EventCarouselData* Row(const std::string& id) {
    if (id.empty() || !EventCarouselDataManager::HasInstance()) {
        return nullptr;
    }
    return EventCarouselDataManager::Instance().GetData(id, true);
}

// Time that has already run out is shown as zero, never as a negative count.
std::string Countdown(long long seconds) {
    return PlayerInfoScript::BuildSeasonDaysString(int(std::max(0LL, seconds)));
}

} // namespace

// A given row counts as resolved, so it is not looked up again. GetPriority is called in every
// constructor to fill the Priority field from the row or the default.
LimitedTimeEventItem::LimitedTimeEventItem(EventCarouselData* row) : EventCarousel(row), resolved_(row != nullptr) {
    GetPriority();
}
LimitedTimeEventItem::LimitedTimeEventItem(const GachaEventStatus& gacha) : Gacha(gacha) { GetPriority(); }
LimitedTimeEventItem::LimitedTimeEventItem(LeagueData* league) : League(league) { GetPriority(); }
LimitedTimeEventItem::LimitedTimeEventItem(std::shared_ptr<PVPTournamentEntry> tournament)
    : PvPTournament(std::move(tournament)) {
    GetPriority();
}
LimitedTimeEventItem::LimitedTimeEventItem(OffersData* offer) : Offer(offer) { GetPriority(); }
LimitedTimeEventItem::LimitedTimeEventItem(GrabBagData* grabBag) : GrabBag(grabBag) { GetPriority(); }
LimitedTimeEventItem::LimitedTimeEventItem(FightCardData* fightCard) : FightCardD(fightCard) { GetPriority(); }
// The preparation state is fixed when the entry is made. An entry made during preparation keeps
// counting down to the start and turns inactive when that time is used up; the running feud needs
// a new entry.
LimitedTimeEventItem::LimitedTimeEventItem(FactionFeudData* feud)
    : FactionFeudD(feud), isFactionFeudPrepState(feud && feud->priorTimeLeft() != 0) {
    GetPriority();
}
LimitedTimeEventItem::LimitedTimeEventItem(std::shared_ptr<RBEEventData> rbeEvent) : RBEEventD(std::move(rbeEvent)) {
    GetPriority();
}

// Tests which source is set and returns the id that source carries. The result is empty for an
// entry built straight from a row, which TileTemplatePath relies on.
std::string LimitedTimeEventItem::CarouselIdOfSource() const {
    if (Gacha) {
        return Gacha->Event ? Gacha->Event->EventCarouselID() : std::string();
    }
    if (League) {
        return League->EventCarouselID;
    }
    if (PvPTournament) {
        return PvPTournament->EventCarouselID;
    }
    if (Offer) {
        return Offer->EventCarousel_ID;
    }
    if (GrabBag) {
        return GrabBag->EventCarouselID;
    }
    if (RBEEventD) {
        return RBEEventD->EventCarouselID;
    }
    if (FightCardD) {
        return FightCardD->EventCarouselID;
    }
    if (FactionFeudD) {
        return FactionFeudD->EventCarouselID();
    }
    return {};
}

// Used when there is no row. Larger numbers sort nearer the front, so a tournament (199) comes
// before a league (59) and an offer (9) comes last; an entry without any source gets 9999.
int LimitedTimeEventItem::DefaultPriority() const {
    if (Gacha) {
        return 29;
    }
    if (League) {
        return 59;
    }
    if (PvPTournament) {
        return 199;
    }
    if (Offer) {
        return 9;
    }
    if (GrabBag) {
        return 39;
    }
    if (FightCardD) {
        return 49;
    }
    if (FactionFeudD) {
        return 69;
    }
    if (RBEEventD) {
        return 159;
    }
    return 9999;
}

// resolved_ is set even when nothing was found, so a missing row is looked up once and not on
// every call.
EventCarouselData* LimitedTimeEventItem::GetEventCarouselData() {
    if (!EventCarousel && !resolved_) {
        EventCarousel = Row(CarouselIdOfSource());
        resolved_ = true;
    }
    return EventCarousel;
}

int LimitedTimeEventItem::GetPriority() {
    // Reading EventCarousel directly is valid because the call in the condition has just filled it
    // and returned non-null.
    Priority = GetEventCarouselData() ? EventCarousel->Priority : DefaultPriority();
    return Priority;
}

// Tests the source itself, not the carousel row. Tournaments, grab bags, rules-based events and
// plain rows have no test here and count as active.
bool LimitedTimeEventItem::IsEventActive() const {
    if (Gacha) {
        return Gacha->Event && GachaEventDataManager::HasInstance() &&
               GachaEventDataManager::Instance().IsEventActive(Gacha->Event);
    }
    if (League) {
        return League->Active();
    }
    if (Offer) {
        return Offer->IsActive() && QFCashContractOffers::ForPlayer().IsOfferValid(*Offer);
    }
    if (FightCardD) {
        return FightCardD->CheckAvailability();
    }
    if (FactionFeudD) {
        // A preparation entry looks at the time before the start, the others at the time the feud
        // still runs.
        return (isFactionFeudPrepState ? FactionFeudD->priorTimeLeft() : FactionFeudD->activeTimeLeft()) != 0;
    }
    return true;
}

// An entry without a row is never active on the carousel, whatever its source says. A grab bag
// must also pass its own test, so both its dates and the row's have to allow it.
bool LimitedTimeEventItem::IsCarouselActive() {
    const EventCarouselData* row = GetEventCarouselData();
    if (!row || !row->IsActive()) {
        return false;
    }
    return !GrabBag || GrabBag->IsActive();
}

// The row's title comes first, even when it is empty. Without a row, grab bags, fight cards and
// feuds have no name and give an empty string, as does a loot event that hides its title.
std::string LimitedTimeEventItem::GetName() {
    if (const EventCarouselData* row = GetEventCarouselData()) {
        return row->Title;
    }
    if (Gacha && Gacha->Event) {
        return Gacha->Event->HideTitle() ? std::string() : OrvCore::OrvLocalization::Get(Gacha->Event->Name());
    }
    if (League) {
        return League->Name();
    }
    if (PvPTournament) {
        return OrvCore::OrvLocalization::Get(PvPTournament->SeasonName);
    }
    if (Offer) {
        return OrvCore::OrvLocalization::Get(Offer->Title());
    }
    if (RBEEventD) {
        return OrvCore::OrvLocalization::Get(RBEEventD->EventName);
    }
    return {};
}

std::string LimitedTimeEventItem::GetDescription() {
    if (const EventCarouselData* row = GetEventCarouselData()) {
        return row->Description;
    }
    if (Gacha && Gacha->Event) {
        return OrvCore::OrvLocalization::Get(Gacha->Event->Description());
    }
    if (League) {
        // A league without a row repeats its name as the description.
        return League->Name();
    }
    if (PvPTournament) {
        return OrvCore::OrvLocalization::Get(PvPTournament->TournamentName);
    }
    if (Offer) {
        return OrvCore::OrvLocalization::Get(Offer->Description());
    }
    if (RBEEventD) {
        return OrvCore::OrvLocalization::Get(RBEEventD->Description);
    }
    return {};
}

// An empty string means no countdown at all, as for grab bags, rules-based events and plain rows,
// whereas a zero is still formatted as a time.
std::string LimitedTimeEventItem::GetCountDownTime() const {
    if (Gacha) {
        return GachaEventDataManager::HasInstance()
                   ? Countdown(GachaEventDataManager::Instance().GetEventGachaTimeLeft(&*Gacha))
                   : std::string();
    }
    if (League) {
        return Countdown(League->GetTimeLeft());
    }
    if (PvPTournament) {
        return Countdown(PVPHubController::SecondsUntilTournamentEnd(PvPTournament.get()));
    }
    if (Offer) {
        // An offer that has run out shows no countdown; the other kinds show their zero.
        const auto left = static_cast<long long>(Offer->GetTimeLeftInSec());
        return left > 0 ? Countdown(left) : std::string();
    }
    if (FightCardD) {
        FightCardFeature* feature = FightCardFeature::HasInstance() ? FightCardFeature::Instance() : nullptr;
        if (!feature || !feature->Manager) {
            return {};
        }
        // The soonest end among the player's cards of this row.
        long long left = 0;
        for (const auto& card : feature->Manager->GetCurrentFightCards(false)) {
            if (card && card->Data == FightCardD && (left == 0 || card->GetTimeRemaining() < left)) {
                left = card->GetTimeRemaining();
            }
        }
        return Countdown(left);
    }
    if (FactionFeudD) {
        // The countdown is the current feud's, whichever feud the entry shows.
        const auto& current = FactionFeudManager::Instance().curFactionFeud;
        if (!current) {
            return {};
        }
        const Engine::DateTime until = isFactionFeudPrepState ? current->startTime : current->endTime;
        // A moment already past gives a negative difference, which Countdown raises to zero.
        return Countdown(static_cast<long long>((until - OrvCore::RJClockUtils::ServerTimeUtc()).TotalSeconds()));
    }
    return {};
}

std::string LimitedTimeEventItem::GetLink() {
    const EventCarouselData* row = GetEventCarouselData();
    if (!row || row->LinkUri.empty()) {
        return {};
    }
    // The row keeps its own link: two events sharing one row each link to their own id. The
    // carousel's links carry their own scheme; the redirect reads only what follows it.
    return "sorrelbay://" + row->LinkUri + (RBEEventD ? "/" + RBEEventD->ID() : std::string());
}

// Gives a name for logs and error messages, so it must never be empty for want of a row: kinds
// without an id listed here are called "entry".
std::string LimitedTimeEventItem::LogName() {
    if (const EventCarouselData* row = GetEventCarouselData()) {
        return row->ID();
    }
    if (RBEEventD) {
        return RBEEventD->ID();
    }
    if (PvPTournament) {
        return PvPTournament->TournamentID;
    }
    if (FightCardD) {
        return FightCardD->ID();
    }
    if (FactionFeudD) {
        return FactionFeudD->ID();
    }
    return "entry";
}

// Picks where the tile template comes from. A source that names a row uses that row alone: if the
// row is missing, the path stays empty and the source's own template is not tried. Only a source
// without a carousel id falls back on its own prefab path, which is used as it stands, while a
// row's name goes through GetAssetPath.
std::string LimitedTimeEventItem::TileTemplatePath() {
    const std::string id = CarouselIdOfSource();
    std::string path;
    if (!id.empty()) {
        // Looked up afresh here, replacing whatever row the entry held before.
        EventCarousel = Row(id);
        resolved_ = true;
        if (EventCarousel) {
            path = GetAssetPath(EventCarousel->Prefab);
        }
    } else if (League) {
        path = League->AdvertisementPrefab;
    } else if (PvPTournament) {
        path = PvPTournament->PVPTournamentAdvertisementPrefab;
    } else if (Offer) {
        path = Offer->Prefab;
    }
    // Serves entries built straight from a row, which have no source to supply an id.
    if (path.empty() && EventCarousel) {
        path = GetAssetPath(EventCarousel->Prefab);
    }
    return path;
}

// Finds the template path, checks a loot event's link, then creates the tile under root and fills
// it. Null is an ordinary result, given for a missing argument, the feature gate, an empty path or
// a broken template, so callers must expect it.
LiveEventAdvertisementTileScript*
LimitedTimeEventItem::SpawnAdvertisementTile(const std::shared_ptr<LimitedTimeEventItem>& item,
                                             Engine::Transform* root, Engine::ScrollRect* scrollRect) {
    if (!item || !root || FeatureGateManager::IsFeatureActive(FeatureGate::disable_carousel_spawning)) {
        return nullptr;
    }
    // A loot event has no template path of its own, so without a carousel id there is nothing to
    // build.
    if (item->Gacha && item->CarouselIdOfSource().empty()) {
        return nullptr;
    }
    const std::string path = item->TileTemplatePath();
    if (path.empty()) {
        return nullptr;
    }
    if (item->Gacha) {
        // The loot tile's tap follows the row's link: a link to a loot event that is not in the
        // table would lead nowhere.
        const std::string link = item->GetLink();
        const std::string target = Redirect::TargetOf(link);
        if (target == "gacha" || target == "loot") {
            const std::size_t host = link.find("://");
            const std::size_t slash = link.find('/', host == std::string::npos ? 0 : host + 3);
            std::string event = slash == std::string::npos ? std::string() : link.substr(slash + 1);
            event = event.substr(0, event.find_first_of("/?#"));
            // A link that names no particular event passes; only a named event missing from the
            // table stops the tile.
            if (!event.empty() &&
                (!GachaEventDataManager::HasInstance() || !GachaEventDataManager::Instance().GetData(event, true))) {
                Engine::Debug::LogError("DATA ERROR: carousel row " + item->LogName() +
                                        " links to the unknown loot event " + event);
                return nullptr;
            }
        }
    }
    // Comes before the load, so that the registered templates are in place when the path is looked
    // up.
    LiveEventAdvertisementTileScript::RegisterTemplates();
    Engine::GameObject* original = OrvCore::OrvResourceManager::LoadResource(path);
    if (!original) {
        Engine::Debug::LogError("DATA ERROR: carousel entry " + item->LogName() + " has no tile template " + path);
        return nullptr;
    }
    Engine::GameObject* made = Engine::Instantiate(original, root);
    if (!made) {
        return nullptr;
    }
    // Activated before Populate, since the loot tile starts its scrolling text at once only on an
    // active object.
    made->SetActive(true);
    // This component is optional on a template; when present it needs the scroll view it sits in.
    if (auto* autoHide = made->GetComponent<ScrollerTileAutoHide>()) {
        autoHide->Init(scrollRect);
    }
    // The template decides the kind of tile: a loot event's tile fills itself its own way. A
    // template without a tile component would be left showing its template texts, so it goes.
    auto* tile = made->GetComponent<LiveEventAdvertisementTileScript>();
    if (!tile) {
        Engine::Debug::LogError("DATA ERROR: the tile template " + path + " of carousel entry " + item->LogName() +
                                " shows no entry");
        Engine::Object::Destroy(made);
        return nullptr;
    }
    tile->Populate(item);
    return tile;
}

// Follows the row's link when there is one and the event is active. Otherwise it tries a direct
// jump, where each kind checks its own conditions and does nothing if they fail. Grab bags, fight
// cards, feuds and rules-based events have no direct jump, so without a usable link a tap on them
// has no effect.
void LimitedTimeEventItem::JumpToEvent() {
    const std::string link = GetLink();
    if (!link.empty() && IsEventActive()) {
        // Fight cards sit behind a menu lock, so a locked player gets the menu's locked response
        // instead of the jump.
        if (Redirect::TargetOf(link) == "fightcard" && !BottomMenuController::IsMenuUnlocked(MenuType::PVECircuitSelect_Missions)) {
            if (BottomMenuController::HasInstance()) {
                BottomMenuController::Instance()->HandleOnClickLockedMenu(MenuType::PVECircuitSelect_Missions);
            }
            return;
        }
        DeepLinkHooks::HandleOnDeepLinkRequested(link, true);
        return;
    }
    DeepLinkHooks::Links* links = DeepLinkHooks::Current();
    if (!links) {
        return;
    }
    if (Gacha) {
        if (Gacha->LimitedTimeGacha && Gacha->Active && Gacha->Event) {
            links->JumpToGacha(Gacha->Event->ID());
            links->StartDeepLinkJump(true);
        }
    } else if (League && League->LimitedTimeLeague() && League->Active()) {
        links->JumpToPvELeague(League->ID(), "", -1, false, nullptr);
        links->StartDeepLinkJump(true);
    } else if (PvPTournament && OrvCore::KQMultiplayer::HasInstance() &&
               OrvCore::KQMultiplayer::Instance()->lastActiveTournamentEntry &&
               OrvCore::KQMultiplayer::Instance()->lastActiveTournamentEntry->TournamentID ==
                   PvPTournament->TournamentID) {
        links->JumpToPvPTournament(std::string(), std::string(), -1);
        links->StartDeepLinkJump(true);
    } else if (Offer) {
        links->JumpToSpecialOfferProduct(Offer->ID());
        links->StartDeepLinkJump(true);
    }
}

// ---- the list --------------------------------------------------------------------------------------

int EventItemComparer::Compare(LimitedTimeEventItem& a, LimitedTimeEventItem& b) const {
    // The first function with a non-zero result decides and later ones only break ties. Reversed
    // flips the sign, and a slot without a function is passed over.
    for (const SortFunction& sort : mSortFunctions) {
        if (!sort.Function) {
            continue;
        }
        if (const int result = sort.Function(a, b); result != 0) {
            return sort.Reversed ? -result : result;
        }
    }
    return 0;
}

// Puts the larger priority first: 199 against 59 gives -1, so a goes before b.
int EventItemComparer::Priority(LimitedTimeEventItem& a, LimitedTimeEventItem& b) {
    const int pa = a.GetPriority();
    const int pb = b.GetPriority();
    return pb < pa ? -1 : (pb > pa ? 1 : 0);
}

namespace EventCarousel {

namespace {

using ItemPtr = std::shared_ptr<LimitedTimeEventItem>;

// Drops an entry whose row is missing or outside its dates. The item must not be null.
void AddIfCarouselActive(std::vector<ItemPtr>& list, ItemPtr item) {
    if (item->IsCarouselActive()) {
        list.push_back(std::move(item));
    }
}

// Rank 0 stands for a player whose data is not there yet, so onboarding counts as due whenever its
// level limit is above 0.
int PlayerRank() {
    const QFPlayerData* player =
        PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
    return player ? player->RankXpLevelData.mCurrentLevel : 0;
}

} // namespace

// Collects the entries source by source. The order of the blocks matters, because the stable sort
// keeps it among entries of equal priority. Most entries pass AddIfCarouselActive; those pushed
// directly are tested at their own place instead.
std::vector<ItemPtr> GetLimitedTimeEventList() {
    std::vector<ItemPtr> list;
    // Onboarding.
    if (MiscParams::HasInstance() && PlayerRank() < MiscParams::PVE_OnboardingCarousel_DeleteLevel()) {
        if (EventCarouselData* row = Row(MiscParams::PVE_OnboardingCarousel_CarouselID()); row && row->IsActive()) {
            list.push_back(std::make_shared<LimitedTimeEventItem>(row));
        }
    }
    if (GachaEventDataManager::HasInstance()) {
        for (const GachaEventStatus& status : GachaEventDataManager::Instance().GetCurrentEvents()) {
            if (status.LimitedTimeGacha && status.Active && status.Event && !status.Event->EventCarouselID().empty()) {
                AddIfCarouselActive(list, std::make_shared<LimitedTimeEventItem>(status));
            }
        }
    }
    GrabBagManager& bags = GrabBagManager::Instance();
    // The local grab bags are used only when this map is empty. If it holds bags but none of them
    // qualifies, no grab bag is shown.
    if (!bags.purchaseableGrabBags.empty()) {
        for (const auto& [id, bag] : bags.purchaseableGrabBags) {
            GrabBagData* data = bag ? bag->Data : nullptr;
            // A bag without dates passes on stock and store visibility alone; one with a start or
            // an end also needs at least one second left.
            if (data && bag->HasAvailableStock() && data->ShowInStore && !data->EventCarouselID.empty() &&
                ((!data->StartTime && !data->EndTime) || bag->TimeLeft() >= 1)) {
                AddIfCarouselActive(list, std::make_shared<LimitedTimeEventItem>(data));
            }
        }
    } else {
        for (GrabBagData* data : bags.GetCurrentGrabBagsLocal()) {
            if (data && !data->EventCarouselID.empty()) {
                AddIfCarouselActive(list, std::make_shared<LimitedTimeEventItem>(data));
            }
        }
    }
    if (FightCardFeature* feature = FightCardFeature::HasInstance() ? FightCardFeature::Instance() : nullptr;
        feature && feature->Manager) {
        for (const auto& card : feature->Manager->GetCurrentFightCards(false)) {
            if (card && card->Data) {
                AddIfCarouselActive(list, std::make_shared<LimitedTimeEventItem>(card->Data));
            }
        }
    }
    if (FactionFeudDataManager::HasInstance()) {
        const Engine::DateTime now = OrvCore::RJClockUtils::ServerTimeUtc();
        for (FactionFeudData* feud : FactionFeudDataManager::Instance().GetDatabase()) {
            if (!feud) {
                continue;
            }
            // The schedule must be brought up to date before its times are read, both here and in
            // the entry's constructor, which decides on the preparation state.
            feud->UpdateSchedule();
            // Wants a feud whose preparation or run has begun and that still has time left in
            // either.
            if ((now >= feud->priorTime || now >= feud->startTime) &&
                (feud->priorTimeLeft() != 0 || feud->activeTimeLeft() != 0)) {
                AddIfCarouselActive(list, std::make_shared<LimitedTimeEventItem>(feud));
            }
        }
    }
    if (LeagueDataManager::HasInstance()) {
        for (LeagueData* league : LeagueDataManager::Instance().GetActiveEvents()) {
            if (league && (!league->AdvertisementPrefab.empty() || !league->EventCarouselID.empty())) {
                AddIfCarouselActive(list, std::make_shared<LimitedTimeEventItem>(league));
            }
        }
    }
    const bool frontEnd = OrvCore::SceneFlowManager::HasInstance() && OrvCore::SceneFlowManager::Instance()->InFrontEnd();
    // The tournament is advertised only in the front end and to players who have the PVP menu
    // unlocked.
    if (frontEnd && BottomMenuController::IsMenuUnlocked(MenuType::PVPHub) && OrvCore::KQMultiplayer::HasInstance()) {
        if (ItemPtr item = CreatePVPTournamentItem(OrvCore::KQMultiplayer::Instance()->lastActiveTournamentEntry)) {
            AddIfCarouselActive(list, std::move(item));
        }
    }
    // Until the first-time tutorial is complete the list ends here, without offers, adverts or
    // rules-based events.
    if (!TutorialHooks::IsFTUEComplete()) {
        return list;
    }
    if (GameSegmentationManager::HasInstance()) {
        for (const std::string& id : GameSegmentationManager::Instance().allOfferIds) {
            // An id without an offer behind it gives null and is passed over.
            OffersData* offer = OffersDataManager::Instance().GetData(id);
            if (offer && offer->IsActive() && QFCashContractOffers::ForPlayer().IsOfferValid(*offer)) {
                AddIfCarouselActive(list, std::make_shared<LimitedTimeEventItem>(offer));
            }
        }
        if (GameSegmentationManager::Instance().IsAdvertPlacementActive(QFAdsPlacementType::Carousel) &&
            EventCarouselDataManager::HasInstance()) {
            for (EventCarouselData* row : EventCarouselDataManager::Instance().GetDatabase()) {
                std::string link = row ? row->LinkUri : std::string();
                // Lowercased so the link is recognised however the table writes it; the text
                // searched for must therefore stay in lower case.
                std::transform(link.begin(), link.end(), link.begin(), [](unsigned char c) { return char(std::tolower(c)); });
                if (!row || link.find("dat.action.advert") == std::string::npos || !row->IsActive()) {
                    continue;
                }
                QFAdsManager* ads = QFAdsManager::HasInstance() ? QFAdsManager::Instance() : nullptr;
                if (ads) {
                    // The load is requested before asking whether a video can be expected.
                    ads->LoadRewardedVideo();
                }
                if (ads && ads->isVideoExpectedToLoad()) {
                    auto item = std::make_shared<LimitedTimeEventItem>(row);
                    item->isAdvert = true;
                    list.push_back(std::move(item));
                }
                // The first active advert row settles the matter, whether or not a video is
                // expected, so the list holds at most one advert.
                break;
            }
        }
    }
    // These events go by their own IsActive flag and are not passed through AddIfCarouselActive,
    // so the row's dates are not consulted here.
    for (const auto& event : RBEManager::Instance().lastRBEEvents) {
        if (event && event->IsActive && !event->EventCarouselID.empty()) {
            list.push_back(std::make_shared<LimitedTimeEventItem>(event));
        }
    }
    return list;
}

std::vector<ItemPtr>& SortLimitedTimeEvent(std::vector<ItemPtr>& list) {
    // Stable, so entries of one priority keep the order the sources gave them.
    const EventItemComparer comparer;
    // Both items are dereferenced unchecked, so the list must hold no null entries. Only a
    // negative result counts as before, which gives the strict ordering the sort requires.
    std::stable_sort(list.begin(), list.end(), [&comparer](const ItemPtr& a, const ItemPtr& b) {
        return comparer.Compare(*a, *b) < 0;
    });
    return list;
}

bool IsPvPTournamentExist(const std::vector<ItemPtr>& list) {
    return std::any_of(list.begin(), list.end(), [](const ItemPtr& item) { return item && item->PvPTournament; });
}

// Gives null for a missing tournament, one with less than a second left, or one that names neither
// a template nor a carousel row. Callers must test the result before adding it.
ItemPtr CreatePVPTournamentItem(const std::shared_ptr<PVPTournamentEntry>& entry) {
    if (!entry || PVPHubController::SecondsUntilTournamentEnd(entry.get()) < 1 ||
        (entry->PVPTournamentAdvertisementPrefab.empty() && entry->EventCarouselID.empty())) {
        return nullptr;
    }
    return std::make_shared<LimitedTimeEventItem>(entry);
}

} // namespace EventCarousel
