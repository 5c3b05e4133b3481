// The features behind the redirect kinds: each kind's way to its target and its own check of
// whether the target is reachable, and the tables and events the links name. Part of the
// composition root because it names them.
#include "navigation/redirects/RedirectRegistry.h"

#include <memory>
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
#include "fightcard/FightClubController.h"
#include "home/deeplinks/DeepLinkManager.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "loot/gacha/GachaManager.h"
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

void QueueWith(const char* shortName, UIScreen::InfoPtr info) {
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(shortName, std::move(info));
    }
}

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
    Redirect::Queue(mine && mine->hasRealAllianceName() ? FactionHomeController::PREFAB_NAME : FactionSearchController::PREFAB_NAME);
    redirect.Succeed(callback);
}

void GoBattleHub(RedirectToBattleHub& redirect, Redirect::Callback callback) {
    Redirect::Queue("frontEnd_playHub");
    redirect.Succeed(callback);
}

void GoCharacterHub(RedirectToCharacterHub& redirect, Redirect::Callback callback) {
    if (redirect.groupId.empty() || !SSGroupDataManager::HasInstance() ||
        !SSGroupDataManager::Instance().GetData(redirect.groupId, true)) {
        redirect.Refuse(callback, "no group");
        return;
    }
    const SSGroupData* group = SSGroupDataManager::Instance().GetData(redirect.groupId, true);
    const CharacterData* base = group->BaseCharacter();
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    if (!holder) {
        redirect.Refuse(callback, "no player");
        return;
    }
    QFResourceData& resources = holder->SaveData.ResourceData;
    if (auto owned = resources.GetCharacterBySSGroupID(redirect.groupId)) {
        resources.SetCurrentCharacter(owned, 0);
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Set(RosterSuperstarHubController::infoCurrentCharacter, owned);
        QueueWith("frontEnd_roster_ss", info);
        if (GlobalBGScreenFadeController::HasInstance()) {
            GlobalBGScreenFadeController::Instance()->DarkenPanel(nullptr, 0.2f);
        }
    } else if (const PosterData* poster = resources.GetPosterDataByGroupId(redirect.groupId)) {
        ActivatePromoteController::Show(ActivatePromoteController::Mode::PosterActivate, poster->WrestlerID);
    } else if (base && base->ShardType && resources.GetCurrencyAmount(base->ShardType->ID()) >= base->UnlockShardCost) {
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
    const QFPlayerData* player =
        PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
    if (!player) {
        redirect.Refuse(callback, "no player");
        return;
    }
    DailyRewardController::Show(player->DailyRewardNotificationProgress);
    redirect.Succeed(callback);
}


Engine::Routine CheckFeud(Redirect::Callback callback) {
    FactionFeudManager& feud = FactionFeudManager::Instance();
    feud.UnifiedUpdate(FactionFeudManager::Flag::None);
    // The state request blocks the bus until its reply has been read.
    while (OrvCore::KQMultiplayer::HasInstance() && OrvCore::KQMultiplayer::Instance()->IsBlocked()) {
        co_await Engine::NextFrame{};
    }
    using State = FactionFeudManager::State;
    if (callback) {
        callback(feud.curState != State::Inactive && feud.curState != State::Upcoming);
    }
}


void IsAvailableForRBEFactionFeud(RedirectToFactionFeud&, Redirect::Callback callback) {
    OrvCore::MainThread::CallCoroutine([callback] { return CheckFeud(callback); });
}


// The campaign's mode select on top, set up and settled; null when it does not come.
Engine::Routine OpenModeSelect(std::shared_ptr<Engine::Ref<ModeSelectPVEController>> out) {
    UIManager* screens = UIManager::Instance();
    const UIScreen* top = screens->TopScreen();
    if (!top || top->m_PrefabShortName != ModeSelectPVEController::kShortName) {
        screens->QueuePush(ModeSelectPVEController::kShortName);
    }
    for (int frames = 0; frames < 600; ++frames) {
        auto* shown = UIManager::HasInstance() ? UIManager::Instance()->TryGetScreen<ModeSelectPVEController>() : nullptr;
        if (shown && !UIManager::Instance()->isScreenBusy() && UIManager::Instance()->QueueCount() == 0) {
            *out = Engine::Ref<ModeSelectPVEController>(shown);
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}

// A link to the feud: the list scrolls to the feud's tile and taps it. Without a feud tile (no
// feud known yet) the feud hub opens once the feud's state arrives.
Engine::Routine FeudThroughList(Redirect::Callback callback) {
    auto screen = std::make_shared<Engine::Ref<ModeSelectPVEController>>();
    co_await OpenModeSelect(screen);
    // The list asks for the feud's state as it fills; its tile shows once the reply is in.
    WarGamesTileScript* tile = nullptr;
    for (int frames = 0; *screen && frames < 120; ++frames) {
        tile = static_cast<WarGamesTileScript*>((*screen)->warGamesTile.Get());
        const bool blocked = OrvCore::KQMultiplayer::HasInstance() && OrvCore::KQMultiplayer::Instance()->IsBlocked();
        if ((tile && tile->gameObject()->activeSelf() && tile->factionFeudData) || (!blocked && frames > 30)) {
            break;
        }
        co_await Engine::NextFrame{};
    }
    if (*screen && tile && tile->gameObject()->activeSelf() && tile->factionFeudData) {
        (*screen)->SetFocusFactionFeud(tile->factionFeudData);
        co_await (*screen)->FocusingOnTile(tile);
        tile->OnClickTile();
    } else {
        FactionFeudManager::Instance().UnifiedUpdate(FactionFeudManager::Flag::Routing_FeudHub);
    }
    if (callback) {
        callback(true);
    }
}

// A link to a fight card: the list scrolls to the card's tile and taps it, which opens the card.
Engine::Routine FightCardThroughList(std::shared_ptr<FightCard> card, Redirect::Callback callback) {
    auto screen = std::make_shared<Engine::Ref<ModeSelectPVEController>>();
    co_await OpenModeSelect(screen);
    bool entered = false;
    if (*screen && card && card->League) {
        (*screen)->SetFocusFightCard(card);
        entered = (*screen)->EnterFightCard(card->League->ID());
    }
    if (callback) {
        callback(entered);
    }
}


void GoFactionFeud(RedirectToFactionFeud& redirect, Redirect::Callback callback) {
    if (!UIManager::HasInstance()) {
        FactionFeudManager::Instance().UnifiedUpdate(FactionFeudManager::Flag::Routing_FeudHub);
        redirect.Succeed(callback);
        return;
    }
    auto self = std::static_pointer_cast<RedirectToFactionFeud>(redirect.shared_from_this());
    OrvCore::MainThread::CallCoroutine([self, callback] {
        return FeudThroughList([self, callback](bool) { self->Succeed(callback); });
    });
}

std::shared_ptr<FightCard> FindFightCard(const RedirectToFightCard& redirect) {
    auto* feature = Orv::GameFeatures::FightCardFeature::Instance();
    // The daily card's league is the current daily event, which this client does not run.
    const std::string wanted = !redirect.isDaily && redirect.league ? redirect.league->ID() : std::string();
    if (!feature || !feature->Manager || wanted.empty()) {
        return nullptr;
    }
    for (const auto& card : feature->Manager->GetCurrentFightCards(false)) {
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
    const std::shared_ptr<FightCard> card = redirect.FindCard();
    if (!card) {
        redirect.Refuse(callback, "no fight card");
        return;
    }
    // The card's own screens open its lineup directly; a link goes through the campaign's list.
    if (redirect.fightCardOverride || !UIManager::HasInstance()) {
        FightClubController::PushFightClub(card);
        Redirect::Invoke(callback, true);
        return;
    }
    auto self = std::static_pointer_cast<RedirectToFightCard>(redirect.shared_from_this());
    OrvCore::MainThread::CallCoroutine([self, card, callback] {
        return FightCardThroughList(card, [self, callback](bool entered) {
            entered ? self->Succeed(callback) : self->Refuse(callback, "no fight card tile");
        });
    });
}

bool HasEventStatusGacha(const RedirectToGacha& redirect) {
    if (!GachaEventDataManager::HasInstance()) {
        return false;
    }
    for (const GachaEventStatus& status : GachaEventDataManager::Instance().GetCurrentEvents()) {
        if (status.Event && status.Event->ID() == redirect.gachaId) {
            return true;
        }
    }
    return false;
}

bool OpenGacha(RedirectToGacha& redirect) {
    if (!HasEventStatusGacha(redirect) || !GachaManager::Exist(redirect.gachaId)) {
        return false;
    }
    GachaManager::OpenGachaDetailMenu(redirect.gachaId);
    return true;
}

void IsAvailableForRBEGacha(RedirectToGacha& redirect, Redirect::Callback callback) {
    if (redirect.gachaId.empty()) {
        Redirect::Invoke(callback, true);
        return;
    }
    if (!HasEventStatusGacha(redirect)) {
        Redirect::Invoke(callback, false);
        return;
    }
    if (GachaManager::Exist(redirect.gachaId)) {
        Redirect::Invoke(callback, true);
        return;
    }
    auto self = std::static_pointer_cast<RedirectToGacha>(redirect.shared_from_this());
    GachaManager::GetGachaDetails([self, callback](bool) { Redirect::Invoke(callback, GachaManager::Exist(self->gachaId)); });
}

void GoGacha(RedirectToGacha& redirect, Redirect::Callback callback) {
    if (redirect.gachaId.empty()) {
        Redirect::Queue(GachaMainController::kShortName);
        redirect.Succeed(callback);
        return;
    }
    if (GachaManager::Exist(redirect.gachaId)) {
        OpenGacha(redirect) ? redirect.Succeed(callback) : redirect.Refuse(callback, "no event");
        return;
    }
    auto self = std::static_pointer_cast<RedirectToGacha>(redirect.shared_from_this());
    GachaManager::GetGachaDetails([self, callback](bool success) {
        if (!success) {
            self->Refuse(callback, "details failed");
        } else if (OpenGacha(*self)) {
            self->Succeed(callback);
        } else {
            self->Refuse(callback, "no event");
        }
    });
}

bool FindAndOpenGrabBag(RedirectToGrabBag& redirect) {
    std::shared_ptr<GrabBag> bag = GrabBagManager::Instance().GetPurchasableShared(redirect.grabBagId);
    if (!bag) {
        return false;
    }
    auto view = std::make_shared<GrabBagInfo>();
    view->SetAvailableGrabBag(bag);
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(GrabBagModalScript::infoGrabBag, view);
    info->Add(GrabBagModalScript::infoIsTest, false);
    QueueWith(GrabBagModalScript::kShortName, info);
    return true;
}

void GoGrabBag(RedirectToGrabBag& redirect, Redirect::Callback callback) {
    if (redirect.grabBagId.empty()) {
        redirect.Refuse(callback, "no bag");
        return;
    }
    auto finish = [](const std::shared_ptr<RedirectToGrabBag>& self, const Redirect::Callback& callback) {
        FindAndOpenGrabBag(*self) ? self->Succeed(callback) : self->Refuse(callback, "no bag");
    };
    if (!redirect.refreshGrabBags) {
        finish(std::static_pointer_cast<RedirectToGrabBag>(redirect.shared_from_this()), callback);
        return;
    }
    auto self = std::static_pointer_cast<RedirectToGrabBag>(redirect.shared_from_this());
    GrabBagManager::Instance().RequestPurchasableBags(
        GrabBagManager::Currency, [self, callback, finish](bool) { finish(self, callback); }, false);
}

void GoMissions(RedirectToMissions& redirect, Redirect::Callback callback) {
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Set(MissionMainController::infoStartTab, MissionMainController::MissionTab(int(redirect.tab)));
    QueueWith(MissionMainController::PREFAB_NAME, info);
    redirect.Succeed(callback);
}

void IsAvailableForRBEModeSelect(RedirectToModeSelect& redirect, Redirect::Callback callback) {
    Redirect::Invoke(callback, redirect.mode.has_value());
}

void GoModeSelect(RedirectToModeSelect& redirect, Redirect::Callback callback) {
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    if (redirect.mode) {
        info->Set("mode", std::string(*redirect.mode == RedirectToModeSelect::Mode::PVE ? "PVE" : "LTE"));
    }
    info->Set("focusLeague", redirect.league);
    QueueWith(ModeSelectPVEController::kShortName, info);
    redirect.Succeed(callback);
}

void GoOffer(RedirectToOffer& redirect, Redirect::Callback callback) {
    if (redirect.offerId.empty() || !OffersDataManager::Instance().GetData(redirect.offerId)) {
        redirect.Refuse(callback, "no offer");
        return;
    }
    // The offer's own modal opens where the player is; a sold-out offer or one whose package the
    // store lacks opens nothing, which the link reports.
    if (!StoreMain::OpenOfferModal(redirect.offerId)) {
        redirect.Refuse(callback, "offer not on sale");
        return;
    }
    redirect.Succeed(callback);
}

void GoPVP(RedirectToPVP& redirect, Redirect::Callback callback) {
    // The PVP entry fetches the tournament, the name and the record before its hub opens.
    PVPHubController::Instance().OnClickRivalries(MenuType::PVPHub);
    redirect.Succeed(callback);
}

void IsAvailableForRBEQuest(RedirectToQuest& redirect, Redirect::Callback callback) {
    Redirect::Invoke(callback, redirect.league && redirect.league->Active());
}

void GoQuest(RedirectToQuest& redirect, Redirect::Callback callback) {
    if (!redirect.league || !redirect.quest) {
        redirect.Refuse(callback, "no quest");
        return;
    }
    // With the walker the mode select opens on the league first, so the pre-race screen's back
    // leads into the campaign.
    if (DeepLinkManager::HasInstance()) {
        DeepLinkManager* links = DeepLinkManager::Instance();
        links->JumpToPvELeague(redirect.league->ID(), redirect.quest->ID(), redirect.difficulty, true, redirect.quest);
        links->StartDeepLinkJump(true);
    } else {
        ModeSelectPVEController::OpenPreRace(redirect.quest);
    }
    redirect.Succeed(callback);
}

void GoRBE(RedirectToRBE& redirect, Redirect::Callback callback) {
    if (!redirect.rbeEvent) {
        redirect.Refuse(callback, "no event");
        return;
    }
    // The details open when the progress reply comes, whether it succeeded or not.
    RBEEventListController::ShowRBEEventDetail(redirect.rbeEvent);
    redirect.Succeed(callback);
}

void GoRoster(RedirectToRoster& redirect, Redirect::Callback callback) {
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    if (!redirect.requirement.empty()) {
        info->Set("RequiredSS", redirect.requirement);
        info->Set("Mode", std::string("InventoryWithRequirements"));
    }
    RosterHubController::PushRosterHub(info);
    redirect.Succeed(callback);
}

void GoRosterWeapons(RedirectToRosterWeapons& redirect, Redirect::Callback callback) {
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Set("default_tab", 1);
    RosterHubController::PushRosterHub(info);
    redirect.Succeed(callback);
}

void GoStore(RedirectToStore& redirect, Redirect::Callback callback) {
    StoreMain::Show(StoreMain::TabType(redirect.tabType), StoreMain::OfferSortType::Default);
    redirect.Succeed(callback);
}

} // namespace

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

    league = [](std::string_view id) -> LeagueData* {
        return LeagueDataManager::HasInstance() ? LeagueDataManager::Instance().GetData(id, true) : nullptr;
    };
    book = [](std::string_view id) -> const std::vector<LeagueData*>* {
        return LeagueDataManager::HasInstance() ? LeagueDataManager::GetLeagueListByBookID(id) : nullptr;
    };
    quest = [](const std::string& id, int difficulty) -> QuestData* {
        return QuestDataManagerShared::GetDataWithDifficulty(id, difficulty);
    };
    leagueOf = [](const QuestData* row) -> LeagueData* { return row->League(); };
    questLineOf = [](const LeagueData* row) { return row->QuestLine; };
    rbeEvent = [](const std::string& id) -> std::shared_ptr<RBEEventData> {
        // Rows live for the run.
        for (const auto& event : RBEManager::Instance().lastRBEEvents) {
            if (event && event->ID() == id) {
                return event;
            }
        }
        RBEEventData* row =
            RBEEventDataManager::HasInstance() ? RBEEventDataManager::Instance().GetData(id, true) : nullptr;
        return row ? std::shared_ptr<RBEEventData>(row, [](RBEEventData*) {}) : nullptr;
    };
    fightCard = &FindFightCard;
}
