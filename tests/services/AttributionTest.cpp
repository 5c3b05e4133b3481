// The attribution milestones: each goes out once, the five-missions one when the profile's one
// counter first reaches five; without an app token the kit stays off and the handlers still run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/AttributionKit.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"
#include "services/QFAdjustManager.h"
#include "support/FakeAnalyticsHost.h"

namespace {

// The milestone parameters as the sample parameter table gives them.
void UseSampleMilestoneParameters() {
    MiscParams::SetAdjustTrigger_Node1Complete("Q_B1_CH1_N3");
    MiscParams::SetAdjustTrigger_Chapter1Complete("Q_B1_CH1_N7");
    MiscParams::SetAdjustTrigger_Book11Complete("Q_B1_CH5_N8");
    MiscParams::SetAdjustTrigger_FTUECompleteTutorialBlockID("CheckMissions");
    MiscParams::SetAdjustTrigger_PlayerLevel_Tier1(5);
    MiscParams::SetAdjustTrigger_PlayerLevel_Tier2(10);
    MiscParams::SetAdjustTrigger_PlayerLevel_Tier3(15);
}

// Runs both managers against a fake host that supplies the tokens, the quest stars and the mission
// counter. Each event's token is "tok_" followed by its name, so the list of sent tokens tells
// which milestones went out.
class Milestones : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::AttributionKit::Reset();
        host.attribution.appToken = "app-token";
        // orv_player_level_10 is absent although level 10 is a tier in the sample parameters. The
        // level test needs that gap to see the log line for a missing token.
        for (const char* event : {"orv_tutorial_completed", "orv_node1_completed", "orv_chapters_1_completed",
                                  "orv_player_level_5", "orv_characters_4", "orv_achievements_5",
                                  "orv_survivor_stories_1_completed", "orv_facebook_login"}) {
            host.attribution.eventTokens.emplace_back(event, std::string("tok_") + event);
        }
        UseSampleMilestoneParameters();
        // One node is starred and the other is not, and this must be set before Start(), because a
        // node already starred when the run begins does not send its milestone.
        host.questStars = {{"Q_B1_CH1_N3", 1}, {"Q_B1_CH1_N7", 0}};
        Start();
    }
    void TearDown() override { Engine::AttributionKit::Reset(); }
    // A failed ASSERT returns from this function only, not from SetUp. That is enough as long as
    // Start() stays the last step there, since the test body is skipped after a fatal failure in
    // SetUp.
    void Start() {
        auto* root = Engine::GameObject::Create("Managers");
        analytics = root->AddComponent<QFAnalyticsManager>();
        adjust = root->AddComponent<QFAdjustManager>();
        ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    }
    const std::vector<std::string>& Sent() const { return Engine::AttributionKit::SentEventTokens(); }
    // None of the three calls names the quest, so it is put on the host first. The win flag is set
    // between start and completion, in the order a race would report them.
    void WinRace(const std::string& quest) {
        host.battle.quest = OrvCore::AnalyticsQuest{quest, 0, "", false, false};
        analytics->TrackBattleStart(false);
        analytics->SetWinForBattleDataTrack(true);
        analytics->TrackBattleComplete(true, 3, 0, 0, {}, "", -1, -1, 0, 0, 0, 0, 0, 0);
    }

    Testing::FakeAnalyticsHost host;
    Engine::Testing::World world;
    QFAnalyticsManager* analytics = nullptr;
    QFAdjustManager* adjust = nullptr;
};

TEST_F(Milestones, TheFifthMissionIsSentOnceFromTheOneCounter) {
    const QFAnalyticsManager::MissionCell achievement{3, "A1", "win"};
    // The loop goes one past five: the fifth report sends the token, and the sixth shows that the
    // total stays at one while the counter moves on to 6.
    for (int i = 1; i <= 6; ++i) {
        analytics->TrackMissionProgress(&achievement, "Claimed");
        SCOPED_TRACE(i);
        // Achievements once counted twice (the mission report and the milestone); now once each.
        EXPECT_EQ(host.experience.at(QFAdjustManager::Adjust_AchievementClaimCount), i);
        EXPECT_EQ(std::count(Sent().begin(), Sent().end(), "tok_orv_achievements_5"), i >= 5 ? 1 : 0);
    }
}

// The counter is written directly to stand for a profile with earlier missions. Starting at 4, the
// report makes it 5 and sends; 3 stops short at 4, while 5 and 6 are already past it. The status
// is "Complete" here and "Claimed" in the test above, and both move the same counter.
TEST_F(Milestones, OnlyTheFifthMissionOfTheProfileSendsTheMilestone) {
    const struct {
        int countBefore;
        int sent;
    } cases[] = {{3, 0}, {4, 1}, {5, 0}, {6, 0}};
    const QFAnalyticsManager::MissionCell mission{4, "M1", "win"};
    for (const auto& c : cases) {
        host.experience[QFAdjustManager::Adjust_AchievementClaimCount] = c.countBefore;
        // The kit's list keeps growing through the rows, so each row is judged by the difference.
        // The row that starts at 5 already finds one token there and must add none.
        const auto before = std::count(Sent().begin(), Sent().end(), "tok_orv_achievements_5");
        analytics->TrackMissionProgress(&mission, "Complete");
        EXPECT_EQ(std::count(Sent().begin(), Sent().end(), "tok_orv_achievements_5") - before, c.sent)
            << c.countBefore;
    }
}

TEST_F(Milestones, CampaignNodesLevelsAndConnections) {
    EXPECT_TRUE(Engine::AttributionKit::IsTracking());
    EXPECT_EQ(Engine::AttributionKit::SessionParameters().front(),
              (std::pair<std::string, std::string>{"player_id", "P1"}));
    WinRace("Q_B1_CH1_N3"); // starred when the run began: nothing
    WinRace("Q_B1_CH1_N7");
    WinRace("Q_B1_CH1_N7"); // once per run
    EXPECT_EQ(Sent(), (std::vector<std::string>{"tok_orv_chapters_1_completed"}));

    analytics->TrackPlayerLevelup(7, 0);
    analytics->TrackPlayerLevelup(5, 0);
    EXPECT_EQ(Sent().back(), "tok_orv_player_level_5");

    // Capture begins just before the level 10 report, so the line about the missing token can only
    // come from that report.
    Engine::LogCapture log;
    analytics->TrackPlayerLevelup(10, 0); // no token configured for it
    EXPECT_TRUE(log.Contains("Missing Adjust event token for: orv_player_level_10"));

    const std::size_t before = Sent().size();
    // Connecting to Game Center sends no token, and of the two Facebook connections only one does,
    // so the count below is 1.
    analytics->TrackConnect(OrvCore::OrvAnalyticsManager::ConnectionType::GameCenter, std::make_optional(OrvCore::AnalyticsKeySet{}));
    EXPECT_EQ(Sent().size(), before);
    analytics->TrackConnect(OrvCore::OrvAnalyticsManager::ConnectionType::Facebook, std::make_optional(OrvCore::AnalyticsKeySet{}));
    analytics->TrackConnect(OrvCore::OrvAnalyticsManager::ConnectionType::Facebook, std::make_optional(OrvCore::AnalyticsKeySet{}));
    EXPECT_EQ(std::count(Sent().begin(), Sent().end(), "tok_orv_facebook_login"), 1);
}

TEST_F(Milestones, EveryAttributionChangeTheKitTellsIsLoggedField) {
    Engine::LogCapture log;
    Engine::AttributionKit::Attribution first;
    first.network = "Organic";
    Engine::AttributionKit::SetAttribution(first);
    Engine::AttributionKit::Attribution second;
    second.network = "Paid";
    second.campaign = "Spring";
    Engine::AttributionKit::SetAttribution(second);
    // The whole message is compared, so the field lines logged beside it are not counted. Two
    // attributions were set, giving two such lines.
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const Engine::LogCapture::Line& l) { return l.message == "Attribution changed!"; }),
              2);
    EXPECT_TRUE(log.Contains("Network: Organic"));
    EXPECT_TRUE(log.Contains("Network: Paid"));
    EXPECT_TRUE(log.Contains("Campaign: Spring"));
    EXPECT_FALSE(log.Contains("Adgroup: ")) << "a field without a value has no line";
}

// A plain TEST, since the fixture always gives the host an app token. This host is left with
// neither an app token nor event tokens.
TEST(AttributionOff, WithoutAnAppTokenTheKitStaysOffAndTheMilestonesAreStillWatched) {
    Engine::AttributionKit::Reset();
    UseSampleMilestoneParameters();
    Testing::FakeAnalyticsHost host;
    Engine::Testing::World world;
    auto* root = Engine::GameObject::Create("Managers");
    auto* analytics = root->AddComponent<QFAnalyticsManager>();
    auto* adjust = root->AddComponent<QFAdjustManager>();
    // Waits for the adjust manager's own start, so that its handlers are there to hear the level
    // report below.
    ASSERT_TRUE(world.StepUntil([&] { return adjust->HasStarted(); }, 10));
    EXPECT_FALSE(Engine::AttributionKit::IsTracking());
    Engine::LogCapture log;
    analytics->TrackPlayerLevelup(5, 0);
    // The message comes from the search for the event's token, so seeing it proves that the level
    // handler ran with the kit off. The empty list below shows that nothing was sent.
    EXPECT_TRUE(log.Contains("Missing Adjust event token for: orv_player_level_5"));
    EXPECT_TRUE(Engine::AttributionKit::SentEventTokens().empty());
}

} // namespace
