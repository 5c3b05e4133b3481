// The bottom menu's badges follow the badge counts they listen to, each mapped onto its button's
// badge (the battle mark from the PVP and limited-time counts, the store's mark for any offer),
// the chat entry stays hidden with a tap refused until a chat channel shows it, and the mini chat
// shows the global channel's newest line as the block list allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <memory>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/StackCountManager.h"
#include "gear/boosts/BoostDataManager.h"
#include "home/sidebar/SidebarButton.h"
#include "roster/boosts/BoostsStackCountManager.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/widgets/StackBubbleSpawner.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "factions/feud/FactionFeudDataManager.h"
#include "factions/feud/FactionFeudManager.h"
#include "MenusFixture.h"
#include "tutorial/TutorialController.h"
#include "navigation/BottomMenuController.h"
#include "session/SessionHooks.h"
#include "session/economy/QFResourceData.h"
#include "session/player/QFPlayerData.h"
#include "social/ChatChannel.h"
#include "social/ChatEntryInfo.h"
#include "social/ChatScreen.h"
#include "social/AllianceHelpEntries.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"
#include "factions/FactionPermissionsDataManager.h"
#include "support/TableRows.h"
#include "engine/util/Json.h"

namespace {

using MenusTest::MenusFixture;
using S = StackCountType;

// Adds nothing to the fixture but the suite's name. The tests call BuildFrontEnd themselves,
// because several of them need table rows, a running feud or chat lines in place before the bar
// wakes and reads them.
class BottomMenuBadges : public MenusFixture {};

// The rows share one front end and build on each other, so their order matters. Help set to 1
// stays in force when chat is set to 2, and the Alliance button then shows the sum, 3. The store
// shows -1, a mark without a number, for 3 offers, and 0 once there are none.
TEST_F(BottomMenuBadges, EachCountReachesItsButtonsBadge) {
    BuildFrontEnd();
    ASSERT_TRUE(bottom);
    const struct {
        S type;
        int count;
        MenuType menu;
        int shown;
    } cases[] = {
        {S::Stack_Roster, 2, MenuType::Roster, 2},
        {S::Stack_Loot, 4, MenuType::Gacha, 4},
        {S::Stack_StoreOffer, 3, MenuType::Store, -1},
        {S::Stack_StoreOffer, 0, MenuType::Store, 0},
        {S::Stack_AllianceHelp, 1, MenuType::Alliance, 1},
        {S::Stack_AllianceChat, 2, MenuType::Alliance, 3},
    };
    for (const auto& c : cases) {
        StackCountManager::Instance().Set(c.type, c.count);
        // Compared as an optional, so a button that has no badge at all fails even in the row that
        // expects 0.
        EXPECT_EQ(bottom->ShownStackCount(c.menu), std::optional<int>(c.shown))
            << MenuTypes::Name(c.menu) << " after " << c.count;
    }
}

// The section title strip's missions button carries its own missions badge: the missions count
// while missions are open, nothing while they are locked.
TEST_F(BottomMenuBadges, TheStripsMissionsButtonShowsTheMissionsCountOnlyOnceMissionsAreOpen) {
    const struct {
        bool locked;
        int count;
        int shown;
    } cases[] = {{true, 4, 0}, {false, 5, 5}, {false, 0, 0}};
    for (const auto& c : cases) {
        // A menu is locked when a rank above the player's lists it under Unlocks. The first table
        // names Missions at level 2; the other one does not name it anywhere, which counts as
        // open.
        Reload(PlayerRankRewardsDataManager::Instance(),
               c.locked ? R"([{"Level": "1"}, {"Level": "2", "Unlocks": "Alliance, PVPHub, Missions"}])"
                        : R"([{"Level": "1"}, {"Level": "2", "Unlocks": "Alliance, PVPHub"}])");
        // Built once, after the first table is in, so the bar starts out with missions locked. The
        // later rows change the table under the same running bar.
        if (!bottom) {
            BuildFrontEnd();
        }
        ASSERT_TRUE(bottom && bottom->missionStackSpawner_2 && bottom->titleBarMissionButton);
        // The spawner has to hang under the title strip's button, or the count would be drawn
        // somewhere else while the number checked below was still right.
        EXPECT_TRUE(bottom->missionStackSpawner_2->transform()->IsChildOf(
            bottom->titleBarMissionButton->transform()));
        // Set after the table is reloaded, because it is this change of count that makes the badge
        // look at the lock again. With 4 missions while locked the badge gets 0; with 5 while open
        // it gets 5.
        StackCountManager::Instance().Set(S::Stack_Missions, c.count);
        EXPECT_EQ(bottom->missionStackSpawner_2->startingCount, c.shown)
            << (c.locked ? "locked" : "open") << " with " << c.count;
    }
}

TEST_F(BottomMenuBadges, TheLootBadgeCountsTheFreePullsOfTheRunningGachaEvents) {
    BuildFrontEnd();
    ASSERT_TRUE(bottom);
    ASSERT_TRUE(BottomMenuController::IsMenuUnlocked(MenuType::Gacha));
    // Done before the hook is saved, so the function kept and put back later is the session's own.
    SessionHooks::EnsureInstalled();
    const auto installed = QFResourceData::currentGachaEventPulls;
    // Pulls the event balances pay for, not the raw token balance (none held here).
    QFResourceData::currentGachaEventPulls = [] { return std::vector<std::pair<std::string, int>>{{"E1", 3}, {"E2", 1}}; };
    // The loot count is refreshed on a timer. With nothing left on it, the 0.1 s passed in is
    // enough to make the refresh due in this one call. The two events then give 3 + 1 = 4.
    bottom->timeTillUpdateLootStackCount = 0;
    bottom->UpdateLootStackCount(0.1f);
    EXPECT_EQ(StackCountManager::Instance().Get(S::Stack_Loot), 4);
    // The hook is static, so it has to be put back for later tests. No ASSERT stands between
    // replacing and restoring it, so this line is reached even when the expectation above fails.
    QFResourceData::currentGachaEventPulls = installed;
}

// The button shows -1, the bare mark, when its own count is 0 and the running feud's start has not
// been told. A count of its own takes the place of the mark, and the mark returns when that count
// falls to 0. Showing the mark does not record the start as seen; that takes
// SeenFeudStartNotification.
TEST_F(BottomMenuBadges, AFeudWhoseStartIsUntoldMarksTheFactionButtonOnlyWhileItsOwnCountIsZero) {
    FactionFeudManager& feud = FactionFeudManager::Instance();
    feud.Clear();
    auto running = std::make_shared<FactionFeudData>();
    running->SetID("FF1");
    // In place before the front end is built, so the first expectation tests what the bar works
    // out at wake-up, with no feud event to help it.
    feud.curFactionFeud = running;
    BuildFrontEnd();
    ASSERT_TRUE(bottom);
    StackCountManager& badges = StackCountManager::Instance();
    EXPECT_EQ(bottom->ShownStackCount(MenuType::Alliance), std::optional<int>(-1)) << "marked from the start";
    badges.Set(S::Stack_AllianceChat, 2);
    EXPECT_EQ(bottom->ShownStackCount(MenuType::Alliance), std::optional<int>(2)) << "a count of its own shows";
    bottom->OnFactionFeudUpdate();
    EXPECT_EQ(bottom->ShownStackCount(MenuType::Alliance), std::optional<int>(2)) << "a feud update keeps it";
    badges.Set(S::Stack_AllianceChat, 0);
    EXPECT_EQ(bottom->ShownStackCount(MenuType::Alliance), std::optional<int>(-1));
    EXPECT_FALSE(feud.HasSeenStartNotification("FF1")) << "recorded as not seen yet";

    feud.SeenFeudStartNotification("FF1");
    // Recording the start as seen is followed by a count going up and down again, which makes the
    // button work out its badge anew. With the start told, a count of 0 now gives 0 and not -1.
    badges.Set(S::Stack_AllianceHelp, 1);
    badges.Set(S::Stack_AllianceHelp, 0);
    EXPECT_EQ(bottom->ShownStackCount(MenuType::Alliance), std::optional<int>(0)) << "a told start marks nothing";
    feud.Clear();
}

TEST_F(BottomMenuBadges, TheBattleMarkStandsWhileEitherPVPOrLimitedTimeCountsAndTheChatEntryWaits) {
    BuildFrontEnd();
    ASSERT_TRUE(bottom);
    const struct {
        int limitedTime, pvp;
        bool marked;
    } cases[] = {{0, 0, false}, {0, 2, true}, {1, -1, true}, {0, -1, true}, {-1, 0, false}};
    // The two numbers kept cannot simply be the ones passed in. For a limited-time count of 1 and
    // a PVP count of -1 a plain sum would be 0, yet the mark must stand, and it must also stand
    // for 0 and -1. A PVP count of -1 therefore raises the mark, while a limited-time count of -1
    // does not.
    for (const auto& c : cases) {
        bottom->UpdateBattleStackCount(c.limitedTime, c.pvp);
        EXPECT_EQ(bottom->lastKnownLTEcount + bottom->lastKnownPVPcount > 0, c.marked)
            << c.limitedTime << " " << c.pvp;
    }

    ASSERT_TRUE(bottom->ChatButton);
    EXPECT_FALSE(bottom->ChatButton->activeSelf());
    // Remembered so the refusal can be checked by what did not happen: after the tap and a settle,
    // the same screen must still be on top. The log capture has to exist before the tap to catch
    // its message.
    UIScreen* before = manager->TopScreen();
    Engine::LogCapture log;
    bottom->ShowChatMenu();
    Settle();
    EXPECT_TRUE(log.Contains("chat: no chat channel is open"));
    EXPECT_EQ(manager->TopScreen(), before) << "nothing opens";
    bottom->SetChatEntryShown(true);
    EXPECT_TRUE(bottom->ChatButton->activeSelf());
}

// The formation mark stands only while an owned racer has something to do; a roster without one
// clears a mark left from before.
TEST_F(BottomMenuBadges, TheFormationMarkFollowsWhetherAnyRacerHasSomethingToDo) {
    BuildFrontEnd();
    ASSERT_TRUE(bottom);
    // Stands in for a mark left over from an earlier roster. With no characters left, the update
    // must write 0 over it, not merely skip its work.
    StackCountManager::Instance().Set(S::Stack_Formations, -1);
    player->SaveData.ResourceData.Characters.clear();
    bottom->UpdateCharactersActionable();
    EXPECT_EQ(StackCountManager::Instance().Get(S::Stack_Formations), 0);
    // A button with no badge value and one with a badge of 0 both pass, since neither shows a
    // mark.
    EXPECT_EQ(bottom->ShownStackCount(MenuType::Formation).value_or(0), 0);
}

// The chat asks a player without a name for one first; a name taken opens the chat.
TEST_F(BottomMenuBadges, TheChatAsksANamelessPlayerForANameFirst) {
    BuildFrontEnd();
    ASSERT_TRUE(bottom);
    // Without this the tap is refused for want of an open channel, and the question for a name is
    // not reached.
    bottom->SetChatEntryShown(true);
    Player().MultiplayerPlayerName.clear();
    // Empties the record of screen steps, so the counts below cover the chat's pushes from here on
    // and none from building the front end.
    journey.clear();
    bottom->ShowChatMenu();
    Settle();
    EXPECT_EQ(TutorialController::sNameEntryRequests, 1);
    EXPECT_EQ(std::count(journey.begin(), journey.end(), "screen push frontEnd_chat"), 0) << "no chat without a name";
    ASSERT_TRUE(TutorialController::onSuccess);
    // The name must be in place before the callback runs. The callback goes on to the chat, and a
    // player still without a name would be asked a second time, raising the request count to 2.
    Player().MultiplayerPlayerName = "Alder";
    TutorialController::onSuccess();
    Settle();
    EXPECT_EQ(TutorialController::sNameEntryRequests, 1) << "named: no second entry";
    // Either sign of success is accepted: the chat menu is active, or exactly one push of the chat
    // screen was recorded.
    EXPECT_TRUE(bottom->IsChatMenuActive() ||
                std::count(journey.begin(), journey.end(), "screen push frontEnd_chat") == 1);
}

// The chat window hands its list to the bottom menu: paging older lines in shows the spinner
// until the page is in, and a window opened later takes the place of the first.
TEST_F(BottomMenuBadges, PagingTheChatListShowsTheLoadingSpinnerUntilThePageIsIn) {
    BuildFrontEnd();
    ASSERT_TRUE(bottom);
    bottom->SetChatEntryShown(true);
    Player().MultiplayerPlayerName = "Alder";
    bottom->ShowChatMenu();
    Settle();
    Frames(30);
    auto* screen = manager->GetScreen<ChatStackController>();
    // The checks run from left to right and stop at the first one missing, so no link of the chain
    // is followed before it is known to exist. The lines below follow all of them.
    ASSERT_TRUE(screen && screen->chat && screen->chat->ScrollerController && screen->chat->LoadingSpinner);
    ChatScrollerController* list = screen->chat->ScrollerController.Get();
    Engine::GameObject* spinner = screen->chat->LoadingSpinner.Get();
    // The bar must hold the very list the window uses. That link is what carries SetLoadingMore on
    // the list to the window's spinner.
    EXPECT_EQ(bottom->chatScrollerController.Get(), list);
    EXPECT_FALSE(spinner->activeSelf());
    list->SetLoadingMore(true);
    EXPECT_TRUE(spinner->activeSelf());
    list->SetLoadingMore(false);
    EXPECT_FALSE(spinner->activeSelf());

    auto* other = Engine::GameObject::Create("OtherList", root->transform())->AddComponent<ChatScrollerController>();
    Engine::GameObject* otherSpinner = Engine::GameObject::Create("OtherSpinner", root->transform());
    // The list and its spinner are handed over as a pair. From here the first list reaches neither
    // spinner: not its own, and not the new one by mistake.
    bottom->SetChatScroller(other, otherSpinner);
    EXPECT_FALSE(otherSpinner->activeSelf());
    list->SetLoadingMore(true);
    EXPECT_FALSE(spinner->activeSelf()) << "the first list no longer reaches the spinner";
    EXPECT_FALSE(otherSpinner->activeSelf());
    other->SetLoadingMore(true);
    EXPECT_TRUE(otherSpinner->activeSelf());
}

// The faction help badge on the bar shows once a second how many requests of others are open.
TEST_F(BottomMenuBadges, TheFactionHelpBadgeShowsHowManyRequestsAreOpen) {
    auto* chat = Engine::GameObject::Create("Chat", root->transform())->AddComponent<ChatChannelManager>();
    // Gives a permissions row to the role "Recruit", the one the local player holds in the member
    // entry added below.
    TableRows::Reload(FactionPermissionsDataManager::Instance(),
                      R"([{"RoleID": "Recruit", "FactionRank": 4, "MemberAccept": false}])");
    const auto savedPlayerId = ChatEntryInfo::localPlayerId;
    // Makes the local player "me". The requests below come from "u2", so they count as requests of
    // others. The function is static and is put back at the end.
    ChatEntryInfo::localPlayerId = [] { return std::string("me"); };
    AllianceManager& factions = AllianceManager::Instance();
    factions.PlayerAlliance->Name = "Alpha Racers";
    factions.PlayerAlliance->ID = "faction-1";
    factions.AddAllianceUserData(std::make_shared<AllianceUserData>("Me", "me", "Recruit", 0, 0, 0, 0));
    BuildFrontEnd();
    ASSERT_TRUE(bottom && bottom->helpNotificationCountBadge && bottom->helpNotificationCountBadgeLabel);
    // The badge is refreshed once a second, so 1.2 s is sure to include a refresh. Checking sooner
    // could read a state from before the requests were looked at.
    world.StepSeconds(1.2f);
    EXPECT_FALSE(bottom->helpNotificationCountBadge->activeSelf());
    for (const char* racer : {"B_1", "C_1"}) {
        // The two requests differ only in the racer's ID, so both must be kept and counted even
        // though they come from the same player. Each has progress 0 of 3 and an expiry long after
        // its submission, which leaves it open and gives the label "2".
        const auto help = AllianceHelpChat::From(
            Engine::Json::Parse(std::string(R"({"UserId": "u2", "wrestlerId": ")") + racer +
                                R"(", "timeSubmission": 900, "timeExpire": 4102444800, "progressCurrent": 0,
                                   "progressMax": 3})")
                .as_object());
        ASSERT_TRUE(help);
        chat->AddAllianceHelp(*help);
    }
    world.StepSeconds(1.2f);
    EXPECT_TRUE(bottom->helpNotificationCountBadge->activeSelf());
    EXPECT_EQ(bottom->helpNotificationCountBadgeLabel->text(), "2");
    // The faction manager, the player ID hook and the permissions table all outlive the test, so
    // each is put back to an empty or former state.
    factions.Reset();
    ChatEntryInfo::localPlayerId = savedPlayerId;
    TableRows::Reload(FactionPermissionsDataManager::Instance(), "[]");
}

// Fills in the three values the mini chat needs: the block list goes by the UDID, and the line is
// shown as name, colon and text, such as "Bo: hi".
std::shared_ptr<ChatEntryInfo> Line(const char* udid, const char* name, const char* text) {
    auto entry = std::make_shared<ChatEntryInfo>();
    entry->UDID = udid;
    entry->UserName = name;
    entry->Message = text;
    return entry;
}

TEST_F(BottomMenuBadges, TheMiniChatShowsTheNewestGlobalLineAndFollowsTheBlockList) {
    auto* chat = Engine::GameObject::Create("Chat", root->transform())->AddComponent<ChatChannelManager>();
    ChatChannel* global = chat->GetChannel(ChatChannelType::GLOBAL);
    // Added before the front end is built, with no message event, so the bar has to pick it up
    // from the channel's entries when it starts.
    global->chatEntries.push_back(Line("u0", "Al", "earlier"));
    BuildFrontEnd();
    ASSERT_TRUE(bottom && bottom->MiniChatText);
    const auto shown = [&] { return bottom->MiniChatText->text(); };
    EXPECT_EQ(shown(), "Al: earlier") << "the channel's last line at start";

    // The second argument tells where the line belongs: 1 for a new line at the end, which the
    // mini chat shows, and -1 for older history, which it leaves alone.
    global->OnMessageAdd.Invoke(Line("u1", "Bo", "hi"), 1);
    EXPECT_EQ(shown(), "Bo: hi");
    global->OnMessageAdd.Invoke(Line("u2", "Cy", "old news"), -1);
    EXPECT_EQ(shown(), "Bo: hi") << "older history paged in is not the newest line";

    Player().BlockUser("u1", "Bo");
    EXPECT_EQ(shown(), "Bo: Message from a blocked player") << "the shown line is masked at once";
    global->OnMessageAdd.Invoke(Line("u1", "Bo", "again"), 1);
    EXPECT_EQ(shown(), "Bo: Message from a blocked player") << "a blocked sender's new line is not shown";
    // The line that comes back is "hi", not "again". The message sent while the block stood did
    // not replace the line held by the mini chat, so lifting the block reveals the one from
    // before.
    Player().UnblockUser("u1");
    EXPECT_EQ(shown(), "Bo: hi");

    global->OnMessagesClear.Invoke();
    EXPECT_EQ(shown(), "");
}

} // namespace

// The front end holds the marks of boosts already seen from the start: a boost in force for an
// owned racer badges the sidebar's boosted button before the racer selection was ever opened.
TEST_F(BottomMenuBadges, ABoostNotSeenYetBadgesTheBoostedButtonFromTheStart) {
    // Three entries have to agree for the boost to count: the boost names group A, the owned racer
    // carries group A, and the racer's ID matches the row in the character table. That table is
    // loaded first, because the racer's Form is looked up in it.
    Reload(CharacterDataManager::Instance(), R"([{"ID": "A_1", "e8": "A"}])");
    Reload(BoostDataManager::Instance(), R"([{"ID": "Ace", "Type": "Automatic", "WrestlerGroupID": "A"}])");
    auto racer = CharacterItem::Create();
    racer->ID = "A_1";
    racer->SSGroupID = "A";
    racer->Form = CharacterDataManager::Instance().GetData("A_1", true);
    player->SaveData.ResourceData.Characters.push_back(racer);
    BuildFrontEnd();
    // Nothing here opened the racer selection, so building the front end must have made this
    // manager. The sidebar button relies on it.
    ASSERT_TRUE(BoostsStackCountManager::HasInstance());

    // A boosted button of the sidebar, badged or not once its badge has had a frame to appear.
    auto badged = [&](const char* name) {
        // Each call makes a new button, so the second answer cannot be a leftover of the first
        // button's badge. The spawner is attached by hand before UpdateStack, which works through
        // it.
        auto* button = Engine::GameObject::Create(name, root->transform())->AddComponent<SidebarBoostedButton>();
        button->stackSpawner.Reset(ScreenLayout::Box("Spawner", button->transform(), {0, 0}, {40, 40})
                                       ->AddComponent<StackBubbleSpawner>());
        button->UpdateStack();
        Frames(2);
        return button->stackSpawner->IsShown();
    };
    EXPECT_TRUE(badged("Boosted"));
    // Seen once listed: no badge.
    BoostsStackCountManager::Instance()->Log();
    EXPECT_FALSE(badged("BoostedAgain"));
    // The racer's Form came from the character table, so the racer is dropped from the save before
    // the tables are unloaded.
    player->SaveData.ResourceData.Characters.clear();
    BoostDataManager::Instance().Unload();
    CharacterDataManager::Instance().Unload();
}
