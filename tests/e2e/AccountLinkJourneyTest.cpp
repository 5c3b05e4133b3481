// The social account against one devserver: device 1, a returning player, connects its social
// account from the settings (scripts/journeys/account-link.txt); device 2, signed into the same
// social account, starts as device 1's player (social-login.txt); a third account connecting the
// same id is offered "Load" or "Override" and "Load" reloads it into the linked player
// (account-load.txt), and "Override" moves the id to it (account-override.txt); device 1 then
// disconnects (account-unlink.txt). And links from outside the
// game: one during the first run is dropped, the mail link opens the mail screen, the feud word
// walks to the faction screens and ends (deeplink.txt).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "devserver/SocialAliasRoutes.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;

void SocialDevice(const fs::path& home, bool loggedIn) {
    fs::create_directories(home);
    std::ofstream(home / "device.json") << R"({"social": {"id": "42", "loggedIn": )" << (loggedIn ? "true" : "false")
                                        << "}}";
}

// The player of the last login line.
std::string LastLogin(const std::vector<std::string>& lines) {
    std::string player;
    for (const std::string& line : lines) {
        if (line.starts_with("login ")) {
            player = E2e::Words(line).at(1);
        }
    }
    return player;
}

TEST(AccountLinkJourney, ALinkedSocialAccountBringsTheSameGameToAnotherDevice) {
    E2e::JourneyRun run("quillfen-account-link", 400);
    Testing::TestDevserver server(run.options);
    const std::string player = run.FirstRun(server.Url());
    ASSERT_FALSE(player.empty());

    SocialDevice(run.home, false);
    const E2e::RunResult link = run.Play(server.Url(), E2e::JourneyRun::Script("account-link.txt"));
    ASSERT_EQ(link.status, 0) << link.out;
    const auto linkLines = Testing::SplitLines(link.out);
    EXPECT_EQ(E2e::CountOf(linkLines, "account link fb_42"), 1u) << link.out;
    EXPECT_EQ(Devserver::AliasPlayer(server.Store(), "fb_42"), player);

    // A new phone signed into the same social account.
    const fs::path second = run.scratch.path() / "second";
    SocialDevice(second, true);
    const E2e::RunResult other = run.PlayOn(second.string(), server.Url(), E2e::JourneyRun::Script("social-login.txt"));
    ASSERT_EQ(other.status, 0) << other.out;
    const auto otherLines = Testing::SplitLines(other.out);
    EXPECT_LT(E2e::IndexOf(otherLines, "login " + player + " returning"), otherLines.size()) << other.out;
    EXPECT_EQ(E2e::CountOf(otherLines, "login "), 1u) << "one login";

    // A third account connects the same id: the prompt, then "Load" reloads into the linked player.
    const fs::path third = run.scratch.path() / "third";
    fs::create_directories(third);
    const E2e::RunResult made = run.PlayOn(third.string(), server.Url(), E2e::JourneyRun::Script("first-run.txt"));
    ASSERT_EQ(made.status, 0) << made.out;
    const std::string thirdPlayer = E2e::PlayerOf(Testing::SplitLines(made.out));
    ASSERT_NE(thirdPlayer, player);
    SocialDevice(third, false);
    const E2e::RunResult load = run.PlayOn(third.string(), server.Url(), E2e::JourneyRun::Script("account-load.txt"));
    ASSERT_EQ(load.status, 0) << load.out;
    const auto loadLines = Testing::SplitLines(load.out);
    const std::size_t prompt = E2e::IndexOf(loadLines, "account prompt load-or-override");
    ASSERT_LT(prompt, loadLines.size()) << load.out;
    EXPECT_EQ(E2e::PlayerOf(loadLines), thirdPlayer) << "the run began as the third account";
    EXPECT_LT(E2e::IndexOf(loadLines, "login " + player + " returning", prompt), loadLines.size()) << load.out;
    EXPECT_EQ(LastLogin(loadLines), player);
    EXPECT_EQ(Devserver::AliasPlayer(server.Store(), "fb_42"), player) << "loading moves nothing";
    // The account being left is not written on the way out.
    const std::size_t reload = E2e::IndexOf(loadLines, "reload game", prompt);
    ASSERT_LT(reload, loadLines.size()) << load.out;
    for (std::size_t i = prompt; i < reload; ++i) {
        EXPECT_FALSE(loadLines[i].starts_with("save client_data")) << loadLines[i];
    }

    // Device 1, signed in through the social account, disconnects it.
    SocialDevice(run.home, true);
    const E2e::RunResult unlink = run.Play(server.Url(), E2e::JourneyRun::Script("account-unlink.txt"));
    ASSERT_EQ(unlink.status, 0) << unlink.out;
    EXPECT_EQ(E2e::CountOf(Testing::SplitLines(unlink.out), "account unlink fb_42"), 1u) << unlink.out;
    EXPECT_EQ(Devserver::AliasPlayer(server.Store(), "fb_42"), "");
}

// A second account takes over a social account another game holds: "Override" moves the alias
// to it and the game goes on without a reload.
TEST(AccountLinkJourney, OverridingMovesTheSocialAccountToThisGameWithoutAReload) {
    E2e::JourneyRun run("quillfen-account-override", 400);
    Testing::TestDevserver server(run.options);
    const std::string holder = run.FirstRun(server.Url());
    ASSERT_FALSE(holder.empty());
    SocialDevice(run.home, false);
    const E2e::RunResult link = run.Play(server.Url(), E2e::JourneyRun::Script("account-link.txt"));
    ASSERT_EQ(link.status, 0) << link.out;
    ASSERT_EQ(Devserver::AliasPlayer(server.Store(), "fb_42"), holder);

    const fs::path second = run.scratch.path() / "second";
    fs::create_directories(second);
    const E2e::RunResult made =
        run.PlayOn(second.string(), server.Url(), E2e::JourneyRun::Script("first-run.txt"));
    ASSERT_EQ(made.status, 0) << made.out;
    const std::string taker = E2e::PlayerOf(Testing::SplitLines(made.out));
    ASSERT_NE(taker, holder);
    SocialDevice(second, false);
    const E2e::RunResult moved =
        run.PlayOn(second.string(), server.Url(), E2e::JourneyRun::Script("account-override.txt"));
    ASSERT_EQ(moved.status, 0) << moved.out;
    const auto lines = Testing::SplitLines(moved.out);
    const std::size_t prompt = E2e::IndexOf(lines, "account prompt load-or-override");
    ASSERT_LT(prompt, lines.size()) << moved.out;
    EXPECT_EQ(E2e::CountOf(lines, "account link fb_42"), 1u) << moved.out;
    EXPECT_LT(prompt, E2e::IndexOf(lines, "account link fb_42"));
    EXPECT_EQ(Devserver::AliasPlayer(server.Store(), "fb_42"), taker);
    EXPECT_EQ(E2e::CountOf(lines, "reload game"), 0u) << "the game goes on as this account";
    EXPECT_EQ(LastLogin(lines), taker);
}

TEST(DeepLinkJourney, OutsideLinksOpenTheirScreensAndNeverHoldTheInput) {
    E2e::JourneyRun run("quillfen-deeplink", 300);
    Testing::TestDevserver server(run.options);
    // A link that opened the app during the first run's tutorial is dropped.
    fs::create_directories(run.home);
    std::ofstream(fs::path(run.home) / "links.txt") << "quillfen://dat.Action.inbox\n";
    const E2e::RunResult first = run.Play(server.Url(), E2e::JourneyRun::Script("first-run.txt"));
    ASSERT_EQ(first.status, 0) << first.out;
    const auto firstLines = Testing::SplitLines(first.out);
    EXPECT_EQ(E2e::CountOf(firstLines, "deeplink dropped tutorial"), 1u) << first.out;
    EXPECT_EQ(E2e::CountOf(firstLines, "deeplink start Inbox"), 0u);
    fs::remove(fs::path(run.home) / "links.txt");

    const E2e::RunResult played = run.Play(server.Url(), E2e::JourneyRun::Script("deeplink.txt"));
    ASSERT_EQ(played.status, 0) << played.out;
    const auto lines = Testing::SplitLines(played.out);
    const std::size_t inbox = E2e::IndexOf(lines, "deeplink start Inbox");
    ASSERT_LT(inbox, lines.size()) << played.out;
    EXPECT_LT(E2e::IndexOf(lines, "screen push frontEnd_mail_main", inbox), lines.size());
    EXPECT_LT(E2e::IndexOf(lines, "deeplink end", inbox), lines.size());
    // The settings link, given over the mail screen, goes home before it opens the settings.
    const std::size_t settings = E2e::IndexOf(lines, "deeplink start Setting", inbox);
    ASSERT_LT(settings, lines.size()) << played.out;
    const std::size_t mailGone = E2e::IndexOf(lines, "screen pop frontEnd_mail_main", settings);
    EXPECT_LT(mailGone, E2e::IndexOf(lines, "screen push frontEnd_more_menu", settings));
    EXPECT_LT(E2e::IndexOf(lines, "screen push frontEnd_more_menu", settings), lines.size());
    const std::size_t feud = E2e::IndexOf(lines, "deeplink start FactionFeud");
    ASSERT_LT(feud, lines.size());
    EXPECT_LT(E2e::IndexOf(lines, "deeplink end", feud), lines.size());
    EXPECT_EQ(E2e::CountOf(lines, "deeplink timeout"), 0u);
    EXPECT_EQ(E2e::CountOf(lines, "deeplink dropped unknown"), 1u);
    // The part cache's word walks to the roster hub's menu, which has its route.
    const std::size_t weapons = E2e::IndexOf(lines, "deeplink start RosterWeapons");
    ASSERT_LT(weapons, lines.size()) << played.out;
    EXPECT_LT(E2e::IndexOf(lines, "deeplink walk Roster_Weapons", weapons), lines.size());
    EXPECT_LT(E2e::IndexOf(lines, "screen push frontEnd_roster_hub", weapons), lines.size());
    EXPECT_EQ(played.out.find("TVW"), std::string::npos) << "every menu of the walks has its route";
}

} // namespace
