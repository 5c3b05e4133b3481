// A returning player's mail against the devserver (scripts/journeys/mail.txt, then
// mail-again.txt): the seeded gift mail shows unread and claimable, its claim raises the balance
// by the attachment once, a restart shows it read and claimed with no Claim, and a second device of
// the same account sees it so too. And the reminders of a paused game reach the device's file
// (scripts/journeys/notifications.txt, notifications-resume.txt), to be withdrawn on resume.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/MailRoutes.h"
#include "devserver/Store.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

// Reads the balance from the server's own store and not from the game's output, so a reward that
// the game only displays does not count.
long long Soft(Testing::TestDevserver& server, const E2e::JourneyRun& run, const std::string& player) {
    const auto holdings = Devserver::LoadHoldings(server.Store(), run.options, player);
    return holdings.at("currency").at("SoftCurrency").to_number<long long>();
}

// Picks the first mail by its subject alone and returns an empty id when there is none, which the
// caller asserts on. The reward tests below deliver mails under the same subject, so this suits
// only a player who has been sent no such mail.
std::string GiftId(Testing::TestDevserver& server, const E2e::JourneyRun& run, const std::string& player) {
    for (const auto& mail : Devserver::MailsOf(server.Store(), run.options, player)) {
        if (mail.at("subject") == "!!MAIL_GIFT_SUBJECT") {
            return std::string(mail.at("mail_id").as_string());
        }
    }
    return "";
}

// Three runs share one server: the claim, a restart on the same home, and a start from a copied
// home. After each run the balance is compared with the same starting value, so a second grant
// anywhere would show as 500 more instead of 250.
TEST(MailJourney, TheGiftIsClaimedOnceAndShowsClaimedAfterARestartAndOnAnotherDevice) {
    E2e::JourneyRun run("quillfen-mail", 300);
    Testing::TestDevserver server(run.options);
    const std::string player = run.FirstRun(server.Url());
    ASSERT_FALSE(player.empty());
    const std::string gift = GiftId(server, run, player);
    ASSERT_FALSE(gift.empty());
    // The second device holds the same account.
    const std::filesystem::path second = run.scratch.path() / "second";
    // The copy has to come after the first run, which creates the account, and before the claim.
    // The second device's files then know nothing of the claim, and what it shows later can only
    // come from the server.
    std::filesystem::copy(run.home, second, std::filesystem::copy_options::recursive);
    // Read after the first run, so that whatever that run earned is already part of the base.
    const long long before = Soft(server, run, player);

    const E2e::RunResult claim = run.Play(server.Url(), E2e::JourneyRun::Script("mail.txt"));
    ASSERT_EQ(claim.status, 0) << claim.out;
    const auto lines = Testing::SplitLines(claim.out);
    // IndexOf gives lines.size() for a line that is not there, so an index below it means that the
    // line was found.
    EXPECT_LT(E2e::IndexOf(lines, "mail box Inbox 2 unread 2"), lines.size());
    EXPECT_LT(E2e::IndexOf(lines, "mail got " + gift + " from System \"!!MAIL_GIFT_SUBJECT\""), lines.size());
    EXPECT_LT(E2e::IndexOf(lines, "mail tile " + gift + " unread claimable"), lines.size());
    EXPECT_LT(E2e::IndexOf(lines, "mail open " + gift), lines.size());
    EXPECT_EQ(E2e::CountOf(lines, "mail claimed " + gift + " SoftCurrency:250"), 1u);
    EXPECT_EQ(Soft(server, run, player), before + 250);

    const E2e::RunResult again = run.Play(server.Url(), E2e::JourneyRun::Script("mail-again.txt"));
    ASSERT_EQ(again.status, 0) << again.out;
    const auto againLines = Testing::SplitLines(again.out);
    EXPECT_LT(E2e::IndexOf(againLines, "mail tile " + gift + " read claimed"), againLines.size());
    // Finding the read tile is not enough, as an unread one could have been shown earlier in the
    // same run; the count rules that out.
    EXPECT_EQ(E2e::CountOf(againLines, "mail tile " + gift + " unread"), 0u);
    EXPECT_EQ(E2e::CountOf(againLines, "mail claimed "), 0u);
    EXPECT_EQ(Soft(server, run, player), before + 250);

    // Started directly and not through Play, because this run needs the copied home.
    const E2e::RunResult other = E2e::RunQuillfen("--server " + server.Url() + " --home '" + second.string() +
                                                      "' --fast --seed 7 --seconds 300 --script '" +
                                                      E2e::JourneyRun::Script("mail-again.txt").string() + "'",
                                                  true);
    ASSERT_EQ(other.status, 0) << other.out;
    const auto otherLines = Testing::SplitLines(other.out);
    // Had the copy signed in as a new player, this player's balance would not move and the check
    // on it would pass for the wrong reason.
    EXPECT_EQ(E2e::PlayerOf(otherLines), player);
    EXPECT_LT(E2e::IndexOf(otherLines, "mail tile " + gift + " read claimed"), otherLines.size());
    EXPECT_EQ(Soft(server, run, player), before + 250);
}

TEST(NotificationsJourney, APauseWritesTheRemindersAndAResumeWithdrawsThem) {
    E2e::JourneyRun run("quillfen-notifications", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    const E2e::RunResult paused = run.Play(server.Url(), E2e::JourneyRun::Script("notifications.txt"));
    ASSERT_EQ(paused.status, 0) << paused.out;
    const std::filesystem::path file = std::filesystem::path(run.home) / "notifications.json";
    // Opens the file afresh on each call, since the second run changes it between the two reads.
    auto read = [&file] {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return Engine::Json::Parse(text.str()).as_array();
    };
    const Engine::Json::Array scheduled = read();
    EXPECT_LE(scheduled.size(), 64u);
    std::vector<std::string> texts;
    for (const auto& n : scheduled) {
        EXPECT_EQ(n.at("channel"), "default");
        EXPECT_FALSE(n.at("fire_time").as_string().empty());
        texts.emplace_back(n.at("text").as_string());
    }
    // The four absence reminders, soonest first among themselves.
    const char* absence[] = {"Your garage misses you. Come back for a race!",
                             "Your rivals are getting faster. Time to race!", "New leagues are waiting for you.",
                             "It has been a while. Your team is ready when you are."};
    // Holds the place of the previous absence reminder in the file. Other reminders may stand
    // between them: places 0, 2, 3, 5 pass, while 0, 3, 2 fails at the third.
    std::size_t last = 0;
    for (const char* text : absence) {
        const auto at = std::find(texts.begin(), texts.end(), text);
        ASSERT_NE(at, texts.end()) << text;
        EXPECT_GE(static_cast<std::size_t>(at - texts.begin()), last);
        last = static_cast<std::size_t>(at - texts.begin());
    }
    const auto lines = Testing::SplitLines(paused.out);
    // The count that the game reports has to equal the number of entries it wrote to the file.
    EXPECT_EQ(E2e::CountOf(lines, "notifications scheduled " + std::to_string(scheduled.size())), 1u);

    const E2e::RunResult resumed = run.Play(server.Url(), E2e::JourneyRun::Script("notifications-resume.txt"));
    ASSERT_EQ(resumed.status, 0) << resumed.out;
    // After the resume the file has to hold a JSON array still, now without entries.
    EXPECT_TRUE(read().empty());
}

TEST(MailJourney, ARewardMailIsClaimedWithClaimAllAndThenDeleted) {
    E2e::JourneyRun run("quillfen-mail-rewards", 300);
    Testing::TestDevserver server(run.options);
    const std::string player = run.FirstRun(server.Url());
    ASSERT_FALSE(player.empty());
    Devserver::MailDraft draft;
    draft.mailbox = "FACTIONFEUD";
    draft.subject = "!!MAIL_GIFT_SUBJECT";
    draft.customData =
        Engine::Json::Parse(R"({"notify_id":"FactionFeudReward","rewards":["HardCurrency:3"]})").as_object();
    // Delivered between two runs, once the first has given the player id; the returned id is what
    // ties the log lines below to this mail.
    const std::string id = Devserver::DeliverMail(server.Store(), run.options, server.Server().GetPush(), player, draft);
    const auto hard = [&] {
        return Devserver::LoadHoldings(server.Store(), run.options, player).at("currency").at("HardCurrency").to_number<long long>();
    };
    const long long before = hard();

    const E2e::RunResult result = run.Play(server.Url(), E2e::JourneyRun::Script("mail-rewards.txt"));
    ASSERT_EQ(result.status, 0) << result.out;
    const auto lines = Testing::SplitLines(result.out);
    EXPECT_LT(E2e::IndexOf(lines, "mail tile " + id + " unread claimable"), lines.size());
    EXPECT_EQ(E2e::CountOf(lines, "mail claimed " + id + " HardCurrency:3"), 1u);
    EXPECT_LT(E2e::IndexOf(lines, "mail deleted " + id), lines.size());
    // The log line shows what the game believes it claimed; this shows that the server paid it,
    // and paid it once.
    EXPECT_EQ(hard(), before + 3);
    for (const auto& mail : Devserver::MailsOf(server.Store(), run.options, player)) {
        EXPECT_NE(mail.at("mail_id").as_string(), id) << "deleted on the server too";
    }
}

// Delete over a selection of one claimed and three unclaimed reward mails deletes the claimed one
// only and tells the player; Claim All over the three claims them in turn into one rewards popup.
TEST(MailJourney, DeleteKeepsTheUnclaimedRewardsAndClaimAllTakesThemInTurnIntoOnePopup) {
    E2e::JourneyRun run("quillfen-mail-claim-all", 300);
    Testing::TestDevserver server(run.options);
    const std::string player = run.FirstRun(server.Url());
    ASSERT_FALSE(player.empty());
    Devserver::MailDraft draft;
    draft.mailbox = "FACTIONFEUD";
    draft.subject = "!!MAIL_GIFT_SUBJECT";
    draft.customData =
        Engine::Json::Parse(R"({"notify_id":"FactionFeudReward","rewards":["HardCurrency:3"]})").as_object();
    // Every call sends the same draft, so the four mails differ by their ids and the checks below
    // have to go by id.
    const auto deliver = [&] {
        return Devserver::DeliverMail(server.Store(), run.options, server.Server().GetPush(), player, draft);
    };
    const std::string claimed = deliver();
    const std::string unclaimed[] = {deliver(), deliver(), deliver()};
    // The list is changed in memory and takes effect only when the whole of it is put back.
    // Setting the mark this way runs no claim, so the first mail's reward is not paid, and its 3
    // are no part of the balance at any point.
    Engine::Json::Array mails = Devserver::MailsOf(server.Store(), run.options, player);
    for (auto& mail : mails) {
        if (mail.at("mail_id").as_string() == claimed) {
            mail.as_object()["claimed"] = true;
        }
    }
    server.Store().Put("mail/" + player, Engine::Json::Write(Engine::Json::Value(mails)));
    const auto hard = [&] {
        return Devserver::LoadHoldings(server.Store(), run.options, player)
            .at("currency")
            .at("HardCurrency")
            .to_number<long long>();
    };
    const long long before = hard();

    const E2e::RunResult result = run.Play(server.Url(), E2e::JourneyRun::Script("mail-claim-all.txt"));
    ASSERT_EQ(result.status, 0) << result.out;
    const auto lines = Testing::SplitLines(result.out);
    EXPECT_EQ(E2e::CountOf(lines, "mail deleted " + claimed), 1u);
    EXPECT_GT(E2e::IndexOf(lines, "popup \"Unclaimed rewards kept\""),
              E2e::IndexOf(lines, "mail deleted " + claimed));
    // A missing popup would have the index lines.size(), which is greater than that of the delete
    // and passes the check above, so its presence is checked separately.
    EXPECT_LT(E2e::IndexOf(lines, "popup \"Unclaimed rewards kept\""), lines.size());
    // Becomes the greatest index of the three claims, whatever order they were made in: claims at
    // 40, 44 and 42 leave 44, and the rewards popup has to come after that.
    std::size_t lastClaim = 0;
    for (const std::string& id : unclaimed) {
        EXPECT_EQ(E2e::CountOf(lines, "mail deleted " + id), 0u) << id;
        const std::size_t at = E2e::IndexOf(lines, "mail claimed " + id + " HardCurrency:3");
        ASSERT_LT(at, lines.size()) << id;
        lastClaim = std::max(lastClaim, at);
    }
    // One popup per claim would count three here.
    EXPECT_EQ(E2e::CountOf(lines, "screen push frontEnd_mailRewardEarned"), 1u);
    EXPECT_GT(E2e::IndexOf(lines, "screen push frontEnd_mailRewardEarned"), lastClaim)
        << "after the last claim";
    // Three unclaimed mails at 3 each give 9; paying for the mail marked as claimed too would give
    // 12.
    EXPECT_EQ(hard(), before + 9);
}

// The reward tile's own Claim on the Rewards tab: the claim is granted, the rewards popup opens,
// the balance rises by the reward, and back on the list the mail shows read and claimed.
TEST(MailJourney, ARewardTilesOwnClaimButtonClaimsItsMailIntoTheRewardsPopup) {
    // The log has to show four steps in order: the claimable tile, the claim, the rewards popup,
    // and the tile again as read and claimed.
    E2e::JourneyRun run("quillfen-mail-tile-claim", 300);
    Testing::TestDevserver server(run.options);
    const std::string player = run.FirstRun(server.Url());
    ASSERT_FALSE(player.empty());
    Devserver::MailDraft draft;
    draft.mailbox = "PVP";
    draft.subject = "!!MAIL_GIFT_SUBJECT";
    draft.customData =
        Engine::Json::Parse(R"({"notify_id":"GeneralReward","rewards":["SoftCurrency:7"]})").as_object();
    const std::string id = Devserver::DeliverMail(server.Store(), run.options, server.Server().GetPush(), player, draft);
    const long long before = Soft(server, run, player);

    const E2e::RunResult result = run.Play(server.Url(), E2e::JourneyRun::Script("mail-tile-claim.txt"));
    ASSERT_EQ(result.status, 0) << result.out;
    const auto lines = Testing::SplitLines(result.out);
    const std::size_t shown = E2e::IndexOf(lines, "mail tile " + id + " unread claimable");
    ASSERT_LT(shown, lines.size());
    const std::size_t claimed = E2e::IndexOf(lines, "mail claimed " + id + " SoftCurrency:7");
    ASSERT_LT(claimed, lines.size());
    EXPECT_GT(claimed, shown);
    EXPECT_EQ(E2e::CountOf(lines, "mail claimed " + id + " SoftCurrency:7"), 1u);
    const std::size_t popup = E2e::IndexOf(lines, "screen push frontEnd_mailRewardEarned");
    ASSERT_LT(popup, lines.size());
    EXPECT_GT(popup, claimed);
    // Starts at lines.size() to mean not found. The search begins at the popup, so a tile drawn
    // before it does not count, and the whole line has to match.
    std::size_t after = lines.size();
    for (std::size_t i = popup; i < lines.size(); ++i) {
        if (lines[i] == "mail tile " + id + " read claimed") {
            after = i;
        }
    }
    EXPECT_LT(after, lines.size()) << "read (its dot hidden) and claimed on the list again";
    // The reward is 7, so a claim made twice would leave the balance 14 higher.
    EXPECT_EQ(Soft(server, run, player), before + 7);
}

} // namespace
