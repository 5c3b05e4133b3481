// A racer promoted in the superstar hub (scripts/journeys/roster-progression.txt) is the one the
// next start of the same device races: the client writes its saved state back once the promotion
// has changed its racers, so the devserver keeps the promoted row as the selection, and the race
// of scripts/journeys/music.txt starts with it, is accepted and won.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JourneyRun.h"
#include "devserver/Store.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

using E2e::IndexOf;

// The selection in the saved state the devserver keeps for the player; empty without one.
std::string SavedSelection(const std::filesystem::path& database, const std::string& player) {
    Devserver::Store store(database.string());
    const auto saved = store.Get("client_data:" + player);
    if (!saved) {
        return {};
    }
    const Engine::Json::Value state = Engine::Json::Parse(*saved);
    const auto* profile = state.as_object().if_contains("PlayerData");
    const auto* selected = profile && profile->is_object() ? profile->as_object().if_contains("SelectedWrestlerID")
                                                           : nullptr;
    return selected && selected->is_string() ? std::string(selected->as_string()) : std::string();
}

TEST(PromotedRacerJourney, TheNextStartRacesThePromotedRowAndWins) {
    E2e::JourneyRun journey("quillfen-promoted-racer", 400);
    ASSERT_FALSE(journey.scratch.path().empty());
    std::string player;
    {
        Testing::TestDevserver server(journey.options);
        player = journey.FirstRun(server.Url());
        ASSERT_FALSE(player.empty());
        ASSERT_TRUE(journey.PastRosterTutorial(server.Url()));
        const E2e::RunResult progression =
            journey.Play(server.Url(), E2e::JourneyRun::Script("roster-progression.txt"));
        ASSERT_EQ(progression.status, 0) << progression.out;
        ASSERT_LT(IndexOf(Testing::SplitLines(progression.out), "character promote Character_1->Character_1_R2 "),
                  Testing::SplitLines(progression.out).size());
    }
    EXPECT_EQ(SavedSelection(journey.database, player), "Character_1_R2");

    // A new start of both sides on the same database and device.
    Testing::TestDevserver server(journey.options);
    const E2e::RunResult race = journey.Play(server.Url(), E2e::JourneyRun::Script("music.txt"));
    ASSERT_EQ(race.status, 0) << race.out;
    const std::vector<std::string> lines = Testing::SplitLines(race.out);
    const std::size_t ready = IndexOf(lines, "home ready");
    ASSERT_LT(ready, lines.size()) << race.out;
    // The home's stand and the pre-race screen show the row the player holds.
    const std::size_t prerace = IndexOf(lines, "prerace racer ", ready);
    ASSERT_LT(prerace, lines.size()) << race.out;
    // The home's stand may finish loading its kart before or after the script reaches the
    // pre-race screen; either way it shows the row held.
    const std::size_t stand = IndexOf(lines, "stand kart ", ready);
    ASSERT_LT(stand, lines.size()) << race.out;
    EXPECT_TRUE(lines[stand].starts_with("stand kart Character_1_R2 ")) << lines[stand];
    EXPECT_EQ(IndexOf(lines, "stand kart Character_1 "), lines.size()) << race.out;
    EXPECT_TRUE(lines[prerace].starts_with("prerace racer Character_1_R2 ")) << lines[prerace];
    EXPECT_EQ(IndexOf(lines, "race start refused"), lines.size()) << race.out;
    EXPECT_LT(IndexOf(lines, "race result win ", prerace), lines.size()) << race.out;
}

} // namespace
