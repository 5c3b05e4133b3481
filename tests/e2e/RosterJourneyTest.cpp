// A returning player opens the roster from the home against the devserver: the hub's inventory
// lists the racers in their sections (owned, to be found, coming soon) with their cards, and its
// picture is taken once the cards are drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ClientProcess.h"
#include "FirstRaceSkipped.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;

std::size_t At(const std::string& out, const std::string& line, std::size_t from = 0) {
    return out.find(line + "\n", from);
}

} // namespace

TEST(RosterJourney, TheHubListsTheSampleRacersInTheirSectionsAndBackLeadsHome) {
    E2e::ScratchDir scratch("quillfen-roster");
    Testing::TestDevserver server;
    const std::string home = (scratch.path() / "home").string();
    const std::string shots = (scratch.path() / "shots").string();
    auto play = [&](const char* script, const std::string& extra) {
        return E2e::RunQuillfen("--server " + server.Url() + " --home '" + home + "' --fast --seed 7 --seconds 400 " +
                                    extra + " --script '" +
                                    (fs::path(QUILLFEN_SOURCE_DIR) / "scripts" / "journeys" / script).string() + "'",
                                true);
    };
    const E2e::RunResult first = play("first-run.txt", "");
    ASSERT_EQ(first.status, 0) << first.out;
    const E2e::RunResult roster = play("roster-inventory.txt", "--screenshots '" + shots + "'");
    ASSERT_EQ(roster.status, 0) << roster.out;
    const std::string& out = roster.out;

    // The section lines follow the hub's push, each card after its section.
    const std::size_t push = At(out, "screen push frontEnd_roster_hub");
    ASSERT_NE(push, std::string::npos);
    std::size_t at = push;
    for (const char* line : {"roster section Owned cards=2", "roster card Character_1 Owned", "roster card Character_2 Owned",
                             "roster section Find cards=1", "roster card Character_3 Find",
                             "roster section Coming cards=1", "roster card Character_4 Coming"}) {
        const std::size_t next = At(out, line, at);
        ASSERT_NE(next, std::string::npos) << line << "\n" << out;
        at = next;
    }
    EXPECT_NE(At(out, "home ready", at), std::string::npos);

    // The hub's picture shows the cards' names.
    const std::string marker = "screen picture ";
    const std::size_t picture = out.find(marker + "006-push-frontEnd_roster_hub.png");
    ASSERT_NE(picture, std::string::npos) << out;
    const std::string texts = out.substr(picture, out.find('\n', picture) - picture);
    for (const char* name : {"Rook Tamsin", "Vella Brant", "Oren Vash", "YOUR RACERS"}) {
        EXPECT_NE(texts.find(std::string("\"") + name + "\""), std::string::npos) << name << " in " << texts;
    }
    EXPECT_TRUE(fs::exists(fs::path(shots) / "006-push-frontEnd_roster_hub.png"));
}
