// A returning player puts their second racer into their first racer's trainer slot from the
// trainers page against the devserver (scripts/journeys/trainers.txt): the journey tells the
// choice and the confirmed set once, and the devserver's database afterwards holds the trainer in
// the slot, the trainee on the trainer's record, and the balances as they were (the change is free);
// the page, the selection screen and the pending choice are pictured.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ClientProcess.h"
#include "FirstRaceSkipped.h"
#include "devserver/Store.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;
using Engine::Json::Value;

std::size_t CountOf(const std::vector<std::string>& lines, const std::string& prefix) {
    std::size_t count = 0;
    for (const std::string& line : lines) {
        count += line.starts_with(prefix) ? 1 : 0;
    }
    return count;
}

std::string PlayerOf(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (line.starts_with("login ")) {
            std::istringstream words(line.substr(6));
            std::string player;
            words >> player;
            return player;
        }
    }
    return {};
}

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
    E2e::ScratchDir scratch("quillfen-trainers");
    ASSERT_FALSE(scratch.path().empty());
    const fs::path database = scratch.path() / "devserver.db";
    const std::string home = (scratch.path() / "home").string();
    Devserver::ServerOptions options = Testing::TestDevserver::DefaultOptions();
    options.dbFile = database;
    const fs::path journeys = fs::path(QUILLFEN_SOURCE_DIR) / "scripts" / "journeys";
    const fs::path pictures = scratch.path() / "pictures";
    auto play = [&](const std::string& url, const fs::path& script, const std::string& extra) {
        return E2e::RunQuillfen("--server " + url + " --home '" + home + "' --fast --seed 7 --seconds 400 " + extra +
                                    " --script '" + script.string() + "'",
                                true);
    };

    std::string player;
    Value before;
    std::vector<std::string> lines;
    {
        Testing::TestDevserver server(options);
        const E2e::RunResult first = play(server.Url(), journeys / "first-run.txt", "");
        ASSERT_EQ(first.status, 0) << first.out;
        player = PlayerOf(Testing::SplitLines(first.out));
        ASSERT_FALSE(player.empty()) << first.out;

        // The first run left the player a second racer.
        before = Engine::Json::Parse(server.Store().Get("holdings:" + player).value_or("{}"));
        ASSERT_FALSE(RecordOf(before, "Character_2").empty()) << Engine::Json::Write(before);

        const E2e::RunResult run = play(server.Url(), journeys / "trainers.txt", "--screenshots '" + pictures.string() + "'");
        ASSERT_EQ(run.status, 0) << run.out;
        lines = Testing::SplitLines(run.out);
    }
    EXPECT_EQ(CountOf(lines, "trainer chosen Character_1 slot=0 Character_2"), 1u);
    ASSERT_EQ(CountOf(lines, "trainer set "), 1u);
    EXPECT_EQ(CountOf(lines, "trainer set Character_1 slot=0 Character_2 cost=HardCurrency:0"), 1u);

    Devserver::Store store(database.string());
    const Value after = Engine::Json::Parse(store.Get("holdings:" + player).value_or("{}"));
    const auto trainee = RecordOf(after, "Character_1");
    const auto trainer = RecordOf(after, "Character_2");
    EXPECT_EQ(Engine::Json::Write(trainee.at("TrainerIDs")), R"(["Character_2","",""])");
    EXPECT_EQ(trainer.at("TrainingID").as_string(), "Character_1");
    EXPECT_EQ(Engine::Json::Write(RecordOf(after, "Character_2").at("TrainerIDs")), R"(["","",""])");
    EXPECT_EQ(after.as_object().at("currency"), before.as_object().at("currency"));

    // The pictures: the trainers page, the selection screen and the page with the pending choice.
    std::map<std::string, bool> pictured = {
        {"page-trainers", false}, {"push-frontEnd_ss_trainers_select", false}, {"trainer-pending", false}};
    ASSERT_TRUE(fs::exists(pictures)) << "no pictures";
    for (const auto& entry : fs::directory_iterator(pictures)) {
        const std::string name = entry.path().filename().string();
        for (auto& [what, seen] : pictured) {
            seen = seen || name.find(what) != std::string::npos;
        }
    }
    for (const auto& [what, seen] : pictured) {
        EXPECT_TRUE(seen) << "no picture " << what;
    }
}
