// A returning player puts their second racer into their first racer's trainer slot from the
// trainers page against the devserver (scripts/journeys/trainers.txt): the journey tells the
// choice and the confirmed set once, and the devserver's database afterwards holds the trainer in
// the slot, the trainee on the trainer's record, and the balances as they were (the change is free);
// the page, the selection screen and the pending choice are pictured.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "devserver/Store.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

using Engine::Json::Value;

boost::json::object RecordOf(const Value& holdings, const std::string& id) {
    for (const Value& record : holdings.as_object().at("characters").as_array()) {
        if (record.as_object().at("ID").as_string() == id) {
            return record.as_object();
        }
    }
    return {};
}

} // namespace

TEST(TrainersJourney, ASecondRacerSetAsTrainerIsInTheSlotOnTheServer) {
    E2e::JourneyRun journey("quillfen-trainers", 400);
    ASSERT_FALSE(journey.scratch.path().empty());

    std::string player;
    Value before;
    std::vector<std::string> lines;
    {
        Testing::TestDevserver server(journey.options);
        player = journey.FirstRun(server.Url());
        ASSERT_FALSE(player.empty());
        ASSERT_TRUE(journey.PastRosterTutorial(server.Url()));

        // The first run left the player a second racer.
        before = Engine::Json::Parse(server.Store().Get("holdings:" + player).value_or("{}"));
        ASSERT_FALSE(RecordOf(before, "Character_2").empty()) << Engine::Json::Write(before);

        const E2e::RunResult run =
            journey.PlayPictured(server.Url(), E2e::JourneyRun::Script("trainers.txt"));
        ASSERT_EQ(run.status, 0) << run.out;
        lines = Testing::SplitLines(run.out);
    }
    EXPECT_EQ(E2e::CountOf(lines, "trainer chosen Character_1 slot=0 Character_2"), 1u);
    // Outside a faction the share only says a faction is needed; nothing is posted.
    EXPECT_EQ(E2e::CountOf(lines, "toast Join a faction to share your trainers."), 1u);
    EXPECT_EQ(E2e::CountOf(lines, "trainer share "), 0u);
    ASSERT_EQ(E2e::CountOf(lines, "trainer set "), 1u);
    EXPECT_EQ(E2e::CountOf(lines, "trainer set Character_1 slot=0 Character_2 cost=HardCurrency:0"), 1u);

    Devserver::Store store(journey.database.string());
    const Value after = Engine::Json::Parse(store.Get("holdings:" + player).value_or("{}"));
    const auto trainee = RecordOf(after, "Character_1");
    const auto trainer = RecordOf(after, "Character_2");
    EXPECT_EQ(Engine::Json::Write(trainee.at("TrainerIDs")), R"(["Character_2","",""])");
    EXPECT_EQ(trainer.at("TrainingID").as_string(), "Character_1");
    EXPECT_EQ(Engine::Json::Write(RecordOf(after, "Character_2").at("TrainerIDs")), R"(["","",""])");
    EXPECT_EQ(after.as_object().at("currency"), before.as_object().at("currency"));

    // The pictures: the trainers page, the selection screen and the page with the pending choice.
    E2e::ExpectPictured(journey.pictures,
                        {"page-trainers", "push-frontEnd_ss_trainers_select", "trainer-pending"});
}

// A member of a faction shares the build: the faction's chat gets the trainer with its power, the
// share is toasted with the racer's name.
TEST(TrainersJourney, AFactionMemberSharesTheTrainerBuildWithTheFaction) {
    E2e::JourneyRun journey("quillfen-trainers-share", 400);
    ASSERT_FALSE(journey.scratch.path().empty());
    const std::filesystem::path data = journey.scratch.path() / "data";
    std::filesystem::copy(Testing::TestDevserver::DataDir(), data, std::filesystem::copy_options::recursive);
    std::ofstream(data / "blueprints" / "db_PlayerRankRewards.json", std::ios::trunc)
        << R"([{"Level": "1", "Unlocks": "Alliance"}, {"Level": "2", "Unlocks": "PVPHub"}])";
    journey.options.dataDir = data;
    Testing::TestDevserver server(journey.options);
    ASSERT_FALSE(journey.FirstRun(server.Url()).empty());
    ASSERT_EQ(journey.Play(server.Url(), E2e::JourneyRun::Script("dev-faction-create.txt"), "--developer").status, 0);
    ASSERT_TRUE(journey.PastRosterTutorial(server.Url()));
    const E2e::RunResult run = journey.Play(server.Url(), E2e::JourneyRun::Script("trainers.txt"));
    ASSERT_EQ(run.status, 0) << run.out;
    const auto lines = Testing::SplitLines(run.out);
    const std::size_t share = E2e::IndexOf(lines, "trainer share Character_1 Character_2:");
    ASSERT_LT(share, lines.size()) << run.out;
    EXPECT_EQ(lines[share].back(), ',') << lines[share];
    EXPECT_LT(E2e::IndexOf(lines, "toast Rook Tamsin's trainers were shared with your faction.", share), lines.size())
        << run.out;
    EXPECT_EQ(E2e::CountOf(lines, "toast Join a faction"), 0u);
}

