// The features behind the redirect kinds: each kind's way to its target and its own check of
// whether the target is reachable, and the tables and events the links name. Part of the
// composition root because it names them.
#include "navigation/redirects/RedirectRegistry.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "campaign/screens/ModeSelectPVEController.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "core/MainThread.h"
#include "core/features/MenuType.h"
#include "engine/objects/Routine.h"
#include "events/missions/MissionMainController.h"
#include "events/pvp/PVPHubController.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEEventListController.h"
#include "events/rbe/RBEManager.h"
#include "events/rewards/DailyRewardController.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/FactionHomeController.h"
#include "factions/FactionSearchController.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/WarGamesTileScript.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardTables.h"
#include "fightcard/FightClubController.h"
#include "home/deeplinks/DeepLinkManager.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "loot/gacha/GachaManager.h"
#include "loot/gacha/screens/GachaDetailController.h"
#include "loot/gacha/screens/GachaMainController.h"
#include "loot/grabbags/GrabBagInfo.h"
#include "loot/grabbags/GrabBagManager.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "navigation/BottomMenuController.h"
#include "roster/RosterHubController.h"
#include "roster/posters/PosterManagementController.h"
#include "roster/promote/ActivatePromoteController.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "server/bus/KQMultiplayer.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/QFResourceData.h"
#include "session/player/QFPlayerData.h"
#include "store/StoreMain.h"
#include "store/offers/OffersDataManager.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/screens/UIManager.h"

namespace {

// Each redirect kind has a Go function that takes the player to its target, and some kinds also
// have a check that answers whether the target can be reached without going there. Go functions
// report through Succeed, or through Refuse with a short reason, while checks pass a plain bool.
// Screens are queued bare through Redirect::Queue or with data through QueueWith, which does
// nothing without a UI manager. Where a reply must come first, the callback holds a shared pointer
// to the redirect and reports later. Install registers the functions and fills the table lookups.
void QueueWith(const char* shortName, UIScreen::InfoPtr info) {
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(shortName, std::move(info));
    }
}

// Makes the same unlock test as GoAlliance. The answer does not depend on the redirect's own data,
// so the parameter has no name.
void IsAvailableForRBEAlliance(RedirectToAlliance&, Redirect::Callback callback) {
    Redirect::Invoke(callback, BottomMenuController::IsMenuUnlocked(MenuType::Alliance));
}

void GoAlliance(RedirectToAlliance& redirect, Redirect::Callback callback) {
    if (!BottomMenuController::IsMenuUnlocked(MenuType::Alliance)) {
        redirect.Refuse(callback, "locked");
        return;
    }
    // A member lands on the faction home, anyone else on the search.
    const auto& mine = AllianceManager::Instance().PlayerAlliance;
    // A faction object alone is not enough: without a real faction name the player still goes to
    // the search, just as with no faction at all.
    Redirect::Queue(mine && mine->hasRealAllianceName() ? FactionHomeController::PREFAB_NAME : FactionSearchController::PREFAB_NAME);
    redirect.Succeed(callback);
}

void GoBattleHub(RedirectToBattleHub& redirect, Redirect::Callback callback) {
    Redirect::Queue("frontEnd_playHub");
    redirect.Succeed(callback);
}

// Tries four targets in a fixed order and takes the first that fits: the screen of an owned racer,
// activation from a poster the player holds, activation from shards, and last the poster from the
// poster table. If none fits, the redirect is refused.
void GoCharacterHub(RedirectToCharacterHub& redirect, Redirect::Callback callback) {
    // Past this guard the group is known to exist, which is why the next lookup is used without a
    // null test.
    if (redirect.groupId.empty() || !SSGroupDataManager::HasInstance() ||
        !SSGroupDataManager::Instance().GetData(redirect.groupId, true)) {
        redirect.Refuse(callback, "no group");
        return;
    }
    const SSGroupData* group = SSGroupDataManager::Instance().GetData(redirect.groupId, true);
    // May be null, so the shard branch tests it before reading its cost.
    const CharacterData* base = group->BaseCharacter();
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    if (!holder) {
        redirect.Refuse(callback, "no player");
        return;
    }
    QFResourceData& resources = holder->SaveData.ResourceData;
    if (auto owned = resources.GetCharacterBySSGroupID(redirect.groupId)) {
        // The owned racer becomes the current one before its screen is queued, and the same racer
        // travels in the screen's info, so both name one racer.
        resources.SetCurrentCharacter(owned, 0);
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Set(RosterSuperstarHubController::infoCurrentCharacter, owned);
        QueueWith("frontEnd_roster_ss", info);
        // The darkening is an extra; without the fade controller the screen is queued all the
        // same.
        if (GlobalBGScreenFadeController::HasInstance()) {
            GlobalBGScreenFadeController::Instance()->DarkenPanel(nullptr, 0.2f);
        }
    } else if (const PosterData* poster = resources.GetPosterDataByGroupId(redirect.groupId)) {
        // The racer's id comes from the poster here, while the shard branch takes it from the
        // group's base character.
        ActivatePromoteController::Show(ActivatePromoteController::Mode::PosterActivate, poster->WrestlerID);
    } else if (base && base->ShardType && resources.GetCurrencyAmount(base->ShardType->ID()) >= base->UnlockShardCost) {
        // Reached with at least the unlock cost in hand: at a cost of 50, 50 shards open the
        // activation and 49 fall through to the poster table.
        ActivatePromoteController::Show(ActivatePromoteController::Mode::Activate, base->ID());
    } else if (PosterData* offered = PosterDataManager::HasInstance()
                                         ? PosterDataManager::Instance().GetPosterBySSGroupId(redirect.groupId)
                                         : nullptr) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Set("poster", offered);
        QueueWith(PosterManagementController::PREFAB_NAME, info);
    } else {
        redirect.Refuse(callback, "no poster");
        return;
    }
    redirect.Succeed(callback);
}

void GoDailyReward(RedirectToDailyReward& redirect, Redirect::Callback callback) {
    // A borrowed pointer into the save data, used only within this call. It is null both without a
    // player holder and when the holder has no player data yet.
    const QFPlayerData* player =
        PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
    if (!player) {
        redirect.Refuse(callback, "no player");
        return;
    }
    DailyRewardController::Show(player->DailyRewardNotificationProgress);
    redirect.Succeed(callback);
}


// Asks for the feud's state, waits for the bus and then answers from that state. The callback is
// taken by value because the routine runs on after the call that started it, and a reference could
// then point at something gone.
Engine::Routine CheckFeud(Redirect::Callback callback) {
    FactionFeudManager& feud = FactionFeudManager::Instance();
    // No routing flag is given, so this asks for the state without asking for the hub, unlike
    // GoFactionFeud.
    feud.UnifiedUpdate(FactionFeudManager::Flag::None);
    // The state request blocks the bus until its reply has been read.
    while (OrvCore::KQMultiplayer::HasInstance() && OrvCore::KQMultiplayer::Instance()->IsBlocked()) {
        // Yields one frame at a time so the game keeps running. The loop tests the bus instance
        // again after each frame, so the wait also ends if the bus goes away.
        co_await Engine::NextFrame{};
    }
    using State = FactionFeudManager::State;
    if (callback) {
        // Any state other than Inactive and Upcoming counts as reachable. The state is read only
        // after the wait, since before it the value could be from an earlier update.
        callback(feud.curState != State::Inactive && feud.curState != State::Upcoming);
    }
}


void IsAvailableForRBEFactionFeud(RedirectToFactionFeud&, Redirect::Callback callback) {
    // The lambda only starts the routine and is not a coroutine itself, so its captured callback
    // has been copied into the routine's own frame by the time the lambda returns.
    OrvCore::MainThread::CallCoroutine([callback] { return CheckFeud(callback); });
}

void GoFactionFeud(RedirectToFactionFeud& redirect, Redirect::Callback callback) {
    // The feud hub opens when the state arrives.
    FactionFeudManager::Instance().UnifiedUpdate(FactionFeudManager::Flag::Routing_FeudHub);
    // Reported once the request is made, so success here means that the state was asked for, not
    // that the hub is already open.
    redirect.Succeed(callback);
}

// Finds the running card of a league. A daily redirect ignores its own league and uses the current
// daily event instead. The result is null when there is no league, no manager or no card for it.
std::shared_ptr<FightCard> FindFightCard(const RedirectToFightCard& redirect) {
    auto* feature = Orv::GameFeatures::FightCardFeature::Instance();
    const LeagueData* league =
        redirect.isDaily ? LeagueDataManager::GetCurrentDailyPvEEvent() : redirect.league;
    // An empty id stands for no league and ends the search below, so it can never match a card by
    // accident.
    const std::string wanted = league ? league->ID() : std::string();
    if (!feature || !feature->Manager || wanted.empty()) {
        return nullptr;
    }
    for (const auto& card : feature->Manager->GetCurrentFightCards(false)) {
        // The league is compared by id rather than by pointer, and the first matching card wins.
        if (card && card->League && card->League->ID() == wanted) {
            return card;
        }
    }
    return nullptr;
}

void IsAvailableForRBEFightCard(RedirectToFightCard& redirect, Redirect::Callback callback) {
    Redirect::Invoke(callback, redirect.FindCard() != nullptr);
}

void GoFightCard(RedirectToFightCard& redirect, Redirect::Callback callback) {
    // Looked up again rather than kept from the check, so a card that has ended in between is
    // refused instead of opened.
    const std::shared_ptr<FightCard> card = redirect.FindCard();
    if (!card) {
        redirect.Refuse(callback, "no fight card");
        return;
    }
    FightClubController::PushFightClub(card);
    redirect.Succeed(callback);
}

// The override, else the gacha's entry in the current listing; none when it is not listed.
std::optional<GachaEventStatus> EventStatusGacha(const RedirectToGacha& redirect) {
    // An override is returned without comparing its event with the gacha's id, so it also works
    // for a gacha missing from the listing.
    if (redirect.eventStatusOverride) {
        return *redirect.eventStatusOverride;
    }
    if (GachaEventDataManager::HasInstance()) {
        for (const GachaEventStatus& status : GachaEventDataManager::Instance().GetCurrentEvents()) {
            if (status.Event && status.Event->ID() == redirect.gachaId) {
                return status;
            }
        }
    }
    return std::nullopt;
}

// The opening step: the gacha's details screen with its status and its details.
bool OpenGacha(const RedirectToGacha& redirect) {
    const std::optional<GachaEventStatus> status = EventStatusGacha(redirect);
    // The details must already be on the redirect, because this step does not fetch them. Without
    // them or without a status nothing is queued and the caller reports the refusal.
    if (!status || !redirect.gachaInfo) {
        return false;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("eventStatus", *status);
    info->Add("eventInfo", redirect.gachaInfo);
    QueueWith(GachaDetailController::PREFAB_NAME, info);
    return true;
}

// Goes from the cheap answers to the costly one: an empty id, the event listing, details already
// at hand, and only then a request for the details. The callback may therefore run at once or
// after a reply.
void IsAvailableForRBEGacha(RedirectToGacha& redirect, Redirect::Callback callback) {
    if (redirect.gachaId.empty()) {
        // An empty id means the gacha main screen, which needs neither an event nor details.
        Redirect::Invoke(callback, true);
        return;
    }
    if (!EventStatusGacha(redirect)) {
        Redirect::Invoke(callback, false);
        return;
    }
    if (!redirect.gachaInfo) {
        // Details found here stay on the redirect, so a later check on it needs no further lookup.
        redirect.gachaInfo = GachaManager::Exist(redirect.gachaId);
    }
    if (redirect.gachaInfo) {
        Redirect::Invoke(callback, true);
        return;
    }
    // Holding a shared pointer keeps the redirect alive until the reply; the reference parameter
    // alone would not. The redirect must therefore be owned by a shared pointer, or
    // shared_from_this throws.
    auto self = std::static_pointer_cast<RedirectToGacha>(redirect.shared_from_this());
    GachaManager::GetGachaDetails([self, callback](bool success) {
        if (success) {
            self->gachaInfo = GachaManager::Exist(self->gachaId);
        }
        // A good reply is not enough by itself: the answer is true only if the details of this
        // very gacha are now there.
        Redirect::Invoke(callback, self->gachaInfo != nullptr);
    });
}

void GoGacha(RedirectToGacha& redirect, Redirect::Callback callback) {
    if (redirect.gachaId.empty()) {
        Redirect::Queue(GachaMainController::kShortName);
        redirect.Succeed(callback);
        return;
    }
    // Replaces whatever the check left on the redirect; a null result leads to the request below.
    redirect.gachaInfo = GachaManager::Exist(redirect.gachaId);
    if (redirect.gachaInfo) {
        // The details can be at hand while the gacha is not in the current listing, and OpenGacha
        // then returns false, which is reported as no event.
        OpenGacha(redirect) ? redirect.Succeed(callback) : redirect.Refuse(callback, "no event");
        return;
    }
    auto self = std::static_pointer_cast<RedirectToGacha>(redirect.shared_from_this());
    GachaManager::GetGachaDetails([self, callback](bool success) {
        if (!success) {
            // Unlike the check, which answers by the details alone, a failed reply ends here and
            // leaves the details as they were.
            self->Refuse(callback, "details failed");
            return;
        }
        self->gachaInfo = GachaManager::Exist(self->gachaId);
        // OpenGacha tests the details again, so a good reply that does not contain this gacha is
        // refused and does not queue a screen without data.
        OpenGacha(*self) ? self->Succeed(callback) : self->Refuse(callback, "no event");
    });
}

// Both ways to a bag end here, the ready view on the redirect and the one built from an id, so the
// modal is queued with the same two entries either way.
void OpenGrabBag(const std::shared_ptr<GrabBagInfo>& view) {
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(GrabBagModalScript::infoGrabBag, view);
    info->Add(GrabBagModalScript::infoIsTest, false);
    QueueWith(GrabBagModalScript::kShortName, info);
}

// The find step: the purchasable bag of the id, opened with all its pools built.
bool FindAndOpenGrabBag(RedirectToGrabBag& redirect) {
    std::shared_ptr<GrabBag> bag = GrabBagManager::Instance().GetPurchasableShared(redirect.grabBagId);
    if (!bag) {
        return false;
    }
    auto view = std::make_shared<GrabBagInfo>();
    view->SetAvailableGrabBag(bag);
    // The bag has to be set on the view first, because the pools are generated on that view; the
    // other way round there would be no bag in it yet.
    view->generatedPools = view->GeneratePool(-1);
    OpenGrabBag(view);
    return true;
}

// A ready view wins over an id and skips both the search and the refresh. Only without a view is
// the id needed, and an empty one is refused.
void GoGrabBag(RedirectToGrabBag& redirect, Redirect::Callback callback) {
    if (redirect.grabBagInfo) {
        OpenGrabBag(redirect.grabBagInfo);
        redirect.Succeed(callback);
        return;
    }
    if (redirect.grabBagId.empty()) {
        redirect.Refuse(callback, "no bag");
        return;
    }
    // Captures nothing and gets the redirect and the callback as arguments, so the same steps can
    // run at once or be copied into the reply of the refresh.
    auto finish = [](const std::shared_ptr<RedirectToGrabBag>& self, const Redirect::Callback& callback) {
        FindAndOpenGrabBag(*self) ? self->Succeed(callback) : self->Refuse(callback, "no bag");
    };
    auto self = std::static_pointer_cast<RedirectToGrabBag>(redirect.shared_from_this());
    if (!redirect.refreshGrabBags) {
        finish(self, callback);
        return;
    }
    GrabBagManager::Instance().RequestPurchasableBags(
        GrabBagManager::Currency, [self, callback, finish](bool) { finish(self, callback); }, false);
}

void GoMissions(RedirectToMissions& redirect, Redirect::Callback callback) {
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // The tab is carried over by number, so the redirect's tabs and the mission screen's tabs must
    // keep the same numbering.
    info->Set(MissionMainController::infoStartTab, MissionMainController::MissionTab(int(redirect.tab)));
    QueueWith(MissionMainController::PREFAB_NAME, info);
    redirect.Succeed(callback);
}

void IsAvailableForRBEModeSelect(RedirectToModeSelect& redirect, Redirect::Callback callback) {
    // Only a redirect that names a mode counts as reachable here, although GoModeSelect can also
    // open the screen without one.
    Redirect::Invoke(callback, redirect.mode.has_value());
}

void GoModeSelect(RedirectToModeSelect& redirect, Redirect::Callback callback) {
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    if (redirect.mode) {
        // There are two outcomes: PVE is passed by its name, and any other mode value is passed as
        // LTE. With no mode set, the entry is left out altogether.
        info->Set("mode", std::string(*redirect.mode == RedirectToModeSelect::Mode::PVE ? "PVE" : "LTE"));
    }
    // Set in every case, so the entry is present but null when the redirect has no league.
    info->Set("focusLeague", redirect.league);
    QueueWith(ModeSelectPVEController::kShortName, info);
    redirect.Succeed(callback);
}

void GoOffer(RedirectToOffer& redirect, Redirect::Callback callback) {
    if (!redirect.offer) {
        redirect.Refuse(callback, "no offer");
        return;
    }
    // The offer's own modal opens where the player is; a sold-out offer or one whose package the
    // store lacks opens nothing, which the link reports.
    if (!StoreMain::OpenOfferModal(redirect.offer->ID())) {
        redirect.Refuse(callback, "offer not on sale");
        return;
    }
    redirect.Succeed(callback);
}

void GoPVP(RedirectToPVP& redirect, Redirect::Callback callback) {
    // The hub reads the active tournament, the player's PVP name and record, which this entry
    // fetches before it queues the hub; queued bare, as a plain screen, it would open empty.
    PVPHubController::Instance().OnClickRivalries(MenuType::PVPHub);
    redirect.Succeed(callback);
}

void IsAvailableForRBEQuest(RedirectToQuest& redirect, Redirect::Callback callback) {
    // Judged by the league alone: a missing or inactive one makes the quest unreachable. Whether a
    // quest is set is tested in GoQuest.
    Redirect::Invoke(callback, redirect.league && redirect.league->Active());
}

void GoQuest(RedirectToQuest& redirect, Redirect::Callback callback) {
    if (!redirect.league || !redirect.quest) {
        redirect.Refuse(callback, "no quest");
        return;
    }
    // Makes the quest the match context's active quest and queues the pre-race screen for it.
    ModeSelectPVEController::OpenPreRace(redirect.quest);
    redirect.Succeed(callback);
}

void GoRBE(RedirectToRBE& redirect, Redirect::Callback callback) {
    if (!redirect.rbeEvent) {
        redirect.Refuse(callback, "no event");
        return;
    }
    // The details open when the progress reply comes, whether it succeeded or not, and the
    // report waits for it.
    auto self = redirect.shared_from_this();
    // The callback keeps the redirect alive until the details open. The base pointer needs no
    // cast, since only Succeed is called on it.
    RBEEventListController::ShowRBEEventDetail(redirect.rbeEvent,
                                               [self, callback] { self->Succeed(callback); });
}

void GoRoster(RedirectToRoster& redirect, Redirect::Callback callback) {
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    if (!redirect.requirement.empty()) {
        // The two entries belong together: the requirement and the mode that goes with it. Without
        // a requirement the hub gets an empty info and neither entry.
        info->Set("RequiredSS", redirect.requirement);
        info->Set("Mode", std::string("InventoryWithRequirements"));
    }
    RosterHubController::PushRosterHub(info);
    redirect.Succeed(callback);
}

void GoRosterWeapons(RedirectToRosterWeapons& redirect, Redirect::Callback callback) {
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // Opens the same hub as GoRoster; only this tab entry in the info sets the two apart.
    info->Set("default_tab", 1);
    RosterHubController::PushRosterHub(info);
    redirect.Succeed(callback);
}

void GoStore(RedirectToStore& redirect, Redirect::Callback callback) {
    // The tab is converted by number, so the redirect's value has to follow the numbering of the
    // store's own tab type.
    StoreMain::Show(StoreMain::TabType(redirect.tabType), StoreMain::OfferSortType::Default);
    redirect.Succeed(callback);
}

} // namespace

// Ties each redirect type to its Go function, with the check as a second argument for the kinds
// that have one. A new kind needs its line here, or its functions are never reached through the
// registry.
void RedirectRegistry::Install() {
    Register<RedirectToAlliance>(&GoAlliance, &IsAvailableForRBEAlliance);
    Register<RedirectToBattleHub>(&GoBattleHub);
    Register<RedirectToCharacterHub>(&GoCharacterHub);
    Register<RedirectToDailyReward>(&GoDailyReward);
    Register<RedirectToFactionFeud>(&GoFactionFeud, &IsAvailableForRBEFactionFeud);
    Register<RedirectToFightCard>(&GoFightCard, &IsAvailableForRBEFightCard);
    Register<RedirectToGacha>(&GoGacha, &IsAvailableForRBEGacha);
    Register<RedirectToGrabBag>(&GoGrabBag);
    Register<RedirectToMissions>(&GoMissions);
    Register<RedirectToModeSelect>(&GoModeSelect, &IsAvailableForRBEModeSelect);
    Register<RedirectToOffer>(&GoOffer);
    Register<RedirectToPVP>(&GoPVP);
    Register<RedirectToQuest>(&GoQuest, &IsAvailableForRBEQuest);
    Register<RedirectToRBE>(&GoRBE);
    Register<RedirectToRoster>(&GoRoster);
    Register<RedirectToRosterWeapons>(&GoRosterWeapons);
    Register<RedirectToStore>(&GoStore);

    // Null stands both for a league table that is not there yet and for an id without a row, so
    // the caller cannot tell the two apart.
    league = [](std::string_view id) -> LeagueData* {
        return LeagueDataManager::HasInstance() ? LeagueDataManager::Instance().GetData(id, true) : nullptr;
    };
    book = [](std::string_view id) -> const std::vector<LeagueData*>* {
        return LeagueDataManager::HasInstance() ? LeagueDataManager::GetLeagueListByBookID(id) : nullptr;
    };
    quest = [](const std::string& id, int difficulty) -> QuestData* {
        return QuestDataManagerShared::GetDataWithDifficulty(id, difficulty);
    };
    // Neither this lookup nor the quest line's tests the row, so callers must pass one that is not
    // null.
    leagueOf = [](const QuestData* row) -> LeagueData* { return row->League(); };
    questLineOf = [](const LeagueData* row) { return row->QuestLine; };
    rbeEvent = [](const std::string& id) -> std::shared_ptr<RBEEventData> {
        // Rows live for the run.
        for (const auto& event : RBEManager::Instance().lastRBEEvents) {
            // The events last received come first, and a match shares ownership with that list.
            // The table row below is used only when none of them has the id.
            if (event && event->ID() == id) {
                return event;
            }
        }
        RBEEventData* row =
            RBEEventDataManager::HasInstance() ? RBEEventDataManager::Instance().GetData(id, true) : nullptr;
        // The deleter does nothing because the table owns the row. With the default one, the last
        // copy of this pointer would delete a row the table still holds.
        return row ? std::shared_ptr<RBEEventData>(row, [](RBEEventData*) {}) : nullptr;
    };
    fightCard = &FindFightCard;
    // Tells only whether the id names a row in the fight card table; whether a card is running now
    // is what FindFightCard answers.
    isFightCardRow = [](std::string_view id) {
        return FightCardDataManager::HasInstance() &&
               FightCardDataManager::Instance().GetData(id, true) != nullptr;
    };
    offerRow = [](std::string_view id) -> const OffersData* {
        return OffersDataManager::Instance().GetData(id);
    };
}
