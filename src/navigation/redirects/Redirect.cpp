#include "navigation/redirects/Redirect.h"
#include "session/economy/QFResourceData.h"
#include "characters/tables/PosterDataManager.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "roster/posters/PosterManagementController.h"
#include "roster/promote/ActivatePromoteController.h"
#include "roster/superstar/RosterSuperstarHubController.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "campaign/screens/ModeSelectPVEController.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "core/MainThread.h"
#include "core/TextSplit.h"
#include "engine/objects/Routine.h"
#include "core/features/MenuType.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "events/missions/MissionMainController.h"
#include "events/pvp/PVPHubController.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEEventListController.h"
#include "events/rbe/RBEManager.h"
#include "events/rewards/DailyRewardController.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightClubController.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/FactionHomeController.h"
#include "factions/FactionSearchController.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/WarGamesTileScript.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "loot/gacha/GachaManager.h"
#include "loot/gacha/screens/GachaMainController.h"
#include "loot/grabbags/GrabBagInfo.h"
#include "loot/grabbags/GrabBagManager.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "home/deeplinks/DeepLinkManager.h"
#include "navigation/BottomMenuController.h"
#include "roster/RosterHubController.h"
#include "server/bus/KQMultiplayer.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "store/StoreMain.h"
#include "store/offers/OffersDataManager.h"
#include "ui/screens/UIManager.h"

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

UIManager* Screens() {
    return UIManager::HasInstance() ? UIManager::Instance() : nullptr;
}

void QueueWith(const char* shortName, UIScreen::InfoPtr info) {
    if (UIManager* screens = Screens()) {
        screens->QueuePush(shortName, std::move(info));
    }
}

LeagueData* LeagueRow(std::string_view id) {
    return LeagueDataManager::HasInstance() ? LeagueDataManager::Instance().GetData(id, true) : nullptr;
}

// The event the player was last sent, else the table's row (rows live for the run).
std::shared_ptr<RBEEventData> RBEEvent(const std::string& id) {
    for (const auto& event : RBEManager::Instance().lastRBEEvents) {
        if (event && event->ID() == id) {
            return event;
        }
    }
    RBEEventData* row = RBEEventDataManager::HasInstance() ? RBEEventDataManager::Instance().GetData(id, true) : nullptr;
    return row ? std::shared_ptr<RBEEventData>(row, [](RBEEventData*) {}) : nullptr;
}

} // namespace

// ---- the base ----------------------------------------------------------------------------------

void Redirect::Invoke(const Callback& callback, bool isSuccess) {
    if (callback) {
        callback(isSuccess);
    }
}

void Redirect::Succeed(const Callback& callback) {
    refusal_.clear();
    Invoke(callback, true);
}

void Redirect::Refuse(const Callback& callback, std::string reason) {
    Engine::Debug::LogWarning("redirect to " + target_ + " refused: " + reason);
    refusal_ = std::move(reason);
    Invoke(callback, false);
}

void Redirect::Queue(const char* shortName) {
    QueueWith(shortName, std::make_shared<UIScreen::ScreenInfo>());
}

std::string Redirect::StripKey(std::string_view input, std::string_view key) {
    std::string out(input);
    if (!key.empty()) {
        for (auto at = out.find(key); at != std::string::npos; at = out.find(key, at)) {
            out.erase(at, key.size());
        }
    }
    Engine::ReplaceAll(out, "%20", " ");
    return out;
}

void Redirect::ParseLeagueQuestDifficulty(std::string_view localPath, LeagueData*& league, QuestData*& quest,
                                          int& difficulty) {
    std::string questId, leagueId, bookId;
    difficulty = 0;
    for (const std::string& segment : OrvCore::SplitAll(localPath, '/')) {
        if (segment.empty()) {
            continue;
        }
        if (segment.find("quest=") != std::string::npos) {
            questId = StripKey(segment, "quest=");
        } else if (segment.find("league=") != std::string::npos) {
            leagueId = StripKey(segment, "league=");
            if (bookId.empty()) {
                bookId = leagueId;
            }
        } else if (segment.find("book=") != std::string::npos) {
            bookId = StripKey(segment, "book=");
        } else if (segment.find("difficulty=") != std::string::npos) {
            const std::string value = StripKey(segment, "difficulty=");
            if (!value.empty()) {
                int parsed = 0;
                const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
                difficulty = error == std::errc() && end == value.data() + value.size() ? parsed : 0;
            }
            // Links count difficulties from 1.
            difficulty = std::max(difficulty - 1, 0);
        } else if (LeagueRow(segment)) {
            leagueId = segment;
        } else if (LeagueDataManager::HasInstance() && LeagueDataManager::GetLeagueListByBookID(segment)) {
            bookId = segment;
        }
    }
    quest = nullptr;
    league = nullptr;
    if (!questId.empty()) {
        quest = QuestDataManagerShared::GetDataWithDifficulty(questId, difficulty);
        if (quest) {
            league = quest->League();
            return;
        }
    }
    if (!leagueId.empty()) {
        league = LeagueRow(leagueId);
        if (league) {
            return;
        }
    }
    if (!bookId.empty() && LeagueDataManager::HasInstance()) {
        const std::vector<LeagueData*>* book = LeagueDataManager::GetLeagueListByBookID(bookId);
        league = book && !book->empty() ? book->front() : nullptr;
    }
}

void Redirect::ParseRequirementWrestlerId(std::string_view localPath, std::string& requirement,
                                          std::string& wrestlerOrGroupId) {
    for (const std::string& segment : OrvCore::SplitAll(localPath, '/')) {
        if (segment.empty()) {
            continue;
        }
        if (segment.find("required=") != std::string::npos) {
            requirement = StripKey(segment, "required=");
        } else {
            wrestlerOrGroupId = segment;
        }
    }
}

namespace {
// The host's target and the path below it (one leading "/" dropped); false for a host that is not
// dat.action.<target>. The host is compared in lower case; the scheme is not examined.
bool SplitLink(std::string_view uri, std::string& target, std::string_view& path) {
    const std::size_t schemeEnd = uri.find("://");
    if (schemeEnd == std::string_view::npos) {
        return false;
    }
    std::string_view rest = uri.substr(schemeEnd + 3);
    const std::size_t pathStart = rest.find_first_of("/?#");
    const std::string host = Lower(rest.substr(0, pathStart));
    path = pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart);
    path = path.substr(0, path.find_first_of("?#"));
    if (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    const std::vector<std::string> parts = OrvCore::SplitAll(host, '.');
    if (parts.size() < 3 || parts[0] != "dat" || parts[1] != "action") {
        return false;
    }
    target = parts[2];
    return true;
}
} // namespace

std::string Redirect::TargetOf(std::string_view uri) {
    std::string target;
    std::string_view path;
    return SplitLink(uri, target, path) ? target : std::string();
}

std::shared_ptr<Redirect> Redirect::CreateFromUri(std::string_view uri) {
    std::string target;
    std::string_view path;
    if (!SplitLink(uri, target, path)) {
        return nullptr;
    }
    const std::string pathText(path);
    std::shared_ptr<Redirect> made;
    if (target == "alliance") {
        made = std::make_shared<RedirectToAlliance>();
    } else if (target == "book") {
        made = std::make_shared<RedirectToBattleHub>();
    } else if (target == "dailyreward") {
        made = std::make_shared<RedirectToDailyReward>();
    } else if (target == "factionwar") {
        made = std::make_shared<RedirectToFactionFeud>();
    } else if (target == "fightcard") {
        LeagueData* league = nullptr;
        QuestData* quest = nullptr;
        int difficulty = 0;
        ParseLeagueQuestDifficulty(path, league, quest, difficulty);
        made = std::make_shared<RedirectToFightCard>(false, league);
    } else if (target == "gacha") {
        made = std::make_shared<RedirectToGacha>(pathText);
    } else if (target == "grabbag") {
        made = std::make_shared<RedirectToGrabBag>(pathText, true);
    } else if (target == "mission") {
        made = std::make_shared<RedirectToModeSelect>("mission", RedirectToModeSelect::Mode::LTE);
    } else if (target == "missions") {
        made = std::make_shared<RedirectToMissions>(path);
    } else if (target == "offer") {
        made = std::make_shared<RedirectToOffer>(pathText);
    } else if (target == "pvedaily") {
        made = std::make_shared<RedirectToFightCard>(true, nullptr);
    } else if (target == "quests") {
        LeagueData* league = nullptr;
        QuestData* quest = nullptr;
        int difficulty = 0;
        ParseLeagueQuestDifficulty(path, league, quest, difficulty);
        if (quest) {
            made = std::make_shared<RedirectToQuest>(quest, difficulty, league);
        } else {
            made = std::make_shared<RedirectToModeSelect>(league);
        }
    } else if (target == "rbe") {
        std::shared_ptr<RBEEventData> event = pathText.empty() ? nullptr : RBEEvent(pathText);
        if (!event) {
            return nullptr;
        }
        made = std::make_shared<RedirectToRBE>(std::move(event));
    } else if (target == "rivalries") {
        made = std::make_shared<RedirectToPVP>();
    } else if (target == "road") {
        made = std::make_shared<RedirectToModeSelect>("road", RedirectToModeSelect::Mode::PVE);
    } else if (target == "roster") {
        std::string requirement, id;
        ParseRequirementWrestlerId(path, requirement, id);
        if (!id.empty()) {
            made = std::make_shared<RedirectToCharacterHub>(id);
        } else {
            made = std::make_shared<RedirectToRoster>(requirement);
        }
    } else if (target == "rosterweapons") {
        made = std::make_shared<RedirectToRosterWeapons>();
    } else if (target == "store") {
        made = std::make_shared<RedirectToStore>(int(StoreMain::TabType::Offers));
    } else {
        return nullptr;
    }
    made->target_ = target;
    return made;
}

// ---- the kinds ---------------------------------------------------------------------------------

void RedirectToAlliance::IsAvailableForRBE(Callback callback) {
    Invoke(callback, BottomMenuController::IsMenuUnlocked(MenuType::Alliance));
}

void RedirectToAlliance::Go(Callback callback) {
    if (!BottomMenuController::IsMenuUnlocked(MenuType::Alliance)) {
        Refuse(callback, "locked");
        return;
    }
    // A member lands on the faction home, anyone else on the search.
    const auto& mine = AllianceManager::Instance().PlayerAlliance;
    Queue(mine && mine->hasRealAllianceName() ? FactionHomeController::PREFAB_NAME : FactionSearchController::PREFAB_NAME);
    Succeed(callback);
}

void RedirectToBattleHub::Go(Callback callback) {
    Queue("frontEnd_playHub");
    Succeed(callback);
}

RedirectToCharacterHub::RedirectToCharacterHub(const std::string& wrestlerOrGroupId) : Redirect("roster") {
    if (SSGroupDataManager::HasInstance() && SSGroupDataManager::Instance().GetData(wrestlerOrGroupId, true)) {
        groupId = wrestlerOrGroupId;
    } else if (CharacterDataManager::HasInstance()) {
        if (const CharacterData* row = CharacterDataManager::Instance().GetData(wrestlerOrGroupId, true)) {
            groupId = row->GroupID();
        }
    }
}

void RedirectToCharacterHub::Go(Callback callback) {
    if (groupId.empty() || !SSGroupDataManager::HasInstance() ||
        !SSGroupDataManager::Instance().GetData(groupId, true)) {
        Refuse(callback, "no group");
        return;
    }
    const SSGroupData* group = SSGroupDataManager::Instance().GetData(groupId, true);
    const CharacterData* base = group->BaseCharacter();
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    if (!holder) {
        Refuse(callback, "no player");
        return;
    }
    QFResourceData& resources = holder->SaveData.ResourceData;
    if (auto owned = resources.GetCharacterBySSGroupID(groupId)) {
        resources.SetCurrentCharacter(owned, 0);
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Set(RosterSuperstarHubController::infoCurrentCharacter, owned);
        QueueWith("frontEnd_roster_ss", info);
        if (GlobalBGScreenFadeController::HasInstance()) {
            GlobalBGScreenFadeController::Instance()->DarkenPanel(nullptr, 0.2f);
        }
    } else if (const PosterData* poster = resources.GetPosterDataByGroupId(groupId)) {
        ActivatePromoteController::Show(ActivatePromoteController::Mode::PosterActivate, poster->WrestlerID);
    } else if (base && base->ShardType && resources.GetCurrencyAmount(base->ShardType->ID()) >= base->UnlockShardCost) {
        ActivatePromoteController::Show(ActivatePromoteController::Mode::Activate, base->ID());
    } else if (PosterData* offered = PosterDataManager::HasInstance()
                                         ? PosterDataManager::Instance().GetPosterBySSGroupId(groupId)
                                         : nullptr) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Set("poster", offered);
        QueueWith(PosterManagementController::PREFAB_NAME, info);
    } else {
        Refuse(callback, "no poster");
        return;
    }
    Succeed(callback);
}

void RedirectToDailyReward::Go(Callback callback) {
    const QFPlayerData* player =
        PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
    if (!player) {
        Refuse(callback, "no player");
        return;
    }
    DailyRewardController::Show(player->DailyRewardNotificationProgress);
    Succeed(callback);
}

namespace {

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

} // namespace

void RedirectToFactionFeud::IsAvailableForRBE(Callback callback) {
    OrvCore::MainThread::CallCoroutine([callback] { return CheckFeud(callback); });
}

namespace {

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

} // namespace

void RedirectToFactionFeud::Go(Callback callback) {
    if (!UIManager::HasInstance()) {
        FactionFeudManager::Instance().UnifiedUpdate(FactionFeudManager::Flag::Routing_FeudHub);
        Succeed(callback);
        return;
    }
    auto self = std::static_pointer_cast<RedirectToFactionFeud>(shared_from_this());
    OrvCore::MainThread::CallCoroutine([self, callback] {
        return FeudThroughList([self, callback](bool) { self->Succeed(callback); });
    });
}

RedirectToFightCard::RedirectToFightCard(bool isDaily, LeagueData* league)
    : Redirect(isDaily ? "pvedaily" : "fightcard"), league(league), isDaily(isDaily) {}

RedirectToFightCard::RedirectToFightCard(std::shared_ptr<FightCard> fightCard)
    : Redirect("fightcard"), fightCardOverride(std::move(fightCard)) {}

std::shared_ptr<FightCard> RedirectToFightCard::FindCard() const {
    if (fightCardOverride) {
        return fightCardOverride;
    }
    auto* feature = Orv::GameFeatures::FightCardFeature::Instance();
    // The daily card's league is the current daily event, which this client does not run.
    const std::string wanted = !isDaily && league ? league->ID() : std::string();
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

void RedirectToFightCard::IsAvailableForRBE(Callback callback) {
    Invoke(callback, FindCard() != nullptr);
}

void RedirectToFightCard::Go(Callback callback) {
    const std::shared_ptr<FightCard> card = FindCard();
    if (!card) {
        Refuse(callback, "no fight card");
        return;
    }
    // The card's own screens open its lineup directly; a link goes through the campaign's list.
    if (fightCardOverride || !UIManager::HasInstance()) {
        FightClubController::PushFightClub(card);
        Invoke(callback, true);
        return;
    }
    auto self = std::static_pointer_cast<RedirectToFightCard>(shared_from_this());
    OrvCore::MainThread::CallCoroutine([self, card, callback] {
        return FightCardThroughList(card, [self, callback](bool entered) {
            entered ? self->Succeed(callback) : self->Refuse(callback, "no fight card tile");
        });
    });
}

bool RedirectToGacha::HasEventStatus() const {
    if (!GachaEventDataManager::HasInstance()) {
        return false;
    }
    for (const GachaEventStatus& status : GachaEventDataManager::Instance().GetCurrentEvents()) {
        if (status.Event && status.Event->ID() == gachaId) {
            return true;
        }
    }
    return false;
}

bool RedirectToGacha::Open() {
    if (!HasEventStatus() || !GachaManager::Exist(gachaId)) {
        return false;
    }
    GachaManager::OpenGachaDetailMenu(gachaId);
    return true;
}

void RedirectToGacha::IsAvailableForRBE(Callback callback) {
    if (gachaId.empty()) {
        Invoke(callback, true);
        return;
    }
    if (!HasEventStatus()) {
        Invoke(callback, false);
        return;
    }
    if (GachaManager::Exist(gachaId)) {
        Invoke(callback, true);
        return;
    }
    auto self = std::static_pointer_cast<RedirectToGacha>(shared_from_this());
    GachaManager::GetGachaDetails([self, callback](bool) { Invoke(callback, GachaManager::Exist(self->gachaId)); });
}

void RedirectToGacha::Go(Callback callback) {
    if (gachaId.empty()) {
        Queue(GachaMainController::kShortName);
        Succeed(callback);
        return;
    }
    if (GachaManager::Exist(gachaId)) {
        Open() ? Succeed(callback) : Refuse(callback, "no event");
        return;
    }
    auto self = std::static_pointer_cast<RedirectToGacha>(shared_from_this());
    GachaManager::GetGachaDetails([self, callback](bool success) {
        if (!success) {
            self->Refuse(callback, "details failed");
        } else if (self->Open()) {
            self->Succeed(callback);
        } else {
            self->Refuse(callback, "no event");
        }
    });
}

bool RedirectToGrabBag::FindAndOpen() {
    std::shared_ptr<GrabBag> bag = GrabBagManager::Instance().GetPurchasableShared(grabBagId);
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

void RedirectToGrabBag::Go(Callback callback) {
    if (grabBagId.empty()) {
        Refuse(callback, "no bag");
        return;
    }
    auto finish = [](const std::shared_ptr<RedirectToGrabBag>& self, const Callback& callback) {
        self->FindAndOpen() ? self->Succeed(callback) : self->Refuse(callback, "no bag");
    };
    if (!refreshGrabBags) {
        finish(std::static_pointer_cast<RedirectToGrabBag>(shared_from_this()), callback);
        return;
    }
    auto self = std::static_pointer_cast<RedirectToGrabBag>(shared_from_this());
    GrabBagManager::Instance().RequestPurchasableBags(
        GrabBagManager::Currency, [self, callback, finish](bool) { finish(self, callback); }, false);
}

RedirectToMissions::RedirectToMissions(std::string_view localPath) : Redirect("missions") {
    constexpr std::pair<const char*, Tab> kTabs[] = {
        {"Missions", Tab::Missions}, {"Achievements", Tab::Achievements}, {"RBEs", Tab::RBEs}, {"None", Tab::None}};
    for (const auto& [name, value] : kTabs) {
        if (Engine::EqualsIgnoreCase(localPath, name)) {
            tab = value;
        }
    }
}

void RedirectToMissions::Go(Callback callback) {
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Set(MissionMainController::infoStartTab, MissionMainController::MissionTab(int(tab)));
    QueueWith(MissionMainController::PREFAB_NAME, info);
    Succeed(callback);
}

RedirectToModeSelect::RedirectToModeSelect(LeagueData* league) : Redirect("quests"), league(league) {
    if (league) {
        mode = league->QuestLine == QuestLineEnum::Main ? Mode::PVE : Mode::LTE;
    }
}

void RedirectToModeSelect::IsAvailableForRBE(Callback callback) {
    Invoke(callback, mode.has_value());
}

void RedirectToModeSelect::Go(Callback callback) {
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    if (mode) {
        info->Set("mode", std::string(*mode == Mode::PVE ? "PVE" : "LTE"));
    }
    info->Set("focusLeague", league);
    QueueWith(ModeSelectPVEController::kShortName, info);
    Succeed(callback);
}

void RedirectToOffer::Go(Callback callback) {
    if (offerId.empty() || !OffersDataManager::Instance().GetData(offerId)) {
        Refuse(callback, "no offer");
        return;
    }
    // The offer's own modal opens where the player is; a sold-out offer or one whose package the
    // store lacks opens nothing, which the link reports.
    if (!StoreMain::OpenOfferModal(offerId)) {
        Refuse(callback, "offer not on sale");
        return;
    }
    Succeed(callback);
}

void RedirectToPVP::Go(Callback callback) {
    // The PVP entry fetches the tournament, the name and the record before its hub opens.
    PVPHubController::Instance().OnClickRivalries(MenuType::PVPHub);
    Succeed(callback);
}

RedirectToQuest::RedirectToQuest(QuestData* quest, int difficulty, LeagueData* league)
    : Redirect("quests"), quest(quest), league(league ? league : (quest ? quest->League() : nullptr)),
      difficulty(difficulty) {}

void RedirectToQuest::IsAvailableForRBE(Callback callback) {
    Invoke(callback, league && league->Active());
}

void RedirectToQuest::Go(Callback callback) {
    if (!league || !quest) {
        Refuse(callback, "no quest");
        return;
    }
    // With the walker the mode select opens on the league first, so the pre-race screen's back
    // leads into the campaign.
    if (DeepLinkManager::HasInstance()) {
        DeepLinkManager* links = DeepLinkManager::Instance();
        links->JumpToPvELeague(league->ID(), quest->ID(), difficulty, true, quest);
        links->StartDeepLinkJump(true);
    } else {
        ModeSelectPVEController::OpenPreRace(quest);
    }
    Succeed(callback);
}

void RedirectToRBE::Go(Callback callback) {
    if (!rbeEvent) {
        Refuse(callback, "no event");
        return;
    }
    // The details open when the progress reply comes, whether it succeeded or not.
    RBEEventListController::ShowRBEEventDetail(rbeEvent);
    Succeed(callback);
}

void RedirectToRoster::Go(Callback callback) {
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    if (!requirement.empty()) {
        info->Set("RequiredSS", requirement);
        info->Set("Mode", std::string("InventoryWithRequirements"));
    }
    RosterHubController::PushRosterHub(info);
    Succeed(callback);
}

void RedirectToRosterWeapons::Go(Callback callback) {
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Set("default_tab", 1);
    RosterHubController::PushRosterHub(info);
    Succeed(callback);
}

void RedirectToStore::Go(Callback callback) {
    StoreMain::Show(StoreMain::TabType(tabType), StoreMain::OfferSortType::Default);
    Succeed(callback);
}
