/*
 * Turns links and in-game jump requests into a walk through the menus. A link is split into host
 * and path and held until the front end is ready; its target word then becomes a ReturnLocation
 * plus parameters kept in members. The JumpTo methods fill the same members directly, and both
 * ways leave the location in SceneFlowManager, where StartDeepLinkJump picks it up.
 * MenuOpenSequence then closes popups, opens the place, runs the targets the parameters ask for
 * and clears them. One walk runs at a time, its steps are started through StartNested, and Update
 * stops a walk that takes too long.
 */
#include "home/deeplinks/DeepLinkManager.h"

#include <algorithm>
#include <any>
#include <cctype>
#include <charconv>
#include <iterator>
#include <memory>
#include <utility>

#include "campaign/screens/ModeSelectPVEController.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "core/OrvPlatform.h"
#include "core/SceneFlowManager.h"
#include "core/data/QuestLineEnum.h"
#include "core/features/MenuType.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Time.h"
#include "engine/util/Enum.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "engine/util/Uri.h"
#include "events/playhub/PlayHubController.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/FactionDetailsController.h"
#include "factions/FactionHomeController.h"
#include "factions/FactionSearchController.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardHubScreen.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardTables.h"
#include "fightcard/FightClubController.h"
#include "fightcard/FightClubResultsScript.h"
#include "gear/boosts/MatchMode.h"
#include "home/MainMenuController.h"
#include "home/MoreMenuController.h"
#include "loot/gacha/screens/GachaMainController.h"
#include "modes/basketball/frontend/PlayHubStandaloneScreen.h"
#include "navigation/BottomMenuController.h"
#include "navigation/MenuBaseScript.h"
#include "navigation/TopMenuController.h"
#include "navigation/redirects/Redirect.h"
#include "roster/RosterHubController.h"
#include "server/bus/KQMultiplayer.h"
#include "social/mail/MailScreens.h"
#include "store/StoreDataManager.h"
#include "store/StoreMain.h"
#include "store/ads/QFAdsManager.h"
#include "store/offers/OffersDataManager.h"
#include "tutorial/TutorialController.h"
#include "ui/input/InputLock.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/popups/ToastController.h"
#include "ui/screens/UIManager.h"
#include "ui/widgets/KQWaitIndicator.h"

namespace {

// A toast's tap opens its link through the deep links.
[[maybe_unused]] const bool toastLinksInstalled = [] {
    // The registration is the initializer of a namespace-scope constant, so it happens during
    // static initialization without anyone calling it. HandleOnDeepLinkRequested looks for the
    // manager when the toast is tapped, so the manager need not exist yet at this point.
    OrvCore::ToastController::RegisterOpenAction(
        OrvCore::ToastController::kOpenDeepLink,
        [](const std::string& link) { DeepLinkManager::HandleOnDeepLinkRequested(link, true); });
    return true;
}();

using ReturnLocation = OrvCore::SceneFlowManager::ReturnLocation;

// Null when the scene has no bottom menu. Callers test the pointer, and most waits below treat a
// missing menu as one that is not moving.
BottomMenuController* Bottom() {
    return BottomMenuController::HasInstance() ? BottomMenuController::Instance() : nullptr;
}

// The walk presses nothing while input is locked or the bottom menu animates.
bool InputOrMenuBusy(const BottomMenuController* bottom) {
    return InputLock::IsLocked() || (bottom && bottom->IsAnimationActiveForCurrentFocusedMenu());
}

// The scene flow when there is one; asking must not make one.
OrvCore::SceneFlowManager* Flow() {
    return OrvCore::SceneFlowManager::HasInstance() ? OrvCore::SceneFlowManager::Instance() : nullptr;
}

// False also when there is no screen manager, so a wait on this ends at once in that case. Code
// that goes on to use UIManager has to ask HasInstance again after the wait.
bool ScreensBusy() {
    return UIManager::HasInstance() && UIManager::Instance()->isScreenBusy();
}

// The screen manager is busy or still has pushes and pops queued.
bool ScreensUnsettled() {
    // Stricter than ScreensBusy: a push that is queued but has not begun counts too.
    // SelectHomeSequence needs this before it reads the top screen, because a queued push would
    // change the answer a moment later.
    return UIManager::HasInstance() && (UIManager::Instance()->isScreenBusy() || UIManager::Instance()->QueueCount() > 0);
}

void ShowDarkPanel(bool show) {
    // The indicator may be absent, for instance while scenes change; showing and hiding are then
    // both skipped, so callers need no check of their own.
    if (!KQWaitIndicator::HasInstance()) {
        return;
    }
    if (show) {
        KQWaitIndicator::Instance()->ShowDarkPanelWithoutInputlock();
    } else {
        KQWaitIndicator::Instance()->HideDarkPanelWithoutInputlock();
    }
}

} // namespace

// ---- preparations ------------------------------------------------------------------------------

void DeepLinkManager::ClearParameters() {
    // The JumpTo methods call this before they store anything, so that a league, package or offer
    // left by an earlier jump does not add its own targets to the new walk. The pending location
    // is not touched: it lives in SceneFlowManager and is cleared by StartDeepLinkJump.
    mPVEParamQuest.clear();
    mOpenPrepScreen = false;
    mLeagueToOpen = nullptr;
    mGachaParam.clear();
    mPVEParamBook.clear();
    mPackageID.clear();
    mOfferParam.clear();
    mRBEEvent.clear();
    mRosterCharacterID.clear();
    mPVPLeaderboardRewardID.clear();
    // For the reward, tier and match index, -1 stands for none, because 0 is a usable value:
    // FightCardSequence opens the lineup for a tier of 0 and up.
    mPVPFameRewardID = -1;
    mFCTier = -1;
    mFCQuestIndex = -1;
    mAutoClickBuyButton = false;
    mFactionData = nullptr;
    mTargetMenu = 0;
    mIsFactionFeud = false;
    mOpenFactionFeudPrepScreen = false;
    mCharacterItem = nullptr;
    mOpenRosterFromPVE = false;
    mOpenRosterFromPVP = false;
    mTargetChatMenu = 0;
}

// Prepares the jump without starting it; StartDeepLinkJump does that. For a null league, or one
// that is no fight card, the league is still stored but no location is set and tier and match
// index stay at -1.
void DeepLinkManager::JumpToFightCardReward(LeagueData* league, int tier, int matchIndex) {
    ClearParameters();
    mLeagueToOpen = league;
    if (league && league->IsFightCard) {
        OrvCore::SceneFlowManager::Instance()->SetDeepLinkJumpLocation(ReturnLocation::FightCard);
        mFCTier = tier;
        mFCQuestIndex = matchIndex;
    }
}

void DeepLinkManager::JumpToFactionDetails(std::shared_ptr<AllianceData> faction) {
    ClearParameters();
    mFactionData = std::move(faction);
    const AllianceData* faction_ = mFactionData.get();
    const std::shared_ptr<AllianceData>& own = AllianceManager::Instance().PlayerAlliance;
    // The empty-id test matters because two factions without an id would otherwise compare equal
    // and a stranger's faction would be taken for the player's own. A null faction ends up as
    // FactionDetails, where FactionSequence logs it and stops.
    const bool mine = faction_ && own && !own->ID.empty() && own->ID == faction_->ID;
    OrvCore::SceneFlowManager::Instance()->SetDeepLinkJumpLocation(mine ? ReturnLocation::MyFaction
                                                                        : ReturnLocation::FactionDetails);
}

void DeepLinkManager::JumpToAllianceChat() {
    ClearParameters();
    OrvCore::SceneFlowManager::Instance()->SetDeepLinkJumpLocation(ReturnLocation::AllianceHelp);
}

void DeepLinkManager::BackToAboveMenuFromMap(int menu, LeagueData* league) {
    ClearParameters();
    mLeagueToOpen = league;
    // The menu is kept as a plain number and turned back into a MenuType by StartDeepLinkJump.
    // BackFromMap is handled there before PrepareJump is asked, since it walks backward to this
    // menu instead of opening a place.
    mTargetMenu = menu;
    OrvCore::SceneFlowManager::Instance()->SetDeepLinkJumpLocation(ReturnLocation::BackFromMap);
}

// As in the other JumpTo methods that take a string by reference, the argument must not be the
// manager's own member: ClearParameters would empty it before it is copied. The id may be the
// package's own id or its store product, since PackageIsConversion accepts both.
void DeepLinkManager::JumpToStoreProduct(const std::string& packageId) {
    ClearParameters();
    mPackageID = packageId;
    OrvCore::SceneFlowManager::Instance()->SetDeepLinkJumpLocation(ReturnLocation::StoreProduct);
}

void DeepLinkManager::JumpToSpecialOfferProduct(const std::string& offerId) {
    ClearParameters();
    mOfferParam = offerId;
    OrvCore::SceneFlowManager::Instance()->SetDeepLinkJumpLocation(ReturnLocation::Offer);
}

void DeepLinkManager::JumpToGacha(const std::string& gachaEventId) {
    ClearParameters();
    mGachaParam = gachaEventId;
    OrvCore::SceneFlowManager::Instance()->SetDeepLinkJumpLocation(ReturnLocation::GachaMain);
}

void DeepLinkManager::JumpToRosterCharacter(const std::string& characterId) {
    ClearParameters();
    mRosterCharacterID = characterId;
    OrvCore::SceneFlowManager::Instance()->SetDeepLinkJumpLocation(ReturnLocation::Roster);
}

void DeepLinkManager::JumpToRosterCharacterViaPVE(std::shared_ptr<CharacterItem> racer) {
    ClearParameters();
    // The item and the flag below are what tell this jump from a plain one to the main menu. They
    // have to be set after ClearParameters, which resets both, and the shared pointer keeps the
    // item alive until the parameters are next cleared.
    mCharacterItem = std::move(racer);
    mOpenRosterFromPVE = true;
    OrvCore::SceneFlowManager::Instance()->SetDeepLinkJumpLocation(ReturnLocation::MainMenu);
}

void DeepLinkManager::JumpToRosterCharacterViaPVP(std::shared_ptr<CharacterItem> racer) {
    ClearParameters();
    mCharacterItem = std::move(racer);
    mOpenRosterFromPVP = true;
    OrvCore::SceneFlowManager::Instance()->SetDeepLinkJumpLocation(ReturnLocation::PVPMain);
}

void DeepLinkManager::JumpToMissions() {
    ClearParameters();
    OrvCore::SceneFlowManager::Instance()->SetDeepLinkJumpLocation(ReturnLocation::Missions);
}

void DeepLinkManager::StartOpenTargetChat(int chatMenu) {
    // Set without ClearParameters, so a walk under way keeps the parameters it is using. The
    // routine is started as a nested one, which means ClearTransition stops it together with the
    // walk.
    mTargetChatMenu = chatMenu;
    StartNested(OpenTargetChat(), "OpenTargetChat");
}

// ---- links from outside the game ---------------------------------------------------------------

const char* DeepLinkManager::LocationName(ReturnLocation location) {
    // Looked up by the numeric value of the enum, so the order here has to follow the enum's
    // order: 0 gives "NotSet", 5 gives "Store". A value added in the middle of the enum needs its
    // name at the same position, or the later places are logged under the wrong name. A value
    // outside the table reads as "NotSet".
    static constexpr const char* kNames[] = {
        "NotSet",        "MainMenu",       "Map",           "SpecialQuests",      "Pvp",
        "Store",         "GachaMain",      "Inbox",         "PvPGacha",           "PremiumGacha",
        "QuestGacha",    "EventGacha",     "AllianceHelp",  "BattleLog",          "StoreProduct",
        "Alliance",      "PVPMain",        "PVPTournament", "PVPMilestoneReward", "PVPLeaderboardReward",
        "PVPLeaderboard", "PvpPreMatch",   "PVEQuest",      "Connect",            "PVEMap",
        "PVELeague",     "Roster",         "AppStore",      "Setting",            "Offer",
        "PVEDaily",      "PVEMissions",    "PVEBook",       "Inventory",          "Missions",
        "FightMenu",     "BackFromMap",    "FightCard",     "FightCardHub",       "FactionFeud",
        "RBE",           "PVEPrep",        "FactionFeudPrep", "FactionDetails",   "MyFaction",
        "RosterWeapons"};
    const int i = static_cast<int>(location);
    return i >= 0 && i < int(std::size(kNames)) ? kNames[i] : "NotSet";
}

void DeepLinkManager::Start() {
    // A second call would subscribe twice and handle a link two times, and the first tokens would
    // be lost to OnDestroy.
    if (subscribed_) {
        return;
    }
    subscribed_ = true;
    // The callbacks hold a reference they must resolve through Get, not a bare this, so an event
    // that arrives after the manager is gone finds null and does nothing.
    Engine::Ref<DeepLinkManager> self(this);
    if (Orv::OrvPlatform::HasInstance()) {
        platformToken_ = Orv::OrvPlatform::Instance()->SubscribeDeepLinkRequested([self](const Engine::Uri& uri) {
            if (DeepLinkManager* manager = self.Get()) {
                manager->_HandleOnDeepLinkRequested(uri);
            }
        });
        // Comes after the subscription, so that a handler is already in place when the platform is
        // told links may be delivered.
        Orv::OrvPlatform::Instance()->SetReadyForDeepLinks();
    }
    sceneToken_ = Engine::SceneManager::sceneLoaded().Subscribe([self](Engine::Scene*, Engine::LoadSceneMode) {
        if (DeepLinkManager* manager = self.Get()) {
            manager->OnSceneLoaded();
        }
    });
}

void DeepLinkManager::OnDestroy() {
    Singleton::OnDestroy();
    // Without a completed Start there are no tokens to hand back. The platform is asked for again
    // because it can be gone before this manager is.
    if (!subscribed_) {
        return;
    }
    subscribed_ = false;
    if (Orv::OrvPlatform::HasInstance()) {
        Orv::OrvPlatform::Instance()->UnsubscribeDeepLinkRequested(platformToken_);
    }
    Engine::SceneManager::sceneLoaded().Unsubscribe(sceneToken_);
}

void DeepLinkManager::_HandleOnDeepLinkRequested(const Engine::Uri& uri) {
    // The original text is passed on instead of the parsed Uri, because a link that has to wait
    // for the front end is cached as text and parsed again later.
    IntakeOutsideLink(uri.OriginalString(), true);
}

void DeepLinkManager::IntakeOutsideLink(const std::string& link, bool shade) {
    std::string host;
    std::string path;
    try {
        // A link the Uri class refuses is not an error for the caller: the exception is swallowed,
        // host stays empty, and the link is dropped by the same test that catches a link without a
        // host.
        const Engine::Uri uri(link);
        host = uri.Host();
        path = uri.Path();
    } catch (const std::exception&) {
    }
    // The host carries the target word, which is compared with lower-case text later, so "Store"
    // and "store" must mean the same. The path is left as it is because it carries ids whose case
    // may matter. The cast is needed since tolower is undefined for negative char values.
    for (char& c : host) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    // A link without a host names no place, here or in the front end later.
    if (host.empty()) {
        Engine::Journey::Log("deeplink dropped empty");
        return;
    }
    OrvCore::SceneFlowManager* flow = Flow();
    // There is one slot: a later link replaces an earlier one that is still waiting. The shade
    // wish is not stored with it, so OnSceneLoaded takes the link in again with the shade on.
    if (!flow || !flow->InFrontEnd()) {
        // Kept for the front end: a link that opens the app during a match waits for its end.
        CachedTargetURI = link;
        Engine::Journey::Log("deeplink cached");
        return;
    }
    // Nothing opens yet. Update offers these values to LoadHost frame after frame until it accepts
    // or drops the link, and a link that arrives in between overwrites them.
    hostToLoad = host;
    mLocalPath = path;
    mShowShade = shade;
}

void DeepLinkManager::OnSceneLoaded() {
    OrvCore::SceneFlowManager* flow = Flow();
    if (CachedTargetURI && flow && flow->InFrontEnd()) {
        // The exchange empties the cache before the link is taken in again. This is also called
        // from Update, so a link left in the cache would be taken in anew in the next frame.
        const std::string link = *std::exchange(CachedTargetURI, std::nullopt);
        IntakeOutsideLink(link, true);
    }
}

void DeepLinkManager::LeagueAndQuestFromPath(const std::string& path, std::string& league, std::string& quest,
                                             std::string& difficulty) {
    // Decodes the escaped space and no other escape: "Main%20Event" becomes "Main Event". The
    // search goes on one character past the match, which is just behind the space that was put in.
    auto spaced = [](std::string text) {
        for (std::size_t at = text.find("%20"); at != std::string::npos; at = text.find("%20", at + 1)) {
            text.replace(at, 3, " ");
        }
        return text;
    };
    // Removes the key wherever it occurs in the segment, so "quest=q7" gives "q7". The search
    // starts again from the front after each erase, and it ends because the text gets shorter
    // every time.
    auto without = [](const std::string& text, const std::string& key) {
        std::string out = text;
        for (std::size_t at = out.find(key); at != std::string::npos; at = out.find(key)) {
            out.erase(at, key.size());
        }
        return out;
    };
    // Splits at slashes and skips empty segments, so "/quest=a/difficulty=2" gives two segments
    // although it begins with a slash. When no slash is left, min turns npos into the path's
    // length and start moves past the end, which ends the loop.
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string segment = path.substr(start, slash - start);
        start = slash + 1;
        if (segment.empty()) {
            continue;
        }
        // Named keys are tried before the tables. A bare segment is taken as a league if the
        // league table or the fight card table knows it, and is ignored otherwise. When a value is
        // given twice the later one wins, and a value that is not given leaves the caller's string
        // as it was.
        if (segment.find("quest=") != std::string::npos) {
            quest = spaced(without(segment, "quest="));
        } else if (segment.find("league=") != std::string::npos) {
            league = spaced(without(segment, "league="));
        } else if (segment.find("difficulty=") != std::string::npos) {
            difficulty = without(segment, "difficulty=");
        } else if ((LeagueDataManager::HasInstance() &&
                    LeagueDataManager::Instance().GetData(spaced(segment), true)) ||
                   (FightCardDataManager::HasInstance() &&
                    FightCardDataManager::Instance().GetData(spaced(segment), true))) {
            league = spaced(segment);
        }
    }
}

// Translates the target word into a place and stores the parameters that word needs. NotSet comes
// back for an unknown word, for a purchase that names no package and for an advert, which has done
// its work by then. The caller clears the parameters first, since most branches write just their
// own.
ReturnLocation DeepLinkManager::ApplyTargetWord(const std::string& word, const std::string& path) {
    std::vector<std::string> segments;
    {
        // One leading slash is dropped so that segment(0) is the first name: "/abc/buy" gives
        // "abc" and "buy". Unlike LeagueAndQuestFromPath this keeps empty segments between two
        // slashes, so positions are not shifted.
        std::size_t start = path.starts_with("/") ? 1 : 0;
        while (start < path.size()) {
            const std::size_t slash = std::min(path.find('/', start), path.size());
            segments.push_back(path.substr(start, slash - start));
            start = slash + 1;
        }
    }
    // Reading past the end gives an empty string, so a word without its argument, such as a bare
    // "roster", stores an empty id and still opens its place.
    auto segment = [&](std::size_t i) { return i < segments.size() ? segments[i] : std::string(); };
    using L = ReturnLocation;
    struct Row {
        const char* word;
        L location;
    };
    // The words that only lead somewhere.
    static constexpr Row kPlain[] = {
        {"rosterweapons", L::RosterWeapons}, {"alliance", L::Alliance},       {"alliancehelp", L::AllianceHelp},
        {"factionwar", L::FactionFeud},      {"fight", L::FightMenu},         {"road", L::PVELeague},
        {"worldmap", L::PVELeague},          {"pvedaily", L::PVEDaily},       {"mission", L::PVEMissions},
        {"missions", L::Missions},           {"gachamain", L::GachaMain},     {"store", L::Store},
        {"tournament", L::PVPMain},          {"rivalries", L::PVPMain},       {"leaderboard", L::PVPLeaderboard},
        {"rankrewards", L::PVPLeaderboardReward}, {"milestonerewards", L::PVPMilestoneReward},
        {"battle", L::BattleLog},            {"inbox", L::Inbox},             {"inventory", L::Inventory},
        {"settings", L::Setting},            {"connect", L::Connect},         {"appstore", L::AppStore},
        {"googleplay", L::AppStore}};
    // The comparison is exact, which works because the host was put into lower case on intake.
    // Several words may share one place: "road" and "worldmap" both lead to PVELeague.
    for (const Row& row : kPlain) {
        if (word == row.word) {
            return row.location;
        }
    }
    // The gacha words that name their event.
    static constexpr std::pair<const char*, const char*> kGachas[] = {
        {"questgacha", "VictoryGacha"}, {"premgacha", "PremiumGacha"}, {"ltgacha", "DailyGacha"}};
    // These words carry their event in the word itself and ignore the path: "questgacha" stores
    // "VictoryGacha". The general words "gacha" and "loot" further down read the event from the
    // path instead.
    for (const auto& [gachaWord, gacha] : kGachas) {
        if (word == gachaWord) {
            mGachaParam = gacha;
            return L::GachaMain;
        }
    }
    if (word == "roster") {
        mRosterCharacterID = segment(0);
        return L::Roster;
    }
    if (word == "book") {
        mPVEParamBook = segment(0);
        return L::PVEBook;
    }
    if (word == "rbe") {
        mRBEEvent = segment(0);
        return L::RBE;
    }
    if (word == "gacha" || word == "loot") {
        mGachaParam = segment(0);
        return L::GachaMain;
    }
    if (word == "purchase") {
        // Without a package there is nothing to sell, so the link is treated as one without a
        // place instead of opening the store at some tab.
        if (segment(0).empty()) {
            return L::NotSet;
        }
        mPackageID = segment(0);
        return L::StoreProduct;
    }
    if (word == "offer" || word == "grabbag") {
        mOfferParam = segment(0);
        // For "/abc/buy" the offer is "abc" and the buy button is to be pressed for the player;
        // with anything else in second place the panel just opens.
        mAutoClickBuyButton = segment(1) == "buy";
        // Lets PrepareJump skip the lookup in the offers table for a grab bag.
        mOfferIsGrabbag = word == "grabbag";
        return L::Offer;
    }
    if (word == "quests" || word == "fightcard") {
        std::string league;
        std::string quest;
        std::string difficulty;
        LeagueAndQuestFromPath(path, league, quest, difficulty);
        int level = 0;
        const std::string_view digits = Engine::Trim(difficulty);
        // The number counts only if the whole text was read: "2" gives 2, while "2x" stops at the
        // x and gives 0. An empty text is read to its end at once and leaves the 0, and a number
        // too large for an int leaves it as well, because from_chars does not write a value that
        // is out of range.
        if (std::from_chars(digits.data(), digits.data() + digits.size(), level).ptr != digits.data() + digits.size()) {
            level = 0;
        }
        // A quest names its own league; the link focuses that league and opens no pre-race screen.
        if (!quest.empty()) {
            // The quest's row decides over a league named in the same path. If no row is found,
            // the league from the path stays.
            if (const QuestData* row = QuestDataManagerShared::GetDataWithDifficulty(quest, level)) {
                league = row->LeagueID();
            }
        }
        // The order counts: JumpToPvELeague clears the parameters and then stores the league and
        // the quest, so the quest can be removed only after it. What is left is a league to focus.
        // An unknown league leaves mLeagueToOpen null.
        JumpToPvELeague(league, quest, level, false, nullptr);
        mPVEParamQuest.clear();
        return L::MainMenu;
    }
    // The video plays over whatever is shown and needs no walk. StartHost knows this word and does
    // not report the NotSet it returns as an unknown link.
    if (word == "advert") {
        if (QFAdsManager* ads = QFAdsManager::Instance()) {
            ads->ShowRewardedVideoWithUI(QFAdsPlacementType::Carousel);
        }
        return L::NotSet;
    }
    return L::NotSet;
}

// Returns true when the link is finished with, whether it was started or dropped, and false when
// it should be offered again in the next frame. Update forgets the link on true, so a return added
// here has to choose between losing the link and waiting.
bool DeepLinkManager::LoadHost(const std::string& host, const std::string& path) {
    // Without the tutorial controller it cannot be told whether links are allowed yet, so the link
    // waits.
    if (!Engine::FindObjectOfType<TutorialController>()) {
        return false;
    }
    if (!TutorialController::IsFTUEComplete()) {
        Engine::Debug::Log("You must complete the Tutorial before Deep Links are enabled.");
        Engine::Journey::Log("deeplink dropped tutorial");
        return true;
    }
    if (TutorialController::IsAnyTutorialActive()) {
        // The block on screen holds the player to its step: a link would take the step's screen
        // away and then find its own place refused while the block runs.
        Engine::Debug::Log("A link arrived while a tutorial block runs: the link is dropped.");
        Engine::Journey::Log("deeplink dropped tutorial");
        return true;
    }
    OrvCore::SceneFlowManager* flow = Flow();
    // The walk presses bottom menu buttons and pushes screens, so the front end must be the
    // current scene, fully loaded, with its bottom menu in place. Until then the link is kept.
    if (!flow || !flow->InFrontEnd() || !flow->IsCurrentSceneLoaded() || !BottomMenuController::HasInstance()) {
        return false;
    }
    StartHost(host, path);
    return true;
}

void DeepLinkManager::StartHost(const std::string& host, const std::string& path) {
    OrvCore::SceneFlowManager* flow = Flow();
    // A walk under way keeps its parameters: the link is dropped before it may touch them.
    if (mMenuTransitionCoroutine.IsRunning()) {
        // The dropped link's own wish about the shade must not carry over to the next one, so the
        // default comes back.
        mShowShade = true;
        Engine::Journey::Log("deeplink dropped busy");
        return;
    }
    ClearParameters();
    // The host is split at its dots: "app.action.store" gives three labels, of which the second
    // must be "action" and the third is the target word. The loop runs while start is at most the
    // length, so a host ending in a dot yields an empty last label, which is logged below as empty
    // and not as unknown.
    std::vector<std::string> labels;
    for (std::size_t start = 0; start <= host.size();) {
        const std::size_t dot = std::min(host.find('.', start), host.size());
        labels.push_back(host.substr(start, dot - start));
        start = dot + 1;
    }
    ReturnLocation location = ReturnLocation::NotSet;
    const bool advert = labels.size() >= 3 && labels[2] == "advert";
    if (labels.size() >= 3 && labels[1] == "action") {
        location = ApplyTargetWord(labels[2], path);
    }
    // Taken and reset in one step: the wish belongs to this link, and a later one starts from the
    // default.
    const bool shade = std::exchange(mShowShade, true);
    if (location == ReturnLocation::NotSet) {
        if (!advert) {
            Engine::Debug::LogWarning("deep link: no place for " + host);
            const bool noWord = labels.size() < 3 || labels[2].empty();
            Engine::Journey::Log(noWord ? "deeplink dropped empty" : "deeplink dropped unknown");
        }
        // A place the game itself left pending still opens.
        if (flow->GetDeepLinkJumpLocation() != ReturnLocation::NotSet) {
            StartDeepLinkJump(shade);
        }
        return;
    }
    // The place goes through SceneFlowManager even though it is known here, because
    // StartDeepLinkJump reads it from there. Links and in-game jumps thus share one way into the
    // walk.
    flow->SetDeepLinkJumpLocation(location);
    StartDeepLinkJump(shade);
}

// Opens one place for MenuOpenSequence. Places reached from the home get the home cleared first;
// then exactly one step is chosen, started and awaited. A place that has neither a case of its own
// nor an entry in OpensFromHome ends in MissingTargetSequence.
Engine::Routine DeepLinkManager::LocationRoute(ReturnLocation location) {
    Engine::RoutineHandle step;
    bool ownStep = true;
    if (OpensFromHome(location)) {
        // The chat window first, then back to the home one screen at a time.
        co_await StartNested(HideChatWindowAndWaitToFinish(), "HideChatWindowAndWaitToFinish");
        co_await StartNested(PopToHomeSequence(), "PopToHomeSequence");
        co_await StartNested(SelectHomeSequence(true), "SelectHomeSequence");
    }
    switch (location) {
    case ReturnLocation::FightCard:
    case ReturnLocation::FightCardHub:
        // FightCardHub comes this way too. With no league set the sequence ends at the mode
        // select, where the cards have their tiles.
        step = StartNested(FightCardSequence(mLeagueToOpen, mFCTier), "FightCardSequence");
        break;
    case ReturnLocation::FactionDetails:
    case ReturnLocation::MyFaction:
        step = StartNested(FactionSequence(mFactionData, location == ReturnLocation::MyFaction), "FactionSequence");
        break;
    case ReturnLocation::Inbox:
        step = StartNested(OpenScreenSequence(MailMainController::PREFAB_NAME, int(MenuType::Mailbox)),
                           "OpenScreenSequence");
        break;
    case ReturnLocation::Setting:
        step = StartNested(OpenScreenSequence(MoreMenuController::PREFAB_NAME, int(MenuType::More)),
                           "OpenScreenSequence");
        break;
    case ReturnLocation::StoreProduct:
        step = StartNested(StoreProductSequence(mPackageID), "StoreProductSequence");
        break;
    case ReturnLocation::Connect:
        // The social connect has no screen of its own: the walk only says so.
        Engine::Debug::LogError("TVW: DeepLink MenuType: " + MenuTypes::Name(MenuType::Facebook_Connect));
        // Leaves the routine here because no step was started, so there is nothing for the wait at
        // the end to wait on.
        co_return;
    // The store (its tab, and for an offer the Offers tab; the offer's own panel is a final
    // target), the gacha hub (the event's tile is a final target), the roster hub (the character
    // is a final target) and the faction screens open over the top screen, and only when it is
    // not theirs already.
    case ReturnLocation::Store:
    case ReturnLocation::Offer:
    case ReturnLocation::GachaMain:
    case ReturnLocation::Roster:
    case ReturnLocation::RosterWeapons:
    case ReturnLocation::Alliance:
    case ReturnLocation::AllianceHelp:
    case ReturnLocation::FactionFeud:
    case ReturnLocation::FactionFeudPrep:
        step = StartNested(OverTopSequence(location), "OverTopSequence");
        break;
    default:
        // PlaceSequence gets the places that OpensFromHome lists and that have no case above,
        // BattleLog for example. A place it does not list, such as PVEPrep, is passed to the
        // missing-target step.
        ownStep = OpensFromHome(location);
        if (ownStep) {
            step = StartNested(PlaceSequence(location), "PlaceSequence");
        }
        break;
    }
    // A step that is over at once (nothing to show) still counts as the place's own.
    if (!ownStep) {
        step = StartNested(MissingTargetSequence(location), "MissingTargetSequence");
    }
    co_await step;
}

Engine::Routine DeepLinkManager::OverTopSequence(ReturnLocation location) {
    using L = ReturnLocation;
    BottomMenuController* bottom = Bottom();
    // Lets the branches below skip a push when their screen is already on top, so that no second
    // copy is stacked over it. Without a screen manager or a top screen the answer is no.
    auto topIs = [](const char* screen) {
        const UIScreen* top = UIManager::HasInstance() ? UIManager::Instance()->TopScreen() : nullptr;
        return top && top->m_PrefabShortName == screen;
    };
    // The top screen is read once the stack has settled.
    while (ScreensBusy()) {
        co_await Engine::NextFrame{};
    }
    if (!UIManager::HasInstance()) {
        co_return;
    }
    switch (location) {
    case L::Store:
    case L::Offer:
    case L::StoreProduct: {
        // The store is opened by acting on menus, so unlike the other branches this one also waits
        // until input is free and the bottom menu has stopped moving.
        while (InputOrMenuBusy(bottom) || ScreensBusy()) {
            co_await Engine::NextFrame{};
        }
        // An mStoreTab of 0 means that no tab was asked for and gives Offers. Another value is
        // taken as the tab itself, as with the 1 and 3 that PrepareJump sets.
        auto tab = mStoreTab == 0 ? StoreMain::TabType::Offers : StoreMain::TabType(mStoreTab);
        // A conversion package is sold on the Gold tab only: on the Cash tab the purchase prompt
        // would find no tile of it.
        if (tab == StoreMain::TabType::Cash && !mPackageID.empty() && PackageIsConversion(mPackageID)) {
            tab = StoreMain::TabType::Gold;
        }
        const std::string tabName = Engine::EnumToString(tab);
        if (StoreMain::IsStoreMenuActive()) {
            StoreMain::OpenTab(tabName);
        } else if (TopMenuController::HasInstance()) {
            TopMenuController::Instance()->ShowStore(tabName);
        }
        // Used up here, so that a later walk to the store does not open this one's tab.
        mStoreTab = 0;
        co_await WaitForScreenOrQuiet(StoreMain::kShortName);
        co_return;
    }
    case L::GachaMain:
        if (!topIs(GachaMainController::kShortName)) {
            UIManager::Instance()->QueuePush(GachaMainController::kShortName);
            // The push goes past the bottom menu's button, so the menu's note of what is active
            // has to be brought up to date by hand.
            if (bottom) {
                bottom->ActivatedMenu = MenuType::Gacha;
            }
        }
        co_await WaitForTopScreen(GachaMainController::kShortName);
        co_return;
    case L::Roster:
    case L::RosterWeapons:
        if (!topIs(RosterHubController::kShortName)) {
            auto info = std::make_shared<UIScreen::ScreenInfo>();
            // Both places open the same hub; the weapons jump differs just in the tab it asks for.
            if (location == L::RosterWeapons) {
                info->Set("default_tab", 1);
            }
            RosterHubController::PushRosterHub(info);
        }
        co_await WaitForScreenOrQuiet(RosterHubController::kShortName);
        co_return;
    default: {
        // A member of a named faction (or a player whose faction menu is still locked) gets the
        // faction home, anyone else the faction search.
        const auto& mine = AllianceManager::Instance().PlayerAlliance;
        const bool home = !BottomMenuController::IsMenuUnlocked(MenuType::Alliance) ||
                          (mine && mine->hasRealAllianceName());
        const char* screen = home ? FactionHomeController::PREFAB_NAME : FactionSearchController::PREFAB_NAME;
        if (!topIs(screen)) {
            UIManager::Instance()->QueuePush(screen);
            if (bottom) {
                bottom->ActivatedMenu = home ? MenuType::Alliance : MenuType::No_Alliance;
            }
        }
        co_await WaitForScreenOrQuiet(screen);
        co_return;
    }
    }
}

// Takes the package id by value: the routine goes on over many frames and clears mPackageID on the
// way, so a reference to that member would turn empty under it. An offer that sells the package is
// looked for first, and the store tab is the way for a package no offer sells.
Engine::Routine DeepLinkManager::StoreProductSequence(std::string packageId) {
    std::string offerId;
    // The row's id is kept, not its pointer, because the rows may be replaced during the wait
    // further down. If several offers sell the package, the first one in the table is used.
    for (const auto& row : OffersDataManager::Instance().GetDatabase()) {
        if (row && row->hardCurrencyPackageID == packageId) {
            offerId = row->ID();
            break;
        }
    }
    if (offerId.empty()) {
        // An unknown package is noted in the log and the store opens all the same.
        bool known = false;
        for (const StoreData* row : StoreDataManager::Instance().GetDatabase()) {
            known = known || (row && row->ProductID_Google == packageId);
        }
        if (!known) {
            Engine::Journey::Log("deeplink product " + packageId + " unknown");
        }
        // The store over whatever is shown, on the package's tab; the purchase prompt is a final
        // target.
        co_await StartNested(OverTopSequence(ReturnLocation::StoreProduct), "OverTopSequence");
        co_return;
    }
    // A package an offer sells is not on any store tab (the Cash tab lists the store's own packs,
    // and the prompt taps conversion tiles only): it is bought through its offer's panel.
    mPackageID.clear();
    {
        // Input is held while the screens settle and given back at the end of this block, before
        // the panel is opened.
        InputLock::Scope lock;
        while (ScreensBusy()) {
            co_await Engine::NextFrame{};
        }
    }
    // The offer rows may have been replaced meanwhile: the row is taken again by its id.
    OffersData* offer = OffersDataManager::Instance().GetData(offerId);
    Engine::Journey::Log("store open offer " + offerId + " via link");
    if (!offer || !MainMenuController::HasInstance()) {
        // Without the offer's row or the main menu there is no panel to open, so the purchase is
        // confirmed directly by the offer's id.
        co_await StoreMain::ConfirmPurchaseOfferSequence(offerId);
        co_return;
    }
    MainMenuController* home = MainMenuController::Instance();
    const Engine::RoutineHandle opening = offer->OfferType == OfferTypeEnum::HardCurrency
                                              ? home->StartOpenStoreHCPanelSequence(offer, mAutoClickBuyButton)
                                              : home->StartOpenStoreOfferPanelSequence(offer, mAutoClickBuyButton);
    co_await opening;
}

// Opens a screen the way its button would and waits until it is on top. The name must be that of
// the screen the chosen branch really shows; with another one the last loop would run until the
// walk's time-out stops it. The pointer is kept across frames, so it has to be a lasting constant
// such as a PREFAB_NAME.
Engine::Routine DeepLinkManager::OpenScreenSequence(const char* screen, int menuType) {
    // Held to the end of the routine, so the player cannot open something else between the press
    // and the moment the screen shows.
    InputLock::Scope lock;
    while (ScreensBusy()) {
        co_await Engine::NextFrame{};
    }
    if (!UIManager::HasInstance()) {
        co_return;
    }
    if (menuType == int(MenuType::Mailbox)) {
        // The main menu's own handler is preferred; the mail screen's direct way in serves when
        // there is no main menu.
        if (MainMenuController* home = MainMenuController::HasInstance() ? MainMenuController::Instance() : nullptr) {
            home->OnClickMail();
        } else {
            MailMainController::Open();
        }
    } else if (menuType == int(MenuType::More) && TopMenuController::HasInstance()) {
        TopMenuController::Instance()->OnClickSettings();
    } else {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add("MenuType", static_cast<MenuType>(menuType));
        UIManager::Instance()->QueuePush(screen, std::move(info));
    }
    while (!UIManager::Instance()->TopScreen() || UIManager::Instance()->TopScreen()->m_PrefabShortName != screen) {
        co_await Engine::NextFrame{};
    }
}

Engine::Routine DeepLinkManager::RedirectSequence(std::shared_ptr<Redirect> redirect) {
    {
        InputLock::Scope lock;
        while (ScreensBusy()) {
            co_await Engine::NextFrame{};
        }
    }
    // The redirect waits for free input itself, so the lock goes before it runs.
    auto answered = std::make_shared<bool>(false);
    // The answer may come after this routine was stopped by ClearTransition, so the flag is shared
    // and not a local variable, and the callback keeps the redirect alive until it has reported. A
    // refusal counts as an answer too, so the wait below ends either way.
    redirect->Go([redirect, answered](bool success) {
        *answered = true;
        Engine::Journey::Log(success ? "redirect ok " + redirect->Target()
                                     : "redirect refused " + redirect->Target() + " " + redirect->RefusalReason());
    });
    while (!*answered) {
        co_await Engine::NextFrame{};
    }
}

// The places the bottom menu's buttons open (the play hub, the inventory, the event list, the fight
// cards' mode select) are reached from the home with their screen pushed on it: the same screen
// over the same home the button's menu change ends on.
bool DeepLinkManager::OpensFromHome(ReturnLocation location) {
    using L = ReturnLocation;
    // LocationRoute asks this twice: once to decide whether the home must be cleared first, and
    // once for places without a case of their own. A place added here therefore also needs either
    // a case there or support in PlaceSequence.
    switch (location) {
    case L::Inbox:
    case L::Setting:
    case L::FightCard:
    case L::PVPMain:
    case L::FightMenu:
    case L::PVEDaily:
    case L::PVEMissions:
    case L::PVEBook:
    case L::Missions:
    case L::PVPLeaderboard:
    case L::PVPLeaderboardReward:
    case L::PVPMilestoneReward:
    case L::BattleLog:
    case L::PvpPreMatch:
    case L::Inventory:
    case L::RBE:
    case L::FightCardHub:
        return true;
    default: return false;
    }
}

Engine::Routine DeepLinkManager::WaitForTopScreen(std::string screen) {
    // Waits for both conditions: the screen is on top and has finished moving. The name is copied
    // into the condition because it is tested over many frames. There is no limit of its own, so a
    // screen that does not come is left to the walk's time-out.
    Engine::WaitUntil onTop{[screen] {
        return UIManager::HasInstance() && UIManager::Instance()->TopScreen() &&
               UIManager::Instance()->TopScreen()->m_PrefabShortName == screen && !ScreensBusy();
    }};
    co_await std::move(onTop);
}

Engine::Routine DeepLinkManager::ClosePopupsSequence() {
    // One after the other: a button under a popup is not the player's to press.
    while (UIManager::HasInstance()) {
        // The cast gives null for a screen that is no popup and for an empty stack, and both end
        // the loop.
        auto* popup = dynamic_cast<PopupContentScreen*>(UIManager::Instance()->TopScreen());
        if (!popup) {
            break;
        }
        while (ScreensBusy()) {
            co_await Engine::NextFrame{};
        }
        // The wait above may have let another screen come to the top. The pointer is compared, not
        // used, so a popup that is gone by now does no harm; the loop then looks at the new top
        // screen.
        if (popup != UIManager::Instance()->TopScreen()) {
            continue;
        }
        popup->CloseScreen();
        // Waits until this popup is no longer on top before looking again. Otherwise the next
        // round would find it still closing and close it a second time.
        Engine::WaitUntil gone{[popup] {
            return !UIManager::HasInstance() || UIManager::Instance()->TopScreen() != popup;
        }};
        co_await std::move(gone);
    }
}

bool DeepLinkManager::PackageIsConversion(const std::string& packageId) {
    // The package's own id is tried first, then its store product below. A package that neither
    // finds counts as no conversion, so the tab already chosen for it stays.
    if (const StoreData* row = StoreDataManager::Instance().GetData(packageId, true)) {
        return row->ConversionStoreItem;
    }
    // Links name a package by its store product too.
    for (const StoreData* row : StoreDataManager::Instance().GetDatabase()) {
        if (row && row->ProductID_Google == packageId) {
            return row->ConversionStoreItem;
        }
    }
    return false;
}

// Serves two callers. For a walk to a place (true) it closes popups, is done if the home is
// already on top, and waits for queued screens as well. CircuitSelectRoute passes false: the home
// button is then pressed in any case and the last wait does not look at the queue.
Engine::Routine DeepLinkManager::SelectHomeSequence(bool targetWalk) {
    if (targetWalk) {
        co_await ClosePopupsSequence();
    }
    BottomMenuController* bottom = Bottom();
    while (InputOrMenuBusy(bottom) || ScreensUnsettled()) {
        co_await Engine::NextFrame{};
    }
    const UIScreen* top = UIManager::HasInstance() ? UIManager::Instance()->TopScreen() : nullptr;
    if (targetWalk && top && top->m_PrefabShortName == UIManager::kMainMenuRoot) {
        co_return;
    }
    if (TopMenuController::HasInstance()) {
        // The press alone does not finish the job: the menu change and the screens it sets moving
        // are waited for below, so the caller may push its own screen right after this routine.
        TopMenuController::Instance()->OnClickHome();
    }
    while ((bottom && bottom->IsMenuChanging()) || (targetWalk ? ScreensUnsettled() : ScreensBusy())) {
        co_await Engine::NextFrame{};
    }
}

// Goes to a fight card in stages: the mode select, the card's tile, the card's hub or play hub,
// and the lineup when a tier was asked for. On the early ends where the card cannot be entered,
// the league and tier members are reset, so that the targets that follow do not act on them.
Engine::Routine DeepLinkManager::FightCardSequence(LeagueData* league, int tier) {
    auto* feature = Orv::GameFeatures::FightCardFeature::HasInstance()
                        ? Orv::GameFeatures::FightCardFeature::Instance()
                        : nullptr;
    if (league && (!feature || !feature->Manager)) {
        // Without the feature no card has a tile to enter.
        Engine::Debug::Log("deep link: no fight cards to enter " + league->ID());
        mLeagueToOpen = nullptr;
        mFCTier = -1;
        co_return;
    }
    // The campaign's mode select first: the cards have their tiles there.
    {
        // Input is locked while the push is queued and released before the wait for the screen.
        InputLock::Scope lock;
        while (ScreensBusy()) {
            co_await Engine::NextFrame{};
        }
        if (!UIManager::HasInstance()) {
            co_return;
        }
        const UIScreen* top = UIManager::Instance()->TopScreen();
        if (!top || top->m_PrefabShortName != ModeSelectPVEController::kShortName) {
            UIManager::Instance()->QueuePush(ModeSelectPVEController::kShortName);
        }
    }
    co_await WaitForScreenOrQuiet(ModeSelectPVEController::kShortName);
    // The screen manager may have gone with its scene during the wait.
    if (!league || !UIManager::HasInstance() ||
        !UIManager::Instance()->TryGetScreen<ModeSelectPVEController>()) {
        co_return;
    }
    std::shared_ptr<FightCard> card;
    if (feature && feature->Manager) {
        // Matched by league, without stopping at the first hit: if two current cards shared a
        // league, the later one would be used.
        for (const auto& current : feature->Manager->GetCurrentFightCards(false)) {
            if (current && current->League == league) {
                card = current;
            }
        }
    }
    // A card that is over (no time left, its whole lineup injured, or every match played) shows
    // its results instead of being entered.
    if (card && (card->GetTimeRemaining() <= 0 || card->CheckAllWrestlersInjured() ||
                 card->GetNextUnlockedQuestIndex() >= int(league->Quests.size()))) {
        // The match index counts from zero, so in a league of three quests a next index of 3 means
        // that none is left: 3 >= 3. The results then take the place of the tile, and the walk
        // ends here.
        Engine::Journey::Log("deeplink fightcard " + league->ID() + " over");
        FightClubResultsScript::WaitAndShow(card, false);
        mLeagueToOpen = nullptr;
        mFCTier = -1;
        co_return;
    }
    if (card) {
        // The join state is refreshed before the tile is tapped because it decides below which of
        // the two screens the walk waits for.
        card->Init();
        card->RefreshJoinState();
    }
    auto* modes = UIManager::Instance()->TryGetScreen<ModeSelectPVEController>();
    if (modes && card) {
        modes->SetFocusFightCard(card);
    }
    // The card's tile is tapped as the player would; without a running card of the league there is
    // no tile, and the walk ends on the mode select.
    if (!modes || !modes->EnterFightCard(league->ID())) {
        mLeagueToOpen = nullptr;
        mFCTier = -1;
        co_return;
    }
    if (!card) {
        // The tile was entered although the manager listed no card for the league. The card the
        // mode select has in focus is used from here on; it may still be null, which the tests
        // below allow for.
        card = modes->FocusFightCard;
    }
    // The card's own screen stands for the old map's, which is gone: its hub, or its play hub once
    // joined, and its lineup over that when the jump asks for a reward (the rewards popup opens
    // from the lineup among the final targets).
    co_await WaitForScreenOrQuiet(card && card->Joined() ? PlayHubStandaloneScreen::PREFAB_NAME
                                                         : FightCardHubScreen::PREFAB_NAME);
    if (!UIManager::HasInstance()) {
        co_return;
    }
    if (tier >= 0 && card) {
        FightClubController::PushFightClub(card);
        co_await WaitForScreenOrQuiet(FightClubController::PREFAB_NAME);
    }
    if (tier >= 0 &&
        (!UIManager::HasInstance() || !UIManager::Instance()->TryGetScreen<FightClubController>())) {
        mFCTier = -1; // no lineup to show the rewards over
    }
    while (ScreensBusy()) {
        co_await Engine::NextFrame{};
    }
    Engine::Debug::LogError("VRN : MapCylinderStackController is removed. Need to refactor");
    // The league has been entered and is dropped so that it is not opened again. The tier stays
    // set, because the rewards popup over the lineup is still to come.
    mLeagueToOpen = nullptr;
}

Engine::Routine DeepLinkManager::FactionSequence(std::shared_ptr<AllianceData> faction, bool mine) {
    if (!faction || !UIManager::HasInstance()) {
        Engine::Debug::Log("deep link: no faction to show");
        co_return;
    }
    while (ScreensBusy()) {
        co_await Engine::NextFrame{};
    }
    BottomMenuController* bottom = Bottom();
    const auto menuChanging = [bottom] { return bottom && bottom->IsMenuChanging(); };
    // ScreensBusy is false when there is no manager, so the existence of one is asked for as well.
    // Otherwise a wait on this would end just when there is no screen to work with.
    const auto idle = [] { return UIManager::HasInstance() && !ScreensBusy(); };
    // For the player's own faction the faction menu is opened first, for another one the details
    // are pushed straight away. The player's faction is copied as a shared pointer below, so it
    // stays valid over the waits even if the manager replaces it meanwhile.
    if (mine) {
        // The faction menu as its button opens it: the faction home for a member of a named faction
        // (or while the menu is locked), the search for anyone else.
        const auto own = AllianceManager::Instance().PlayerAlliance;
        const bool home =
            !BottomMenuController::IsMenuUnlocked(MenuType::Alliance) || (own && own->hasRealAllianceName());
        const char* screen = home ? FactionHomeController::PREFAB_NAME : FactionSearchController::PREFAB_NAME;
        const UIScreen* top = UIManager::Instance()->TopScreen();
        if (!top || top->m_PrefabShortName != screen) {
            UIManager::Instance()->QueuePush(screen);
            if (bottom) {
                bottom->ActivatedMenu = home ? MenuType::Alliance : MenuType::No_Alliance;
            }
        }
        while (menuChanging()) {
            co_await Engine::NextFrame{};
        }
        const bool member = own && own->ID != AllianceData::EMPTY_ID;
        // Asked again although the jump was made for the player's own faction, because membership
        // may have changed since. Home open and the ids equal: the details opened from the home
        // are the goal. Ids differ: the walk goes on through the search and pushes the asked-for
        // faction's details.
        const bool another = !member || own->ID != faction->ID;
        if (home) {
            // The player's own details open from the faction home; another faction's are searched
            // for from there.
            Engine::WaitUntil homeShown{[] {
                return UIManager::HasInstance() &&
                       UIManager::Instance()->TryGetScreen<FactionHomeController>();
            }};
            co_await std::move(homeShown);
            UIManager::Instance()->TryGetScreen<FactionHomeController>()->OpenFactionDetails();
            Engine::WaitUntil detailsShown{[] {
                return UIManager::HasInstance() &&
                       UIManager::Instance()->TryGetScreen<FactionDetailsController>();
            }};
            co_await std::move(detailsShown);
            Engine::WaitUntil settled{idle};
            co_await std::move(settled);
            // Looked up anew because the wait before it may have changed the stack; the pointer
            // can be null and is tested before the click.
            auto* details = UIManager::Instance()->TryGetScreen<FactionDetailsController>();
            if (member && another && details) {
                details->OnClickSearch();
            }
        }
        if (home && !another) {
            co_return;
        }
        Engine::WaitUntil searchShown{[] {
            return UIManager::HasInstance() && UIManager::Instance()->TryGetScreen<FactionSearchController>();
        }};
        co_await std::move(searchShown);
    }
    while (menuChanging()) {
        co_await Engine::NextFrame{};
    }
    // The faction's details, pushed with the faction.
    Engine::WaitUntil ready{idle};
    co_await std::move(ready);
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // The screen takes the faction it shows from this entry, so the entry has to be in place
    // before the push is queued.
    info->Add(FactionDetailsController::kFactionKey, faction);
    UIManager::Instance()->QueuePush(FactionDetailsController::PREFAB_NAME, std::move(info));
    Engine::WaitUntil detailsOnTop{[] {
        return UIManager::HasInstance() &&
               dynamic_cast<FactionDetailsController*>(UIManager::Instance()->TopScreen()) != nullptr;
    }};
    co_await std::move(detailsOnTop);
    Engine::WaitUntil detailsSettled{idle};
    co_await std::move(detailsSettled);
}

Engine::Routine DeepLinkManager::MissingTargetSequence(ReturnLocation location) {
    // Ends after one frame under the input lock, leaving a warning with the place's name, and the
    // walk then carries on to its end.
    InputLock::Scope lock;
    Engine::Debug::LogWarning(std::string("deep link: no walk for the location ") + LocationName(location));
    co_await Engine::NextFrame{};
}

void DeepLinkManager::JumpToPvPTournament(const std::optional<std::string>& _tournament_id,
                                          const std::string& _leaderboard_reward, int _fame_reward) {
    ClearParameters();
    // The tournament id is not kept: the hub shows the running one.
    mPVPLeaderboardRewardID = _leaderboard_reward;
    // With -1 no fame reward is asked for, the same value ClearParameters leaves.
    mPVPFameRewardID = _fame_reward;
    OrvCore::SceneFlowManager::Instance()->SetDeepLinkJumpLocation(ReturnLocation::PVPMain);
    jumpLog.push_back("pvp tournament " + _tournament_id.value_or("none") + " " + _leaderboard_reward + " " +
                      std::to_string(_fame_reward));
}

// Prepares the jump to a league. The location is MainMenu, and the league, the quest and the wish
// for the pre-race screen wait in the members for the walk's end. Difficulty and quest row are
// accepted but not used.
void DeepLinkManager::JumpToPvELeague(const std::string& leagueId, const std::string& questId, int difficulty,
                                      bool openPrepScreen, const QuestData* quest) {
    (void)difficulty;
    (void)quest;
    ClearParameters();
    OrvCore::SceneFlowManager::Instance()->SetDeepLinkJumpLocation(ReturnLocation::MainMenu);
    mLeagueToOpen =
        LeagueDataManager::HasInstance() ? LeagueDataManager::Instance().GetData(leagueId, true) : nullptr;
    mPVEParamQuest = questId;
    mOpenPrepScreen = openPrepScreen;
    jumpLog.push_back("league " + leagueId + " quest " + questId);
}

// Stores the league without setting a location, so by itself this leads nowhere. It fits a walk
// started by menu: CircuitSelectRoute reads the league from the member. An unknown league leaves
// it null.
void DeepLinkManager::SetLeagueToOpen(const std::string& league) {
    ClearParameters();
    mLeagueToOpen =
        LeagueDataManager::HasInstance() ? LeagueDataManager::Instance().GetData(league, true) : nullptr;
    jumpLog.push_back("league " + league);
}

// ---- starting a jump ---------------------------------------------------------------------------

std::optional<MenuType> DeepLinkManager::PrepareJump(ReturnLocation location) {
    using L = ReturnLocation;
    using M = MenuType;
    // Turns a place into the menu to open and sets what the place needs besides, such as the store
    // tab. No value means that there is nothing to walk to. Several places share a menu, so the
    // place itself is passed on separately in mWalkLocation.
    const bool screens = UIManager::HasInstance();
    switch (location) {
    case L::MainMenu: return M::Main;
    case L::Store: mStoreTab = 0; return M::Store;
    case L::StoreProduct: mStoreTab = 3; return M::Store;
    case L::GachaMain: return M::Gacha;
    case L::Inbox: return M::Mailbox;
    case L::Alliance: return M::Alliance;
    case L::FactionFeudPrep:
    case L::FactionFeud:
        // Without a screen manager this falls into the case below, which then takes its chat
        // branch because it asks the same question.
        if (screens) {
            mIsFactionFeud = true;
            mOpenFactionFeudPrepScreen = location == L::FactionFeudPrep;
            return M::Alliance;
        }
        [[fallthrough]];
    case L::AllianceHelp:
        if (screens) {
            return M::Alliance;
        }
        mTargetChatMenu = int(M::Alliance_Chat_Alliance_InBottomMenu);
        return M::Alliance_Chat_InBottomMenu;
    case L::FactionDetails: return M::Alliance_Search;
    case L::MyFaction: return M::Alliance_Roster;
    case L::BattleLog: return M::PVPBattleLog;
    case L::PVPMain: return M::PVPHub;
    case L::PVPMilestoneReward: return M::PVPMilestoneReward;
    case L::PVPLeaderboardReward: return M::PVPLeaderboardReward;
    case L::PVPLeaderboard: return M::PVPLeaderboard;
    case L::PvpPreMatch: return M::PVPVSScreen;
    case L::PVEQuest:
    case L::PVELeague: return M::PVECircuitSelect;
    case L::PVEMissions:
        return M::PVECircuitSelect_Missions;
    case L::PVEBook: {
        // The book's quest line picks the campaign screen; a book nobody knows opens the play hub.
        LeagueData* book = LeagueDataManager::HasInstance() && !mPVEParamBook.empty()
                               ? LeagueDataManager::Instance().GetData(mPVEParamBook, true)
                               : nullptr;
        if (!book) {
            // The unknown name is dropped as well, so that the walk to the play hub carries no
            // book to look for.
            mPVEParamBook.clear();
            return M::FightModal;
        }
        return book->QuestLine == QuestLineEnum::Main ? M::PVECircuitSelect : M::PVECircuitSelect_Missions;
    }
    case L::PVEDaily:
    case L::FightMenu: return M::FightModal;
    case L::Connect: return M::Facebook_Connect;
    case L::Roster: return M::Roster;
    case L::RosterWeapons: return M::Roster_Weapons;
    case L::Setting: return M::More;
    case L::Inventory: return M::Inventory;
    case L::Missions: return M::Missions;
    case L::RBE: return M::RBEEvent;
    // A fight card's jump walks to the card (its rewards when a tier was asked for) rather than
    // only logging that the old map is gone: JumpToFightCardReward would otherwise lead nowhere.
    case L::FightCard: return M::FightCard;
    case L::FightCardHub: return M::FightCardHub;
    case L::Offer: {
        OffersData* offer = mOfferIsGrabbag ? nullptr : OffersDataManager::Instance().GetData(mOfferParam);
        if (offer && offer->OfferType == OfferTypeEnum::CashContract) {
            // A cash contract has a purchase screen of its own that opens right here, so no walk
            // follows. For a grab bag no row is looked up and it goes to the store like other
            // offers.
            MainMenuController::OpenContractBuyScreen(*offer, &StoreMain::OfferConfirmModalCallback, std::any());
            return std::nullopt;
        }
        mStoreTab = 1;
        return M::Store;
    }
    default: return std::nullopt;
    }
}

ReturnLocation DeepLinkManager::LocationOfMenu(MenuType menu) {
    using L = ReturnLocation;
    using M = MenuType;
    // Used when a walk is started by menu and no place was named. It is not a full reverse of
    // PrepareJump: Store, StoreProduct and Offer all lead to the store menu, which comes back as
    // plain Store. PVECircuitSelect is missing because MenuOpenSequence sends it to its own route.
    switch (menu) {
    case M::Store: return L::Store;
    case M::Gacha: return L::GachaMain;
    case M::Mailbox: return L::Inbox;
    case M::Alliance: return L::Alliance;
    case M::Alliance_Search: return L::FactionDetails;
    case M::Alliance_Roster: return L::MyFaction;
    case M::PVPBattleLog: return L::BattleLog;
    case M::PVPHub: return L::PVPMain;
    case M::PVPMilestoneReward: return L::PVPMilestoneReward;
    case M::PVPLeaderboardReward: return L::PVPLeaderboardReward;
    case M::PVPLeaderboard: return L::PVPLeaderboard;
    case M::PVPVSScreen: return L::PvpPreMatch;
    case M::PVECircuitSelect_Missions: return L::PVEMissions;
    case M::FightModal: return L::FightMenu;
    case M::Facebook_Connect: return L::Connect;
    case M::Roster: return L::Roster;
    case M::Roster_Weapons: return L::RosterWeapons;
    case M::More: return L::Setting;
    case M::Inventory: return L::Inventory;
    case M::Missions: return L::Missions;
    case M::RBEEvent: return L::RBE;
    case M::FightCard: return L::FightCard;
    case M::FightCardHub: return L::FightCardHub;
    default: return L::NotSet;
    }
}

// Takes the pending location and starts the walk for it. The location has to be set beforehand, by
// a JumpTo method or by StartHost, and its parameters must already be in the members.
void DeepLinkManager::StartDeepLinkJump(bool shade) {
    OrvCore::SceneFlowManager* flow = OrvCore::SceneFlowManager::Instance();
    const ReturnLocation location = flow->GetDeepLinkJumpLocation();
    // Cleared before the busy test, so a jump refused because another walk runs is lost and does
    // not start by itself later.
    flow->ClearDeepLinkLocation();
    if (location != ReturnLocation::NotSet && mMenuTransitionCoroutine.IsRunning()) {
        jumpLog.push_back(std::string("busy ") + LocationName(location));
        return;
    }
    if (location == ReturnLocation::BackFromMap) {
        Engine::Journey::Log(std::string("deeplink start ") + LocationName(location));
        jumpLog.push_back(std::string("walk back ") + MenuTypes::Name(MenuType(mTargetMenu)));
        StartMenuTransitionBackwardFromMap(mTargetMenu);
        return;
    }
    if (location == ReturnLocation::AppStore) {
        // The platform opens the app's store page over whatever is shown: no walk.
        jumpLog.push_back("open store page");
        Orv::OrvPlatform::OpenStorePage();
        return;
    }
    if (location == ReturnLocation::Missions) {
        // The missions take no parameters, so leftovers of an earlier request are removed before
        // they could add targets to this walk.
        ClearParameters();
    }
    const std::optional<MenuType> menu = PrepareJump(location);
    if (!menu) {
        // Nothing to walk to: the jump is only noted, and the screens that hold back while a jump
        // runs are not held back for it.
        jumpLog.push_back(shade ? "jump shaded" : "jump");
        return;
    }
    Engine::Journey::Log(std::string("deeplink start ") + LocationName(location));
    // Must be set before StartWalk, because MenuOpenSequence takes it in its first step. It
    // carries what the menu cannot tell: for StoreProduct the menu is just Store.
    mWalkLocation = location;
    // A jump's walk is noted by its place; the campaign's, the home's and the faction help's by
    // the menu they open.
    using L = ReturnLocation;
    const bool byMenu = location == L::MainMenu || location == L::PVEQuest || location == L::PVELeague ||
                        location == L::AllianceHelp;
    StartWalk(*menu, shade, byMenu ? MenuTypes::Name(*menu) : std::string(LocationName(location)));
    // Covers a walk that is already over or did not start: the place must not stay behind for the
    // next walk, which may be started by menu alone.
    if (!mMenuTransitionCoroutine.IsRunning()) {
        mWalkLocation = ReturnLocation::NotSet;
    }
}

void DeepLinkManager::StartMenuTransition(MenuType menu, bool shade) {
    // Sets no place, so MenuOpenSequence works it out from the menu through LocationOfMenu.
    StartWalk(menu, shade, MenuTypes::Name(menu));
}

void DeepLinkManager::StartWalk(MenuType menu, bool shade, const std::string& label) {
    // A second walk would share the parameters and the menu list with the first, so the request is
    // ignored.
    if (mMenuTransitionCoroutine.IsRunning()) {
        return;
    }
    jumpLog.push_back(std::string(shade ? "walk shaded " : "walk ") + label);
    mMenuTransitionCoroutine = StartRoutine(MenuOpenSequence(menu, shade), "MenuOpenSequence");
}

// Starts a step of the walk and remembers its handle. Steps have to be started this way and not
// with StartRoutine alone, or ClearTransition would not know them and a stopped walk would leave
// them running with their input locks.
Engine::RoutineHandle DeepLinkManager::StartNested(Engine::Routine routine, std::string name) {
    // Finished steps are dropped here, which keeps the list from growing with each walk.
    std::erase_if(nested_, [](const Engine::RoutineHandle& handle) { return !handle.IsRunning(); });
    Engine::RoutineHandle handle = StartRoutine(std::move(routine), std::move(name));
    nested_.push_back(handle);
    return handle;
}

void DeepLinkManager::ClearTransition() {
    // The walk goes before its steps, so it cannot go on to a next step while they are being
    // stopped.
    StopRoutine(mMenuTransitionCoroutine);
    mMenuTransitionCoroutine = {};
    // The steps the walk waits on go with it, and with them the input locks they hold.
    for (const Engine::RoutineHandle& handle : nested_) {
        StopRoutine(handle);
    }
    nested_.clear();
}

void DeepLinkManager::Update() {
    // Also each frame: the front end may count as current only after its load was announced.
    OnSceneLoaded();
    // LoadHost is asked anew in each frame while it answers false. Host and path are cleared
    // together after a true, so that a later link does not meet an old path.
    if (hostToLoad && !hostToLoad->empty() && LoadHost(*hostToLoad, mLocalPath)) {
        hostToLoad.reset();
        mLocalPath.clear();
    }
    if (!mCheckTimerActive) {
        return;
    }
    // Runs only while a walk has switched the timer on, and adds up the frame times since its
    // start.
    mCheckTimer += Engine::Time::deltaTime();
    if (mCheckTimer <= DEEPLINK_TIMEOUT_TIME) {
        return;
    }
    // A stopped walk does not reach EndWalk, so its work is done here: the panel goes, JumpActive
    // falls and the timer stops. The routines are stopped first because their scoped locks go with
    // them; the forced unlock then takes just what is left.
    ClearTransition();
    ShowDarkPanel(false);
    // Whoever holds the input (a step waiting for a screen that never came, a request that never
    // answered) gives it up: the player is not left with a frozen screen.
    const int released = InputLock::ForceUnlock();
    if (released > 0) {
        Engine::Debug::LogWarning("deep link time-out released " + std::to_string(released) + " input locks");
    }
    JumpActive = false;
    mCheckTimerActive = false;
    Engine::Debug::LogWarning("--------------> DeepLinkManager Timeout      [" +
                              std::to_string(GetInstanceID()) + "]");
    Engine::Journey::Log("deeplink timeout");
}

// ---- the walk ------------------------------------------------------------------------------------

Engine::Routine DeepLinkManager::MenuOpenSequence(MenuType menu, bool shade) {
    // Taken at once, before a possible early end, so the place cannot leak into a later walk
    // started by menu.
    const ReturnLocation walkLocation = std::exchange(mWalkLocation, ReturnLocation::NotSet);
    if (menu != MenuType::None && TutorialController::IsFTUEComplete() && !BottomMenuController::IsMenuUnlocked(menu)) {
        if (BottomMenuController* bottom = Bottom()) {
            // The menu's own locked message is shown in place of a walk. Neither the timer,
            // JumpActive nor the panel has been set yet, so dropping the handle is enough to end.
            // While the first-run tutorial is not finished the lock is not asked for, since the
            // tutorial may lead to such menus itself.
            bottom->HandleOnClickLockedMenu(menu);
        }
        mMenuTransitionCoroutine = {};
        Engine::Journey::Log("deeplink end");
        co_return;
    }
    if (menu != MenuType::None) {
        Engine::Journey::Log("deeplink walk " + MenuTypes::Name(menu));
    }
    // Every walk is bounded, also one the first-run tutorial starts: a stuck walk would hold
    // JumpActive, which keeps the tutorial's own triggers back.
    mCheckTimerActive = true;
    // Started from zero, so time used up by an earlier walk does not count against this one.
    mCheckTimer = 0;
    Engine::Debug::LogWarning(
        "--------------> MenuOpenSequence Start  [" + std::to_string(GetInstanceID()) +
        "]  Persistent Count[" +
        std::to_string(Engine::GameObject::FindGameObjectsWithTag("Persistent").size()) + "]");
    JumpActive = true;
    if (shade) {
        ShowDarkPanel(true);
    }
    // No button is pressed under a popup, nor with the chat window over the menus.
    co_await StartNested(ClosePopupsSequence(), "ClosePopupsSequence");
    co_await StartNested(HideChatWindowAndWaitToFinish(), "HideChatWindowAndWaitToFinish");
    mMenuList.clear();
    BottomMenuController* bottom = Bottom();
    // The place a jump named, else the place the menu stands for.
    const ReturnLocation location = walkLocation != ReturnLocation::NotSet ? walkLocation : LocationOfMenu(menu);
    // Decides between two ways: with a panel in the bottom menu the walk presses its way down from
    // the top layer, and without one it uses the routes further down. A missing bottom menu means
    // no panel.
    MenuBaseScript* panel = bottom && menu != MenuType::None ? bottom->GetMenuBase(menu) : nullptr;
    if (panel) {
        // The store's tab first, when the store is on top already: a conversion package is sold
        // on the Gold tab, any other package on the Cash tab.
        if (!mPackageID.empty()) {
            if (StoreMain::IsStoreMenuActive()) {
                StoreMain::OpenTab(PackageIsConversion(mPackageID) ? "Gold" : "Cash");
            }
        } else if (!mOfferParam.empty() && StoreMain::IsStoreMenuActive()) {
            StoreMain::OpenTab("Offers");
        }
        mMenuList.push_back(menu);
        // The panel's ancestors open first, from the top-layer one down.
        for (MenuType current = menu; panel && !bottom->IsTopLayerMenu(current);) {
            current = panel->ParentType;
            panel = current != MenuType::None ? bottom->GetMenuBase(current) : nullptr;
            if (panel) {
                // Each parent goes in front of the list, so for a menu whose parent is on the top
                // layer the list becomes parent, menu. The climb ends at a top-layer menu or where
                // a parent has no panel.
                mMenuList.insert(mMenuList.begin(), current);
            }
        }
        while (!mMenuList.empty()) {
            const Engine::RoutineHandle step =
                StartNested(MenuTransitionSequence(), "MenuTransitionSequence");
            co_await step;
            // MenuTransitionSequence empties the list when it meets a locked menu, so there may be
            // nothing left to erase. The menus below a locked one are skipped that way.
            if (!mMenuList.empty()) {
                mMenuList.erase(mMenuList.begin());
            }
        }
    } else {
        // A tutorial step that walks holds one count of the input lock, which the screens' waits
        // below would otherwise wait on for ever: one count goes first.
        if (TutorialController::IsAnyTutorialActive()) {
            InputLock::Unlock();
        }
        if (menu == MenuType::PVECircuitSelect) {
            co_await StartNested(CircuitSelectRoute(), "CircuitSelectRoute");
        } else if (location != ReturnLocation::NotSet && location != ReturnLocation::MainMenu) {
            co_await StartNested(LocationRoute(location), "LocationRoute");
            // A place's own steps waited for its screen to settle: its walk ends as soon as the
            // targets are done, without the pause the menu routes take.
            co_await StartNested(FinalTargetsSequence(), "FinalTargetsSequence");
            // The targets read these parameters, so they are cleared after the targets and before
            // EndWalk lets another jump begin.
            ClearParameters();
            EndWalk(shade);
            co_return;
        } else {
            // The main menu and menus without a place land here and open nothing by themselves.
            // The targets after this still run, which is how a quests link, whose place is
            // MainMenu, gets to its league.
            Engine::Debug::LogError("TVW: DeepLink MenuType: " + MenuTypes::Name(menu));
        }
    }
    // Every route ends with the targets its parameters ask for, the league among them.
    co_await StartNested(FinalTargetsSequence(), "FinalTargetsSequence");
    ClearParameters();
    co_await Engine::WaitForSeconds{0.2f};
    EndWalk(shade);
}

Engine::Routine DeepLinkManager::CircuitSelectRoute() {
    const UIScreen* top = UIManager::HasInstance() ? UIManager::Instance()->TopScreen() : nullptr;
    // With the play hub already on top the first two steps are skipped and the circuit goes
    // straight over it.
    if (!top || top->m_PrefabShortName != PlayHubController::PREFAB_NAME) {
        // Home first, the play hub over it, then the circuit over the play hub.
        co_await StartNested(SelectHomeSequence(false), "SelectHomeSequence");
        co_await StartNested(StackMenuTransitionSequence(PlayHubController::PREFAB_NAME, nullptr),
                             "StackMenuTransitionSequence");
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // May be null when no league was named.
    info->Set("focusLeague", mLeagueToOpen);
    co_await StartNested(StackMenuTransitionSequence(ModeSelectPVEController::kShortName, info),
                         "StackMenuTransitionSequence");
    // The league routine among the final targets opens the circuit itself.
}

// Undoes what MenuOpenSequence set up: panel, handle, JumpActive and timer. It runs inside the
// walk's own routine; emptying the handle is what lets StartWalk accept the next request. Keep it
// in step with the time-out in Update, which does the same for a stopped walk.
void DeepLinkManager::EndWalk(bool shade) {
    if (shade) {
        ShowDarkPanel(false);
    }
    mMenuTransitionCoroutine = {};
    JumpActive = false;
    Engine::Debug::LogWarning("--------------> MenuOpenSequence End  [" + std::to_string(GetInstanceID()) +
                              "]");
    mCheckTimerActive = false;
    Engine::Journey::Log("deeplink end");
}

// Opens the first menu of the list; MenuOpenSequence removes it afterwards and calls again for the
// next one. A top-layer menu is opened by pressing its button until the bottom menu reports it as
// current.
Engine::Routine DeepLinkManager::MenuTransitionSequence() {
    if (mMenuList.empty()) {
        co_return;
    }
    const MenuType menu = mMenuList.front();
    BottomMenuController* bottom = Bottom();
    while (InputOrMenuBusy(bottom)) {
        co_await Engine::NextFrame{};
    }
    if (!BottomMenuController::IsMenuUnlocked(menu)) {
        // Emptying the list tells the caller to stop, since the menus after this one lie beneath a
        // locked parent.
        mMenuList.clear();
        co_return;
    }
    if (!bottom || !bottom->IsTopLayerMenu(menu)) {
        Engine::Debug::Log("MenuTransitionSequence: Deep Link -- " + MenuTypes::Name(menu));
        if (menu == MenuType::More || menu == MenuType::Chat) {
            co_return;
        }
        // Below the top layer the alliance chat is the one thing opened here. Other menus are
        // logged and passed over, so the walk goes on to its targets instead of getting stuck.
        if (menu == MenuType::Alliance_Chat_InBottomMenu || menu == MenuType::Alliance_Chat_Alliance_InBottomMenu) {
            if (bottom) {
                bottom->ShowChatMenu(false, BottomMenuController::ChatTab::Alliance);
            }
            co_return;
        }
        Engine::Debug::LogError("TVW: MenuType " + MenuTypes::Name(menu) + " needs DeepLink Support!");
        co_return;
    }
    while (true) {
        // Done when the menu is current and has stopped changing. If it is current but still
        // changing, no button is pressed and the loop looks again in the next frame.
        if (bottom->GetCurrentMenu() == menu) {
            if (!bottom->IsMenuChanging()) {
                co_return;
            }
        } else if (menu == MenuType::More) {
            if (TopMenuController::HasInstance()) {
                TopMenuController::Instance()->OnClickSettings();
            }
        } else if (menu == MenuType::Store) {
            {
                InputLock::Scope lock;
                // Input is held for six frames before the store's button is pressed; the lock ends
                // with this block, ahead of the press.
                for (int frame = 0; frame < 6; ++frame) {
                    co_await Engine::NextFrame{};
                }
            }
            bottom->OnClickButton(menu);
        } else if (menu == MenuType::Mailbox) {
            if (MainMenuController::HasInstance()) {
                MainMenuController::Instance()->OnClickMail();
            }
        } else if (menu == MenuType::Main || menu == MenuType::PVPHub) {
            // While multiplayer reports itself as blocked nothing is pressed, and the loop tries
            // again a frame later. The walk's time-out limits how long this can go on.
            if (!OrvCore::KQMultiplayer::HasInstance() || !OrvCore::KQMultiplayer::Instance()->IsBlocked()) {
                bottom->OnClickButton(menu);
            }
        } else {
            Engine::Debug::LogError("TVW: MenuType " + MenuTypes::Name(menu) +
                                    " needs DeepLink Support! -- TopLayer");
            // Leaves the loop because no press would make this menu current, and waiting for it
            // would last until the time-out.
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}

// Opens the mode select with the league in focus and, if a quest and the pre-race screen were both
// asked for, that screen as well. A quests link has its quest cleared beforehand, so it stops at
// the mode select. Input stays locked throughout.
Engine::Routine DeepLinkManager::OpenPvEQuestSequence(LeagueData* league) {
    Engine::Journey::Log("deeplink target OpenPvEQuestSequence " + (league ? league->ID() : std::string("-")));
    InputLock::Scope lock;
    while (ScreensBusy()) {
        co_await Engine::NextFrame{};
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Set("focusLeague", league);
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(ModeSelectPVEController::kShortName, info);
    }
    while (!UIManager::HasInstance() || !UIManager::Instance()->TryGetScreen<ModeSelectPVEController>()) {
        co_await Engine::NextFrame{};
    }
    co_await Engine::WaitForSeconds{1.0f};
    QuestData* quest = nullptr;
    if (!mPVEParamQuest.empty() && mOpenPrepScreen) {
        // Looked up with difficulty 0, whatever difficulty the jump named. A quest that is not
        // found leaves the player on the mode select with a warning in the log.
        quest = QuestDataManagerShared::GetDataWithDifficulty(mPVEParamQuest, 0);
        if (!quest) {
            Engine::Debug::LogWarning("deep link: no quest " + mPVEParamQuest +
                                      "; the pre-race screen stays closed");
        }
    }
    if (quest) {
        ModeSelectPVEController::OpenPreRace(quest);
    }
}

// The way in for links from inside the game, such as a toast's. They take the same path as outside
// links, waiting for the front end included, but the caller chooses the shade. Without a manager
// the link is ignored.
void DeepLinkManager::HandleOnDeepLinkRequested(const std::string& link, bool shade) {
    if (!HasInstance()) {
        return;
    }
    DeepLinkManager* self = Instance();
    self->jumpLog.push_back("link " + link);
    self->IntakeOutsideLink(link, shade);
}

void DeepLinkManager::RunRedirect(const std::shared_ptr<Redirect>& redirect) {
    // The manager is needed just for the note in its log; the redirect itself runs without one.
    // Unlike RedirectSequence this does not wait for the answer and is not bound to a walk, so the
    // walk's time-out does not cover it.
    if (HasInstance()) {
        Instance()->jumpLog.push_back("redirect " + redirect->Target());
    }
    // The callback holds the redirect: a report that waits for a reply finds it alive.
    redirect->Go([redirect](bool success) {
        Engine::Journey::Log(success ? "redirect ok " + redirect->Target()
                                     : "redirect refused " + redirect->Target() + " " + redirect->RefusalReason());
    });
}
