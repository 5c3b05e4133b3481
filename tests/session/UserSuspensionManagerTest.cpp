// The ban record of the player data and the app-ban popup that stops the game.
#include <gtest/gtest.h>

#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/RJUtils.h"
#include "engine/platform/Application.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "session/PlayerInfoScript.h"
#include "session/UserSuspensionManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/UiPartsTesting.h"

namespace {

using BanType = BanType;
using BanStatus = BanStatus;

// Holds the two components that work together here: one keeps the player data with the ban record,
// the other reads that record and shows the popups.
class Bans : public ::testing::Test {
protected:
    void SetUp() override {
        holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
        bans = Engine::GameObject::Create("bans")->AddComponent<UserSuspensionManager>();
        // The quit request belongs to the application and not to a test, so it is cleared before
        // and after each one; a pressed quit button would otherwise be seen by the next test.
        Engine::Application::ResetQuit();
    }
    void TearDown() override { Engine::Application::ResetQuit(); }
    QFPlayerData& Player() { return *holder->SaveData.PlayerData; }
    // The server's player data read in, as the save fetch does.
    void Load(bool banned, int type, std::int64_t length) {
        // In these tests type 0 is the whole app, 1 tournaments, 2 chat and 3 both. The length is
        // the end of the ban in milliseconds since the epoch, with 0 for a permanent one.
        Player().LoadBanStatus(banned, type, length, "Use of third-party tools");
        Player().PlayerDataLoaded = true;
    }
    // The list belongs to a shared instance, so a test compares with the count it took beforehand
    // and does not assume an empty list.
    std::size_t Messages() { return OrvCore::QFAssetBundleDownloader::Instance()->Messages().size(); }

    Engine::Testing::World world;
    PlayerInfoScript* holder = nullptr;
    UserSuspensionManager* bans = nullptr;
};

} // namespace

// The end second itself still counts as banned, and one second later the ban is over. The banned
// flag comes first: without it the end date has no effect.
TEST_F(Bans, InForceUpToTheEndSecond) {
    const Engine::DateTime end = OrvCore::RJUtils::ServerTimestamp(1900000000000);
    QFPlayerData player;
    player.UserBanned = true;
    player.UserBannedUntil = end;
    EXPECT_TRUE(UserSuspensionManager::IsBanInForce(player, end));
    EXPECT_TRUE(UserSuspensionManager::IsBanInForce(player, end.AddSeconds(-1)));
    EXPECT_FALSE(UserSuspensionManager::IsBanInForce(player, end.AddSeconds(1)));
    player.UserBanned = false;
    EXPECT_FALSE(UserSuspensionManager::IsBanInForce(player, end));
}

// Only PermaBan picks the ban titles; any other status tried here, even NotBanned, gives the
// suspension wording. A type of NotBanned falls back to the title for the whole app.
TEST_F(Bans, TitlesByKindAndStatus) {
    const struct {
        BanStatus status;
        BanType type;
        const char* key;
    } cases[] = {
        {BanStatus::PermaBan, BanType::EntireApp, "!!BAN_TOOL_CONTACT_TITLE_BAN"},
        {BanStatus::Suspension, BanType::EntireApp, "!!BAN_TOOL_CONTACT_TITLE_SUSPEND"},
        {BanStatus::PermaBan, BanType::TournamentOnly, "!!BAN_TOOL_CONTACT_TITLE_TOURNEY_BAN"},
        {BanStatus::Suspension, BanType::ChatOnly, "!!BAN_TOOL_CONTACT_TITLE_CHAT_SUSPEND"},
        {BanStatus::PermaBan, BanType::TournamentAndChat, "!!BAN_TOOL_CONTACT_TITLE_CHAT_TOURNEY_BAN"},
        {BanStatus::NotBanned, BanType::TournamentAndChat, "!!BAN_TOOL_CONTACT_TITLE_CHAT_TOURNEY_SUSPEND"},
        {BanStatus::PermaBan, BanType::NotBanned, "!!BAN_TOOL_CONTACT_TITLE_BAN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UserSuspensionManager::ComputeBanTitle(c.status, c.type), c.key);
    }
    EXPECT_EQ(UserSuspensionManager::ComputeBanTypeVerbose(BanType::NotBanned), "Not Banned");
}

TEST_F(Bans, AppBanStopsAtOnePopupWhoseButtonQuits) {
    // Nothing shows before the player data has loaded, whatever the record says.
    Player().LoadBanStatus(true, 0, 0, "reason");
    // True means that the game may go on. The record already holds a permanent app ban, but it
    // does not count until the data is marked as loaded.
    EXPECT_TRUE(bans->BlockOnlyIfPermaBanned());
    const std::size_t before = Messages();

    Player().PlayerDataLoaded = true;
    world.Step(); // the per-frame watch shows the popup
    // The flag falls once the popup is out, and it is what keeps later frames and calls from
    // showing another.
    EXPECT_FALSE(bans->mBanDialogNotShown);
    ASSERT_EQ(Messages(), before + 1);
    const auto& popup = OrvCore::QFAssetBundleDownloader::Instance()->Messages().back();
    EXPECT_EQ(popup.title, "!!BAN_TOOL_CONTACT_TITLE_BAN");
    // The connect screen asks again before its hand-over: still blocked, no second popup.
    EXPECT_FALSE(bans->BlockOnlyIfPermaBanned());
    // Further frames run the watch again, and the count must stay where it was.
    world.Step(3);
    EXPECT_EQ(Messages(), before + 1);

    // The popup has only asked so far; it is the button's callback that requests the quit.
    popup.callback();
    EXPECT_TRUE(Engine::Application::quitRequested());
}

TEST_F(Bans, OnlyAnAppBanInForceBlocksTheGame) {
    // One minute before now, and the future end is 60 minutes after that, so 59 minutes ahead.
    // Both lie far enough from now that the running time of the test does not matter.
    const std::int64_t past =
        OrvCore::RJUtils::UTCToEpochTimeMillis(OrvCore::RJUtils::ServerTimeUtc()) - 60000;
    const std::int64_t future = past + 3600000;
    const struct {
        const char* name;
        bool banned;
        int type;
        std::int64_t length;
        bool goesOn;
    } cases[] = {
        {"no ban", false, 0, 0, true},
        {"a suspension from the app, in force", true, 0, future, false},
        {"a suspension from the app, over", true, 0, past, true},
        {"a chat ban", true, 2, 0, true},
        {"a tournament ban", true, 1, future, true},
    };
    for (const auto& c : cases) {
        // Set back for each case, since an earlier one may have shown its popup and cleared the
        // flag.
        bans->mBanDialogNotShown = true;
        Load(c.banned, c.type, c.length);
        // Chat and tournament bans let the game go on even when they are permanent or still
        // running; they are enforced where those features are entered.
        EXPECT_EQ(bans->BlockOnlyIfPermaBanned(), c.goesOn) << c.name;
    }
}

// A tap lifted on the popup's text, as the event system hands it to the text's listeners.
static void TapText(OrvCore::SimplePopupController* popups) {
    auto data = std::make_shared<Engine::PointerEventData>(nullptr);
    Engine::ExecuteEvents::Execute(popups->Body->gameObject(), *data, &Engine::IPointerUpHandler::OnPointerUp);
}

// Mind the opposite return values: the chat check returns true when access is refused, the
// tournament check returns true when it is allowed. The two PlayerBanned questions look only at
// the kind of ban, so they stay true after the end has passed, and an app ban answers neither of
// them.
TEST_F(Bans, ChatAndTournamentBansRefuseOnlyWhileInForceAndTheirButtonTakesTheLinkOff) {
    // The help page's address comes from the texts, as it does in the game.
    const UiParts::Languages texts({{"!!BAN_TOOL_CONTACT_FAQ_URL", "https://help.example/faq"}});
    OrvCore::SimplePopupController* popups = PopupLayouts::BuildSimplePopup();
    const std::int64_t now = OrvCore::RJUtils::UTCToEpochTimeMillis(OrvCore::RJUtils::ServerTimeUtc());
    const std::int64_t past = now - 60000;
    const std::int64_t future = now + 3600000;
    const struct {
        const char* name;
        int type;
        std::int64_t length;
        bool chatRefused;
        bool tournamentsAllowed;
        bool bannedFromChat;       // the record alone, whatever its end
        bool bannedFromTournaments;
    } cases[] = {
        {"chat, in force", 2, future, true, true, true, false},
        {"chat, over", 2, past, false, true, true, false},
        {"tournaments, in force", 1, future, false, false, false, true},
        {"both, in force", 3, future, true, false, true, true},
        {"both, over", 3, past, false, true, true, true},
        {"the app, in force", 0, future, false, true, false, false},
    };
    for (const auto& c : cases) {
        Load(true, c.type, c.length);
        EXPECT_EQ(UserSuspensionManager::PlayerBannedFromChat(), c.bannedFromChat) << c.name;
        EXPECT_EQ(UserSuspensionManager::PlayerBannedFromTournaments(), c.bannedFromTournaments) << c.name;
        EXPECT_EQ(bans->BlockChatAccessIfRequested(), c.chatRefused) << c.name;
        EXPECT_EQ(bans->BlockTournamentAccessIfRequested(), c.tournamentsAllowed) << c.name;
    }

    // A chat ban in force: the popup's text opens the help page until its button is pressed.
    Load(true, 2, future);
    ASSERT_TRUE(bans->BlockChatAccessIfRequested());
    // The popup controller takes up the queued message in this frame; before it there is no
    // current popup to look at.
    world.Step();
    ASSERT_TRUE(popups->currentPopupData());
    EXPECT_EQ(popups->currentPopupData()->Title, "!!BAN_TOOL_CONTACT_TITLE_CHAT_SUSPEND");
    auto& opened = Engine::Application::openedURLs();
    // The list of opened addresses is shared by the whole application, so it is emptied before the
    // tap is counted.
    opened.clear();
    TapText(popups);
    EXPECT_EQ(opened, std::vector<std::string>{"https://help.example/faq"});
    popups->OnClickYes();
    world.Step();
    // The same text object is tapped again after the popup was closed. Other popups reuse it, so
    // the link must not stay behind.
    TapText(popups);
    EXPECT_EQ(opened.size(), 1u) << "the link went with the ban popup";
}

// Both checks let the player through, each in its own sense: false from the chat check, true from
// the tournament check. PlayerBannedFromChat already answers true, because it reads the record
// without asking whether the data has loaded.
TEST_F(Bans, BeforeThePlayerDataHasLoadedNoBlockShowsAnything) {
    OrvCore::SimplePopupController* popups = PopupLayouts::BuildSimplePopup();
    Player().LoadBanStatus(true, 3, 0, "reason"); // a permanent ban of both, not yet loaded
    EXPECT_FALSE(bans->BlockChatAccessIfRequested());
    EXPECT_TRUE(bans->BlockTournamentAccessIfRequested());
    EXPECT_TRUE(UserSuspensionManager::PlayerBannedFromChat());
    world.Step();
    EXPECT_FALSE(popups->currentPopupData());
}

// The body text is the ban's or the suspension's, with the kind's text, the end as a short date
// and time, and the reason set apart from what follows; each marker is replaced wherever it stands.
TEST_F(Bans, BodiesNameTheKindTheEndAndTheReason) {
    // The ban body names its kind twice to show that every occurrence of a marker is replaced. The
    // reason marker stands directly before "End", which makes the added blank line visible.
    const UiParts::Languages texts({
        {"!!BAN_TOOL_CONTACT_BODY_BAN",
         "Banned from {{ban_type}} ({{ban_type}}) until {{ban_length}}. {{ban_reason}}End"},
        {"!!BAN_TOOL_CONTACT_BODY_SUSPEND", "Suspended: {{ban_type}}, {{ban_length}}, {{ban_reason}}"},
        {"!!BAN_TOOL_STATUS_APP", "the game"},
        {"!!BAN_TOOL_STATUS_CHAT", "chat"},
        {"!!BAN_TOOL_STATUS_PVP_CHAT", "tournaments and chat"},
    });
    // 1900000000 s after the epoch is 17 March 2030, 17:46:40 UTC.
    const Engine::DateTime end = OrvCore::RJUtils::ServerTimestamp(1900000000000);
    const struct {
        BanStatus status;
        BanType type;
        const char* reason;
        const char* body;
    } cases[] = {
        {BanStatus::PermaBan, BanType::EntireApp, "Cheating",
         "Banned from the game (the game) until 03/17/2030 17:46. Cheating\n\nEnd"},
        {BanStatus::Suspension, BanType::ChatOnly, "Abuse", "Suspended: chat, 03/17/2030 17:46, Abuse\n\n"},
        {BanStatus::NotBanned, BanType::TournamentAndChat, "",
         "Suspended: tournaments and chat, 03/17/2030 17:46, \n\n"},
        {BanStatus::PermaBan, BanType::NotBanned, "x",
         "Banned from Not Banned (Not Banned) until 03/17/2030 17:46. x\n\nEnd"},
    };
    // The minutes are cut, not rounded, so 17:46:40 reads 17:46. The two line breaks follow the
    // reason even when it is empty, and a kind without a text of its own is written as "Not
    // Banned".
    for (const auto& c : cases) {
        EXPECT_EQ(UserSuspensionManager::ComputeBanBody(c.status, c.type, end, c.reason), c.body) << c.body;
    }

    // The popup's body is the stored record's.
    Player().UserBanned = true;
    // The two field names are crossed over against the enums: UserBanType takes the BanStatus
    // value and UserBanStatus takes the BanType one. Go by the enum types when setting them.
    Player().UserBanType = BanStatus::Suspension;
    Player().UserBanStatus = BanType::ChatOnly;
    Player().UserBannedUntil = end;
    Player().UserBanReason = "Abuse";
    Player().PlayerDataLoaded = true;
    // Called without arguments, the manager fills in kind, end and reason from the stored record
    // and gets the same text as the second case above.
    EXPECT_EQ(bans->BanBody(), "Suspended: chat, 03/17/2030 17:46, Abuse\n\n");
    EXPECT_EQ(bans->BanTitle(), "!!BAN_TOOL_CONTACT_TITLE_CHAT_SUSPEND");
}
