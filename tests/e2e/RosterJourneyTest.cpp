// A returning player opens the roster from the home against the devserver: the hub's inventory
// lists the racers in their sections (owned, in loot, coming soon) with their cards, and its
// picture is taken once the cards are drawn; the owned racer's card opens the superstar hub with the
// racer's kart on the stand (scripts/journeys/roster.txt), the stand turns by a drag, and two backs
// lead home with the kart dropped on the way and the input never left locked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;
using E2e::IndexOf;

std::size_t At(const std::string& out, const std::string& line, std::size_t from = 0) {
    return out.find(line + "\n", from);
}

} // namespace

TEST(RosterJourney, TheHubListsTheSampleRacersInTheirSectionsAndBackLeadsHome) {
    E2e::JourneyRun journey("quillfen-roster", 400);
    Testing::TestDevserver server;
    const E2e::RunResult first = journey.Play(server.Url(), E2e::JourneyRun::Script("first-run.txt"));
    ASSERT_EQ(first.status, 0) << first.out;
    ASSERT_TRUE(journey.PastRosterTutorial(server.Url()));
    const E2e::RunResult roster =
        journey.PlayPictured(server.Url(), E2e::JourneyRun::Script("roster-inventory.txt"));
    ASSERT_EQ(roster.status, 0) << roster.out;
    const std::string& out = roster.out;

    // The section lines follow the hub's push, each card after its section.
    const std::size_t push = At(out, "screen push frontEnd_roster_hub");
    ASSERT_NE(push, std::string::npos);
    std::size_t at = push;
    // The racer whose poster a new player holds stands after the owned ones, ready to recruit. The
    // owned ones stand by their power, the strongest first.
    for (const char* line :
         {"roster section Owned cards=3", "roster card Character_2 Owned", "roster card Character_1 Owned",
          "roster card Character_4 Owned", "roster section Loot cards=1", "roster card Character_3 Loot",
          "roster section Coming cards=8", "roster card Character_5 Coming",
          "roster card Character_12 Coming"}) {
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
    EXPECT_TRUE(fs::exists(journey.pictures / "006-push-frontEnd_roster_hub.png"));

    // Its details offer the loot box that drops its shards and show a role's tip.
    const std::size_t details = At(out, "screen push UI_FrontEnd_CharacterDetails_Popup", at);
    ASSERT_NE(details, std::string::npos) << out;
    EXPECT_NE(out.find("details shards Character_3 gacha GachaEvents_"), std::string::npos) << out;
    EXPECT_NE(At(out, "details role 0 Role_Sprinter", details), std::string::npos);
    E2e::ExpectPictured(journey.pictures, {"push-UI_FrontEnd_CharacterDetails_Popup", "details-role"});
}

TEST(RosterJourney, TheRacersCardOpensItsHubWithTheKartOnTheStandAndBackLeadsHome) {
    E2e::JourneyRun journey("quillfen-roster", 400);
    ASSERT_FALSE(journey.scratch.path().empty());
    Testing::TestDevserver server;
    const E2e::RunResult first = journey.Play(server.Url(), E2e::JourneyRun::Script("first-run.txt"));
    ASSERT_EQ(first.status, 0) << first.out;
    ASSERT_TRUE(journey.PastRosterTutorial(server.Url()));
    const E2e::RunResult run = journey.PlayPictured(server.Url(), E2e::JourneyRun::Script("roster.txt"));
    ASSERT_EQ(run.status, 0) << run.out;

    const std::vector<std::string> lines = Testing::SplitLines(run.out);
    const std::size_t hubPush = IndexOf(lines, "screen push frontEnd_roster_hub");
    const std::size_t card = IndexOf(lines, "roster card Character_1 ", hubPush);
    const std::size_t push = IndexOf(lines, "screen push frontEnd_roster_ss", card);
    const std::size_t show = IndexOf(lines, "superstar show Character_1 level=", push);
    const std::size_t stand = IndexOf(lines, "stand show Character_1", show);
    const std::size_t clear = IndexOf(lines, "stand clear", stand);
    const std::size_t pop = IndexOf(lines, "screen pop frontEnd_roster_ss", clear);
    const std::size_t ready = IndexOf(lines, "home ready", pop);
    EXPECT_LT(hubPush, card) << run.out;
    EXPECT_LT(card, push);
    EXPECT_LT(push, show);
    EXPECT_LT(show, stand);
    EXPECT_LT(stand, clear);
    EXPECT_LT(clear, pop);
    EXPECT_LT(pop, lines.size());
    EXPECT_LT(ready, lines.size());
    EXPECT_NE(IndexOf(lines, "roster section "), lines.size());
    // The hub opens with its parts panel, and shows its racer once.
    EXPECT_NE(IndexOf(lines, "superstar flyout parts open", hubPush), lines.size());
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.starts_with("superstar show "); }),
              1);

    // The hub's picture is taken once the kart is on the stand (the picture waits for it) and
    // shows the racer's name, power and the parts panel.
    const std::string marker = "screen picture ";
    const std::size_t picture = run.out.find(marker);
    std::string texts;
    for (std::size_t at = picture; at != std::string::npos; at = run.out.find(marker, at + 1)) {
        const std::string line = run.out.substr(at, run.out.find('\n', at) - at);
        if (line.find("push-frontEnd_roster_ss.png") != std::string::npos) {
            texts = line;
        }
    }
    ASSERT_FALSE(texts.empty()) << run.out;
    for (const char* text : {"Rook Tamsin", "OVR", "Parts"}) {
        EXPECT_NE(texts.find(std::string("\"") + text + "\""), std::string::npos) << text << " in " << texts;
    }
}
