// The deep-link walker: takes the player to a named place of the front end. A JumpTo... call only
// prepares the parameters and the pending jump location; StartDeepLinkJump starts the walk.
//
// Every walk first closes the popups on top and the chat window. The campaign locations walk the
// bottom menu home and open the league's mode select, and its pre-race screen when asked. Every
// other place is opened from the home: the walk steps back one screen at a time ("deeplink back
// <screen>") and opens the place's screen. Every route then runs the final targets its parameters
// ask for ("deeplink target <routine> <argument>"). The app's store page opens with no walk; the
// way back from a map steps the bottom menu back a layer at a time. A location no walk knows is
// recorded and its jump lasts one frame. Every walk is bounded by the time-out, before the
// first-run tutorial ends too; a time-out stops the walk with the routines it waits on and
// releases every input lock, so that the player is never left with a frozen screen.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SceneFlowManager.h"
#include "core/Singleton.h"
#include "navigation/DeepLinkHooks.h"
#include "engine/objects/Event.h"
#include "engine/objects/Routine.h"

namespace Engine {
class Uri;
}
class AllianceData;
class LeagueData;
class QuestData;
class Redirect;
class CharacterItem;
enum class MenuType : int;

class DeepLinkManager : public OrvCore::Singleton<DeepLinkManager>, public DeepLinkHooks::Links {
public:
    static constexpr float DEEPLINK_TIMEOUT_TIME = 15.0f;

    // JumpActive, true while a jump is in progress, is declared with the jumps the features see
    // (DeepLinkHooks::Links).
    // The jumps prepared and started, in order, for the developer tools and tests.
    std::vector<std::string> jumpLog;

    // ---- the parameters a walk reads (ClearParameters resets them) ------------------------------
    std::string mPVEParamQuest;
    bool mOpenPrepScreen = false;
    LeagueData* mLeagueToOpen = nullptr;
    // Menus still to open, the first first.
    std::vector<MenuType> mMenuList;
    // The time-out clock of the running walk.
    bool mCheckTimerActive = false;
    float mCheckTimer = 0;

    // ---- links from outside the game --------------------------------------------------------
    // CachedTargetURI, a link that arrived outside the front end, is declared with the jumps the
    // features see (DeepLinkHooks::Links).
    // The link waiting to be read on the next frame (host in lower case, and path); a link that
    // arrives before it was read replaces it.
    std::optional<std::string> hostToLoad;
    std::string mLocalPath;
    bool mShowShade = true;
    // The further parameters a link's target word sets.
    std::string mGachaParam, mPVEParamBook, mPackageID, mOfferParam, mRBEEvent, mRosterCharacterID;
    std::string mPVPLeaderboardRewardID;
    int mPVPFameRewardID = -1;
    int mFCTier = -1;
    int mFCQuestIndex = -1;
    bool mOfferIsGrabbag = false;
    bool mAutoClickBuyButton = false;
    std::shared_ptr<AllianceData> mFactionData;
    // The menu a backward walk returns to (a MenuType value).
    int mTargetMenu = 0;
    // The feud screen after the faction home; there, the brawl tile's battle button.
    bool mIsFactionFeud = false;
    bool mOpenFactionFeudPrepScreen = false;
    // The racer opened over the campaign or over the PVP hub.
    std::shared_ptr<CharacterItem> mCharacterItem;
    bool mOpenRosterFromPVE = false;
    bool mOpenRosterFromPVP = false;
    // The chat the walk ends in (a MenuType value; 0 none).
    int mTargetChatMenu = 0;
    // The store tab a walk to the store opens (StoreMain's None 0, Offers 1, Gold 2, Cash 3).
    int mStoreTab = 0;
    // The location whose jump started the running walk; NotSet for a walk to a menu alone.
    OrvCore::SceneFlowManager::ReturnLocation mWalkLocation = OrvCore::SceneFlowManager::ReturnLocation::NotSet;

    // The platform's deep-link event: a link with the screen dimmed during its jump.
    void _HandleOnDeepLinkRequested(const Engine::Uri& uri);
    // Keeps an outside link for the next frame in the front end, elsewhere until the next
    // front-end load.
    void IntakeOutsideLink(const std::string& link, bool shade);
    // Reads a kept link: true once it is done with (started, or dropped with its log); false to
    // try again next frame (nothing to read it with yet).
    bool LoadHost(const std::string& host, const std::string& path);
    // A read link in a front end that is ready for it: its place, or else the one left pending.
    void StartHost(const std::string& host, const std::string& path);
    // The location a target word leads to with its parameters set; NotSet for an unknown word
    // or a row that needs what the path does not give. "advert" shows its video here.
    OrvCore::SceneFlowManager::ReturnLocation ApplyTargetWord(const std::string& word, const std::string& path);
    // The league ("league=", or a bare league id) and quest ("quest=") of a "quests" or
    // "fightcard" path, each "%20" a blank.
    static void LeagueAndQuestFromPath(const std::string& path, std::string& league, std::string& quest,
                                       std::string& difficulty);
    static const char* LocationName(OrvCore::SceneFlowManager::ReturnLocation location);

    void JumpToFightCardReward(LeagueData* league, int tier, int matchIndex) override;
    void JumpToFactionDetails(std::shared_ptr<AllianceData> faction) override;
    // Location AllianceHelp: the faction menu, where the faction's chat and help requests are.
    void JumpToAllianceChat();
    void BackToAboveMenuFromMap(int menu, LeagueData* league);
    void JumpToStoreProduct(const std::string& packageId);
    void JumpToSpecialOfferProduct(const std::string& offerId) override;
    void JumpToGacha(const std::string& gachaEventId) override;
    void JumpToRosterCharacter(const std::string& characterId);
    void JumpToRosterCharacterViaPVE(std::shared_ptr<CharacterItem> racer) override;
    void JumpToRosterCharacterViaPVP(std::shared_ptr<CharacterItem> racer) override;
    void JumpToMissions() override;
    // Opens that chat (a MenuType value) at once, without a walk.
    void StartOpenTargetChat(int chatMenu);
    // Starts the back sequence to the menu unless a walk runs.
    void StartMenuTransitionBackwardFromMap(int menu);

    void Start() override;
    void OnDestroy() override;

    void JumpToPvPTournament(const std::optional<std::string>& _tournament_id,
                             const std::string& _leaderboard_reward, int _fame_reward) override;
    // Location MainMenu; the league of that id (none without a row), the quest id and whether its
    // pre-race screen opens. The difficulty and the quest are not kept.
    void JumpToPvELeague(const std::string& leagueId, const std::string& questId, int difficulty,
                         bool openPrepScreen, const QuestData* quest) override;
    void SetLeagueToOpen(const std::string& league);
    void ClearParameters();
    // Starts the jump to the pending location, then clears the location.
    void StartDeepLinkJump(bool shade) override;
    // Starts the open sequence for the menu unless a walk runs.
    void StartMenuTransition(MenuType menu, bool shade) override;
    // Stops the running walk and the routines it started.
    void ClearTransition();
    bool IsWalkRunning() const { return mMenuTransitionCoroutine.IsRunning(); }

    // A link the game built (toasts, side links, adverts, tiles) takes the road of an outside
    // link: kept, read on the next frame and walked. Nothing happens without a manager.
    static void HandleOnDeepLinkRequested(const std::string& link, bool shade);
    // The menu a jump location opens, its parameters set on the way; none for a location that
    // opens no menu.
    std::optional<MenuType> PrepareJump(OrvCore::SceneFlowManager::ReturnLocation location);
    // The location whose walk reaches the menu; NotSet for a menu no walk reaches.
    static OrvCore::SceneFlowManager::ReturnLocation LocationOfMenu(MenuType menu);
    // Goes where the redirect leads and logs the outcome ("redirect ok|refused <target> ...").
    static void RunRedirect(const std::shared_ptr<Redirect>& redirect);

    void Update() override;

private:
    // The route of a location's walk: home first for the places opened from it, the place's
    // screen, then the final targets its parameters ask for.
    Engine::Routine LocationRoute(OrvCore::SceneFlowManager::ReturnLocation location);
    // The campaign's circuit screen: over the play hub when it is on top, else from the home
    // with the play hub under it.
    Engine::Routine CircuitSelectRoute();
    Engine::Routine OpenScreenSequence(const char* screen, int menuType);
    Engine::Routine RedirectSequence(std::shared_ptr<Redirect> redirect);
    // The offer whose package the link names, through the home's store routines: the store on
    // its Offers tab and the offer's confirmation. A package no offer names opens nothing.
    Engine::Routine StoreProductSequence(std::string packageId);
    // The places opened over the top screen, pushed only when it is not theirs already.
    Engine::Routine OverTopSequence(OrvCore::SceneFlowManager::ReturnLocation location);
    // A location the walk has no case for: a warning, and over on the next frame.
    Engine::Routine MissingTargetSequence(OrvCore::SceneFlowManager::ReturnLocation location);
    // Steps back one screen at a time ("deeplink back <screen>") until the home is on top.
    Engine::Routine PopToHomeSequence();
    // The back sequence: steps the bottom menu back a layer at a time until its menu is the
    // given one; passing the play hub's menu, the open sequence for the menu runs with the league
    // set aside.
    Engine::Routine MenuBackSequence(int menu);
    // The chat window closes first, and the walk waits until it has gone.
    static Engine::Routine HideChatWindowAndWaitToFinish();
    // The screen of a place that opens from the home, by its own screen's way in.
    Engine::Routine PlaceSequence(OrvCore::SceneFlowManager::ReturnLocation location);
    // The PVP hub with the jump's sub-screen; waits for that screen when one is named.
    Engine::Routine DoPVPNavigate(MenuType menu, std::string screen);
    // The play hub, on its events tab when asked.
    Engine::Routine SelectPVEBaseSequence(bool eventsTab);
    // Pushes a screen and waits until it is on top.
    static Engine::Routine StackMenuTransitionSequence(std::string screen, std::shared_ptr<void> info);
    // The final targets the place's parameters ask for, in their fixed order.
    Engine::Routine FinalTargetsSequence();
    Engine::Routine OpenGachaTileSequence(std::string gachaEventId);
    Engine::Routine OpenRBEEventTileSequence(std::string eventId);
    Engine::Routine OpenPvEBook();
    // The package's confirmation in the open store (its conversion tile tapped); nothing without
    // a store on screen.
    Engine::Routine OpenPurchasePromptSequence();
    // The rewards popup of the Fight Club screen at that tier and match, once both are there.
    Engine::Routine OpenFightCardRewardSequence(int tier, int questIndex);
    // The offer (or grab bag) of mOfferParam through the home's store panels; a "buy" link presses
    // its buy button. An offer id with no row opens nothing.
    Engine::Routine OpenProductOfferSequence();
    Engine::Routine OpenPVPRewardSequence(std::string rewardId, int famePoints);
    Engine::Routine OpenTargetChat();
    Engine::Routine OpenFactionFeudSequence();
    // The owned character of mRosterCharacterID from the roster hub's list: its tile when the
    // list shows it, else the character itself; nothing for a character the player lacks.
    Engine::Routine OpenRosterCharacterHub();
    Engine::Routine OpenRosterCharacterFromPVE();
    Engine::Routine OpenRosterCharacterFromPVP();
    // Waits until the top screen has that name, or until the screens, the server and the input
    // have been quiet for a second without it (a refusal showed its notice instead).
    static Engine::Routine WaitForScreenOrQuiet(std::string screen);
    // Closes the framed popups on top, one after the other, each waited out.
    static Engine::Routine ClosePopupsSequence();
    // The store row of the package (by id, else by store product) is a conversion.
    static bool PackageIsConversion(const std::string& packageId);
    // Goes home. A target's walk first closes the popups on top and presses nothing when the home
    // is on top already.
    Engine::Routine SelectHomeSequence(bool targetWalk);
    // The card of the league: its pre-join hub, or its play hub once joined; the rewards browser
    // after it when a reward tier was asked for. An ended card opens nothing.
    // The card's screen; with a tier not negative, its lineup's rewards at that tier and match.
    Engine::Routine FightCardSequence(LeagueData* league, int tier);
    // The details of the faction; one's own faction's home first.
    Engine::Routine FactionSequence(std::shared_ptr<AllianceData> faction, bool mine);
    // The places whose screens open from the home: the mail, the settings, a fight card's reward,
    // factions.
    static bool OpensFromHome(OrvCore::SceneFlowManager::ReturnLocation location);
    // Waits until the top screen is the one of that name.
    static Engine::Routine WaitForTopScreen(std::string screen);
    void OnSceneLoaded();
    Engine::SubscriptionToken platformToken_ = 0;
    Engine::SubscriptionToken sceneToken_ = 0;
    bool subscribed_ = false;
    Engine::Routine MenuOpenSequence(MenuType menu, bool shade);
    Engine::Routine MenuTransitionSequence();
    Engine::Routine OpenPvEQuestSequence(LeagueData* league);

public:
    // Waits until the screens are still; the campaign's map that held quest nodes is gone, so a
    // quest is only logged. Nothing runs it.
    Engine::Routine OpenQuestNodeSequence(const QuestData* quest);

private:
    // Runs a nested step of the walk as a routine of its own, kept so a time-out stops it too.
    Engine::RoutineHandle StartNested(Engine::Routine routine, std::string name);
    void EndWalk(bool shade);
    // The open sequence for the menu unless a walk runs, noted as "walk [shaded] <label>".
    void StartWalk(MenuType menu, bool shade, const std::string& label);

    Engine::RoutineHandle mMenuTransitionCoroutine;
    std::vector<Engine::RoutineHandle> nested_;
};
